// OS locks between components, and the whole-file replacement of CreateExec
// over an existing table and of Pack: the old table stays until the component closes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/file_system.h"
#include "support/faulty_file_system.h"
#include "support/old_table.h"
#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/nsx_index.h"
#include "xbase/table.h"

namespace fs = std::filesystem;

namespace {

using xbase::ErrorKind;
using xbase::Table;

ErrorKind KindOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const xbase::Error& e) {
    return e.kind();
  }
  return static_cast<ErrorKind>(-1);
}

using testing_support::FaultyFileSystem;
using testing_support::OpenTable;
using testing_support::WriteOldTable;

std::vector<std::string> Names(Table& t) {
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsString("NAME"));
  return out;
}

std::vector<std::string> LeftoverFiles(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".new") != std::string::npos || name.find(".pack") != std::string::npos ||
        name.find(".replace") != std::string::npos) {
      out.push_back(name);
    }
  }
  return out;
}

// ---- Locks ------------------------------------------------------------------------------------

TEST(TableLocks, ComponentsInOneProcessSeeEachOther) {
  testing_support::TempDir dir;
  WriteOldTable(dir.path(), 2);
  xbase::Environment env;
  Table a(env), b(env), c(env);
  struct Case {
    bool first_exclusive;
    bool second_exclusive;
    bool second_opens;
  };
  for (const Case& k : {Case{true, false, false}, Case{true, true, false}, Case{false, true, false},
                        Case{false, false, true}}) {
    OpenTable(a, dir.path(), "alt", k.first_exclusive);
    if (k.second_opens) {
      OpenTable(b, dir.path(), "ALT.dbf", k.second_exclusive);
      EXPECT_EQ(Names(b).size(), 2u);
      b.Close();
    } else {
      EXPECT_EQ(KindOf([&] { OpenTable(b, dir.path(), "ALT.dbf", k.second_exclusive); }),
                ErrorKind::InUse);
      EXPECT_FALSE(b.Active());
    }
    a.Close();
  }
  // Once closed, an exclusive open works again.
  OpenTable(c, dir.path(), "alt", true);
}

// ---- A replacement whose renames failed --------------------------------------------------------

// From its journal on a replacement is the new table, even when putting a file in place fails
// (a disk error, as a crash there): the next open puts it in place. Also on Windows, which
// renames over no file that is open, the open's own lock on the old data file included.
TEST(TableReplacement, TheNextOpenFinishesAReplacementWhoseRenameFailed) {
  testing_support::TempDir dir;
  WriteOldTable(dir.path(), 4);
  xbase::Environment env;
  Table t(env), other(env);
  t.SetDatabaseName(dir.path());
  t.SetTableName("alt.dbf");
  t.CreateNew(dir / "alt", xbase::kDriverNsx, 1);
  t.CreateField("NAME", "C", 20, 0);
  t.CreateExec();
  t.SetExclusive(true);
  t.Open();
  for (const char* name : {"neu1", "neu2"}) {
    t.Append();
    t.SetValue("NAME", name);
    t.Post();
  }
  FaultyFileSystem::Fault fault;
  fault.kinds = FaultyFileSystem::kRename;
  fault.fail_at = 1;
  fault.error = EIO;
  fault.path_part = "alt.dbf.new";
  FaultyFileSystem disk(fault);
  {
    platform::FileSystemScope scope(disk);
    EXPECT_EQ(KindOf([&] { t.Close(); }), ErrorKind::Io);
  }
  ASSERT_TRUE(disk.failed());
  EXPECT_FALSE(t.ReplacementPending());
  ASSERT_TRUE(fs::exists(dir / "alt.replace"));

  OpenTable(other, dir.path(), "alt", false);
  EXPECT_EQ(Names(other), (std::vector<std::string>{"neu1", "neu2"}));
  other.Close();
  EXPECT_FALSE(fs::exists(dir / "alt.smt"));
  EXPECT_TRUE(LeftoverFiles(dir.path()).empty());
}

// ---- CreateExec over an existing table
// -----------------------------------------------------------

TEST(TableReplacement, CreateExecKeepsTheOldTableUntilClose) {
  testing_support::TempDir dir;
  WriteOldTable(dir.path(), 4);
  xbase::NsxIndex::Create(dir / "alt.nsx");  // an index without tags
  const std::string old_dbf = testing_support::ReadFile(dir / "alt.dbf");
  const std::string old_smt = testing_support::ReadFile(dir / "alt.smt");

  xbase::Environment env;
  Table t(env), other(env);
  t.SetDatabaseName(dir.path());
  t.SetTableName("alt.dbf");
  auto define = [&] {
    t.CreateNew(dir / "alt", xbase::kDriverNsx, 2);
    t.CreateField("NAME", "C", 20, 0);
    t.CreateField("NR", "N", 4, 0);
  };
  // While someone has the table open, it cannot be created anew.
  OpenTable(other, dir.path(), "alt", false);
  define();
  EXPECT_EQ(KindOf([&] { t.CreateExec(); }), ErrorKind::InUse);
  EXPECT_FALSE(t.ReplacementPending());
  EXPECT_TRUE(LeftoverFiles(dir.path()).empty());
  other.Close();

  define();
  t.CreateExec();
  EXPECT_TRUE(t.ReplacementPending());
  // Meanwhile the table is in use for everybody else, and untouched on disk.
  EXPECT_EQ(KindOf([&] { OpenTable(other, dir.path(), "alt", false); }), ErrorKind::InUse);
  EXPECT_EQ(testing_support::ReadFile(dir / "alt.dbf"), old_dbf);

  // The component itself works on the new table.
  t.SetExclusive(true);
  t.Open();
  EXPECT_EQ(t.FieldCount(), 2);
  EXPECT_EQ(t.RecCount(), 0u);
  for (int i = 1; i <= 3; ++i) {
    t.Append();
    t.SetValue("NAME", "neu" + std::to_string(i));
    t.SetValue("NR", std::to_string(i));
    t.Post();
  }
  EXPECT_EQ(testing_support::ReadFile(dir / "alt.dbf"), old_dbf);
  EXPECT_EQ(testing_support::ReadFile(dir / "alt.smt"), old_smt);
  t.Close();
  EXPECT_FALSE(t.ReplacementPending());

  // The new set replaced the old one: no memo, no index, no long names any more.
  EXPECT_FALSE(fs::exists(dir / "alt.smt"));
  EXPECT_FALSE(fs::exists(dir / "alt.nsx"));
  EXPECT_FALSE(fs::exists(dir / "alt.lfn"));
  EXPECT_TRUE(LeftoverFiles(dir.path()).empty());
  OpenTable(other, dir.path(), "alt", false);
  EXPECT_EQ(Names(other), (std::vector<std::string>{"neu1", "neu2", "neu3"}));
  EXPECT_EQ(other.FieldWidth("NAME"), 20);
}

TEST(TableReplacement, AbandonKeepsTheOldTable) {
  testing_support::TempDir dir;
  WriteOldTable(dir.path(), 4);
  const std::string old_dbf = testing_support::ReadFile(dir / "alt.dbf");
  xbase::Environment env;
  Table t(env);
  t.CreateNew(dir / "alt", xbase::kDriverNsx, 1);
  t.CreateField("X", "C", 1, 0);
  t.CreateExec();
  OpenTable(t, dir.path(), "alt", true);
  t.Append();
  t.Post();
  t.AbandonReplacement();
  EXPECT_FALSE(t.Active());
  EXPECT_FALSE(t.ReplacementPending());
  EXPECT_TRUE(LeftoverFiles(dir.path()).empty());
  EXPECT_EQ(testing_support::ReadFile(dir / "alt.dbf"), old_dbf);
  OpenTable(t, dir.path(), "alt", false);
  EXPECT_EQ(Names(t), (std::vector<std::string>{"alt1", "alt2", "alt4"}));
  EXPECT_EQ(t.FieldName(2), "BemerkungLang");
}

TEST(TableReplacement, NewTableAppearsWhenTheComponentCloses) {
  testing_support::TempDir dir;
  xbase::Environment env;
  Table t(env), other(env);
  t.CreateNew(dir / "Neu", xbase::kDriverNsx, 1);
  t.CreateField("A", "C", 3, 0);
  t.CreateExec();
  EXPECT_FALSE(fs::exists(dir / "Neu.dbf"));
  // Being created, the table is in use for other components.
  EXPECT_EQ(KindOf([&] { OpenTable(other, dir.path(), "neu", false); }), ErrorKind::InUse);
  OpenTable(t, dir.path(), "NEU.DBF", false);  // another spelling finds the pending table
  t.Append();
  t.SetValue("A", std::string("x"));
  t.Close();
  EXPECT_TRUE(fs::exists(dir / "Neu.dbf"));
  OpenTable(other, dir.path(), "neu", false);
  EXPECT_EQ(other.RecCount(), 1u);
}

// ---- Pack ---------------------------------------------------------------------------------------

TEST(TablePack, RemovesDeletedRecordsAndCompactsMemosOnClose) {
  testing_support::TempDir dir;
  WriteOldTable(dir.path(), 9);
  const std::string old_dbf = testing_support::ReadFile(dir / "alt.dbf");
  const auto old_memo_size = fs::file_size(dir / "alt.smt");
  xbase::Environment env;
  Table t(env);
  EXPECT_EQ(KindOf([&] {
              OpenTable(t, dir.path(), "alt", false);
              t.Pack();
            }),
            ErrorKind::Usage);  // shared: not allowed
  OpenTable(t, dir.path(), "alt", true);
  t.Pack();
  EXPECT_TRUE(t.ReplacementPending());
  EXPECT_EQ(t.RecCount(), 6u);
  EXPECT_EQ(testing_support::ReadFile(dir / "alt.dbf"), old_dbf);
  // The packed table can be worked on before it replaces the old one.
  t.Go(6);
  t.Delete();
  t.Pack();
  EXPECT_EQ(t.RecCount(), 5u);
  t.Close();
  EXPECT_TRUE(LeftoverFiles(dir.path()).empty());
  EXPECT_LT(fs::file_size(dir / "alt.smt"), old_memo_size);

  env.Deleted = false;
  OpenTable(t, dir.path(), "alt", false);
  EXPECT_EQ(Names(t), (std::vector<std::string>{"alt1", "alt2", "alt4", "alt5", "alt7"}));
  for (t.First(); !t.Eof(); t.Next()) {
    const int i = std::stoi(t.AsString("NAME").substr(3));
    EXPECT_FALSE(t.Deleted());
    EXPECT_EQ(t.AsString("NOTIZ"),
              std::string(static_cast<size_t>(i) * 30, static_cast<char>('a' + i % 26)));
  }
  EXPECT_EQ(t.FieldName(2), "BemerkungLang");
}

TEST(TablePack, LeftoverTemporaryFilesAreRemovedOnOpen) {
  testing_support::TempDir dir;
  WriteOldTable(dir.path(), 3);
  const std::string old_dbf = testing_support::ReadFile(dir / "alt.dbf");
  testing_support::WriteFile(dir / "alt.dbf.new", "halb geschrieben");
  testing_support::WriteFile(dir / "alt.smt.pack", "halb");
  testing_support::WriteFile(dir / "alt.replace.tmp", "VLUP-REPL");
  xbase::Environment env;
  Table t(env);
  OpenTable(t, dir.path(), "alt", false);
  EXPECT_TRUE(LeftoverFiles(dir.path()).empty());
  EXPECT_EQ(testing_support::ReadFile(dir / "alt.dbf"), old_dbf);
  t.Close();
  // A damaged journal is never guessed at.
  testing_support::WriteFile(dir / "alt.replace", "VLUP-REPLACE 1\nR\talt.dbf.new\talt.dbf\n");
  EXPECT_EQ(KindOf([&] { OpenTable(t, dir.path(), "alt", false); }), ErrorKind::Corrupt);
}

}  // namespace

namespace {

// Whether the test may make symbolic links here (a Windows build under emulation or without
// the privilege for them may not): the link tests are skipped where it may not.
bool CanMakeLinks(const std::string& folder) {
  std::error_code ec;
  fs::create_symlink(folder + "/ziel", folder + "/verweis-probe", ec);
  if (ec) return false;
  fs::remove(folder + "/verweis-probe", ec);
  return true;
}

// The table "alt" in `shared`, reached through links in `local` (data, memo, long names).
void LinkTable(const std::string& shared, const std::string& local) {
  fs::create_directories(local);
  for (const char* ext : {".dbf", ".smt", ".lfn"}) {
    fs::create_symlink(shared + "/alt" + ext, local + "/alt" + ext);
  }
}

}  // namespace

// A pack through links replaces the files at the links' target; the links stay links, and the
// temporary files and the journal live beside the target, where the renames are atomic.
TEST(TablePack, ThroughLinksReplacesTheTargetAndKeepsTheLinks) {
  testing_support::TempDir dir;
  if (!CanMakeLinks(dir.path())) GTEST_SKIP() << "no symbolic links on this system";
  const std::string shared = dir / "shared";
  const std::string local = dir / "local";
  fs::create_directories(shared);
  WriteOldTable(shared, 6);
  LinkTable(shared, local);

  xbase::Environment env;
  Table t(env);
  OpenTable(t, local, "ALT.DBF", true);
  t.Pack();
  t.Close();

  for (const char* ext : {".dbf", ".smt", ".lfn"}) {
    EXPECT_TRUE(fs::is_symlink(local + "/alt" + ext)) << ext;
    EXPECT_FALSE(fs::is_symlink(shared + "/alt" + ext)) << ext;
  }
  Table direct(env);
  OpenTable(direct, shared, "alt", false);
  EXPECT_EQ(Names(direct), (std::vector<std::string>{"alt1", "alt2", "alt4", "alt5"}));
  EXPECT_EQ(direct.RecCount(), 4u);
  EXPECT_TRUE(LeftoverFiles(shared).empty());
  EXPECT_TRUE(LeftoverFiles(local).empty());
}

// Where the links do not make up one table, replacing would turn a link into a file of its own
// or leave a companion behind: the replacement is refused and nothing changes.
TEST(TablePack, RefusedWhereTheLinksDoNotMakeUpOneTable) {
  struct Case {
    const char* name;
    std::function<void(const std::string& shared, const std::string& local)> arrange;
  };
  const Case cases[] = {
      {"a memo file of its own beside the data file's link",
       [](const std::string& shared, const std::string& local) {
         LinkTable(shared, local);
         fs::remove(local + "/alt.smt");
         fs::copy_file(shared + "/alt.smt", local + "/alt.smt");
       }},
      {"a memo link to another table",
       [](const std::string& shared, const std::string& local) {
         LinkTable(shared, local);
         fs::remove(local + "/alt.smt");
         fs::copy_file(shared + "/alt.smt", shared + "/anders.smt");
         fs::create_symlink(shared + "/anders.smt", local + "/alt.smt");
       }},
      {"a linked companion beside a data file of its own",
       [](const std::string& shared, const std::string& local) {
         fs::create_directories(local);
         for (const char* ext : {".dbf", ".lfn"}) {
           fs::copy_file(shared + "/alt" + ext, local + "/alt" + ext);
         }
         fs::create_symlink(shared + "/alt.smt", local + "/alt.smt");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    if (!CanMakeLinks(dir.path())) GTEST_SKIP() << "no symbolic links on this system";
    const std::string shared = dir / "shared";
    const std::string local = dir / "local";
    fs::create_directories(shared);
    WriteOldTable(shared, 6);
    c.arrange(shared, local);
    const auto snapshot = [&] {
      // Every entry: whether it is a link, and the bytes it reads as.
      std::vector<std::pair<std::string, std::string>> files;
      for (const std::string& folder : {shared, local}) {
        for (const auto& e : fs::directory_iterator(folder)) {
          files.emplace_back(e.path().string(), (fs::is_symlink(e.path()) ? "L" : "F") +
                                                    testing_support::ReadFile(e.path().string()));
        }
      }
      std::sort(files.begin(), files.end());
      return files;
    };
    const auto before = snapshot();

    xbase::Environment env;
    Table t(env);
    OpenTable(t, local, "alt", true);
    EXPECT_EQ(KindOf([&] { t.Pack(); }), ErrorKind::Usage);
    t.Close();
    EXPECT_EQ(snapshot(), before);
  }
}
