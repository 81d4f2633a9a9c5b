// Existence tests, copy, delete, attributes and folder creation on Windows, on real temporary
// folders: the same contracts as on POSIX, with Windows' read-only attribute, its own
// case-insensitive names, both separators and drive letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "platform/fs.h"
#include "platform/windows_system.h"
#include "support/temp_dir.h"
#include "support/xbase_tables.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// UTF-8 text <-> the library's path type.
fs::path Path(const std::string& text) {
  // The bytes are passed on as char8_t so that fs::path takes them as UTF-8; from a plain
  // std::string Windows would read them in the active code page.
  return fs::path(std::u8string(text.begin(), text.end()));
}
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Reads a file by way of platform::File, so that a name is resolved by the code under test and not
// by the test's own helper. A file that cannot be opened or measured gives "?", which an empty
// file cannot be mistaken for.
std::string ReadThrough(const std::string& path) {
  platform::File file;
  uint64_t size = 0;
  if (!file.Open(path, platform::OpenMode::ReadOnly) || !file.Size(&size)) return "?";
  std::string content(size, '\0');
  size_t got = 0;
  file.ReadAt(0, content.data(), content.size(), &got);
  return content.substr(0, got);
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Path(folder))) {
    names.push_back(Utf8(e.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// For a missing file Windows returns INVALID_FILE_ATTRIBUTES, which has all bits set, so a test
// that an attribute is 0 fails instead of passing by accident.
DWORD AttributesOf(const std::string& path) {
  return ::GetFileAttributesW(platform::windows::WidePath(path).c_str());
}

// SetFileAttributesW sets the whole group of attributes, so the archive bit is named along with
// read-only. The ASSERT needs a void function and, on failure, ends this helper and not the test
// calling it.
void MakeReadOnly(const std::string& path) {
  ASSERT_TRUE(::SetFileAttributesW(platform::windows::WidePath(path).c_str(),
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
}

// The same folder written with backslashes only.
std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST(ExistsTest, FilesAndFoldersInAnyCaseWithEitherSeparator) {
  TempDir dir;
  WriteFile(dir / "Daten/artikel.dbf", "a");
  struct Case {
    const char* path;
    bool file, folder;
  } cases[] = {
      {"Daten/artikel.dbf", true, false},
      {"DATEN\\ARTIKEL.DBF", true, false},
      {"daten", false, true},
      {"DATEN/", false, true},
      {"daten\\", false, true},
      {"daten/fehlt.dbf", false, false},
      {"fehlt/artikel.dbf", false, false},
      {"daten/artikel.dbf/x", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FileExists(dir / c.path), c.file) << c.path;
    EXPECT_EQ(platform::DirectoryExists(dir / c.path), c.folder) << c.path;
    // The whole path is rewritten here, temporary folder included, so a case such as DATEN/ is
    // also asked for with no forward slash at all.
    EXPECT_EQ(platform::FileExists(Backslashed(dir / c.path)), c.file) << c.path;
  }
  EXPECT_FALSE(platform::FileExists(""));
  EXPECT_FALSE(platform::DirectoryExists(""));
  // What the user is shown: the spelling on disk, the separators as given.
  EXPECT_EQ(platform::ResolvePath(dir / "DATEN\\ARTIKEL.DBF"),
            platform::ResolvePath(dir.path()) + "/Daten\\artikel.dbf");
}

TEST(PathTest, UnicodeNamesReachTheSystemAndComeBack) {
  TempDir dir;
  // The name mixes umlauts, ß and €; the euro sign lies outside Latin-1, so a conversion through
  // that character set would lose it.
  const std::string name = "Müller-Straße ÄÖÜ €.dbf";
  platform::File file;
  ASSERT_TRUE(file.Open(dir / name, platform::OpenMode::CreateNew));
  ASSERT_TRUE(file.WriteAt(0, "xy", 2));
  file.Close();
  // Created through platform::File and listed through std::filesystem: the same bytes coming back
  // means that the name reached the disk as Unicode and not as bytes read in a code page.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{name});
  // The umlauts change case both ways (ü to Ü, ÄÖÜ to äöü), while ß stays the same in the two
  // spellings.
  EXPECT_TRUE(platform::FileExists(dir / "MÜLLER-STRAßE äöü €.DBF"));
  ASSERT_TRUE(platform::CopyFile(dir / name, dir / "Kopie ä.dbf", false));
  EXPECT_EQ(ReadThrough(dir / "KOPIE Ä.DBF"), "xy");
}

TEST(PathTest, DriveLettersAndBothSeparatorsNameTheSameFolder) {
  TempDir dir;
  const std::string absolute = fs::absolute(dir.path()).string();
  // Guards the index and the substr calls below, which take the first three characters as drive
  // letter, colon and separator, such as C:\.
  ASSERT_GE(absolute.size(), 3u);
  ASSERT_EQ(absolute[1], ':') << absolute;  // the temporary folder lies on a drive
  WriteFile(dir / "a/b/c.txt", "drei");
  for (const std::string& path :
       {absolute + "\\a\\b\\c.txt", absolute + "/a/b/c.txt", absolute + "\\a/b\\c.txt"}) {
    EXPECT_TRUE(platform::FileExists(path)) << path;
    EXPECT_TRUE(platform::SameFileContent(path, dir / "a/b/c.txt")) << path;
  }
  int error = 0;
  EXPECT_TRUE(platform::ForceDirectories(absolute + "\\neu\\x/y", &error)) << error;
  EXPECT_TRUE(fs::is_directory(dir / "neu/x/y"));
  // The drive root itself exists and is never created.
  EXPECT_TRUE(platform::ForceDirectories(absolute.substr(0, 3), &error));
  // The separator matters: on Windows C: alone means the current folder of that drive, and C:/ its
  // root.
  EXPECT_TRUE(platform::DirectoryExists(absolute.substr(0, 2) + "/"));
}

// The same decisions as on POSIX, without the spelling on disk: the checks take the content and
// the number of entries, and the target is read back under the name asked for, which Windows
// resolves in either case.
TEST(CopyFileTest, CopiesNewAndExistingTargets) {
  struct Case {
    const char* name;
    const char* existing;  // content of a target that is there before, or nullptr
    const char* target;    // the name asked for
    bool fail_if_exists;
    bool result;
    const char* content;  // the target's content afterwards
  } cases[] = {
      {"new target", nullptr, "neu.dbf", false, true, "QUELLE"},
      {"new target, fail_if_exists", nullptr, "neu.dbf", true, true, "QUELLE"},
      {"replaced", "ALT UND LAENGER", "ziel.dbf", false, true, "QUELLE"},
      {"kept", "ALT UND LAENGER", "ziel.dbf", true, false, "ALT UND LAENGER"},
      {"replaced in other case", "ALT", "ZIEL.DBF", false, true, "QUELLE"},
      {"kept in other case", "ALT", "ZIEL.DBF", true, false, "ALT"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "q/quelle.dbf", "QUELLE");
    fs::create_directories(dir / "z");
    if (c.existing) WriteFile(dir / "z/ziel.dbf", c.existing);

    EXPECT_EQ(
        platform::CopyFile(dir / "Q\\QUELLE.DBF", dir / "z" + "/" + c.target, c.fail_if_exists),
        c.result)
        << c.name;
    ASSERT_EQ(Entries(dir / "z").size(), 1u) << c.name;  // no temporary file left
    EXPECT_EQ(ReadFile(dir / "z" + "/" + c.target), c.content) << c.name;
    EXPECT_EQ(ReadFile(dir / "q/quelle.dbf"), "QUELLE") << c.name;
  }
}

TEST(CopyFileTest, CopiesLargeFilesExactly) {
  TempDir dir;
  std::string content;
  for (unsigned i = 0; i < 300000; ++i) content.push_back(static_cast<char>((i * 7919u) >> 3));
  WriteFile(dir / "gross.bin", content);
  ASSERT_TRUE(platform::CopyFile(dir / "gross.bin", dir / "kopie.bin", false));
  EXPECT_EQ(ReadFile(dir / "kopie.bin"), content);
  // The copy is an ordinary file, not the hidden temporary file it was written as.
  EXPECT_EQ(AttributesOf(dir / "kopie.bin") & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// A long copy and a long comparison tell their progress after every megabyte and at the end,
// so that a window can stay alive during them; the result is the same as without.
TEST(CopyFileTest, LongCopiesAndComparisonsTellTheirProgress) {
  TempDir dir;
  std::string content;
  for (unsigned i = 0; i < 3700000; ++i) content.push_back(static_cast<char>((i * 7919u) >> 5));
  WriteFile(dir / "gross.bin", content);
  const uint64_t size = content.size();
  std::vector<std::pair<uint64_t, uint64_t>> calls;
  const platform::FileProgress record = [&](uint64_t done, uint64_t total) {
    calls.emplace_back(done, total);
  };
  // Shared by the copy and the comparison, which append to the same list; it is emptied at the end
  // so that the next run starts from nothing.
  const auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    ASSERT_GE(calls.size(), 4u);  // three megabytes and the end
    uint64_t last = 0;
    for (const auto& [done, total] : calls) {
      EXPECT_EQ(total, size);
      EXPECT_GT(done, last);
      // With steps of at most 1048576 + 65536 = 1114112 bytes, three reports reach 3342336 at
      // most, so 3700000 needs a fourth.
      EXPECT_LE(done - last, (uint64_t{1} << 20) + 65536);
      last = done;
    }
    EXPECT_EQ(calls.back().first, size);
    calls.clear();
  };
  ASSERT_TRUE(platform::CopyFile(dir / "gross.bin", dir / "KOPIE.BIN", false, record));
  EXPECT_EQ(ReadFile(dir / "kopie.bin"), content);
  check("copy");
  EXPECT_TRUE(platform::SameFileContent(dir / "gross.bin", dir / "kopie.bin", record));
  check("comparison");
  // One bit changes and the size stays, so only reading the content can tell. Byte 2500000 lies in
  // the third megabyte, past two full ones (2097152 bytes), so a comparison that looks at the
  // beginning alone would miss it.
  content[2500000] ^= 1;
  WriteFile(dir / "kopie.bin", content);
  // No check() follows: a comparison that finds a difference need not run to the end, so its last
  // report is not held to the full size.
  EXPECT_FALSE(platform::SameFileContent(dir / "gross.bin", dir / "kopie.bin", record));
}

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
      {"source is a folder", "ordner", "z/ziel.dbf"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "quelle.dbf", "QUELLE");
    fs::create_directories(dir / "ordner");
    WriteFile(dir / "z/ziel.dbf", "ALT");
    fs::create_directories(dir / "z/ordner");

    EXPECT_FALSE(platform::CopyFile(dir / c.source, dir / c.target, false)) << c.name;
    EXPECT_EQ(Entries(dir / "z"), (std::vector<std::string>{"ordner", "ziel.dbf"})) << c.name;
    EXPECT_EQ(ReadFile(dir / "z/ziel.dbf"), "ALT") << c.name;
    EXPECT_TRUE(Entries(dir / "z/ordner").empty()) << c.name;
  }
}

// The read-only attribute as Windows reports it: the copy refuses the target until the
// attributes are set to normal.
TEST(CopyFileTest, ReadOnlyTargetIsReplacedOnlyAfterAttributesAreNormal) {
  TempDir dir;
  WriteFile(dir / "neu.exe", "NEU");
  WriteFile(dir / "veldra.exe", "ALT");
  MakeReadOnly(dir / "veldra.exe");

  EXPECT_FALSE(platform::CopyFile(dir / "neu.exe", dir / "VELDRA.EXE", false));
  EXPECT_EQ(ReadFile(dir / "veldra.exe"), "ALT");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"neu.exe", "veldra.exe"}));

  EXPECT_TRUE(platform::SetAttributesNormal(dir / "VELDRA.EXE"));
  EXPECT_EQ(AttributesOf(dir / "veldra.exe") & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_TRUE(platform::CopyFile(dir / "neu.exe", dir / "VELDRA.EXE", false));
  EXPECT_EQ(ReadFile(dir / "veldra.exe"), "NEU");
  EXPECT_FALSE(platform::SetAttributesNormal(dir / "fehlt.dbf"));
}

// ARTIKEL.DBF and artikel.dbf are one file here. Opening the target for a fresh start before the
// source is read would empty both, so the content check is what counts.
TEST(CopyFileTest, ASourceCopiedOntoItselfStaysIntact) {
  TempDir dir;
  WriteFile(dir / "artikel.dbf", "INHALT");
  EXPECT_TRUE(platform::CopyFile(dir / "artikel.dbf", dir / "ARTIKEL.DBF", false));
  EXPECT_FALSE(platform::CopyFile(dir / "artikel.dbf", dir / "ARTIKEL.DBF", true));
  EXPECT_EQ(ReadFile(dir / "artikel.dbf"), "INHALT");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"artikel.dbf"});
}

TEST(DeleteFileTest, DeletesFilesOnlyInAnyCase) {
  TempDir dir;
  WriteFile(dir / "alt/artikel.nsx", "i");
  fs::create_directories(dir / "alt/ordner");
  struct Case {
    const char* path;
    bool result;
  } cases[] = {
      {"ALT\\ARTIKEL.NSX", true},
      {"alt/artikel.nsx", false},  // already gone
      {"alt/ordner", false},
      {"fehlt/x.dbf", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DeleteFile(dir / c.path), c.result) << c.path;
  EXPECT_EQ(Entries(dir / "alt"), std::vector<std::string>{"ordner"});
}

// Each failing case meets a file, either as the last part (datei) or as a parent (DATEI/unter),
// and both report ENOTDIR; on success the error has to be 0.
TEST(ForceDirectoriesTest, CreatesMissingParentsAndStopsAtFiles) {
  struct Case {
    const char* asked;
    bool result;
    const char* folder_afterwards;
    int error;
  } cases[] = {
      {"daten", true, "daten", 0},
      {"DATEN\\SICH", true, "daten/SICH", 0},
      {"neu/a\\b/c", true, "neu/a/b/c", 0},
      {"neu2/x/", true, "neu2/x", 0},
      {"datei", false, nullptr, ENOTDIR},
      {"DATEI/unter", false, nullptr, ENOTDIR},
      {"daten/Datei/unter", false, nullptr, ENOTDIR},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directories(dir / "daten");
    WriteFile(dir / "datei", "f");
    WriteFile(dir / "daten/datei", "f");
    int error = 0;
    EXPECT_EQ(platform::ForceDirectories(dir / c.asked, &error), c.result) << c.asked;
    EXPECT_EQ(error, c.error) << c.asked;
    if (c.folder_afterwards) {
      EXPECT_TRUE(fs::is_directory(dir / c.folder_afterwards)) << c.asked;
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "datei"));
  }
  EXPECT_FALSE(platform::ForceDirectories(""));
}

TEST(FileTest, LocksAreWholeFileAndLeaveTheDataReadableAndWritable) {
  TempDir dir;
  WriteFile(dir / "t.dbf", "0123456789");
  // Three separate opens in one process: that they get in each other's way shows that a lock
  // belongs to the open and not to the process.
  platform::File holder, writer, other;
  ASSERT_TRUE(holder.Open(dir / "t.dbf", platform::OpenMode::ReadOnly));
  ASSERT_TRUE(writer.Open(dir / "T.DBF", platform::OpenMode::ReadWrite));
  ASSERT_TRUE(other.Open(dir / "t.dbf", platform::OpenMode::ReadOnly));
  // Lock(true) asks for the exclusive lock, Lock(false) for a shared one; while the first is held
  // both are Busy for another open.
  ASSERT_EQ(holder.Lock(true), platform::LockResult::Locked);
  EXPECT_EQ(other.Lock(false), platform::LockResult::Busy);
  EXPECT_EQ(other.Lock(true), platform::LockResult::Busy);
  // The lock lies beyond the data: every open still reads and writes it.
  ASSERT_TRUE(writer.WriteAt(2, "ab", 2));
  char buffer[10];
  size_t got = 0;
  ASSERT_TRUE(other.ReadAt(0, buffer, sizeof buffer, &got));
  EXPECT_EQ(std::string(buffer, got), "01ab456789");
  uint64_t size = 0;
  ASSERT_TRUE(other.Size(&size));
  // The two bytes written at offset 2 replaced 2 and 3 and left the length at ten, so neither the
  // write nor the lock has made the file longer.
  EXPECT_EQ(size, 10u);
  // Closing gives up the lock without a separate unlock, so the next two opens can share it.
  holder.Close();
  EXPECT_EQ(other.Lock(false), platform::LockResult::Locked);
  EXPECT_EQ(writer.Lock(false), platform::LockResult::Locked);  // shared locks share
  EXPECT_EQ(holder.Open(dir / "t.dbf", platform::OpenMode::ReadOnly), true);
  // Two shared locks are still held by other and writer, so the exclusive one is refused.
  EXPECT_EQ(holder.Lock(true), platform::LockResult::Busy);
  EXPECT_TRUE(holder.IsSameFileAs(dir / "T.DBF"));
  EXPECT_FALSE(holder.IsSameFileAs(dir / "fehlt.dbf"));
}

TEST(FileTest, OpenTruncateSyncAndTheirErrors) {
  TempDir dir;
  platform::File file;
  ASSERT_TRUE(file.Open(dir / "neu.dbf", platform::OpenMode::CreateNew));
  // Writing one byte at offset 100 of an empty file stretches it to 101 bytes; Truncate then cuts
  // back to 10.
  ASSERT_TRUE(file.WriteAt(100, "x", 1));
  uint64_t size = 0;
  ASSERT_TRUE(file.Size(&size));
  EXPECT_EQ(size, 101u);
  ASSERT_TRUE(file.Truncate(10));
  ASSERT_TRUE(file.Size(&size));
  EXPECT_EQ(size, 10u);
  EXPECT_TRUE(file.Sync());
  file.Close();
  platform::File reader;  // a file opened for reading is flushed too
  ASSERT_TRUE(reader.Open(dir / "neu.dbf", platform::OpenMode::ReadOnly));
  EXPECT_TRUE(reader.Sync());

  struct Case {
    std::string path;
    platform::OpenMode mode;
    // An errno value, also on Windows, so that callers compare the same codes on both systems.
    int error;
  } cases[] = {
      {dir / "neu.dbf", platform::OpenMode::CreateNew, EEXIST},
      {dir / "fehlt.dbf", platform::OpenMode::ReadOnly, ENOENT},
      {dir / "fehlt/x.dbf", platform::OpenMode::CreateNew, ENOENT},
      {dir.path(), platform::OpenMode::ReadOnly, EISDIR},
  };
  for (const Case& c : cases) {
    platform::File f;
    EXPECT_FALSE(f.Open(c.path, c.mode)) << c.path;
    EXPECT_EQ(f.error(), c.error) << c.path;
  }
}

// Closing a large file deleted while open: the lock goes with the close, and once Close()
// returns its name is free for a new file (a close left to the background must not keep a
// pending deletion's name alive).
TEST(FileTest, ALargeFileDeletedWhileOpenIsGoneWhenItsCloseReturns) {
  TempDir dir;
  const std::string path = dir / "gross.dbf";
  // The second size is 40 * 1048576 = 41943040 bytes; the same path is used for both, so the
  // second round also depends on the first leaving the name free.
  for (const uint64_t size : {uint64_t{100}, uint64_t{40} << 20}) {
    SCOPED_TRACE(size);
    platform::File file;
    ASSERT_TRUE(file.Open(path, platform::OpenMode::CreateNew));
    ASSERT_TRUE(file.Truncate(size));
    ASSERT_TRUE(file.WriteAt(size - 1, "x", 1));
    ASSERT_EQ(file.Lock(true), platform::LockResult::Locked);
    int error = 0;
    ASSERT_TRUE(platform::RemoveFileIfExists(path, &error)) << error;
    file.Close();
    platform::File again;
    // CreateNew fails while the name is still taken. Windows can hold a deleted file's name until
    // its last handle is closed, so success shows that the handle is gone when Close() returns.
    ASSERT_TRUE(again.Open(path, platform::OpenMode::CreateNew)) << again.error();
    EXPECT_EQ(again.Lock(true), platform::LockResult::Locked);
    again.Close();
    ASSERT_TRUE(platform::RemoveFileIfExists(path, &error)) << error;
  }
}

// Windows renames over no file that a program has open; the replacement asks first.
TEST(ReplaceTest, AFileAnotherOpenHoldsCannotBeReplacedUntilItIsClosed) {
  TempDir dir;
  WriteFile(dir / "t.dbf", "ALT");
  WriteFile(dir / "t.dbf.new", "NEU");
  int error = 0;
  // Nothing of that name stands in the way, so a missing target counts as replaceable.
  EXPECT_TRUE(platform::CanReplaceFile(dir / "fehlt.dbf", &error));
  {
    platform::File open;
    ASSERT_TRUE(open.Open(dir / "t.dbf", platform::OpenMode::ReadOnly));
    EXPECT_FALSE(platform::CanReplaceFile(dir / "T.DBF", &error));
    // An open file gives EBUSY and a read-only one, further down, EACCES, so callers can tell a
    // file in use from a protected one.
    EXPECT_EQ(error, EBUSY);
    EXPECT_FALSE(platform::RenameReplacing(dir / "t.dbf.new", dir / "t.dbf", &error));
    EXPECT_EQ(ReadFile(dir / "t.dbf"), "ALT");
  }
  // By now the block has closed its handle, so the refusal comes from the attribute alone.
  MakeReadOnly(dir / "t.dbf");
  EXPECT_FALSE(platform::CanReplaceFile(dir / "t.dbf", &error));
  EXPECT_EQ(error, EACCES);
  ASSERT_TRUE(platform::SetAttributesNormal(dir / "t.dbf"));
  EXPECT_TRUE(platform::CanReplaceFile(dir / "t.dbf", &error));
  // A file open in this process with sharing may be the source of a rename.
  platform::File source;
  ASSERT_TRUE(source.Open(dir / "t.dbf.new", platform::OpenMode::ReadOnly));
  ASSERT_TRUE(platform::RenameReplacing(dir / "t.dbf.new", dir / "t.dbf", &error)) << error;
  EXPECT_EQ(ReadFile(dir / "t.dbf"), "NEU");
  // The rename took t.dbf.new away; a copy would have left two names.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"t.dbf"});
  // A file that is missing already is a success here, unlike with DeleteFile.
  EXPECT_TRUE(platform::RemoveFileIfExists(dir / "fehlt.dbf", &error));
  EXPECT_TRUE(platform::SyncFolder(dir.path(), &error));
  EXPECT_FALSE(platform::SyncFolder(dir / "fehlt", &error));
}

TEST(ProgramTest, OwnFolderAndFileName) {
  const std::string file = platform::ProgramFile();
  EXPECT_EQ(file.substr(file.size() - 4), ".exe") << file;
  EXPECT_EQ(file.find('\\'), std::string::npos) << file;
  // ProgramDir() has to come without a separator at its end, since exactly one is added here. Path
  // and Utf8 keep a program name with umlauts intact.
  EXPECT_EQ(platform::ProgramDir() + "/" + Utf8(Path(file).filename()), file);
  EXPECT_TRUE(platform::DirectoryExists(platform::ProgramDir()));
  EXPECT_EQ(platform::ProgramFileName("vlup"), "vlup.exe");
}

}  // namespace
