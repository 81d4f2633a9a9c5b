/*
 * Writes JSON straight to the stream without building a tree. Key does the shared work before each
 * value, the comma, line break and quoted name, and the Member overloads add the value. A nested
 * object must be ended before its parent writes again, and End has to be called by hand, as no
 * destructor does it.
 */
#include "json_text.h"

#include <cstdio>

namespace table_tool {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // The cast matters where char is signed: byte 0xC3 would be -61, pass as below 0x20 and be
        // escaped.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
          out += buffer;
        } else {
          out += c;  // UTF-8 bytes pass as they are
        }
    }
  }
  return out + "\"";
}

JsonObject::JsonObject(std::ostream& out, int indent) : out_(out), indent_(indent) {
  out_ << "{";
}

void JsonObject::Key(std::string_view name) {
  if (!first_) out_ << ",";
  first_ = false;
  if (indent_ >= 0) out_ << "\n" << std::string(static_cast<size_t>(indent_) + 2, ' ');
  out_ << JsonString(name) << (indent_ >= 0 ? ": " : ":");
}

void JsonObject::Member(std::string_view name, std::string_view text) {
  Key(name);
  out_ << JsonString(text);
}

void JsonObject::Member(std::string_view name, long long number) {
  Key(name);
  out_ << number;
}

void JsonObject::Member(std::string_view name, bool flag) {
  Key(name);
  out_ << (flag ? "true" : "false");
}

void JsonObject::RawMember(std::string_view name) {
  Key(name);
}

void JsonObject::End() {
  // An object without members stays "{}".
  if (indent_ >= 0 && !first_) out_ << "\n" << std::string(static_cast<size_t>(indent_), ' ');
  out_ << "}";
}

}  // namespace table_tool
