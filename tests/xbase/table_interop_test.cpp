// Tables we write read back in independent readers (Debian's dbfread), and a table written by
// python-dbf reads in ours. The Python side lives in dbf_interop.py beside this file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>

#include "support/json_reader.h"
#include "support/temp_dir.h"
#include "xbase/calendar.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace {

using testing_support::JsonValue;
using xbase::Table;

constexpr const char* kPython = "/usr/bin/python3";

// Runs the helper script; answers its output, or nullopt when a module is missing.
std::optional<std::string> RunScript(const std::string& command, const std::string& path) {
  // The path is in single quotes so that spaces in it survive the shell that popen starts;
  // VLUP_SOURCE_DIR has to be a string literal, since it is joined to the text after it at compile
  // time.
  const std::string line = std::string(kPython) + " " + VLUP_SOURCE_DIR +
                           "/tests/xbase/dbf_interop.py " + command + " '" + path + "'";
  FILE* pipe = popen(line.c_str(), "r");
  // A pipe that cannot be opened answers like a missing module, so the first call in a test skips
  // it.
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // The pipe was read to its end first, so the script cannot block on a full one; pclose then
  // waits for it and gives its exit status.
  const int status = pclose(pipe);
  // Exit status 3 is the script's sign for a missing module and must be sorted out before the
  // check below, which would count it as a failure.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return std::nullopt;
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value:
  // the test is marked failed, yet the output still goes back to the caller.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line << "\n" << out;
  return out;
}

// One record as written and as expected back; texts become UTF-8 only for the comparison with the
// JSON.
struct Row {
  std::string name;  // Windows-1252
  double betrag;
  xbase::Date datum;
  bool aktiv;
  std::string notiz;  // Windows-1252
  bool deleted;
};

TEST(TableInterop, DbfreadReadsWhatWeWrite) {
  testing_support::TempDir dir;
  // The literal "Stra\xDF" "e" is split because a hex escape takes every hex digit that follows,
  // and the e would become part of it.
  const std::vector<Row> rows = {
      {"M\xFCller", 12.5, xbase::Date{xbase::JulianDay(1980, 5, 17)}, true, "kurz", false},
      {"\xD6zt\xFCrk", -3.25, xbase::Date{}, false, std::string(650, 'L') + "\r\n\xE4\xF6\xFC\x80",
       false},
      {"Gel\xF6scht", 7, xbase::Date{xbase::JulianDay(1999, 12, 31)}, true, "weg", true},
      {"Stra\xDF"
       "e",
       0, xbase::Date{xbase::JulianDay(2024, 2, 29)}, false, "", false},
  };
  {
    // The table lives in this block only, so it is destroyed before the script reads its files.
    xbase::Environment env;
    Table t(env);
    t.CreateNew(dir / "kunden", xbase::kDriverNsx, 6);
    t.CreateField("NAME", "C", 20, 0);
    t.CreateField("BETRAG", "N", 8, 2);
    t.CreateField("DATUM", "D", 8, 0);
    t.CreateField("AKTIV", "L", 1, 0);
    t.CreateField("NOTIZ", "M", 10, 0);
    // At 13 characters the name is too long for the descriptor, which keeps 10 of them in upper
    // case.
    t.CreateField("BemerkungLang", "C", 4, 0);
    t.CreateExec();
    t.SetDatabaseName(dir.path());
    t.SetTableName("kunden");
    t.SetExclusive(true);
    t.Open();
    for (const Row& r : rows) {
      t.Append();
      t.SetValue("NAME", r.name);
      t.SetValue("BETRAG", r.betrag);
      t.SetValue("DATUM", r.datum);
      t.SetValue("AKTIV", r.aktiv);
      t.SetValue("NOTIZ", r.notiz);
      t.Post();
      if (r.deleted) t.Delete();
    }
  }
  const std::optional<std::string> out = RunScript("read", dir / "kunden.dbf");
  if (!out) GTEST_SKIP() << "dbfread oder dbf fehlt für /usr/bin/python3";
  const JsonValue doc = JsonValue::Parse(*out);
  EXPECT_EQ(doc["version"].AsInt(), 0xE5);
  const auto& fields = doc["fields"].AsArray();
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[1]["name"].AsString(), "BETRAG");
  EXPECT_EQ(fields[1]["decimals"].AsInt(), 2);
  EXPECT_EQ(fields[5]["name"].AsString(), "BEMERKUNGL");  // the short name in the descriptor

  // These pointers refer into doc, which must outlive them.
  std::vector<const JsonValue*> active, deleted;
  for (const JsonValue& r : doc["records"].AsArray()) active.push_back(&r);
  for (const JsonValue& r : doc["deleted"].AsArray()) deleted.push_back(&r);
  ASSERT_EQ(active.size(), 3u);
  ASSERT_EQ(deleted.size(), 1u);
  size_t a = 0;
  for (const Row& row : rows) {
    // The script lists deleted records apart, so a advances for live rows only: rows 0, 1 and 3
    // meet active 0, 1 and 2, and row 2 meets deleted[0].
    const JsonValue& values = (row.deleted ? *deleted[0] : *active[a++])["values"];
    SCOPED_TRACE(xbase::Cp1252ToUtf8(row.name));
    EXPECT_EQ(values["NAME"].AsString(), xbase::Cp1252ToUtf8(row.name));
    EXPECT_DOUBLE_EQ(values["BETRAG"].AsNumber(), row.betrag);
    if (row.datum.empty()) {
      EXPECT_TRUE(values["DATUM"].is_null());
    } else {
      EXPECT_EQ(values["DATUM"].AsString(), xbase::Dtos(row.datum));
    }
    EXPECT_EQ(values["AKTIV"].AsBool(), row.aktiv);
    EXPECT_EQ(values["NOTIZ"].AsString(), xbase::Cp1252ToUtf8(row.notiz));
  }
}

TEST(TableInterop, WeReadWhatPythonDbfWrites) {
  testing_support::TempDir dir;
  if (!RunScript("write", dir / "fremd.dbf")) {
    GTEST_SKIP() << "dbfread oder dbf fehlt für /usr/bin/python3";
  }
  xbase::Environment env;
  // The walk below must also meet the deleted third record, or i would no longer match the
  // expected rows.
  env.Deleted = false;
  Table t(env);
  t.SetDatabaseName(dir.path());
  // The script was given fremd.dbf, so the open must cope with upper case and with an extension in
  // the name.
  t.SetTableName("FREMD.DBF");
  t.Open();
  ASSERT_EQ(t.FieldCount(), 5);
  EXPECT_EQ(t.FieldName(1), "BETRAG");
  EXPECT_EQ(t.FieldDecimals("BETRAG"), 2);
  struct Expected {
    const char* name;  // Windows-1252
    const char* betrag;
    const char* anzahl;
    const char* geboren;
    const char* aktiv;
    bool deleted;
  };
  const Expected expected[] = {
      {"M\xFCller", "12.50", "3", "19800517", "T", false},
      {"\xD6zt\xFCrk & S\xF6hne", "-3.25", "-7", "", "F", false},
      {"gel\xF6scht", "1.00", "0", "20000101", "T", true},
      {"Stra\xDF"
       "e",
       "99999.99", "99999", "20240229", "", false},  // '?' (never set) reads as blank
  };
  size_t i = 0;
  for (t.First(); !t.Eof(); t.Next(), ++i) {
    // Stops before a surplus record reads past the array; the check after the loop catches missing
    // ones.
    ASSERT_LT(i, std::size(expected));
    const Expected& e = expected[i];
    EXPECT_EQ(t.AsString("NAME"), e.name);
    EXPECT_EQ(t.AsString("BETRAG"), e.betrag);
    EXPECT_EQ(t.AsString("ANZAHL"), e.anzahl);
    EXPECT_EQ(t.AsString("GEBOREN"), e.geboren);
    EXPECT_EQ(t.AsString("AKTIV"), e.aktiv);
    EXPECT_EQ(t.Deleted(), e.deleted);
  }
  EXPECT_EQ(i, std::size(expected));
  t.Close();

  // And it stays readable for python after we changed it.
  t.SetExclusive(true);
  t.Open();
  t.Go(2);
  t.SetValue("BETRAG", 4.5);
  // No Post comes before this: Append has to save the pending 4.5 in record 2, as Close has to
  // save the new record.
  t.Append();
  t.SetValue("NAME", std::string("neu"));
  t.Close();
  const std::optional<std::string> out = RunScript("read", dir / "fremd.dbf");
  // The skip above was passed, so no output is a failure here.
  ASSERT_TRUE(out);
  const JsonValue doc = JsonValue::Parse(*out);
  const auto& records = doc["records"].AsArray();
  // Three live records plus the new one; the deleted one is listed apart, which puts "neu" at
  // index 3.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_DOUBLE_EQ(records[1]["values"]["BETRAG"].AsNumber(), 4.5);
  EXPECT_EQ(records[3]["values"]["NAME"].AsString(), "neu");
}

}  // namespace
