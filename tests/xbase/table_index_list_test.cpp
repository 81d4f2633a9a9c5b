// Several tags for a table at once (Table::IndexTags): the outcome of IndexTag for each of them
// one after another, on every way a table can be open, also when a tag of the list is bad.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace fs = std::filesystem;

namespace {

using xbase::IndexDef;

enum class Way {
  Exclusive,    // an indexed table opened exclusively: its tags re-created or added
  Shared,       // the same opened shared: the tags go one by one
  Replacement,  // CreateExec over the indexed table: the new index of the replacement
  NewTable,     // a table new to its folder, without an index yet
};

void OpenArtikel(xbase::Table& t, const std::string& folder, bool exclusive) {
  t.SetDatabaseName(folder);
  t.SetTableName("artikel");
  t.SetExclusive(exclusive);
  t.Open();
}

void AddRecords(xbase::Table& t, int count) {
  for (int i = 1; i <= count; ++i) {
    t.Append();
    t.SetValue("NR", "a" + std::to_string(i * 7 % count));
    t.SetValue("PREIS", static_cast<double>(i % 9) + 0.25);
    t.Post();
    if (i % 4 == 0) t.Delete();
  }
}

void Define(xbase::Table& t, const std::string& folder) {
  t.CreateNew(folder + "/artikel", xbase::kDriverNsx, 2);
  t.CreateField("NR", "C", 6, 0);
  t.CreateField("PREIS", "N", 7, 2);
  t.CreateExec();
}

// Leaves `t` open the given way on a table of 40 records.
void Prepare(xbase::Table& t, const std::string& folder, Way way) {
  if (way != Way::NewTable) {
    xbase::Environment env;
    xbase::Table old(env);
    Define(old, folder);
    OpenArtikel(old, folder, true);
    AddRecords(old, 40);
    old.IndexTag("", "NR", "NR", 0, false, ".not. DELETED()");
    old.IndexTag("", "PREIS", "PREIS", 0, true, "");
  }
  if (way == Way::Replacement || way == Way::NewTable) Define(t, folder);
  OpenArtikel(t, folder, way != Way::Shared);
  if (way == Way::Replacement || way == Way::NewTable) AddRecords(t, 40);
}

const std::vector<IndexDef> kList = {
    {"PREIS", "str(PREIS,7,2)+NR", "", true, false},  // in the file already but for a new table
    {"NRU", "upper(NR)", "", false, true},
    {"GELOESCHT", "NR", "deleted()", false, false},
    {"NR", "PREIS", ".not. DELETED()", false, false},
};

struct Ending {
  std::string error;  // empty: none
  std::vector<size_t> started;
  size_t passes = 0;  // over the records
};

// `list` one by one or as one list on a table prepared the given way; the table's files are
// then closed.
Ending AddTags(const std::string& folder, Way way, const std::vector<IndexDef>& list,
               bool as_list) {
  xbase::Environment env;
  xbase::Table t(env);
  Prepare(t, folder, way);
  Ending ending;
  env.build_progress = [&](xbase::BuildPhase phase, uint64_t done, uint64_t total) {
    if (phase == xbase::BuildPhase::Keys && done == total) ++ending.passes;
  };
  try {
    if (as_list) {
      t.IndexTags("", list, [&](size_t tag) { ending.started.push_back(tag); });
    } else {
      for (size_t i = 0; i < list.size(); ++i) {
        ending.started.push_back(i);
        t.IndexTag("", list[i].name, list[i].key, list[i].unique ? 1 : 0, list[i].descending,
                   list[i].for_expr);
      }
    }
  } catch (const xbase::Error& e) {
    ending.error = e.what();
  }
  t.Close();
  return ending;
}

std::string FileOrNone(const std::string& path) {
  return fs::exists(path) ? testing_support::ReadFile(path) : std::string("(keine Datei)");
}

// Whatever the way and whichever tag of the list is bad (or none): the same error, the same
// tags started, the same files as IndexTag one after another.
TEST(TableIndexList, TheOutcomeOfIndexTagForEachTagOneAfterAnother) {
  struct Case {
    const char* what;
    Way way;
    std::vector<IndexDef> list;
    bool one_by_one = false;  // a list the one pass rejects as a whole: the tags go one by one
  };
  const IndexDef bad_key = {"FALSCH", "upper(NAMEN)", "", false, false};
  const IndexDef bad_name = {"", "NR", "", false, false};
  auto with = [](std::vector<IndexDef> list, size_t at, const IndexDef& tag) {
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), tag);
    return list;
  };
  const Case cases[] = {
      {"exclusive", Way::Exclusive, kList},
      {"shared", Way::Shared, kList},
      {"replacement", Way::Replacement, kList},
      {"new table", Way::NewTable, kList},
      {"one tag", Way::NewTable, {kList[1]}},
      {"bad key third, exclusive", Way::Exclusive, with(kList, 2, bad_key)},
      {"bad key third, replacement", Way::Replacement, with(kList, 2, bad_key)},
      {"bad key last, shared", Way::Shared, with(kList, 4, bad_key)},
      {"bad name first, new table", Way::NewTable, with(kList, 0, bad_name)},
      {"bad name second, new table", Way::NewTable, with(kList, 1, bad_name)},
      {"a name twice", Way::Replacement, with(kList, 3, kList[1]), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    fs::create_directories(dir / "einzeln");
    fs::create_directories(dir / "liste");
    const Ending one_by_one = AddTags(dir / "einzeln", c.way, c.list, false);
    const Ending as_list = AddTags(dir / "liste", c.way, c.list, true);
    EXPECT_EQ(as_list.error, one_by_one.error);
    EXPECT_EQ(as_list.started, one_by_one.started);
    // Alone on a table with a good list, one pass; else one per tag built.
    const bool alone = c.way != Way::Shared && c.list.size() > 1 && !c.one_by_one;
    EXPECT_EQ(one_by_one.passes, one_by_one.started.size() - (one_by_one.error.empty() ? 0 : 1));
    if (one_by_one.error.empty()) {
      EXPECT_EQ(as_list.passes, alone ? 1u : c.list.size());
    } else {
      // The list was rejected before its pass; one by one the tags before the bad one came.
      EXPECT_EQ(as_list.passes, one_by_one.passes);
    }
    for (const char* file : {"artikel.dbf", "artikel.nsx"}) {
      SCOPED_TRACE(file);
      EXPECT_EQ(FileOrNone(dir / "liste/" + file), FileOrNone(dir / "einzeln/" + file));
    }
    EXPECT_EQ(fs::exists(dir / "liste/artikel.nsx"),
              c.way != Way::NewTable || c.list[0].name != "");

    xbase::Environment env;
    xbase::Table t(env);
    OpenArtikel(t, dir / "liste", false);
    EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
  }
}

}  // namespace
