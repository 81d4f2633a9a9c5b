// Running a command line from a test (the tools are tested as the programs a user starts).
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace testing_support {

// The command's exit status, or -1 when it did not end normally.
inline int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `text` as one word of a shell command line (the test paths hold no quote).
inline std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

}  // namespace testing_support
