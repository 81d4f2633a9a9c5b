/*
 * Converts tree pages between their 1024-byte form and entry lists that can be changed in memory.
 * For leaves, PlanEntry alone decides how a key is stored against the key before it, and the size
 * query, the single-entry encoder and the page encoder all go through it, so their sizes agree.
 * DecodeLeaf undoes that coding entry by entry, which only works with the same previous key the
 * page was encoded with. Branch pages hold plain fixed-size entries and need only a count check
 * before they are read. Damage found while decoding is thrown as a PageFault, whereas a leaf that
 * does not fit is an ordinary false result.
 */
#include "xbase/nsx_page.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"

namespace xbase {

namespace {

// Run-length codes `data` into `out` (room for 2 * size bytes); answers the coded length.
// A run of 4 or more equal bytes other than FF becomes FF c x; every FF is coded (FF 01 for
// one, FF c FF for a run).
size_t RunLengthCode(const uint8_t* data, size_t size, uint8_t* out) {
  size_t o = 0;
  for (size_t i = 0; i < size;) {
    size_t run = 1;
    while (i + run < size && data[i + run] == data[i] && run < 255) ++run;
    // The count byte limits a run to 255, so 256 equal blanks become FF FF 20 and a literal 20. FF
    // introduces a code, hence even a single one must be coded; that doubling is why `out` needs
    // twice the input size.
    if (data[i] == 0xFF) {
      if (run == 1) {
        out[o++] = 0xFF;
        out[o++] = 0x01;
      } else {
        out[o++] = 0xFF;
        out[o++] = static_cast<uint8_t>(run);
        out[o++] = 0xFF;
      }
      // Coding a run costs three bytes, so a run of three would gain nothing and goes out as
      // literals.
      i += run;
    } else if (run >= 4) {
      out[o++] = 0xFF;
      out[o++] = static_cast<uint8_t>(run);
      out[o++] = data[i];
      i += run;
    } else {
      out[o++] = data[i++];
    }
  }
  return o;
}

// `coded` is filled only when a remainder was run-length coded, and its size allows keys of up to
// 256 bytes.
struct EntryPlan {
  bool duplicate = false;
  uint8_t shared = 0;
  bool raw = false;
  size_t data_size = 0;  // m
  uint8_t coded[2 * 256];
};

// Works out how one entry is stored; the sizes follow from it.
void PlanEntry(const uint8_t* key, const uint8_t* prev, const KeyFormat& f, EntryPlan& plan) {
  // Example with K = 10 and T blank: "MEIERHOF  " after "MEIER     " shares d = 5, the trimmed
  // remainder "HOF" codes to 3 bytes, and 3 < 5 keeps the coded form. With n = 2 the entry takes 2
  // + 2 + 3 = 7 bytes.
  const size_t k = f.length;
  plan.duplicate = false;
  const size_t d = prev != nullptr ? base::SharedLength(key, prev, k) : 0;
  if (prev != nullptr && d == k) {
    plan.duplicate = true;
    plan.data_size = 0;
    return;
  }
  plan.shared = static_cast<uint8_t>(d);
  // Trimming stops at the shared prefix, so trailing bytes already covered by `d` are not taken
  // off again.
  size_t end = k;
  while (end > d && key[end - 1] == f.trailing) --end;
  if (end == d) {
    plan.raw = false;
    plan.data_size = 0;
    return;
  }
  const size_t coded = RunLengthCode(key + d, end - d, plan.coded);
  // The comparison must stay strict. A reader recognises raw data only by d + m == K, so a coded
  // remainder of exactly K - d bytes would be taken for raw key bytes.
  if (coded < k - d) {
    plan.raw = false;
    plan.data_size = coded;
  } else {
    plan.raw = true;
    plan.data_size = k - d;
  }
}

size_t PlannedSize(const EntryPlan& plan, int n) {
  return plan.duplicate ? static_cast<size_t>(n) + 1 : static_cast<size_t>(n) + 2 + plan.data_size;
}

void PutRecno(uint8_t* p, uint32_t recno, int n) {
  for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(recno >> (8 * i));
}

}  // namespace

// ---- LeafEntries ----

void LeafEntries::Append(const uint8_t* key, uint32_t recno) {
  keys_.insert(keys_.end(), key, key + k_);
  recnos_.push_back(recno);
}

// Keys and record numbers are parallel arrays and must change together; i == size() appends.
void LeafEntries::Insert(size_t i, const uint8_t* key, uint32_t recno) {
  keys_.insert(keys_.begin() + static_cast<ptrdiff_t>(i * k_), key, key + k_);
  recnos_.insert(recnos_.begin() + static_cast<ptrdiff_t>(i), recno);
}

void LeafEntries::Erase(size_t i) {
  keys_.erase(keys_.begin() + static_cast<ptrdiff_t>(i * k_),
              keys_.begin() + static_cast<ptrdiff_t>((i + 1) * k_));
  recnos_.erase(recnos_.begin() + static_cast<ptrdiff_t>(i));
}

// ---- leaf pages ----

int RecnoWidth(uint32_t recno) {
  // 65535 still takes 2 bytes, 65536 takes 3.
  if (recno < 0x10000u) return 2;
  if (recno < 0x1000000u) return 3;
  return 4;
}

size_t LeafEntrySize(const uint8_t* key, const uint8_t* prev, const KeyFormat& format, int n) {
  EntryPlan plan;
  PlanEntry(key, prev, format, plan);
  return PlannedSize(plan, n);
}

size_t EncodeLeafEntry(const uint8_t* key, uint32_t recno, const uint8_t* prev,
                       const KeyFormat& format, int n, uint8_t* out) {
  EntryPlan plan;
  PlanEntry(key, prev, format, plan);
  const size_t size = PlannedSize(plan, n);
  PutRecno(out, recno, n);
  out[n] = static_cast<uint8_t>(size);  // 256 is stored as 0
  if (!plan.duplicate) {
    out[n + 1] = plan.shared;
    std::memcpy(out + n + 2, plan.raw ? key + plan.shared : plan.coded, plan.data_size);
  }
  return size;
}

// `out` is reset first, so after a fault it holds the entries decoded up to there, and `prev` must
// not point into it.
void DecodeLeaf(const uint8_t* page, const KeyFormat& format, const uint8_t* prev,
                LeafEntries& out) {
  const uint16_t k = format.length;
  out.Reset(k);
  if (!IsLeafType(page[0])) throw PageFault{0, "keine Blattseite"};
  const int n = page[1];
  if (n < 1 || n > 4) throw PageFault{1, "unzulässige Breite der Satznummern"};
  const uint16_t count = base::ReadLe16(page + 2);
  const uint16_t used = base::ReadLe16(page + 4);
  if (used < 6 || used > kPageSize) throw PageFault{4, "unzulässiges Ende des belegten Bereichs"};
  uint8_t key[256];
  const uint8_t* last = prev;
  size_t pos = 6;
  for (uint16_t i = 0; i < count; ++i) {
    const uint32_t at = static_cast<uint32_t>(pos);
    // The record number and size byte must lie inside the used area before they are read.
    if (pos + static_cast<size_t>(n) + 1 > used) {
      throw PageFault{at, "Eintrag reicht über den belegten Bereich"};
    }
    uint32_t recno = 0;
    for (int b = 0; b < n; ++b) recno |= static_cast<uint32_t>(page[pos + b]) << (8 * b);
    size_t size = page[pos + n];
    if (size == 0) size = 256;
    // The lower bound also keeps `m` below from wrapping around, since a size of exactly n + 1 is
    // handled as a duplicate.
    if (size < static_cast<size_t>(n) + 1 || pos + size > used) {
      throw PageFault{at, "unzulässige Eintragsgröße"};
    }
    if (size == static_cast<size_t>(n) + 1) {  // full duplicate
      if (last == nullptr) throw PageFault{at, "Duplikat ohne vorangehenden Schlüssel"};
      std::memmove(key, last, k);
    } else {
      const size_t d = page[pos + n + 1];
      const size_t m = size - static_cast<size_t>(n) - 2;
      const uint8_t* data = page + pos + n + 2;
      if (d > k || (d > 0 && last == nullptr) || d + m > k) {
        throw PageFault{at, "unzulässige Länge des gemeinsamen Anfangs"};
      }
      if (d > 0) std::memmove(key, last, d);
      // In raw data an FF is an ordinary key byte, so it must not pass through the run decoder.
      if (d + m == k) {
        std::memcpy(key + d, data, m);
      } else {
        size_t o = d;
        for (size_t j = 0; j < m;) {
          if (data[j] != 0xFF) {
            if (o >= k) throw PageFault{at, "Lauflängenkodierung länger als der Schlüssel"};
            key[o++] = data[j++];
            continue;
          }
          if (j + 1 >= m) throw PageFault{at, "abgebrochene Lauflängenkodierung"};
          const uint8_t c = data[j + 1];
          if (c == 1) {
            if (o >= k) throw PageFault{at, "Lauflängenkodierung länger als der Schlüssel"};
            key[o++] = 0xFF;
            j += 2;
            continue;
          }
          if (c == 0 || j + 2 >= m) throw PageFault{at, "fehlerhafte Lauflängenkodierung"};
          // Checked before the fill, so a damaged count cannot write past the key length.
          if (o + c > k) throw PageFault{at, "Lauflängenkodierung länger als der Schlüssel"};
          std::memset(key + o, data[j + 2], c);
          o += c;
          j += 3;
        }
        // Restores the trailing bytes the encoder dropped: with K = 10, d = 5 and "HOF", the last
        // 2 bytes become T.
        std::memset(key + o, format.trailing, k - o);
      }
    }
    out.Append(key, recno);
    // Fetched anew after each Append, because growing the key store may move it and leave older
    // pointers dangling.
    last = out.key(out.size() - 1);
    pos += size;
  }
}

bool EncodeLeaf(const LeafEntries& entries, size_t begin, size_t end, const uint8_t* prev,
                bool root, const KeyFormat& format, uint8_t* page, int min_width) {
  uint32_t max_recno = 0;
  for (size_t i = begin; i < end; ++i) max_recno = std::max(max_recno, entries.recno(i));
  // One width serves the whole page, so a single record number of 70000 makes every entry a byte
  // longer than at width 2. A page can therefore overflow through a record number alone.
  const int n = std::max(min_width, RecnoWidth(max_recno));
  page[0] = root ? kLeafRootPage : kLeafPage;
  page[1] = static_cast<uint8_t>(n);
  base::WriteLe16(page + 2, static_cast<uint16_t>(end - begin));
  size_t pos = 6;
  EntryPlan plan;
  const uint8_t* last = prev;
  for (size_t i = begin; i < end; ++i) {
    const uint8_t* key = entries.key(i);
    PlanEntry(key, last, format, plan);
    const size_t size = PlannedSize(plan, n);
    // An entry ending exactly at byte 1024 still fits.
    if (pos + size > kPageSize) return false;
    uint8_t* p = page + pos;
    PutRecno(p, entries.recno(i), n);
    p[n] = static_cast<uint8_t>(size);  // 256 is stored as 0
    if (!plan.duplicate) {
      p[n + 1] = plan.shared;
      std::memcpy(p + n + 2, plan.raw ? key + plan.shared : plan.coded, plan.data_size);
    }
    pos += size;
    last = key;
  }
  base::WriteLe16(page + 4, static_cast<uint16_t>(pos));
  std::memset(page + pos, 0, kPageSize - pos);  // no stale bytes behind the used area
  return true;
}

void EncodeEmptyLeaf(bool root, uint8_t* page) {
  std::memset(page, 0, kPageSize);
  page[0] = root ? kLeafRootPage : kLeafPage;
  page[1] = 2;
  base::WriteLe16(page + 4, 6);
}

// ---- branch pages ----

void CheckBranch(const uint8_t* page, uint16_t key_length) {
  // The limit keeps every entry inside the page: K = 10 allows 1016 / 18 = 56 entries, ending at
  // byte 8 + 1008 = 1016. Child offsets are not checked here.
  if (!IsBranchType(page[0])) throw PageFault{0, "keine Zweigseite"};
  if (base::ReadLe16(page + 2) > MaxBranchEntries(key_length)) {
    throw PageFault{2, "zu viele Einträge in der Zweigseite"};
  }
}

// `child` is the subtree after the new entry; the pointer before it stays with entry i - 1, or
// with `leftmost` when i is 0.
void BranchEntries::Insert(size_t i, uint32_t child, const uint8_t* key, uint32_t recno) {
  children.insert(children.begin() + static_cast<ptrdiff_t>(i), child);
  recnos.insert(recnos.begin() + static_cast<ptrdiff_t>(i), recno);
  keys.insert(keys.begin() + static_cast<ptrdiff_t>(i * key_length), key, key + key_length);
}

// The child pointer goes with the entry, so a subtree still in use has to be attached elsewhere by
// the caller.
void BranchEntries::Erase(size_t i) {
  children.erase(children.begin() + static_cast<ptrdiff_t>(i));
  recnos.erase(recnos.begin() + static_cast<ptrdiff_t>(i));
  keys.erase(keys.begin() + static_cast<ptrdiff_t>(i * key_length),
             keys.begin() + static_cast<ptrdiff_t>((i + 1) * key_length));
}

BranchEntries DecodeBranch(const uint8_t* page, uint16_t key_length) {
  CheckBranch(page, key_length);
  const BranchView view(page, key_length);
  BranchEntries e;
  e.key_length = key_length;
  e.leftmost = view.leftmost();
  for (int i = 0; i < view.count(); ++i) {
    e.children.push_back(view.child(i));
    e.recnos.push_back(view.recno(i));
    e.keys.insert(e.keys.end(), view.key(i), view.key(i) + key_length);
  }
  return e;
}

// `leftmost` is passed separately and entries.leftmost is ignored, so part of a node can become
// its own page. If entry 28 of 56 moves up, entries [29, 56) take the child of entry 28 as their
// leftmost.
void EncodeBranch(const BranchEntries& entries, size_t begin, size_t end, uint32_t leftmost,
                  bool root, uint8_t* page) {
  const uint16_t k = entries.key_length;
  std::memset(page, 0, kPageSize);
  page[0] = root ? kBranchRootPage : kBranchPage;
  page[1] = 4;
  base::WriteLe16(page + 2, static_cast<uint16_t>(end - begin));
  base::WriteLe32(page + 4, leftmost);
  uint8_t* p = page + 8;
  for (size_t i = begin; i < end; ++i) {
    base::WriteLe32(p, entries.children[i]);
    base::WriteLe32(p + 4, entries.recnos[i]);
    std::memcpy(p + 8, entries.key(i), k);
    p += 8 + k;
  }
}

}  // namespace xbase
