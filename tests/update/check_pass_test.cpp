// vlup --pruefen: the check-only pass reports what a run would do, and changes no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/engine_run.h"
#include "support/index_probe.h"
#include "support/xbase_tables.h"

namespace {

using testing_support::CatalogColumns;
using testing_support::CatalogTags;
using testing_support::Column;
using testing_support::EngineRun;
using testing_support::Row;

namespace fs = std::filesystem;

// Both parts have to stand in the same line, in either order; parts spread over two lines do not
// count.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& a,
                const std::string& b = "") {
  for (const std::string& line : lines) {
    if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
  }
  return false;
}

// Each table written below gives the pass one finding to report. The run then happens once, with
// one table held, and the folder tree is compared before the report is read.
TEST(CheckPass, ReportsWhatARunWouldDoAndWhyAndChangesNoFile) {
  EngineRun t;
  const bool tags = testing_support::IndexTagsSupported(t.dir / "probe");
  // The probe's files go before any listing is taken, so they belong to neither state.
  fs::remove_all(t.dir / "probe");

  std::vector<Column> vardat = CatalogColumns("VARDAT");
  // Only the first 12 catalog fields stay, so the one row carries 12 nulls and the report has to
  // speak of "12 Felder".
  vardat.resize(12);
  testing_support::WriteTable(t.data(), "vardat", {vardat, {Row(12, xbase::Null{})}, {}, {}});
  std::vector<Column> bank = CatalogColumns("BANK");  // a table without tags
  const std::string changed_field = bank[2].name;
  // Index 2 is the third field, which the report counts from one as "Feld 3".
  bank[2].width += 2;
  testing_support::WriteTable(t.data(), "bank", {bank, {}, {}, {}});
  if (tags) {
    std::vector<testing_support::TagDef> arzt_tags = CatalogTags("ARZT");
    // The last catalog tag is left out; the check further down takes its name from
    // CatalogTags("ARZT").back().
    arzt_tags.pop_back();
    testing_support::WriteTable(t.data(), "arzt", {CatalogColumns("ARZT"), {}, {}, arzt_tags});
  }
  testing_support::WriteTable(t.data(), "kasse", {CatalogColumns("KASSE"), {}, {}, {}});
  // Of the two rows one has both fields empty, hence the expected "1 leere Einträge".
  testing_support::WriteTable(
      t.data(), "ort",
      {CatalogColumns("ORT"),
       {{std::string("Kiel"), std::string("24103")}, {std::string(""), std::string("")}},
       {},
       {}});
  // MAND1 exists but gets no vardat.dbf, while MAND2 is named in the table and never created: two
  // different findings.
  const std::string client_root = t.install() + "/MAND1";
  fs::create_directories(client_root);
  testing_support::WriteTable(
      t.data(), "mandant",
      {{{"MANDPFAD", 'C', 120, 0}, {"MKZ", 'C', 10, 0}},
       {{client_root, std::string("M1")}, {t.install() + "/MAND2", std::string("C:")}},
       {},
       {}});
  t.form.check_only = true;
  // The protocol file is left out because the pass writes its report there.
  const auto before = testing_support::Snapshot(t.dir.path(), {"VELDRA/daten/struprot.txt"});
  // Folders are listed along with files, so even a new empty folder would show. This list has no
  // filter, unlike the later one, so it relies on struprot.txt not existing yet.
  const std::vector<std::string> folders_before = [&] {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(t.dir.path()))
      out.push_back(e.path().string());
    // Directory iteration has no fixed order; both lists are sorted to be comparable.
    std::sort(out.begin(), out.end());
    return out;
  }();

  {
    // Held only for the run: the block ends before the files are read again for the comparison.
    testing_support::TableHolder holder(t.data(), "kasse.dbf");
    t.run.DateiStruUp(true);
  }

  EXPECT_TRUE(t.Shown().empty());
  EXPECT_EQ(testing_support::Snapshot(t.dir.path(), {"VELDRA/daten/struprot.txt"}), before);
  std::vector<std::string> folders_after;
  for (const auto& e : fs::recursive_directory_iterator(t.dir.path())) {
    if (e.path().filename() != "struprot.txt") folders_after.push_back(e.path().string());
  }
  std::sort(folders_after.begin(), folders_after.end());
  EXPECT_EQ(folders_after, folders_before);

  const std::vector<std::string>& report = t.view.report;
  std::string all;
  for (const std::string& line : report) all += line + "\n";
  SCOPED_TRACE(all);
  EXPECT_TRUE(AnyLineHas(report, "Datenordner " + t.data()));
  EXPECT_TRUE(AnyLineHas(report, "VARDAT.dbf: würde neu aufgebaut", "12 Felder, die Definition"));
  EXPECT_TRUE(
      AnyLineHas(report, "bank.dbf: würde neu aufgebaut", "Feld 3: bisher " + changed_field));
  // No kabuch table was written above.
  EXPECT_TRUE(AnyLineHas(report, "kabuch.dbf: fehlt, würde angelegt"));
  EXPECT_TRUE(AnyLineHas(report, "kasse.dbf: in Benutzung"));
  if (tags) {
    EXPECT_TRUE(AnyLineHas(report, "arzt.dbf: würde neu aufgebaut",
                           "Sortierbegriff fehlt: " + CatalogTags("ARZT").back().name));
  }
  EXPECT_TRUE(AnyLineHas(report, "Ordner " + client_root + ": keine vardat.dbf"));
  EXPECT_TRUE(AnyLineHas(report, "der Ordner fehlt"));
  EXPECT_TRUE(AnyLineHas(report, "\"C:\" IST KEIN GÜLTIGER ORDNERNAME"));
  EXPECT_TRUE(AnyLineHas(report, "ort.dbf", "1 leere Einträge würden entfernt"));

  const std::string protocol = t.Protocol();
  // Whatever the view was given must also stand in the protocol, word for word.
  for (const std::string& line : report) {
    EXPECT_NE(protocol.find(line), std::string::npos) << line;
  }
  EXPECT_NE(protocol.find("==== Beginn Prüflauf"), std::string::npos);
}

}  // namespace
