/*
 * Compiles the text of key expressions and FOR conditions into a tree of evaluator nodes and runs
 * that tree on records. The text is parsed into syntax nodes, which the compiler turns into
 * evaluators from the leaves up, checking operand types and binding fields to their record
 * offsets. Faults found on the way are rethrown as Error together with the expression text. Type
 * and key length are settled at construction, so evaluation does no checks and needs records of
 * the layout used for compiling.
 */
#include "xbase/expression.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/letters.h"
#include "xbase/error.h"
#include "xbase/expression_nodes.h"
#include "xbase/expression_parser.h"

namespace xbase {

using expression_detail::Node;
using expression_detail::NodePtr;
using expression_detail::ValueKind;

namespace {

constexpr int kMaxStrWidth = 255;  // str() widths beyond this are surely typing errors
constexpr int kMaxDefaultIntegerPositions = 90;

// The phrases carry their article in the accusative, so that they fit behind "erwartet als 1.
// Argument" in the messages.
const char* KindName(ValueKind k) {
  switch (k) {
    case ValueKind::Character:
      return "einen Zeichenwert";
    case ValueKind::Numeric:
      return "eine Zahl";
    case ValueKind::Date:
      return "ein Datum";
    case ValueKind::Logical:
      return "einen logischen Wert";
  }
  return "";
}

// Lives only as long as one compilation. The nodes it returns hold offsets and widths instead of a
// pointer to the layout, so the layout need not outlive them; the collation is shared with each
// upper() node.
class Compiler {
 public:
  Compiler(const RecordLayout& layout, std::shared_ptr<const Collation> collation)
      : layout_(layout), collation_(std::move(collation)) {}

  // Children are compiled before their parent, because the parent's check needs their `kind`. A
  // fault inside an operand is therefore reported ahead of a type mismatch at the operator.
  NodePtr Compile(const SyntaxNode& s) {
    using K = SyntaxNode::Kind;
    switch (s.kind) {
      case K::Field:
        return Field(s);
      case K::Call:
        return Call(s);
      case K::String:
        return std::make_unique<expression_detail::CharLiteral>(s.text);
      case K::Number:
        return std::make_unique<expression_detail::NumLiteral>(s.number, s.decimals);
      case K::Logical:
        return std::make_unique<expression_detail::LogicLiteral>(s.truth);
      case K::Plus: {
        NodePtr left = Compile(s.children[0]);
        NodePtr right = Compile(s.children[1]);
        // Numbers are not added or converted here; they have to pass through str() first, which
        // also gives them a fixed length.
        if (left->kind != ValueKind::Character || right->kind != ValueKind::Character) {
          throw ExpressionFault{"\"+\" verbindet nur Zeichenwerte (an Stelle " +
                                std::to_string(s.position) + ")"};
        }
        return std::make_unique<expression_detail::Concat>(std::move(left), std::move(right));
      }
      case K::Not: {
        NodePtr arg = Compile(s.children[0]);
        if (arg->kind != ValueKind::Logical) {
          throw ExpressionFault{".not. verlangt einen logischen Wert (an Stelle " +
                                std::to_string(s.position) + ")"};
        }
        return std::make_unique<expression_detail::Negation>(std::move(arg));
      }
      case K::And:
      case K::Or: {
        NodePtr left = Compile(s.children[0]);
        NodePtr right = Compile(s.children[1]);
        if (left->kind != ValueKind::Logical || right->kind != ValueKind::Logical) {
          throw ExpressionFault{std::string(s.kind == K::And ? ".and." : ".or.") +
                                " verlangt logische Werte (an Stelle " +
                                std::to_string(s.position) + ")"};
        }
        // Both operators share one node class; the last argument selects .and. (true) or .or.
        // (false).
        return std::make_unique<expression_detail::Conjunction>(std::move(left), std::move(right),
                                                                s.kind == K::And);
      }
    }
    throw ExpressionFault{"unbekanntes Element"};
  }

 private:
  // Resolves the name once. Numeric and Float fields get the same evaluator, since both are read
  // as number text.
  NodePtr Field(const SyntaxNode& s) {
    const auto index = layout_.Find(s.name);
    if (!index) throw ExpressionFault{"das Feld " + s.name + " gibt es in der Tabelle nicht"};
    const FieldDef& f = layout_.fields()[*index];
    switch (f.type) {
      case FieldType::Character:
        return std::make_unique<expression_detail::CharField>(f.offset, f.width);
      case FieldType::Numeric:
      case FieldType::Float:
        return std::make_unique<expression_detail::NumField>(f.offset, f.width, f.decimals);
      case FieldType::Date:
        return std::make_unique<expression_detail::DateField>(f.offset);
      case FieldType::Logical:
        return std::make_unique<expression_detail::LogicField>(f.offset);
      case FieldType::Memo:
        throw ExpressionFault{"das Memofeld " + s.name + " kann nicht im Ausdruck stehen"};
    }
    throw ExpressionFault{"das Feld " + s.name + " hat einen unbekannten Typ"};
  }

  void Arity(const SyntaxNode& s, const std::string& name, size_t min, size_t max) {
    if (s.children.size() < min || s.children.size() > max) {
      std::string expected =
          min == max ? std::to_string(min) : std::to_string(min) + " bis " + std::to_string(max);
      // The plural follows `max`: upper() reports "1 Argument", deleted() "0 Argumente", str() "1
      // bis 3 Argumente".
      throw ExpressionFault{name + "() erwartet " + expected + " Argument" + (max == 1 ? "" : "e") +
                            ", nicht " + std::to_string(s.children.size())};
    }
  }

  // Reads children[i] unchecked, so Arity must have been called first. `i` counts from 0, the
  // message from 1.
  NodePtr Argument(const SyntaxNode& s, size_t i, ValueKind want, const std::string& name) {
    NodePtr n = Compile(s.children[i]);
    if (n->kind != want) {
      throw ExpressionFault{name + "() erwartet als " + std::to_string(i + 1) + ". Argument " +
                            KindName(want) + ", nicht " + KindName(n->kind)};
    }
    return n;
  }

  // Only a literal will do, because the width becomes the length of the result and must be known
  // without a record. Fractions are cut: 10.9 counts as 10.
  int Constant(const SyntaxNode& s, size_t i, const std::string& name) {
    const SyntaxNode& a = s.children[i];
    if (a.kind != SyntaxNode::Kind::Number) {
      throw ExpressionFault{name + "(): Breite und Nachkommastellen müssen als Zahlen dastehen"};
    }
    if (a.number > kMaxStrWidth) {
      throw ExpressionFault{name + "(): die Breite " + std::to_string(static_cast<long>(a.number)) +
                            " ist zu groß (höchstens " + std::to_string(kMaxStrWidth) + ")"};
    }
    return static_cast<int>(std::trunc(a.number));
  }

  NodePtr Call(const SyntaxNode& s) {
    // The upper-case copy serves the comparison; messages use the name as it was typed.
    const std::string fn = base::UpperAscii(s.name);
    const std::string name = s.name;
    if (fn == "UPPER") {
      Arity(s, name, 1, 1);
      return std::make_unique<expression_detail::Upper>(Argument(s, 0, ValueKind::Character, name),
                                                        collation_);
    }
    if (fn == "DTOS") {
      Arity(s, name, 1, 1);
      return std::make_unique<expression_detail::Dtos>(Argument(s, 0, ValueKind::Date, name));
    }
    if (fn == "DELETED") {
      Arity(s, name, 0, 0);
      return std::make_unique<expression_detail::DeletedFlag>();
    }
    if (fn == "STR") {
      Arity(s, name, 1, 3);
      NodePtr value = Argument(s, 0, ValueKind::Numeric, name);
      int width = 0;
      int decimals = 0;
      if (s.children.size() == 1) {
        decimals = value->decimals;
        // Integer positions plus, if there are decimals, the point and the decimals. For a field
        // N(8,2) that is 5 + 3 = 8, the width of the field itself; a literal without decimals
        // below 1e9 gets 10. The cap applies to the integer positions only.
        width =
            std::min(value->width, kMaxDefaultIntegerPositions) + (decimals > 0 ? decimals + 1 : 0);
      } else {
        width = Constant(s, 1, name);
        // str(n,0) and str(n,0.5) both arrive here as 0 and get 10, so the result is never empty.
        if (width < 1) width = 10;
        if (s.children.size() == 3) {
          decimals = Constant(s, 2, name);
          // A single position has no room for a point and decimals.
          if (decimals < 0 || width == 1) decimals = 0;
        }
      }
      return std::make_unique<expression_detail::Str>(std::move(value), width, decimals);
    }
    throw ExpressionFault{"die Funktion " + name + "() ist unbekannt"};
  }

  const RecordLayout& layout_;
  std::shared_ptr<const Collation> collation_;
};

// Adds the closing full stop, so reasons are passed without one.
[[noreturn]] void Reject(const char* what, std::string_view text, const std::string& reason) {
  throw Error(ErrorKind::Definition,
              std::string(what) + " „" + std::string(text) + "“: " + reason + ".");
}

// Turns ExpressionFault into an Error that quotes the text; other exceptions pass through
// unchanged. The syntax tree ends with this call, which is fine because the evaluators keep their
// own copies of literals.
NodePtr CompileText(const char* what, std::string_view text, const RecordLayout& layout,
                    std::shared_ptr<const Collation> collation) {
  try {
    const SyntaxNode tree = ParseExpression(text);
    return Compiler(layout, std::move(collation)).Compile(tree);
  } catch (const ExpressionFault& fault) {
    Reject(what, text, fault.reason);
  }
}

constexpr const char* kKeyWhat = "Ungültiger Schlüsselausdruck";
constexpr const char* kForWhat = "Ungültige FOR-Bedingung";

}  // namespace

// ---- KeyExpression ----

KeyExpression::KeyExpression(std::string_view text, const RecordLayout& layout,
                             std::shared_ptr<const Collation> collation)
    : text_(text) {
  root_ = CompileText(kKeyWhat, text, layout, std::move(collation));
  switch (root_->kind) {
    case ValueKind::Character:
      // A zero length would leave nothing to compare, so it is refused before `length_` is set.
      if (root_->length == 0) Reject(kKeyWhat, text, "der Schlüssel hat die Länge 0");
      type_ = KeyType::Character;
      // The minimum is taken before narrowing: two fields of 200 characters give 400 and become
      // 250, whereas a sum above 65535 would otherwise wrap.
      length_ = static_cast<uint16_t>(std::min<uint32_t>(root_->length, kMaxKeyLength));
      break;
    case ValueKind::Numeric:
      type_ = KeyType::Numeric;
      length_ = 8;
      break;
    case ValueKind::Date:
      type_ = KeyType::Date;
      length_ = 8;
      break;
    case ValueKind::Logical:
      type_ = KeyType::Logical;
      length_ = 1;
      break;
  }
}

// Defaulted here because the header only declares Node, and unique_ptr needs the complete type to
// delete it. A moved-from object has no root and must not be evaluated.
KeyExpression::~KeyExpression() = default;
KeyExpression::KeyExpression(KeyExpression&&) noexcept = default;
KeyExpression& KeyExpression::operator=(KeyExpression&&) noexcept = default;

// `key` must have room for length() bytes. No terminator is written.
void KeyExpression::Evaluate(const RecordView& record, uint8_t* key) const {
  const uint8_t* rec = record.data;
  switch (type_) {
    case KeyType::Character:
      if (root_->length == length_) {
        root_->Text(rec, key);
      } else {  // longer than a key may be: cut
        // The tree writes its full length whatever the key may hold, so it needs a buffer of its
        // own; writing straight to `key` would overrun it. Records that differ only after the
        // first 250 bytes get equal keys.
        std::vector<uint8_t> full(root_->length);
        root_->Text(rec, full.data());
        std::memcpy(key, full.data(), length_);
      }
      return;
    case KeyType::Numeric:
      EncodeOrderedDouble(root_->Number(rec), key);
      return;
    case KeyType::Date:
      // Takes the same encoding as numbers, so both kinds of key are 8 bytes long.
      EncodeOrderedDouble(static_cast<double>(root_->Day(rec)), key);
      return;
    case KeyType::Logical:
      key[0] = root_->Truth(rec) ? 'T' : 'F';
      return;
  }
}

// ---- ForCondition ----

ForCondition::ForCondition(std::string_view text, const RecordLayout& layout,
                           std::shared_ptr<const Collation> collation) {
  root_ = CompileText(kForWhat, text, layout, std::move(collation));
  // Needed because Truth() on a node of another kind quietly returns false, and the condition
  // would then reject each record without a message.
  if (root_->kind != ValueKind::Logical) {
    Reject(kForWhat, text,
           std::string("die Bedingung ergibt keinen logischen Wert, sondern ") +
               KindName(root_->kind));
  }
}

ForCondition::~ForCondition() = default;
ForCondition::ForCondition(ForCondition&&) noexcept = default;
ForCondition& ForCondition::operator=(ForCondition&&) noexcept = default;

bool ForCondition::Evaluate(const RecordView& record) const {
  return root_->Truth(record.data);
}

}  // namespace xbase
