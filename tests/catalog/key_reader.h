// A small reader of the catalog's key expressions, for the tests: it works out the type and the
// length of a key from the fields of its entry, independently of the table engine.
//
//   key  := term { "+" term }                 + joins character values
//   term := field | fn "(" key { "," digits } ")"
//
// upper(C) keeps the length, dtos(D) gives 8 characters, str(N,w[,d]) gives w characters and
// str(N) the engine's default width (unknown here). A bare numeric or date field is a key of
// its own type. On a fault `error` says what is wrong.
#pragma once

#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalog/entry.h"
#include "test_util.h"

namespace catalog_test {

struct KeyShape {
  char type = '?';            // 'C', 'N' or 'D'
  std::optional<int> length;  // characters of a 'C' key, when known
  std::string error;          // empty when the key is sound
};

class KeyReader {
 public:
  KeyReader(std::string_view key, std::span<const catalog::FieldSpec> fields)
      : key_(key), fields_(fields) {}

  KeyShape Read() {
    Part whole = Sum();
    if (error_.empty() && pos_ != key_.size()) Fail("unexpected text");
    if (error_.empty() && whole.type != 'C' && whole.type != 'N' && whole.type != 'D') {
      Fail("cannot index this type");
    }
    if (!error_.empty()) return {'?', std::nullopt, error_};
    return {whole.type, whole.type == 'C' ? whole.length : std::nullopt, ""};
  }

 private:
  struct Part {
    char type = '?';
    std::optional<int> length;
  };

  Part Sum() {
    Part sum = Term();
    while (error_.empty() && Peek() == '+') {
      ++pos_;
      Part next = Term();
      if (sum.type != 'C' || next.type != 'C') return Fail("+ joins character values only");
      sum.length =
          sum.length && next.length ? std::optional<int>(*sum.length + *next.length) : std::nullopt;
    }
    return sum;
  }

  Part Term() {
    std::string name = Identifier();
    if (name.empty()) return Fail("name expected");
    if (Peek() != '(') return FieldPart(name);
    ++pos_;
    const std::string fn = Upper(name);
    Part arg = Sum();
    int numbers[2] = {0, 0};
    int extra = 0;
    while (error_.empty() && Peek() == ',') {
      ++pos_;
      std::string digits = Digits();
      if (digits.empty() || extra == 2) return Fail("width expected");
      numbers[extra++] = std::stoi(digits);
    }
    if (!error_.empty()) return {};
    if (Peek() != ')') return Fail(") expected");
    ++pos_;
    if (fn == "UPPER" && arg.type == 'C' && extra == 0) return {'C', arg.length};
    if (fn == "DTOS" && arg.type == 'D' && extra == 0) return {'C', 8};
    if (fn == "STR" && arg.type == 'N') {
      return {'C', extra > 0 ? std::optional<int>(numbers[0]) : std::nullopt};
    }
    return Fail("function " + name + " does not take this argument");
  }

  Part FieldPart(const std::string& name) {
    for (const catalog::FieldSpec& field : fields_) {
      if (Upper(field.name) == Upper(name)) {
        return {field.type, field.type == 'C' ? std::optional<int>(field.width) : std::nullopt};
      }
    }
    return Fail("no field " + name);
  }

  std::string Identifier() {
    if (pos_ < key_.size() && std::isdigit(static_cast<unsigned char>(key_[pos_]))) return "";
    size_t start = pos_;
    while (pos_ < key_.size() &&
           (std::isalnum(static_cast<unsigned char>(key_[pos_])) || key_[pos_] == '_')) {
      ++pos_;
    }
    return std::string(key_.substr(start, pos_ - start));
  }

  std::string Digits() {
    size_t start = pos_;
    while (pos_ < key_.size() && std::isdigit(static_cast<unsigned char>(key_[pos_]))) ++pos_;
    return std::string(key_.substr(start, pos_ - start));
  }

  char Peek() const { return pos_ < key_.size() ? key_[pos_] : '\0'; }

  Part Fail(const std::string& what) {
    if (error_.empty()) error_ = what + " at " + std::to_string(pos_);
    return {};
  }

  std::string_view key_;
  std::span<const catalog::FieldSpec> fields_;
  size_t pos_ = 0;
  std::string error_;
};

inline KeyShape ReadKey(std::string_view key, std::span<const catalog::FieldSpec> fields) {
  return KeyReader(key, fields).Read();
}

}  // namespace catalog_test
