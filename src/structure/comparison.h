// The comparison of an open table with the field-definition buffer, shared by TableChanged
// and by the check-only pass, which reports the same finding without changing anything.
#pragma once

#include <optional>
#include <string>
#include <vector>

class TFortschritt;

namespace structure {

struct Finding {
  enum class Kind {
    Same,         // field count, the listed tags and every field agree
    FieldCount,   // the table has another number of fields
    MissingTags,  // one or more listed tags are missing
    Field,        // a field differs in name, type letter or width (decimals never count)
  };
  Kind kind = Kind::Same;
  std::string text;  // what differs, in German, for the protocol; empty when Same
};

// Compares the table open in run.TempTable with run's field-definition buffer: first the
// field count, then every non-empty name of `IndexNames` (all of them, no early stop), then
// the fields position by position up to the first that differs. Names and type letters are
// compared without regard to case. Failures of the engine are not caught.
Finding CompareOpenTable(TFortschritt& run, const std::vector<std::string>& IndexNames);

}  // namespace structure
