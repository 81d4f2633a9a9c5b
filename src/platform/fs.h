// File-system operations that the run uses on whole files and folders.
//
// Paths are UTF-8 text with '/' as separator. Every operation looks a path up without regard
// to letter case, as the Windows file system does: each component is first taken exactly and,
// when no entry of that spelling exists, matched case-insensitively (ASCII and the letters of
// Windows-1252, e.g. "ä"/"Ä"). A file or folder that is created takes the case it is given.
//
// None of these functions throws for an ordinary failure (missing file, no permission): they
// answer false, like the platform calls they stand for. Callers decide what a failure means.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr char kSeparator = '/';

// The path of an existing entry spelled as it is on disk; components that do not exist keep
// the spelling given (so the result can be used to create them).
std::string ResolvePath(const std::string& path);

bool FileExists(const std::string& path);  // a regular file (or a link to one)
bool DirectoryExists(const std::string& path);

// Told during a long file operation how far it has come: `done` bytes of `total`, after every
// megabyte and once at the end. Must not throw.
using FileProgress = std::function<void(uint64_t done, uint64_t total)>;

// Copies the content only (no dates, no permissions). With fail_if_exists an existing target
// makes the copy fail. The copy is written under a temporary name in the target folder and
// renamed over the target when complete, so a target is either the old file or the whole copy.
// On failure `*error` (when given) gets the system error number of the step that failed
// (EEXIST, EISDIR or EACCES for a target that may not be replaced): the caller names the
// cause from it, not from errno, which the file system need not set.
bool CopyFile(const std::string& source, const std::string& target, bool fail_if_exists,
              const FileProgress& progress = {}, int* error = nullptr);

bool DeleteFile(const std::string& path);

// The time of the last change of a file's content, in seconds since 1970; nullopt when there
// is no such file.
std::optional<int64_t> ModificationSeconds(const std::string& path);

// True when both files exist and hold the same bytes.
bool SameFileContent(const std::string& a, const std::string& b, const FileProgress& progress = {});

// "Attributes to normal": the file becomes writable for its owner (no read-only flag).
bool SetAttributesNormal(const std::string& path);

// Creates a folder with all missing parents; true when the folder exists afterwards. Each
// folder created is flushed into its parent, so that it outlasts a power cut. Otherwise
// `*error` (when given) gets the system error number, ENOTDIR when a part is a file.
bool ForceDirectories(const std::string& path, int* error = nullptr);

// The names of the folders directly inside `folder` (no "." or ".."), in byte order; empty when
// it cannot be read.
std::vector<std::string> ListFolders(const std::string& folder);
// The same for the regular files directly inside `folder`.
std::vector<std::string> ListFiles(const std::string& folder);
// Removes an empty folder; false when it is not empty or cannot be removed.
bool RemoveEmptyFolder(const std::string& folder);

// A second name `link` for the existing file `existing` (a hard link: both names share the
// bytes, a change through one shows through the other). False where the file system has none,
// across volumes, or when `link` exists.
bool LinkFile(const std::string& existing, const std::string& link);

// The bytes that an ordinary user can still write on the volume of `folder`; nullopt when the
// system does not tell.
std::optional<uint64_t> FreeBytes(const std::string& folder);

// Whether `path` starts at a root: "/" on POSIX; on Windows also a drive ("C:/", "C:\\") or a
// network share ("//server/share").
bool IsAbsolutePath(const std::string& path);
// The current folder (empty when it cannot be found).
std::string CurrentFolder();

// The full path of the running program's own file, and its folder (no trailing separator).
std::string ProgramFile();
std::string ProgramDir();
// The file name of the program `stem` on this system: "vlup" on POSIX, "vlup.exe" on Windows.
std::string ProgramFileName(const std::string& stem);

// The command line as main() received it; ParamStr(0) is the program, ParamStr(i) the i-th
// parameter, or empty when there is none.
void SetCommandLine(int argc, char** argv);
std::string ParamStr(int index);

}  // namespace platform
