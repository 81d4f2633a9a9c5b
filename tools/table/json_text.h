// Writing JSON text: strings with their escapes, and a small writer for objects whose members
// go on one line each (info) or all on one line (dump).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace table_tool {

// `text` (UTF-8) as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

// Members of one JSON object, written as they come: Member("name", value) in order, then End().
class JsonObject {
 public:
  // `indent` < 0: everything on one line; else members on their own lines, indented by
  // `indent` + 2 spaces.
  JsonObject(std::ostream& out, int indent);
  void Member(std::string_view name, std::string_view text);  // a string
  void Member(std::string_view name, const char* text) { Member(name, std::string_view(text)); }
  void Member(std::string_view name, long long number);
  void Member(std::string_view name, bool flag);
  // A member whose value the caller writes (an object or an array) after this call.
  void RawMember(std::string_view name);
  void End();

 private:
  void Key(std::string_view name);
  std::ostream& out_;
  int indent_;
  bool first_ = true;
};

}  // namespace table_tool
