// Reads every golden fixture set through the table component and compares header facts,
// fields, every record's deletion flag, raw bytes and values with its expected.json.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/json_reader.h"
#include "support/temp_dir.h"
#include "xbase/codepage.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace {

using testing_support::JsonValue;

// Gives two upper-case digits per byte without separators, for example 0A for 10; raw_hex in the
// fixtures has to be written the same way. The buffer needs three bytes for the digits and the
// terminating zero.
std::string Hex(const uint8_t* data, size_t size) {
  std::string out;
  char buffer[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(buffer, sizeof buffer, "%02X", data[i]);
    out += buffer;
  }
  return out;
}

// The table returns C fields without their padding, while the fixtures may keep it. A text of
// blanks becomes empty.
std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The table name is given in varying forms, with and without extension and in other letter case,
// so finding the file is tested too.
struct FixtureSet {
  const char* folder;
  const char* table;
};

class FixtureRead : public ::testing::TestWithParam<FixtureSet> {};

// Walks the table and the expected records side by side; seen is the index into the list and moves
// with every Next.
TEST_P(FixtureRead, EveryRecordAndValueMatchesExpected) {
  const FixtureSet set = GetParam();
  testing_support::TempDir dir;
  // The table is opened in a copy, so the golden files are not touched.
  testing_support::CopyFixture(set.folder, dir.path());
  const JsonValue expected = JsonValue::Parse(
      testing_support::ReadFile(testing_support::FixtureDir(set.folder) + "/expected.json"));

  xbase::Environment env;
  env.Deleted = false;  // the expectations list deleted records too
  xbase::Table table(env);
  table.SetDatabaseName(dir.path());
  table.SetTableName(set.table);
  table.Open();

  const JsonValue& header = expected["header"];
  EXPECT_EQ(table.RecCount(), header["record_count"].AsInt());
  EXPECT_EQ(table.Layout().record_length(), header["record_length"].AsInt());

  const auto& fields = expected["fields"].AsArray();
  // The sizes must agree before the loop, as it uses the index from the JSON list on the table.
  ASSERT_EQ(table.FieldCount(), static_cast<int>(fields.size()));
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string name = fields[i]["name"].AsString();
    EXPECT_EQ(table.FieldName(static_cast<int>(i)), name);
    EXPECT_EQ(table.FieldType(name), fields[i]["type"].AsString());
    EXPECT_EQ(table.FieldWidth(name), fields[i]["length"].AsInt());
    EXPECT_EQ(table.FieldDecimals(name), fields[i]["decimals"].AsInt());
  }

  const auto& records = expected["records"].AsArray();
  size_t seen = 0;
  for (table.First(); !table.Eof(); table.Next(), ++seen) {
    // Guards records[seen] when the table delivers more records than the list has; the check after
    // the loop catches too few.
    ASSERT_LT(seen, records.size());
    const JsonValue& record = records[seen];
    // Fatal, because after a shift in the numbering all further comparisons would be between
    // different records.
    ASSERT_EQ(table.RecNo(), record["recno"].AsInt());
    EXPECT_EQ(table.Deleted(), record["deleted"].AsBool());
    const xbase::RecordView view = table.CurrentRecord();
    // The record length includes the deletion flag, so that byte is compared as well.
    EXPECT_EQ(Hex(view.data, table.Layout().record_length()), record["raw_hex"].AsString());
    for (const auto& [name, value] : record["values"].members()) {
      // The JSON is UTF-8 and the table returns Windows-1252: "ü" is C3 BC in the one and FC in
      // the other.
      const std::string want = xbase::Utf8ToCp1252(value.AsString());
      const std::string type = table.FieldType(name);
      SCOPED_TRACE("Satz " + std::to_string(table.RecNo()) + ", Feld " + name);
      EXPECT_EQ(table.AsString(name), type == "C" ? RightTrimmed(want) : want);
      // The same field is read a second time as a typed value; the text form was compared above.
      const xbase::Value got = table.GetValue(name);
      if (type == "N") {
        ASSERT_TRUE(std::holds_alternative<double>(got));
        // An N field needs a number in the fixture, because stod throws on an empty text.
        EXPECT_DOUBLE_EQ(std::get<double>(got), std::stod(want));
      } else if (type == "D") {
        // An empty date must come back as Null. For other dates the type is enough here, since the
        // day was already compared as text.
        if (want.empty()) {
          EXPECT_TRUE(std::holds_alternative<xbase::Null>(got));
        } else {
          ASSERT_TRUE(std::holds_alternative<xbase::Date>(got));
        }
      } else if (type == "L") {
        EXPECT_EQ(std::get<bool>(got), want == "T");
      } else {
        // Reached by C and memo fields. Only C is trimmed; blanks at the end of a memo are
        // content.
        EXPECT_EQ(std::get<std::string>(got), type == "C" ? RightTrimmed(want) : want);
      }
    }
  }
  EXPECT_EQ(seen, records.size());
}

INSTANTIATE_TEST_SUITE_P(Sets, FixtureRead,
                         ::testing::Values(FixtureSet{"mixed", "mixed.dbf"},
                                           FixtureSet{"memo-only", "MEMOONLY"},
                                           FixtureSet{"many", "many"},
                                           FixtureSet{"empty", "Empty.DBF"}),
                         [](const auto& param_info) {
                           std::string name = param_info.param.folder;
                           // Test names may not contain a hyphen, so "memo-only" becomes
                           // "memo_only".
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

// The parameterized tests are registered as Sets/FixtureRead, so this plain test can use the same
// suite name.
TEST(FixtureRead, HiddenDeletedRecordIsSkipped) {
  testing_support::TempDir dir;
  testing_support::CopyFixture("mixed", dir.path());
  xbase::Environment env;  // hides deleted records, as a run does
  xbase::Table table(env);
  table.SetDatabaseName(dir.path());
  table.SetTableName("mixed");
  table.Open();
  std::vector<uint32_t> visited;
  for (table.First(); !table.Eof(); table.Next()) visited.push_back(table.RecNo());
  EXPECT_EQ(visited, (std::vector<uint32_t>{1, 2, 3, 4, 6}));
  EXPECT_EQ(table.RecCount(), 6u);  // the count includes deleted records
  // Go reaches a record by number even when moving through the table hides it.
  table.Go(5);
  EXPECT_TRUE(table.Deleted());
  EXPECT_EQ(table.AsString("NAME"), "Zander");
}

}  // namespace
