// Text through a pipe between a test and the child process it forked (the kill tests): the
// child writes its report, the parent reads it to the end once the child is gone.
#pragma once

#include <unistd.h>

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

}  // namespace testing_support
