// Existence tests, copy, delete, attributes and folder creation on real temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/no_permission_override.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// The names in a folder, sorted (to see that nothing was left behind).
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so without the sort a comparison with a literal list
  // would depend on the file system.
  std::sort(names.begin(), names.end());
  return names;
}

// Clears all three write bits and keeps the rest, so a mode of 0644 becomes 0444.
void MakeReadOnly(const std::string& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// Looks at the permission bit alone, which says the same for root, who could write without it.
bool OwnerWritable(const std::string& path) {
  return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

TEST(ExistsTest, FilesAndFoldersInAnyCase) {
  TempDir dir;
  WriteFile(dir / "Daten/artikel.dbf", "a");
  fs::create_symlink(dir / "Daten/artikel.dbf", dir / "link.dbf");
  struct Case {
    const char* path;
    bool file, folder;
  } cases[] = {
      {"Daten/artikel.dbf", true, false},
      {"DATEN/ARTIKEL.DBF", true, false},
      {"daten", false, true},
      {"DATEN/", false, true},
      {"LINK.DBF", true, false},
      {"daten/fehlt.dbf", false, false},
      {"fehlt/artikel.dbf", false, false},
      {"daten/artikel.dbf/x", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FileExists(dir / c.path), c.file) << c.path;
    EXPECT_EQ(platform::DirectoryExists(dir / c.path), c.folder) << c.path;
  }
  EXPECT_FALSE(platform::FileExists(""));
  EXPECT_FALSE(platform::DirectoryExists(""));
}

TEST(CopyFileTest, CopiesNewAndExistingTargets) {
  struct Case {
    const char* name;
    const char* existing;  // content of a target that is there before, or nullptr
    const char* target;    // the name asked for
    bool fail_if_exists;
    bool result;
    const char* on_disk;  // the target's spelling afterwards
    const char* content;  // its content afterwards
  } cases[] = {
      {"new target", nullptr, "neu.dbf", false, true, "neu.dbf", "QUELLE"},
      {"new target, fail_if_exists", nullptr, "neu.dbf", true, true, "neu.dbf", "QUELLE"},
      {"replaced", "ALT UND LAENGER", "ziel.dbf", false, true, "ziel.dbf", "QUELLE"},
      {"kept", "ALT UND LAENGER", "ziel.dbf", true, false, "ziel.dbf", "ALT UND LAENGER"},
      {"replaced in other case", "ALT", "ZIEL.DBF", false, true, "ziel.dbf", "QUELLE"},
      {"kept in other case", "ALT", "ZIEL.DBF", true, false, "ziel.dbf", "ALT"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "q/quelle.dbf", "QUELLE");
    fs::create_directories(dir / "z");
    // The longer old content reveals an overwrite in place: six new bytes over the fifteen old
    // ones would leave QUELLED LAENGER.
    if (c.existing) WriteFile(dir / "z/ziel.dbf", c.existing);

    // The source is asked for in capitals in each case, so its folder and name are resolved
    // without regard to case as well.
    EXPECT_EQ(
        platform::CopyFile(dir / "Q/QUELLE.DBF", dir / "z" + "/" + c.target, c.fail_if_exists),
        c.result)
        << c.name;
    // One exact name proves two things: no temporary file stayed, and ZIEL.DBF was resolved to the
    // existing ziel.dbf instead of becoming a second file next to it.
    EXPECT_EQ(Entries(dir / "z"), std::vector<std::string>{c.on_disk}) << c.name;
    EXPECT_EQ(ReadFile(dir / "z" + "/" + c.on_disk), c.content) << c.name;
    EXPECT_EQ(ReadFile(dir / "q/quelle.dbf"), "QUELLE") << c.name;
  }
}

TEST(CopyFileTest, CopiesLargeFilesExactly) {
  TempDir dir;
  std::string content;
  // The bytes vary (0, 221, 187 for the first three), and 300000 is 73 * 4096 + 992, so a copy in
  // blocks of a power of two from 4096 up ends on a partial block.
  for (unsigned i = 0; i < 300000; ++i) content.push_back(static_cast<char>((i * 7919u) >> 3));
  WriteFile(dir / "gross.bin", content);
  ASSERT_TRUE(platform::CopyFile(dir / "gross.bin", dir / "kopie.bin", false));
  EXPECT_EQ(ReadFile(dir / "kopie.bin"), content);
}

// A long copy and a long comparison tell their progress after every megabyte and at the end,
// so that a window can stay alive during them; the result is the same as without.
TEST(CopyFileTest, LongCopiesAndComparisonsTellTheirProgress) {
  TempDir dir;
  std::string content;
  // 3700000 bytes are three megabytes of 1048576 and a rest of 554272. The product passes 32 bits
  // from i = 542363 on and wraps, which is well defined for unsigned.
  for (unsigned i = 0; i < 3700000; ++i) content.push_back(static_cast<char>((i * 7919u) >> 5));
  WriteFile(dir / "gross.bin", content);
  const uint64_t size = content.size();
  std::vector<std::pair<uint64_t, uint64_t>> calls;
  const platform::FileProgress record = [&](uint64_t done, uint64_t total) {
    calls.emplace_back(done, total);
  };
  // Judges the calls gathered since the last check and empties the list, so that the comparison is
  // not measured against the copy's calls. An ASSERT in here leaves the lambda, not the test.
  const auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    ASSERT_GE(calls.size(), 4u);  // three megabytes and the end
    uint64_t last = 0;
    for (const auto& [done, total] : calls) {
      EXPECT_EQ(total, size);
      // Starting from last = 0 this rules out a report of nothing done as well as the same amount
      // told twice.
      EXPECT_GT(done, last);
      // A step may exceed the megabyte by up to 65536 bytes, 1114112 in all, which leaves room for
      // a report that comes at the end of a block.
      EXPECT_LE(done - last, (uint64_t{1} << 20) + 65536);
      last = done;
    }
    // The last report has to reach 3700000 itself; stopping at the third full megabyte would leave
    // a progress display short of its end.
    EXPECT_EQ(calls.back().first, size);
    calls.clear();
  };
  ASSERT_TRUE(platform::CopyFile(dir / "gross.bin", dir / "kopie.bin", false, record));
  EXPECT_EQ(ReadFile(dir / "kopie.bin"), content);
  check("copy");
  EXPECT_TRUE(platform::SameFileContent(dir / "gross.bin", dir / "kopie.bin", record));
  check("comparison");
}

// The target is never left half-written: every failure leaves it (or its absence) as it was
// and leaves no temporary file in the target folder.
TEST(CopyFileTest, FailuresLeaveTheTargetFolderAsItWas) {
  struct Case {
    const char* name;
    const char* source;
    const char* target;
  } cases[] = {
      {"missing source", "fehlt.dbf", "z/ziel.dbf"},
      {"target folder missing", "quelle.dbf", "z/fehlt/ziel.dbf"},
      {"a file where the target folder should be", "quelle.dbf", "z/ziel.dbf/ziel.dbf"},
      {"target is a folder", "quelle.dbf", "z/ordner"},
      {"target names a folder", "quelle.dbf", "z/"},
      // Opening works, reading fails: the failure comes after the copy was started.
      {"source cannot be read", "ordner", "z/ziel.dbf"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "quelle.dbf", "QUELLE");
    fs::create_directories(dir / "ordner");
    WriteFile(dir / "z/ziel.dbf", "ALT");
    // The folder starts empty, so the check at the end shows that a copy onto a folder is refused
    // and not turned into a copy into it.
    fs::create_directories(dir / "z/ordner");

    EXPECT_FALSE(platform::CopyFile(dir / c.source, dir / c.target, false)) << c.name;
    // The same two names also rule out that z/fehlt was created for the case with the missing
    // folder.
    EXPECT_EQ(Entries(dir / "z"), (std::vector<std::string>{"ordner", "ziel.dbf"})) << c.name;
    EXPECT_EQ(ReadFile(dir / "z/ziel.dbf"), "ALT") << c.name;
    EXPECT_TRUE(Entries(dir / "z/ordner").empty()) << c.name;
  }
}

// A read-only target is protected as on Windows: CopyFile refuses to replace it (also for
// root, which file permissions would not stop) until its attributes are set to normal.
TEST(CopyFileTest, ReadOnlyTargetIsReplacedOnlyAfterAttributesAreNormal) {
  TempDir dir;
  WriteFile(dir / "neu.exe", "NEU");
  WriteFile(dir / "veldra.exe", "ALT");
  MakeReadOnly(dir / "veldra.exe");

  // On POSIX a rename over a file needs write permission for the folder, not for the file, so the
  // refusal depends on CopyFile looking at the target's permissions itself.
  EXPECT_FALSE(platform::CopyFile(dir / "neu.exe", dir / "VELDRA.EXE", false));
  EXPECT_EQ(ReadFile(dir / "veldra.exe"), "ALT");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"neu.exe", "veldra.exe"}));

  EXPECT_TRUE(platform::SetAttributesNormal(dir / "VELDRA.EXE"));
  EXPECT_TRUE(OwnerWritable(dir / "veldra.exe"));
  EXPECT_TRUE(platform::CopyFile(dir / "neu.exe", dir / "VELDRA.EXE", false));
  EXPECT_EQ(ReadFile(dir / "veldra.exe"), "NEU");
  EXPECT_TRUE(OwnerWritable(dir / "veldra.exe"));  // a replaced file keeps its permissions
}

// Two spellings of one file: replacing is allowed and reports success, while fail_if_exists finds
// the target present and refuses. Emptying the target before reading the source would lose the
// content here.
TEST(CopyFileTest, ASourceCopiedOntoItselfStaysIntact) {
  TempDir dir;
  WriteFile(dir / "artikel.dbf", "INHALT");
  EXPECT_TRUE(platform::CopyFile(dir / "artikel.dbf", dir / "ARTIKEL.DBF", false));
  EXPECT_FALSE(platform::CopyFile(dir / "artikel.dbf", dir / "ARTIKEL.DBF", true));
  EXPECT_EQ(ReadFile(dir / "artikel.dbf"), "INHALT");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"artikel.dbf"});
}

// The cases share one folder and run in order: the second expects the file that the first one
// deleted to be missing. A write-protected file can be deleted, since POSIX asks for write
// permission on the folder, not on the file.
TEST(DeleteFileTest, DeletesFilesOnlyInAnyCase) {
  TempDir dir;
  WriteFile(dir / "alt/artikel.nsx", "i");
  WriteFile(dir / "alt/schreibgeschuetzt.dbf", "r");
  MakeReadOnly(dir / "alt/schreibgeschuetzt.dbf");
  fs::create_directories(dir / "alt/ordner");
  struct Case {
    const char* path;
    bool result;
  } cases[] = {
      {"ALT/ARTIKEL.NSX", true},           {"alt/artikel.nsx", false},  // already gone
      {"alt/schreibgeschuetzt.dbf", true}, {"alt/ordner", false},      {"fehlt/x.dbf", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DeleteFile(dir / c.path), c.result) << c.path;
  EXPECT_EQ(Entries(dir / "alt"), std::vector<std::string>{"ordner"});
  EXPECT_FALSE(platform::DeleteFile(""));
}

TEST(SetAttributesNormalTest, GivesTheOwnerWritePermission) {
  TempDir dir;
  WriteFile(dir / "nur-lesen.dbf", "r");
  MakeReadOnly(dir / "nur-lesen.dbf");
  WriteFile(dir / "normal.dbf", "n");
  struct Case {
    const char* asked;
    const char* on_disk;
    bool result;
  } cases[] = {
      {"NUR-LESEN.DBF", "nur-lesen.dbf", true},
      {"normal.dbf", "normal.dbf", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SetAttributesNormal(dir / c.asked), c.result) << c.asked;
    // The asked name goes to the platform call, the exact one to std::filesystem, which does not
    // fold case itself.
    EXPECT_TRUE(OwnerWritable(dir / c.on_disk)) << c.asked;
  }
  EXPECT_FALSE(platform::SetAttributesNormal(dir / "fehlt.dbf"));
  EXPECT_FALSE(fs::exists(dir / "fehlt.dbf"));
}

TEST(ForceDirectoriesTest, CreatesMissingParentsAndStopsAtFiles) {
  struct Case {
    const char* asked;
    bool result;
    const char* folder_afterwards;  // checked with its exact spelling, or nullptr
    int error;                      // the system error a failure reports
  } cases[] = {
      {"daten", true, "daten", 0},
      {"DATEN/SICH", true, "daten/SICH", 0},  // the existing folder is used, the new one as given
      {"neu/a/b/c", true, "neu/a/b/c", 0},
      {"neu2/x/", true, "neu2/x", 0},
      {"datei", false, nullptr, ENOTDIR},        // a file with that name
      {"DATEI/unter", false, nullptr, ENOTDIR},  // a file in the way
      {"daten/Datei/unter", false, nullptr, ENOTDIR},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directories(dir / "daten");
    WriteFile(dir / "datei", "f");
    WriteFile(dir / "daten/datei", "f");
    int error = 0;
    EXPECT_EQ(platform::ForceDirectories(dir / c.asked, &error), c.result) << c.asked;
    // On success the variable has to be 0, so the cases also show that no error is left behind by
    // a folder that already existed.
    EXPECT_EQ(error, c.error) << c.asked;
    if (c.folder_afterwards) {
      EXPECT_TRUE(fs::is_directory(dir / c.folder_afterwards)) << c.asked;
      EXPECT_TRUE(platform::DirectoryExists(dir / c.asked)) << c.asked;
    }
    // Nothing was created beside the existing entries except the new tree.
    for (const std::string& name : Entries(dir.path())) {
      EXPECT_TRUE(name == "daten" || name == "datei" || name == "neu" || name == "neu2")
          << c.asked << ": " << name;
    }
    // The folder starts with datei alone; DATEN/SICH adds SICH and makes two, and the other cases
    // must leave it at one.
    EXPECT_EQ(Entries(dir / "daten").size(), std::string(c.asked) == "DATEN/SICH" ? 2u : 1u)
        << c.asked;
    EXPECT_TRUE(fs::is_regular_file(dir / "datei"));
  }
  EXPECT_FALSE(platform::ForceDirectories(""));
}

TEST(FileOperations, SameFileContentComparesEveryByte) {
  testing_support::TempDir dir;
  // The two large contents are 614400 bytes each and differ in the last byte alone, which a
  // comparison of sizes or of the first blocks would miss.
  const std::string big(600 * 1024, 'x');
  std::string changed_late = big;
  changed_late[big.size() - 1] = 'y';
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"", "", true},         {"abc", "abc", true}, {"abc", "abd", false},
      {"abc", "abcd", false}, {big, big, true},     {big, changed_late, false},
  };
  for (const Case& c : cases) {
    testing_support::WriteFile(dir / "a", c.a);
    testing_support::WriteFile(dir / "b", c.b);
    EXPECT_EQ(platform::SameFileContent(dir / "a", dir / "b"), c.same) << c.a.size();
  }
  EXPECT_FALSE(platform::SameFileContent(dir / "a", dir / "missing"));
}

TEST(ForceDirectoriesTest, AFolderWithoutWritePermissionReportsItsError) {
  TempDir dir;
  fs::create_directories(dir / "nur-lesen");
  // Read and execute let the owner list and enter the folder; creating sich in it needs the write
  // bit that is missing.
  fs::permissions(dir / "nur-lesen", fs::perms::owner_read | fs::perms::owner_exec);
  int error = 0;
  {
    testing_support::NoPermissionOverride ordinary_user;
    // The checks depend on the permissions being obeyed, which they are not for root; where
    // effective() is false they are skipped.
    if (ordinary_user.effective()) {
      EXPECT_FALSE(platform::ForceDirectories(dir / "nur-lesen/sich/M1", &error));
      EXPECT_EQ(error, EACCES);
    }
  }
  fs::permissions(dir / "nur-lesen", fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(dir / "nur-lesen/sich"));
}

}  // namespace
