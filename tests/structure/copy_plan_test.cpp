// The compiled record copy (copy_plan.h) against the copy by name (CopyRecord) that it replaces:
// the same old table copied both ways into the same new structure must give the same data and
// memo file byte for byte, and the same values noted as cut or blanked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "structure/append_batch.h"
#include "structure/copy_plan.h"
#include "structure/record_copy.h"
#include "support/engine_run.h"
#include "support/xbase_tables.h"
#include "xbase/conversion.h"
#include "xbase/salvage_read.h"
#include "xbase/smt_file.h"
#include "xbase/table.h"

namespace {

using testing_support::EngineRun;
using testing_support::Messages;
using testing_support::ReadFile;

struct Def {
  char type;
  int width;
  int decimals;
};

// What a source field holds in one record: its bytes (padded with blanks or cut to the width),
// or for a memo field its text; `no_memo` leaves the memo reference blank.
struct Raw {
  std::string bytes;
  bool no_memo = false;
};

struct SourceKind {
  Def def;
  std::vector<Raw> values;  // record r holds values[r % size]
};

const std::string kLongText(300, 'x');

// Every kind of old field, each with the bytes found in real tables and the damaged ones:
// numbers not written as this program writes them, numbers too wide for a narrower field,
// invalid dates, logicals of other programs.
const std::vector<SourceKind> kSources = {
    {{'C', 10, 0},
     {{"Brille"},
      {""},
      {"  12,5"},
      {"1e3"},
      {"20200115"},
      {"15.01.20"},
      {"ja"},
      {"abcdefghij"},
      {std::string("x\0y", 3)},
      {"morgen"},
      {"\xD6l"},
      {"T"},
      {"-2.5E-2"},
      {"3.11.99"}}},
    {{'C', 3, 0}, {{"abc"}, {""}, {"1"}, {"T"}, {"-5"}, {" x"}}},
    {{'N', 8, 2},
     {{"    1.50"},
      {"   -0.00"},
      {"  12.345"},
      {"12.5"},
      {""},
      {"   abc"},
      {" 1234.56"},
      {"99999.99"},
      {"-9999.99"},
      {"0012.50"},
      {"       0"},
      {"   -1.00"},
      {"1e3"},
      {"     .5"},
      {"  1.005"}}},
    {{'N', 5, 0},
     {{"   42"},
      {"  -17"},
      {"99999"},
      {"  1.5"},
      {""},
      {"00007"},
      {"-0"},
      {"   -0"},
      {"    0"},
      {"  2.5"}}},
    {{'N', 16, 0},
     {{"9999999999999999"},
      {"  12345678901234"},
      {"   1234567890123"},
      {"               1"},
      {""},
      {"-999999999999999"}}},
    {{'N', 10, 3}, {{"     1.500"}, {"    -2.250"}, {""}, {"  3.14159"}, {" 1234567.1"}}},
    {{'D', 8, 0},
     {{"20200115"},
      {""},
      {"20231345"},
      {"00000000"},
      {"2023 1 1"},
      {"19000229"},
      {"20000229"},
      {"99991231"},
      {"00010101"},
      {"2020011x"}}},
    {{'L', 1, 0}, {{"T"}, {"F"}, {"?"}, {""}, {"y"}, {"n"}, {"x"}, {"t"}, {"Y"}, {"1"}}},
    {{'M', 10, 0},
     {{"", true},
      {""},
      {"kurz"},
      {kLongText},
      {"12.5"},
      {"20200115"},
      {"T"},
      {"   "},
      {"Brille mit langem Text"},
      {"15.01.2020"}}},
};

// Every kind of new field: narrower and wider texts, other widths and decimals.
const std::vector<Def> kTargets = {
    {'C', 10, 0}, {'C', 4, 0}, {'C', 1, 0},  {'C', 20, 0}, {'N', 8, 2}, {'N', 6, 0}, {'N', 10, 3},
    {'N', 4, 1},  {'N', 3, 0}, {'N', 12, 4}, {'D', 8, 0},  {'L', 1, 0}, {'M', 10, 0}};

constexpr int kRecords = 16;
const std::vector<int> kDeleted = {4, 11};  // record numbers marked deleted in the old table

std::string FieldName(char side, size_t i, size_t j) {
  return std::string(1, side) + std::to_string(i) + "_" + std::to_string(j);
}

// One source field per (source kind, target kind) pair, so that each pair meets every value.
std::vector<std::pair<std::string, Def>> Fields(char side) {
  std::vector<std::pair<std::string, Def>> fields;
  for (size_t i = 0; i < kSources.size(); ++i) {
    for (size_t j = 0; j < kTargets.size(); ++j) {
      fields.emplace_back(FieldName('F', i, j), side == 'S' ? kSources[i].def : kTargets[j]);
    }
  }
  return fields;
}

void Create(xbase::Table& table, const std::string& folder, const std::string& stem,
            const std::vector<std::pair<std::string, Def>>& fields) {
  table.CreateNew(folder + "/" + stem, xbase::kDriverNsx, static_cast<int>(fields.size()));
  for (const auto& [name, def] : fields) {
    table.CreateField(name, std::string(1, def.type), def.width, def.decimals);
  }
  table.CreateExec();
  table.SetDatabaseName(folder);
  table.SetTableName(stem + ".dbf");
  table.SetExclusive(true);
  table.Open();
}

// The old table, its records written byte by byte.
void WriteSource(const std::string& folder) {
  xbase::Environment env;
  xbase::Table table(env);
  Create(table, folder, "quelle", Fields('S'));
  const std::vector<xbase::FieldDef>& fields = table.Layout().fields();
  std::vector<uint8_t> record(table.Layout().record_length());
  for (int r = 0; r < kRecords; ++r) {
    std::memset(record.data(), ' ', record.size());
    if (std::find(kDeleted.begin(), kDeleted.end(), r + 1) != kDeleted.end()) record[0] = '*';
    for (size_t f = 0; f < fields.size(); ++f) {
      const SourceKind& kind = kSources[f / kTargets.size()];
      const Raw& raw = kind.values[static_cast<size_t>(r) % kind.values.size()];
      uint8_t* out = record.data() + fields[f].offset;
      if (fields[f].type == xbase::FieldType::Memo) {
        if (!raw.no_memo) table.StoreMemo(raw.bytes, out);
        continue;
      }
      std::memcpy(out, raw.bytes.data(), std::min<size_t>(raw.bytes.size(), fields[f].width));
    }
    table.AppendRecords(record.data(), 1);
  }
  table.Close();
}

class SalvageRecord : public structure::SourceRecord {
 public:
  explicit SalvageRecord(xbase::SalvageSource& source) : source_(source) {}
  xbase::Value Get(size_t index) override { return source_.GetValue(index); }
  uint32_t RecNo() const override { return source_.RecNo(); }

 private:
  xbase::SalvageSource& source_;
};

class SalvageMemos : public structure::MemoSource {
 public:
  explicit SalvageMemos(xbase::SalvageSource& source) : source_(source) {}
  xbase::Value Memo(size_t index) override { return source_.GetValue(index); }

 private:
  xbase::SalvageSource& source_;
};

struct NoMemos : structure::MemoSource {
  xbase::Value Memo(size_t) override { return xbase::Null{}; }
};

struct Copied {
  std::string dbf;
  std::string smt;
  Messages shown;
  std::vector<std::string> cuts;     // per field: how many, which records
  std::vector<std::string> blanked;  // the same for values the new field cannot hold
  uint32_t blanked_values = 0;
  uint32_t records = 0;
};

// The old table in `folder` copied into a new table of the target fields, the records not
// marked deleted, compiled or by name.
Copied CopyTable(const std::string& folder, bool compiled) {
  EngineRun t;
  xbase::Table& target = t.run.TempTable;
  Create(target, t.data(), "ziel", Fields('T'));
  xbase::SalvageSource source(folder, "quelle.dbf");
  const std::vector<structure::FieldPair> pairs =
      structure::MatchFields(source.layout().fields(), target.Layout().fields(), false);
  structure::LostValues lost;
  if (compiled) {
    EXPECT_TRUE(target.CanAppendRecords());
    structure::CopyPlan plan(source.layout().fields(), target.Layout().fields(), pairs);
    SalvageMemos memos(source);
    structure::AppendBatch batch(target);
    while (source.Next()) {
      if (source.Deleted()) continue;
      plan.Copy(source.Record(), source.RecNo(), memos, target, batch.Slot(), lost);
      batch.Keep();
    }
    batch.Flush();
  } else {
    SalvageRecord record(source);
    structure::RunCopyReporter reporter(t.run);
    while (source.Next()) {
      if (source.Deleted()) continue;
      structure::CopyRecord(reporter, record, target, pairs, true, lost);
    }
  }
  Copied out;
  out.records = target.RecCount();
  target.Close();
  out.dbf = ReadFile(t.data() + "/ziel.dbf");
  out.dbf.replace(1, 3, "   ");  // the date of the last change: the same day, unless midnight
  out.smt = ReadFile(t.data() + "/ziel.smt");
  out.shown = t.Shown();
  out.cuts = lost.Lines(structure::LostValues::Kind::Cut);
  out.blanked = lost.Lines(structure::LostValues::Kind::Blanked);
  out.blanked_values = lost.total(structure::LostValues::Kind::Blanked);
  return out;
}

TEST(CopyPlan, EveryPairOfFieldKindsGivesTheBytesAndLostValuesOfTheCopyByName) {
  EngineRun t;
  WriteSource(t.data());

  const Copied by_name = CopyTable(t.data(), false);
  const Copied compiled = CopyTable(t.data(), true);

  EXPECT_EQ(compiled.records, static_cast<uint32_t>(kRecords - kDeleted.size()));
  EXPECT_EQ(compiled.records, by_name.records);
  ASSERT_EQ(compiled.dbf.size(), by_name.dbf.size());
  // The first differing byte, by record and field, rather than two long strings.
  xbase::Environment env;
  xbase::Table layout_of(env);
  Create(layout_of, t.data(), "muster", Fields('T'));
  const uint32_t length = layout_of.Layout().record_length();
  const size_t header = by_name.dbf.size() - 1 - size_t{by_name.records} * length;
  for (size_t at = 0; at < by_name.dbf.size(); ++at) {
    if (compiled.dbf[at] == by_name.dbf[at]) continue;
    std::string where = "header byte " + std::to_string(at);
    if (at >= header && at < by_name.dbf.size() - 1) {
      const size_t in_record = (at - header) % length;
      where = "record " + std::to_string((at - header) / length + 1) + ", byte " +
              std::to_string(in_record);
      for (const xbase::FieldDef& f : layout_of.Layout().fields()) {
        if (in_record >= f.offset && in_record < f.offset + f.width) where += ", field " + f.name;
      }
    }
    ADD_FAILURE() << "differs at " << where;
    break;
  }
  EXPECT_TRUE(compiled.smt == by_name.smt) << "memo files differ";
  EXPECT_EQ(compiled.cuts, by_name.cuts);
  EXPECT_EQ(compiled.blanked, by_name.blanked);
  EXPECT_EQ(compiled.blanked_values, by_name.blanked_values);
  // The cases reach the slow paths: values that cannot be stored and texts that are cut.
  EXPECT_GT(by_name.blanked_values, 10u);
  EXPECT_GT(by_name.cuts.size(), 5u);
  // Neither copy tells the user value by value: the caller reports the table's losses once.
  EXPECT_TRUE(by_name.shown.empty());
  EXPECT_TRUE(compiled.shown.empty());
}

// The step of a number field against reading and writing its value, over many widths,
// decimals and texts: numbers as this program writes them, as other programs write them, and
// damaged ones.
TEST(CopyPlan, NumbersGiveTheBytesAndLostValuesOfReadingAndWritingTheValue) {
  EngineRun t;
  std::mt19937 random(20261215);
  const std::string alphabet = "0123456789 -.+e,";
  int blanked_values = 0;
  for (int n = 0; n < 20000; ++n) {
    const int from_width = 1 + static_cast<int>(random() % 18);
    const int to_width = 1 + static_cast<int>(random() % 18);
    const int to_decimals =
        to_width > 2 ? static_cast<int>(random() % std::min(to_width - 1, 6)) : 0;
    std::string text;
    if (random() % 3 != 0) {
      // A number written with some width and decimals: most old fields hold these.
      const int decimals = static_cast<int>(random() % 4);
      const double value =
          (static_cast<double>(random() % 2000000) - 1000000.0) /
          static_cast<double>(std::vector<int>{1, 10, 100, 1000, 100000}[random() % 5]);
      text = xbase::FormatNumber(value, from_width, decimals).value_or("");
    }
    if (text.empty()) {
      for (int i = 0; i < from_width; ++i) text += alphabet[random() % alphabet.size()];
    }
    text.resize(static_cast<size_t>(from_width), ' ');

    const std::vector<xbase::FieldDef> from = {
        {"ZAHL", xbase::FieldType::Numeric, static_cast<uint16_t>(from_width), 0, 1}};
    const std::vector<xbase::FieldDef> to = {{"ZAHL", xbase::FieldType::Numeric,
                                              static_cast<uint16_t>(to_width),
                                              static_cast<uint8_t>(to_decimals), 1}};
    structure::CopyPlan plan(from, to, structure::MatchFields(from, to, false));
    const std::string record = " " + text;
    std::string out(1 + static_cast<size_t>(to_width), '#');
    NoMemos memos;
    structure::LostValues lost;
    plan.Copy(reinterpret_cast<const uint8_t*>(record.data()), 7, memos, t.run.TempTable,
              reinterpret_cast<uint8_t*>(out.data()), lost);
    const bool blanked = lost.total(structure::LostValues::Kind::Blanked) == 1;

    // What the copy by name does: the value read, then written; a failure leaves it blank.
    std::string expected(1 + static_cast<size_t>(to_width), ' ');
    bool failed = false;
    try {
      const auto* data = reinterpret_cast<const uint8_t*>(record.data());
      xbase::EncodeField(to[0], xbase::DecodeField(from[0], data + 1),
                         reinterpret_cast<uint8_t*>(expected.data()) + 1);
    } catch (const std::exception&) {
      failed = true;
    }
    ASSERT_EQ(out, expected) << "'" << text << "' into N " << to_width << "," << to_decimals;
    ASSERT_EQ(blanked, failed) << "'" << text << "' into N " << to_width << "," << to_decimals;
    if (blanked) {
      ASSERT_EQ(lost.Lines(structure::LostValues::Kind::Blanked),
                std::vector<std::string>{"ZAHL: 1 Wert nicht übernommen, Feld leer (Datensatz 7)"});
    }
    blanked_values += blanked ? 1 : 0;
  }
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_GT(blanked_values, 100);  // numbers too wide for the new field were among them
}

}  // namespace
