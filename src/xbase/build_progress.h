// How far a bulk build has come: a tag built over a whole table, or a pack (the kept records
// copied, the tags built anew). Over a large table this takes seconds; a program with a window
// must keep it alive meanwhile and can show the step. The build calls the callback regularly
// (every few thousand records or entries, and after each sorted run) in each of its phases.
#pragma once

#include <cstdint>
#include <functional>

namespace xbase {

enum class BuildPhase {
  Keys,   // evaluating the key of every record: `done` records of `total`
  Sort,   // sorting the entries: `done` of `total` steps (each entry is sorted, then merged)
  Write,  // planning and writing the pages: `done` of `total` steps
  Pack,   // a pack copying the records that stay: `done` records of `total`; each of the
          // table's tags is then built anew (Keys, Sort, Write)
};

// Must not throw: the write phase has pages of the new tree in hand.
using BuildProgress = std::function<void(BuildPhase phase, uint64_t done, uint64_t total)>;

}  // namespace xbase
