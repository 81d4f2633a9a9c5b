/*
 * Walks a whole tag through a cursor, from the first entry on or from the last one back, and
 * copies each record number and key into a list.
 */
#include "support/nsx_probe.h"

namespace testing_support {

std::vector<Entry> WalkForward(xbase::NsxIndex& index, size_t tag) {
  std::vector<Entry> out;
  auto cursor = index.OpenCursor(tag);
  for (bool ok = cursor->First(); ok; ok = cursor->Next()) {
    // The explicit length keeps keys that contain zero bytes whole.
    out.emplace_back(cursor->RecNo(), std::string(reinterpret_cast<const char*>(cursor->Key()),
                                                  cursor->key_length()));
  }
  return out;
}

std::vector<Entry> WalkBackward(xbase::NsxIndex& index, size_t tag) {
  std::vector<Entry> out;
  auto cursor = index.OpenCursor(tag);
  for (bool ok = cursor->Last(); ok; ok = cursor->Prev()) {
    out.emplace_back(cursor->RecNo(), std::string(reinterpret_cast<const char*>(cursor->Key()),
                                                  cursor->key_length()));
  }
  return out;
}

}  // namespace testing_support
