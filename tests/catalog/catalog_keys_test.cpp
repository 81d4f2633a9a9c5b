// Every key expression of the catalog reads only fields of its own entry, through the functions
// that keys use (upper, str, dtos) with arguments of the right type, joined by + as text.
#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>

#include "catalog/entry.h"
#include "test_util.h"

namespace {

using catalog::Entry;
using catalog::FieldSpec;
using catalog::TagSpec;
using catalog_test::Label;
using catalog_test::Upper;

// A small recursive-descent reader of key expressions that works out the type of each part:
//   key  := term { "+" term }          (+ joins character values)
//   term := field | fn "(" key { "," digits } ")"
// upper(C) and dtos(D) give C; str(N[,w[,d]]) gives C. The result is 'C', 'N' or 'D'; on a
// fault `error` says what is wrong.
class KeyReader {
 public:
  KeyReader(std::string_view key, std::span<const FieldSpec> fields) : key_(key), fields_(fields) {}

  char Read() {
    char type = Sum();
    if (error.empty() && pos_ != key_.size()) Fail("unexpected text");
    if (error.empty() && type != 'C' && type != 'N' && type != 'D') Fail("cannot index this type");
    return error.empty() ? type : '?';
  }

  std::string error;

 private:
  char Sum() {
    char type = Term();
    while (error.empty() && Peek() == '+') {
      ++pos_;
      char next = Term();
      if (type != 'C' || next != 'C') Fail("+ joins character values only");
    }
    return type;
  }

  char Term() {
    std::string name = Identifier();
    if (name.empty()) return Fail("name expected");
    if (Peek() != '(') return FieldType(name);
    ++pos_;
    std::string fn = Upper(name);
    char arg = Sum();
    int extra = 0;
    while (error.empty() && Peek() == ',') {
      ++pos_;
      if (Digits().empty()) return Fail("width expected");
      ++extra;
    }
    if (!error.empty()) return '?';
    if (Peek() != ')') return Fail(") expected");
    ++pos_;
    if (fn == "UPPER" && arg == 'C' && extra == 0) return 'C';
    if (fn == "DTOS" && arg == 'D' && extra == 0) return 'C';
    if (fn == "STR" && arg == 'N' && extra <= 2) return 'C';
    return Fail("function " + name + " does not take this argument");
  }

  char FieldType(const std::string& name) {
    for (const FieldSpec& field : fields_) {
      if (Upper(field.name) == Upper(name)) return field.type;
    }
    return Fail("no field " + name);
  }

  std::string Identifier() {
    size_t start = pos_;
    while (pos_ < key_.size() &&
           (std::isalnum(static_cast<unsigned char>(key_[pos_])) || key_[pos_] == '_')) {
      ++pos_;
    }
    if (start < key_.size() && std::isdigit(static_cast<unsigned char>(key_[start]))) {
      pos_ = start;
      return "";
    }
    return std::string(key_.substr(start, pos_ - start));
  }

  std::string Digits() {
    size_t start = pos_;
    while (pos_ < key_.size() && std::isdigit(static_cast<unsigned char>(key_[pos_]))) ++pos_;
    return std::string(key_.substr(start, pos_ - start));
  }

  char Peek() const { return pos_ < key_.size() ? key_[pos_] : '\0'; }

  char Fail(const std::string& what) {
    if (error.empty()) error = what + " at " + std::to_string(pos_);
    return '?';
  }

  std::string_view key_;
  std::span<const FieldSpec> fields_;
  size_t pos_ = 0;
};

std::string CheckKey(std::string_view key, std::span<const FieldSpec> fields) {
  KeyReader reader(key, fields);
  reader.Read();
  return reader.error;
}

TEST(CatalogKeysTest, TheKeyCheckFindsFaultyKeys) {
  const FieldSpec fields[] = {
      {"NAME", 'C', 20, 0}, {"nr", 'N', 5, 0},    {"DAT", 'D', 8, 0},
      {"OK", 'L', 1, 0},    {"TEXT", 'M', 10, 0},
  };
  const struct {
    const char* key;
    bool good;
  } cases[] = {
      {"NAME", true},
      {"NR", true},
      {"name+upper(Name)", true},
      {"STR(nr,5)+DToS(dat)+upper(NAME)", true},
      {"str(NR,6,2)", true},
      {"upper(NAME+dtos(DAT))", true},
      {"NAMEX", false},         // no such field
      {"upper(NAMEX)", false},  // no such field inside a function
      {"len(NAME)", false},     // not a key function
      {"str(NAME,5)", false},   // str of a character field
      {"dtos(NR)", false},      // dtos of a number
      {"upper(DAT)", false},    // upper of a date
      {"NR+NAME", false},       // + joins text only
      {"upper(NAME", false},    // unbalanced
      {"upper(NAME))", false},  // trailing text
      {"NAME+", false},         // missing term
      {"str(NR,)", false},      // missing width
      {"TEXT", false},          // memo fields are not indexed
      {"OK", false},            // nor logical ones
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckKey(c.key, fields).empty(), c.good) << c.key << ": " << CheckKey(c.key, fields);
  }
}

TEST(CatalogKeysTest, EveryKeyReadsFieldsOfItsOwnEntry) {
  for (const Entry& entry : catalog::Entries()) {
    for (const TagSpec& tag : entry.tags) {
      EXPECT_EQ(CheckKey(tag.key, entry.fields), "")
          << Label(entry) << " tag " << tag.name << " \"" << tag.key << '"';
    }
  }
}

}  // namespace
