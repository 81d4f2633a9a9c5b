// A private folder for the fuzz targets that need real files: one per process, under /dev/shm
// where it exists (no disk traffic), removed at exit.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// Kept on the heap so that it outlives the clean-up at exit.
inline const std::string& ScratchFolder() {
  static const std::string* folder = new std::string([] {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/vlup-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return pattern;
  }());
  return *folder;
}

// Empties the folder, so that every input starts from nothing.
inline void ClearScratchFolder() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec)) {
    std::filesystem::remove(entry.path(), ec);
  }
}

// Writes `size` bytes as folder/name; nothing (no file) for size 0.
inline void PutScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  if (size == 0) return;
  FILE* f = std::fopen((ScratchFolder() + "/" + name).c_str(), "wb");
  if (!f) std::abort();
  if (std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz
