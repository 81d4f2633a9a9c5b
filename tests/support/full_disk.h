// A small file system of its own, mounted over a test folder and filled up, for the tests of
// a full disk. Only the superuser may mount one; tests skip when mounted() is false.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// A small file system of its own, filled up; only the superuser may mount one.
class FullDisk {
 public:
  explicit FullDisk(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directories(folder);
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~FullDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Writes a filler file until the file system refuses another byte.
  void Fill() {
    std::ofstream filler(folder_ + "/fueller", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
    // Whatever a smaller write still fits.
    filler.clear();
    while (filler.put('x') && filler.flush()) {
    }
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace testing_support
