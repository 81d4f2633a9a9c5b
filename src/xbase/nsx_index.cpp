#include "xbase/nsx_index.h"

#include <algorithm>
#include <cstring>

#include "base/letters.h"
#include "xbase/error.h"
#include "xbase/key_extractor.h"
#include "xbase/nsx_tree_writer.h"
#include "xbase/tag_sorter.h"

namespace xbase {

namespace {

bool Blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return base::IsAsciiSpace(c); });
}

[[noreturn]] void Reject(const std::string& message) {
  throw Error(ErrorKind::Definition, message);
}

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
// The largest step between two reports of one phase.
constexpr uint64_t kLargestStep = 65536;

// Reports one phase of a build, never leaving more than kLargestStep between two reports.
class PhaseReport {
 public:
  PhaseReport(const BuildProgress& progress, BuildPhase phase, uint64_t total)
      : progress_(progress), phase_(phase), total_(total) {}
  void operator()(uint64_t done) {
    if (!progress_) return;
    while (done > last_ + kLargestStep) {
      last_ += kLargestStep;
      progress_(phase_, last_, total_);
    }
    last_ = done;
    progress_(phase_, done, total_);
  }

 private:
  const BuildProgress& progress_;
  BuildPhase phase_;
  uint64_t total_;
  uint64_t last_ = 0;
};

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

// One tag of a build, checked and compiled before any record is read.
struct NsxIndex::PlannedTag {
  PlannedTag(const TagSpec& s, std::string stored_name, const RecordLayout& layout,
             const std::shared_ptr<const Collation>& active)
      : spec(s),
        name(std::move(stored_name)),
        collation(active),
        key(spec.key, layout, active),
        order(key.length(), key.type(), active),
        weighted(key.type() == KeyType::Character && !active->byte_order()) {
    if (!Blank(spec.condition)) condition.emplace(spec.condition, layout, active);
  }

  const TagSpec& spec;
  std::string name;
  std::shared_ptr<const Collation> collation;  // the order in force when the build began
  KeyExpression key;
  std::optional<ForCondition> condition;
  KeyOrder order;
  bool weighted;
  std::optional<size_t> existing;  // the slot of the tag of that name, re-created there
  // Keys straight from the record bytes where the expressions allow it, else evaluated.
  std::unique_ptr<KeyExtractor> extractor;
  std::optional<RecordFilter> filter;
  std::unique_ptr<TagSorter> sorter;  // while its pass and its write last
};

void NsxIndex::CreateTag(const TagSpec& spec, const RecordLayout& layout, RecordSource& records,
                         const BuildProgress& progress) {
  CreateTags({spec}, layout, records, progress);
}

void NsxIndex::CreateTags(const std::vector<TagSpec>& specs, const RecordLayout& layout,
                          RecordSource& records, const BuildProgress& progress,
                          const TagStart& starting) {
  RequireWritable();
  file_->TrimCache();
  Plan plan = PlanTags(specs, layout);
  const uint32_t record_count = records.RecordCount();
  for (size_t first = 0; first < plan.size();) {
    const size_t count = PassSize(plan, first, record_count);
    if (first > 0 && starting) starting(first);
    ReadKeys(plan, first, count, records, record_count, progress);
    for (size_t i = first; i < first + count; ++i) {
      if (starting && (i > first || first == 0)) starting(i);
      WriteTag(*plan[i], record_count, progress);
      plan[i]->sorter.reset();  // its run files go now
    }
    first += count;
  }
}

// Every check before the file is touched, for every tag of the list.
NsxIndex::Plan NsxIndex::PlanTags(const std::vector<TagSpec>& specs,
                                  const RecordLayout& layout) const {
  const auto collation = ActiveCollation();
  Plan plan;
  size_t added = 0;
  for (const TagSpec& spec : specs) {
    std::string name = CheckedTagName(spec);
    for (const auto& before : plan) {
      if (before->name == name) {
        Reject("Der Tag " + name + " steht zweimal in der Liste der Tags, die für die " +
               "Indexdatei " + path() + " erstellt werden sollen.");
      }
    }
    auto tag = std::make_unique<PlannedTag>(spec, std::move(name), layout, collation);
    tag->existing = FindTag(tag->name);
    if (!tag->existing && tags_.size() + added++ >= kMaxTags) {
      Reject("Die Indexdatei " + path() + " hat schon 50 Tags; der Tag " + tag->name +
             " kann nicht dazukommen.");
    }
    if (build_options_.compiled_keys) {
      tag->extractor = KeyExtractor::Compile(spec.key, layout, collation);
      if (tag->extractor && (tag->extractor->type() != tag->key.type() ||
                             tag->extractor->length() != tag->key.length())) {
        tag->extractor.reset();
      }
      tag->filter = RecordFilter::Compile(tag->condition ? spec.condition : std::string());
    }
    plan.push_back(std::move(tag));
  }
  return plan;
}

// How many tags from `first` on share one pass over the records: as many as keep the runs that
// each of their sorts, with its share of the budget, would write within runs_per_tag.
size_t NsxIndex::PassSize(const Plan& plan, size_t first, uint32_t record_count) const {
  for (size_t count = plan.size() - first; count > 1; --count) {
    const size_t share = build_options_.sort_budget / count;
    uint64_t most = 0;
    for (size_t i = first; i < first + count; ++i) {
      // A rough count: it takes an entry as its key and 20 bytes (an entry now holds 16,
      // tag_sorter.h), and a sort that spills fills half its share while the other half is
      // written, so it writes about twice the runs counted here. The limit was chosen with
      // this count; on the two-thread sort, limits of 4, 8 and 16 measured alike.
      const uint64_t held = std::max<uint64_t>(1, share / (plan[i]->key.length() + 20u));
      if (record_count > held) most = std::max<uint64_t>(most, (record_count - 1) / held);
    }
    if (most <= build_options_.runs_per_tag) return count;
  }
  return 1;
}

SortMemory& NsxIndex::Memory(size_t sort, size_t sorts) {
  if (sort_memory_.size() != sorts) {
    sort_memory_.clear();  // blocks sized for another number of sorts go first
    for (size_t i = 0; i < sorts; ++i) sort_memory_.push_back(std::make_unique<SortMemory>());
  }
  return *sort_memory_[sort];
}

// One pass over the records for the tags [first, first + count): every tag's entries go to its
// own sort, within its share of the budget.
void NsxIndex::ReadKeys(Plan& plan, size_t first, size_t count, RecordSource& records,
                        uint32_t record_count, const BuildProgress& progress) {
  uint32_t at = 0;
  const auto keep_alive = [&] {
    if (progress) progress(BuildPhase::Keys, at, record_count);
  };
  std::vector<PlannedTag*> tags;
  for (size_t i = first; i < first + count; ++i) {
    PlannedTag& tag = *plan[i];
    tag.sorter = std::make_unique<TagSorter>(tag.key.length(), tag.weighted, *tag.collation,
                                             build_options_.sort_budget / count, record_count,
                                             Memory(i - first, count), keep_alive);
    tags.push_back(&tag);
  }
  uint8_t buffer[kMaxKeyLength];
  records.ForEach([&](uint32_t recno, const RecordView& record) {
    at = recno;
    if (progress && recno % kReportEvery == 0) progress(BuildPhase::Keys, recno, record_count);
    for (PlannedTag* tag : tags) {
      if (tag->filter ? !tag->filter->Takes(record.data)
                      : tag->condition && !tag->condition->Evaluate(record)) {
        continue;
      }
      if (tag->extractor) {
        tag->extractor->Extract(record.data, buffer);
      } else {
        tag->key.Evaluate(record, buffer);
      }
      tag->sorter->Add(buffer, recno);
    }
  });
  if (progress) progress(BuildPhase::Keys, record_count, record_count);
}

// Sorts one tag's entries and writes its tree, header page first, then stores it.
void NsxIndex::WriteTag(PlannedTag& tag, uint32_t record_count, const BuildProgress& progress) {
  TagSorter& sorter = *tag.sorter;
  const uint16_t k = tag.key.length();
  const uint64_t count = sorter.count();
  PhaseReport sorted(progress, BuildPhase::Sort, count);
  sorter.Sort([&](uint64_t done) { sorted(done); });

  // Pages: merged from the sorted runs straight into the tree. A unique tag keeps the first
  // entry of each key value.
  const TagHeader header = NewTagHeader(tag.spec, tag.key, tag.condition.has_value());
  const uint32_t header_page =
      tag.existing ? file_->tag(*tag.existing).header_offset : file_->AllocatePage();
  TreeWriter writer(*file_, KeyFormat{k, TrailingByte(tag.key.type())}, record_count);
  PhaseReport written(progress, BuildPhase::Write, 2 * count);
  std::vector<uint8_t> previous(k);
  uint64_t merged = 0;
  const uint8_t* entry_key = nullptr;
  uint32_t recno = 0;
  while (sorter.Next(&entry_key, &recno)) {
    if (++merged % kReportEvery == 0) written(2 * merged);
    if (tag.spec.unique) {
      if (writer.count() > 0 && tag.order.Keys(entry_key, previous.data()) == 0) continue;
      std::memcpy(previous.data(), entry_key, k);
    }
    writer.Add(entry_key, recno);
  }
  const uint32_t root = writer.Finish();
  written(2 * count);
  StoreTag(tag.name, tag.existing, header_page, header, root, tag.collation);
}

// Puts the tag whose tree is written into its slot: a new tag at the end (its header page
// comes first), a re-created one in its old slot, its old pages freed.
void NsxIndex::StoreTag(const std::string& name, std::optional<size_t> existing,
                        uint32_t header_page, TagHeader header, uint32_t root,
                        const std::shared_ptr<const Collation>& collation) {
  header.root = root;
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
