// vlup-demo --filialkette: the chain-store installation of the benchmarks, at a small factor.
// It is deterministic from its seed, its tables are sound (every tag agrees with the data, as
// vlup-table check finds it), it has the shape of a chain (clients, branches, memo texts,
// deleted records, older structures) and vlup brings it up to date.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/shell.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"

namespace {

using testing_support::ReadFile;
using testing_support::ReadTable;
using testing_support::TempDir;
namespace fs = std::filesystem;

using testing_support::Quoted;
using testing_support::Shell;

const std::string kDemo = std::string(VLUP_BINARY_DIR) + "/tools/vlup-demo";
const std::string kVlup = std::string(VLUP_BINARY_DIR) + "/src/vlup";
const std::string kTableTool = std::string(VLUP_BINARY_DIR) + "/tools/vlup-table";

// Writes folder/VELDRA as a chain store of this factor and seed; answers VELDRA's path.
std::string WriteChain(const std::string& folder, const std::string& factor,
                       const std::string& seed) {
  EXPECT_EQ(Shell(Quoted(kDemo) + " " + Quoted(folder) + " --filialkette --faktor " + factor +
                  " --startwert " + seed + " --vlup " + Quoted(kVlup) + " > /dev/null"),
            0);
  return folder + "/VELDRA";
}

// Every file of the installation but the updater; a data file's header without the date of
// its last change (bytes 1 to 3), which is the day it was written; the client list without the
// installation's own path.
std::map<std::string, std::string> Contents(const std::string& veldra) {
  std::map<std::string, std::string> files = testing_support::Snapshot(veldra, {"StruUp/vlup"});
  for (auto& [path, content] : files) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".dbf") == 0 && content.size() > 4) {
      content.replace(1, 3, "...");
    }
    for (size_t at = content.find(veldra); at != std::string::npos; at = content.find(veldra, at)) {
      content.replace(at, veldra.size(), "<VELDRA>");
    }
  }
  return files;
}

TEST(ChainStoreTest, TheSameSeedWritesTheSameInstallationAnotherSeedAnotherOne) {
  TempDir temp;
  const auto first = Contents(WriteChain(temp / "a", "0.002", "7"));
  const auto again = Contents(WriteChain(temp / "b", "0.002", "7"));
  const auto other = Contents(WriteChain(temp / "c", "0.002", "8"));
  ASSERT_GT(first.size(), 50u);
  EXPECT_TRUE(first == again);
  for (const auto& [path, content] : first) {
    if (again.count(path) == 0 || again.at(path) != content) ADD_FAILURE() << "differs: " << path;
  }
  // The same files, the data differ.
  ASSERT_EQ(first.size(), other.size());
  EXPECT_NE(first.at("daten/artikel.dbf"), other.at("daten/artikel.dbf"));
  EXPECT_NE(first.at("mandant3/kasse.dbf"), other.at("mandant3/kasse.dbf"));
}

TEST(ChainStoreTest, WritesSoundTablesOfAChainThatTheUpdaterBringsUpToDate) {
  TempDir temp;
  const std::string veldra = WriteChain(temp.path(), "0.005", "3");
  EXPECT_EQ(Shell(Quoted(kDemo) + " " + Quoted(temp.path()) + " --filialkette 2> /dev/null"), 1)
      << "an installation is never written over";

  // Every table is sound: its tags agree with its records.
  int tables = 0;
  for (const auto& entry : fs::recursive_directory_iterator(veldra)) {
    if (entry.path().extension() != ".dbf") continue;
    ++tables;
    EXPECT_EQ(
        Shell(Quoted(kTableTool) + " check " + Quoted(entry.path().string()) + " > /dev/null 2>&1"),
        0)
        << entry.path();
  }
  EXPECT_GT(tables, 30);

  // Sizes scaled from the chain's (artikel 200,000, aufkund 100,000, kasse 500,000 at factor 1),
  // with a share of the records deleted and memo text in a share of the others.
  const auto artikel = ReadTable(veldra + "/daten", "artikel.dbf");
  EXPECT_EQ(artikel.rec_count, 1000u);
  EXPECT_LT(artikel.rows.size(), 1000u);
  EXPECT_GT(artikel.rows.size(), 950u);
  EXPECT_EQ(ReadTable(veldra + "/daten", "kasse.dbf").rec_count, 2500u);
  EXPECT_EQ(ReadTable(veldra + "/mandant4", "aufkund.dbf").rec_count, 50u);
  const auto orders = ReadTable(veldra + "/daten", "aufkund.dbf");
  EXPECT_EQ(orders.rec_count, 500u);
  const auto texts = orders.ColumnValues("BEM");
  const auto with_text =
      std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
  EXPECT_GT(with_text, 80);
  EXPECT_LT(with_text, 170);

  // The clients are listed with their folders; both branches have their settings table.
  EXPECT_EQ(
      ReadTable(veldra + "/daten", "mandant.dbf").ColumnValues("MANDPFAD"),
      (std::vector<std::string>{veldra + "/mandant2", veldra + "/mandant3", veldra + "/mandant4"}));
  EXPECT_TRUE(fs::exists(veldra + "/filiale1/vardat.dbf"));
  EXPECT_TRUE(fs::exists(veldra + "/filiale2/vardat.dbf"));

  // Older structures: the update has work in every folder, and finishes it.
  const size_t client_articles = ReadTable(veldra + "/mandant3", "artikel.dbf").rows.size();
  const std::string output = temp / "ausgabe.txt";
  ASSERT_EQ(Shell(Quoted(veldra + "/StruUp/vlup") +
                  " --konsole --ja --ohne-sicherung < /dev/null > " + Quoted(output) + " 2>&1"),
            0)
      << ReadFile(output);
  const std::string protocol = ReadFile(output);
  EXPECT_NE(protocol.find("Programmupdate beendet."), std::string::npos) << protocol;
  const auto updated = ReadTable(veldra + "/mandant3", "artikel.dbf");
  EXPECT_EQ(updated.columns.size(), testing_support::CatalogColumns("ARTIKEL").size());
  EXPECT_EQ(updated.rec_count, static_cast<uint32_t>(updated.rows.size()))
      << "the update leaves the deleted records behind";
  EXPECT_EQ(updated.rows.size(), client_articles);
}

}  // namespace
