// Key expressions and FOR conditions: what they evaluate to, what they reject.
#include "xbase/expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_builder.h"
#include "xbase/error.h"

namespace {

using testing_support::MakeRecord;
using xbase::FieldType;

// The fields of the "mixed" fixture plus a few more kinds.
xbase::RecordLayout Layout() {
  // Field order matters: the tests pass record values by position, so FLAG is reached by giving
  // four values before it. Append new fields at the end, or the value lists below shift. Some
  // definitions are there for an edge: LONGTEXT is 300 wide but its key is expected to be 250,
  // TINY has only three places for two decimals, and Art_Lnam is looked up as art_lnam.
  return xbase::RecordLayout({{"NAME", FieldType::Character, 20, 0},
                              {"NUM", FieldType::Numeric, 8, 0},
                              {"PRICE", FieldType::Numeric, 7, 2},
                              {"BORN", FieldType::Date, 8, 0},
                              {"FLAG", FieldType::Logical, 1, 0},
                              {"NOTE", FieldType::Memo, 10, 0},
                              {"VNNR", FieldType::Numeric, 5, 0},
                              {"KANR", FieldType::Numeric, 5, 0},
                              {"Art_Lnam", FieldType::Character, 4, 0},
                              {"TINY", FieldType::Numeric, 3, 2},
                              {"LONGTEXT", FieldType::Character, 300, 0}});
}

// Evaluates the expression for one record and returns the raw key bytes. The record must have been
// built with the same layout that is passed here.
std::string Key(const xbase::KeyExpression& k, const std::vector<uint8_t>& rec,
                const xbase::RecordLayout& layout) {
  // The buffer is exactly as long as the key says it is, and the '?' filling makes any byte that
  // Evaluate leaves unwritten show up as a mismatch.
  std::string out(k.length(), '?');
  k.Evaluate({&layout, rec.data()}, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

// Expected key of a number or a date. It uses the library's own encoder, so the cases check which
// value becomes the key, such as 2444377 for 17 May 1980, and not the byte pattern of the encoding
// itself.
std::string Ordered(double v) {
  std::string out(8, '\0');
  xbase::EncodeOrderedDouble(v, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

// Fills with blanks up to n, as character keys are expected; a longer text would be cut to n.
std::string Pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

TEST(KeyExpressionTest, EvaluatesKeys) {
  const xbase::RecordLayout layout = Layout();
  // NAME, NUM, PRICE, BORN, FLAG, NOTE, VNNR, KANR, Art_Lnam, TINY
  const auto r1 = MakeRecord(
      layout, {"M\xFCller", "42", "12.50", "19800517", "T", "", "1105", "12", "ab", "0.25"});
  // No values at all: the cases below expect blank text, the number 0, the date 0 and a false
  // logical from it.
  const auto blank = MakeRecord(layout, {});
  // Values that are stored in an unusual way: leading zeros, a negative price, 30 February, a '?'
  // as logical and a fraction without its leading zero.
  const auto odd =
      MakeRecord(layout, {"abel", "  012", "-5.25", "20230230", "?", "", "99887", "0", "", ".25"});
  using T = xbase::KeyType;
  // The key is a std::string, which carries its own length, so zero bytes inside a binary key take
  // part in the comparison.
  struct Case {
    const char* expr;
    const std::vector<uint8_t>* rec;
    T type;
    size_t length;
    std::string key;
  } cases[] = {
      {"upper(NAME)", &r1, T::Character, 20, Pad("M\xFCLLER", 20)},  // byte order: ü stays
      {"NAME", &r1, T::Character, 20, Pad("M\xFCller", 20)},
      {"name", &r1, T::Character, 20, Pad("M\xFCller", 20)},
      {"FIELD->NAME", &r1, T::Character, 20, Pad("M\xFCller", 20)},
      {"mixed->Name", &r1, T::Character, 20, Pad("M\xFCller", 20)},
      {"str(NUM,8)", &r1, T::Character, 8, "      42"},
      {"STR(num)", &r1, T::Character, 8, "      42"},
      {"Str(NUM,5)", &odd, T::Character, 5, "   12"},
      {"str(PRICE)", &r1, T::Character, 7, "  12.50"},
      {"str(PRICE,8,3)", &odd, T::Character, 8, "  -5.250"},
      {"str(PRICE,3)", &odd, T::Character, 3, " -5"},  // -5.25 rounds to -5
      {"str(PRICE,2,1)", &r1, T::Character, 2, "**"},
      {"str(TINY)", &odd, T::Character, 13, "         0.25"},  // N(3,2) has width 10
      {"str(NUM,0)", &r1, T::Character, 10, "        42"},
      {"str(NUM,1,5)", &r1, T::Character, 1, "*"},
      {"str(NUM,6,-1)", &r1, T::Character, 6, "    42"},
      {"str(VNNR,5)+str(KANR,5)", &r1, T::Character, 10, " 1105   12"},
      {"STR(VNNR,5)+STR(KANR,5)", &odd, T::Character, 10, "99887    0"},
      {"str(42)", &blank, T::Character, 10, "        42"},
      {"str(3.14159,6,2)", &blank, T::Character, 6, "  3.14"},
      {"str(-2.5,2)", &blank, T::Character, 2, "-3"},
      {"dtos(BORN)", &r1, T::Character, 8, "19800517"},
      {"DToS(born)", &blank, T::Character, 8, "        "},
      {"dtos(BORN)", &odd, T::Character, 8, "        "},  // 30 February is no date
      {"NAME+dtos(BORN)", &r1, T::Character, 28, Pad("M\xFCller", 20) + "19800517"},
      {"upper(NAME+dtos(BORN))", &odd, T::Character, 28, Pad("ABEL", 20) + "        "},
      {"upper(art_lnam)+'-'+\"x\"", &r1, T::Character, 6, "AB  -x"},
      {"(NAME)", &r1, T::Character, 20, Pad("M\xFCller", 20)},
      {"LONGTEXT", &r1, T::Character, 250, std::string(250, ' ')},
      {"PRICE", &r1, T::Numeric, 8, Ordered(12.5)},
      {"PRICE", &odd, T::Numeric, 8, Ordered(-5.25)},
      {"NUM", &blank, T::Numeric, 8, Ordered(0)},
      {"BORN", &r1, T::Date, 8, Ordered(2444377)},
      {"BORN", &blank, T::Date, 8, Ordered(0)},
      {"BORN", &odd, T::Date, 8, Ordered(0)},
      {"FLAG", &r1, T::Logical, 1, "T"},
      {"FLAG", &odd, T::Logical, 1, "F"},
      {"FLAG", &blank, T::Logical, 1, "F"},
      {"deleted()", &r1, T::Logical, 1, "F"},
  };
  for (const Case& c : cases) {
    // Type and length are settled here from the expression and the layout, before a record is
    // seen. NAME+dtos(BORN) therefore has 20 + 8 = 28 bytes even when the date is blank or
    // invalid.
    const xbase::KeyExpression k(c.expr, layout);
    EXPECT_EQ(k.type(), c.type) << c.expr;
    EXPECT_EQ(k.length(), c.length) << c.expr;
    EXPECT_EQ(Key(k, *c.rec, layout), c.key) << c.expr;
  }
}

// A key knows only T and F. A '?' or a blank becomes F here, while DecodeField reads the same
// bytes as null.
TEST(KeyExpressionTest, LogicalFieldSpellings) {
  const xbase::RecordLayout layout({{"FLAG", FieldType::Logical, 1, 0}});
  const struct {
    const char* stored;
    const char* key;
  } cases[] = {{"T", "T"}, {"t", "T"}, {"Y", "T"}, {"y", "T"},
               {"F", "F"}, {"N", "F"}, {"?", "F"}, {" ", "F"}};
  // One expression serves all the records, so a result must not depend on the record evaluated
  // before it.
  const xbase::KeyExpression k("FLAG", layout);
  for (const auto& c : cases) {
    EXPECT_EQ(Key(k, MakeRecord(layout, {c.stored}), layout), c.key) << c.stored;
  }
}

// Faulty expressions must fail in the constructor, with no record involved. The list mixes syntax
// errors, unknown names, wrong argument types or counts, and results that cannot form a key.
TEST(KeyExpressionTest, RejectsWhatCannotBeAKey) {
  const xbase::RecordLayout layout = Layout();
  const struct {
    // A std::string, so that the nesting case can be built as 200 opening parentheses.
    std::string expr;
    // Positions in the messages count from 1: in upper(NAME)) the surplus parenthesis is the 12th
    // character, and in NAME NAME the second name starts at 6.
    const char* reason;  // a part of the message
  } cases[] = {
      {"upper(NAM)", "Feld NAM gibt es"},
      {"uper(NAME)", "uper() ist unbekannt"},
      {"trim(NAME)", "trim() ist unbekannt"},
      {"upper(NAME", "\")\" fehlt"},
      {"upper(NAME))", "unerwartetes Element an Stelle 12"},
      {"NAME NAME", "an Stelle 6"},
      {"", "leer"},
      {"   ", "leer"},
      {"NOTE", "Memofeld NOTE"},
      {"upper(NOTE)", "Memofeld NOTE"},
      {"NAME+NUM", "\"+\" verbindet nur Zeichenwerte"},
      {"dtos(BORN)+BORN", "\"+\" verbindet nur Zeichenwerte"},
      {"NUM+NUM", "\"+\" verbindet nur Zeichenwerte"},
      {"NAME-NAME", "- wird in Schlüsseln nicht unterstützt"},
      {"upper(NUM)", "upper() erwartet als 1. Argument einen Zeichenwert"},
      {"str(NAME,5)", "eine Zahl, nicht einen Zeichenwert"},
      {"dtos(NAME)", "ein Datum"},
      {"dtos(NUM)", "ein Datum, nicht eine Zahl"},
      {"str(NUM,NUM)", "müssen als Zahlen dastehen"},
      {"str(NUM,8,2,1)", "str() erwartet 1 bis 3 Argumente, nicht 4"},
      {"str(NUM,1000)", "zu groß"},
      {"upper()", "erwartet 1 Argument, nicht 0"},
      {"deleted(NAME)", "erwartet 0 Argumente"},
      {"''", "Länge 0"},
      {"'abc", "ohne schließendes"},
      {"NAME .and. FLAG", ".and. verlangt logische Werte"},
      {".not. NAME", ".not. verlangt einen logischen Wert"},
      {"NAME ; x", "unerwartetes Zeichen \";\""},
      {".xyz. NAME", "unbekanntes Wort"},
      {"a->", "Feldname erwartet"},
      {std::string(200, '('), "zu tief verschachtelt"},
  };
  for (const auto& c : cases) {
    try {
      xbase::KeyExpression k(c.expr, layout);
      // Reached only when the constructor did not throw; without it an accepted expression would
      // pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.expr;
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Definition) << c.expr;
      const std::string msg = e.what();
      // The message has to quote the expression exactly as given, even when it is empty or all
      // blanks.
      EXPECT_NE(msg.find("Ungültiger Schlüsselausdruck „" + c.expr + "“"), std::string::npos)
          << msg;
      EXPECT_NE(msg.find(c.reason), std::string::npos) << c.expr << " -> " << msg;
    }
  }
}

// Each condition runs against all four combinations of FLAG and the deletion mark, so mixing up
// the two, or .and. with .or., changes at least one column.
TEST(ForConditionTest, EvaluatesConditions) {
  const xbase::RecordLayout layout = Layout();
  const auto active_true = MakeRecord(layout, {"a", "", "", "", "T"});
  const auto active_false = MakeRecord(layout, {"a", "", "", "", "F"});
  // The last argument sets the deletion mark, which is separate from the field values.
  const auto deleted_true = MakeRecord(layout, {"a", "", "", "", "T"}, true);
  const auto deleted_false = MakeRecord(layout, {"a", "", "", "", "F"}, true);
  const struct {
    const char* expr;
    // Expected results in the order of the records above: active with FLAG true, active with
    // false, deleted with true, deleted with false. FLAG .and. .not. deleted() holds for the first
    // alone.
    bool at, af, dt, df;
  } cases[] = {
      {".not. DELETED()", true, true, false, false},
      {"!deleted()", true, true, false, false},
      {".NOT.deleted()", true, true, false, false},
      {"deleted()", false, false, true, true},
      {"FLAG", true, false, true, false},
      {"FLAG .and. .not. deleted()", true, false, false, false},
      {"FLAG .or. deleted()", true, false, true, true},
      {".not. (FLAG .or. deleted())", false, true, false, false},
      {".t.", true, true, true, true},
      {".F. .or. .y.", true, true, true, true},
  };
  for (const auto& c : cases) {
    const xbase::ForCondition f(c.expr, layout);
    EXPECT_EQ(f.Evaluate({&layout, active_true.data()}), c.at) << c.expr;
    EXPECT_EQ(f.Evaluate({&layout, active_false.data()}), c.af) << c.expr;
    EXPECT_EQ(f.Evaluate({&layout, deleted_true.data()}), c.dt) << c.expr;
    EXPECT_EQ(f.Evaluate({&layout, deleted_false.data()}), c.df) << c.expr;
  }
}

// Valid key expressions such as NAME or dtos(BORN) are refused here because their value is not
// logical. The unclosed call and the memo field must end in the same kind of error.
TEST(ForConditionTest, RejectsConditionsThatAreNotLogical) {
  const xbase::RecordLayout layout = Layout();
  for (const char* expr : {"NAME", "NUM", "BORN", "dtos(BORN)", "deleted(", "NOTE"}) {
    try {
      xbase::ForCondition f(expr, layout);
      ADD_FAILURE() << "accepted: " << expr;
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Definition);
      // Conditions have their own opening words in the message, distinct from those for keys; the
      // reason after them is not compared.
      EXPECT_NE(std::string(e.what()).find("Ungültige FOR-Bedingung „" + std::string(expr) + "“"),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
