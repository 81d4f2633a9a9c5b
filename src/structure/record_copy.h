// The field-by-field copy of one record between two tables, split into the
// matching of fields by name, which a migration does once per table, and the copy itself,
// which it does once per record.
#pragma once

#include <string>
#include <vector>

#include "xbase/table.h"

class TFortschritt;

namespace structure {

// One field of the target and the source field it takes its value from (empty: none).
struct FieldPair {
  std::string target;
  std::string source;
};

// For every field of `target`, in its order, the source field of the same name: the source
// field at the same position when its name is exactly the same, else the first source field
// of exactly that name, else the first whose name differs only in letter case (tables written
// by other programs often carry their field names in upper case; their values must not be
// lost when the definition spells a name in mixed case).
std::vector<FieldPair> MatchFields(const xbase::Table& source, const xbase::Table& target);

// Copies the current record of `source` into `target` along `pairs`, appending a target
// record first when `append` is set. A value that cannot be moved is reported (with the
// source record's number) and its target field stays blank; an append that fails is reported
// and nothing of the record is written. Answers whether a record was posted. The post itself
// is not guarded: its failure travels to the caller.
bool CopyRecord(TFortschritt& run, xbase::Table& source, xbase::Table& target,
                const std::vector<FieldPair>& pairs, bool append);

// What changed between the fields of `source` and those of `target` (added, removed, changed
// in type or size, moved), for the protocol: names and definitions only, never values.
// Empty when the fields are the same.
std::string DescribeFieldChanges(const xbase::Table& source, const xbase::Table& target,
                                 const std::vector<FieldPair>& pairs);

}  // namespace structure
