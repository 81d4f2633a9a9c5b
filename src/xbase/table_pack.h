// The writer of a pack (Table::Pack): the records that are not marked deleted go into new
// files, their memo texts into a new memo file, and every tag of the production index is built
// anew over them, numbered as in the new data file.
//
// The new files go to the ".new" names of a new replacement of the table (replacement.h), or,
// when the table already works on the new files of a pending replacement, to ".pack" names
// that are then renamed onto the ".new" ones. Either way the old table stays on disk untouched
// until the replacement is committed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "xbase/build_progress.h"
#include "xbase/dbf_file.h"
#include "xbase/field.h"
#include "xbase/nsx_index.h"
#include "xbase/replacement.h"
#include "xbase/smt_file.h"
#include "xbase/table_files.h"

namespace xbase {

class PackWriter {
 public:
  // The open table: its files, data file, memo file (closed when it has none) and production
  // index (null when it has none). `onto_pending`: the table works on the new files of a
  // pending replacement. `progress` (may be empty) is told how far the pack has come.
  PackWriter(const TableFiles& files, DbfFile& dbf, SmtFile& smt, NsxIndex* index,
             const RecordLayout& layout, bool onto_pending, BuildProgress progress = {});
  PackWriter(const PackWriter&) = delete;
  PackWriter& operator=(const PackWriter&) = delete;

  // Writes the packed files; on failure removes them again and rethrows.
  void Write();
  // After Write, with the table's memo file and index closed: makes the packed files the new
  // files of the table's replacement. Without a pending one, a new replacement takes over the
  // lock of the table's data file and becomes `pending`; otherwise the data file is let go and
  // the packed files are renamed onto the pending replacement's new files.
  void HandOver(std::unique_ptr<Replacement>& pending);

 private:
  // The steps of Write.
  platform::File CreateFile(FileKind kind, const std::string& path);
  platform::File CreateDataFile();
  void CreateMemoFile(SmtFile& new_smt);
  // Copies the records not marked deleted (and their memo texts) to `data` from `offset` on,
  // then the end mark; answers how many there are.
  uint32_t CopyKeptRecords(platform::File& data, uint64_t offset, SmtFile& new_smt);
  // Moves the memo texts of record `r` (its copy at `copy`) to the new memo file.
  void CopyMemos(uint32_t r, uint8_t* copy, SmtFile& new_smt);
  // The table's header bytes `head` with the count of kept records and today's date.
  void WriteHeader(platform::File& data, std::vector<uint8_t>& head, uint32_t kept);
  void RebuildTags(uint32_t kept);
  void RemoveNewFiles();

  const TableFiles& files_;
  BuildProgress progress_;
  DbfFile& dbf_;
  SmtFile& smt_;
  NsxIndex* index_;
  const RecordLayout& layout_;
  std::unique_ptr<Replacement> fresh_;  // the new replacement, when none was pending
  std::string data_path_;
  std::string memo_path_;
  std::string index_path_;
  bool with_memo_;
  bool with_index_;
  platform::File pack_lock_;  // the lock of the ".pack" data file
};

}  // namespace xbase
