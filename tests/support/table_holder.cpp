// The second process of TableHolder (declared in xbase_tables.h), made with fork().
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/xbase_tables.h"
#include "xbase/environment.h"

namespace testing_support {

TableHolder::TableHolder(const std::string& folder, const std::string& file) {
  int ready[2];
  int release[2];
  if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
  child_ = fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    close(ready[0]);
    close(release[1]);
    char answer = 'R';
    try {
      xbase::Environment env;
      xbase::Table table(env);
      table.SetDatabaseName(folder);
      table.SetTableName(file);
      table.SetExclusive(true);
      table.Open();
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      char byte;
      while (read(release[0], &byte, 1) > 0) {
      }
    } catch (...) {
      answer = 'E';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
    }
    _exit(0);  // no destructors: the lock goes with the process
  }
  close(ready[1]);
  close(release[0]);
  release_fd_ = release[1];
  char answer = 0;
  const ssize_t n = read(ready[0], &answer, 1);
  close(ready[0]);
  if (n != 1 || answer != 'R') {
    close(release_fd_);
    release_fd_ = -1;
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    throw std::runtime_error("the second process could not open " + folder + "/" + file);
  }
}

TableHolder::~TableHolder() {
  if (release_fd_ >= 0) close(release_fd_);
  release_fd_ = -1;
  if (child_ > 0) {
    int status = 0;
    waitpid(child_, &status, 0);
  }
  child_ = -1;
}

}  // namespace testing_support
