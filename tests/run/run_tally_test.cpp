// The tally of a run's tables: announced results count only when nothing failed, problems make
// the end text say how many tables and folders were left behind and how many values were lost,
// each table counts once however often the run meets it, the summary counts every kind.
#include <gtest/gtest.h>

#include <algorithm>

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

// Values lost on the way make the run one with problems; those of a table that then failed
// do not count, as the old table stays.
TEST(RunTally, LostValuesAreCountedInTheEndTextAndMakeTheRunOneWithProblems) {
  struct Case {
    const char* name;
    std::vector<uint32_t> lost;  // per rebuilt table
    bool last_fails;
    bool repaired;
    const char* end_text;
    const char* summary;
  };
  const Case cases[] = {
      {"one value",
       {1},
       false,
       false,
       "Programmupdate mit Fehlern beendet – 1 Wert wurde nicht vollständig übernommen, siehe "
       "struprot.txt",
       "Summe: 1 unverändert, 1 neu aufgebaut; 1 Wert nicht vollständig übernommen"},
      {"summed over the tables, beside a repair",
       {3, 4},
       false,
       true,
       "Programmupdate mit Fehlern beendet – 7 Werte wurden nicht vollständig übernommen, 1 Datei "
       "wurde repariert, siehe struprot.txt",
       "Summe: 1 unverändert, 2 neu aufgebaut (davon 1 repariert); 7 Werte nicht vollständig "
       "übernommen"},
      {"a table that failed after its losses",
       {3, 4},
       true,
       false,
       "Programmupdate mit Fehlern beendet – 1 Datei wurde nicht aktualisiert, 3 Werte wurden "
       "nicht vollständig übernommen, siehe struprot.txt",
       "Summe: 1 unverändert, 1 neu aufgebaut, 1 fehlgeschlagen; 3 Werte nicht vollständig "
       "übernommen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunTally tally;
    tally.EnterFolder("/daten");
    tally.Record("/daten/a.dbf", Result::Unchanged);
    for (size_t i = 0; i < c.lost.size(); ++i) {
      tally.Expect("/daten/t" + std::to_string(i) + ".dbf", Result::Rebuilt);
      EXPECT_TRUE(tally.NoteLostValues(c.lost[i], std::to_string(c.lost[i]) + " Werte"));
      if (c.repaired && i == 0) tally.NoteRepair("Memodatei");
    }
    if (c.last_fails) tally.FailExpected("Platte voll");
    tally.Settle();
    EXPECT_TRUE(tally.WithProblems());
    EXPECT_EQ(tally.EndText(), c.end_text);
    EXPECT_EQ(tally.SummaryLine(), c.summary);
    const std::vector<RunTally::Entry> losses = tally.LossEntries();
    ASSERT_EQ(losses.size(), c.last_fails ? 1u : c.lost.size());
    EXPECT_EQ(losses[0].table, "/daten/t0.dbf");
    EXPECT_EQ(losses[0].losses, std::vector<std::string>{std::to_string(c.lost[0]) + " Werte"});
  }
  RunTally none;
  EXPECT_FALSE(none.NoteLostValues(1, "ohne angekündigte Tabelle"));
  EXPECT_FALSE(none.WithProblems());
}

// The settings table of a branch is compared for each name the table list requests it by and
// again from every client folder: it is one table all the same. A later result replaces an
// earlier one, except that "unchanged" keeps what an earlier pass did.
TEST(RunTally, ATableMetSeveralTimesCountsOnce) {
  struct Case {
    const char* name;
    std::vector<Result> results;  // in the order the passes report them
    Result counted;
  };
  const Case cases[] = {
      {"rebuilt, then found unchanged",
       {Result::Rebuilt, Result::Unchanged, Result::Unchanged},
       Result::Rebuilt},
      {"in use every time", {Result::Skipped, Result::Skipped, Result::Skipped}, Result::Skipped},
      {"failed, then rebuilt",
       {Result::Failed, Result::Rebuilt, Result::Unchanged},
       Result::Rebuilt},
      {"in use, then unchanged", {Result::Skipped, Result::Unchanged}, Result::Unchanged},
      {"rebuilt, then in use", {Result::Rebuilt, Result::Skipped}, Result::Skipped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunTally tally;
    for (const char* folder : {"/daten", "/mandant2"}) {
      tally.EnterFolder(folder);
      for (Result result : c.results) {
        if (result == Result::Rebuilt) {
          tally.Expect("/filiale1/vardat.dbf", result);
          tally.NoteLostValues(2, "2 Werte");
          tally.Settle();  // the pass is over: the next request or table settles it
        } else {
          tally.Record("/filiale1/vardat.dbf", result, "im Zugriff");
        }
      }
    }
    tally.Settle();
    EXPECT_EQ(tally.Count(c.counted), 1);
    const bool problem = c.counted == Result::Skipped;
    EXPECT_EQ(tally.Problems(), problem ? 1 : 0);
    // The values lost by each rebuild that took place stay lost, whatever a later pass found.
    const bool rebuilt =
        std::find(c.results.begin(), c.results.end(), Result::Rebuilt) != c.results.end();
    EXPECT_EQ(tally.LostValues(), rebuilt ? 4u : 0u);
    std::string parts;
    if (problem) parts += "1 Datei wurde nicht aktualisiert, ";
    if (rebuilt) parts += "4 Werte wurden nicht vollständig übernommen, ";
    EXPECT_EQ(tally.EndText(), parts.empty() ? std::string("Programmupdate beendet.")
                                             : "Programmupdate mit Fehlern beendet – " + parts +
                                                   "siehe struprot.txt");
  }
}

// What is left behind is counted as what it is: tables as "Dateien", whole folders as "Ordner",
// the price lists of a supplier by the supplier.
TEST(RunTally, FoldersAndSuppliersAreCountedAsSuch) {
  struct Case {
    int tables;
    int folders;
    int suppliers;
    const char* end_text;
    const char* summary;
  };
  const Case cases[] = {
      {0, 1, 0,
       "Programmupdate mit Fehlern beendet – 1 Ordner wurde nicht aktualisiert, siehe struprot.txt",
       "Summe: 1 unverändert; Ordner: 1 übersprungen"},
      {2, 1, 0,
       "Programmupdate mit Fehlern beendet – 2 Dateien und 1 Ordner wurden nicht aktualisiert, "
       "siehe struprot.txt",
       "Summe: 1 unverändert, 2 übersprungen; Ordner: 1 übersprungen"},
      {1, 2, 0,
       "Programmupdate mit Fehlern beendet – 1 Datei und 2 Ordner wurden nicht aktualisiert, "
       "siehe struprot.txt",
       "Summe: 1 unverändert, 1 übersprungen; Ordner: 2 übersprungen"},
      {0, 0, 1,
       "Programmupdate mit Fehlern beendet – die Glaspreislisten von 1 Lieferanten wurden nicht "
       "neu aufgebaut, siehe struprot.txt",
       "Summe: 1 unverändert; Lieferanten: 1 übersprungen"},
  };
  for (const Case& c : cases) {
    RunTally tally;
    tally.EnterFolder("/daten");
    tally.Record("/daten/a.dbf", Result::Unchanged);
    for (int i = 0; i < c.tables; ++i) {
      tally.Record("/daten/s" + std::to_string(i) + ".dbf", Result::Skipped, "im Zugriff");
    }
    for (int i = 0; i < c.folders; ++i) {
      const std::string folder = "/mandant" + std::to_string(i);
      tally.EnterFolder(folder);
      tally.Record(folder, Result::Skipped, "Kürzel doppelt");
    }
    for (int i = 0; i < c.suppliers; ++i) {
      tally.Record("Glaslieferant in Satz 2 von GLASLIEF.DBF", Result::Skipped, "Kürzel „../“",
                   RunTally::Unit::Supplier);
    }
    EXPECT_EQ(tally.EndText(), c.end_text);
    EXPECT_EQ(tally.SummaryLine(), c.summary);
    EXPECT_EQ(tally.Problems(), c.tables + c.folders + c.suppliers);
    EXPECT_TRUE(tally.WithProblems());
  }
}

// A run that could not do its work at all ends with its own text, as one with problems.
TEST(RunTally, AnEndTextOfItsOwnCanMarkARunWithProblems) {
  RunTally tally;
  tally.SetEndText("Glaspreislisten nicht neu aufgebaut – bitte zuerst das Update starten", true);
  EXPECT_EQ(tally.EndText(),
            "Glaspreislisten nicht neu aufgebaut – bitte zuerst das Update starten");
  EXPECT_TRUE(tally.WithProblems());
  tally.SetEndText("Prüflauf beendet – es wurde nichts verändert.");
  EXPECT_FALSE(tally.WithProblems());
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
  // A client folder that could not be restored counts as a folder.
  tally.EnterFolder("/mandant2");
  tally.Record("/mandant2", Result::Skipped, "keine Sicherung");
  EXPECT_EQ(tally.EndText(),
            "Rücksicherung mit Fehlern beendet – 2 Dateien und 1 Ordner wurden nicht "
            "zurückgesichert, siehe struprot.txt");
  // A run that changed nothing on purpose says so instead.
  tally.SetEndText("Rücksicherung nicht ausgeführt – es wurde nichts verändert.");
  EXPECT_EQ(tally.EndText(), "Rücksicherung nicht ausgeführt – es wurde nichts verändert.");
}

TEST(RunTally, AnEmptyTallySaysSo) {
  EXPECT_EQ(RunTally().SummaryLine(), "Summe: keine Tabellen");
  EXPECT_EQ(RunTally().EndText(), "Programmupdate beendet.");
}

}  // namespace
