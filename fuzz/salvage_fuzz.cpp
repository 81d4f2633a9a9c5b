// Fuzz target for the salvage read: a table's data file, memo file, .lfn file and index file
// as a power cut or another program may leave them, read record by record and block by block.
//
// Input layout: u32 LE lengths of the DBF, SMT and .lfn parts, then those parts, and the rest
// as the .nsx file (parts that the lengths cut short are empty; an empty part means no file).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/bytes.h"
#include "scratch_folder.h"
#include "xbase/error.h"
#include "xbase/salvage_read.h"

namespace {

// Takes the next part of `length` bytes (as far as the input reaches).
std::pair<const uint8_t*, size_t> Take(const uint8_t*& data, size_t& size, size_t length) {
  if (length > size) length = size;
  const uint8_t* start = data;
  data += length;
  size -= length;
  return {start, length};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t lengths[3] = {size, 0, 0};
  if (size >= 12) {
    for (size_t& length : lengths) {
      length = base::ReadLe32(data);
      data += 4;
      size -= 4;
    }
  }
  fuzz::ClearScratchFolder();
  const char* const names[3] = {"t.dbf", "t.smt", "t.lfn"};
  for (size_t i = 0; i < 3; ++i) {
    const auto [part, length] = Take(data, size, lengths[i]);
    fuzz::PutScratchFile(names[i], part, length);
  }
  fuzz::PutScratchFile("t.nsx", data, size);

  try {
    xbase::SalvageSource source(fuzz::ScratchFolder(), "t.dbf");
    const xbase::SalvageReport& report = source.report();
    // The look without a lock finds the same records as the read.
    const xbase::SalvageReport scan = xbase::ScanDataFile(fuzz::ScratchFolder(), "t.dbf");
    if (scan.records != report.records || scan.cut_record != report.cut_record ||
        scan.bytes_after_end != report.bytes_after_end) {
      std::abort();
    }
    const uint32_t live = source.CountLiveRecords();
    uint32_t live_walked = 0;
    if (report.cut_record != 0 && report.cut_record != report.records + 1) std::abort();
    uint32_t walked = 0;
    while (source.Next()) {
      ++walked;
      if (source.RecNo() != walked) std::abort();
      live_walked += source.Deleted() ? 0 : 1;
      for (size_t i = 0; i < source.layout().fields().size(); ++i) source.GetValue(i);
    }
    if (walked != source.count() || live_walked != live) std::abort();
    if (report.memo_lost_file + report.memo_lost_pointer > walked) std::abort();

    // The block path over the same file sees the same records.
    xbase::SalvageSource blocks(fuzz::ScratchFolder(), "t.dbf");
    uint32_t next = 1;
    for (auto block = blocks.NextBlock(); block.count != 0; block = blocks.NextBlock()) {
      if (block.first != next) std::abort();
      next += block.count;
    }
    if (next - 1 != source.count()) std::abort();
  } catch (const xbase::Error&) {
  }
  return 0;
}
