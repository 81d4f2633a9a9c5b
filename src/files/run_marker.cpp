#include "files/run_marker.h"

#include <chrono>
#include <sstream>
#include <vector>

#include "platform/fs.h"
#include "platform/system_error.h"

namespace files {
namespace {

constexpr const char* kRestorePhase = "Ruecksicherung";
// The length of the marker file: its two lines, padded with spaces.
constexpr size_t kMarkerBytes = 64;

struct MarkerContent {
  int64_t start = 0;
  bool tables = false;
  bool restore = false;
};

std::optional<MarkerContent> Parse(const std::string& text) {
  std::istringstream in(text);
  MarkerContent content;
  std::string word;
  if (!(in >> word) || word != "Beginn" || !(in >> content.start)) return std::nullopt;
  if (!(in >> word) || word != "Phase" || !(in >> word)) return std::nullopt;
  content.restore = word == kRestorePhase;
  content.tables = word == "Tabellen" || content.restore;
  return content;
}

std::string ReadAll(platform::File& file) {
  uint64_t size = 0;
  if (!file.Size(&size) || size > 4096) return {};
  std::vector<char> buffer(static_cast<size_t>(size));
  size_t got = 0;
  if (!file.ReadAt(0, buffer.data(), buffer.size(), &got)) return {};
  return std::string(buffer.data(), got);
}

}  // namespace

RunMarker::Found RunMarker::Take(const std::string& folder, Purpose purpose) {
  path_ = platform::ResolvePath(folder + platform::kSeparator + kRunMarkerName);
  const bool existed = platform::FileExists(path_);
  if (!file_.Open(path_, existed ? platform::OpenMode::ReadWrite : platform::OpenMode::CreateNew)) {
    failure_ = platform::SystemErrorText(file_.error());
    return Found::None;
  }
  switch (file_.Lock(/*exclusive=*/true)) {
    case platform::LockResult::Locked:
      break;
    case platform::LockResult::Busy:
      file_.Close();
      return Found::Running;
    case platform::LockResult::Failed:
      failure_ = platform::SystemErrorText(file_.error());
      file_.Close();
      return Found::None;
  }
  Found found = Found::None;
  bool restore_interrupted = false;
  if (existed) {
    const std::optional<MarkerContent> earlier = Parse(ReadAll(file_));
    if (earlier && earlier->restore) {
      if (purpose == Purpose::Update) {
        file_.Close();
        return Found::InterruptedRestore;
      }
      restore_interrupted = true;
    }
    // A marker that cannot be read is taken as a run that reached its tables: keeping the
    // backup is the side that loses nothing.
    if (!earlier || earlier->tables) {
      found = Found::Interrupted;
      interrupted_since_ = earlier ? earlier->start : 0;
    }
  }
  using namespace std::chrono;
  start_ = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  // A run that takes over an interrupted one keeps that run's start: its copies stay protected
  // until a run ends the folder cleanly.
  if (interrupted_since_) start_ = *interrupted_since_;
  if (restore_interrupted) found = Found::InterruptedRestore;
  ok_ = Write(restore_interrupted           ? kRestorePhase
              : found == Found::Interrupted ? "Tabellen"
                                            : "Sicherung");
  if (ok_) {
    int error = 0;
    platform::SyncFolder(folder, &error);
  }
  return found;
}

// Every version of the marker has the same length and is written over the last in one write
// far smaller than a disk sector, without truncating first: a power cut keeps the old phase or
// the new one, never an empty marker (which would forget an interrupted restore).
bool RunMarker::Write(const std::string& phase) {
  std::string text = "Beginn " + std::to_string(start_) + "\nPhase " + phase + "\n";
  text.resize(kMarkerBytes - 1, ' ');
  text += '\n';
  if (!file_.WriteAt(0, text.data(), text.size()) || !file_.Truncate(text.size()) ||
      !file_.Sync()) {
    failure_ = platform::SystemErrorText(file_.error());
    return false;
  }
  return true;
}

void RunMarker::EnterTablePhase() {
  if (file_.IsOpen()) ok_ = Write("Tabellen") && ok_;
}

void RunMarker::EnterRestorePhase() {
  if (file_.IsOpen()) ok_ = Write(kRestorePhase) && ok_;
}

void RunMarker::Remove() {
  if (!file_.IsOpen()) return;
  int error = 0;
  // Flushed, so that a power cut does not bring back the marker of a restore that ended well
  // (an update would refuse the folder).
  if (platform::RemoveFileIfExists(path_, &error)) {
    platform::SyncFolder(path_.substr(0, path_.find_last_of('/') + 1), &error);
  }
  file_.Close();
}

}  // namespace files
