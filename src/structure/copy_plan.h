// The compiled record copy: the copy of CopyRecord (record_copy.h) worked out once per table, so
// that each record goes from the old file's bytes to the new file's bytes without a field looked
// up by name or a value built.
//
// Per target field the plan holds the source field's offset and width and a step chosen by the
// two types, widths and decimals:
//
// | Source -> target          | Step                                                          |
// |---------------------------|---------------------------------------------------------------|
// | C -> C                    | the bytes, cut or padded with blanks; a cut that loses more   |
// |                           | than blanks is noted as the by-value copy notes it            |
// | N/F -> N/F                | blank stays blank; a number already written as the target     |
// |                           | writes it (right-aligned, no leading zeros, the decimals of   |
// |                           | both, at most 13 digits) is moved as bytes; any other number  |
// |                           | is read and written again with the target's width and         |
// |                           | decimals (conversion.h)                                       |
// | D (8) -> D (8)            | a valid YYYYMMDD is copied, anything else stays blank         |
// | L -> L                    | blank or '?' stays blank; T, t, Y, y give T; the rest F       |
// | M -> M                    | by value: the text carried into the new memo file             |
// | anything else, and a      | the by-value copy: the value read (conversion.h) and written  |
// | number that does not fit  | as SetValue writes it; a value that cannot be stored leaves   |
// |                           | the field blank with the message of CopyRecord                |
//
// So the bytes, the memo file, the messages and the cut texts are those of CopyRecord with
// append; tests/structure/copy_plan_test.cpp holds the two side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "structure/record_copy.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/value.h"

namespace structure {

// The memo texts of the source record that a compiled copy is taking.
class MemoSource {
 public:
  virtual ~MemoSource() = default;
  // The value of memo field `index` of that record (Null: it holds no memo).
  virtual xbase::Value Memo(size_t index) = 0;
};

class CopyPlan {
 public:
  // For records of the `source` fields into records of the `target` fields, along `pairs`
  // (MatchFields).
  CopyPlan(const std::vector<xbase::FieldDef>& source, const std::vector<xbase::FieldDef>& target,
           const std::vector<FieldPair>& pairs);

  uint32_t target_length() const { return target_length_; }
  // Writes the target record for the source record `record` (number `recno`, for the values
  // noted in `lost`) into `out` (target_length() bytes), as CopyRecord with append would leave
  // it. Memo texts go into `target`'s memo file (Table::StoreMemo), after the record's other
  // fields, in field order, as Post stores them; a failure there travels to the caller as
  // Post's does.
  void Copy(const uint8_t* record, uint32_t recno, MemoSource& memos, xbase::Table& target,
            uint8_t* out, LostValues& lost);

 private:
  enum class Step : uint8_t { Text, Number, Date, Logical, ByValue };
  struct Op {
    Step step;
    uint32_t source_index;
    uint32_t target_index;
    uint32_t from;  // offset of the source field in its record
    uint32_t to;    // offset of the target field in its record
    uint16_t from_width;
    uint16_t to_width;
    uint8_t from_decimals;
    uint8_t to_decimals;
  };
  struct PendingMemo {
    uint32_t to;
    std::string text;
  };

  bool Number(const Op& op, const uint8_t* from, uint8_t* to) const;
  void ByValue(const Op& op, const uint8_t* record, uint32_t recno, MemoSource& memos, uint8_t* out,
               LostValues& lost);

  std::vector<xbase::FieldDef> source_;
  std::vector<xbase::FieldDef> target_;
  std::vector<Op> ops_;  // in target field order
  uint32_t target_length_ = 1;
  std::vector<PendingMemo> memos_;  // of the record in hand
};

}  // namespace structure
