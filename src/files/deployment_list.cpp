/*
 * Holds the fixed table of release files and walks it, handing one file after another to
 * DeployFile. An entry's folder describes only the target: the source is the update folder plus
 * the bare file name, so the release is flat. Nothing is returned or rolled back, so a skipped
 * file does not stop the ones after it.
 */
#include "files/deployment_list.h"

#include <array>

#include "files/file_operations.h"
#include "run/run_context.h"

namespace files {

namespace {

// Each folder starts and ends with a slash, because root comes without a trailing one and
// DeployFile appends the file name directly.
constexpr std::string_view kRoot = "/";
constexpr std::string_view kTools = "/tools/";
constexpr std::string_view kDaten = "/daten/";
constexpr std::string_view kReports = "/daten/reports/";
constexpr std::string_view kStatistik = "/daten/reports/statistik/";
constexpr std::string_view kBrkList = "/daten/reports/brklist/";
constexpr std::string_view kClList = "/daten/reports/cllist/";
constexpr std::string_view kRbList = "/daten/reports/rblist/";
constexpr std::string_view kArtList = "/daten/reports/artlist/";

// The size must match the rows: an extra row does not compile, but a missing one leaves an entry
// with empty names at the end. The libraries listed twice come from one release file each.
constexpr std::array<DeployEntry, 46> kDeploymentList{{
    // The program, its settings, the updater and the remote-support tool.
    {kRoot, "veldra.exe"},
    {kRoot, "qvini.cod"},
    {kTools, "vlup.exe"},
    {kTools, "TeamViewerQS_de-idq7rw2kxv (1).exe"},
    // The table engine libraries, once for the program ...
    {kRoot, "fts32.dll"},
    {kRoot, "sde7.dll"},
    {kRoot, "sdeCDX7.dll"},
    {kRoot, "sdeNSX7.dll"},
    {kRoot, "sdecrypt7.dll"},
    {kRoot, "sdeNTX7.dll"},
    {kRoot, "sdesql7.dll"},
    {kRoot, "sdex7.dll"},
    // ... and once for the tools.
    {kTools, "fts32.dll"},
    {kTools, "sde7.dll"},
    {kTools, "sdeCDX7.dll"},
    {kTools, "sdeNSX7.dll"},
    {kTools, "sdecrypt7.dll"},
    {kTools, "sdeNTX7.dll"},
    {kTools, "sdesql7.dll"},
    {kTools, "sdex7.dll"},
    // Report templates.
    {kStatistik, "lager.rtm"},
    {kReports, "Brillen-Auftrag-DSGVO_MPG.rtm"},
    {kReports, "Brillen-Auftrag-DSGVO_MPG_OW.rtm"},
    {kReports, "Brillen-Auftrag-DSGVO2_OW.rtm"},
    {kReports, "Gläser mit Refra.rtm"},
    {kReports, "sehtest.rtm"},
    {kBrkList, "rechlist.rtm"},
    {kClList, "clrechlist.rtm"},
    {kRbList, "rprechlist.rtm"},
    {kReports, "rechlistA.rtm"},
    {kReports, "Rechnung_Abl.rtm"},
    {kClList, "clpinv.rtm"},
    {kClList, "klpinv.rtm"},
    {kArtList, "Fassungsetiketten_46x8mm.rtm"},
    {kStatistik, "AufStatistik.rtm"},
    // Reference data tables with their memo and index files.
    {kDaten, "news.dbf"},
    {kDaten, "news.smt"},
    {kDaten, "hilfe.dbf"},
    {kDaten, "hilfe.smt"},
    {kDaten, "hilfe.nsx"},
    {kDaten, "preise.dbf"},
    {kDaten, "preise.nsx"},
    {kDaten, "feiertage.dbf"},
    {kDaten, "feiertage.nsx"},
    {kDaten, "varicode.dbf"},
    {kDaten, "varicode.nsx"},
}};

}  // namespace

// The span stays valid for the whole run, since the array and its literals are static.
std::span<const DeployEntry> DeploymentList() {
  return kDeploymentList;
}

void DeployRelease(RunContext& run, const std::string& root) {
  for (const DeployEntry& entry : DeploymentList()) {
    // With root "C:/vl", the entry news.dbf gets the folder "C:/vl/daten/" and ends up as
    // "C:/vl/daten/news.dbf".
    DeployFile(run, root + std::string(entry.folder), std::string(entry.file));
  }
}

}  // namespace files
