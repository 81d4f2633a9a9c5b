// The definition of a table as the catalog hands it to the comparison and the rebuild: its
// fields in order, and the tag requests built on the new table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xbase/table.h"

class RunContext;

namespace structure {

struct FieldDefinition {
  std::string name;  // in its letter case; the data file stores the first 10 characters
  std::string type;  // the type letter
  int16_t width = 0;
  int16_t decimals = 0;
};
using TableDefinition = std::vector<FieldDefinition>;

// The most fields a definition may have.
inline constexpr int kMaxFields = 501;

// Appends a field; a field beyond kMaxFields is refused (xbase::Error of kind Definition)
// before anything is added.
void AddField(TableDefinition& definition, const std::string& name, const std::string& type,
              int width, int decimals);

// The FOR condition of every tag the update makes: records marked deleted stay out.
inline constexpr const char* kTagCondition = ".not. DELETED()";

// One tag request: name, key expression and the option (0 ascending, 1 descending; any other
// value asks for nothing).
struct NewIndex {
  std::string cName;
  std::string cFields;
  int nOptions = 0;
};

// Builds the requested tags on `table` (open for exclusive use) in the production index, from
// one pass over the records where the table allows, with each tag's step shown; a failure leaves
// the failing tag's name standing.
void AddNewIndexes(RunContext& run, xbase::Table& table, const std::vector<NewIndex>& requests);

// Whether the production index of `table` has a tag of this name (letter case not heeded).
bool HasTag(xbase::Table& table, const std::string& cName);

}  // namespace structure
