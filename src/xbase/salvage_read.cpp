#include "xbase/salvage_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/bytes.h"
#include "platform/fs.h"
#include "xbase/conversion.h"
#include "xbase/error.h"
#include "xbase/long_names.h"
#include "xbase/nsx_index.h"
#include "xbase/table_files.h"

namespace xbase {

namespace {

constexpr uint8_t kEndMark = 0x1A;
// Records are read in blocks of about this many bytes (at least one record).
constexpr size_t kBlockBytes = size_t{1} << 20;
// A .lfn file is never larger than its header and one entry per possible field.
constexpr uint64_t kMaxLongNameFile = 16 + 48 * kMaxFields;

std::vector<uint8_t> ReadAll(platform::File& file, uint64_t limit, const std::string& path) {
  uint64_t size = 0;
  if (!file.Size(&size)) ThrowFileError("Datei " + path + " nicht lesbar", file.error());
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min(size, limit)));
  size_t got = 0;
  if (!file.ReadAt(0, bytes.data(), bytes.size(), &got)) {
    ThrowFileError("Datei " + path + " nicht lesbar", file.error());
  }
  bytes.resize(got);
  return bytes;
}

// The engine's message of a failure the salvage read works around, for the report.
std::string Reason(const Error& e) {
  return e.what();
}

bool HasMemoFields(const std::vector<FieldDef>& fields) {
  return std::any_of(fields.begin(), fields.end(),
                     [](const FieldDef& f) { return f.type == FieldType::Memo; });
}

// Reads the header of the open data file and finds its whole records (see the file comment of
// salvage_read.h); fills the data file's part of `report`.
DbfHeader ScanData(platform::File& file, const std::string& path, SalvageReport& report) {
  report.file = path;
  uint64_t size = 0;
  if (!file.Size(&size)) ThrowFileError("Datei " + path + " nicht lesbar", file.error());
  const std::vector<uint8_t> head = ReadAll(file, 65536, path);
  DbfHeader header = ParseDbfHeader(head.data(), head.size(), size, path, /*salvage=*/true);
  report.header_count = header.record_count;

  auto byte_at = [&](uint64_t at) {
    uint8_t byte = 0;
    size_t got = 0;
    if (!file.ReadAt(at, &byte, 1, &got) || got != 1) {
      ThrowFileError("Datei " + path + " nicht lesbar", file.error());
    }
    return byte;
  };
  // Whole records from the header on; past the header's count they end at an end mark.
  const uint64_t room = (size - header.header_length) / header.record_length;
  uint64_t records = room;
  for (uint64_t r = std::min<uint64_t>(header.record_count, room); r < room; ++r) {
    if (byte_at(header.header_length + r * header.record_length) == kEndMark) {
      records = r;
      break;
    }
  }
  // Record numbers are 32 bits; a file beyond them is not read past the last number.
  records = std::min<uint64_t>(records, 0xFFFFFFFEu);
  report.records = static_cast<uint32_t>(records);
  const uint64_t end_of_records = header.header_length + records * header.record_length;
  const uint64_t rest = size - end_of_records;
  if (rest > 0) {
    if (byte_at(end_of_records) == kEndMark) {
      report.end_mark = true;
      report.bytes_after_end = rest - 1;
    } else if (rest < header.record_length) {
      report.cut_record = report.records + 1;
      report.cut_bytes = static_cast<uint32_t>(rest);
    } else {
      report.bytes_after_end = rest;  // beyond the last record number
    }
  }
  return header;
}

}  // namespace

SalvageReport ScanDataFile(const std::string& folder, const std::string& file) {
  const TableFiles names = TableFiles::Locate(folder, file);
  const std::string& path = names.Path(FileKind::Data);
  platform::File data;
  if (!data.Open(path, platform::OpenMode::ReadOnly)) {
    ThrowFileError("Datei " + path + " kann nicht geöffnet werden", data.error());
  }
  SalvageReport report;
  for (const FieldDef& field : ScanData(data, path, report).fields) {
    report.stored_names.push_back(field.name);
  }
  return report;
}

SalvageSource::SalvageSource(const std::string& folder, const std::string& file) {
  const TableFiles names = TableFiles::Locate(folder, file);
  const std::string& path = names.Path(FileKind::Data);
  if (!file_.Open(path, platform::OpenMode::ReadOnly)) {
    if (file_.error() == ENOENT) {
      throw Error(ErrorKind::Io, "Die Tabelle " + path + " existiert nicht.", ENOENT);
    }
    ThrowFileError("Datei " + path + " kann nicht geöffnet werden", file_.error());
  }
  LockTableFile(file_, /*exclusive=*/false, path);
  header_ = ScanData(file_, path, report_);

  // Field names: the full names of the .lfn when it fits this data file.
  std::vector<FieldDef> fields = header_.fields;
  for (const FieldDef& f : fields) stored_names_.push_back(f.name);
  const std::string& lfn_path = names.Path(FileKind::LongNames);
  if (platform::RegularFileExists(lfn_path)) {
    report_.long_names_file = true;
    try {
      platform::File lfn;
      if (!lfn.Open(lfn_path, platform::OpenMode::ReadOnly)) {
        ThrowFileError("Langnamen-Datei " + lfn_path + " kann nicht geöffnet werden", lfn.error());
      }
      uint64_t lfn_size = 0;
      if (!lfn.Size(&lfn_size)) ThrowFileError("Datei " + lfn_path + " nicht lesbar", lfn.error());
      if (lfn_size > kMaxLongNameFile) {
        throw Error(ErrorKind::Corrupt, "Datei " + lfn_path + " ist beschädigt: zu groß (" +
                                            std::to_string(lfn_size) + " Bytes).");
      }
      const std::vector<uint8_t> bytes = ReadAll(lfn, kMaxLongNameFile, lfn_path);
      std::vector<std::string> full =
          ParseLongNameFile(bytes.data(), bytes.size(), fields, lfn_path);
      for (size_t i = 0; i < fields.size(); ++i) fields[i].name = std::move(full[i]);
      stored_names_only_ = false;
    } catch (const Error& e) {
      if (e.kind() != ErrorKind::Corrupt) throw;
      report_.long_names_damage = Reason(e);
    }
  }
  layout_ = RecordLayout(std::move(fields));

  // The memo file, when there are memo fields to read.
  if (HasMemoFields(header_.fields)) {
    const std::string& memo_path = names.Path(FileKind::Memo);
    if (!platform::RegularFileExists(memo_path)) {
      report_.memo_damage = "die Memodatei " + memo_path + " fehlt";
    } else {
      platform::File memo;
      if (!memo.Open(memo_path, platform::OpenMode::ReadOnly)) {
        ThrowFileError("Memodatei " + memo_path + " kann nicht geöffnet werden", memo.error());
      }
      LockTableFile(memo, /*exclusive=*/false, path);
      try {
        smt_.Attach(std::move(memo), memo_path, /*shared=*/true, /*writable=*/false);
        memo_usable_ = true;
      } catch (const Error& e) {
        if (e.kind() != ErrorKind::Corrupt) throw;
        report_.memo_damage = Reason(e);
      }
    }
  }

  // The index is only looked at: the rebuild builds its tags anew either way.
  const std::string& index_path = names.Path(FileKind::Index);
  if (platform::RegularFileExists(index_path)) {
    try {
      NsxIndex::Open(index_path, /*writable=*/false);
    } catch (const Error& e) {
      if (e.kind() == ErrorKind::Corrupt) report_.index_damage = Reason(e);
    }
  }
}

void SalvageSource::LoadBlock(uint32_t first) {
  block_ = Block{first, 0, buffer_.data()};
  if (first == 0 || first > report_.records) return;  // the end: no records
  const size_t length = header_.record_length;
  const uint32_t per_block = static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length));
  const uint32_t count = std::min(per_block, report_.records - first + 1);
  buffer_.resize(size_t{count} * length);
  size_t got = 0;
  const uint64_t at = header_.header_length + uint64_t{first - 1} * length;
  if (!file_.ReadAt(at, buffer_.data(), buffer_.size(), &got)) {
    ThrowFileError("Datei " + report_.file + " nicht lesbar", file_.error());
  }
  if (got != buffer_.size()) {
    // The file became shorter while it was read: that is a failing disk or another program,
    // not damage that a rebuild may paper over.
    throw Error(ErrorKind::Io, "Datei " + report_.file + " wurde beim Lesen kürzer.");
  }
  block_ = Block{first, count, buffer_.data()};
}

SalvageSource::Block SalvageSource::NextBlock() {
  LoadBlock(next_);
  next_ += block_.count;
  recno_ = block_.count == 0 ? 0 : next_ - 1;
  return block_;
}

void SalvageSource::Rewind() {
  block_ = Block{};
  next_ = 1;
  recno_ = 0;
}

uint32_t SalvageSource::CountLiveRecords() {
  Rewind();
  uint32_t live = 0;
  const size_t length = header_.record_length;
  for (Block block = NextBlock(); block.count != 0; block = NextBlock()) {
    for (uint32_t i = 0; i < block.count; ++i) live += block.data[i * length] != '*';
  }
  Rewind();
  return live;
}

bool SalvageSource::Next() {
  if (recno_ != 0 && recno_ + 1 < block_.first + block_.count) {
    next_ = ++recno_ + 1;
    return true;
  }
  LoadBlock(next_);
  if (block_.count == 0) {
    recno_ = 0;
    return false;
  }
  recno_ = next_++;
  return true;
}

void SalvageSource::LoseMemo(uint32_t* counter) {
  if (memo_lost_recno_ == recno_) return;
  memo_lost_recno_ = recno_;
  ++*counter;
}

Value SalvageSource::GetValue(size_t index) {
  if (recno_ == 0) {
    throw Error(ErrorKind::Usage, "Tabelle " + report_.file + ": kein aktueller Datensatz.");
  }
  const FieldDef& f = layout_.fields()[index];
  const uint8_t* data = Record() + f.offset;
  if (f.type != FieldType::Memo) return DecodeField(f, data);

  // A reference of blanks or of zeros holds no memo, one without length or block an empty
  // text: nothing is lost there.
  bool blank = true;
  for (size_t i = 0; i < kMemoRefSize && blank; ++i) blank = data[i] == ' ' || data[i] == 0;
  if (blank) return Null{};
  if (base::ReadLe32(data + 2) == 0 || base::ReadLe32(data + 6) == 0) return std::string();
  if (!memo_usable_) {
    LoseMemo(&report_.memo_lost_file);
    return Null{};
  }
  try {
    return smt_.Read(data, "Satz " + std::to_string(recno_) + " Feld " + f.name);
  } catch (const Error& e) {
    if (e.kind() != ErrorKind::Corrupt) throw;
    LoseMemo(&report_.memo_lost_pointer);
    return Null{};
  }
}

}  // namespace xbase
