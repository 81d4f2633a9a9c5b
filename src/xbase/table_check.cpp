/*
 * Works out anew what each tag of a table's production index should hold and reports where the
 * stored entries differ. CheckTableIndex has every tree checked, compiles the expressions of the
 * tags that the data determine, and fills one KeyList of expected entries per tag in a single pass
 * over the records. Each of these tags is then walked by a cursor into a second KeyList, and the
 * two lists are merged by record number for ordinary tags or by key for unique ones. Messages pass
 * through a DifferenceList into one shared vector. A tag that fails an early phase takes no part
 * in the later ones.
 */
#include "xbase/table_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "xbase/calendar.h"
#include "xbase/codepage.h"
#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/nsx_index.h"

namespace xbase {

namespace {

// A key as a person reads it in a message.
std::string KeyText(const uint8_t* key, KeyType type, uint16_t length) {
  switch (type) {
    case KeyType::Character: {
      // The key is a block of fixed width without a terminator, hence the explicit length. Padding
      // blanks come off afterwards, so an all-blank key reads as a pair of quotes.
      std::string text(reinterpret_cast<const char*>(key), length);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      return "„" + Cp1252ToUtf8(text) + "“";
    }
    case KeyType::Numeric: {
      char buffer[40];
      // A double carries 15 significant decimal digits reliably; with 17, a stored 0.1 would read
      // 0.10000000000000001.
      std::snprintf(buffer, sizeof buffer, "%.15g", DecodeOrderedDouble(key));
      return buffer;
    }
    case KeyType::Date: {
      const double julian = DecodeOrderedDouble(key);
      if (julian == 0) return "(leeres Datum)";
      // The bounds come before the cast because converting a double outside the range of int32_t
      // is undefined. A value such as 0.5 is reported as invalid here, not truncated to day 0.
      if (julian < 1721426 || julian > 5373484) return "(ungültiges Datum)";  // years 1..9999
      return Dtos(Date{static_cast<int32_t>(julian)});
    }
    case KeyType::Logical:
      return key[0] == 'T' ? ".T." : ".F.";
  }
  return "?";
}

// Keys of many records, `length` bytes each, with their record numbers.
struct KeyList {
  // The stride of `keys`, to be set before the first Add: with length 10, key(3) starts at byte
  // 30.
  uint16_t length = 0;
  std::vector<uint8_t> keys;
  std::vector<uint32_t> recnos;

  size_t size() const { return recnos.size(); }
  // The pointer lasts only until the next Add, which may move the vector's storage.
  const uint8_t* key(size_t i) const { return keys.data() + i * length; }
  // Both vectors grow together, so position i names the same entry in each.
  void Add(uint32_t recno, const uint8_t* key_bytes) {
    keys.insert(keys.end(), key_bytes, key_bytes + length);
    recnos.push_back(recno);
  }
};

// A tag whose expressions compiled: what the data say its entries must be.
struct TagExpectation {
  size_t slot = 0;
  TagInfo info;
  std::optional<KeyExpression> key;
  // Stays empty for a tag without a FOR condition; every record is then expected in the tag.
  std::optional<ForCondition> condition;
  // Filled in ascending record order, with at most one entry per record.
  KeyList expected;
};

// Limits the messages of one tag. The first kMaxDifferencesPerTag go straight to the output, later
// ones are only counted, and the destructor writes that count: 23 differences give 20 messages and
// a line about 3 more. The object must therefore end before the next tag's messages begin, and the
// output vector must outlive it.
class DifferenceList {
 public:
  DifferenceList(std::vector<std::string>& out, const std::string& tag) : out_(out), tag_(tag) {}
  ~DifferenceList() {
    if (dropped_ > 0) {
      out_.push_back("Tag " + tag_ + ": … und " + std::to_string(dropped_) +
                     " weitere Abweichungen.");
    }
  }
  void Add(const std::string& text) {
    if (listed_ < kMaxDifferencesPerTag) {
      out_.push_back("Tag " + tag_ + ": " + text);
      ++listed_;
    } else {
      ++dropped_;
    }
  }

 private:
  std::vector<std::string>& out_;
  std::string tag_;
  size_t listed_ = 0;
  size_t dropped_ = 0;
};

// The entries of a tag as its cursor walks them (tag order); differences in the order are
// listed on the way.
KeyList WalkTag(NsxIndex& index, const TagExpectation& t, DifferenceList& differences) {
  KeyList found;
  found.length = t.info.key_length;
  const KeyOrder order(t.info.key_length, t.info.key_type, ActiveCollation());
  const std::unique_ptr<NsxCursor> cursor = index.OpenCursor(t.slot);
  for (bool on = cursor->First(); on; on = cursor->Next()) {
    if (found.size() > 0) {
      const size_t last = found.size() - 1;
      // Only neighbours are compared, so one misplaced entry does not drag the rest along: in A,
      // C, B, D just B is listed, since D again follows B correctly.
      int c = order.Entries(found.key(last), found.recnos[last], cursor->Key(), cursor->RecNo());
      // Negating the whole result, record numbers included, expects a descending tag to run
      // exactly backwards.
      if (t.info.descending) c = -c;
      // Zero counts as wrong too: an entry that repeats both the key and the record number of its
      // predecessor does not follow it.
      if (c >= 0) {
        differences.Add("Satz " + std::to_string(cursor->RecNo()) +
                        " steht in falscher Reihenfolge hinter Satz " +
                        std::to_string(found.recnos[last]) + ".");
      }
    }
    found.Add(cursor->RecNo(), cursor->Key());
  }
  return found;
}

// Positions of a key list sorted by record number (stable, so the tag order of duplicates stays).
std::vector<size_t> ByRecord(const KeyList& list) {
  // Positions are sorted, not the entries, so the list itself keeps its tag order. Record numbers
  // 7, 3, 7 give the positions 1, 0, 2.
  std::vector<size_t> order(list.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return list.recnos[a] < list.recnos[b]; });
  return order;
}

// Merges both lists by record number: a number only among the expected entries is missing from the
// tag, one only in the tag is surplus, and on a match the keys are compared. With 5 records,
// expected 1, 2, 4 and found 2, 2, 5, it lists 1 as missing, 2 as present twice, 4 as missing and
// 5 as surplus.
void CompareOrdinary(const TagExpectation& t, const KeyList& found, uint32_t record_count,
                     DifferenceList& differences) {
  const KeyType type = t.info.key_type;
  const uint16_t k = t.info.key_length;
  const std::vector<size_t> want = ByRecord(t.expected);  // already by record number
  const std::vector<size_t> have = ByRecord(found);
  size_t w = 0, h = 0;
  while (w < want.size() || h < have.size()) {
    const uint32_t rw = w < want.size() ? t.expected.recnos[want[w]] : UINT32_MAX;
    const uint32_t rh = h < have.size() ? found.recnos[have[h]] : UINT32_MAX;
    if (rw < rh) {
      differences.Add("Satz " + std::to_string(rw) + " fehlt (Schlüssel " +
                      KeyText(t.expected.key(want[w]), type, k) + ").");
      ++w;
      continue;
    }
    if (rh < rw) {
      const std::string r = std::to_string(rh);
      // A surplus entry has one of two causes: its number lies outside 1..record_count, or the
      // record exists but its condition was false, so nothing was expected for it.
      differences.Add(rh == 0 || rh > record_count
                          ? "Eintrag für Satz " + r + ", den die Tabelle nicht hat (" +
                                std::to_string(record_count) + " Sätze)."
                          : "Satz " + r + " hat einen Eintrag, obwohl die FOR-Bedingung " +
                                "für ihn nicht gilt.");
      ++h;
      continue;
    }
    // The same record on both sides.
    const uint8_t* expected_key = t.expected.key(want[w]);
    size_t copies = 0;
    bool key_ok = true;
    // Consumes every entry of this record, leaving h on the next record number.
    for (; h < have.size() && found.recnos[have[h]] == rw; ++h, ++copies) {
      // Bytes are compared, not collation order, so that different keys are reported even if they
      // sort alike.
      if (std::memcmp(found.key(have[h]), expected_key, k) != 0) {
        key_ok = false;
        differences.Add("Satz " + std::to_string(rw) + " hat den Schlüssel " +
                        KeyText(found.key(have[h]), type, k) + ", die Daten ergeben " +
                        KeyText(expected_key, type, k) + ".");
      }
    }
    // When a copy had a wrong key, that message already names the record, and the count is left
    // out.
    if (copies > 1 && key_ok) {
      differences.Add("Satz " + std::to_string(rw) + " steht " + std::to_string(copies) +
                      "-mal im Tag.");
    }
    ++w;
  }
}

// A unique tag holds each key of the data exactly once, each time for a record that has it.
void CompareUnique(const TagExpectation& t, const KeyList& found, uint32_t record_count,
                   DifferenceList& differences) {
  const KeyType type = t.info.key_type;
  const uint16_t k = t.info.key_length;
  const KeyOrder order(k, type, ActiveCollation());
  // Maps a record number to its position in the expected list. The extra element lets numbers from
  // 1 index directly; an empty one means that the condition left the record out.
  std::vector<std::optional<size_t>> key_of_record(record_count + 1);
  for (size_t i = 0; i < t.expected.size(); ++i) key_of_record[t.expected.recnos[i]] = i;
  for (size_t i = 0; i < found.size(); ++i) {
    const uint32_t r = found.recnos[i];
    // Has to come first, because the next branch uses r as an index into key_of_record.
    if (r == 0 || r > record_count) {
      differences.Add("Eintrag für Satz " + std::to_string(r) + ", den die Tabelle nicht hat (" +
                      std::to_string(record_count) + " Sätze).");
    } else if (!key_of_record[r]) {
      differences.Add("Satz " + std::to_string(r) +
                      " hat einen Eintrag, obwohl die FOR-Bedingung für ihn nicht gilt.");
    } else if (std::memcmp(found.key(i), t.expected.key(*key_of_record[r]), k) != 0) {
      differences.Add("Satz " + std::to_string(r) + " hat den Schlüssel " +
                      KeyText(found.key(i), type, k) + ", die Daten ergeben " +
                      KeyText(t.expected.key(*key_of_record[r]), type, k) + ".");
    }
  }
  // Brings equal keys together for the merge below. Both lists are sorted ascending, even for a
  // descending tag; WalkTag has already judged the stored order.
  auto sorted_keys = [&](const KeyList& list) {
    std::vector<size_t> order_of(list.size());
    for (size_t i = 0; i < order_of.size(); ++i) order_of[i] = i;
    std::sort(order_of.begin(), order_of.end(), [&](size_t a, size_t b) {
      return order.Entries(list.key(a), list.recnos[a], list.key(b), list.recnos[b]) < 0;
    });
    return order_of;
  };
  const std::vector<size_t> want = sorted_keys(t.expected);
  const std::vector<size_t> have = sorted_keys(found);
  size_t w = 0, h = 0;
  while (w < want.size() || h < have.size()) {
    // An exhausted side yields the sign that drains the other one. The loop condition rules out
    // that both are exhausted here.
    const int c = w == want.size()   ? 1
                  : h == have.size() ? -1
                                     : order.Keys(t.expected.key(want[w]), found.key(have[h]));
    if (c < 0) {
      differences.Add("Schlüssel " + KeyText(t.expected.key(want[w]), type, k) + " fehlt (Satz " +
                      std::to_string(t.expected.recnos[want[w]]) + ").");
    } else if (c > 0) {
      ++h;
      continue;  // a key the data do not have: listed above with its record
    }
    const uint8_t* key = c < 0 ? t.expected.key(want[w]) : found.key(have[h]);
    // Any record with the key may stand for it. If the data give A for records 1 and 4, a tag
    // holding A only for record 4 is in order, while one holding both is reported as having A
    // twice. The second loop skips all the data's copies of the key, so it is judged once.
    size_t copies = 0;
    while (h < have.size() && order.Keys(found.key(have[h]), key) == 0) ++h, ++copies;
    if (copies > 1) {
      differences.Add("Schlüssel " + KeyText(key, type, k) + " steht " + std::to_string(copies) +
                      "-mal im eindeutigen Tag.");
    }
    while (w < want.size() && order.Keys(t.expected.key(want[w]), key) == 0) ++w;
  }
}

}  // namespace

std::vector<std::string> CheckTableIndex(Table& table) {
  std::vector<std::string> out;
  NsxIndex* index = table.ProductionIndex();
  if (index == nullptr) return out;
  const RecordLayout& layout = table.Layout();

  // First the trees, then the expressions of the tags that can be compared.
  std::vector<TagExpectation> tags;
  for (size_t slot = 0; slot < index->TagCount(); ++slot) {
    const TagInfo info = index->Tag(slot);
    const std::string what = "Tag " + info.name + ": ";
    try {
      index->CheckTag(slot);
    } catch (const Error& e) {
      // Only damage to the tree becomes a message; any other error ends the whole check and
      // reaches the caller.
      if (e.kind() != ErrorKind::Corrupt) throw;
      out.push_back(what + "der Baum ist beschädigt: " + e.what());
      continue;
    }
    // Tested after CheckTag, so that the tree of a custom tag is checked as well.
    if (info.flags & kTagFlagCustom) continue;  // kept by the application, not by the data
    TagExpectation t;
    t.slot = slot;
    t.info = info;
    try {
      t.key.emplace(info.key, layout);
      if (!info.condition.empty()) t.condition.emplace(info.condition, layout);
    } catch (const Error& e) {
      if (e.kind() != ErrorKind::Definition) throw;
      out.push_back(what + "Schlüssel oder FOR-Bedingung lassen sich nicht auswerten: " + e.what());
      continue;
    }
    // The key lists and memcmp work with the tag's stored length, so a key of another length would
    // be copied and compared with the wrong number of bytes.
    if (t.key->type() != info.key_type || t.key->length() != info.key_length) {
      out.push_back(what + "der Schlüssel „" + Cp1252ToUtf8(info.key) +
                    "“ ergibt nicht mehr Werte der Art und Länge, die der Tag speichert.");
      continue;
    }
    t.expected.length = info.key_length;
    tags.push_back(std::move(t));
  }

  // Every record once, every tag's key and condition on it.
  const uint32_t count = table.RecCount();
  // One buffer serves all tags: Add copies the key out before the next Evaluate overwrites it.
  uint8_t key[kMaxKeyLength];
  for (uint32_t r = 1; r <= count; ++r) {
    table.Go(r);
    const RecordView view = table.CurrentRecord();
    for (TagExpectation& t : tags) {
      // No expected entry is made here, so one that the tag does hold for this record shows up as
      // surplus.
      if (t.condition && !t.condition->Evaluate(view)) continue;
      t.key->Evaluate(view, key);
      t.expected.Add(r, key);
    }
  }

  for (const TagExpectation& t : tags) {
    // Scoped to the loop body, so the line counting the rest is written before the next tag
    // starts.
    DifferenceList differences(out, t.info.name);
    const KeyList found = WalkTag(*index, t, differences);
    if (t.info.unique) {
      CompareUnique(t, found, count, differences);
    } else {
      CompareOrdinary(t, found, count, differences);
    }
  }
  table.First();
  return out;
}

}  // namespace xbase
