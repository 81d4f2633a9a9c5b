// The check pass and the update reach one verdict per table: on the same damaged installation
// the check says what the update then does, table by table.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "run/collate.h"
#include "support/index_probe.h"
#include "support/no_permission_override.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"
#include "update/restore_installation.h"
#include "xbase/environment.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace {

namespace fs = std::filesystem;
using restore_test::Shown;
using restore_test::WholeRun;
using testing_support::ReadFile;
using testing_support::WriteFile;

struct DamageCase {
  const char* name;
  const char* table;  // the data file in daten, as the demo spells it
  std::function<void(const std::string& data)> damage;
  const char* check_says;  // what the check's line for the table holds
  RunTally::Result result;
  bool untouched;  // the table's files keep every byte
};

// Lowers the record count in the header of `path` by one: one whole record then stands behind
// the count, as after an append that a crash cut short.
void HideLastRecord(const std::string& path) {
  std::string bytes = ReadFile(path);
  uint32_t count = 0;
  for (int i = 3; i >= 0; --i) count = count * 256 + static_cast<uint8_t>(bytes[4 + i]);
  --count;
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
  WriteFile(path, bytes);
}

// Garbles the key expression of the first tag in an index file where it is stored as text, as
// a flipped bit does: the tag no longer is the one the catalog defines.
void GarbleFirstKey(const std::string& path, const std::string& key) {
  std::string bytes = ReadFile(path);
  const size_t at = bytes.find(key);
  ASSERT_NE(at, std::string::npos);
  bytes[at + key.size() - 2] = '9';  // "str(art_nr,8)" -> "str(art_nr,9)"
  WriteFile(path, bytes);
}

void ReplaceByForeignTable(const std::string& data, const std::string& stem) {
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem + ".", 0) == 0) fs::remove(entry.path());
  }
  testing_support::WriteTable(data, stem,
                              {{{"FREMD", 'C', 10, 0}, {"ANDERES", 'N', 5, 0}},
                               {{std::string("eigen"), 7.0}, {std::string("daten"), 8.0}},
                               {},
                               {}});
}

const std::string kWriteProtected = "kasse.dbf";

std::vector<DamageCase> Cases() {
  return {
      {"Unchanged", "bank.dbf", [](const std::string&) {}, "bank.dbf: unverändert",
       RunTally::Result::Unchanged, true},
      {"Missing", "bank.dbf", [](const std::string& data) { fs::remove(data + "/bank.dbf"); },
       "bank.dbf: fehlt, würde angelegt", RunTally::Result::Created, false},
      {"RecordBehindTheCount", "arzt.dbf",
       [](const std::string& data) { HideLastRecord(data + "/arzt.dbf"); },
       "arzt.dbf: beschädigt, würde aus den lesbaren Daten neu aufgebaut",
       RunTally::Result::Rebuilt, false},
      {"ForeignTable", "arzt.dbf",
       [](const std::string& data) { ReplaceByForeignTable(data, "arzt"); },
       "arzt.dbf: gehört nicht hierher, würde übersprungen", RunTally::Result::Skipped, true},
      {"GarbledTag", "artikel.dbf",
       [](const std::string& data) { GarbleFirstKey(data + "/artikel.nsx", "str(art_nr,8)"); },
       "artikel.dbf: würde neu aufgebaut, Sortierbegriff ARTNR: die Definition im Index weicht "
       "ab",
       RunTally::Result::Rebuilt, false},
      {"WriteProtected", "kasse.dbf",
       [](const std::string& data) {
         fs::permissions(data + "/kasse.dbf",
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       "kasse.dbf: kann nicht ersetzt werden, würde übersprungen", RunTally::Result::Skipped, true},
  };
}

using CheckAgainstUpdateTest = restore_test::DemoInstallationTest;

// The main data folder's entry for `file`.
std::optional<RunTally::Entry> EntryOf(const RunTally& tally, const std::string& file) {
  for (const RunTally::Entry& entry : tally.Entries()) {
    if (entry.folder.find("mandant") != std::string::npos) continue;
    if (fs::path(entry.table).filename() == file) return entry;
  }
  return std::nullopt;
}

// The check's line for `table` in the main data folder (the first folder it reports).
std::string FirstLineOf(const std::vector<std::string>& report, const std::string& table) {
  for (const std::string& line : report) {
    if (line.rfind("  " + table + ":", 0) == 0) return line;
  }
  return "(keine Zeile für " + table + ")";
}

TEST_F(CheckAgainstUpdateTest, TheCheckSaysWhatTheUpdateThenDoes) {
  const std::string updated = dir / "aktualisiert";
  restore_test::WriteInstallation(updated);
  restore_test::Update(updated);
  const testing_support::NoPermissionOverride no_override;
  for (const DamageCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    if (std::string(c.table) == kWriteProtected && !no_override.effective()) continue;
#ifdef _WIN32
    // The verdict is the same code on every system; what differs on Windows is how a
    // write-protected file is seen (its attribute). Under emulation each run costs many
    // seconds, so only that case runs here.
    if (std::string(c.table) != kWriteProtected) continue;
#endif
    // Every table in its structure, so that only the damage differs: a copy of the installation
    // updated once.
    fs::remove_all(veldra);
    fs::copy(updated, veldra, fs::copy_options::recursive);
    const std::string data = veldra + "/daten";
    c.damage(data);
    const restore_test::TableFiles before = restore_test::ReadTableFiles(data);

    WholeRun check(veldra);
    check.form.check_only = true;
    check.run.FormActivate();
    EXPECT_NE(FirstLineOf(check.view.report, c.table).find(c.check_says), std::string::npos)
        << FirstLineOf(check.view.report, c.table);
    EXPECT_EQ(restore_test::ReadTableFiles(data), before) << "the check changed a file";

    WholeRun update(veldra);
    update.run.FormActivate();
    ASSERT_TRUE(update.run.Finished()) << Shown(update);
    const std::optional<RunTally::Entry> entry = EntryOf(update.run.tally, c.table);
    ASSERT_TRUE(entry.has_value()) << Shown(update);
    EXPECT_EQ(entry->result, c.result) << entry->reason;
    // Whatever happened to this table, the walk went on: every other table has its result.
    EXPECT_EQ(update.run.tally.Problems(), c.result == RunTally::Result::Skipped ? 1 : 0)
        << Shown(update);
    if (c.untouched) {
      const restore_test::TableFiles after = restore_test::ReadTableFiles(data);
      const std::string stem = restore_test::StemOf(c.table);
      for (const auto& [name, content] : before) {
        if (restore_test::StemOf(name) != stem) continue;
        EXPECT_EQ(after.at(name), content) << name;
      }
    }
    // The next check finds nothing left of the damage; a table left as it was is still
    // named as it was.
    WholeRun again(veldra);
    again.form.check_only = true;
    again.run.FormActivate();
    const std::string line = FirstLineOf(again.view.report, c.table);
    EXPECT_NE(line.find(c.result == RunTally::Result::Skipped ? c.check_says : "unverändert"),
              std::string::npos)
        << line;
    fs::permissions(data + "/" + kWriteProtected, fs::perms::owner_write, fs::perm_options::add);
  }
}

}  // namespace
