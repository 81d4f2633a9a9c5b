// Writing struprot.txt. See protokoll.h for what goes in.
#include "run/protokoll.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/c_file.h"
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

// A run of breaks gives one separator per break: "a\r\nb\n\nc" becomes "a / b /  / c".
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

Protokoll::~Protokoll() {
  if (file_ != nullptr) std::fclose(file_);
}

// Only remembers the path; the next Line opens it. A failure recorded earlier is kept, so a new
// path does not bring a failed protocol back to life.
void Protokoll::SetFile(const std::string& path) {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  path_ = path;
}

bool Protokoll::Line(const std::string& text) {
  if (failed_) return false;
  if (path_.empty()) return true;  // no protocol wanted (e.g. a table handled on its own)
  if (file_ == nullptr) {
    // A struprot.txt written under Windows may be spelled in another case.
    file_ = platform::OpenCFile(platform::ResolvePath(path_), "ab");
    if (file_ == nullptr) {
      Fail(platform::SystemErrorText(errno));
      return false;
    }
  }
  const std::string line = TimeStamp() + "  " + OneLine(text) + "\n";
  // fputs may only fill the buffer, so a full disk can show up as late as fflush; both results
  // count. The flush also hands the line to the system before the run goes on.
  if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    Fail(platform::SystemErrorText(errno));
    return false;
  }
  return true;
}

void Protokoll::Fail(const std::string& reason) {
  failed_ = true;
  failure_ = "Das Protokoll " + path_ + " konnte nicht geschrieben werden (" + reason +
             "). Das Update läuft ohne Protokoll weiter.";
  // Setting the pointer to null keeps the destructor and SetFile from closing the same file twice.
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

// The swap empties failure_ while failed_ stays set. Later calls of Line still answer false, but
// the caller gets an empty text and knows the failure was already told.
std::string Protokoll::TakeFailure() {
  std::string out;
  out.swap(failure_);
  return out;
}

std::string Protokoll::Reason(const std::exception& e) {
  const auto* error = dynamic_cast<const xbase::Error*>(&e);
  if (error != nullptr && error->kind() == xbase::ErrorKind::Conversion) {
    return "ein Wert passt nicht in sein Feld";
  }
  return e.what();
}
