// The compiled record copy (copy_plan.h): the steps per field and the copy of one record.
#include "structure/copy_plan.h"

#include <algorithm>
#include <cstring>

#include "xbase/calendar.h"
#include "xbase/conversion.h"

namespace structure {

namespace {

// At most this many digits are moved as bytes: reading such a number and writing it again
// gives the very same digits (conversion.cpp rounds exactly below 10^13).
constexpr size_t kExactDigits = 13;

bool IsDigit(uint8_t c) {
  return static_cast<uint8_t>(c - '0') < 10;
}

// The length of a character field's text without its trailing blanks.
size_t TextLength(const uint8_t* data, size_t width) {
  while (width > 0 && data[width - 1] == ' ') --width;
  return width;
}

// Where the number in the `width` bytes at `data` begins when they hold it exactly as
// FormatNumberInto writes it with `decimals` decimals: blanks, '-' for a number below zero,
// the digits before the point (no leading zero but a lone one), the point and `decimals`
// digits, at most kExactDigits digits in all. nullptr when they hold anything else.
const uint8_t* WrittenNumber(const uint8_t* data, size_t width, size_t decimals) {
  const uint8_t* p = data;
  const uint8_t* const end = data + width;
  while (p < end && *p == ' ') ++p;
  const uint8_t* const start = p;
  const bool minus = p < end && *p == '-';
  if (minus) ++p;
  const uint8_t* const whole = p;
  bool zero = true;
  for (; p < end && IsDigit(*p); ++p) zero = zero && *p == '0';
  const size_t whole_digits = static_cast<size_t>(p - whole);
  if (whole_digits == 0 || (whole_digits > 1 && *whole == '0')) return nullptr;
  if (decimals > 0) {
    if (p == end || *p != '.') return nullptr;
    ++p;
    if (static_cast<size_t>(end - p) != decimals) return nullptr;
    for (; p < end; ++p) {
      if (!IsDigit(*p)) return nullptr;
      zero = zero && *p == '0';
    }
  }
  if (p != end || whole_digits + decimals > kExactDigits || (minus && zero)) return nullptr;
  return start;
}

bool IsNumber(xbase::FieldType type) {
  return type == xbase::FieldType::Numeric || type == xbase::FieldType::Float;
}

}  // namespace

CopyPlan::CopyPlan(const std::vector<xbase::FieldDef>& source,
                   const std::vector<xbase::FieldDef>& target, const std::vector<FieldPair>& pairs)
    : source_(source), target_(target) {
  using xbase::FieldType;
  target_length_ = xbase::RecordLayout(target).record_length();
  for (size_t i = 0; i < pairs.size() && i < target.size(); ++i) {
    const size_t j = pairs[i].source_index;
    if (j == kNoSource || j >= source.size()) continue;  // a new field stays blank
    const xbase::FieldDef& from = source[j];
    const xbase::FieldDef& to = target[i];
    Op op{Step::ByValue,
          static_cast<uint32_t>(j),
          static_cast<uint32_t>(i),
          from.offset,
          to.offset,
          from.width,
          to.width,
          from.decimals,
          to.decimals};
    if (from.type == FieldType::Character && to.type == FieldType::Character) {
      op.step = Step::Text;
    } else if (IsNumber(from.type) && IsNumber(to.type)) {
      op.step = Step::Number;
    } else if (from.type == FieldType::Date && to.type == FieldType::Date && from.width == 8 &&
               to.width == 8) {
      op.step = Step::Date;
    } else if (from.type == FieldType::Logical && to.type == FieldType::Logical) {
      op.step = Step::Logical;
    }
    ops_.push_back(op);
  }
}

bool CopyPlan::Number(const Op& op, const uint8_t* from, uint8_t* to) const {
  if (const uint8_t* start = WrittenNumber(from, op.from_width, op.to_decimals)) {
    const size_t length = static_cast<size_t>(from + op.from_width - start);
    if (length > op.to_width) return false;
    std::memcpy(to + op.to_width - length, start, length);  // blanks in front already
    return true;
  }
  bool blank = false;
  const double value = xbase::ParseNumberField(from, op.from_width, &blank);
  if (blank) return true;
  return xbase::FormatNumberInto(value, op.to_width, op.to_decimals, reinterpret_cast<char*>(to));
}

void CopyPlan::ByValue(const Op& op, const uint8_t* record, uint32_t recno, MemoSource& memos,
                       uint8_t* out, LostValues& lost) {
  const xbase::FieldDef& from = source_[op.source_index];
  const xbase::FieldDef& to = target_[op.target_index];
  try {
    const xbase::Value value = from.type == xbase::FieldType::Memo
                                   ? memos.Memo(op.source_index)
                                   : xbase::DecodeField(from, record + op.from);
    // A blank value leaves the field blank, as it is in a new record.
    if (std::holds_alternative<xbase::Null>(value)) return;
    if (to.type == xbase::FieldType::Character && CutsText(value, to.width)) {
      lost.Note(LostValues::Kind::Cut, op.target_index, to.name, recno);
    }
    if (to.type == xbase::FieldType::Memo) {
      memos_.push_back(PendingMemo{op.to, xbase::ValueToMemoText(value, to)});
    } else {
      xbase::EncodeField(to, value, out + op.to);
    }
  } catch (const std::exception&) {
    std::memset(out + op.to, ' ', op.to_width);
    lost.Note(LostValues::Kind::Blanked, op.target_index, to.name, recno);
  }
}

void CopyPlan::Copy(const uint8_t* record, uint32_t recno, MemoSource& memos, xbase::Table& target,
                    uint8_t* out, LostValues& lost) {
  std::memset(out, ' ', target_length_);  // the deletion flag and every field blank
  memos_.clear();
  for (const Op& op : ops_) {
    const uint8_t* from = record + op.from;
    uint8_t* to = out + op.to;
    switch (op.step) {
      case Step::Text: {
        if (op.to_width >= op.from_width) {
          std::memcpy(to, from, op.from_width);
          break;
        }
        std::memcpy(to, from, op.to_width);
        if (TextLength(from, op.from_width) > op.to_width) {
          lost.Note(LostValues::Kind::Cut, op.target_index, target_[op.target_index].name, recno);
        }
        break;
      }
      case Step::Number:
        if (!Number(op, from, to)) ByValue(op, record, recno, memos, out, lost);
        break;
      case Step::Date:
        if (xbase::ParseDtos(reinterpret_cast<const char*>(from))) std::memcpy(to, from, 8);
        break;
      case Step::Logical: {
        const uint8_t c = *from;
        if (c != ' ' && c != '?') *to = (c == 'T' || c == 't' || c == 'Y' || c == 'y') ? 'T' : 'F';
        break;
      }
      case Step::ByValue:
        ByValue(op, record, recno, memos, out, lost);
        break;
    }
  }
  for (const PendingMemo& memo : memos_) target.StoreMemo(memo.text, out + memo.to);
}

}  // namespace structure
