// A test's work in a forked child process (the kill tests): the child writes its report
// through a pipe and may end itself with SIGKILL; the parent reads the report to the end and
// tells how the child ended.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace testing_support {

// Writes all of `text`; a pipe whose reader is gone ends the writing quietly (the parent
// then finds the report short and fails the test).
inline void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Reads until the writing end is closed.
inline std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

struct ChildOutcome {
  bool killed = false;          // ended by SIGKILL
  bool exited_cleanly = false;  // exit status 0
  std::string text;             // what the child wrote to its report
};

// Runs `body` in a child process with the writing end of the report pipe; its return value
// is the child's exit status. A fork that fails gives an outcome that is neither.
inline ChildOutcome RunInChild(const std::function<int(int report_fd)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int status = body(fds[1]);
    close(fds[1]);
    _exit(status);
  }
  close(fds[1]);
  ChildOutcome outcome;
  if (pid < 0) {
    close(fds[0]);
    return outcome;
  }
  outcome.text = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  outcome.exited_cleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return outcome;
}

}  // namespace testing_support
