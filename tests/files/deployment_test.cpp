// Deploying the release files, NormPfad and CheckAndCopyFile on real temporary folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "files/deployment_list.h"
#include "folder_entries.h"
#include "support/engine_run.h"

namespace {

namespace fs = std::filesystem;
using files_test::Entries;
using testing_support::Messages;
using testing_support::ReadFile;
using testing_support::WriteFile;

// One '/' at most comes off the end: "/VELDRA//" stays "/VELDRA/". A lone "/" becomes empty, an
// empty path comes back empty, and a backslash at the end does not count as a separator.
TEST(NormPfadTest, RemovesOneTrailingSeparator) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/VELDRA/", "/VELDRA"},
      {"/VELDRA//", "/VELDRA/"},
      {"/VELDRA", "/VELDRA"},
      {"", ""},
      {"/", ""},
      {"VELDRA\\", "VELDRA\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(TFortschritt::NormPfad(c.in), c.out) << c.in;
}

TEST(DeploymentListTest, HoldsTheReleaseFilesInDeploymentOrder) {
  const auto list = files::DeploymentList();
  // A wrong count ends the test here, because the checks below index the list directly, up to
  // entry 46.
  ASSERT_EQ(list.size(), 46u);
  for (const files::DeployEntry& e : list) {
    // Both separators are relied on when paths are put together: on_disk() below cuts off the
    // first character unchecked, and the file name is appended straight after the last.
    EXPECT_EQ(e.folder.front(), '/') << e.file;
    EXPECT_EQ(e.folder.back(), '/') << e.file;
  }
  struct Anchor {
    size_t number;  // 1-based
    const char* folder;
    const char* file;
  } anchors[] = {
      {1, "/", "veldra.exe"},
      {2, "/", "qvini.cod"},
      {3, "/tools/", "vlup.exe"},
      {4, "/tools/", "TeamViewerQS_de-idq7rw2kxv (1).exe"},
      {5, "/", "fts32.dll"},
      {12, "/", "sdex7.dll"},
      {21, "/daten/reports/statistik/", "lager.rtm"},
      {25, "/daten/reports/", "Gl\xC3\xA4ser mit Refra.rtm"},
      {34, "/daten/reports/artlist/", "Fassungsetiketten_46x8mm.rtm"},
      {36, "/daten/", "news.dbf"},
      {46, "/daten/", "varicode.nsx"},
  };
  for (const Anchor& a : anchors) {
    EXPECT_EQ(list[a.number - 1].folder, a.folder) << a.number;
    EXPECT_EQ(list[a.number - 1].file, a.file) << a.number;
  }
  // Entries 13 to 20 are the libraries of entries 5 to 12 again, for the tools folder.
  for (size_t i = 4; i < 12; ++i) {
    // Index i is zero-based: i = 4 compares entry 5 with entry 13, i = 11 compares entry 12 with
    // entry 20.
    EXPECT_EQ(list[i].folder, "/") << i + 1;
    EXPECT_EQ(list[i + 8].folder, "/tools/") << i + 9;
    EXPECT_EQ(list[i + 8].file, list[i].file) << i + 9;
  }
}

// Every regular file below `root` with its content, keyed by the path relative to `root`.
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  // Folders get no key of their own, so an empty folder looks the same as a missing one; a test
  // that cares must check the folder itself.
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) {
      // The generic form joins with '/' on every platform, and the UTF-8 bytes are copied into
      // plain strings, so the keys compare equal to names written in the tests, umlauts included.
      const std::u8string relative = fs::relative(e.path(), root).generic_u8string();
      const std::u8string full = e.path().u8string();
      tree[std::string(relative.begin(), relative.end())] =
          ReadFile(std::string(full.begin(), full.end()));
    }
  }
  return tree;
}

TEST(DeployReleaseTest, CopiesEveryReleaseFileThatHasATargetFolder) {
  struct Scenario {
    const char* name;
    bool tools_folder;  // the installation has a tools folder
    bool release_has_veldra;
    bool veldra_read_only;  // the installed program is read-only
    bool upper_case;        // folders and the program are spelled in capitals on disk
  } scenarios[] = {
      {"complete", true, true, false, false},
      {"release without veldra.exe", true, false, false, false},
      {"read-only program", true, true, true, false},
      {"no tools folder", false, true, false, false},
      {"installation in capitals", true, true, true, true},
  };
  for (const Scenario& s : scenarios) {
    testing_support::EngineRun r(testing_support::kUpdateFolderOnly);
    const std::string root = r.dir / "VELDRA";
    // Spelling of the installation's folders on disk.
    auto on_disk = [&](std::string_view folder) {
      // "/daten/reports/" becomes "daten/reports/" or, in capitals, "DATEN/REPORTS/"; "/" becomes
      // empty and stands for the root, whose own name does not vary.
      std::string f(folder.substr(1));  // without the leading separator
      if (s.upper_case) {
        for (char& ch : f) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      }
      return f;
    };
    std::set<std::string> folders;
    for (const files::DeployEntry& e : files::DeploymentList()) {
      if (e.folder == "/tools/" && !s.tools_folder) continue;
      folders.insert(on_disk(e.folder));
    }
    for (const std::string& f : folders) fs::create_directories(root + "/" + f);

    // Starts with what is installed and is overwritten per deployed file below. An entry that no
    // release file reaches, such as the program when the release lacks veldra.exe, stays expected
    // with its old content.
    std::map<std::string, std::string> expected;
    const std::string program = s.upper_case ? "VELDRA.EXE" : "veldra.exe";
    expected[program] = "ALTES PROGRAMM";
    expected[on_disk("/daten/") + "hilfe.dbf"] = "ALTE HILFE";
    for (const auto& [path, content] : expected) WriteFile(root + "/" + path, content);
    // Has to follow the writing, since a read-only file could refuse the old content.
    if (s.veldra_read_only) files_test::MakeReadOnly(root + "/" + program);

    for (const files::DeployEntry& e : files::DeploymentList()) {
      const std::string file(e.file);
      if (file == "veldra.exe" && !s.release_has_veldra) continue;
      // The release folder is flat, so a library listed for both "/" and "/tools/" is written
      // twice under one name with the same content: 46 entries with 8 such repeats make 38 files.
      WriteFile(r.run.cUpdatePath + file, "NEU " + file);
      // Must come after the write: the file then lies in the release but is expected nowhere,
      // which shows that a missing target folder is skipped.
      if (e.folder == "/tools/" && !s.tools_folder) continue;
      // The program keeps its spelling on disk: in the capitals scenario the new content is
      // expected in VELDRA.EXE, not in a second file veldra.exe beside it.
      const std::string target = on_disk(e.folder) + (file == "veldra.exe" ? program : file);
      expected[target] = "NEU " + file;
    }

    files::DeployRelease(r.run, root);

    EXPECT_EQ(Tree(root), expected) << s.name;
    // Tree() lists files only, so an empty tools folder that deployment created would show up only
    // here.
    EXPECT_EQ(fs::exists(root + "/" + on_disk("/tools/")), s.tools_folder) << s.name;
    // In the read-only scenario the program must be replaced and also be writable afterwards.
    EXPECT_TRUE(files_test::OwnerWritable(root + "/" + program)) << s.name;
    EXPECT_TRUE(r.dialogs.shown.empty()) << s.name;
    // The release folder is left as it was.
    EXPECT_EQ(Entries(r.run.cUpdatePath).size(), s.release_has_veldra ? 38u : 37u) << s.name;
  }
}

TEST(DeployReleaseTest, KeepsTheNameWithBlanksAndUmlautExactly) {
  testing_support::EngineRun r(testing_support::kUpdateFolderOnly);
  const std::string root = r.dir / "VELDRA";
  const std::string name = "Gläser mit Refra.rtm";
  fs::create_directories(root + "/daten/reports");
  // The release holds this one file, so the other entries of the list have no source and must be
  // passed over.
  WriteFile(r.run.cUpdatePath + name, "Vorlage");
  files::DeployRelease(r.run, root);
  EXPECT_EQ(Entries(root + "/daten/reports"), std::vector<std::string>{name});
  EXPECT_EQ(ReadFile(root + "/daten/reports/" + name), "Vorlage");
}

TEST(CheckAndCopyFileTest, CopiesAndReportsOnlyWhenAsked) {
  const std::pair<std::string, std::string> kCopyFailed{"Kopierfehler",
                                                        "Datei konnte nicht kopiert werden!"};
  const std::pair<std::string, std::string> kMissing{
      "Kopierfehler", "Diese Datei existiert nicht im angegebenen Pfad"};
  struct Case {
    const char* name;
    const char* source_on_disk;  // name of the source file in the source folder, or nullptr
    const char* existing;        // content of a target there before, or nullptr
    const char* target_folder;   // below the temporary folder, with a trailing separator
    // lOverWrite decides whether an existing target is replaced, lMeldung whether a failure is
    // shown: the two "kept" rows both leave "ALT" and differ only in the message.
    bool lOverWrite, lMeldung;
    const char* content_after;  // of ziel/GLASLIEF.DBF (as spelled on disk), or nullptr
    Messages messages;
  } cases[] = {
      {"new target", "GLASLIEF.DBF", nullptr, "ziel/", false, true, "NEU", {}},
      {"kept, reported", "GLASLIEF.DBF", "ALT", "ziel/", false, true, "ALT", {kCopyFailed}},
      {"kept, silent", "GLASLIEF.DBF", "ALT", "ziel/", false, false, "ALT", {}},
      {"replaced", "GLASLIEF.DBF", "ALT", "ziel/", true, true, "NEU", {}},
      {"source in other case", "glaslief.dbf", nullptr, "ziel/", false, true, "NEU", {}},
      {"source missing, reported", nullptr, "ALT", "ziel/", true, true, "ALT", {kMissing}},
      {"source missing, silent", nullptr, nullptr, "ziel/", true, false, nullptr, {}},
      {"target folder missing",
       "GLASLIEF.DBF",
       nullptr,
       "fehlt/",
       true,
       true,
       nullptr,
       {kCopyFailed}},
      {"target folder missing, silent",
       "GLASLIEF.DBF",
       nullptr,
       "fehlt/",
       true,
       false,
       nullptr,
       {}},
  };
  for (const Case& c : cases) {
    testing_support::EngineRun r(testing_support::kUpdateFolderOnly);
    fs::create_directories(r.dir / "quelle");
    fs::create_directories(r.dir / "ziel");
    if (c.source_on_disk) WriteFile(r.dir / "quelle/" + c.source_on_disk, "NEU");
    if (c.existing) WriteFile(r.dir / "ziel/GLASLIEF.DBF", c.existing);

    r.run.CheckAndCopyFile(r.dir / "quelle/", r.dir / c.target_folder, "GLASLIEF.DBF", c.lOverWrite,
                           c.lMeldung);

    if (c.content_after) {
      // The listing pins the spelling too: a source found as glaslief.dbf must arrive under the
      // requested name GLASLIEF.DBF, with nothing beside it.
      EXPECT_EQ(Entries(r.dir / "ziel"), std::vector<std::string>{"GLASLIEF.DBF"}) << c.name;
      EXPECT_EQ(ReadFile(r.dir / "ziel/GLASLIEF.DBF"), c.content_after) << c.name;
    } else {
      EXPECT_TRUE(Entries(r.dir / "ziel").empty()) << c.name;
    }
    EXPECT_FALSE(fs::exists(r.dir / "fehlt")) << c.name;
    EXPECT_EQ(r.Shown(), c.messages) << c.name;
  }
}

}  // namespace
