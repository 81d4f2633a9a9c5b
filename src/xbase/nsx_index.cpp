#include "xbase/nsx_index.h"

#include <algorithm>
#include <cstring>

#include "base/letters.h"
#include "xbase/error.h"
#include "xbase/nsx_builder.h"

namespace xbase {

namespace {

bool Blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return base::IsAsciiSpace(c); });
}

[[noreturn]] void Reject(const std::string& message) {
  throw Error(ErrorKind::Definition, message);
}

// The keys of the entries of a tag being built, one after the other, with their record
// numbers; an entry is its position in these lists.
struct EntryKeys {
  uint16_t length = 0;
  std::vector<uint8_t> keys;
  std::vector<uint32_t> recnos;
  const uint8_t* key(uint32_t entry) const { return keys.data() + size_t{entry} * length; }
};

// The tag name as stored (upper case), after the checks of the name and of the lengths of the
// key expression and FOR condition.
std::string CheckedTagName(const TagSpec& spec) {
  const std::string name = base::UpperAscii(spec.name);
  if (name.empty() || name.size() > kMaxTagNameLength || static_cast<uint8_t>(name[0]) <= 0x20 ||
      name.find('\0') != std::string::npos) {
    Reject("Ungültiger Tagname „" + spec.name + "“: erlaubt sind 1 bis 11 Zeichen.");
  }
  if (spec.key.size() > kMaxExpressionLength) {
    Reject("Der Schlüsselausdruck des Tags " + name + " ist länger als 256 Zeichen.");
  }
  if (spec.condition.size() > kMaxExpressionLength) {
    Reject("Die FOR-Bedingung des Tags " + name + " ist länger als 256 Zeichen.");
  }
  return name;
}

// How often the build reports: every so many records or entries.
constexpr uint32_t kReportEvery = 4096;

// The key of every record for which the FOR condition holds, in record-number order.
EntryKeys EvaluateKeys(const KeyExpression& key, const std::optional<ForCondition>& condition,
                       uint32_t record_count, RecordSource& records,
                       const BuildProgress& progress) {
  EntryKeys entries;
  const uint16_t k = key.length();
  entries.length = k;
  entries.keys.reserve(static_cast<size_t>(record_count) * k);
  entries.recnos.reserve(record_count);
  records.ForEach([&](uint32_t recno, const RecordView& record) {
    if (progress && recno % kReportEvery == 0) progress(BuildPhase::Keys, recno, record_count);
    if (condition && !condition->Evaluate(record)) return;
    const size_t at = entries.keys.size();
    entries.keys.resize(at + k);
    key.Evaluate(record, entries.keys.data() + at);
    entries.recnos.push_back(recno);
  });
  if (progress) progress(BuildPhase::Keys, record_count, record_count);
  return entries;
}

// What the order compares first, as one number: the leading bytes of the key, or for a
// character order with weights the leading weights.
uint64_t SortPrefix(const uint8_t* key_bytes, uint16_t k, bool weighted,
                    const Collation& collation) {
  uint64_t prefix = 0;
  if (weighted) {
    for (size_t j = 0; j < 4; ++j) {
      prefix = (prefix << 16) | (j < k ? collation.weight(key_bytes[j]) : 0u);
    }
  } else {
    for (size_t j = 0; j < 8; ++j) prefix = (prefix << 8) | (j < k ? key_bytes[j] : 0u);
  }
  return prefix;
}

// The entries in the tag's order. Sorted by a 64-bit prefix of each key first; the whole
// entries are compared only where the prefixes are equal.
//
// The entries are sorted in runs of fixed size, which are then merged: no single sort call
// holds the thread for long (progress is reported between the runs and during the merge),
// and the runs are the seam for sorting within a memory budget (runs written out and merged
// from files).
std::vector<uint32_t> SortEntries(const EntryKeys& entries, const KeyOrder& order, bool weighted,
                                  const Collation& collation, const BuildProgress& progress) {
  struct Sortable {
    uint64_t prefix;
    uint32_t entry;
  };
  const auto less = [&](const Sortable& a, const Sortable& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return order.Entries(entries.key(a.entry), entries.recnos[a.entry], entries.key(b.entry),
                         entries.recnos[b.entry]) < 0;
  };
  const size_t count = entries.recnos.size();
  // Sorting counts one step per entry, merging another.
  const uint64_t steps = 2 * static_cast<uint64_t>(count);
  std::vector<Sortable> by_prefix(count);
  for (uint32_t i = 0; i < by_prefix.size(); ++i) {
    by_prefix[i] = Sortable{SortPrefix(entries.key(i), entries.length, weighted, collation), i};
  }

  // Runs [begin, end) of the by_prefix list, each sorted on its own.
  constexpr size_t kRunLength = size_t{1} << 16;
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t begin = 0; begin < count; begin += kRunLength) {
    const size_t end = std::min(count, begin + kRunLength);
    std::sort(by_prefix.begin() + static_cast<ptrdiff_t>(begin),
              by_prefix.begin() + static_cast<ptrdiff_t>(end), less);
    runs.emplace_back(begin, end);
    if (progress) progress(BuildPhase::Sort, end, steps);
  }

  std::vector<uint32_t> sorted;
  sorted.reserve(count);
  if (runs.size() <= 1) {
    for (const Sortable& s : by_prefix) sorted.push_back(s.entry);
    if (progress) progress(BuildPhase::Sort, steps, steps);
    return sorted;
  }
  // Merge: a heap of the runs, ordered by each run's next entry (the smallest on top). Equal
  // entries cannot occur (the record number decides), so the order is the one a single sort
  // gives.
  const auto run_after = [&](const std::pair<size_t, size_t>& a,
                             const std::pair<size_t, size_t>& b) {
    return less(by_prefix[b.first], by_prefix[a.first]);
  };
  std::make_heap(runs.begin(), runs.end(), run_after);
  while (!runs.empty()) {
    std::pop_heap(runs.begin(), runs.end(), run_after);
    std::pair<size_t, size_t>& run = runs.back();
    sorted.push_back(by_prefix[run.first].entry);
    if (++run.first == run.second) {
      runs.pop_back();
    } else {
      std::push_heap(runs.begin(), runs.end(), run_after);
    }
    if (progress && sorted.size() % kReportEvery == 0) {
      progress(BuildPhase::Sort, count + sorted.size(), steps);
    }
  }
  if (progress) progress(BuildPhase::Sort, steps, steps);
  return sorted;
}

// For a unique tag: the first entry of each key value stays.
void KeepFirstOfEachKey(std::vector<uint32_t>& sorted, const EntryKeys& entries,
                        const KeyOrder& order) {
  auto last = std::unique(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
    return order.Keys(entries.key(a), entries.key(b)) == 0;
  });
  sorted.erase(last, sorted.end());
}

// The header of a tag built from `spec`; the root of its tree is filled in when it is written.
TagHeader NewTagHeader(const TagSpec& spec, const KeyExpression& key, bool with_condition) {
  TagHeader header;
  header.key_type = key.type();
  header.key_length = key.length();
  header.unique = spec.unique;
  header.descending = spec.descending;
  header.key = spec.key;
  header.condition = with_condition ? spec.condition : std::string();
  return header;
}

}  // namespace

NsxIndex::NsxIndex(std::unique_ptr<NsxFile> file) : file_(std::move(file)) {
  LoadTrees();
}

NsxIndex::~NsxIndex() = default;

std::unique_ptr<NsxIndex> NsxIndex::Open(const std::string& path, bool writable) {
  return Open(OpenIndexFile(path, writable), writable);
}

std::unique_ptr<NsxIndex> NsxIndex::Create(const std::string& path) {
  return Create(CreateIndexFile(path));
}

std::unique_ptr<NsxIndex> NsxIndex::Open(std::unique_ptr<IndexStorage> storage, bool writable) {
  return std::unique_ptr<NsxIndex>(new NsxIndex(NsxFile::Open(std::move(storage), writable)));
}

std::unique_ptr<NsxIndex> NsxIndex::Create(std::unique_ptr<IndexStorage> storage) {
  return std::unique_ptr<NsxIndex>(new NsxIndex(NsxFile::Create(std::move(storage))));
}

void NsxIndex::LoadTrees() {
  const auto collation = ActiveCollation();
  tags_.clear();
  for (size_t i = 0; i < file_->tag_count(); ++i) {
    const TagEntry& t = file_->tag(i);
    TagState state;
    state.tree = std::make_shared<NsxTree>(*file_, t.header_offset, t.header.root,
                                           t.header.key_type, t.header.key_length, collation);
    tags_.push_back(std::move(state));
  }
  if (layout_) {
    for (size_t i = 0; i < tags_.size(); ++i) BindTag(i);
  }
}

TagInfo NsxIndex::Tag(size_t tag) const {
  const TagEntry& t = file_->tag(tag);
  TagInfo info;
  info.name = t.name;
  info.key = t.header.key;
  info.condition = t.header.condition;
  info.descending = t.header.descending;
  info.unique = t.header.unique;
  info.key_type = t.header.key_type;
  info.key_length = t.header.key_length;
  info.flags = t.header.flags;
  return info;
}

std::vector<TagInfo> NsxIndex::Tags() const {
  std::vector<TagInfo> out;
  for (size_t i = 0; i < tags_.size(); ++i) out.push_back(Tag(i));
  return out;
}

std::optional<size_t> NsxIndex::FindTag(std::string_view name) const {
  const std::string wanted =
      base::UpperAscii(name.substr(0, std::min(name.size(), kMaxTagNameLength)));
  for (size_t i = 0; i < file_->tag_count(); ++i) {
    if (base::UpperAscii(file_->tag(i).name) == wanted) return i;
  }
  return std::nullopt;
}

void NsxIndex::RequireWritable() const {
  if (!file_->writable()) {
    throw Error(ErrorKind::Usage, "Die Indexdatei " + path() + " ist nur zum Lesen geöffnet.");
  }
}

void NsxIndex::Bind(const RecordLayout& layout) {
  layout_ = layout;
  for (size_t i = 0; i < tags_.size(); ++i) BindTag(i);
}

void NsxIndex::BindTag(size_t tag) {
  TagState& s = tags_[tag];
  const TagHeader& h = file_->tag(tag).header;
  s.key.reset();
  s.condition.reset();
  s.bind_error.clear();
  try {
    KeyExpression key(h.key, *layout_);
    if (key.type() != h.key_type || key.length() != h.key_length) {
      s.bind_error = "der Schlüssel „" + h.key + "“ passt nicht mehr zu den Feldern der Tabelle";
      return;
    }
    s.key.emplace(std::move(key));
    if (!Blank(h.condition)) s.condition.emplace(h.condition, *layout_);
  } catch (const Error& e) {
    s.key.reset();
    s.bind_error = e.what();
  }
}

void NsxIndex::CreateTag(const TagSpec& spec, const RecordLayout& layout, RecordSource& records,
                         const BuildProgress& progress) {
  RequireWritable();
  file_->TrimCache();
  const std::string name = CheckedTagName(spec);
  const auto collation = ActiveCollation();
  const KeyExpression key(spec.key, layout, collation);
  std::optional<ForCondition> condition;
  if (!Blank(spec.condition)) condition.emplace(spec.condition, layout, collation);
  const std::optional<size_t> existing = FindTag(name);
  if (!existing && tags_.size() >= kMaxTags) {
    Reject("Die Indexdatei " + path() + " hat schon 50 Tags; der Tag " + name +
           " kann nicht dazukommen.");
  }

  const uint32_t record_count = records.RecordCount();
  const EntryKeys entries = EvaluateKeys(key, condition, record_count, records, progress);
  const KeyOrder order(key.length(), key.type(), collation);
  const bool weighted = key.type() == KeyType::Character && !collation->byte_order();
  std::vector<uint32_t> sorted = SortEntries(entries, order, weighted, *collation, progress);
  if (spec.unique) KeepFirstOfEachKey(sorted, entries, order);

  const TagHeader header = NewTagHeader(spec, key, condition.has_value());
  const SortedEntries sorted_entries{entries.keys.data(), entries.recnos.data(), sorted.data(),
                                     sorted.size(), entries.length};
  StoreTag(name, existing, header, sorted_entries, record_count, collation, progress);
}

// Writes the tree and puts the tag into its slot: a new tag at the end (its header page comes
// first), a re-created one in its old slot, its old pages freed.
void NsxIndex::StoreTag(const std::string& name, std::optional<size_t> existing, TagHeader header,
                        const SortedEntries& entries, uint32_t record_count,
                        const std::shared_ptr<const Collation>& collation,
                        const BuildProgress& progress) {
  const uint32_t header_page =
      existing ? file_->tag(*existing).header_offset : file_->AllocatePage();
  header.root = BuildTree(*file_, KeyFormat{header.key_length, TrailingByte(header.key_type)},
                          entries, record_count, progress);

  TagState state;
  state.tree = std::make_unique<NsxTree>(*file_, header_page, header.root, header.key_type,
                                         header.key_length, collation);
  if (existing) {
    FreeTree(*tags_[*existing].tree);
    file_->ReplaceTag(*existing, header);
    tags_[*existing] = std::move(state);
  } else {
    file_->AddTag(name, header_page, header);
    tags_.push_back(std::move(state));
  }
  const size_t slot = existing ? *existing : tags_.size() - 1;
  if (layout_) BindTag(slot);
  Flush();
}

void NsxIndex::FreeTree(NsxTree& tree) {
  std::vector<uint32_t> pages;
  try {
    pages = tree.Check().pages;
  } catch (const Error&) {
    return;  // a damaged tree keeps its pages: freeing them blindly could free live pages
  }
  for (uint32_t page : pages) file_->FreePage(page);
}

void NsxIndex::DeleteTag(std::string_view name) {
  RequireWritable();
  file_->TrimCache();
  const std::optional<size_t> tag = FindTag(name);
  if (!tag) {
    throw Error(ErrorKind::Usage,
                "Die Indexdatei " + path() + " hat keinen Tag " + std::string(name) + ".");
  }
  FreeTree(*tags_[*tag].tree);
  file_->FreePage(file_->tag(*tag).header_offset);
  file_->RemoveTag(*tag);
  tags_.erase(tags_.begin() + static_cast<ptrdiff_t>(*tag));
  Flush();
}

void NsxIndex::AddKey(size_t tag, const uint8_t* key, uint32_t recno) {
  NsxTree& tree = *tags_[tag].tree;
  if (file_->tag(tag).header.unique && tree.ContainsKey(key)) return;
  tree.Insert(key, recno);
}

void NsxIndex::UpdateRecord(uint32_t recno, const RecordView* before, const RecordView* after) {
  RequireWritable();
  file_->TrimCache();
  uint8_t old_key[kMaxKeyLength];
  uint8_t new_key[kMaxKeyLength];
  for (size_t i = 0; i < tags_.size(); ++i) {
    TagState& s = tags_[i];
    const TagEntry& t = file_->tag(i);
    const uint8_t flags = t.header.flags;
    if (flags & kTagFlagCustom) continue;
    if (!s.key) {
      throw Error(ErrorKind::Definition,
                  "Der Tag " + t.name + " der Indexdatei " + path() +
                      " kann nicht gepflegt werden: " +
                      (layout_ ? s.bind_error : std::string("keine Felder gebunden")));
    }
    const uint16_t k = s.key->length();
    const bool old_in = before != nullptr && (!s.condition || s.condition->Evaluate(*before));
    const bool new_in = after != nullptr && (!s.condition || s.condition->Evaluate(*after));
    if (before != nullptr) s.key->Evaluate(*before, old_key);
    if (after != nullptr) s.key->Evaluate(*after, new_key);
    const bool partial = flags & kTagFlagPartial;
    const bool change_only = flags & kTagFlagChangeOnly;
    const bool tolerant = partial || change_only || t.header.unique;
    auto remove_old = [&]() {
      const bool removed = s.tree->Remove(old_key, recno);
      if (!removed && old_in && !tolerant) {
        file_->Corrupt(t.header_offset, "der Schlüssel von Datensatz " + std::to_string(recno) +
                                            " fehlt im Tag " + t.name);
      }
      return removed;
    };
    if (before != nullptr && after != nullptr && std::memcmp(old_key, new_key, k) == 0) {
      if (old_in == new_in) continue;
      if (new_in) {
        AddKey(i, new_key, recno);
      } else {
        remove_old();
      }
      continue;
    }
    bool removed = false;
    if (before != nullptr && (old_in || partial)) removed = remove_old();
    if (after != nullptr && new_in) {
      if (change_only && (before == nullptr || !removed)) continue;
      AddKey(i, new_key, recno);
    }
  }
}

std::string NsxIndex::MaintenanceProblem() const {
  for (size_t i = 0; i < tags_.size(); ++i) {
    const TagEntry& t = file_->tag(i);
    if ((t.header.flags & kTagFlagCustom) || tags_[i].key) continue;
    return "Der Tag " + t.name + " der Indexdatei " + path() + " kann nicht gepflegt werden: " +
           (layout_ ? tags_[i].bind_error : std::string("keine Felder gebunden"));
  }
  return std::string();
}

std::unique_ptr<NsxCursor> NsxIndex::OpenCursor(size_t tag) {
  return std::make_unique<NsxCursor>(tags_[tag].tree, file_->tag(tag).header.descending);
}

TreeStats NsxIndex::CheckTag(size_t tag) {
  file_->TrimCache();
  return tags_[tag].tree->Check();
}

void NsxIndex::Flush() {
  file_->Flush();
  file_->TrimCache();
}

void NsxIndex::Sync() {
  file_->Sync();
}

bool NsxIndex::Refresh() {
  std::vector<std::pair<std::string, uint32_t>> before;
  std::vector<std::string> keys, conditions;
  for (size_t i = 0; i < file_->tag_count(); ++i) {
    before.emplace_back(file_->tag(i).name, file_->tag(i).header_offset);
    keys.push_back(file_->tag(i).header.key);
    conditions.push_back(file_->tag(i).header.condition);
  }
  if (!file_->Refresh()) return false;
  bool same = before.size() == file_->tag_count();
  for (size_t i = 0; same && i < before.size(); ++i) {
    same = before[i].first == file_->tag(i).name &&
           before[i].second == file_->tag(i).header_offset &&
           file_->tag(i).header.key_length == tags_[i].tree->format().length;
  }
  if (same) {
    for (size_t i = 0; i < tags_.size(); ++i) tags_[i].tree->Reload(file_->tag(i).header.root);
  } else {
    LoadTrees();
  }
  return true;
}

}  // namespace xbase
