// The updater on the terminal: the start question, messages, progress lines, exit status.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console_dialogs.h"
#include "app/console/console_front_end.h"
#include "app/console/console_progress_view.h"
#include "app/console/terminal.h"
#include "files/backup_manifest.h"
#include "run/exit_status.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

TEST(ConsoleDialogsTest, AnswersYesOnlyToJa) {
  struct Case {
    const char* input;
    int answer;
  } cases[] = {
      {"j\n", platform::kIdYes},   {"JA\n", platform::kIdYes}, {" ja \r\n", platform::kIdYes},
      {"y\n", platform::kIdYes},   {"n\n", platform::kIdNo},   {"\n", platform::kIdNo},
      {"jein\n", platform::kIdNo}, {"", platform::kIdNo},  // end of input
  };
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out, err;
    Terminal terminal(out, false);
    ConsoleDialogs dialogs(terminal, in, err);
    EXPECT_EQ(dialogs.Abfrage("Update", "Erste Zeile\r\nJetzt starten?"), c.answer) << c.input;
    EXPECT_EQ(out.str(), "\n== Update ==\nErste Zeile\nJetzt starten? [j/N] " +
                             std::string(*c.input == '\0' ? "\n" : ""));
  }
}

TEST(ConsoleDialogsTest, PrintsMessagesAndFailures) {
  std::istringstream in;
  std::ostringstream out, err;
  Terminal terminal(out, true);
  ConsoleDialogs dialogs(terminal, in, err);
  terminal.Status("ARTIKEL");
  // A Windows-1252 text from a table (field name with ä) arrives as UTF-8.
  dialogs.Meldung("Update - Fehler", "FELD M\xC4NGEL\r\nZWEITE ZEILE");
  dialogs.ShowException("Der Ordner /x konnte nicht angelegt werden.");
  EXPECT_EQ(out.str(), "\rARTIKEL\x1b[K\nUpdate - Fehler: FELD MÄNGEL\n  ZWEITE ZEILE\n");
  EXPECT_EQ(err.str(), "Fehler: Der Ordner /x konnte nicht angelegt werden.\n");
}

// Drives a view the way a run does: the table list's bar, the table's name, its record count,
// then the counter and ProcessMessages as the records are copied (the run throttles both to
// 30 ms), then the clean-up at the end of the copy. The clock moves `step` per counter update.
class ProgressRun {
 public:
  using Field = platform::ProgressView::Field;
  using Bar = platform::ProgressView::Bar;

  explicit ProgressRun(bool on_terminal)
      : terminal(out, on_terminal), view(terminal, [this] { return now; }) {}

  void StartTable(const std::string& name, int place, int of) {
    view.BarChanged(Bar::GesPBar, 0, of, place);
    view.TextChanged(Field::edDatei, name);
    view.ProcessMessages();
  }
  void CopyRecords(uint64_t count, uint64_t every, std::chrono::milliseconds step) {
    view.TextChanged(Field::edCount, std::to_string(count));
    for (uint64_t n = every; n <= count; n += every) {
      now += step;
      view.TextChanged(Field::edRecNo, std::to_string(n));
      view.ProcessMessages();
    }
    view.TextChanged(Field::edRecNo, std::to_string(count));
    view.TextChanged(Field::edRecNo, "");
    view.TextChanged(Field::edCount, "");
  }

  std::ostringstream out;
  Terminal terminal;
  std::chrono::milliseconds now{1000000};
  ConsoleProgressView view;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using namespace std::chrono_literals;

TEST(ConsoleProgressViewTest, InAPipeALineEveryTenthAndTheTimeAtTheEnd) {
  ProgressRun run(false);
  run.StartTable("artikel.dbf", 1, 134);
  run.CopyRecords(1000, 10, 100ms);  // ten seconds for the records
  run.now += 3200ms;                 // the tags
  // Small tables: done before a progress line is due; one record in the singular.
  run.StartTable("arzt.dbf", 2, 134);
  run.CopyRecords(12, 1, 5ms);
  run.StartTable("bank.dbf", 3, 134);
  run.CopyRecords(1, 1, 20ms);
  run.StartTable("bild.dbf", 4, 134);
  run.view.ProcessMessages();
  run.view.RunFinished("Programmupdate beendet.", false);
  std::vector<std::string> expected = {"[1/134] ARTIKEL.DBF"};
  for (int n = 100; n <= 900; n += 100) {
    expected.push_back("[1/134] ARTIKEL.DBF  " + std::to_string(n) + " Datensätze von 1000");
  }
  expected.push_back("[1/134] ARTIKEL.DBF: 1000 Datensätze, 13,2 s");
  expected.push_back("[2/134] ARZT.DBF");
  expected.push_back("[2/134] ARZT.DBF: 12 Datensätze, 0,1 s");
  expected.push_back("[3/134] BANK.DBF");
  expected.push_back("[3/134] BANK.DBF: 1 Datensatz, 0,0 s");
  expected.push_back("[4/134] BILD.DBF");  // no records copied: no end line
  expected.push_back("Programmupdate beendet.");
  EXPECT_EQ(Lines(run.out.str()), expected);
  EXPECT_EQ(run.out.str().find('\r'), std::string::npos);
}

TEST(ConsoleProgressViewTest, InAPipeASlowTableGetsALineEveryTenSeconds) {
  ProgressRun run(false);
  run.StartTable("kunden.dbf", 3, 134);
  // A tenth of this table takes 100 seconds.
  run.view.TextChanged(ProgressRun::Field::edCount, "1000000");
  for (int second = 1; second <= 25; ++second) {
    run.now += 1s;
    run.view.TextChanged(ProgressRun::Field::edRecNo, std::to_string(second * 1000));
    run.view.ProcessMessages();
  }
  // Ten seconds later the count has moved: a line. Then it stands still: no further line,
  // however long it stands.
  run.now += 30s;
  run.view.ProcessMessages();
  run.now += 30s;
  run.view.ProcessMessages();
  run.view.TextChanged(ProgressRun::Field::edRecNo, "");
  run.view.TextChanged(ProgressRun::Field::edCount, "");
  run.view.RunFinished("Programmupdate beendet.", false);
  EXPECT_EQ(Lines(run.out.str()),
            (std::vector<std::string>{
                "[3/134] KUNDEN.DBF", "[3/134] KUNDEN.DBF  10000 Datensätze von 1000000",
                "[3/134] KUNDEN.DBF  20000 Datensätze von 1000000",
                "[3/134] KUNDEN.DBF  25000 Datensätze von 1000000",
                "[3/134] KUNDEN.DBF: 25000 Datensätze, 1:25 min", "Programmupdate beendet."}));
}

TEST(ConsoleProgressViewTest, OnATerminalOneLineRewrittenAFewTimesASecond) {
  ProgressRun run(true);
  run.StartTable("artikel.dbf", 1, 2);
  run.CopyRecords(1000, 100, 100ms);  // ProcessMessages every 100 ms: every third one redraws
  run.now += 1500ms;
  run.StartTable("arzt.dbf", 2, 2);
  run.view.RunFinished("Programmupdate beendet.", false);
  EXPECT_EQ(run.out.str(),
            "\r[1/2] ARTIKEL.DBF\x1b[K"
            "\r[1/2] ARTIKEL.DBF  300 Datensätze von 1000\x1b[K"
            "\r[1/2] ARTIKEL.DBF  600 Datensätze von 1000\x1b[K"
            "\r[1/2] ARTIKEL.DBF  900 Datensätze von 1000\x1b[K"
            "\r[1/2] ARTIKEL.DBF: 1000 Datensätze, 2,5 s\x1b[K\n"
            "\r[2/2] ARZT.DBF\x1b[K\n"
            "Programmupdate beendet.\n");
}

TEST(ConsoleProgressViewTest, ElapsedTimeInGermanNotation) {
  struct Case {
    int64_t ms;
    const char* text;
  } cases[] = {{0, "0,0 s"},         {49, "0,0 s"},          {50, "0,1 s"},
               {4200, "4,2 s"},      {59949, "59,9 s"},      {59950, "1:00 min"},
               {125300, "2:05 min"}, {3600000, "60:00 min"}, {-5, "0,0 s"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ElapsedText(std::chrono::milliseconds(c.ms)), c.text) << c.ms;
  }
}

// A small installation: the update folder with two release files, the data folder empty.
class ConsoleRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(temp / "VELDRA/StruUp/veldra.exe", "neues Programm");
    WriteFile(temp / "VELDRA/StruUp/qvini.cod", "neue Einstellungen");
    fs::create_directories(temp / "VELDRA/daten");
    setenv("VLUP_ALIAS_FILE", (temp / "keine-alias.cfg").c_str(), 1);
  }
  void TearDown() override { unsetenv("VLUP_ALIAS_FILE"); }

  int Run(const StartOptions& options, const std::string& input,
          const std::string& program_dir = "VELDRA/StruUp") {
    std::istringstream in(input);
    out.str("");
    err.str("");
    return RunConsole(options, temp / program_dir, {in, out, err, false});
  }

  TempDir temp;
  std::ostringstream out, err;
};

TEST_F(ConsoleRunTest, AskedOnTheTerminalTheAnswerDecides) {
  struct Case {
    const char* name;
    const char* input;
    bool answer_yes;
    int status;
    bool asked;
  } cases[] = {
      {"end of input means No", "", false, kExitNothingRan, true},
      {"n", "n\n", false, kExitNothingRan, true},
      {"j", "j\n", false, kExitFinished, true},
      {"--ja", "", true, kExitFinished, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(temp / "VELDRA/veldra.exe");
    StartOptions options;
    options.answer_yes = c.answer_yes;
    EXPECT_EQ(Run(options, c.input), c.status) << out.str() << err.str();
    // The data path as spelled on disk.
    const std::string data_path = temp / "VELDRA/daten";
    EXPECT_NE(out.str().find("Pfad von VELDRA:    " + data_path + "\n"), std::string::npos);
    EXPECT_EQ(out.str().find("in der Datei " + data_path + "/struprot.txt") != std::string::npos,
              c.asked);
    EXPECT_EQ(out.str().find("Wollen Sie das Update jetzt starten? [j/N] ") != std::string::npos,
              c.asked);
    const bool ran = c.status == kExitFinished;
    EXPECT_EQ(fs::exists(temp / "VELDRA/veldra.exe"), ran);
    EXPECT_EQ(out.str().find("Programmupdate beendet.") != std::string::npos, ran);
    EXPECT_EQ(err.str(), "");
  }
}

TEST_F(ConsoleRunTest, ARunEndedByAFailureGivesStatusOne) {
  WriteFile(temp / "eine_datei", "");
  StartOptions options;
  options.answer_yes = true;
  options.backup = temp / "eine_datei/sich";
  EXPECT_EQ(Run(options, ""), kExitRunFailed);
  EXPECT_NE(err.str().find("Fehler: "), std::string::npos);
  // The cause in German, not in the C library's words.
  EXPECT_NE(err.str().find("eine_datei/sich konnte nicht angelegt werden (ein Teil des Pfades "
                           "ist kein Ordner)."),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str().find("Programmupdate beendet."), std::string::npos);
  // The deployment before the failure is done.
  EXPECT_EQ(ReadFile(temp / "VELDRA/veldra.exe"), "neues Programm");
}

TEST_F(ConsoleRunTest, NothingRunsWhenTheInstallationIsNotFound) {
  fs::create_directories(temp / "anderswo");
  StartOptions options;
  options.answer_yes = true;
  EXPECT_EQ(Run(options, "", "anderswo"), kExitNothingRan);
  EXPECT_NE(out.str().find("Fehler: Der Installationsordner von VELDRA kann nicht ermittelt "
                           "werden"),
            std::string::npos)
      << out.str();
  EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
}

TEST_F(ConsoleRunTest, TheDataPathFromTheCommandLineIsUsedAsWritten) {
  StartOptions options;
  options.data_path = temp / "VELDRA/daten";
  EXPECT_EQ(Run(options, "j\n"), kExitFinished);
  EXPECT_NE(out.str().find("in der Datei " + (temp / "VELDRA/daten") + "/struprot.txt"),
            std::string::npos);
  EXPECT_EQ(ReadFile(temp / "VELDRA/qvini.cod"), "neue Einstellungen");
}

// Values that a new field cannot hold: one message for the table on the terminal (not one per
// value), the end names them, and the exit status says the run had problems.
TEST_F(ConsoleRunTest, LostValuesGiveOneMessagePerTableAndStatusOne) {
  const std::string data = temp / "VELDRA/daten";
  std::vector<testing_support::Row> rows;
  for (int i = 1; i <= 40; ++i) {
    rows.push_back({std::string("Bank"), i % 4 == 0 ? std::string("37050198") : std::string("?")});
  }
  testing_support::WriteTable(data, "vardat", {{{"FIRMA1", 'C', 30, 0}}, {}, {}, {}});
  testing_support::WriteTable(data, "bank",
                              {{{"BANKNAME", 'C', 27, 0}, {"BLZ", 'C', 10, 0}}, rows, {}, {}});
  StartOptions options;
  options.answer_yes = true;
  EXPECT_EQ(Run(options, ""), kExitRunFailed) << out.str() << err.str();
  const std::string shown = out.str();
  EXPECT_NE(shown.find("Update - Fehler: DATEI BANK.DBF: 30 WERTE KONNTEN NICHT IN DIE NEUE "
                       "STRUKTUR ÜBERNOMMEN WERDEN UND BLEIBEN LEER\n"
                       "  BLZ: 30 Werte nicht übernommen, Feld leer (Datensätze 1, 2, 3, 5, 6, "
                       "...)\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Datensatz Nummer"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Programmupdate mit Fehlern beendet – 30 Werte wurden nicht vollständig "
                       "übernommen, siehe struprot.txt\n  nicht vollständig übernommen: " +
                       data + "/bank.dbf (30 Werte nicht übernommen, Felder leer)"),
            std::string::npos)
      << shown;
}

// A price run on an installation that never had the structure update (no central glass tables)
// says what to run first and ends with status 1, not with an engine failure.
TEST_F(ConsoleRunTest, APriceRunBeforeTheFirstUpdateSaysToStartTheUpdateFirst) {
  StartOptions options;
  options.price_lists = true;
  // No to the update, Yes to the price lists.
  EXPECT_EQ(Run(options, "n\nj\n"), kExitRunFailed) << out.str() << err.str();
  const std::string shown = out.str() + err.str();
  EXPECT_NE(shown.find("Update - Fehler: DIE GLASPREISLISTEN KÖNNEN ERST NACH DEM STRUKTURUPDATE "
                       "NEU AUFGEBAUT WERDEN: IN " +
                       (temp / "VELDRA/daten") + " FEHLEN GLASLIEF.DBF, GLTYP.DBF, "),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Glaspreislisten nicht neu aufgebaut – bitte zuerst das Update starten, "
                       "siehe struprot.txt"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("existiert nicht"), std::string::npos) << shown;
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(fs::exists(temp / "VELDRA/daten/preise/sich"));
}

// The lines of `text` that start with `prefix`, without it.
std::vector<std::string> LinesAfter(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  }
  return found;
}

// `vlup --konsole --ja DATENPFAD`, started outside the StruUp folder on a machine without the
// alias: the named folder is enough; the installation that could not be found is a protocol
// line, not a failure.
TEST_F(ConsoleRunTest, ANamedDataFolderRunsWithoutTheUpdateFolderAndTheAlias) {
  fs::create_directories(temp / "anderswo");
  StartOptions options;
  options.answer_yes = true;
  options.data_path = temp / "VELDRA/daten";
  EXPECT_EQ(Run(options, "", "anderswo"), kExitFinished) << out.str() << err.str();
  EXPECT_NE(out.str().find("Programmupdate beendet."), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("Fehler"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");
  // The folder holds no vardat.dbf yet: the run puts the data into its "daten" folder.
  EXPECT_TRUE(fs::exists(temp / "VELDRA/daten/daten/artikel.dbf"));
  const std::string protocol = ReadFile(temp / "VELDRA/daten/struprot.txt");
  EXPECT_NE(protocol.find("Start: Der Installationsordner von VELDRA kann nicht ermittelt werden: "
                          "VLUp wurde nicht aus dem Ordner StruUp der Installation gestartet. "
                          "Die Alias-Datei " +
                          (temp / "keine-alias.cfg") + " kann nicht gelesen werden."),
            std::string::npos)
      << protocol;
  EXPECT_NE(protocol.find("==== Ende Strukturupdate"), std::string::npos);
}

// A named folder that does not exist: a clear message, status 3, and nothing is deployed or
// created (before, a typing error became a new installation).
TEST_F(ConsoleRunTest, ANamedFolderThatDoesNotExistGivesStatusThree) {
  for (const char* program_dir : {"VELDRA/StruUp", "anderswo"}) {
    SCOPED_TRACE(program_dir);
    fs::create_directories(temp / "anderswo");
    const auto before = testing_support::Snapshot(temp.path());
    StartOptions options;
    options.answer_yes = true;
    options.data_path = temp / "VELDRA/datn";
    EXPECT_EQ(Run(options, "", program_dir), kExitNothingRan);
    EXPECT_EQ(out.str(), "Fehler: Der Ordner " + (temp / "VELDRA/datn") + " existiert nicht.\n");
    EXPECT_EQ(testing_support::Snapshot(temp.path()), before);
    EXPECT_FALSE(fs::exists(temp / "VELDRA/datn"));
  }
}

// A parameter of blanks only names no folder at all.
TEST_F(ConsoleRunTest, ANamedPathOfBlanksIsEmpty) {
  const auto before = testing_support::Snapshot(temp.path());
  StartOptions options;
  options.answer_yes = true;
  options.data_path = "   ";
  EXPECT_EQ(Run(options, ""), kExitNothingRan);
  EXPECT_EQ(out.str(), "Fehler: Sie müssen Pfad von VELDRA füllen!\n");
  EXPECT_EQ(testing_support::Snapshot(temp.path()), before);
}

// Every path shown on the terminal and written to the protocol is one that exists as written.
TEST_F(ConsoleRunTest, ThePathsShownExistOnDisk) {
  // In two steps: a file system that ignores case may take a rename to another case for none.
  fs::rename(temp / "VELDRA/daten", temp / "VELDRA/daten-alt");
  fs::rename(temp / "VELDRA/daten-alt", temp / "VELDRA/Daten");
  struct Case {
    const char* name;
    std::string data_path;
    std::string program_dir;
  } cases[] = {
      {"found from the update folder", "", "VELDRA/StruUp"},
      {"named in other letters", temp / "veldra/DATEN", "VELDRA/StruUp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOptions options;
    options.data_path = c.data_path;
    ASSERT_EQ(Run(options, "j\n", c.program_dir), kExitFinished) << out.str() << err.str();
    const std::string data = temp / "VELDRA/Daten";
    const std::vector<std::string> shown = LinesAfter(out.str(), "Pfad von VELDRA:    ");
    EXPECT_EQ(shown, std::vector<std::string>{data});
    EXPECT_EQ(LinesAfter(out.str(), "Pfad der Sicherung: "),
              std::vector<std::string>{data + "/sich"});
    EXPECT_EQ(LinesAfter(out.str(), "Die vorgenommenen Änderungen werden in der Datei "),
              std::vector<std::string>{data + "/struprot.txt protokolliert."});
    const std::string protocol = ReadFile(data + "/struprot.txt");
    EXPECT_NE(protocol.find("Datenpfad " + data + "; Sicherung nach " + data + "/sich;"),
              std::string::npos)
        << protocol;
    // The folder holds no vardat.dbf: its data go into a new "daten" folder below it.
    EXPECT_NE(protocol.find("Datenordner " + data + "/daten\n"), std::string::npos) << protocol;
    EXPECT_TRUE(fs::is_directory(data + "/sich"));
    // No second folder in the other spelling (asked through the listing, as a file system that
    // ignores case would find "daten" in "Daten").
    for (const auto& entry : fs::directory_iterator(temp / "VELDRA")) {
      EXPECT_NE(entry.path().filename().string(), "daten");
    }
  }
}

}  // namespace

namespace {

// vlup --ruecksicherung on the terminal: a data folder with two tables and a backup of them
// (with its manifest), one table changed since.
class ConsoleRestoreTest : public ConsoleRunTest {
 protected:
  void SetUp() override {
    ConsoleRunTest::SetUp();
    testing_support::WriteTable(data, "vardat",
                                {{{"NAME", 'C', 10, 0}}, {{std::string("A")}}, {}, {}});
    WriteKasse(1.5);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) {
      if (!entry.is_regular_file()) continue;
      names.push_back(entry.path().filename().string());
      fs::create_directories(data + "/sich");
      fs::copy_file(entry.path(), data + "/sich/" + names.back());
    }
    std::string failure;
    ASSERT_TRUE(files::WriteCompleteManifest(data + "/sich", data, 1, names, &failure)) << failure;
    backup = ReadFile(data + "/kasse.dbf");
  }

  void WriteKasse(double amount) {
    for (const char* ext : {".dbf", ".smt", ".nsx", ".lfn"}) fs::remove(data + "/kasse" + ext);
    testing_support::WriteTable(data, "kasse", {{{"BETRAG", 'N', 10, 2}}, {{amount}}, {}, {}});
  }

  const std::string data = temp / "VELDRA/daten";
  std::string backup;
};

TEST_F(ConsoleRestoreTest, AskedOnTheTerminalTheAnswerDecides) {
  struct Case {
    const char* name;
    const char* input;
    bool answer_yes;
    int status;
  } cases[] = {
      {"end of input means No", "", false, kExitNothingRan},
      {"n", "n\n", false, kExitNothingRan},
      {"--ja does not answer the restore's question", "", true, kExitNothingRan},
      {"j", "j\n", false, kExitFinished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteKasse(99);
    const std::string changed = ReadFile(data + "/kasse.dbf");
    StartOptions options;
    options.restore = true;
    options.answer_yes = c.answer_yes;
    EXPECT_EQ(Run(options, c.input), c.status) << out.str() << err.str();
    EXPECT_NE(out.str().find("Datenordner " + data + ": Sicherung vom "), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("  kasse.dbf: weicht ab (kasse.dbf)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Wollen Sie die Rücksicherung jetzt starten? [j/N] "),
              std::string::npos);
    const bool restored = c.status == kExitFinished;
    EXPECT_EQ(ReadFile(data + "/kasse.dbf"), restored ? backup : changed);
    EXPECT_EQ(out.str().find("Rücksicherung beendet.") != std::string::npos, restored);
    // A restore deploys no release file.
    EXPECT_FALSE(fs::exists(temp / "VELDRA/veldra.exe"));
    EXPECT_EQ(err.str(), "");
  }
}

TEST_F(ConsoleRestoreTest, ATableInUseGivesStatusOneAndALine) {
  WriteKasse(99);
  StartOptions options;
  options.restore = true;
  int status = 0;
  {
    testing_support::TableHolder holder(data, "kasse.dbf");
    status = Run(options, "j\n");
  }
  EXPECT_EQ(status, kExitRunFailed) << out.str();
  EXPECT_NE(
      out.str().find("  nicht zurückgesichert: " + data + "/kasse.dbf (übersprungen: im Zugriff: "),
      std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("Rücksicherung mit Fehlern beendet – 1 Datei wurde nicht "
                           "zurückgesichert, siehe struprot.txt"),
            std::string::npos)
      << out.str();
}

}  // namespace
