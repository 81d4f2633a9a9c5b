#include "xbase/table_pack.h"

#include <array>
#include <cstring>

#include "base/bytes.h"
#include "platform/fs.h"
#include "xbase/error.h"

namespace xbase {

namespace {

constexpr size_t kPackBufferBytes = 1024 * 1024;
constexpr uint8_t kEndMark = 0x1A;

// The records that a pack keeps (not marked deleted), numbered as they will be in the packed
// file, read from the table's data file before it is replaced.
class KeptRecords : public RecordSource {
 public:
  KeptRecords(DbfFile& dbf, const RecordLayout& layout, uint32_t kept)
      : dbf_(dbf), layout_(layout), kept_(kept) {}
  uint32_t RecordCount() override { return kept_; }
  void ForEach(const std::function<void(uint32_t, const RecordView&)>& visit) override {
    uint32_t n = 0;
    for (uint32_t r = 1; r <= dbf_.count() && n < kept_; ++r) {
      const uint8_t* record = dbf_.Record(r);
      if (record[0] != '*') visit(++n, RecordView{&layout_, record});
    }
  }

 private:
  DbfFile& dbf_;
  const RecordLayout& layout_;
  uint32_t kept_;
};

}  // namespace

PackWriter::PackWriter(const TableFiles& files, DbfFile& dbf, SmtFile& smt, NsxIndex* index,
                       const RecordLayout& layout, bool onto_pending, BuildProgress progress)
    : files_(files),
      progress_(std::move(progress)),
      dbf_(dbf),
      smt_(smt),
      index_(index),
      layout_(layout) {
  const std::string suffix = onto_pending ? ".pack" : ".new";
  if (!onto_pending) fresh_ = std::make_unique<Replacement>(files);
  data_path_ = files.TempPath(FileKind::Data, suffix);
  memo_path_ = files.TempPath(FileKind::Memo, suffix);
  index_path_ = files.TempPath(FileKind::Index, suffix);
  with_memo_ = smt.IsOpen();
  with_index_ = index != nullptr;
}

void PackWriter::Write() {
  try {
    platform::File data = CreateDataFile();
    SmtFile new_smt;
    if (with_memo_) CreateMemoFile(new_smt);
    // The header is copied as it is (unknown bytes included); count and date change.
    std::vector<uint8_t> head = dbf_.HeaderBytes();
    const uint32_t kept = CopyKeptRecords(data, head.size(), new_smt);
    WriteHeader(data, head, kept);
    new_smt.Close();
    if (with_index_) RebuildTags(kept);
    ReportReplacementStep(ReplacementStep::NewFilesWritten);
  } catch (...) {
    RemoveNewFiles();
    throw;
  }
}

platform::File PackWriter::CreateFile(FileKind kind, const std::string& path) {
  if (fresh_) return fresh_->CreateNewFile(kind);
  platform::File file;
  if (!file.Open(path, platform::OpenMode::CreateNew)) {
    ThrowFileError("Neue Datei " + path + " kann nicht angelegt werden", file.error());
  }
  return file;
}

platform::File PackWriter::CreateDataFile() {
  platform::File data = CreateFile(FileKind::Data, data_path_);
  // A new replacement locks its new data file itself; the ".pack" file is locked here.
  if (!fresh_ && (!pack_lock_.Open(data_path_, platform::OpenMode::ReadOnly) ||
                  pack_lock_.Lock(true) != platform::LockResult::Locked)) {
    ThrowFileError("Neue Datei " + data_path_ + " kann nicht gesperrt werden", pack_lock_.error());
  }
  return data;
}

void PackWriter::CreateMemoFile(SmtFile& new_smt) {
  platform::File memo = CreateFile(FileKind::Memo, memo_path_);
  const std::vector<uint8_t> header = SmtFile::NewFileHeader(smt_.block_size());
  WriteOrThrow(memo, 0, header.data(), header.size(), memo_path_);
  new_smt.Attach(std::move(memo), memo_path_, false, true);
}

uint32_t PackWriter::CopyKeptRecords(platform::File& data, uint64_t offset, SmtFile& new_smt) {
  const uint32_t length = dbf_.header().record_length;
  std::vector<uint8_t> out;
  out.reserve(kPackBufferBytes + length);
  uint32_t kept = 0;
  const uint32_t count = dbf_.count();
  for (uint32_t r = 1; r <= count; ++r) {
    if (progress_ && r % 4096 == 0) progress_(BuildPhase::Pack, r, count);
    const uint8_t* record = dbf_.Record(r);
    if (record[0] == '*') continue;
    out.insert(out.end(), record, record + length);
    if (with_memo_) CopyMemos(r, out.data() + out.size() - length, new_smt);
    ++kept;
    if (out.size() >= kPackBufferBytes) {
      WriteOrThrow(data, offset, out.data(), out.size(), data_path_);
      offset += out.size();
      out.clear();
    }
  }
  out.push_back(kEndMark);
  WriteOrThrow(data, offset, out.data(), out.size(), data_path_);
  if (progress_) progress_(BuildPhase::Pack, count, count);
  return kept;
}

void PackWriter::CopyMemos(uint32_t r, uint8_t* copy, SmtFile& new_smt) {
  uint8_t no_memo[kMemoRefSize];
  std::memset(no_memo, ' ', kMemoRefSize);
  for (const FieldDef& f : layout_.fields()) {
    if (f.type != FieldType::Memo) continue;
    uint8_t* ref = copy + f.offset;
    // Both forms of an empty memo stay as they are; texts move to the new file.
    if (base::ReadLe16(ref) == 0x2020 || base::ReadLe32(ref + 2) == 0 ||
        base::ReadLe32(ref + 6) == 0) {
      continue;
    }
    const std::string text = smt_.Read(ref, "von Satz " + std::to_string(r) + ", Feld " + f.name);
    new_smt.Write(no_memo, std::string_view(text), ref);
  }
}

void PackWriter::WriteHeader(platform::File& data, std::vector<uint8_t>& head, uint32_t kept) {
  std::array<uint8_t, kFileHeaderSize> raw = dbf_.header().raw;
  StampFileHeader(raw, kept);
  std::memcpy(head.data(), raw.data(), raw.size());
  WriteOrThrow(data, 0, head.data(), head.size(), data_path_);
}

void PackWriter::RemoveNewFiles() {
  if (fresh_) {
    fresh_->Discard();
  } else {
    platform::RemoveFileIfExists(data_path_, nullptr);
    platform::RemoveFileIfExists(memo_path_, nullptr);
    platform::RemoveFileIfExists(index_path_, nullptr);
  }
}

void PackWriter::HandOver(std::unique_ptr<Replacement>& pending) {
  if (fresh_) {
    fresh_->AdoptOldTableLock(dbf_.Release());
    pending = std::move(fresh_);
  } else {
    dbf_.Discard();
    // Windows renames over no open file: the lock on the pending new data file is given up
    // while the packed files take its name (the old data file's lock keeps others out).
    pending->ReplaceNewDataLock(platform::File());
    int error = 0;
    if (!platform::RenameReplacing(data_path_, pending->NewPath(FileKind::Data), &error) ||
        (with_memo_ &&
         !platform::RenameReplacing(memo_path_, pending->NewPath(FileKind::Memo), &error)) ||
        (with_index_ &&
         !platform::RenameReplacing(index_path_, pending->NewPath(FileKind::Index), &error))) {
      ThrowFileError("Gepackte Tabelle " + files_.DisplayName() + " kann nicht übernommen werden",
                     error);
    }
    if (with_index_) pending->SetAction(FileKind::Index, Replacement::Action::Replace);
    pending->ReplaceNewDataLock(std::move(pack_lock_));
  }
}

void PackWriter::RebuildTags(uint32_t kept) {
  // Every tag is built anew over the records that stay, numbered as in the new file.
  platform::File nsx = CreateFile(FileKind::Index, index_path_);
  KeptRecords records(dbf_, layout_, kept);
  const std::unique_ptr<NsxIndex> rebuilt =
      NsxIndex::Create(WrapIndexFile(std::move(nsx), index_path_));
  // All from one pass over the kept records; a failure drops the new files anyway.
  std::vector<TagSpec> specs;
  for (const TagInfo& t : index_->Tags()) {
    specs.push_back(TagSpec{t.name, t.key, t.condition, t.descending, t.unique});
  }
  rebuilt->CreateTags(specs, layout_, records, progress_);
  rebuilt->Flush();
}

}  // namespace xbase
