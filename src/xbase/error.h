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
  Error(ErrorKind kind, const std::string& message, int system_error = 0)
      : std::runtime_error(message), kind_(kind), system_error_(system_error) {}
  ErrorKind kind() const { return kind_; }
  // The operating system's error number behind the failure (errno), 0 when there is none; it
  // lets a message name the cause (a full disk, a missing write permission).
  int system_error() const { return system_error_; }

 private:
  ErrorKind kind_;
  int system_error_;
};

}  // namespace xbase
