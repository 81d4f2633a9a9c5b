// The table component's production index: opening it with the table, keeping every tag right
// on every record write, creating tags, the controlling tag and navigation in its order. A pack
// rebuilds the tags in new files (table_pack.cpp).
//
// Writes go data first, index second: a record that reached the data file but whose keys could
// not be written leaves the pair suspect; the component then says so and refuses further changes
// until the table is reopened (a reorganisation rebuilds the index from the data).
#include <cstring>

#include "platform/fs.h"
#include "xbase/error.h"
#include "xbase/table_impl.h"

namespace xbase {

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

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

}  // namespace

// ---- Opening and closing ----------------------------------------------------------------------

void Table::Impl::OpenIndex(const std::string& path, bool lock) {
  bool writable = false;
  platform::File file = OpenTableFile(path, &writable, files.DisplayName());
  if (lock) LockTableFile(file, exclusive, files.DisplayName());
  index_writable = writable && dbf.writable();
  index = NsxIndex::Open(WrapIndexFile(std::move(file), path), index_writable);
  index_changed = false;
  index_refusal.clear();
}

void Table::Impl::BindIndex() {
  if (!index) return;
  index->Bind(layout);
  const std::string problem = index->MaintenanceProblem();
  index_refusal = problem.empty() ? std::string()
                                  : problem + ". Die Tabelle " + files.DisplayName() +
                                        " kann daher nicht geändert werden; eine " +
                                        "Reorganisation baut den Index neu auf.";
}

void Table::Impl::CloseIndex(bool flush) {
  cursor.reset();  // cursors must not outlive their index
  order_key.reset();
  order_tag.reset();
  cursor_on_record = false;
  if (!index) return;
  const std::unique_ptr<NsxIndex> closing = std::move(index);
  index_refusal.clear();
  if (flush && index_writable && index_changed) {
    closing->Flush();
    closing->Sync();
  }
  index_changed = false;
}

void Table::Impl::CheckIndexWritable() const {
  if (!index) return;
  if (!index_writable) {
    throw Error(ErrorKind::Io,
                "Die Indexdatei " + index->path() + " der Tabelle " + files.DisplayName() +
                    " ist schreibgeschützt; die Tabelle kann nicht geändert werden.");
  }
  if (!index_refusal.empty()) throw Error(refusal_kind, index_refusal);
}

void Table::Impl::RefreshIndex() {
  // Alone on the table (exclusive, or on the new files of a replacement) nobody else writes.
  if (!index || exclusive || on_pending) return;
  if (!index->Refresh()) return;
  BindIndex();
  if (order_tag) SetOrder(index_name);
}

// ---- Keeping the tags right -------------------------------------------------------------------

void Table::Impl::UpdateIndex(uint32_t r, const uint8_t* old_image, const uint8_t* new_image) {
  if (!index) return;
  cursor_on_record = false;  // the record's entry may have moved
  const RecordView old_view{&layout, old_image};
  const RecordView new_view{&layout, new_image};
  try {
    index_changed = true;
    index->UpdateRecord(r, old_image ? &old_view : nullptr, new_image ? &new_view : nullptr);
    index->Flush();
  } catch (const Error& e) {
    // Whatever part of the change was made is written, so that the file stays readable.
    try {
      index->Flush();
    } catch (const Error&) {
    }
    refusal_kind = e.kind();
    index_refusal = "Tabelle " + files.DisplayName() + ": Satz " + std::to_string(r) +
                    " ist geschrieben, aber die Indexdatei " + index->path() +
                    " konnte nicht nachgeführt werden (" + e.what() +
                    ") Der Index passt nicht mehr sicher zu den Daten; eine Reorganisation " +
                    "baut den Index neu auf.";
    throw Error(e.kind(), index_refusal);
  }
}

// ---- Creating tags ------------------------------------------------------------------------------

void Table::Impl::AddTag(const std::string& index_file, const TagSpec& spec) {
  CheckWritable();
  PostIfEditing();
  if (!index_file.empty()) {
    // Only the production index is supported; its name (with or without folder and
    // extension, any letter case) may be given.
    std::string name = index_file.substr(index_file.rfind('/') + 1);
    if (name.find('.') == std::string::npos)
      name += "." + std::string(ExtensionOf(FileKind::Index));
    if (!SameNameIgnoringCase(name, files.FileName(FileKind::Index))) {
      throw Error(ErrorKind::Usage, "Tabelle " + files.DisplayName() + ": nur die Indexdatei " +
                                        files.FileName(FileKind::Index) +
                                        " der Tabelle wird unterstützt, nicht „" + index_file +
                                        "“.");
    }
  }
  RefreshIndex();

  // Without an index the production index is created, beside the table or, for a table that
  // waits for its replacement, as the replacement's new index file.
  bool created = false;
  Replacement::Action earlier_action = Replacement::Action::Keep;
  std::string created_path;
  if (!index) {
    platform::File file;
    if (on_pending) {
      earlier_action = pending->action(FileKind::Index);
      created_path = pending->NewPath(FileKind::Index);
      file = pending->CreateNewFile(FileKind::Index);
    } else {
      created_path = files.Path(FileKind::Index);
      if (!file.Open(created_path, platform::OpenMode::CreateNew)) {
        throw Error(ErrorKind::Io, "Indexdatei " + created_path + " kann nicht angelegt werden (" +
                                       platform::ErrorText(file.error()) + ").");
      }
    }
    created = true;
    try {
      if (!on_pending) LockTableFile(file, exclusive, files.DisplayName());
      index_writable = true;
      index = NsxIndex::Create(WrapIndexFile(std::move(file), created_path));
      index_changed = true;
      BindIndex();
    } catch (...) {
      index.reset();
      platform::RemoveFileIfExists(created_path, nullptr);
      if (on_pending) pending->SetAction(FileKind::Index, earlier_action);
      throw;
    }
  }

  try {
    TableRecords records(dbf, layout);
    index_changed = true;
    index->CreateTag(spec, layout, records);
  } catch (...) {
    // A rejected first tag leaves no index file behind; otherwise the file keeps its tags.
    if (created && index->TagCount() == 0) {
      CloseIndex(false);
      platform::RemoveFileIfExists(created_path, nullptr);
      if (on_pending) pending->SetAction(FileKind::Index, earlier_action);
    }
    throw;
  }
  dbf.MarkProductionIndex();
  BindIndex();
  if (order_tag) SetOrder(index_name);  // a re-created tag has a new tree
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

void Table::Impl::ClearOrder() {
  cursor.reset();
  order_key.reset();
  order_tag.reset();
  cursor_on_record = false;
}

void Table::Impl::SetOrder(const std::string& tag) {
  if (tag.empty()) {
    ClearOrder();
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
  ClearOrder();
  order_key.emplace(std::move(key));
  cursor = index->OpenCursor(*slot);
  order_tag = slot;
}

uint32_t Table::Impl::EntryRecord() {
  const uint32_t r = cursor->RecNo();
  if (r == 0 || (r > dbf.count() && r > dbf.RefreshCount())) {
    throw Error(ErrorKind::Corrupt, "Die Indexdatei " + index->path() +
                                        " ist beschädigt: der Tag " + index->Tag(*order_tag).name +
                                        " verweist auf Satz " + std::to_string(r) +
                                        ", die Tabelle hat " + std::to_string(dbf.count()) +
                                        " Sätze. Eine Reorganisation baut den Index neu auf.");
  }
  return r;
}

// From where the cursor stands (on an entry, or off the end), moves in `step` direction until a
// visible record; `move_first` says whether the entry the cursor is on must be left first.
bool Table::Impl::SettleCursor(bool move_first, int step) {
  bool on = cursor->Valid();
  if (on && move_first) on = step > 0 ? cursor->Next() : cursor->Prev();
  while (on && !Visible(EntryRecord())) on = step > 0 ? cursor->Next() : cursor->Prev();
  cursor_on_record = on;
  if (on) recno = cursor->RecNo();
  return on;
}

void Table::Impl::OrderFirst() {
  RefreshIndex();
  cursor->First();
  const bool on = SettleCursor(false, +1);
  if (!on) recno = 0;
  eof = !on;
}

bool Table::Impl::OrderStep(int step) {
  RefreshIndex();
  if (cursor_on_record) return SettleCursor(true, step);
  if (recno == 0) return false;
  // Find the current record's place in the tag from its key.
  uint8_t key[kMaxKeyLength];
  order_key->Evaluate(RecordView{&layout, dbf.Record(recno)}, key);
  if (cursor->SeekEntry(key, recno)) return SettleCursor(true, step);
  // The record has no entry (its FOR condition is false): the cursor is on the entry after
  // its place, or off the end.
  if (step > 0) return SettleCursor(false, step);
  if (cursor->Valid()) return SettleCursor(true, step);
  cursor->Last();
  return SettleCursor(false, step);
}

}  // namespace xbase
