#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir() {
  // With '/' between the parts on every system, as the program writes paths.
  std::string pattern = (fs::temp_directory_path() / "vlup-test-XXXXXX").generic_string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Give every entry write permission first: tests make files and folders read-only.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string FixtureDir(const std::string& set) {
  return std::string(VLUP_SOURCE_DIR) + "/tests/data/xbase/" + set;
}

void CopyFixture(const std::string& set, const std::string& target) {
  fs::create_directories(target);
  for (const auto& entry : fs::directory_iterator(FixtureDir(set))) {
    const fs::path dest = fs::path(target) / entry.path().filename();
    fs::copy_file(entry.path(), dest, fs::copy_options::overwrite_existing);
    fs::permissions(dest, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
  }
}

// Paths are UTF-8 (as the program's); the library's path type carries them to the system.
static fs::path Utf8Path(const std::string& path) {
  return fs::path(std::u8string(path.begin(), path.end()));
}

void WriteFile(const std::string& path, const std::string& content) {
  fs::create_directories(Utf8Path(path).parent_path());
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
