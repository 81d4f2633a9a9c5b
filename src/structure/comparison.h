// The comparison of an open table with its definition, part of the verdict that the update
// acts on and the check pass reports.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "structure/table_definition.h"
#include "xbase/table.h"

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

// Compares the open `table` with `definition`: first the
// field count, then every non-empty name of `IndexNames` (all of them, no early stop), then
// the fields position by position up to the first that differs. Names and type letters are
// compared without regard to case. Failures of the engine are not caught.
Finding CompareOpenTable(xbase::Table& table, const TableDefinition& definition,
                         const std::vector<std::string>& IndexNames);

}  // namespace structure
