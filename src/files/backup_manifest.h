// The manifest of a backup: the file "vlup-sicherung.txt" in the backup folder of one data
// folder (sich/ for the main data folder, sich/<code>/ for each client's). It says what the
// backup holds, so that a restore can tell a complete backup from one that was interrupted
// and a good copy from a damaged one.
//
// Plain UTF-8 text, one item per line, the fields separated by one tab; the name of a file is
// the last field, so blanks in names need no quoting (names never hold a tab or a line break):
//
//   Line                                  Meaning
//   VLUP-SICHERUNG<TAB>1                  format and version; always the first line
//   Zeitpunkt<TAB>S<TAB>T                 when the backup pass began: S seconds since 1970,
//                                         T the same as local time "15.12.2026 10:47:03"
//                                         (for people; S counts)
//   Datenordner<TAB>PATH                  the data folder that was backed up
//   Datei<TAB>SIZE<TAB>CRC<TAB>NAME       one line per file in the backup: its size in bytes,
//                                         its CRC-32 (base/crc32.h) as 8 lower-case hex
//                                         digits, its name as it was spelled in the data folder
//   Ende<TAB>N<TAB>CRC                    the last line: N the number of Datei lines, CRC the
//                                         CRC-32 of every byte of the file before this line
//
// A backup pass first writes the three header lines alone (the manifest of a backup under
// way), copies the files, and writes the whole manifest with its Ende line only when every
// copy was made and found equal to its original. A manifest without its Ende line therefore
// marks a backup that is incomplete or was interrupted; one whose Ende line does not match is
// damaged. Both are not offered for restore. The file is always replaced whole (written under
// "vlup-sicherung.txt.tmp", flushed, renamed), so a crash leaves the old or the new manifest.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/file_checksum.h"

namespace files {

inline constexpr const char* kBackupManifestName = "vlup-sicherung.txt";

struct ManifestEntry {
  std::string name;
  FileSum sum;
};

struct BackupManifest {
  int64_t written = 0;  // seconds since 1970: the start of the backup pass
  std::string data_folder;
  std::vector<ManifestEntry> files;
};

enum class ManifestState {
  Missing,     // no manifest: a backup made before manifests existed (or no backup at all)
  Incomplete,  // no Ende line: the backup is incomplete or was interrupted
  Damaged,     // not readable as a manifest, or its Ende line does not match
  Complete,
};

struct ManifestRead {
  ManifestState state = ManifestState::Missing;
  BackupManifest manifest;  // what could be read (the header also of an incomplete one)
  std::string problem;      // German, for Damaged
};

// Reads the manifest in `backup_folder`.
ManifestRead ReadBackupManifest(const std::string& backup_folder);

// The manifest as text; with `complete` the file lines and the Ende line, else the header only.
std::string ManifestText(const BackupManifest& manifest, bool complete);

// Replaces the manifest in `backup_folder` whole. False with the German reason in `failure`.
bool WriteBackupManifest(const std::string& backup_folder, const BackupManifest& manifest,
                         bool complete, std::string* failure);

// The complete manifest of the files `names` in `backup_folder`, each read for its size and
// checksum; false with the reason when a file cannot be read or the manifest not written.
// `reading` is told the name of each file before it is read and gives the progress of that read
// (a window stays alive through a large table).
// A file named in `known` is not read again: its size and checksum are taken from there (a file
// whose bytes were read and compared as it was linked).
using ManifestReading = std::function<platform::FileProgress(const std::string& name)>;
bool WriteCompleteManifest(const std::string& backup_folder, const std::string& data_folder,
                           int64_t written, const std::vector<std::string>& names,
                           std::string* failure, const ManifestReading& reading = {},
                           const std::map<std::string, FileSum>& known = {});

// "15.12.2026 10:47:03": seconds since 1970 as local time.
std::string LocalTimeText(int64_t seconds);

}  // namespace files
