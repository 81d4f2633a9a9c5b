// The tally of a run's tables: announced results count only when nothing failed, problems make
// the end text say how many tables were left behind, the summary counts every kind.
#include <gtest/gtest.h>

#include "run/run_tally.h"

namespace {

using Result = RunTally::Result;

TEST(RunTally, AnnouncedResultsCountWhenSettledAndFailuresReplaceThem) {
  RunTally tally;
  tally.EnterFolder("/daten");
  tally.Record("/daten/arzt.dbf", Result::Unchanged);
  tally.Expect("/daten/artikel.dbf", Result::Rebuilt);
  // A success reported for the announced table changes nothing.
  tally.Record("/daten/artikel.dbf", Result::Rebuilt);
  tally.Expect("/daten/bank.dbf", Result::Created);  // settles artikel
  EXPECT_TRUE(tally.FailExpected("Platte voll"));
  EXPECT_FALSE(tally.FailExpected("zweimal"));  // nothing announced any more
  tally.Expect("/daten/kasse.dbf", Result::IndexRebuilt);
  tally.Record("/daten/kasse.dbf", Result::Skipped, "in Benutzung");
  tally.Settle();

  EXPECT_EQ(tally.Count(Result::Unchanged), 1);
  EXPECT_EQ(tally.Count(Result::Rebuilt), 1);
  EXPECT_EQ(tally.Count(Result::Created), 0);
  EXPECT_EQ(tally.Count(Result::IndexRebuilt), 0);
  EXPECT_EQ(tally.Count(Result::Failed), 1);
  EXPECT_EQ(tally.Count(Result::Skipped), 1);
  ASSERT_EQ(tally.Problems(), 2);
  const std::vector<RunTally::Entry> problems = tally.ProblemEntries();
  EXPECT_EQ(problems[0].table, "/daten/bank.dbf");
  EXPECT_EQ(problems[0].reason, "Platte voll");
  EXPECT_EQ(problems[1].table, "/daten/kasse.dbf");
  EXPECT_EQ(problems[1].folder, "/daten");
}

TEST(RunTally, EndTextAndSummary) {
  struct Case {
    int problems;
    const char* end_text;
  };
  const Case cases[] = {
      {0, "Programmupdate beendet."},
      {1,
       "Programmupdate mit Fehlern beendet – 1 Datei wurde nicht aktualisiert, siehe "
       "struprot.txt"},
      {3,
       "Programmupdate mit Fehlern beendet – 3 Dateien wurden nicht aktualisiert, siehe "
       "struprot.txt"},
  };
  for (const Case& c : cases) {
    RunTally tally;
    tally.EnterFolder("/daten");
    tally.Record("/daten/a.dbf", Result::Unchanged);
    for (int i = 0; i < c.problems; ++i) {
      tally.Record("/daten/n" + std::to_string(i) + ".dbf", Result::NotReached, "Abbruch");
    }
    EXPECT_EQ(tally.EndText(), c.end_text);
    EXPECT_EQ(tally.SummaryLine(),
              c.problems == 0
                  ? std::string("Summe: 1 unverändert")
                  : "Summe: 1 unverändert, " + std::to_string(c.problems) + " nicht erreicht");
  }
}

// A table that needed a repair is done, but the end names it; a repair noted for a table that
// then failed does not count.
TEST(RunTally, RepairedTablesAreCountedInTheEndText) {
  struct Case {
    int repaired;
    bool failed_after_repair;
    int problems;
    const char* end_text;
    const char* summary;
  };
  const Case cases[] = {
      {1, false, 0, "Programmupdate beendet – 1 Datei wurde repariert, siehe struprot.txt",
       "Summe: 1 unverändert, 1 neu aufgebaut (davon 1 repariert)"},
      {2, false, 1,
       "Programmupdate mit Fehlern beendet – 1 Datei wurde nicht aktualisiert, 2 Dateien wurden "
       "repariert, siehe struprot.txt",
       "Summe: 1 unverändert, 2 neu aufgebaut, 1 übersprungen (davon 2 repariert)"},
      {1, true, 0,
       "Programmupdate mit Fehlern beendet – 1 Datei wurde nicht aktualisiert, siehe "
       "struprot.txt",
       "Summe: 1 unverändert, 1 fehlgeschlagen"},
  };
  for (const Case& c : cases) {
    RunTally tally;
    tally.EnterFolder("/daten");
    tally.Record("/daten/a.dbf", Result::Unchanged);
    for (int i = 0; i < c.repaired; ++i) {
      tally.Expect("/daten/r" + std::to_string(i) + ".dbf", Result::Rebuilt);
      EXPECT_TRUE(tally.NoteRepair("der Dateikopf nannte 5 Datensätze"));
      if (c.failed_after_repair) tally.FailExpected("Schreibfehler");
    }
    for (int i = 0; i < c.problems; ++i) {
      tally.Record("/daten/s" + std::to_string(i) + ".dbf", Result::Skipped, "in Benutzung");
    }
    EXPECT_EQ(tally.EndText(), c.end_text);
    EXPECT_EQ(tally.SummaryLine(), c.summary);
    EXPECT_EQ(tally.RepairedEntries().size(), c.failed_after_repair ? 0u : size_t(c.repaired));
  }
  RunTally none;
  EXPECT_FALSE(none.NoteRepair("ohne angekündigte Tabelle"));
}

TEST(RunTally, ARestoreEndsWithItsOwnTexts) {
  RunTally tally;
  tally.SetKind(RunTally::Kind::Restore);
  tally.EnterFolder("/daten");
  tally.Record("/daten/a.dbf", Result::Restored);
  tally.Record("/daten/b.dbf", Result::Unchanged);
  EXPECT_EQ(tally.EndText(), "Rücksicherung beendet.");
  EXPECT_EQ(tally.SummaryLine(), "Summe: 1 unverändert, 1 zurückgesichert");
  EXPECT_EQ(tally.Problems(), 0);
  tally.Record("/daten/c.dbf", Result::Skipped, "im Zugriff");
  EXPECT_EQ(tally.EndText(),
            "Rücksicherung mit Fehlern beendet – 1 Datei wurde nicht zurückgesichert, siehe "
            "struprot.txt");
  tally.Record("/daten/d.dbf", Result::Failed, "Platte voll");
  EXPECT_EQ(tally.EndText(),
            "Rücksicherung mit Fehlern beendet – 2 Dateien wurden nicht zurückgesichert, siehe "
            "struprot.txt");
  // A run that changed nothing on purpose says so instead.
  tally.SetEndText("Rücksicherung nicht ausgeführt – es wurde nichts verändert.");
  EXPECT_EQ(tally.EndText(), "Rücksicherung nicht ausgeführt – es wurde nichts verändert.");
}

TEST(RunTally, AnEmptyTallySaysSo) {
  EXPECT_EQ(RunTally().SummaryLine(), "Summe: keine Tabellen");
  EXPECT_EQ(RunTally().EndText(), "Programmupdate beendet.");
}

}  // namespace
