/*
 * Derives the short names a DBF descriptor can hold from full field names, and builds and reads
 * back the companion file that keeps the full ones. The short names run parallel to the fields, so
 * NeedsLongNames and BuildLongNameFile pair the two lists by index. ParseLongNameFile goes the
 * opposite way: it settles header, size and checksum before it looks at an entry, then holds each
 * entry against the stored field at the same position. The functions share no state and report
 * failures by throwing.
 */
#include "xbase/long_names.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "base/bytes.h"
#include "base/crc32.h"
#include "base/letters.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"

namespace xbase {

namespace {

constexpr uint8_t kSignature[4] = {'L', 'F', 'N', 0x1A};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 48;

// Being noreturn, it ends the parse at the first fault, so the code after each check may rely on
// that check having held.
[[noreturn]] void Damaged(const std::string& file, const std::string& what, size_t offset) {
  throw Error(ErrorKind::Corrupt, "Langnamen-Datei " + file + " ist beschädigt oder passt nicht " +
                                      "zur Tabelle: " + what + " bei Offset " +
                                      std::to_string(offset) + ".");
}

}  // namespace

void CheckFieldName(const std::string& name) {
  if (name.empty() || name.size() > kMaxFieldNameLength) {
    throw Error(ErrorKind::Definition, "Der Feldname „" + name + "“ ist leer oder länger als " +
                                           std::to_string(kMaxFieldNameLength) + " Zeichen.");
  }
  // The test works byte by byte. A digit or an underscore may also stand first.
  for (char c : name) {
    if (!base::IsAsciiLetterOrDigit(c) && c != '_') {
      throw Error(ErrorKind::Definition, "Der Feldname „" + name +
                                             "“ enthält ein unzulässiges Zeichen (erlaubt sind " +
                                             "Buchstaben A-Z, Ziffern und der Unterstrich).");
    }
  }
}

// Works in two passes over the same list. "CustomerNumber" and "CustomerNumeral" are both cut to
// CUSTOMERNU; the first one gets it and the second becomes CUSTOMERN1.
std::vector<std::string> MakeShortNames(const std::vector<std::string>& full_names) {
  std::vector<std::string> shorts(full_names.size());
  std::set<std::string> taken;
  // Names that fit keep their own form; reserve them first so that a cut long name never
  // takes the name of a short field that comes later.
  for (size_t i = 0; i < full_names.size(); ++i) {
    if (full_names[i].size() <= kMaxShortNameLength) {
      shorts[i] = base::UpperAscii(full_names[i]);
      taken.insert(shorts[i]);
    }
  }
  for (size_t i = 0; i < full_names.size(); ++i) {
    // An empty string marks a name the first pass left open, which works because a valid field
    // name is never empty.
    if (!shorts[i].empty()) continue;
    const std::string upper = base::UpperAscii(full_names[i]);
    std::string candidate = upper.substr(0, kMaxShortNameLength);
    // The prefix shrinks as the number grows, so the result stays within ten characters: n = 10
    // leaves eight of the name.
    for (int n = 1; taken.count(candidate) != 0; ++n) {
      const std::string number = std::to_string(n);
      candidate = upper.substr(0, kMaxShortNameLength - number.size()) + number;
    }
    shorts[i] = candidate;
    taken.insert(candidate);
  }
  return shorts;
}

// The comparison respects case, so a field "Name" with the short name "NAME" already needs the
// file.
bool NeedsLongNames(const std::vector<FieldDef>& fields, const std::vector<std::string>& shorts) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name != shorts[i]) return true;
  }
  return false;
}

std::vector<uint8_t> BuildLongNameFile(const std::vector<FieldDef>& fields,
                                       const std::vector<std::string>& shorts) {
  // The zero fill supplies the reserved header bytes and the NUL padding of both names. Three
  // fields give 16 + 3 * 48 = 160 bytes.
  std::vector<uint8_t> out(kHeaderSize + kEntrySize * fields.size(), 0);
  std::memcpy(out.data(), kSignature, 4);
  base::WriteLe16(out.data() + 4, kVersion);
  base::WriteLe16(out.data() + 6, static_cast<uint16_t>(fields.size()));
  for (size_t i = 0; i < fields.size(); ++i) {
    uint8_t* e = out.data() + kHeaderSize + kEntrySize * i;
    const FieldDef& f = fields[i];
    std::memcpy(e, shorts[i].data(), std::min(shorts[i].size(), kMaxShortNameLength));
    e[11] = DescriptorByte(f.type);
    base::WriteLe16(e + 12, f.width);
    e[14] = f.decimals;
    e[15] = static_cast<uint8_t>(f.name.size());
    std::memcpy(e + 16, f.name.data(), std::min(f.name.size(), kMaxFieldNameLength));
  }
  // Comes last because the checksum covers the finished entries; the header itself is not
  // included.
  base::WriteLe32(out.data() + 8, base::Crc32(out.data() + kHeaderSize, out.size() - kHeaderSize));
  return out;
}

std::vector<std::string> ParseLongNameFile(const uint8_t* data, size_t size,
                                           const std::vector<FieldDef>& stored_fields,
                                           const std::string& file) {
  if (size < kHeaderSize) Damaged(file, "Dateikopf unvollständig", 0);
  if (std::memcmp(data, kSignature, 4) != 0) Damaged(file, "falsche Kennung", 0);
  if (base::ReadLe16(data + 4) != kVersion) {
    Damaged(file, "unbekannte Version " + std::to_string(base::ReadLe16(data + 4)), 4);
  }
  const size_t count = base::ReadLe16(data + 6);
  // Demanding the exact size keeps every entry read below inside the buffer, since count comes
  // from the file.
  if (size != kHeaderSize + kEntrySize * count) {
    Damaged(file,
            "Dateigröße " + std::to_string(size) + " passt nicht zu " + std::to_string(count) +
                " Feldern",
            6);
  }
  if (base::ReadLe32(data + 8) != base::Crc32(data + kHeaderSize, size - kHeaderSize)) {
    Damaged(file, "Prüfsumme falsch", 8);
  }
  if (count != stored_fields.size()) {
    Damaged(file, std::to_string(count) + " Felder statt " + std::to_string(stored_fields.size()),
            6);
  }
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (size_t i = 0; i < count; ++i) {
    const size_t offset = kHeaderSize + kEntrySize * i;
    const uint8_t* e = data + offset;
    const FieldDef& f = stored_fields[i];
    // The limit of 11 keeps a short name without a NUL from running into the type byte.
    size_t short_length = 0;
    while (short_length < 11 && e[short_length] != 0) ++short_length;
    const std::string short_name(reinterpret_cast<const char*>(e), short_length);
    if (short_name != f.name || e[11] != DescriptorByte(f.type) ||
        base::ReadLe16(e + 12) != f.width || e[14] != f.decimals) {
      Damaged(file, "Eintrag " + std::to_string(i + 1) + " passt nicht zum Feld " + f.name, offset);
    }
    const size_t length = e[15];
    if (length == 0 || length > kMaxFieldNameLength) {
      Damaged(file, "Namenslänge " + std::to_string(length), offset + 15);
    }
    std::string name(reinterpret_cast<const char*>(e + 16), length);
    // A bad name here means a bad file, so the Definition error is turned into a Corrupt one with
    // its offset.
    try {
      CheckFieldName(name);
    } catch (const Error&) {
      Damaged(file, "unzulässiger Feldname", offset + 16);
    }
    // Upper case is compared, so "Name" and "NAME" count as the same field.
    if (!seen.insert(base::UpperAscii(name)).second) {
      Damaged(file, "doppelter Feldname", offset + 16);
    }
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace xbase
