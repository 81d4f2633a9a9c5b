// Two components with the same table open shared, as two programs on the network: what one
// writes (records, keys, new tags) the other sees in its tag order and its list of tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace {

void OpenShared(xbase::Table& t, const std::string& folder) {
  t.SetDatabaseName(folder);
  t.SetTableName("kunden");
  t.SetExclusive(false);
  t.Open();
}

std::vector<std::string> NamesInOrder(xbase::Table& t) {
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsString("NAME"));
  return out;
}

void AppendCustomer(xbase::Table& t, const std::string& name, int nr) {
  t.Append();
  t.SetValue("NAME", name);
  t.SetValue("NR", static_cast<double>(nr));
  t.Post();
}

TEST(TableIndexShared, EachComponentSeesTheOthersKeysAndTags) {
  testing_support::TempDir dir;
  {
    xbase::Environment env;
    xbase::Table t(env);
    t.CreateNew(dir / "kunden", xbase::kDriverNsx, 2);
    t.CreateField("NAME", "C", 12, 0);
    t.CreateField("NR", "N", 4, 0);
    t.CreateExec();
    OpenShared(t, dir.path());
    AppendCustomer(t, "Meier", 1);
    AppendCustomer(t, "Zorn", 2);
    t.IndexTag("", "NAME", "upper(NAME)", 0, false, ".not. DELETED()");
  }
  xbase::Environment env;
  xbase::Table a(env), b(env);
  OpenShared(a, dir.path());
  OpenShared(b, dir.path());
  a.SetIndexName("NAME");
  b.SetIndexName("NAME");
  EXPECT_EQ(NamesInOrder(a), (std::vector<std::string>{"Meier", "Zorn"}));

  // b appends, edits and deletes; a's next walk sees it all.
  a.First();
  AppendCustomer(b, "Abel", 3);
  AppendCustomer(b, "Otto", 4);
  b.Go(1);
  b.SetValue("NAME", std::string("Xaver"));
  b.Post();
  b.Go(2);
  b.Delete();
  EXPECT_EQ(NamesInOrder(a), (std::vector<std::string>{"Abel", "Otto", "Xaver"}));

  // A tag that b adds is listed and usable in a; a's writes reach b's order.
  b.IndexTag("", "NR", "NR", 0, true, "");
  ASSERT_EQ(a.IndexDefs().size(), 2u);
  EXPECT_EQ(a.IndexDefs()[1].name, "NR");
  AppendCustomer(a, "Berta", 5);
  a.SetIndexName("NR");
  EXPECT_EQ(NamesInOrder(a), (std::vector<std::string>{"Berta", "Otto", "Abel", "Xaver"}));
  EXPECT_EQ(NamesInOrder(b), (std::vector<std::string>{"Abel", "Berta", "Otto", "Xaver"}));
  EXPECT_TRUE(xbase::CheckTableIndex(b).empty());
}

}  // namespace
