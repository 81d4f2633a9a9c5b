#include "platform/file_system.h"

#include <atomic>

namespace platform {

namespace {

// Read by every file operation, also on the index sorter's second thread.
std::atomic<FileSystem*> current{nullptr};

}  // namespace

FileSystem& CurrentFileSystem() {
  FileSystem* replacement = current.load(std::memory_order_acquire);
  return replacement != nullptr ? *replacement : SystemFileSystem();
}

FileSystemScope::FileSystemScope(FileSystem& replacement)
    : previous_(current.exchange(&replacement, std::memory_order_acq_rel)) {}

FileSystemScope::~FileSystemScope() {
  current.store(previous_, std::memory_order_release);
}

}  // namespace platform
