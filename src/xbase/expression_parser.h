// Syntax of key expressions and FOR conditions: text -> syntax tree, nothing resolved yet.
//
//   expression := or
//   or         := and { ".or." and }
//   and        := not { ".and." not }
//   not        := ( ".not." | "!" ) not | sum
//   sum        := primary { "+" primary }
//   primary    := "(" expression ")" | number | "-" number | string | ".t." | ".f."
//               | name "(" [ expression { "," expression } ] ")"     (function call)
//               | name "->" name                                     (alias->field)
//               | name                                               (field)
// Names and the dotted words are matched without regard to letter case. Strings are enclosed
// in double or single quotes and hold their bytes as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

struct SyntaxNode {
  enum class Kind { Field, Call, Plus, Not, And, Or, String, Number, Logical };
  Kind kind = Kind::Field;
  std::string name;     // field or function name as written (Field, Call)
  std::string text;     // bytes of a string literal
  double number = 0;    // value of a number literal
  int decimals = 0;     // digits after the point of a number literal
  bool truth = false;   // value of a logical literal
  size_t position = 0;  // 1-based position in the text, for messages
  std::vector<SyntaxNode> children;
};

// A fault in an expression, in German, without the expression itself (the caller adds it).
struct ExpressionFault {
  std::string reason;
};

// Parses a whole expression; throws ExpressionFault when the text is not one.
SyntaxNode ParseExpression(std::string_view text);

}  // namespace xbase
