// The protocol of the structure update: the text file struprot.txt in the data folder that
// the start question names. Every run appends to it: its start and options, each data folder,
// per table what happened, every message shown, and its end.
//
// Rules for what goes in: table, field and tag names, counts, the program's own messages.
// Never a field value; the tables hold passwords and customer data.
//
// The file is UTF-8 text, one event per line, each line starting with the local date and
// time. A line is handed to the system as soon as it is written, so a run that is killed leaves
// a protocol that ends with the last thing it did. It reaches the disk (a power cut keeps it)
// with Flush(): the run flushes when a data folder is done and at its end.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "platform/file.h"

class Protocol {
 public:
  Protocol() = default;
  ~Protocol();
  Protocol(const Protocol&) = delete;
  Protocol& operator=(const Protocol&) = delete;

  // Lines go to `path` from now on; the file is opened (for appending) at the first line.
  void SetFile(const std::string& path);

  // Appends one line with a time stamp. Line breaks inside `text` become " / ", so every
  // event stays one line. Answers false when the line could not be written; after the first
  // failure the protocol stays silent for the rest of the run.
  bool Line(const std::string& text);

  // What was written so far reaches the disk.
  void Flush();

  // The reason of the first failure, handed out once (empty afterwards and when all went
  // well), so that the run can tell the user exactly once.
  std::string TakeFailure();

  // The message of a failure as the protocol may record it: the engine's text, except for a
  // failed value conversion, whose text could quote the value.
  static std::string Reason(const std::exception& e);

 private:
  bool Open();
  void Fail(const std::string& reason);

  std::string path_;
  platform::File file_;
  uint64_t end_ = 0;  // where the next line goes
  bool unflushed_ = false;
  bool failed_ = false;
  std::string failure_;
};
