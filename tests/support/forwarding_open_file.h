// An open file that hands every call to the file it wraps: the base of the test file systems,
// which each override only the calls they watch or change.
#pragma once

#include <memory>
#include <source_location>
#include <string>
#include <utility>

#include "platform/file_system.h"

namespace testing_support {

class ForwardingOpenFile : public platform::OpenFile {
 public:
  explicit ForwardingOpenFile(std::unique_ptr<platform::OpenFile> inner)
      : inner_(std::move(inner)) {}

  bool ReadAt(uint64_t offset, void* buffer, size_t size, size_t* got, int* error) override {
    return inner_->ReadAt(offset, buffer, size, got, error);
  }
  bool WriteAt(uint64_t offset, const void* data, size_t size, int* error) override {
    return inner_->WriteAt(offset, data, size, error);
  }
  bool Size(uint64_t* size, int* error) override { return inner_->Size(size, error); }
  bool Truncate(uint64_t size, int* error) override { return inner_->Truncate(size, error); }
  bool Sync(const std::source_location& where, int* error) override {
    return inner_->Sync(where, error);
  }
  void StartWriteOut() override { inner_->StartWriteOut(); }
  platform::LockResult Lock(bool exclusive, int* error) override {
    return inner_->Lock(exclusive, error);
  }
  platform::LockResult LockAllRanges(int* error) override { return inner_->LockAllRanges(error); }
  bool IsSameFileAs(const std::string& path) const override { return inner_->IsSameFileAs(path); }

 protected:
  platform::OpenFile& inner() { return *inner_; }

 private:
  std::unique_ptr<platform::OpenFile> inner_;
};

}  // namespace testing_support
