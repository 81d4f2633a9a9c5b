#include "xbase/table_pack.h"

#include <array>
#include <cstring>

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
                       const RecordLayout& layout, bool onto_pending)
    : files_(files), dbf_(dbf), smt_(smt), index_(index), layout_(layout) {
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
    platform::File data;
    if (fresh_) {
      data = fresh_->CreateNewFile(FileKind::Data);
    } else {
      if (!data.Open(data_path_, platform::OpenMode::CreateNew)) {
        ThrowFileError("Neue Datei " + data_path_ + " kann nicht angelegt werden", data.error());
      }
      if (!pack_lock_.Open(data_path_, platform::OpenMode::ReadOnly) ||
          pack_lock_.Lock(true) != platform::LockResult::Locked) {
        ThrowFileError("Neue Datei " + data_path_ + " kann nicht gesperrt werden",
                       pack_lock_.error());
      }
    }
    SmtFile new_smt;
    if (with_memo_) {
      platform::File memo;
      if (fresh_) {
        memo = fresh_->CreateNewFile(FileKind::Memo);
      } else if (!memo.Open(memo_path_, platform::OpenMode::CreateNew)) {
        ThrowFileError("Neue Datei " + memo_path_ + " kann nicht angelegt werden", memo.error());
      }
      const std::vector<uint8_t> header = SmtFile::NewFileHeader(smt_.block_size());
      WriteOrThrow(memo, 0, header.data(), header.size(), memo_path_);
      new_smt.Attach(std::move(memo), memo_path_, false, true);
    }

    // The header is copied as it is (unknown bytes included); count and date change.
    std::vector<uint8_t> head = dbf_.HeaderBytes();
    const uint32_t length = dbf_.header().record_length;
    const std::vector<FieldDef>& fields = layout_.fields();
    std::vector<uint8_t> out;
    out.reserve(kPackBufferBytes + length);
    uint64_t offset = head.size();
    uint32_t kept = 0;
    uint8_t no_memo[kMemoRefSize];
    std::memset(no_memo, ' ', kMemoRefSize);
    for (uint32_t r = 1; r <= dbf_.count(); ++r) {
      const uint8_t* record = dbf_.Record(r);
      if (record[0] == '*') continue;
      out.insert(out.end(), record, record + length);
      uint8_t* copy = out.data() + out.size() - length;
      if (with_memo_) {
        for (const FieldDef& f : fields) {
          if (f.type != 'M') continue;
          uint8_t* ref = copy + f.offset;
          // Both forms of an empty memo stay as they are; texts move to the new file.
          if (ReadU16(ref) == 0x2020 || ReadU32(ref + 2) == 0 || ReadU32(ref + 6) == 0) continue;
          const std::string text =
              smt_.Read(ref, "von Satz " + std::to_string(r) + ", Feld " + f.name);
          new_smt.Write(no_memo, std::string_view(text), ref);
        }
      }
      ++kept;
      if (out.size() >= kPackBufferBytes) {
        WriteOrThrow(data, offset, out.data(), out.size(), data_path_);
        offset += out.size();
        out.clear();
      }
    }
    out.push_back(kEndMark);
    WriteOrThrow(data, offset, out.data(), out.size(), data_path_);
    std::array<uint8_t, kFileHeaderSize> raw = dbf_.header().raw;
    StampFileHeader(raw, kept);
    std::memcpy(head.data(), raw.data(), raw.size());
    WriteOrThrow(data, 0, head.data(), head.size(), data_path_);
    new_smt.Close();
    if (with_index_) {
      // Every tag is built anew over the records that stay, numbered as in the new file.
      platform::File nsx;
      if (fresh_) {
        nsx = fresh_->CreateNewFile(FileKind::Index);
      } else if (!nsx.Open(index_path_, platform::OpenMode::CreateNew)) {
        ThrowFileError("Neue Datei " + index_path_ + " kann nicht angelegt werden", nsx.error());
      }
      KeptRecords kept_records(dbf_, layout_, kept);
      RebuildTags(index_path_, std::move(nsx), kept_records);
    }
    ReportReplacementStep(ReplacementStep::NewFilesWritten);
  } catch (...) {
    if (fresh_) {
      fresh_->Discard();
    } else {
      platform::RemoveFileIfExists(data_path_, nullptr);
      platform::RemoveFileIfExists(memo_path_, nullptr);
      platform::RemoveFileIfExists(index_path_, nullptr);
    }
    throw;
  }
}

void PackWriter::HandOver(std::unique_ptr<Replacement>& pending) {
  if (fresh_) {
    fresh_->AdoptOldTableLock(dbf_.Release());
    pending = std::move(fresh_);
  } else {
    dbf_.Discard();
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

void PackWriter::RebuildTags(const std::string& path, platform::File file, RecordSource& records) {
  const std::unique_ptr<NsxIndex> fresh = NsxIndex::Create(WrapIndexFile(std::move(file), path));
  for (const TagInfo& t : index_->Tags()) {
    fresh->CreateTag(TagSpec{t.name, t.key, t.condition, t.descending, t.unique}, layout_, records);
  }
  fresh->Flush();
}

}  // namespace xbase
