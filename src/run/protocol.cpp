// Writing struprot.txt. See protocol.h for what goes in.
#include "run/protocol.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/file.h"
#include "platform/fs.h"
#include "platform/system_error.h"
#include "xbase/error.h"

namespace {

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

std::string OneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // "\r\n" is one break.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += " / ";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Protocol::~Protocol() {
  Flush();
}

void Protocol::SetFile(const std::string& path) {
  Flush();
  file_.Close();
  path_ = path;
}

bool Protocol::Open() {
  // A struprot.txt written under Windows may be spelled in another case.
  const std::string path = platform::ResolvePath(path_);
  bool created = false;
  if (!file_.Open(path, platform::OpenMode::ReadWrite)) {
    created = file_.Open(path, platform::OpenMode::CreateNew);
    // Made meanwhile by another run: append to it.
    if (!created && !file_.Open(path, platform::OpenMode::ReadWrite)) {
      Fail(platform::SystemErrorText(file_.error()));
      return false;
    }
  }
  if (!file_.Size(&end_)) {
    Fail(platform::SystemErrorText(file_.error()));
    return false;
  }
  // A new file is a new name in its folder, which a power cut could take with it.
  int error = 0;
  if (created && !platform::SyncFolder(path.substr(0, path.find_last_of('/') + 1), &error)) {
    Fail(platform::SystemErrorText(error));
    return false;
  }
  return true;
}

bool Protocol::Line(const std::string& text) {
  if (failed_) return false;
  if (path_.empty()) return true;  // no protocol wanted (e.g. a table handled on its own)
  if (!file_.IsOpen() && !Open()) return false;
  const std::string line = TimeStamp() + "  " + OneLine(text) + "\n";
  if (!file_.WriteAt(end_, line.data(), line.size())) {
    Fail(platform::SystemErrorText(file_.error()));
    return false;
  }
  end_ += line.size();
  unflushed_ = true;
  return true;
}

void Protocol::Flush() {
  if (!file_.IsOpen() || !unflushed_ || failed_) return;
  unflushed_ = false;
  if (!file_.Sync()) Fail(platform::SystemErrorText(file_.error()));
}

void Protocol::Fail(const std::string& reason) {
  failed_ = true;
  failure_ = "Das Protocol " + path_ + " konnte nicht geschrieben werden (" + reason +
             "). Das Update läuft ohne Protocol weiter.";
  file_.Close();
}

std::string Protocol::TakeFailure() {
  std::string out;
  out.swap(failure_);
  return out;
}

std::string Protocol::Reason(const std::exception& e) {
  const auto* error = dynamic_cast<const xbase::Error*>(&e);
  if (error != nullptr && error->kind() == xbase::ErrorKind::Conversion) {
    return "ein Wert passt nicht in sein Feld";
  }
  return e.what();
}
