// Fuzz target for the SMT memo file: its header and free list, reads through memo references
// of any value, and writes that reuse, merge and allocate runs of blocks.
//
// Input layout: 6 memo references of 10 bytes each (fewer when the input is shorter), then the
// memo file. Every text written is read back and must come back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/file.h"
#include "scratch_folder.h"
#include "xbase/error.h"
#include "xbase/smt_file.h"

namespace {

constexpr size_t kRefs = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t refs[kRefs][xbase::kMemoRefSize];
  std::memset(refs, ' ', sizeof refs);
  const size_t ref_bytes = size < sizeof refs ? size : sizeof refs;
  std::memcpy(refs, data, ref_bytes);
  data += ref_bytes;
  size -= ref_bytes;

  fuzz::ClearScratchFolder();
  const std::string path = fuzz::ScratchFolder() + "/t.smt";
  fuzz::PutScratchFile("t.smt", data, size);
  if (size == 0) fuzz::PutScratchFile("t.smt", reinterpret_cast<const uint8_t*>(""), 0);
  platform::File file;
  if (!file.Open(path, platform::OpenMode::ReadWrite)) return 0;

  xbase::SmtFile smt;
  try {
    smt.Attach(std::move(file), "t.smt", /*shared=*/false, /*writable=*/true);
  } catch (const xbase::Error&) {
    return 0;
  }
  for (size_t i = 0; i < kRefs; ++i) {
    try {
      smt.Read(refs[i], "Satz " + std::to_string(i + 1));
    } catch (const xbase::Error&) {
    }
  }
  // Texts of lengths taken from the references' bytes, written over each reference in turn:
  // the old run is freed first, so freeing, merging and reuse all happen.
  for (size_t i = 0; i < kRefs; ++i) {
    const size_t length = (refs[i][0] * 7u + refs[i][9]) % 700;
    const std::string text(length, static_cast<char>('a' + i));
    try {
      smt.Write(refs[i], length % 5 == 4 ? std::nullopt : std::optional<std::string_view>(text),
                refs[i]);
      const std::string back = smt.Read(refs[i], "neu");
      if (length % 5 != 4 && back != text) std::abort();  // a text written must read back
    } catch (const xbase::Error&) {
    }
  }
  smt.Close();
  return 0;
}
