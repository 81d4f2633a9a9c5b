// A chain-store installation for benchmarks: the demo installation's layout with the tables
// at the sizes of a large shop chain — a main data folder, several client folders listed in
// mandant.dbf and the two branches — in older structures, so that an update has real work.
// The same factor and seed always give the same tables (record for record).
#pragma once

#include <cstdint>
#include <string>

namespace demo {

struct ChainStoreSize {
  double factor = 1.0;  // scales every record count (at factor 1: artikel 200,000 records)
  uint32_t seed = 1;    // picks the values, the records with memo text and the deleted ones
};

// Writes the installation folder `veldra` (an absolute path) except its update folder and
// answers the number of records written.
long WriteChainStore(const std::string& veldra, const ChainStoreSize& size);

}  // namespace demo
