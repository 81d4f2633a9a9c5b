// The backup generations of a backup folder, as the tests look into them.
#pragma once

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The generation folders in `root` (names that start with a digit), in name order.
inline std::vector<std::string> Generations(const std::string& root) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && !name.empty() && name[0] >= '0' && name[0] <= '9') {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The folder of the newest generation in `root`; `root` itself when there is none.
inline std::string NewestBackup(const std::string& root) {
  const std::vector<std::string> names = Generations(root);
  return names.empty() ? root : root + "/" + names.back();
}

// Makes the backup copy of `file` impossible in the generation that a run starting within the
// next minute takes: a folder of that name stands where the copy would go, in every generation
// folder such a run may choose (its name is the local time of its start).
inline void BlockBackupCopy(const std::string& root, const std::string& file) {
  const std::time_t now = std::time(nullptr);
  for (int second = 0; second < 60; ++second) {
    const std::time_t t = now + second;
    std::tm local{};
    localtime_r(&t, &local);
    char name[32];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
    std::filesystem::create_directories(root + "/" + name + "/" + file);
  }
}

}  // namespace testing_support
