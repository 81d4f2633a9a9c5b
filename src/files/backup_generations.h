// Backup generations: every update run backs up into a folder of its own inside the backup
// folder (by default daten/sich), named after the run's start, so that no run overwrites the
// restore point of another:
//
//   sich/
//     2026-12-18_09-50-12/        one generation: the backup of one run
//       vlup-sicherung.txt        the manifest of the main data folder's backup (see
//       artikel.dbf ...           backup_manifest.h) and its files
//       M02/                      the backup of the client with the code M02 in the same run,
//         vlup-sicherung.txt      with a manifest of its own
//         ...
//     2026-12-19_08-01-55/        the next run's generation
//
// The newest backup is the last folder in name order. A name that already exists gets "-2",
// "-3" (two runs in one second). A backup made before generations existed, directly in sich/
// (with or without a manifest), stays where it is and can still be restored; no run writes or
// removes it.
//
// Rules:
// - A run writes only into its own generation. A run that finishes an interrupted one keeps
//   that run's generation: folders it had backed up stay as they were (the state before the
//   interrupted run), folders it had not reached are backed up into it now.
// - A file that did not change since the newest complete generation before this run (same
//   size, same bytes) is not copied again but linked to that generation's copy: both names
//   share the bytes on disk. Backup files are never links to a live table, and nothing ever
//   writes into a backup file once it is complete, so a link is as good as a copy.
// - A generation is complete when the manifest of every folder in it is complete. After a
//   run, generations older than the second-newest complete one are removed, never the
//   generation of the run itself: the newest two complete backups always remain.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/backup_manifest.h"

namespace files {

struct Generation {
  std::string name;            // the folder's name in the backup folder
  std::string folder;          // its path
  bool complete = false;       // every manifest in it complete
  bool main_complete = false;  // the main data folder's manifest complete
  int64_t written = 0;         // the start of its main folder's backup (0 when not known)
};

// Whether `name` is the name of a generation folder ("2026-12-18_09-50-12", "...-2").
bool IsGenerationName(const std::string& name);

// The generations in `root`, oldest first (by the start of their backup, then by name).
std::vector<Generation> ListGenerations(const std::string& root);

// A generation name for the run `id` that no backup in `root` has yet.
std::string FreeGenerationName(const std::string& root, const std::string& id);

// The newest complete generation other than `except`; nullopt when there is none.
std::optional<Generation> NewestComplete(const std::string& root, const std::string& except = {});

// Removes the generations older than the second-newest complete one, never `keep`. Answers
// the names removed; a folder that holds anything else than backups stays (in `left`).
std::vector<std::string> PruneGenerations(const std::string& root, const std::string& keep,
                                          std::vector<std::string>* left = nullptr);

// The backup folder of a data folder: `root`/`generation`[/`code`]; an empty generation names
// the backup made before generations (directly in `root`).
std::string BackupFolderOf(const std::string& root, const std::string& generation,
                           const std::string& code);

}  // namespace files
