// Fuzz target for key expressions and FOR conditions: the parser, the compiler against the
// fields of a table, and the evaluation on a record.
//
// Input layout: one byte n, then the expression text (up to n bytes, the rest when shorter),
// then the bytes of one record (padded with blanks to the record length).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/expression_parser.h"
#include "xbase/field.h"

namespace {

const xbase::RecordLayout& Layout() {
  static const xbase::RecordLayout* layout = new xbase::RecordLayout({
      {"NAME", xbase::FieldType::Character, 20, 0, 0},
      {"Nummer", xbase::FieldType::Numeric, 8, 2, 0},
      {"DATUM", xbase::FieldType::Date, 8, 0, 0},
      {"AKTIV", xbase::FieldType::Logical, 1, 0, 0},
      {"TEXT", xbase::FieldType::Memo, 10, 0, 0},
      {"BETRAG", xbase::FieldType::Float, 12, 3, 0},
      {"LANG", xbase::FieldType::Character, 300, 0, 0},
  });
  return *layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t text_size = data[0];
  ++data;
  --size;
  if (text_size > size) text_size = size;
  const std::string_view text(reinterpret_cast<const char*>(data), text_size);

  std::vector<uint8_t> record(Layout().record_length(), ' ');
  std::memcpy(record.data(), data + text_size, std::min(record.size(), size - text_size));
  const xbase::RecordView view{&Layout(), record.data()};

  try {
    xbase::ParseExpression(text);
  } catch (const xbase::ExpressionFault&) {
  }
  try {
    const xbase::KeyExpression key(text, Layout());
    if (key.length() == 0 || key.length() > xbase::kMaxKeyLength) std::abort();
    // One byte past the key is watched: evaluation must write exactly length() bytes.
    std::vector<uint8_t> out(key.length() + 1, 0xA5);
    key.Evaluate(view, out.data());
    if (out.back() != 0xA5) std::abort();
  } catch (const xbase::Error&) {
  }
  try {
    const xbase::ForCondition condition(text, Layout());
    condition.Evaluate(view);
  } catch (const xbase::Error&) {
  }
  return 0;
}
