// The table component's production index: opening it with the table, keeping every tag right
// on every record write, creating tags, the controlling tag and navigation in its order. A pack
// rebuilds the tags in new files (table_pack.cpp).
//
// Writes go data first, index second: a record that reached the data file but whose keys could
// not be written leaves the pair suspect; the component then says so and refuses further changes
// until the table is reopened (a reorganisation rebuilds the index from the data).
#include <cstring>

#include "base/letters.h"
#include "platform/fs.h"
#include "platform/system_error.h"
#include "xbase/error.h"
#include "xbase/table_impl.h"

namespace xbase {

namespace {

// The records of the open data file, deleted ones included, for building a tag.
class TableRecords : public RecordSource {
 public:
  TableRecords(DbfFile& dbf, const RecordLayout& layout) : dbf_(dbf), layout_(layout) {}
  uint32_t RecordCount() override { return dbf_.RefreshCount(); }
  void ForEach(const std::function<void(uint32_t, const RecordView&)>& visit) override {
    const uint32_t count = dbf_.count();
    for (uint32_t r = 1; r <= count; ++r) visit(r, RecordView{&layout_, dbf_.Record(r)});
  }

 private:
  DbfFile& dbf_;
  const RecordLayout& layout_;
};

// Only the production index is supported; its name (with or without folder and extension, any
// letter case) may be given.
void CheckIndexFileName(const std::string& index_file, const TableFiles& table) {
  std::string name = index_file.substr(index_file.rfind('/') + 1);
  if (name.find('.') == std::string::npos) name += "." + std::string(ExtensionOf(FileKind::Index));
  if (!base::EqualIgnoringAsciiCase(name, table.FileName(FileKind::Index))) {
    throw Error(ErrorKind::Usage, "Tabelle " + table.DisplayName() + ": nur die Indexdatei " +
                                      table.FileName(FileKind::Index) +
                                      " der Tabelle wird unterstützt, nicht „" + index_file + "“.");
  }
}

}  // namespace

// ---- Opening and closing ----------------------------------------------------------------------

void Table::Impl::OpenIndex(const std::string& path, bool lock) {
  bool writable = false;
  platform::File file = OpenTableFile(path, &writable, files.DisplayName());
  if (lock) LockTableFile(file, props.exclusive, files.DisplayName());
  index.writable = writable && files.dbf.writable();
  index.file = NsxIndex::Open(WrapIndexFile(std::move(file), path), index.writable);
  index.changed = false;
  index.refusal.clear();
}

void Table::Impl::BindIndex() {
  if (!index) return;
  index->Bind(layout);
  const std::string problem = index->MaintenanceProblem();
  index.refusal = problem.empty() ? std::string()
                                  : problem + ". Die Tabelle " + files.DisplayName() +
                                        " kann daher nicht geändert werden; eine " +
                                        "Reorganisation baut den Index neu auf.";
}

void Table::Impl::CloseIndex(bool flush) {
  order.Clear();  // cursors must not outlive their index
  if (!index) return;
  const std::unique_ptr<NsxIndex> closing = std::move(index.file);
  index.refusal.clear();
  if (flush && index.writable && index.changed) {
    closing->Flush();
    // The new index of a pending replacement is flushed to disk by the replacement's commit,
    // which follows this close (replacement.cpp, rules 2 and 7): once is enough.
    if (!pending.open) closing->Sync();
  }
  index.changed = false;
}

void Table::Impl::CheckIndexWritable() const {
  if (!index) return;
  if (!index.writable) {
    throw Error(ErrorKind::Io,
                "Die Indexdatei " + index->path() + " der Tabelle " + files.DisplayName() +
                    " ist schreibgeschützt; die Tabelle kann nicht geändert werden.");
  }
  if (!index.refusal.empty()) throw Error(index.refusal_kind, index.refusal);
}

void Table::Impl::RefreshIndex() {
  // Alone on the table (exclusive, or on the new files of a replacement) nobody else writes.
  if (!index || props.exclusive || pending.open) return;
  if (!index->Refresh()) return;
  BindIndex();
  if (order.tag) SetOrder(props.index_name);
}

// ---- Keeping the tags right -------------------------------------------------------------------

void Table::Impl::UpdateIndex(uint32_t r, const uint8_t* old_image, const uint8_t* new_image) {
  if (!index) return;
  order.on_record = false;  // the record's entry may have moved
  const RecordView old_view{&layout, old_image};
  const RecordView new_view{&layout, new_image};
  try {
    index.changed = true;
    index->UpdateRecord(r, old_image ? &old_view : nullptr, new_image ? &new_view : nullptr);
    index->Flush();
  } catch (const Error& e) {
    // Whatever part of the change was made is written, so that the file stays readable.
    try {
      index->Flush();
    } catch (const Error&) {
    }
    index.refusal_kind = e.kind();
    index.refusal = "Tabelle " + files.DisplayName() + ": Satz " + std::to_string(r) +
                    " ist geschrieben, aber die Indexdatei " + index->path() +
                    " konnte nicht nachgeführt werden (" + e.what() +
                    ") Der Index passt nicht mehr sicher zu den Daten; eine Reorganisation " +
                    "baut den Index neu auf.";
    throw Error(e.kind(), index.refusal);
  }
}

// ---- Creating tags ------------------------------------------------------------------------------

std::optional<Table::Impl::CreatedIndex> Table::Impl::BeginAddingTags(
    const std::string& index_file) {
  CheckWritable();
  PostIfEditing();
  if (!index_file.empty()) CheckIndexFileName(index_file, files.names);
  RefreshIndex();
  std::optional<CreatedIndex> created;
  if (!index) created = CreateProductionIndex();
  return created;
}

// A rejected first tag leaves no index file behind; otherwise the file keeps its tags.
void Table::Impl::DropIndexIfNoTag(const std::optional<CreatedIndex>& created) {
  if (created && index->TagCount() == 0) {
    CloseIndex(false);
    RemoveCreatedIndex(*created);
  }
}

void Table::Impl::AddTag(const std::string& index_file, const TagSpec& spec) {
  const std::optional<CreatedIndex> created = BeginAddingTags(index_file);
  try {
    TableRecords records(files.dbf, layout);
    index.changed = true;
    index->CreateTag(spec, layout, records, env.build_progress);
  } catch (...) {
    DropIndexIfNoTag(created);
    throw;
  }
  TagsAdded();
}

void Table::Impl::TagsAdded() {
  files.dbf.MarkProductionIndex();
  BindIndex();
  if (order.tag) SetOrder(props.index_name);  // a re-created tag has a new tree
}

void Table::Impl::AddTags(const std::string& index_file, const std::vector<TagSpec>& specs,
                          const TagStart& starting) {
  // Alone on the table (exclusive, or on the new files of a replacement) the records cannot
  // change between the tags, so one pass serves them all.
  const bool alone = props.exclusive || pending.open;
  if (alone && specs.size() > 1 && AddTagsInOnePass(index_file, specs, starting)) return;
  for (size_t i = 0; i < specs.size(); ++i) {
    if (starting) starting(i);
    AddTag(index_file, specs[i]);
  }
}

// False when the build failed before it touched the index (a rejected tag, or a failure while
// the records were read): the tags then go one by one, which ends as that path ends, with the
// tags before a rejected one in the file. Any later failure is one that path would meet at
// the same tag with the same tags before it, and comes through as it is.
bool Table::Impl::AddTagsInOnePass(const std::string& index_file, const std::vector<TagSpec>& specs,
                                   const TagStart& starting) {
  const std::optional<CreatedIndex> created = BeginAddingTags(index_file);
  size_t begun = 0;  // tags whose work began; the ones before the last are in the file
  try {
    TableRecords records(files.dbf, layout);
    index.changed = true;
    index->CreateTags(specs, layout, records, env.build_progress, [&](size_t tag) {
      begun = tag + 1;
      if (starting) starting(tag);
    });
  } catch (...) {
    DropIndexIfNoTag(created);
    if (begun == 0) return false;
    if (begun > 1) TagsAdded();
    throw;
  }
  TagsAdded();
  return true;
}

// Without an index the production index is created, beside the table or, for a table that
// waits for its replacement, as the replacement's new index file.
Table::Impl::CreatedIndex Table::Impl::CreateProductionIndex() {
  CreatedIndex created;
  platform::File file;
  if (pending.open) {
    created.earlier_action = pending->action(FileKind::Index);
    created.path = pending->NewPath(FileKind::Index);
    file = pending->CreateNewFile(FileKind::Index);
  } else {
    created.path = files.names.Path(FileKind::Index);
    if (!file.Open(created.path, platform::OpenMode::CreateNew)) {
      throw Error(ErrorKind::Io,
                  "Indexdatei " + created.path + " kann nicht angelegt werden (" +
                      platform::SystemErrorText(file.error()) + ").",
                  file.error());
    }
  }
  try {
    if (!pending.open) LockTableFile(file, props.exclusive, files.DisplayName());
    index.writable = true;
    index.file = NsxIndex::Create(WrapIndexFile(std::move(file), created.path));
    index.changed = true;
    BindIndex();
  } catch (...) {
    index.file.reset();
    RemoveCreatedIndex(created);
    throw;
  }
  return created;
}

void Table::Impl::RemoveCreatedIndex(const CreatedIndex& created) {
  platform::RemoveFileIfExists(created.path, nullptr);
  if (pending.open) pending->SetAction(FileKind::Index, created.earlier_action);
}

std::vector<IndexDef> Table::Impl::Tags() {
  std::vector<IndexDef> out;
  if (!index) return out;
  RefreshIndex();
  for (const TagInfo& t : index->Tags()) {
    out.push_back(IndexDef{t.name, t.key, t.condition, t.descending, t.unique});
  }
  return out;
}

// ---- The controlling tag
// --------------------------------------------------------------------------

void Table::Impl::SetOrder(const std::string& tag) {
  if (tag.empty()) {
    order.Clear();
    return;
  }
  if (!index) {
    throw Error(ErrorKind::Usage, "Tabelle " + files.DisplayName() +
                                      " hat keine Indexdatei und daher keinen Tag „" + tag + "“.");
  }
  const std::optional<size_t> slot = index->FindTag(tag);
  if (!slot) {
    throw Error(ErrorKind::Usage, "Die Indexdatei " + index->path() + " der Tabelle " +
                                      files.DisplayName() + " hat keinen Tag „" + tag + "“.");
  }
  const TagInfo info = index->Tag(*slot);
  // The key finds the current record's entry again after it moved.
  KeyExpression key(info.key, layout);
  if (key.type() != info.key_type || key.length() != info.key_length) {
    throw Error(ErrorKind::Definition, "Der Tag " + info.name + " der Indexdatei " + index->path() +
                                           " passt nicht mehr zu den Feldern " +
                                           "der Tabelle; eine Reorganisation baut ihn neu auf.");
  }
  order.Clear();
  order.key.emplace(std::move(key));
  order.cursor = index->OpenCursor(*slot);
  order.tag = slot;
}

uint32_t Table::Impl::EntryRecord() {
  const uint32_t r = order.cursor->RecNo();
  if (r == 0 || (r > files.dbf.count() && r > files.dbf.RefreshCount())) {
    throw Error(ErrorKind::Corrupt, "Die Indexdatei " + index->path() +
                                        " ist beschädigt: der Tag " + index->Tag(*order.tag).name +
                                        " verweist auf Satz " + std::to_string(r) +
                                        ", die Tabelle hat " + std::to_string(files.dbf.count()) +
                                        " Sätze. Eine Reorganisation baut den Index neu auf.");
  }
  return r;
}

// From where the cursor stands (on an entry, or off the end), moves in `step` direction until a
// visible record; `move_first` says whether the entry the cursor is on must be left first.
bool Table::Impl::SettleCursor(bool move_first, int step) {
  bool on = order.cursor->Valid();
  if (on && move_first) on = step > 0 ? order.cursor->Next() : order.cursor->Prev();
  while (on && !Visible(EntryRecord())) on = step > 0 ? order.cursor->Next() : order.cursor->Prev();
  order.on_record = on;
  if (on) pos.recno = order.cursor->RecNo();
  return on;
}

void Table::Impl::OrderFirst() {
  RefreshIndex();
  order.cursor->First();
  const bool on = SettleCursor(false, +1);
  if (!on) pos.recno = 0;
  pos.eof = !on;
}

bool Table::Impl::OrderStep(int step) {
  RefreshIndex();
  if (order.on_record) return SettleCursor(true, step);
  if (pos.recno == 0) return false;
  // Find the current record's place in the tag from its key.
  uint8_t key[kMaxKeyLength];
  order.key->Evaluate(RecordView{&layout, files.dbf.Record(pos.recno)}, key);
  if (order.cursor->SeekEntry(key, pos.recno)) return SettleCursor(true, step);
  // The record has no entry (its FOR condition is false): the cursor is on the entry after
  // its place, or off the end.
  if (step > 0) return SettleCursor(false, step);
  if (order.cursor->Valid()) return SettleCursor(true, step);
  order.cursor->Last();
  return SettleCursor(false, step);
}

}  // namespace xbase
