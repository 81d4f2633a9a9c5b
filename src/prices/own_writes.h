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

#include <string>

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

}  // namespace prices
