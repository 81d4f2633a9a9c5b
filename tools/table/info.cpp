// vlup-table info: the header facts come from the data file itself (the component does not
// show them), the fields and tags from the open table.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "commands.h"
#include "json_text.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/system_error.h"
#include "xbase/codepage.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/nsx_index.h"

namespace table_tool {

namespace {

// Opens the data file a second time, read-only, beside the table the caller holds open. Failures
// are thrown as xbase::Error, which main turns into exit status 2.
xbase::DbfHeader ReadHeader(const std::string& given) {
  const std::string path = platform::ResolvePath(given);  // any letter case, as the table
  platform::File file;
  uint64_t size = 0;
  // The size is asked for only once opening has succeeded; either failure ends in the same
  // message.
  if (!file.Open(path, platform::OpenMode::ReadOnly) || !file.Size(&size)) {
    throw xbase::Error(
        xbase::ErrorKind::Io,
        "Datei " + path + " nicht lesbar (" + platform::SystemErrorText(file.error()) + ").",
        file.error());
  }
  // Reads at most the first 65536 bytes, and less for a smaller file. The parser receives the
  // count really read as well as the full file size.
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(size, 65536)));
  size_t got = 0;
  if (!file.ReadAt(0, head.data(), head.size(), &got)) {
    throw xbase::Error(
        xbase::ErrorKind::Io,
        "Datei " + path + " nicht lesbar (" + platform::SystemErrorText(file.error()) + ").",
        file.error());
  }
  return xbase::ParseDbfHeader(head.data(), got, size, path);
}

const char* KeyTypeLetter(xbase::KeyType type) {
  switch (type) {
    case xbase::KeyType::Character:
      return "C";
    case xbase::KeyType::Numeric:
      return "N";
    case xbase::KeyType::Date:
      return "D";
    case xbase::KeyType::Logical:
      return "L";
  }
  // Reached only by a value outside the four enumerators; the caller still gets a valid string.
  return "?";
}

}  // namespace

int Info(xbase::Table& table, const std::string& path, std::ostream& out) {
  // Read before the first brace is written, so an unreadable file leaves no half-finished JSON on
  // the output.
  const xbase::DbfHeader header = ReadHeader(path);
  JsonObject top(out, 0);
  top.Member("file", path);

  top.RawMember("header");
  JsonObject h(out, 2);
  h.Member("version", static_cast<long long>(header.version));
  char date[16];
  // The year byte counts from 1900, so 124 gives 2024. Even three bytes of 255 make only 12
  // characters, which fit the buffer with the terminator.
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1900 + header.raw[1], header.raw[2],
                header.raw[3]);
  h.Member("last_update", date);
  h.Member("record_count", static_cast<long long>(header.record_count));
  h.Member("header_length", static_cast<long long>(header.header_length));
  h.Member("record_length", static_cast<long long>(header.record_length));
  h.Member("flags", static_cast<long long>(header.raw[28]));
  h.Member("codepage", static_cast<long long>(header.raw[29]));
  // Must end before the next member of the top object, as nothing is buffered and the text appears
  // in call order.
  h.End();

  top.RawMember("fields");
  out << "[";
  for (int i = 0; i < table.FieldCount(); ++i) {
    // The unconverted name serves as the key for the type, width and decimals lookups; UTF-8 is
    // for the output only.
    const std::string name = table.FieldName(i);
    // The comma goes before each element except the first, since JSON allows none after the last.
    out << (i ? ",\n    " : "\n    ");
    JsonObject f(out, -1);
    f.Member("name", xbase::Cp1252ToUtf8(name));
    f.Member("stored_name", xbase::Cp1252ToUtf8(table.StoredFieldName(i)));
    f.Member("type", table.FieldType(name));
    f.Member("width", static_cast<long long>(table.FieldWidth(name)));
    f.Member("decimals", static_cast<long long>(table.FieldDecimals(name)));
    f.End();
  }
  // The line break is left out when there are no elements, so an empty list reads "[]".
  out << (table.FieldCount() ? "\n  ]" : "]");

  top.RawMember("tags");
  out << "[";
  const xbase::NsxIndex* index = table.ProductionIndex();
  // Without a production index the pointer is null and an empty list stands in, so "tags" is still
  // written, as "[]".
  const std::vector<xbase::TagInfo> tags = index ? index->Tags() : std::vector<xbase::TagInfo>{};
  for (size_t i = 0; i < tags.size(); ++i) {
    const xbase::TagInfo& t = tags[i];
    out << (i ? ",\n    " : "\n    ");
    JsonObject o(out, -1);
    o.Member("name", xbase::Cp1252ToUtf8(t.name));
    o.Member("key", xbase::Cp1252ToUtf8(t.key));
    o.Member("for", xbase::Cp1252ToUtf8(t.condition));
    o.Member("descending", t.descending);
    o.Member("unique", t.unique);
    o.Member("key_type", KeyTypeLetter(t.key_type));
    o.Member("key_length", static_cast<long long>(t.key_length));
    o.End();
  }
  out << (tags.empty() ? "]" : "\n  ]");
  top.End();
  out << "\n";
  return 0;
}

}  // namespace table_tool
