// The field-by-field copy of one record between two tables, split into the
// matching of fields by name, which a migration does once per table, and the copy itself,
// which it does once per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "structure/copy_reporter.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/value.h"

namespace structure {

inline constexpr size_t kNoSource = std::numeric_limits<size_t>::max();

// One field of the target and the source field it takes its value from (empty: none).
struct FieldPair {
  std::string target;
  std::string source;
  size_t source_index = kNoSource;  // position of the source field
  bool recovered = false;  // matched by the first 10 characters of its name (see MatchFields)
};

// For every target field, in its order, the source field of the same name: the source field
// at the same position when its name is exactly the same, else the first source field of
// exactly that name, else the first whose name differs only in letter case (tables written by
// other programs often carry their field names in upper case; their values must not be lost
// when the definition spells a name in mixed case).
//
// `recover_long_names`: the source's names are the short ones its DBF header stores (its .lfn
// is missing, damaged or of another program). A target field still without a source then takes
// the unmatched source field whose name is the first 10 characters of its own (letter case
// aside). Where several target fields share their first 10 characters, the source fields that
// can be their short names (those 10 characters, or fewer of them followed by a number, as
// short names are made unique) are given to them in field order.
std::vector<FieldPair> MatchFields(const std::vector<xbase::FieldDef>& source,
                                   const std::vector<xbase::FieldDef>& target,
                                   bool recover_long_names);
std::vector<FieldPair> MatchFields(const xbase::Table& source, const xbase::Table& target);

// The "from -> to" list of the fields matched by their first 10 characters; empty when none.
std::string DescribeRecoveredNames(const std::vector<FieldPair>& pairs);

// The values of the current record of a source.
class SourceRecord {
 public:
  virtual ~SourceRecord() = default;
  virtual xbase::Value Get(size_t index) = 0;
  virtual uint32_t RecNo() const = 0;
};

// The current record of a table component.
class TableRecord : public SourceRecord {
 public:
  explicit TableRecord(const xbase::Table& table) : table_(table) {}
  xbase::Value Get(size_t index) override;
  uint32_t RecNo() const override { return table_.RecNo(); }

 private:
  const xbase::Table& table_;
};

// Values that a copy could not carry over whole, per target field and kind: how many and the
// first few source record numbers. A copy notes them here instead of telling the user value by
// value; the caller reports them once the table is done (ReportLostValues).
class LostValues {
 public:
  enum class Kind {
    Cut,      // a text cut by a narrower field
    Blanked,  // a value the target field cannot hold (not a number, not a date, too large):
              // the field stays blank
  };
  static constexpr size_t kRecordsNamed = 5;
  void Note(Kind kind, size_t target_index, const std::string& field, uint32_t recno);
  bool empty() const { return fields_.empty(); }
  uint32_t total(Kind kind) const;
  // One text per field of `kind`, in field order: "NAME: 3 Werte gekürzt
  // (Datensätze 2, 7, 9)", "BLZ: 1 Wert nicht übernommen, Feld leer (Datensatz 4)".
  std::vector<std::string> Lines(Kind kind) const;

 private:
  struct Field {
    Kind kind;
    size_t index;
    std::string name;
    uint32_t count = 0;
    std::vector<uint32_t> records;
  };
  std::vector<Field> fields_;
};

// Tells what `lost` holds for the table `file` (as the protocol names it) once its records are
// copied: per kind one protocol line per field, one note in the run's tally for the announced
// table, and one message for the table.
void ReportLostValues(CopyReporter& report, const std::string& file, const LostValues& lost);

// True when `value`, a text bound for a character field of `width`, loses more than blanks.
bool CutsText(const xbase::Value& value, size_t width);

// Copies the current record of `source` into `target` along `pairs`, appending a target
// record first when `append` is set. A value that cannot be moved leaves its target field blank
// and is noted in `lost` with the source record's number; a text cut by a narrower target field
// is kept as far as it fits and noted there too; an append that fails is reported and nothing of
// the record is written. Answers whether a record was posted. The post itself is not guarded:
// its failure travels to the caller.
bool CopyRecord(CopyReporter& report, SourceRecord& source, xbase::Table& target,
                const std::vector<FieldPair>& pairs, bool append, LostValues& lost);
bool CopyRecord(CopyReporter& report, xbase::Table& source, xbase::Table& target,
                const std::vector<FieldPair>& pairs, bool append, LostValues& lost);

// What changed between the fields of `source` and those of `target` (added, removed, changed
// in type or size, moved), for the protocol: names and definitions only, never values.
// Empty when the fields are the same.
std::string DescribeFieldChanges(const std::vector<xbase::FieldDef>& source,
                                 const std::vector<xbase::FieldDef>& target,
                                 const std::vector<FieldPair>& pairs);
std::string DescribeFieldChanges(const xbase::Table& source, const xbase::Table& target,
                                 const std::vector<FieldPair>& pairs);

}  // namespace structure
