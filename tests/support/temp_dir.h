// Temporary folders for tests and copies of the golden fixtures (tests/data/xbase/, read-only).
#pragma once

#include <string>

namespace testing_support {

// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// The folder of a golden fixture set (tests/data/xbase/), e.g. FixtureDir("mixed").
std::string FixtureDir(const std::string& set);

// Copies every file of a fixture set into `target` and makes the copies writable.
void CopyFixture(const std::string& set, const std::string& target);

// Writes `content` to a file, creating missing folders; reads a whole file.
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);

// Whether `text` holds `part` (protocol lines, messages).
inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// ASCII upper case, to state expected paths independently of the code under test.
inline std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace testing_support
