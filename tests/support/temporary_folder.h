// The system's temporary folder of this process pointed at a folder of a test, and the run
// files the tag sort leaves there (named vlup-sortierlauf-*).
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

inline size_t RunFiles(const std::string& folder) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    n += e.path().filename().string().rfind("vlup-sortierlauf-", 0) == 0 ? 1 : 0;
  }
  return n;
}

}  // namespace testing_support
