/*
 * Turns the text of a key expression or condition into a SyntaxNode tree by recursive descent. The
 * lexer hands out one token at a time, and the parser holds one token of lookahead, which a
 * grammar method leaves on the first token it did not consume. Precedence comes from the call
 * chain Or, And, Not, Sum, Primary, with the loosest operator outermost. Field and function names
 * are not looked up here. Faults leave as a thrown ExpressionFault, so no partial tree reaches the
 * caller.
 */
#include "xbase/expression_parser.h"

#include <cstdlib>

#include "base/letters.h"

namespace xbase {

namespace {

enum class Tok {
  End,
  Name,
  Number,
  String,
  Plus,
  Minus,
  Open,
  Close,
  Comma,
  Arrow,
  Not,
  And,
  Or,
  True,
  False
};

struct Token {
  Tok kind = Tok::End;
  std::string text;  // name or string bytes or number spelling
  size_t position = 0;
};

std::string At(size_t position) {
  return " an Stelle " + std::to_string(position);
}

// Works on a view, so the text must outlive the lexer. Token text is copied out, which is why the
// finished tree does not depend on the input.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  Token Next() {
    while (pos_ < text_.size() && base::IsAsciiSpace(text_[pos_])) ++pos_;
    Token t;
    t.position = pos_ + 1;
    if (pos_ >= text_.size()) return t;
    const char c = text_[pos_];
    if (base::IsAsciiLetter(c) || c == '_') {
      const size_t start = pos_;
      while (pos_ < text_.size() &&
             (base::IsAsciiLetterOrDigit(text_[pos_]) || text_[pos_] == '_')) {
        ++pos_;
      }
      t.kind = Tok::Name;
      t.text = std::string(text_.substr(start, pos_ - start));
      return t;
    }
    // Tested before the dotted words, so that ".5" is a number and not the start of such a word. A
    // dot is taken in only when a digit follows it: "1.and." gives the number "1" and leaves
    // ".and." for the next call.
    if (base::IsAsciiDigit(c) ||
        (c == '.' && pos_ + 1 < text_.size() && base::IsAsciiDigit(text_[pos_ + 1]))) {
      const size_t start = pos_;
      while (pos_ < text_.size() && base::IsAsciiDigit(text_[pos_])) ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '.' && pos_ + 1 < text_.size() &&
          base::IsAsciiDigit(text_[pos_ + 1])) {
        ++pos_;
        while (pos_ < text_.size() && base::IsAsciiDigit(text_[pos_])) {
          ++pos_;
        }
      }
      t.kind = Tok::Number;
      t.text = std::string(text_.substr(start, pos_ - start));
      return t;
    }
    if (c == '"' || c == '\'') {
      // The string ends at the next quote of the same kind. There is no escape, so a double quote
      // can stand only inside single quotes and the other way round.
      const size_t close = text_.find(c, pos_ + 1);
      if (close == std::string_view::npos) {
        throw ExpressionFault{"Zeichenkette ohne schließendes Anführungszeichen" + At(t.position)};
      }
      t.kind = Tok::String;
      t.text = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      return t;
    }
    if (c == '.') {
      const size_t close = text_.find('.', pos_ + 1);
      if (close != std::string_view::npos) {
        const std::string_view word = text_.substr(pos_ + 1, close - pos_ - 1);
        struct DotWord {
          const char* word;
          Tok kind;
        };
        static constexpr DotWord kWords[] = {
            {"not", Tok::Not}, {"and", Tok::And}, {"or", Tok::Or},  {"t", Tok::True},
            {"y", Tok::True},  {"f", Tok::False}, {"n", Tok::False}};
        // The word must match exactly between its two dots apart from letter case; ". and ." with
        // blanks inside is refused.
        for (const DotWord& w : kWords) {
          if (base::EqualIgnoringAsciiCase(word, w.word)) {
            t.kind = w.kind;
            pos_ = close + 1;
            return t;
          }
        }
      }
      throw ExpressionFault{"unbekanntes Wort nach dem Punkt" + At(t.position)};
    }
    // Consumed before the switch, so the '-' case already looks at the following character when it
    // tests for "->".
    ++pos_;
    switch (c) {
      case '+':
        t.kind = Tok::Plus;
        return t;
      case '(':
        t.kind = Tok::Open;
        return t;
      case ')':
        t.kind = Tok::Close;
        return t;
      case ',':
        t.kind = Tok::Comma;
        return t;
      case '!':
        t.kind = Tok::Not;
        return t;
      case '-':
        if (pos_ < text_.size() && text_[pos_] == '>') {
          ++pos_;
          t.kind = Tok::Arrow;
        } else {
          t.kind = Tok::Minus;
        }
        return t;
      default:
        break;
    }
    throw ExpressionFault{std::string("unerwartetes Zeichen \"") + c + "\"" + At(t.position)};
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

class Parser {
 public:
  // Loads the first token, because the grammar methods expect tok_ to be filled. A bad first token
  // therefore throws from the constructor.
  explicit Parser(std::string_view text) : lexer_(text) { Advance(); }

  SyntaxNode Whole() {
    if (tok_.kind == Tok::End) throw ExpressionFault{"der Ausdruck ist leer"};
    SyntaxNode n = Or();
    // Or() returns at the first token it cannot use, such as the second name in "a b". Without
    // this check the rest of the text would be dropped silently.
    if (tok_.kind != Tok::End) throw Unexpected();
    return n;
  }

 private:
  static constexpr int kMaxDepth = 64;

  void Advance() { tok_ = lexer_.Next(); }

  ExpressionFault Unexpected() const {
    if (tok_.kind == Tok::End) return ExpressionFault{"unerwartetes Ende des Ausdrucks"};
    return ExpressionFault{"unerwartetes Element" + At(tok_.position)};
  }

  void Expect(Tok kind, const char* what) {
    if (tok_.kind != kind) {
      if (tok_.kind == Tok::End) throw ExpressionFault{std::string(what) + " fehlt am Ende"};
      throw ExpressionFault{std::string(what) + " erwartet" + At(tok_.position)};
    }
    Advance();
  }

  SyntaxNode Binary(SyntaxNode::Kind kind, SyntaxNode left, SyntaxNode right, size_t position) {
    SyntaxNode n;
    n.kind = kind;
    n.position = position;
    n.children.push_back(std::move(left));
    n.children.push_back(std::move(right));
    return n;
  }

  SyntaxNode Or() {
    SyntaxNode left = And();
    while (tok_.kind == Tok::Or) {
      // Saved now because Advance() overwrites tok_. Folding into left groups from the left: "a
      // .or. b .or. c" becomes Or(Or(a, b), c).
      const size_t p = tok_.position;
      Advance();
      left = Binary(SyntaxNode::Kind::Or, std::move(left), And(), p);
    }
    return left;
  }

  SyntaxNode And() {
    SyntaxNode left = Not();
    while (tok_.kind == Tok::And) {
      const size_t p = tok_.position;
      Advance();
      left = Binary(SyntaxNode::Kind::And, std::move(left), Not(), p);
    }
    return left;
  }

  // Binds tighter than .and. but looser than "+": ".not. a .and. b" is And(Not(a), b), while
  // ".not. a + b" is Not(Plus(a, b)).
  SyntaxNode Not() {
    if (tok_.kind == Tok::Not) {
      SyntaxNode n;
      n.kind = SyntaxNode::Kind::Not;
      n.position = tok_.position;
      Advance();
      Nest guard(*this);
      n.children.push_back(Not());
      return n;
    }
    return Sum();
  }

  SyntaxNode Sum() {
    SyntaxNode left = Primary();
    while (tok_.kind == Tok::Plus || tok_.kind == Tok::Minus) {
      // Caught here for a message that names the operator; otherwise "a - 1" would end the loop
      // and be reported as just an unexpected element. A sign directly before a number belongs to
      // Primary(), so "a + -1" parses.
      if (tok_.kind == Tok::Minus) {
        throw ExpressionFault{"der Operator - wird in Schlüsseln nicht unterstützt" +
                              At(tok_.position)};
      }
      const size_t p = tok_.position;
      Advance();
      left = Binary(SyntaxNode::Kind::Plus, std::move(left), Primary(), p);
    }
    return left;
  }

  // Needs tok_ to be the number still, and consumes it. The decimals are counted from the
  // spelling, since the double does not keep trailing zeros: "12.50" has length 5 with the dot at
  // 2, giving 5 - 2 - 1 = 2.
  SyntaxNode Number(bool negative, size_t position) {
    SyntaxNode n;
    n.kind = SyntaxNode::Kind::Number;
    n.position = position;
    n.number = std::strtod(tok_.text.c_str(), nullptr);
    if (negative) n.number = -n.number;
    const size_t dot = tok_.text.find('.');
    n.decimals = dot == std::string::npos ? 0 : static_cast<int>(tok_.text.size() - dot - 1);
    Advance();
    return n;
  }

  SyntaxNode Primary() {
    SyntaxNode n;
    n.position = tok_.position;
    switch (tok_.kind) {
      case Tok::Open: {
        Advance();
        Nest guard(*this);
        // Parentheses leave no node of their own: the inner tree replaces n together with its
        // position.
        n = Or();
        Expect(Tok::Close, "\")\"");
        return n;
      }
      case Tok::Number:
        return Number(false, n.position);
      case Tok::Minus:
        Advance();
        if (tok_.kind != Tok::Number) {
          throw ExpressionFault{"nach \"-\" wird eine Zahl erwartet" + At(n.position)};
        }
        return Number(true, n.position);
      case Tok::String:
        n.kind = SyntaxNode::Kind::String;
        n.text = tok_.text;
        Advance();
        return n;
      case Tok::True:
      case Tok::False:
        n.kind = SyntaxNode::Kind::Logical;
        n.truth = tok_.kind == Tok::True;
        Advance();
        return n;
      case Tok::Name:
        break;
      default:
        throw Unexpected();
    }
    n.name = tok_.text;
    Advance();
    if (tok_.kind == Tok::Open) {
      n.kind = SyntaxNode::Kind::Call;
      Advance();
      // One level covers the whole argument list, so the number of arguments does not add to the
      // depth. An empty list is accepted, but after a comma Or() demands an expression, which
      // makes "f(a,)" a fault.
      Nest guard(*this);
      if (tok_.kind != Tok::Close) {
        n.children.push_back(Or());
        while (tok_.kind == Tok::Comma) {
          Advance();
          n.children.push_back(Or());
        }
      }
      Expect(Tok::Close, "\")\"");
      return n;
    }
    if (tok_.kind == Tok::Arrow) {  // alias->field: the alias names this table
      Advance();
      if (tok_.kind != Tok::Name) {
        throw ExpressionFault{"nach \"->\" wird ein Feldname erwartet" + At(n.position)};
      }
      // The alias is not kept: "x->y" gives the same Field node as "y" alone, with the position
      // moved to the field name.
      n.name = tok_.text;
      n.position = tok_.position;
      Advance();
    }
    n.kind = SyntaxNode::Kind::Field;
    return n;
  }

  // Bounds the nesting so that hostile input cannot exhaust the stack.
  struct Nest {
    // Level 64 is accepted and level 65 throws. On that throw the destructor does not run and
    // depth_ stays raised, which has no effect because the exception abandons the whole parser.
    explicit Nest(Parser& p) : parser(p) {
      if (++parser.depth_ > kMaxDepth)
        throw ExpressionFault{"der Ausdruck ist zu tief verschachtelt"};
    }
    ~Nest() { --parser.depth_; }
    Parser& parser;
  };

  Lexer lexer_;
  Token tok_;
  int depth_ = 0;
};

}  // namespace

SyntaxNode ParseExpression(std::string_view text) {
  return Parser(text).Whole();
}

}  // namespace xbase
