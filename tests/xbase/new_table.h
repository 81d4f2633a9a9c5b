// A table new to its folder, as the tests of its creation write and check it: a table with a
// memo file, long names and two tags, created the structure update's way.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "xbase/table.h"
#include "xbase/table_check.h"

namespace new_table {

using xbase::Table;

constexpr int kRecords = 25;

inline std::string Memo(int i) {
  return std::string(static_cast<size_t>(i) * 37, static_cast<char>('a' + i % 26));
}

inline void OpenKunde(Table& t, const std::string& folder) {
  t.SetDatabaseName(folder);
  t.SetTableName("kunde");
  t.SetExclusive(false);
  t.Open();
}

// The structure update's way of making a table: CreateExec, records, tags, close.
inline void CreateTable(const std::string& folder) {
  xbase::Environment env;
  Table t(env);
  t.CreateNew(folder + "/kunde", xbase::kDriverNsx, 4);
  t.CreateField("NAME", "C", 12, 0);
  t.CreateField("NR", "N", 5, 0);
  t.CreateField("TEXT", "M", 10, 0);
  t.CreateField("BemerkungLang", "C", 8, 0);
  t.CreateExec();
  t.SetDatabaseName(folder);
  t.SetTableName("kunde");
  t.SetExclusive(true);
  t.Open();
  for (int i = 1; i <= kRecords; ++i) {
    t.Append();
    t.SetValue("NAME", "name" + std::to_string(i));
    t.SetValue("NR", static_cast<double>(kRecords - i));
    t.SetValue("TEXT", Memo(i));
    t.SetValue("BemerkungLang", "b" + std::to_string(i));
    t.Post();
  }
  t.IndexTag("", "NR", "NR", 0, false, "");
  t.IndexTag("", "NAME", "upper(NAME)", 0, false, "");
  t.Close();
}

inline std::vector<std::string> FolderContents(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline const std::vector<std::string> kCompleteSet = {"kunde.dbf", "kunde.lfn", "kunde.nsx",
                                                      "kunde.smt"};

// The whole table as CreateTable wrote it: fields with their full names, records with memos,
// both tags agreeing with the data, and no temporary file beside it.
inline void ExpectCompleteTable(const std::string& folder) {
  EXPECT_EQ(FolderContents(folder), kCompleteSet);
  xbase::Environment env;
  Table t(env);
  OpenKunde(t, folder);
  ASSERT_EQ(t.FieldCount(), 4);
  EXPECT_EQ(t.FieldName(3), "BemerkungLang");
  EXPECT_EQ(t.RecCount(), static_cast<uint32_t>(kRecords));
  std::vector<std::string> tags;
  for (const xbase::IndexDef& d : t.IndexDefs()) tags.push_back(d.name);
  EXPECT_EQ(tags, (std::vector<std::string>{"NR", "NAME"}));
  t.SetIndexName("NR");
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    ++n;
    const int i = kRecords + 1 - n;  // NR counts down
    EXPECT_EQ(t.AsString("NAME"), "name" + std::to_string(i));
    EXPECT_EQ(t.AsString("TEXT"), Memo(i));
    EXPECT_EQ(t.AsString("BemerkungLang"), "b" + std::to_string(i));
  }
  EXPECT_EQ(n, kRecords);
  EXPECT_EQ(xbase::CheckTableIndex(t), std::vector<std::string>{});
}

}  // namespace new_table
