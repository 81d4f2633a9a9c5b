// The field-definition buffer and the index-tag requests on TempTable.
#include <gtest/gtest.h>

#include "support/engine_run.h"
#include "support/index_probe.h"
#include "support/xbase_tables.h"
#include "xbase/error.h"

namespace {

using testing_support::Column;
using testing_support::EngineRun;

TEST(FieldBuffer, AddFDKeepsWidthBeforeDecimalsAndInitFDStartsOver) {
  EngineRun t;
  TFortschritt& run = t.run;
  run.InitFD();
  run.AddFD("ART_NR", "N", 8, 0);
  run.AddFD("ART_EK", "N", 7, 2);
  ASSERT_EQ(run.nPos, 2);
  EXPECT_EQ(run.aFName[1], "ART_EK");
  EXPECT_EQ(run.aTyp[1], "N");
  EXPECT_EQ(run.aGr[1], 7);
  EXPECT_EQ(run.aGrNK[1], 2);

  run.InitFD();
  EXPECT_EQ(run.nPos, 0);
  EXPECT_EQ(run.aFName[0], "");
  EXPECT_EQ(run.aFName[1], "");
}

TEST(FieldBuffer, The502ndDefinitionIsRefusedAndWritesNothing) {
  EngineRun t;
  TFortschritt& run = t.run;
  run.InitFD();
  for (int i = 0; i < TFortschritt::kFDSlots; ++i) run.AddFD("F" + std::to_string(i), "C", 1, 0);
  ASSERT_EQ(run.nPos, 501);
  const std::string path_before = run.cPath;

  try {
    run.AddFD("EINS_ZUVIEL", "C", 10, 0);
    FAIL() << "a 502nd definition must be refused";
  } catch (const xbase::Error& e) {
    EXPECT_NE(std::string(e.what()).find("501"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("EINS_ZUVIEL"), std::string::npos) << e.what();
  }
  EXPECT_EQ(run.nPos, 501);
  EXPECT_EQ(run.aFName[500], "F500");
  EXPECT_EQ(run.cPath, path_before);
}

TEST(IndexRequests, OptionsDirectionConditionAndLookup) {
  EngineRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  TFortschritt& run = t.run;
  testing_support::WriteTable(
      t.data(), "kunden",
      {{{"NAME", 'C', 10}, {"NR", 'N', 5}},
       {{std::string("Berg"), 1.0}, {std::string("Adam"), 2.0}, {std::string("Cesar"), 3.0}},
       {1},
       {}});
  run.TempTable.SetDatabaseName(t.data());
  run.TempTable.SetTableName("kunden.dbf");
  run.TempTable.SetExclusive(true);
  run.TempTable.Open();
  EXPECT_FALSE(run.IndexVorhanden("NAME"));  // no tags at all

  run.AddNewIndex("name", "upper(NAME)", 0);
  run.AddNewIndex("NRAB", "NR", 1);
  run.AddNewIndex("ANDERS", "NR", 2);  // neither ascending nor descending: nothing

  const std::vector<xbase::IndexDef> defs = run.TempTable.IndexDefs();
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_FALSE(defs[0].descending);
  EXPECT_TRUE(defs[1].descending);
  for (const xbase::IndexDef& def : defs) {
    EXPECT_FALSE(def.unique) << def.name;
    EXPECT_EQ(def.for_expr, ".not. DELETED()") << def.name;
  }
  EXPECT_TRUE(run.IndexVorhanden("NAME"));
  EXPECT_TRUE(run.IndexVorhanden("nrab"));
  EXPECT_FALSE(run.IndexVorhanden("ANDERS"));

  // With deleted records visible to navigation, the deleted record (Adam) is still not reached
  // through the tag: the FOR condition keeps it out. Descending order by number.
  run.TableEnv.Deleted = false;
  run.TempTable.SetActive(false);
  run.TempTable.SetIndexName("NRAB");
  run.TempTable.SetActive(true);
  std::vector<std::string> names;
  for (run.TempTable.First(); !run.TempTable.Eof(); run.TempTable.Next()) {
    names.push_back(run.TempTable.AsString("NAME"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Cesar", "Berg"}));
}

}  // namespace
