/*
 * Compiles a key expression once into a flat list of byte steps and then replays them on each
 * record to write its key. Compile takes the tree from ParseExpression and either makes one typed
 * step for a lone numeric, date or logical field, or lets StepCompiler lay out character parts one
 * behind the other. Extract needs neither the tree nor the layout, since offsets, widths and
 * literals were copied into the steps. Conditions get a similar treatment in RecordFilter, which
 * reduces them to a test of the record's first byte.
 */
#include "xbase/key_extractor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/letters.h"
#include "xbase/calendar.h"
#include "xbase/expression.h"
#include "xbase/expression_parser.h"
#include "xbase/number_text.h"

namespace xbase {

namespace {

using Op = KeyExtractor::Op;
using Step = KeyExtractor::Step;
using Kind = SyntaxNode::Kind;

// The widths the evaluator's compiler allows for str(); beyond them it refuses the key.
constexpr int kMaxStrWidth = 255;
// Caps the integer part of the default str() width: a field of width 100 without decimals gets 90.
constexpr int kMaxDefaultIntegerPositions = 90;
// Up to this many digits a number written plainly is exact as a double, and str() of it
// gives its digits back.
constexpr size_t kExactDigits = 15;

// Leaves decimals, field_decimals, mapped and literal at their defaults; the code that builds Str,
// Dtos and Literal steps sets what it needs afterwards.
Step MakeStep(Op op, uint32_t source, uint32_t width, uint32_t target, uint32_t length) {
  Step step;
  step.op = op;
  step.source = source;
  step.width = width;
  step.target = target;
  step.length = length;
  return step;
}

// Compiles the character parts of a key into steps; false for anything not covered.
class StepCompiler {
 public:
  StepCompiler(const RecordLayout& layout, const Collation& collation)
      : layout_(layout), collation_(collation) {}

  // Appends the steps for s at at_, which advances by the bytes each step writes, so the parts
  // join without gaps. upper counts the upper() calls around s. On false, steps may already hold
  // part of a key and must be thrown away, as Compile does.
  bool Character(const SyntaxNode& s, int upper, std::vector<Step>& steps) {
    switch (s.kind) {
      case Kind::Field: {
        const FieldDef* f = FindField(s);
        if (f == nullptr || f->type != FieldType::Character) return false;
        steps.push_back(
            MakeStep(upper > 0 ? Op::CopyMapped : Op::Copy, f->offset, f->width, at_, f->width));
        at_ += f->width;
        return true;
      }
      case Kind::String: {
        std::string bytes = s.text;
        // A literal is the same for each record, so the table is applied here, once per enclosing
        // upper(), and Extract has just a copy to make.
        for (char& c : bytes) c = static_cast<char>(Map(static_cast<uint8_t>(c), upper));
        Step step = MakeStep(Op::Literal, 0, 0, at_, static_cast<uint32_t>(bytes.size()));
        step.literal = std::move(bytes);
        at_ += step.length;
        steps.push_back(std::move(step));
        return true;
      }
      case Kind::Plus:
        // Left has to come before right, as both take their target from at_.
        return Character(s.children[0], upper, steps) && Character(s.children[1], upper, steps);
      case Kind::Call:
        return Call(s, upper, steps);
      default:
        return false;
    }
  }

  // A field reference alone, of any type but memo.
  const FieldDef* FindField(const SyntaxNode& s) const {
    // nullptr stands for a node that is no field reference as well as for a name the layout does
    // not have. The type is not looked at here, so callers test it themselves.
    if (s.kind != Kind::Field) return nullptr;
    const auto index = layout_.Find(s.name);
    if (!index) return nullptr;
    return &layout_.fields()[*index];
  }

  uint32_t length() const { return at_; }

 private:
  uint8_t Map(uint8_t byte, int upper) const {
    for (int i = 0; i < upper; ++i) byte = collation_.Upper(byte);
    return byte;
  }

  bool Call(const SyntaxNode& s, int upper, std::vector<Step>& steps) {
    const std::string fn = base::UpperAscii(s.name);
    if (fn == "UPPER" && s.children.size() == 1) return Character(s.children[0], upper + 1, steps);
    if (fn == "DTOS" && s.children.size() == 1) {
      const FieldDef* f = FindField(s.children[0]);
      if (f == nullptr || f->type != FieldType::Date) return false;
      Step step = MakeStep(Op::Dtos, f->offset, f->width, at_, 8);
      step.mapped = upper > 0;
      if (upper > 1) return false;  // one table pass is what the step applies
      at_ += 8;
      steps.push_back(step);
      return true;
    }
    if (fn == "STR" && !s.children.empty() && s.children.size() <= 3) return Str(s, upper, steps);
    return false;
  }

  // The width and decimals as the evaluator's compiler resolves them.
  bool Str(const SyntaxNode& s, int upper, std::vector<Step>& steps) {
    const FieldDef* f = FindField(s.children[0]);
    if (f == nullptr || (f->type != FieldType::Numeric && f->type != FieldType::Float)) {
      return false;
    }
    if (upper > 1) return false;
    const int field_decimals = f->decimals;
    // Integer positions left after the point and the decimals: width 8 with 2 decimals leaves 5,
    // and the default width below becomes 5 + 3 = 8. Width 3 with 2 decimals leaves 0, which is
    // replaced by 10 and gives 13.
    int value_width = field_decimals > 0 ? static_cast<int>(f->width) - field_decimals - 1
                                         : static_cast<int>(f->width);
    if (value_width <= 0) value_width = 10;
    int width = 0;
    int decimals = 0;
    if (s.children.size() == 1) {
      decimals = field_decimals;
      width =
          std::min(value_width, kMaxDefaultIntegerPositions) + (decimals > 0 ? decimals + 1 : 0);
    } else {
      std::optional<int> w = Constant(s.children[1]);
      if (!w) return false;
      width = *w;
      // A width below 1 falls back to 10. With two arguments decimals stays 0, whatever the field
      // itself has.
      if (width < 1) width = 10;
      if (s.children.size() == 3) {
        std::optional<int> d = Constant(s.children[2]);
        if (!d) return false;
        decimals = *d;
        if (decimals < 0 || width == 1) decimals = 0;
      }
    }
    Step step = MakeStep(Op::Str, f->offset, f->width, at_, static_cast<uint32_t>(width));
    step.decimals = decimals;
    step.field_decimals = field_decimals;
    step.mapped = upper > 0;
    at_ += step.length;
    steps.push_back(step);
    return true;
  }

  static std::optional<int> Constant(const SyntaxNode& a) {
    // Only a number literal counts as constant; 5 + 5 is a Plus node and makes the whole key
    // uncovered. 255 still passes and 256 does not, and fractions are cut toward zero, so 10.9
    // gives 10.
    if (a.kind != Kind::Number || a.number > kMaxStrWidth) return std::nullopt;
    return static_cast<int>(std::trunc(a.number));
  }

  const RecordLayout& layout_;
  const Collation& collation_;
  uint32_t at_ = 0;
};

// The text of a numeric field as str() would write it with the field's own decimals, when the
// field holds it plainly: blanks, an optional '-', the integer digits without leading zeros
// (one '0' for values below 1) and, with decimals, '.' and exactly that many digits, to the
// end of the field; not a negative zero. Answers the first byte of that text, or nullopt.
std::optional<size_t> PlainNumber(const uint8_t* text, size_t width, int decimals) {
  // With width 8 and 2 decimals, "  -12.50" passes: the text starts at 2, has 2 + 2 digits and
  // ends at 8, so the answer is 2. Texts such as ".50", "012.50" or "12.5" are refused, because
  // str() would spell them differently.
  size_t i = 0;
  while (i < width && text[i] == ' ') ++i;
  const size_t start = i;
  const bool negative = i < width && text[i] == '-';
  if (negative) ++i;
  const size_t int_start = i;
  bool nonzero = false;
  while (i < width && text[i] >= '0' && text[i] <= '9') nonzero |= text[i++] != '0';
  const size_t int_digits = i - int_start;
  if (int_digits == 0 || (int_digits > 1 && text[int_start] == '0')) return std::nullopt;
  size_t digits = int_digits;
  if (decimals > 0) {
    if (i == width || text[i] != '.') return std::nullopt;
    ++i;
    const size_t dec_start = i;
    while (i < width && text[i] >= '0' && text[i] <= '9') nonzero |= text[i++] != '0';
    if (i - dec_start != static_cast<size_t>(decimals)) return std::nullopt;
    digits += static_cast<size_t>(decimals);
  }
  // The scan must have reached the end of the field, so trailing blanks refuse the short cut too.
  // The digit limit counts both sides of the point.
  if (i != width || digits > kExactDigits || (negative && !nonzero)) return std::nullopt;
  return start;
}

}  // namespace

std::unique_ptr<KeyExtractor> KeyExtractor::Compile(std::string_view text,
                                                    const RecordLayout& layout,
                                                    std::shared_ptr<const Collation> collation) {
  SyntaxNode tree;
  try {
    tree = ParseExpression(text);
  } catch (const ExpressionFault&) {
    return nullptr;
  }
  std::unique_ptr<KeyExtractor> x(new KeyExtractor());
  // Dereferences collation, which therefore must not be null even when the key turns out to be
  // numeric.
  StepCompiler compiler(layout, *collation);
  // A lone field that is not character gets a typed key, also when written in parentheses, since
  // the parser drops those. A character field takes the other branch, like any concatenation.
  if (const FieldDef* f = compiler.FindField(tree);
      f != nullptr && f->type != FieldType::Character) {
    switch (f->type) {
      case FieldType::Numeric:
      case FieldType::Float:
        x->type_ = KeyType::Numeric;
        x->steps_.push_back(MakeStep(Op::Number, f->offset, f->width, 0, 8));
        break;
      case FieldType::Date:
        x->type_ = KeyType::Date;
        x->steps_.push_back(MakeStep(Op::Day, f->offset, f->width, 0, 8));
        break;
      case FieldType::Logical:
        x->type_ = KeyType::Logical;
        x->steps_.push_back(MakeStep(Op::Truth, f->offset, f->width, 0, 1));
        break;
      case FieldType::Character:
      case FieldType::Memo:
        // A memo field cannot be a key here. Character is listed to complete the switch; the
        // condition above has already ruled it out.
        return nullptr;
    }
    // The single step starts at target 0, so its length is that of the key: 8 for numbers and
    // dates, 1 for logicals.
    x->length_ = static_cast<uint16_t>(x->steps_.back().length);
  } else {
    if (!compiler.Character(tree, 0, x->steps_)) return nullptr;
    // A key longer than a key may be is cut by the evaluator; rare enough to leave to it.
    if (compiler.length() == 0 || compiler.length() > kMaxKeyLength) return nullptr;
    x->type_ = KeyType::Character;
    x->length_ = static_cast<uint16_t>(compiler.length());
  }
  // Shared ownership keeps the table alive for the mapped steps, which use it in Extract.
  x->collation_ = std::move(collation);
  return x;
}

void KeyExtractor::StrStep(const Step& s, const uint8_t* rec, uint8_t* out) const {
  const uint8_t* text = rec + s.source;
  const int width = static_cast<int>(s.length);
  std::optional<size_t> plain;
  // The field's own text can stand in for the result only when str() asks for as many decimals as
  // the field has; str(f, 8, 1) on a field with 2 decimals has to be computed.
  if (s.decimals == s.field_decimals) plain = PlainNumber(text, s.width, s.field_decimals);
  if (!plain) {
    FormatStr(ParseNumericText(text, s.width), width, s.decimals, reinterpret_cast<char*>(out));
  } else {
    // Right-aligns the copied text: "12.50" has n = 5, so a result of length 8 gets 3 blanks in
    // front, while a length of 4 cannot hold it and becomes "****".
    const size_t n = s.width - *plain;
    if (n > s.length) {
      std::memset(out, '*', s.length);
    } else {
      std::memset(out, ' ', s.length - n);
      std::memcpy(out + (s.length - n), text + *plain, n);
    }
  }
  // Runs over the whole result of either branch, padding and asterisks included.
  if (s.mapped) {
    for (uint32_t i = 0; i < s.length; ++i) out[i] = collation_->Upper(out[i]);
  }
}

// key needs room for length() bytes. The steps cover the key from end to end and nothing is
// cleared beforehand, so each operation must fill its full length.
void KeyExtractor::Extract(const uint8_t* rec, uint8_t* key) const {
  for (const Step& s : steps_) {
    uint8_t* out = key + s.target;
    switch (s.op) {
      case Op::Copy:
        std::memcpy(out, rec + s.source, s.length);
        break;
      case Op::CopyMapped: {
        const Collation& c = *collation_;
        const uint8_t* in = rec + s.source;
        for (uint32_t i = 0; i < s.length; ++i) out[i] = c.Upper(in[i]);
        break;
      }
      case Op::Literal:
        std::memcpy(out, s.literal.data(), s.length);
        break;
      case Op::Str:
        StrStep(s, rec, out);
        break;
      case Op::Dtos:
        // A valid date is written back as it stands; anything else is the empty date.
        if (ParseDtos(reinterpret_cast<const char*>(rec + s.source))) {
          std::memcpy(out, rec + s.source, 8);
          if (s.mapped) {
            for (int i = 0; i < 8; ++i) out[i] = collation_->Upper(out[i]);
          }
        } else {
          std::memset(out, ' ', 8);
        }
        break;
      case Op::Number:
        EncodeOrderedDouble(ParseNumericText(rec + s.source, s.width), out);
        break;
      case Op::Day: {
        const std::optional<Date> d = ParseDtos(reinterpret_cast<const char*>(rec + s.source));
        // A field without a valid date is encoded as day 0 instead of failing, so it sorts before
        // any positive day number.
        EncodeOrderedDouble(static_cast<double>(d ? d->julian : 0), out);
        break;
      }
      case Op::Truth: {
        const uint8_t c = rec[s.source];
        // Any other byte, a blank or '?' included, counts as false, so the key is one of two
        // letters.
        out[0] = c == 'T' || c == 't' || c == 'Y' || c == 'y' ? 'T' : 'F';
        break;
      }
    }
  }
}

std::optional<RecordFilter> RecordFilter::Compile(std::string_view condition) {
  // An empty condition passes this test as well, because all_of is true for an empty range.
  if (std::all_of(condition.begin(), condition.end(),
                  [](char c) { return base::IsAsciiSpace(c); })) {
    return RecordFilter(Want::All);
  }
  SyntaxNode tree;
  try {
    tree = ParseExpression(condition);
  } catch (const ExpressionFault&) {
    return std::nullopt;
  }
  const auto is_deleted = [](const SyntaxNode& s) {
    // An argument rules out the match, so deleted(1) is not recognised; letter case does not
    // matter.
    return s.kind == Kind::Call && s.children.empty() && base::UpperAscii(s.name) == "DELETED";
  };
  if (is_deleted(tree)) return RecordFilter(Want::Deleted);
  // The parser gives a Not node exactly one child, so children[0] exists. ".not. (deleted())"
  // matches too, as parentheses leave no node, but a doubled .not. ends in nullopt.
  if (tree.kind == Kind::Not && is_deleted(tree.children[0])) return RecordFilter(Want::Kept);
  return std::nullopt;
}

}  // namespace xbase
