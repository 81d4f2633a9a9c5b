// TableChanged: when a table on disk counts as changed, and what the comparison leaves open.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_run.h"
#include "support/index_probe.h"
#include "support/no_permission_override.h"
#include "support/xbase_tables.h"

namespace {

using testing_support::Column;
using testing_support::EngineRun;
using testing_support::Messages;

// The table on disk: kunden.dbf with these fields, two records and (when the engine makes
// tags) the tag ARTNR.
const std::vector<Column> kOnDisk = {
    {"ART_NR", 'N', 8, 0}, {"ART_EK", 'N', 7, 2}, {"TAG", 'C', 10, 0}, {"BEZ", 'C', 30, 0}};

void WriteKunden(const EngineRun& t, bool with_tag) {
  testing_support::TableSpec spec{kOnDisk,
                                  {{1.0, 2.5, std::string("Mo"), std::string("Brille")},
                                   {2.0, 3.5, std::string("Di"), std::string("Etui")}},
                                  {},
                                  {}};
  if (with_tag) spec.tags = {{"ARTNR", "str(ART_NR,8)"}};
  testing_support::WriteTable(t.data(), "kunden", spec);
}

void Load(TFortschritt& run, const std::vector<Column>& definition) {
  run.InitFD();
  for (const Column& c : definition) run.AddFD(c.name, std::string(1, c.type), c.width, c.decimals);
}

std::vector<Column> With(std::vector<Column> columns, size_t i, Column c) {
  columns[i] = std::move(c);
  return columns;
}

struct Case {
  const char* name;
  std::vector<Column> definition;
  std::vector<std::string> tags;
  bool changed;
  bool needs_tags;
};

TEST(TableChanged, ComparesCountTagsAndFieldsInOrder) {
  std::vector<Column> swapped = kOnDisk;
  std::swap(swapped[2], swapped[3]);
  std::vector<Column> longer = kOnDisk;
  longer.push_back({"NEU", 'C', 5, 0});
  const std::vector<Column> shorter(kOnDisk.begin(), kOnDisk.end() - 1);

  const std::vector<Case> cases = {
      {"identical", kOnDisk, {""}, false, false},
      {"decimals only", With(kOnDisk, 1, {"ART_EK", 'N', 7, 0}), {""}, false, false},
      {"name and type letter in another case",
       With(kOnDisk, 2, {"Tag", 'c', 10, 0}),
       {""},
       false,
       false},
      {"type differs", With(kOnDisk, 3, {"BEZ", 'M', 30, 0}), {""}, true, false},
      {"width differs", With(kOnDisk, 3, {"BEZ", 'C', 40, 0}), {""}, true, false},
      {"name differs", With(kOnDisk, 3, {"BEZEICH", 'C', 30, 0}), {""}, true, false},
      {"same fields in another order", swapped, {""}, true, false},
      {"one field more", longer, {"ARTNR"}, true, false},
      {"one field fewer", shorter, {""}, true, false},
      {"listed tag present, other case", kOnDisk, {"artnr", ""}, false, true},
      {"one listed tag missing", kOnDisk, {"ARTNR", "FEHLT"}, true, true},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRun t;
    const bool tags = testing_support::IndexTagsSupported(t.dir / "probe");
    if (c.needs_tags && !tags) continue;
    WriteKunden(t, tags);
    const std::string before = testing_support::ReadFile(t.data() + "/kunden.dbf");
    Load(t.run, c.definition);

    EXPECT_EQ(t.run.TableChanged(t.data(), "kunden.dbf", c.tags), c.changed);
    // The verdict leaves no table open behind it: the rebuild opens what it needs.
    EXPECT_FALSE(t.run.TempTable.Active());
    EXPECT_TRUE(t.Shown().empty());
    t.run.TempTable.Close();
    EXPECT_EQ(testing_support::ReadFile(t.data() + "/kunden.dbf"), before);
  }
}

TEST(TableChanged, OptionsAndMissingFilesAnswerTrueWithoutOpening) {
  struct OptionCase {
    const char* name;
    bool cbAll, cbReorg;
    const char* file;
  };
  const OptionCase cases[] = {
      {"cbAll, file missing", true, false, "fehlt.dbf"},
      {"cbReorg, file present", false, true, "kunden.dbf"},
      {"no option, file missing", false, false, "fehlt.dbf"},
      {"name without extension names no file", false, false, "kunden"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRun t;
    WriteKunden(t, false);
    Load(t.run, kOnDisk);
    t.form.cbAll = c.cbAll;
    t.form.cbReorg = c.cbReorg;
    EXPECT_TRUE(t.run.TableChanged(t.data(), c.file, {""}));
    EXPECT_FALSE(t.run.TempTable.Active());
    EXPECT_TRUE(t.Shown().empty());
  }
}

TEST(TableChanged, ATableHeldByAnotherProgramIsReportedAndLeftAlone) {
  EngineRun t;
  WriteKunden(t, false);
  Load(t.run, With(kOnDisk, 3, {"BEZ", 'C', 40, 0}));  // would be a rebuild
  const auto before = testing_support::Snapshot(t.data());
  {
    testing_support::TableHolder holder(t.data(), "kunden.dbf");
    EXPECT_FALSE(t.run.TableChanged(t.data(), "kunden.dbf", {""}));
  }
  EXPECT_EQ(
      t.Shown(),
      (Messages{{"Update - Fehler", "DATEI KUNDEN.DBF WIRD VERWENDET, UPDATE NICHT MÖGLICH"}}));
  EXPECT_FALSE(t.run.TempTable.Active());
  EXPECT_EQ(testing_support::Snapshot(t.data()), before);
}

// "WIRD VERWENDET" is kept for a table held by another program; a table whose header cannot be
// read or that may not be written is named as such. (A damaged table whose records can be read
// is rebuilt: see the damaged-table cases of the rebuild tests.)
TEST(TableChanged, ATableThatCannotBeOpenedForAnotherReasonIsNamedByItsCause) {
  namespace fs = std::filesystem;
  struct CauseCase {
    const char* name;
    bool with_tag;
    bool needs_permissions;  // the case works only where file permissions are enforced
    void (*spoil)(const std::string& dbf);
    std::string message;
  } cases[] = {
      // A header that cannot be read leaves nothing a rebuild could read; "{dbf}" stands for
      // the data file's path.
      {"unreadable data file", true, false,
       [](const std::string& dbf) { fs::resize_file(dbf, 20); },
       "DATEI KUNDEN.DBF IST BESCHÄDIGT, UPDATE NICHT MÖGLICH\r\n"
       "Tabelle {dbf} ist beschädigt: Dateikopf unvollständig (20 Bytes) bei Offset 0.\r\n"
       "Auch eine REORGANISATION kann sie nicht lesen; nur eine Rücksicherung stellt sie wieder "
       "her"},
      {"no permission", false, true,
       [](const std::string& dbf) { fs::permissions(dbf, fs::perms::none); },
       "DATEI KUNDEN.DBF KANN NICHT GEÖFFNET WERDEN, UPDATE NICHT MÖGLICH, ZUGRIFF VERWEIGERT"},
  };
  for (const CauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRun t;
    if (c.with_tag && !testing_support::IndexTagsSupported(t.dir / "probe")) continue;
    WriteKunden(t, c.with_tag);
    Load(t.run, With(kOnDisk, 3, {"BEZ", 'C', 40, 0}));
    t.run.TempTable.SetExclusive(true);
    c.spoil(t.data() + "/kunden.dbf");
    const auto before = testing_support::Snapshot(t.data());
    {
      testing_support::NoPermissionOverride ordinary_user;
      if (c.needs_permissions && !ordinary_user.effective()) continue;
      EXPECT_FALSE(t.run.TableChanged(t.data(), "kunden.dbf", {""}));
    }
    std::string message = c.message;
    if (const size_t at = message.find("{dbf}"); at != std::string::npos) {
      message.replace(at, 5, t.data() + "/kunden.dbf");
    }
    EXPECT_EQ(t.Shown(), (Messages{{"Update - Fehler", message}}));
    EXPECT_FALSE(t.run.TempTable.Active());
    EXPECT_EQ(testing_support::Snapshot(t.data()), before);
    fs::permissions(t.data() + "/kunden.dbf", fs::perms::owner_all);
  }
}

}  // namespace
