// The record order of the kinds of tags through the table component: character, descending,
// numeric and date keys on bare fields, dtos(), a FOR condition on DELETED(), a unique tag;
// with deleted records shown and hidden, built in bulk and kept right record by record.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace {

struct Person {
  const char* name;
  double num;
  const char* born;  // YYYYMMDD or "" (blank)
  bool deleted;
};

// Record 3 is marked deleted before the tags are built.
constexpr Person kPeople[] = {
    {"Berta", 5.5, "20010304", false}, {"anton", -2, "", false},   {"Cäsar", 100, "19991231", true},
    {"berta", 5.5, "20010304", false}, {"", 0, "20240229", false},
};

struct OrderCase {
  const char* what;
  const char* key;
  const char* condition;
  bool descending;
  int options;
  std::vector<uint32_t> shown;   // all records visible
  std::vector<uint32_t> hidden;  // deleted records hidden
};

// Plain byte order: blank < upper case < bytes above 0x7F (ä) < lower case.
const OrderCase kCases[] = {
    {"Zeichen", "NAME", "", false, 0, {5, 1, 3, 2, 4}, {5, 1, 2, 4}},
    {"Zeichen absteigend", "NAME", "", true, 0, {4, 2, 3, 1, 5}, {4, 2, 1, 5}},
    // Equal keys: ascending by record number, descending tags the other way round.
    {"Zahl als Feld", "NUM", "", false, 0, {2, 5, 1, 4, 3}, {2, 5, 1, 4}},
    {"Zahl absteigend", "NUM", "", true, 0, {3, 4, 1, 5, 2}, {4, 1, 5, 2}},
    {"Datum als Feld (leer zuerst)", "BORN", "", false, 0, {2, 3, 1, 4, 5}, {2, 1, 4, 5}},
    {"dtos absteigend", "dtos(BORN)", "", true, 0, {5, 4, 1, 3, 2}, {5, 4, 1, 2}},
    // Numbers as text: "    0.00" < "    5.50" < "   -2.00" < "  100.00" (blank before '-').
    {"str und Zeichen", "str(NUM,8,2)+NAME", "", false, 0, {5, 1, 4, 2, 3}, {5, 1, 4, 2}},
    // upper() changes a-z only; the deleted record has no entry at all.
    {"FOR ohne Gelöschte", "upper(NAME)", ".not. DELETED()", false, 0, {5, 2, 1, 4}, {5, 2, 1, 4}},
    {"eindeutig", "upper(NAME)", "", false, 1, {5, 2, 1, 3}, {5, 2, 1}},
};

void OpenPeople(xbase::Table& t, const std::string& folder, bool exclusive = true) {
  t.SetDatabaseName(folder);
  t.SetTableName("leute");
  t.SetExclusive(exclusive);
  t.Open();
}

void WritePeople(const std::string& folder) {
  xbase::Environment env;
  xbase::Table t(env);
  t.CreateNew(folder + "/leute", xbase::kDriverNsx, 3);
  t.CreateField("NAME", "C", 10, 0);
  t.CreateField("NUM", "N", 8, 2);
  t.CreateField("BORN", "D", 8, 0);
  t.CreateExec();
  OpenPeople(t, folder);
  for (const Person& p : kPeople) {
    t.Append();
    t.SetValue("NAME", std::string(p.name));
    t.SetValue("NUM", p.num);
    t.SetValue("BORN", *p.born ? xbase::Value(std::string(p.born)) : xbase::Value(xbase::Null{}));
    t.Post();
    if (p.deleted) t.Delete();
  }
}

std::vector<uint32_t> Walk(xbase::Table& t) {
  std::vector<uint32_t> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.RecNo());
  return out;
}

class TagOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(TagOrder, BuiltInBulkAndRecordByRecord) {
  const OrderCase& c = GetParam();
  testing_support::TempDir dir;
  WritePeople(dir.path());
  xbase::Environment shown;
  shown.Deleted = false;
  xbase::Environment hidden;
  {
    xbase::Table t(shown);
    OpenPeople(t, dir.path());
    t.IndexTag("", "T", c.key, c.options, c.descending, c.condition);
    t.SetIndexName("T");
    EXPECT_EQ(Walk(t), c.shown) << "in einem Zug aufgebaut";
  }
  {
    xbase::Table t(hidden);
    OpenPeople(t, dir.path(), false);
    t.SetIndexName("t");
    EXPECT_EQ(Walk(t), c.hidden) << "gelöschte verborgen";
  }

  // The same records appended one by one into a table that has the tag already.
  testing_support::TempDir again;
  {
    xbase::Environment env;
    xbase::Table t(env);
    t.CreateNew(again / "leute", xbase::kDriverNsx, 3);
    t.CreateField("NAME", "C", 10, 0);
    t.CreateField("NUM", "N", 8, 2);
    t.CreateField("BORN", "D", 8, 0);
    t.CreateExec();
    OpenPeople(t, again.path());
    t.IndexTag("", "T", c.key, c.options, c.descending, c.condition);
  }
  {
    xbase::Table t(hidden);
    OpenPeople(t, again.path(), false);
    for (const Person& p : kPeople) {
      t.Append();
      t.SetValue("NAME", std::string(p.name));
      t.SetValue("NUM", p.num);
      t.SetValue("BORN", *p.born ? xbase::Value(std::string(p.born)) : xbase::Value(xbase::Null{}));
      t.Post();
      if (p.deleted) t.Delete();
    }
  }
  xbase::Table t(shown);
  OpenPeople(t, again.path(), false);
  t.SetIndexName("T");
  EXPECT_EQ(Walk(t), c.shown) << "Satz für Satz gepflegt";
  EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TagOrder, testing::ValuesIn(kCases), [](const auto& param_info) {
  std::string name;
  for (const char* p = param_info.param.what; *p; ++p) {
    const unsigned char ch = static_cast<unsigned char>(*p);
    name += std::isalnum(ch) ? static_cast<char>(ch) : '_';
  }
  return name + std::to_string(param_info.index);
});

// Deleting a record through the table takes it out of a tag on ".not. DELETED()" at once, and
// keeps it in a tag without condition.
TEST(TableIndexDelete, ADeletedRecordLeavesOnlyTheTagsThatAskForIt) {
  testing_support::TempDir dir;
  WritePeople(dir.path());
  xbase::Environment shown;
  shown.Deleted = false;
  xbase::Table t(shown);
  OpenPeople(t, dir.path());
  t.IndexTag("", "AKTIV", "upper(NAME)", 0, false, ".not. DELETED()");
  t.IndexTag("", "ALLE", "upper(NAME)", 0, false, "");
  t.Go(1);
  t.Delete();
  t.SetIndexName("AKTIV");
  EXPECT_EQ(Walk(t), (std::vector<uint32_t>{5, 2, 4}));
  t.SetIndexName("ALLE");
  EXPECT_EQ(Walk(t), (std::vector<uint32_t>{5, 2, 1, 4, 3}));
  // A new record comes in at its place.
  t.Append();
  t.SetValue("NAME", std::string("Aaron"));
  t.Post();
  t.SetIndexName("AKTIV");
  EXPECT_EQ(Walk(t), (std::vector<uint32_t>{5, 6, 2, 4}));
  EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
}

// With deleted records hidden, Delete moves on to the next record in tag order, or to the one
// before when the deleted record was the last.
TEST(TableIndexDelete, DeleteMovesOnInTagOrder) {
  testing_support::TempDir dir;
  WritePeople(dir.path());
  xbase::Environment hidden;
  xbase::Table t(hidden);
  OpenPeople(t, dir.path());
  t.IndexTag("", "NAME", "NAME", 0, false, ".not. DELETED()");
  t.SetIndexName("NAME");
  t.First();  // order 5, 1, 2, 4
  t.Next();
  ASSERT_EQ(t.RecNo(), 1u);
  t.Delete();
  EXPECT_EQ(t.RecNo(), 2u);
  EXPECT_FALSE(t.Eof());
  t.Next();
  ASSERT_EQ(t.RecNo(), 4u);
  t.Delete();
  EXPECT_EQ(t.RecNo(), 2u);
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(Walk(t), (std::vector<uint32_t>{5, 2}));
}

// Changing the controlling tag keeps the current record; the next move uses the new order.
TEST(TableIndexOrder, SwitchingTheTagKeepsTheCurrentRecord) {
  testing_support::TempDir dir;
  WritePeople(dir.path());
  xbase::Environment hidden;
  xbase::Table t(hidden);
  OpenPeople(t, dir.path());
  t.IndexTag("", "NAME", "NAME", 0, false, "");
  t.IndexTag("", "NUMAB", "NUM", 0, true, "");
  t.Go(1);  // NAME order 5, 1, 2, 4; NUMAB order 4, 1, 5, 2
  t.SetIndexName("NAME");
  EXPECT_EQ(t.RecNo(), 1u);
  t.Next();
  EXPECT_EQ(t.RecNo(), 2u);
  t.SetIndexName("NUMAB");
  EXPECT_EQ(t.RecNo(), 2u);
  t.Skip(-1);
  EXPECT_EQ(t.RecNo(), 5u);
  t.SetIndexName("");
  t.Next();
  EXPECT_EQ(t.RecNo(), 5u);  // physical order again: record 5 is the last
  EXPECT_TRUE(t.Eof());

  // A tag set before the open controls the order from the start.
  t.Close();
  t.SetIndexName("NUMAB");
  t.Open();
  EXPECT_EQ(t.RecNo(), 4u);
  EXPECT_EQ(t.IndexName(), "NUMAB");
}

TEST(TableIndexOrder, ANewIndexMarksTheDataFile) {
  testing_support::TempDir dir;
  WritePeople(dir.path());
  EXPECT_EQ(testing_support::ReadFile(dir / "leute.dbf")[28], 0);
  {
    xbase::Environment env;
    xbase::Table t(env);
    OpenPeople(t, dir.path(), false);  // shared opens may create tags too
    t.IndexTag("", "NAME", "NAME", 0, false, "");
    EXPECT_EQ(t.IndexDefs().size(), 1u);
  }
  EXPECT_EQ(testing_support::ReadFile(dir / "leute.dbf")[28], 1);
}

}  // namespace
