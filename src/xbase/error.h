// Failures of the table engine. Every failure is an exception carrying a German message that
// can be shown to the user as it stands; the kind tells a damaged file from a failing disk.
#pragma once

#include <stdexcept>
#include <string>

namespace xbase {

enum class ErrorKind {
  Corrupt,     // a file's content contradicts its format ("the file is damaged")
  Io,          // the operating system refused or failed a read, write, rename, flush
  InUse,       // another program (or component) holds the table; a lock could not be had
  Usage,       // an operation that is not allowed in the component's state (e.g. closed table)
  Definition,  // a rejected field definition, key expression or FOR condition
  Conversion,  // a value that cannot be stored in a field (not a number, too wide, ...)
};

class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

}  // namespace xbase
