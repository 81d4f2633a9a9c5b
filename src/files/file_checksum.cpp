#include "files/file_checksum.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/crc32.h"
#include "platform/system_error.h"

namespace files {
namespace {

constexpr size_t kPiece = 1 << 20;

// Reads `source` piece by piece; each piece goes to `use` with the file's size at the start,
// which answers false to stop.
template <typename Use>
std::optional<FileSum> ReadPieces(const std::string& source, std::string* failure, Use use) {
  platform::File in;
  if (!in.Open(source, platform::OpenMode::ReadOnly)) {
    *failure = source + " ist nicht lesbar (" + platform::SystemErrorText(in.error()) + ")";
    return std::nullopt;
  }
  uint64_t total = 0;
  if (!in.Size(&total)) total = 0;  // only for progress; the reads below decide
  // One buffer per thread for every file: a fresh megabyte for each of a thousand files would
  // be a gigabyte of new pages to fault in and clear, which cost more than reading the files.
  thread_local std::vector<uint8_t> buffer(kPiece);
  FileSum sum;
  for (;;) {
    size_t got = 0;
    if (!in.ReadAt(sum.size, buffer.data(), buffer.size(), &got)) {
      *failure = source + " ist nicht lesbar (" + platform::SystemErrorText(in.error()) + ")";
      return std::nullopt;
    }
    if (got == 0) break;
    if (!use(sum.size, buffer.data(), got, total)) return std::nullopt;
    sum.crc = base::Crc32Extend(sum.crc, buffer.data(), got);
    sum.size += got;
    if (got < buffer.size()) break;
  }
  return sum;
}

}  // namespace

std::optional<FileSum> ChecksumOfFile(const std::string& path, std::string* failure,
                                      const platform::FileProgress& progress) {
  return ReadPieces(path, failure,
                    [&](uint64_t offset, const uint8_t*, size_t size, uint64_t total) {
                      if (progress)
                        progress(offset + size, std::max<uint64_t>(total, offset + size));
                      return true;
                    });
}

std::optional<FileSum> SumIfSameContent(const std::string& a, const std::string& b,
                                        const platform::FileProgress& progress) {
  platform::File other;
  uint64_t other_size = 0;
  if (!other.Open(b, platform::OpenMode::ReadOnly) || !other.Size(&other_size)) return std::nullopt;
  thread_local std::vector<uint8_t> piece(kPiece);  // kept, as ReadPieces keeps its buffer
  std::string failure;
  const std::optional<FileSum> sum = ReadPieces(
      a, &failure, [&](uint64_t offset, const uint8_t* data, size_t size, uint64_t total) {
        if (total != other_size) return false;  // a file that grows meanwhile shows at the end
        size_t got = 0;
        if (!other.ReadAt(offset, piece.data(), size, &got) || got != size ||
            std::memcmp(piece.data(), data, size) != 0) {
          return false;
        }
        if (progress) progress(offset + size, std::max<uint64_t>(total, offset + size));
        return true;
      });
  if (!sum || sum->size != other_size) return std::nullopt;
  return sum;
}

std::optional<FileSum> CopyIntoFile(const std::string& source, platform::File& target,
                                    const std::string& target_path, std::string* failure) {
  return ReadPieces(source, failure,
                    [&](uint64_t offset, const uint8_t* data, size_t size, uint64_t) {
                      if (target.WriteAt(offset, data, size)) return true;
                      *failure = target_path + " ist nicht schreibbar (" +
                                 platform::SystemErrorText(target.error()) + ")";
                      return false;
                    });
}

}  // namespace files
