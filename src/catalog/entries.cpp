// The whole catalog in catalog order, gathered once from the six group sources, and the look-up
// of an entry by request name.
#include <algorithm>
#include <vector>

#include "catalog/entry.h"

namespace catalog {
namespace {

std::vector<Entry> GatherInCatalogOrder() {
  std::vector<Entry> all;
  for (std::span<const Entry> group : {CustomerEntries(), OrderEntries(), ArticleEntries(),
                                       CashEntries(), GlassEntries(), SettingsEntries()}) {
    all.insert(all.end(), group.begin(), group.end());
  }
  // The groups interleave in catalog order; each entry carries its position.
  std::ranges::stable_sort(all, {}, &Entry::number);
  return all;
}

}  // namespace

std::span<const Entry> Entries() {
  static const std::vector<Entry> all = GatherInCatalogOrder();
  return all;
}

const Entry* FindEntry(std::string_view upper_request_name) {
  for (const Entry& entry : Entries()) {
    for (std::string_view request : entry.requests) {
      if (request == upper_request_name) return &entry;
    }
  }
  return nullptr;
}

}  // namespace catalog
