// One entry of the schema catalog: how a table of VELDRA must look.
// The entries are data (one source per group of tables); ErstelleDatei walks them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace catalog {

struct FieldSpec {
  std::string_view name;  // in its letter case, up to 13 characters
  char type;              // 'C', 'N', 'D', 'L' or 'M'
  int16_t width;
  int16_t decimals;

  bool operator==(const FieldSpec&) const = default;
};

struct TagSpec {
  std::string_view name;  // in its letter case, up to 10 characters
  std::string_view key;   // key expression exactly as written
  bool descending;

  bool operator==(const TagSpec&) const = default;
};

enum class AfterRebuild { None, Activate, ReopenShared };

struct Entry {
  int number;                                  // position in catalog order, 1..118
  std::span<const std::string_view> requests;  // 1 to 3 request names, upper case
  std::string_view stem;                       // fixed file stem; empty: the request name
  std::span<const FieldSpec> fields;
  std::span<const TagSpec> tags;
  AfterRebuild after;
  bool branch_step;  // VARDAT: also the two branch folders
};

// All entries in catalog order.
std::span<const Entry> Entries();

// The entry one of whose request names equals `upper_request_name` exactly (the caller has
// upper-cased the requested name); nullptr when no entry has that name.
const Entry* FindEntry(std::string_view upper_request_name);

// The entries of each group (one source file each), in catalog order within the group.
std::span<const Entry> CustomerEntries();  // customers and correspondence
std::span<const Entry> OrderEntries();     // orders, invoices, repairs
std::span<const Entry> ArticleEntries();   // articles, suppliers, stock
std::span<const Entry> CashEntries();      // cash desk, accounting, statistics
std::span<const Entry> GlassEntries();     // glass catalogue
std::span<const Entry> SettingsEntries();  // settings, texts, staff

}  // namespace catalog
