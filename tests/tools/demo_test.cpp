// vlup-demo writes an installation that vlup updates: run the demo writer, then the updater
// from the demo's update folder on the terminal, answered Yes by option.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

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

TEST(DemoTest, WritesAnInstallationThatTheUpdaterBringsUpToDate) {
  TempDir temp;
  const std::string demo = std::string(VLUP_BINARY_DIR) + "/tools/vlup-demo";
  const std::string vlup = std::string(VLUP_BINARY_DIR) + "/src/vlup";
  ASSERT_EQ(
      Shell(Quoted(demo) + " " + Quoted(temp.path()) + " --vlup " + Quoted(vlup) + " > /dev/null"),
      0);
  const std::string veldra = temp / "VELDRA";
  // A second call does not write over an installation.
  EXPECT_EQ(Shell(Quoted(demo) + " " + Quoted(temp.path()) + " 2> /dev/null"), 1);

  // Older structures with records: the place names include the two empty ones, the client
  // list names the client folder.
  const auto places = ReadTable(veldra + "/daten", "ort.dbf");
  EXPECT_EQ(places.rows.size(), 30u);
  const auto clients = ReadTable(veldra + "/daten", "mandant.dbf");
  EXPECT_EQ(clients.ColumnValues("MANDPFAD"), (std::vector<std::string>{"", veldra + "/mandant2"}));
  EXPECT_TRUE(fs::exists(veldra + "/filiale1/vardat.dbf"));
  EXPECT_TRUE(fs::exists(veldra + "/daten/preise/BNtyp.dbf"));
  EXPECT_TRUE(fs::exists(veldra + "/StruUp/vlup"));
  EXPECT_FALSE(fs::exists(veldra + "/veldra.exe"));

  // The updater started from StruUp finds the installation itself.
  ASSERT_EQ(Shell(Quoted(veldra + "/StruUp/vlup") + " --konsole --ja < /dev/null > " +
                  Quoted(temp / "ausgabe.txt") + " 2>&1"),
            0)
      << ReadFile(temp / "ausgabe.txt");
  const std::string output = ReadFile(temp / "ausgabe.txt");
  EXPECT_NE(output.find("Programmupdate beendet."), std::string::npos) << output;
  EXPECT_EQ(ReadFile(veldra + "/veldra.exe"), "VELDRA Demo-Release: veldra.exe\n");
  EXPECT_TRUE(fs::exists(veldra + "/tools/vlup.exe"));
  EXPECT_TRUE(fs::exists(veldra + "/daten/reports/Gläser mit Refra.rtm"));
  EXPECT_TRUE(fs::exists(veldra + "/daten/hilfe.dbf"));
}

// How a script or an administrator starts a run: the data folder named on the command line,
// vlup started from elsewhere, no alias on the machine. The named folder is enough; a
// relative one is taken in the current folder; a folder that does not exist stops with
// status 3 before anything is touched.
TEST(DemoTest, TheUpdaterRunsOnANamedDataFolderWithoutStruUpOrAlias) {
  TempDir temp;
  const std::string demo = std::string(VLUP_BINARY_DIR) + "/tools/vlup-demo";
  const std::string vlup = std::string(VLUP_BINARY_DIR) + "/src/vlup";
  ASSERT_EQ(Shell(Quoted(demo) + " " + Quoted(temp.path()) + " > /dev/null"), 0);
  const std::string veldra = temp / "VELDRA";
  const std::string environment = "VLUP_ALIAS_FILE=" + Quoted(temp / "kein-alias.cfg") + " ";

  const auto before = testing_support::Snapshot(temp.path());
  EXPECT_EQ(Shell("cd " + Quoted(temp.path()) + " && " + environment + Quoted(vlup) +
                  " --konsole --ja VELDRA/datn < /dev/null > ausgabe.txt 2>&1"),
            3);
  EXPECT_EQ(ReadFile(temp / "ausgabe.txt"),
            "Fehler: Der Ordner " + veldra + "/datn existiert nicht.\n");
  fs::remove(temp / "ausgabe.txt");
  EXPECT_EQ(testing_support::Snapshot(temp.path()), before);

  ASSERT_EQ(Shell("cd " + Quoted(temp.path()) + " && " + environment + Quoted(vlup) +
                  " --konsole --ja VELDRA/daten < /dev/null > ausgabe.txt 2>&1"),
            0)
      << ReadFile(temp / "ausgabe.txt");
  const std::string output = ReadFile(temp / "ausgabe.txt");
  EXPECT_NE(output.find("Pfad von VELDRA:    " + veldra + "/daten\n"), std::string::npos) << output;
  EXPECT_NE(output.find("Programmupdate beendet."), std::string::npos) << output;
  // Nothing beside the installation; the picture folder inside it.
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(temp.path())) entries.push_back(e.path().filename());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"VELDRA", "ausgabe.txt"}));
  EXPECT_TRUE(fs::is_directory(veldra + "/bild"));
  EXPECT_EQ(ReadTable(veldra + "/daten", "artikel.dbf").columns,
            testing_support::CatalogColumns("ARTIKEL"));
  const std::string protocol = ReadFile(veldra + "/daten/struprot.txt");
  EXPECT_NE(protocol.find("Start: Der Installationsordner von VELDRA kann nicht ermittelt"),
            std::string::npos);
  EXPECT_NE(protocol.find("Datenordner " + veldra + "/mandant2"), std::string::npos) << protocol;
}

}  // namespace
