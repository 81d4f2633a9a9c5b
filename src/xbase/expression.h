// Key expressions and FOR conditions of index tags, compiled once against the fields of a
// table and then evaluated on many records.
//
// Understood: fields by name in any letter case (also FIELD->NAME and alias->NAME), string,
// number and logical literals, upper(c), str(n), str(n,w), str(n,w,d), dtos(d), deleted(),
// "+" on character values, .not. (also "!"), .and., .or. and parentheses. Function names are
// matched without regard to letter case. Widths and decimals of str() must be numbers written
// in the expression.
//
// Every result of character type has a length fixed at compile time (field widths, str()
// widths, sums of them). That is the length the key takes when it is evaluated on a blank
// record, so the key length of a tag is known without a record. Evaluation writes straight
// into the caller's buffer and allocates nothing (except for a character key longer than 250
// characters, which is cut to 250).
//
// Compile faults raise xbase::Error with ErrorKind::Definition and a German message that names
// the expression: unknown field or function, malformed text, memo fields, operands of mixed
// type, wrong argument types, a key of length 0, a FOR condition that is not logical.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xbase/collation.h"
#include "xbase/field.h"
#include "xbase/key_value.h"

namespace xbase {

inline constexpr uint16_t kMaxKeyLength = 250;

namespace expression_detail {
class Node;
}

// The key expression of a tag.
class KeyExpression {
 public:
  // upper() maps letters as `collation` says (see collation.h).
  KeyExpression(std::string_view text, const RecordLayout& layout,
                std::shared_ptr<const Collation> collation = ActiveCollation());
  ~KeyExpression();
  KeyExpression(KeyExpression&&) noexcept;
  KeyExpression& operator=(KeyExpression&&) noexcept;

  const std::string& text() const { return text_; }
  KeyType type() const { return type_; }
  // Bytes of the key: the character length (at most 250), 8 for numbers and dates, 1 for
  // logical values.
  uint16_t length() const { return length_; }

  // Writes length() bytes: character keys as their bytes; numbers and dates as ordered
  // doubles (dates as Julian day numbers, the empty date as 0); logical values as 'T' / 'F'.
  void Evaluate(const RecordView& record, uint8_t* key) const;

 private:
  std::string text_;
  std::unique_ptr<expression_detail::Node> root_;
  KeyType type_ = KeyType::Character;
  uint16_t length_ = 0;
};

// The FOR condition of a tag: decides whether a record has an entry.
class ForCondition {
 public:
  ForCondition(std::string_view text, const RecordLayout& layout,
               std::shared_ptr<const Collation> collation = ActiveCollation());
  ~ForCondition();
  ForCondition(ForCondition&&) noexcept;
  ForCondition& operator=(ForCondition&&) noexcept;

  bool Evaluate(const RecordView& record) const;

 private:
  std::unique_ptr<expression_detail::Node> root_;
};

}  // namespace xbase
