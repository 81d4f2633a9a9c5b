// A price run killed after some of a supplier's files were rebuilt and before their marks
// reached the list of own writes (the list is written once per supplier): every file is either
// its old or its new version, the backup of the delivery survives, and the next run counts the
// rebuilt files as changed ones, backing them up again beside the delivery's backup.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "price_setup.h"
#include "support/index_probe.h"
#include "xbase/replacement.h"

namespace {

using prices_test::PriceRun;
using prices_test::RowOf;
using testing_support::ReadFile;
using testing_support::ReadTable;

namespace fs = std::filesystem;

std::string g_kill_when_present;  // the child kills itself at a step once this file exists

void KillWhenPresent(xbase::ReplacementStep) {
  if (fs::exists(g_kill_when_present)) raise(SIGKILL);
}

struct KillPoint {
  const char* name;
  const char* file;  // killed at the first replacement step once this file exists
};

TEST(OwnWritesCrash, ARunKilledBeforeTheListIsWrittenLosesNoBackup) {
  const std::vector<KillPoint> points = {
      // ABzu.dbf (family four) is in place; the file of family five is being put in place.
      {"during the next file's replacement", "AB6kopf.dbf.new"},
      // Every file of AB but the last is in place.
      {"during the supplier's last file", "AB6ord.dbf.new"},
  };
  for (const KillPoint& point : points) {
    SCOPED_TRACE(point.name);
    PriceRun t;
    if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
      GTEST_SKIP() << testing_support::kNoIndexYet;
    }
    t.run.protocol.SetFile(t.data() + "/struprot.txt");
    t.Suppliers({"AB"});
    std::vector<testing_support::Column> columns = prices_test::CentralColumns("GLZU");
    std::vector<testing_support::Row> rows;
    for (int i = 1; i <= 3; ++i)
      rows.push_back(RowOf(columns, {{"CODE", "Z" + std::to_string(i)}}));
    testing_support::WriteTable(t.prices(), "ABzu", {columns, rows, {1}, {}});
    const std::string delivered = ReadFile(t.prices() + "/ABzu.dbf");

    g_kill_when_present = t.prices() + "/" + point.file;
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      xbase::SetReplacementStepHook(KillWhenPresent);
      try {
        t.Reorganise();
      } catch (...) {
      }
      _exit(0);  // not killed: the test below fails on the exit status
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The killed run: ABzu.dbf rebuilt, its backup the delivery, the list without its mark.
    EXPECT_EQ(ReadFile(t.backups() + "/ABzu.dbf"), delivered);
    EXPECT_EQ(ReadTable(t.prices(), "ABzu.dbf").ColumnValues("CODE"),
              (std::vector<std::string>{"Z1", "Z3"}));
    EXPECT_FALSE(fs::exists(t.backups() + "/neuaufbau.lst"));

    t.Reorganise();
    EXPECT_EQ(ReadFile(t.backups() + "/ABzu_1.dbf"), delivered);
    EXPECT_EQ(ReadTable(t.prices(), "ABzu.dbf").ColumnValues("CODE"),
              (std::vector<std::string>{"Z1", "Z3"}));
    EXPECT_TRUE(testing_support::Contains(
        t.Protocol(),
        "preise/ABzu.dbf: geändert seit der letzten Sicherung; die bisherige "
        "Sicherung bleibt als ABzu_1.dbf erhalten"));
    const std::string list = ReadFile(t.backups() + "/neuaufbau.lst");
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 18) << list;
    for (const std::string& file : t.PriceFiles()) {
      EXPECT_EQ(file.find(".new"), std::string::npos) << file;
    }
    EXPECT_TRUE(t.Shown().empty());
  }
}

}  // namespace
