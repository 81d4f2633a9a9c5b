// Fields found by name in any order and letter case, also when the caller hands in the same
// string object with one name after another (the component remembers names by address and
// must never take a remembered field for another name).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace {

TEST(TableFieldLookup, EveryNameFindsItsFieldWhateverTheOrderAndTheString) {
  testing_support::TempDir dir;
  xbase::Environment env;
  xbase::Table t(env);
  const std::vector<std::string> names = {"NR",  "Name",    "Strasse",    "PLZ",
                                          "Ort", "Telefon", "Bemerkung1", "X"};
  t.CreateNew(dir / "kunden", xbase::kDriverNsx, static_cast<int>(names.size()));
  for (const std::string& n : names) t.CreateField(n, "C", 20, 0);
  t.CreateExec();
  t.SetDatabaseName(dir.path());
  t.SetTableName("kunden");
  t.Open();
  t.Append();
  for (const std::string& n : names) t.SetValue(n, "wert " + n);
  t.Post();

  // One string object, many names, in an order that never follows the fields.
  std::string name;
  const size_t order[] = {5, 0, 7, 2, 2, 6, 1, 3, 4, 0, 6, 5, 7, 1};
  for (int round = 0; round < 3; ++round) {
    for (const size_t i : order) {
      name = names[i];
      ASSERT_EQ(t.AsString(name), "wert " + names[i]) << name;
      name = names[i];
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ASSERT_EQ(t.AsString(name), "wert " + names[i]) << name;
    }
  }
  // The same string with a name the table lacks is refused, not mistaken for the last field.
  name = "Telefon";
  ASSERT_EQ(t.AsString(name), "wert Telefon");
  name = "Telefax";
  try {
    t.AsString(name);
    FAIL() << "Telefax gefunden";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Usage);
  }
  // Writing through a reused string reaches the named field only.
  name = "Ort";
  t.SetValue(name, std::string("Bonn"));
  name = "PLZ";
  t.SetValue(name, std::string("53111"));
  t.Post();
  EXPECT_EQ(t.AsString("Ort"), "Bonn");
  EXPECT_EQ(t.AsString("PLZ"), "53111");
  EXPECT_EQ(t.AsString("Strasse"), "wert Strasse");
}

}  // namespace
