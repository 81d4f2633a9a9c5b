// The supplier files this program rebuilt, as it left them: the list "neuaufbau.lst" in the
// price backup folder, so that a later price run knows a file it wrote itself from a file that
// came from elsewhere (a supplier's delivery, the shop program's changes).
//
// Format (text, one line per supplier data file, CR LF at the end of each line):
//
//   <file name> TAB <size in bytes, decimal> TAB <CRC-32 of the whole file, 8 hex digits>
//
// The file name is the supplier data file's name in the price folder ("ABzu.dbf"), compared
// without regard to ASCII letter case; a later line for the same name replaces an earlier one.
// The list is rewritten through a temporary file and a rename, so a crash leaves the old list
// or the new one. A list that cannot be read counts as empty: every file then counts as one
// from elsewhere, which only ever keeps more backups, never fewer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace prices {

inline constexpr const char* kOwnWritesFile = "neuaufbau.lst";

// True when `supplier_path` (the file `file` of the price folder) is, byte for byte as far as
// size and CRC-32 tell, the file this program wrote at its last rebuild.
bool WrittenByUsUnchanged(const std::string& backup_folder, const std::string& file,
                          const std::string& supplier_path);

// Notes `supplier_path` as just rebuilt. Answers false when the list cannot be written (the
// next run then treats the file as one from elsewhere, which keeps the backup safe too).
bool NoteOwnWrite(const std::string& backup_folder, const std::string& file,
                  const std::string& supplier_path);

// The rebuilt files of one supplier, noted as each is finished and written to the list with
// one rewrite (one flush) for all of them instead of one per file.
//
// A crash after a file was rebuilt and before Write leaves the list without its mark, exactly
// as a crash between a single rebuild and NoteOwnWrite does: the next run counts the file as
// one from elsewhere, keeps the earlier backup under a numbered name and backs the file up
// again. Backups are never lost that way, and every list stays either old or new.
class OwnWritesBatch {
 public:
  explicit OwnWritesBatch(std::string backup_folder) : backup_folder_(std::move(backup_folder)) {}

  // Takes the mark (size, CRC-32) of `supplier_path` as it is now. Answers false when the file
  // cannot be read; the file is then left out of the list.
  bool Note(const std::string& file, const std::string& supplier_path);

  // Writes every mark noted since the last Write into the list. Answers the files whose marks
  // could not be written (none when the list was written); the batch is empty afterwards.
  std::vector<std::string> Write();

  struct Mark {
    std::string file;
    uint64_t size = 0;
    uint32_t crc = 0;
  };

 private:
  std::string backup_folder_;
  std::vector<Mark> pending_;
};

}  // namespace prices
