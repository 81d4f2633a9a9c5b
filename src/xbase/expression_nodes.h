// The evaluators of compiled expressions (internal to expression.cpp). One node per operation;
// character nodes write exactly `length` bytes to the output, so that concatenation and
// upper() need no temporary storage.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "xbase/calendar.h"
#include "xbase/collation.h"
#include "xbase/number_text.h"

namespace xbase::expression_detail {

// Tells which of Node's four evaluation methods carries the result.
enum class ValueKind { Character, Numeric, Date, Logical };

// Base of the evaluators. Each subclass overrides the one method that matches its `kind`; the
// others keep the defaults below, which yield zero or false, or write nothing, without an error.
// The kind checks made while compiling are thus what keeps a wrong call from passing unnoticed.
class Node {
 public:
  explicit Node(ValueKind k) : kind(k) {}
  // Virtual because trees are deleted through NodePtr, and each parent node takes its children
  // with it.
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  virtual void Text(const uint8_t*, uint8_t*) const {}
  virtual double Number(const uint8_t*) const { return 0; }
  virtual int32_t Day(const uint8_t*) const { return 0; }
  virtual bool Truth(const uint8_t*) const { return false; }

  const ValueKind kind;
  // Set in the subclass constructor, since an enclosing upper() or "+" reads it in its own
  // constructor to work out its length.
  uint32_t length = 0;  // Character: bytes written by Text()
  int width = 0;        // Numeric: integer positions str() gives it by default
  int decimals = 0;     // Numeric: decimals str() gives it by default
};

using NodePtr = std::unique_ptr<Node>;

// ---- fields; `offset` is the field's position in the record (byte 0 = deletion flag) ----

class CharField : public Node {
 public:
  CharField(uint32_t offset, uint32_t field_width) : Node(ValueKind::Character), offset_(offset) {
    length = field_width;
  }
  void Text(const uint8_t* rec, uint8_t* out) const override {
    // Copies the field with its trailing blanks; trimming them would break the fixed length and
    // shift whatever a concatenation puts behind.
    std::memcpy(out, rec + offset_, length);
  }

 private:
  uint32_t offset_;
};

class NumField : public Node {
 public:
  NumField(uint32_t offset, uint32_t field_width, int field_decimals)
      : Node(ValueKind::Numeric), offset_(offset), field_width_(field_width) {
    decimals = field_decimals;
    // Takes the decimals and the point off the field width: N(8,2) has 8 - 2 - 1 = 5 integer
    // positions. The cast comes first so that the subtraction is signed and the test below can see
    // a result of zero or less.
    width = field_decimals > 0 ? static_cast<int>(field_width) - field_decimals - 1
                               : static_cast<int>(field_width);
    if (width <= 0) width = 10;  // a field without integer positions, e.g. N(3,2)
  }
  // Parses the field text anew on each call; nothing is cached between records.
  double Number(const uint8_t* rec) const override {
    return ParseNumericText(rec + offset_, field_width_);
  }

 private:
  uint32_t offset_;
  uint32_t field_width_;
};

class DateField : public Node {
 public:
  explicit DateField(uint32_t offset) : Node(ValueKind::Date), offset_(offset) {}
  // An invalid date (blanks, 30 February, ...) is the empty date 0.
  int32_t Day(const uint8_t* rec) const override {
    const std::optional<Date> d = ParseDtos(reinterpret_cast<const char*>(rec + offset_));
    // The fallback 0 gives an index key a defined value where the field holds no date.
    return d ? d->julian : 0;
  }

 private:
  uint32_t offset_;
};

class LogicField : public Node {
 public:
  explicit LogicField(uint32_t offset) : Node(ValueKind::Logical), offset_(offset) {}
  bool Truth(const uint8_t* rec) const override {
    const uint8_t c = rec[offset_];
    // Anything else counts as false, including the blank of a field that was never filled in.
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
  }

 private:
  uint32_t offset_;
};

// ---- literals ----

class CharLiteral : public Node {
 public:
  explicit CharLiteral(std::string bytes) : Node(ValueKind::Character), bytes_(std::move(bytes)) {
    length = static_cast<uint32_t>(bytes_.size());
  }
  void Text(const uint8_t*, uint8_t* out) const override {
    std::memcpy(out, bytes_.data(), bytes_.size());
  }

 private:
  std::string bytes_;
};

class NumLiteral : public Node {
 public:
  NumLiteral(double value, int literal_decimals) : Node(ValueKind::Numeric), value_(value) {
    decimals = literal_decimals;
    // 999999999 still fits 10 positions with one to spare, while 1000000000 would fill them, so
    // from 1e9 on in either direction str() gets 20.
    width = value >= 1e9 || value <= -1e9 ? 20 : 10;
  }
  double Number(const uint8_t*) const override { return value_; }

 private:
  double value_;
};

class LogicLiteral : public Node {
 public:
  explicit LogicLiteral(bool value) : Node(ValueKind::Logical), value_(value) {}
  bool Truth(const uint8_t*) const override { return value_; }

 private:
  bool value_;
};

// ---- functions and operators ----

class Upper : public Node {
 public:
  Upper(NodePtr arg, std::shared_ptr<const Collation> collation)
      : Node(ValueKind::Character), arg_(std::move(arg)), collation_(std::move(collation)) {
    // Letters are mapped byte for byte, so the length cannot change.
    length = arg_->length;
  }
  void Text(const uint8_t* rec, uint8_t* out) const override {
    // The argument writes into the output buffer and is converted there in place, which works
    // because both lengths are equal.
    arg_->Text(rec, out);
    const Collation& c = *collation_;
    for (uint32_t i = 0; i < length; ++i) out[i] = c.Upper(out[i]);
  }

 private:
  NodePtr arg_;
  std::shared_ptr<const Collation> collation_;
};

class Concat : public Node {
 public:
  Concat(NodePtr left, NodePtr right)
      : Node(ValueKind::Character), left_(std::move(left)), right_(std::move(right)) {
    // With a left part of 10 bytes and a right part of 8 the length is 18, and Text() puts the
    // right part at out + 10. This holds only if the left node fills its full length.
    length = left_->length + right_->length;
  }
  void Text(const uint8_t* rec, uint8_t* out) const override {
    left_->Text(rec, out);
    right_->Text(rec, out + left_->length);
  }

 private:
  NodePtr left_, right_;
};

// str(n, width, decimals) with width and decimals already resolved by the compiler.
class Str : public Node {
 public:
  Str(NodePtr arg, int str_width, int str_decimals)
      : Node(ValueKind::Character), arg_(std::move(arg)), decimals_(str_decimals) {
    // The compiler passes a width of at least 1, so the conversion to unsigned cannot wrap.
    length = static_cast<uint32_t>(str_width);
  }
  void Text(const uint8_t* rec, uint8_t* out) const override {
    FormatStr(arg_->Number(rec), static_cast<int>(length), decimals_, reinterpret_cast<char*>(out));
  }

 private:
  NodePtr arg_;
  int decimals_;
};

class Dtos : public Node {
 public:
  explicit Dtos(NodePtr arg) : Node(ValueKind::Character), arg_(std::move(arg)) { length = 8; }
  void Text(const uint8_t* rec, uint8_t* out) const override {
    // If the day cannot be written as a date, 8 blanks take its place, so the result keeps its
    // length and no old buffer content shows through.
    if (!WriteDtosChecked(Date{arg_->Day(rec)}, reinterpret_cast<char*>(out))) {
      std::memset(out, ' ', 8);
    }
  }

 private:
  NodePtr arg_;
};

class DeletedFlag : public Node {
 public:
  DeletedFlag() : Node(ValueKind::Logical) {}
  // Byte 0 of the record is the deletion flag, so the record passed in must start with it and not
  // with the first field.
  bool Truth(const uint8_t* rec) const override { return rec[0] == '*'; }
};

class Negation : public Node {
 public:
  explicit Negation(NodePtr arg) : Node(ValueKind::Logical), arg_(std::move(arg)) {}
  // Inverts the two-valued result, so .not. on a blank logical field is true.
  bool Truth(const uint8_t* rec) const override { return !arg_->Truth(rec); }

 private:
  NodePtr arg_;
};

// Serves .or. as well as .and., as `and_` decides.
class Conjunction : public Node {
 public:
  Conjunction(NodePtr left, NodePtr right, bool is_and)
      : Node(ValueKind::Logical), left_(std::move(left)), right_(std::move(right)), and_(is_and) {}
  bool Truth(const uint8_t* rec) const override {
    // The right operand is skipped when the left one settles the result. Evaluators have no side
    // effects, so this saves time without changing the outcome.
    return and_ ? left_->Truth(rec) && right_->Truth(rec) : left_->Truth(rec) || right_->Truth(rec);
  }

 private:
  NodePtr left_, right_;
  bool and_;
};

}  // namespace xbase::expression_detail
