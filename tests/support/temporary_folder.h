// The system's temporary folder of this process pointed at a folder of a test, and the run
// files the tag sort has there (named vlup-sortierlauf-*).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

// The temporary folder of this process, pointed at a folder of the test while it lives.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& folder) {
    const char* old = std::getenv(kVariable);
    if (old != nullptr) old_ = old;
    Set(folder);
  }
  ~TemporaryFolder() { Set(old_); }

 private:
#ifdef _WIN32
  static constexpr const char* kVariable = "TMP";
  static void Set(const std::string& value) {
    _putenv_s(kVariable, value.c_str());
  }
#else
  static constexpr const char* kVariable = "TMPDIR";
  static void Set(const std::string& value) {
    if (value.empty()) {
      unsetenv(kVariable);
    } else {
      setenv(kVariable, value.c_str(), 1);
    }
  }
#endif
  std::string old_;
};

// The run files of the tag sort in `folder`: those with a name there, and on Linux also those
// this process holds open without a name (a run file loses its name as soon as it is created,
// so that a killed process leaves none behind; /proc shows it as "<path> (deleted)").
inline size_t RunFiles(const std::string& folder) {
  const std::string prefix = "vlup-sortierlauf-";
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    n += e.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
  }
#ifdef __linux__
  const std::string unnamed = std::filesystem::canonical(folder).string() + "/" + prefix;
  std::error_code error;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code unreadable;
    const std::string target = std::filesystem::read_symlink(e.path(), unreadable).string();
    const std::string deleted = " (deleted)";
    if (!unreadable && target.rfind(unnamed, 0) == 0 && target.size() > deleted.size() &&
        target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0) {
      ++n;
    }
  }
#endif
  return n;
}

}  // namespace testing_support
