// A process killed in the middle of a large sort, with runs written and one being written:
// its run files live in the system's temporary folder, where no later run of the program
// looks, so the system must take them away by itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/scattered_keys.h"
#include "support/temp_dir.h"
#include "support/temporary_folder.h"
#include "xbase/collation.h"
#include "xbase/tag_sorter.h"

namespace {

using testing_support::RunFiles;
using testing_support::TemporaryFolder;

TEST(TagSorterKillTest, AProcessKilledInTheMiddleOfASortLeavesNoRunFile) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "tmp");
  const TemporaryFolder temporary(dir / "tmp");
  // Killed after so many entries (a run holds 4,096): just after the first full part was
  // handed to the second thread (its run file exists, nothing is finished), with runs written
  // and the next one in hand, and in the merge after Sort().
  struct Stop {
    uint32_t added;
    bool sorted;
    int finished_runs;  // at least
  };
  for (const Stop stop : {Stop{4097, false, 0}, Stop{20000, false, 3}, Stop{30000, true, 6}}) {
    SCOPED_TRACE(std::to_string(stop.added) + (stop.sorted ? " sorted" : ""));
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipe_ends[0]);
      const auto bytes = std::make_shared<const xbase::Collation>();
      xbase::SortMemory memory;
      xbase::TagSorter sorter(200, false, *bytes, 1, 30000, memory, nullptr);
      testing_support::AddScatteredKeys(sorter, 200, stop.added, 30011u);
      if (stop.sorted) testing_support::SortAndTake(sorter, 100);
      // Tells the parent how many runs exist, then waits to be killed.
      const char runs = static_cast<char>(sorter.runs_written());
      if (write(pipe_ends[1], &runs, 1) != 1) _exit(2);
      pause();
      _exit(3);
    }
    close(pipe_ends[1]);
    char runs = 0;
    ASSERT_EQ(read(pipe_ends[0], &runs, 1), 1);
    close(pipe_ends[0]);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_GE(runs, stop.finished_runs) << "the child wrote fewer runs than the case needs";
    EXPECT_EQ(RunFiles(dir / "tmp"), 0u);
  }
}

}  // namespace
