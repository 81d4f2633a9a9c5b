// The small table "alt" that the replacement and lock tests start from, and opening a table
// by folder and name in one step.
#pragma once

#include <string>

#include "xbase/environment.h"
#include "xbase/table.h"

namespace testing_support {

inline void OpenTable(xbase::Table& t, const std::string& folder, const std::string& name,
                      bool exclusive) {
  t.Close();
  t.SetDatabaseName(folder);
  t.SetTableName(name);
  t.SetExclusive(exclusive);
  t.Open();
}

// Table "alt" with NAME C 10 and NOTIZ M, long field name "BemerkungLang", an .nsx stand-in and
// `count` records; every third record marked deleted.
inline void WriteOldTable(const std::string& folder, int count) {
  xbase::Environment env;
  xbase::Table t(env);
  t.CreateNew(folder + "/alt", xbase::kDriverNsx, 3);
  t.CreateField("NAME", "C", 10, 0);
  t.CreateField("NOTIZ", "M", 10, 0);
  t.CreateField("BemerkungLang", "C", 5, 0);
  t.CreateExec();
  OpenTable(t, folder, "alt", true);
  for (int i = 1; i <= count; ++i) {
    t.Append();
    t.SetValue("NAME", "alt" + std::to_string(i));
    t.SetValue("NOTIZ", std::string(static_cast<size_t>(i) * 30, static_cast<char>('a' + i % 26)));
    t.Post();
    if (i % 3 == 0) t.Delete();
  }
  t.Close();
}

}  // namespace testing_support
