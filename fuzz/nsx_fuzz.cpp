// Fuzz target for NSX index files: opens the input as an index (writable, in memory), walks
// every tag both ways, seeks, checks every tree, then adds and removes the keys of a few
// records and writes the result. Any damage must end in xbase::Error, never in a crash, a
// sanitizer report or an endless loop.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "xbase/error.h"
#include "xbase/nsx_index.h"
#include "xbase/nsx_storage.h"

namespace {

using xbase::FieldType;

// The fields that the corpus files' keys use (those of the fixture sets and of our own).
const xbase::RecordLayout& Layout() {
  static const xbase::RecordLayout layout({{"NAME", FieldType::Character, 20, 0},
                                           {"NUM", FieldType::Numeric, 8, 0},
                                           {"PRICE", FieldType::Numeric, 7, 2},
                                           {"BORN", FieldType::Date, 8, 0},
                                           {"FLAG", FieldType::Logical, 1, 0},
                                           {"NOTE", FieldType::Memo, 10, 0},
                                           {"CODE", FieldType::Character, 6, 0},
                                           {"VNNR", FieldType::Numeric, 5, 0},
                                           {"KANR", FieldType::Numeric, 5, 0},
                                           {"DATUM", FieldType::Date, 8, 0}});
  return layout;
}

std::vector<uint8_t> Record(const char* name, const char* num, const char* date, bool deleted) {
  const xbase::RecordLayout& layout = Layout();
  std::vector<uint8_t> rec(layout.record_length(), ' ');
  rec[0] = deleted ? '*' : ' ';
  auto put = [&](size_t field, const char* text, bool right) {
    const xbase::FieldDef& f = layout.fields()[field];
    const size_t n = std::min<size_t>(std::strlen(text), f.width);
    std::memcpy(rec.data() + f.offset + (right ? f.width - n : 0), text, n);
  };
  put(0, name, false);
  put(1, num, true);
  put(2, num, true);
  put(3, date, false);
  put(4, deleted ? "T" : "F", false);
  put(6, name, false);
  put(7, num, true);
  put(8, num, true);
  put(9, date, false);
  return rec;
}

void Exercise(xbase::NsxIndex& index) {
  for (size_t t = 0; t < index.TagCount(); ++t) {
    try {
      auto cursor = index.OpenCursor(t);
      std::vector<uint8_t> first;
      for (bool ok = cursor->First(); ok; ok = cursor->Next()) {
        if (first.empty()) first.assign(cursor->Key(), cursor->Key() + cursor->key_length());
      }
      for (bool ok = cursor->Last(); ok; ok = cursor->Prev()) {
      }
      if (!first.empty()) cursor->Seek(first.data());
      index.CheckTag(t);
    } catch (const xbase::Error&) {
    }
  }
  index.Bind(Layout());
  const std::vector<uint8_t> records[] = {Record("Abel", "42", "20240229", false),
                                          Record("Zander", "-17", "        ", true),
                                          Record("Abel", "1000", "19991231", false)};
  for (uint32_t i = 0; i < 3; ++i) {
    const xbase::RecordView view{&Layout(), records[i].data()};
    try {
      index.UpdateRecord(7000 + i, nullptr, &view);
    } catch (const xbase::Error&) {
    }
  }
  for (uint32_t i = 0; i < 3; ++i) {
    const xbase::RecordView before{&Layout(), records[i].data()};
    const xbase::RecordView after{&Layout(), records[(i + 1) % 3].data()};
    try {
      index.UpdateRecord(7000 + i, &before, i == 1 ? nullptr : &after);
    } catch (const xbase::Error&) {
    }
  }
  try {
    index.Flush();
  } catch (const xbase::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto storage = std::make_unique<xbase::MemoryIndexStorage>(
        std::vector<uint8_t>(data, data + size), std::string("fuzz.nsx"));
    auto index = xbase::NsxIndex::Open(std::move(storage), true);
    Exercise(*index);
  } catch (const xbase::Error&) {
  }
  return 0;
}
