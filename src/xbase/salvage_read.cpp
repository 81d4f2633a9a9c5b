#include "xbase/salvage_read.h"

#include <algorithm>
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

// The reason of an engine error without the file name the message starts with, for a report
// that names the file itself.
std::string Reason(const Error& e) {
  return e.what();
}

bool HasMemoFields(const std::vector<FieldDef>& fields) {
  return std::any_of(fields.begin(), fields.end(),
                     [](const FieldDef& f) { return f.type == FieldType::Memo; });
}

}  // namespace

SalvageSource::SalvageSource(const std::string& folder, const std::string& file) {
  const TableFiles names = TableFiles::Locate(folder, file);
  const std::string& path = names.Path(FileKind::Data);
  report_.file = path;
  bool writable = false;
  file_ = OpenTableFile(path, &writable, path);
  LockTableFile(file_, /*exclusive=*/false, path);

  uint64_t size = 0;
  if (!file_.Size(&size)) ThrowFileError("Datei " + path + " nicht lesbar", file_.error());
  const std::vector<uint8_t> head = ReadAll(file_, 65536, path);
  header_ = ParseDbfHeader(head.data(), head.size(), size, path, /*check_count=*/false);
  report_.header_count = header_.record_count;

  // Whole records from the header on; past the header's count they end at an end mark.
  const uint64_t room = (size - header_.header_length) / header_.record_length;
  uint64_t records = room;
  const uint64_t stated = std::min<uint64_t>(header_.record_count, room);
  uint64_t end_of_records = header_.header_length + records * header_.record_length;
  for (uint64_t r = stated; r < room; ++r) {
    uint8_t flag = 0;
    size_t got = 0;
    const uint64_t at = header_.header_length + r * header_.record_length;
    if (!file_.ReadAt(at, &flag, 1, &got) || got != 1) {
      ThrowFileError("Datei " + path + " nicht lesbar", file_.error());
    }
    if (flag == kEndMark) {
      records = r;
      end_of_records = at;
      break;
    }
  }
  records = std::min<uint64_t>(records, 0xFFFFFFFEu);
  report_.records = static_cast<uint32_t>(records);
  const uint64_t rest = size - end_of_records;
  if (rest > 0) {
    uint8_t first = 0;
    size_t got = 0;
    if (!file_.ReadAt(end_of_records, &first, 1, &got) || got != 1) {
      ThrowFileError("Datei " + path + " nicht lesbar", file_.error());
    }
    if (first == kEndMark) {
      report_.end_mark = true;
      report_.bytes_after_end = rest - 1;
    } else {
      report_.cut_record = report_.records + 1;
      report_.cut_bytes = static_cast<uint32_t>(rest);
    }
  }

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
      bool memo_writable = false;
      platform::File memo = OpenTableFile(memo_path, &memo_writable, path);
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
  if (first == 0 || first > report_.records) return;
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
  const uint32_t next = block_.count == 0 && recno_ == 0 ? 1 : block_.first + block_.count;
  LoadBlock(next);
  recno_ = block_.count == 0 ? 0 : block_.first + block_.count - 1;
  return block_;
}

bool SalvageSource::Next() {
  if (recno_ != 0 && recno_ + 1 < block_.first + block_.count) {
    ++recno_;
    return true;
  }
  const uint32_t next = recno_ == 0 ? (block_.count == 0 ? 1 : 0) : recno_ + 1;
  if (next == 0) return false;
  LoadBlock(next);
  if (block_.count == 0) {
    recno_ = 0;
    block_.first = report_.records + 1;  // stays at the end
    return false;
  }
  recno_ = next;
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
