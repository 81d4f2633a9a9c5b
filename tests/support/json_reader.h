// A small JSON reader for test expectations (the fixture sets' expected.json files).
// Objects keep their members in file order; numbers keep their text as well.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool AsBool() const;
  double AsNumber() const;
  long long AsInt() const;
  const std::string& AsString() const;  // strings as UTF-8; numbers as written
  const std::vector<JsonValue>& AsArray() const;
  const JsonValue& operator[](const std::string& key) const;  // throws when missing
  bool Has(const std::string& key) const;
  const std::vector<std::pair<std::string, JsonValue>>& members() const;

  // Parses a whole document; throws std::runtime_error with the offset of a syntax error.
  static JsonValue Parse(const std::string& text);

 private:
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<JsonValue> items_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

}  // namespace testing_support
