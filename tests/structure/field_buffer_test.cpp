// The field definition (InitFD, AddFD) and the index-tag requests on TempTable.
#include <gtest/gtest.h>

#include <filesystem>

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
  ASSERT_EQ(run.definition.size(), 2u);
  EXPECT_EQ(run.definition[1].name, "ART_EK");
  EXPECT_EQ(run.definition[1].type, "N");
  EXPECT_EQ(run.definition[1].width, 7);
  EXPECT_EQ(run.definition[1].decimals, 2);

  run.InitFD();
  EXPECT_TRUE(run.definition.empty());
}

TEST(FieldBuffer, The502ndDefinitionIsRefusedAndWritesNothing) {
  EngineRun t;
  TFortschritt& run = t.run;
  run.InitFD();
  for (int i = 0; i < TFortschritt::kFDSlots; ++i) run.AddFD("F" + std::to_string(i), "C", 1, 0);
  ASSERT_EQ(run.definition.size(), 501u);
  const std::string path_before = run.cPath;

  try {
    run.AddFD("EINS_ZUVIEL", "C", 10, 0);
    FAIL() << "a 502nd definition must be refused";
  } catch (const xbase::Error& e) {
    EXPECT_NE(std::string(e.what()).find("501"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("EINS_ZUVIEL"), std::string::npos) << e.what();
  }
  EXPECT_EQ(run.definition.size(), 501u);
  EXPECT_EQ(run.definition[500].name, "F500");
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

// A progress view that also keeps the steps shown, in order.
class StepView : public platform::RecordingProgressView {
 public:
  void StepChanged(const std::string& text) override { steps.push_back(text); }
  std::vector<std::string> steps;
};

struct RequestsEnding {
  std::vector<std::string> steps;
  std::string error;     // empty: none
  std::string nsx;       // the index file after the table was closed
  size_t bar_moves = 0;  // calls that let the window process its events
};

// The requests on an exclusively opened table of 300 records, as one list or one by one.
RequestsEnding MakeTags(const std::string& folder,
                        const std::vector<TFortschritt::NewIndex>& requests, bool as_list) {
  std::filesystem::create_directories(folder);
  std::vector<testing_support::Row> rows;
  for (int i = 0; i < 300; ++i) {
    rows.push_back({std::string("n") + std::to_string(i * 37 % 300), static_cast<double>(i % 7)});
  }
  testing_support::WriteTable(folder, "kunden",
                              {{{"NAME", 'C', 10}, {"NR", 'N', 5}}, rows, {3, 4, 150}, {}});
  platform::RecordingDialogs dialogs;
  StepView view;
  TUpdateform form(dialogs);
  TFortschritt run(form, view);
  run.TempTable.SetDatabaseName(folder);
  run.TempTable.SetTableName("kunden.dbf");
  run.TempTable.SetExclusive(true);
  run.TempTable.Open();
  RequestsEnding ending;
  try {
    if (as_list) {
      run.AddNewIndexes(requests);
    } else {
      for (const TFortschritt::NewIndex& r : requests)
        run.AddNewIndex(r.cName, r.cFields, r.nOptions);
    }
  } catch (const xbase::Error& e) {
    ending.error = e.what();
  }
  run.TempTable.Close();
  ending.steps = view.steps;
  ending.bar_moves = static_cast<size_t>(view.process_messages_calls);
  const std::string nsx = folder + "/kunden.nsx";
  ending.nsx = std::filesystem::exists(nsx) ? testing_support::ReadFile(nsx) : "(keine Datei)";
  return ending;
}

// The requests of a rebuilt table as one list: the steps the window shows, the error, the index
// file and the window's turns as for one request after another; a bad key in the middle leaves
// the tags before it, as there.
TEST(IndexRequests, AListEndsAsOneRequestAfterAnother) {
  EngineRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  const TFortschritt::NewIndex name{"NAME", "upper(NAME)", 0};
  const TFortschritt::NewIndex down{"NRAB", "str(NR,5)+NAME", 1};
  const TFortschritt::NewIndex other{"ANDERS", "NR", 2};  // asks for nothing
  const TFortschritt::NewIndex bad{"FALSCH", "upper(NAMEN)", 0};
  const TFortschritt::NewIndex nr{"NR", "NR", 0};
  struct Case {
    const char* what;
    std::vector<TFortschritt::NewIndex> requests;
    bool fails;
  };
  const Case cases[] = {
      {"three tags", {name, down, nr}, false},
      {"one that asks for nothing", {name, other, down}, false},
      {"nothing asked", {other}, false},
      {"bad key second", {name, bad, down}, true},
      {"bad key first", {bad, name}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RequestsEnding one_by_one = MakeTags(t.dir / "einzeln", c.requests, false);
    const RequestsEnding as_list = MakeTags(t.dir / "liste", c.requests, true);
    EXPECT_EQ(as_list.steps, one_by_one.steps);
    EXPECT_EQ(as_list.error, one_by_one.error);
    EXPECT_EQ(as_list.error.empty(), !c.fails);
    EXPECT_EQ(as_list.nsx, one_by_one.nsx);
    // The window gets its turn while tags are built (the gaps are measured by event_gap_bench).
    EXPECT_EQ(as_list.bar_moves > 0, one_by_one.bar_moves > 0);
    std::filesystem::remove_all(t.dir / "einzeln");
    std::filesystem::remove_all(t.dir / "liste");
  }
}

}  // namespace
