/*
 * Turns JSON text into a tree of JsonValue objects by recursive descent. Value picks its branch by
 * the next character and calls itself for members and items, while one shared offset, i_, moves
 * forward through the text. Fail ends the parse with an exception that carries this offset. The
 * accessors check the kind before they hand anything out, so a test that asks for the wrong type
 * gets an exception, not a default value.
 */
#include "support/json_reader.h"

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

class JsonParser {
 public:
  explicit JsonParser(const std::string& text) : s_(text) {}

  JsonValue Document() {
    JsonValue v = Value();
    Space();
    // Only whitespace may follow the value: "1 2" fails here at offset 2.
    if (i_ != s_.size()) Fail("Text nach dem Dokument");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " bei Offset " + std::to_string(i_));
  }
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
      ++i_;
  }
  // Skips whitespace even when the character then does not match, so i_ may have moved although
  // the result is false.
  bool Take(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("'") + c + "' erwartet");
  }
  bool Word(const char* w) {
    const std::string word(w);
    if (s_.compare(i_, word.size(), word) == 0) {
      i_ += word.size();
      return true;
    }
    return false;
  }
  // Example for two bytes: 0xE4 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x24 = 0xA4.
  static void AppendUtf8(std::string& out, unsigned c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  unsigned Hex4() {
    if (i_ + 4 > s_.size()) Fail("\\u unvollständig");
    const unsigned v = static_cast<unsigned>(std::strtoul(s_.substr(i_, 4).c_str(), nullptr, 16));
    i_ += 4;
    return v;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (true) {
      if (i_ >= s_.size()) Fail("Zeichenkette nicht abgeschlossen");
      const char c = s_[i_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) Fail("Escape unvollständig");
      const char e = s_[i_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          unsigned c1 = Hex4();
          if (c1 >= 0xD800 && c1 < 0xDC00 && Word("\\u")) {
            const unsigned c2 = Hex4();
            // Joins a surrogate pair: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
          }
          AppendUtf8(out, c1);
          break;
        }
        // Quote, backslash and slash stand for themselves after a backslash.
        default:
          out += e;
      }
    }
  }
  JsonValue Value() {
    Space();
    if (i_ >= s_.size()) Fail("Wert erwartet");
    // A new value is Null and false, so the null branch has nothing to set and the false branch
    // sets only the kind.
    JsonValue v;
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      v.kind_ = JsonValue::Kind::Object;
      if (Take('}')) return v;
      do {
        Space();
        std::string key = String();
        Expect(':');
        // A list rather than a map keeps the file order. A repeated key stays in it twice, and
        // operator[] returns the first.
        v.members_.emplace_back(std::move(key), Value());
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      ++i_;
      v.kind_ = JsonValue::Kind::Array;
      if (Take(']')) return v;
      do {
        v.items_.push_back(Value());
      } while (Take(','));
      Expect(']');
    } else if (c == '"') {
      v.kind_ = JsonValue::Kind::String;
      v.text_ = String();
    } else if (Word("true")) {
      v.kind_ = JsonValue::Kind::Bool;
      v.bool_ = true;
    } else if (Word("false")) {
      v.kind_ = JsonValue::Kind::Bool;
    } else if (Word("null")) {
    } else {
      const size_t start = i_;
      while (i_ < s_.size() && std::string("+-0123456789.eE").find(s_[i_]) != std::string::npos)
        ++i_;
      if (start == i_) Fail("unbekannter Wert");
      v.kind_ = JsonValue::Kind::Number;
      v.text_ = s_.substr(start, i_ - start);
      v.number_ = std::strtod(v.text_.c_str(), nullptr);
    }
    return v;
  }

  // A reference, not a copy: the text must outlive the parser. In Parse it does, as the parser
  // lives for one expression only.
  const std::string& s_;
  size_t i_ = 0;
};

JsonValue JsonValue::Parse(const std::string& text) {
  return JsonParser(text).Document();
}

bool JsonValue::AsBool() const {
  if (kind_ != Kind::Bool) throw std::runtime_error("JSON: kein Wahrheitswert");
  return bool_;
}
double JsonValue::AsNumber() const {
  if (kind_ != Kind::Number) throw std::runtime_error("JSON: keine Zahl");
  return number_;
}
// Goes through the double: the fraction is cut toward zero (2.9 gives 2), and whole numbers are
// exact up to 2^53.
long long JsonValue::AsInt() const {
  return static_cast<long long>(AsNumber());
}
const std::string& JsonValue::AsString() const {
  if (kind_ != Kind::String && kind_ != Kind::Number) throw std::runtime_error("JSON: kein Text");
  return text_;
}
const std::vector<JsonValue>& JsonValue::AsArray() const {
  if (kind_ != Kind::Array) throw std::runtime_error("JSON: keine Liste");
  return items_;
}
const std::vector<std::pair<std::string, JsonValue>>& JsonValue::members() const {
  if (kind_ != Kind::Object) throw std::runtime_error("JSON: kein Objekt");
  return members_;
}
// Throws for a value that is not an object, because members() checks the kind.
bool JsonValue::Has(const std::string& key) const {
  for (const auto& [k, v] : members()) {
    if (k == key) return true;
  }
  return false;
}
const JsonValue& JsonValue::operator[](const std::string& key) const {
  for (const auto& [k, v] : members()) {
    if (k == key) return v;
  }
  throw std::runtime_error("JSON: Schlüssel " + key + " fehlt");
}

}  // namespace testing_support
