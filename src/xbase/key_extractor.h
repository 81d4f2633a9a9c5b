// Keys straight from record bytes for building a tag: the key expressions that the catalog
// uses, compiled into a short list of byte steps (copy a field, with upper() as a byte table;
// a literal; str() of a numeric field; dtos() of a date field; numeric, date and logical field
// keys), and the FOR conditions deleted() and .not. deleted(). Everything else stays with the
// general evaluator (expression.h): Compile answers nullptr, and the caller evaluates.
//
// The keys are byte for byte those of KeyExpression::Evaluate on the same record: where a step
// takes a short cut (str() of a number written plainly, dtos() of a valid date) it checks
// that the record's bytes allow it and otherwise computes the way the evaluator does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/collation.h"
#include "xbase/field.h"
#include "xbase/key_value.h"

namespace xbase {

class KeyExtractor {
 public:
  // nullptr when the expression uses anything the steps do not cover (or is not valid; the
  // caller compiles it with KeyExpression first, which says why).
  static std::unique_ptr<KeyExtractor> Compile(std::string_view text, const RecordLayout& layout,
                                               std::shared_ptr<const Collation> collation);

  KeyType type() const { return type_; }
  uint16_t length() const { return length_; }
  // Writes length() bytes for the record `rec` (byte 0 = the deletion flag).
  void Extract(const uint8_t* rec, uint8_t* key) const;

  enum class Op : uint8_t { Copy, CopyMapped, Literal, Str, Dtos, Number, Day, Truth };
  struct Step {
    Op op = Op::Copy;
    uint32_t source = 0;  // offset of the field in the record
    uint32_t width = 0;   // bytes of the field
    uint32_t target = 0;  // offset in the key
    uint32_t length = 0;  // bytes written (Copy, Literal, Str, Dtos)
    int decimals = 0;     // Str: decimals of the result
    int field_decimals = 0;
    bool mapped = false;  // Str, Dtos: the result goes through the upper-case table
    std::string literal;  // Literal: the bytes, already mapped
  };

 private:
  KeyExtractor() = default;
  void StrStep(const Step& s, const uint8_t* rec, uint8_t* out) const;

  KeyType type_ = KeyType::Character;
  uint16_t length_ = 0;
  std::vector<Step> steps_;
  std::shared_ptr<const Collation> collation_;
};

// Which records a tag built in bulk takes: every record, or the FOR condition deleted() or
// .not. deleted() read from the deletion flag. nullopt for any other condition (the caller
// evaluates it with ForCondition).
class RecordFilter {
 public:
  static std::optional<RecordFilter> Compile(std::string_view condition);
  bool Takes(const uint8_t* rec) const {
    switch (want_) {
      case Want::All:
        return true;
      case Want::Deleted:
        return rec[0] == '*';
      case Want::Kept:
        return rec[0] != '*';
    }
    return true;
  }

 private:
  enum class Want { All, Deleted, Kept };
  explicit RecordFilter(Want want) : want_(want) {}
  Want want_;
};

}  // namespace xbase
