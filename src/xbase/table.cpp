// The table component: properties, navigation, editing and field values. Opening, closing,
// creating and packing live in table_lifecycle.cpp; the fields of a new table are collected and
// checked in table_definition.cpp.
#include "xbase/table.h"

#include <cstdio>
#include <cstring>

#include "base/letters.h"
#include "xbase/conversion.h"
#include "xbase/error.h"
#include "xbase/table_impl.h"

namespace xbase {

// ---- Impl helpers ---------------------------------------------------------------------------

void Table::Impl::CheckClosed(const char* property) const {
  if (files.active) {
    throw Error(ErrorKind::Usage, std::string("Die Eigenschaft ") + property +
                                      " kann nur bei geschlossener Tabelle geändert werden.");
  }
}

void Table::Impl::ThrowNotActive() const {
  throw Error(ErrorKind::Usage,
              "Die Tabelle " +
                  (props.table_name.empty() ? std::string("(ohne Namen)") : props.table_name) +
                  " ist nicht geöffnet.");
}

void Table::Impl::CheckWritableSlow() const {
  CheckActive();
  if (!files.dbf.writable()) {
    throw Error(ErrorKind::Io, "Tabelle " + files.DisplayName() + " ist schreibgeschützt.");
  }
  CheckIndexWritable();
}

void Table::Impl::ThrowNoSuchField(const std::string& name) const {
  throw Error(ErrorKind::Usage,
              "Feld „" + name + "“ gibt es in der Tabelle " + files.DisplayName() + " nicht.");
}

bool Table::Impl::Visible(uint32_t r) {
  return !env.Deleted || files.dbf.Record(r)[0] != '*';
}

uint32_t Table::Impl::FindVisible(uint32_t from, int step) {
  if (step < 0) {
    for (uint32_t r = from; r >= 1; --r) {
      if (Visible(r)) return r;
    }
    return 0;
  }
  uint32_t count = files.dbf.count();
  uint32_t r = from;
  while (true) {
    for (; r <= count; ++r) {
      if (Visible(r)) return r;
    }
    // Other programs may have appended meanwhile (shared mode).
    const uint32_t refreshed = files.dbf.RefreshCount();
    if (refreshed <= count) return 0;
    count = refreshed;
  }
}

void Table::Impl::MoveFirst() {
  files.dbf.DropReadCache();  // start a walk with what is on disk now
  if (order.cursor) {
    OrderFirst();
    return;
  }
  pos.recno = FindVisible(1, +1);
  pos.eof = pos.recno == 0;
}

void Table::Impl::MoveNext() {
  if (pos.eof) return;
  if (order.cursor) {
    if (!OrderStep(+1)) pos.eof = true;  // stays on the last record, as the end test expects
    return;
  }
  const uint32_t r = FindVisible(pos.recno + 1, +1);
  if (r != 0) {
    pos.recno = r;
  } else {
    pos.eof = true;
  }
}

void Table::Impl::MovePrior() {
  if (order.cursor) {
    if (OrderStep(-1)) pos.eof = false;  // at the first record: stay there
    return;
  }
  const uint32_t r = pos.recno > 1 ? FindVisible(pos.recno - 1, -1) : 0;
  if (r == 0) return;
  pos.recno = r;
  pos.eof = false;
}

void Table::Impl::PostIfEditing() {
  if (edit.state == EditState::Browse) return;
  RefreshIndex();  // changes of other programs first, ours on top
  StoreMemos();
  const bool inserting = edit.state == EditState::Insert;
  if (inserting) {
    pos.recno = files.dbf.Append(edit.record.data());
    pos.eof = false;
  } else {
    files.dbf.WriteRecord(pos.recno, edit.record.data());
  }
  // The record is in the file: whatever the index says, it must not be written twice.
  edit.state = EditState::Browse;
  edit.ClearMemos();
  UpdateIndex(pos.recno, inserting ? nullptr : edit.before.data(), edit.record.data());
}

void Table::Impl::StoreMemos() {
  if (!edit.memos_set) return;
  const std::vector<FieldDef>& fields = layout.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    RecordEdit::MemoEdit& m = edit.memos[i];
    if (!m.set) continue;
    const FieldDef& f = fields[i];
    if (!files.smt.IsOpen()) {
      throw Error(ErrorKind::Usage, "Tabelle " + files.DisplayName() +
                                        ": Memos können nur in Tabellen mit SMT-Memodatei " +
                                        "gespeichert werden.");
    }
    const uint8_t* old_ref = edit.state == EditState::Edit ? edit.before.data() + f.offset
                                                           : edit.blank.data() + f.offset;
    std::optional<std::string_view> text;
    if (!m.null) text = m.text;
    files.smt.Write(old_ref, text, edit.record.data() + f.offset);
    m = RecordEdit::MemoEdit{};
  }
}

std::string Table::Impl::MemoText(size_t field, const uint8_t* data) {
  if (edit.state != EditState::Browse && edit.memos[field].set) return edit.memos[field].text;
  const FieldDef& f = layout.fields()[field];
  const uint8_t* ref = data + f.offset;
  bool blank = true;
  for (size_t i = 0; i < kMemoRefSize; ++i) blank = blank && ref[i] == ' ';
  if (blank) return std::string();
  if (!files.smt.IsOpen()) {
    throw Error(ErrorKind::Usage, "Tabelle " + files.DisplayName() + ": das Memo von Feld " +
                                      f.name + " ist nicht lesbar (keine SMT-Memodatei; Kennung " +
                                      std::to_string(files.dbf.header().version) + ").");
  }
  const uint32_t where = edit.state == EditState::Insert ? 0 : pos.recno;
  return files.smt.Read(ref, "von Satz " + std::to_string(where) + ", Feld " + f.name);
}

// ---- Parts of Impl ----------------------------------------------------------------------------

void FieldLookup::Build(const RecordLayout& layout) {
  by_upper_name_.clear();
  for (size_t i = 0; i < layout.fields().size(); ++i) {
    by_upper_name_.emplace(base::UpperAscii(layout.fields()[i].name), i);
  }
  hint_ = 0;
  data_ = layout.fields().data();
  count_ = layout.fields().size();
  name_cache_.fill(NameCacheEntry{});
}

size_t FieldLookup::FindSlow(const std::string& name) const {
  // Callers that keep their names in strings of their own (a list of fields to copy) pass
  // them again at the same address: remembered by address, checked by name.
  const uint64_t address = reinterpret_cast<uintptr_t>(name.data());
  NameCacheEntry& remembered = name_cache_[(address * 0x9E3779B97F4A7C15ull) >> 58];  // 64 slots
  if (remembered.data == name.data() && remembered.field < count_ &&
      base::EqualIgnoringAsciiCase(data_[remembered.field].name, name)) {
    hint_ = remembered.field + 1;
    return remembered.field;
  }
  auto it = by_upper_name_.find(base::UpperAscii(name));
  if (it == by_upper_name_.end()) return kNone;
  remembered = NameCacheEntry{name.data(), it->second};
  hint_ = it->second + 1;
  return it->second;
}

void ControllingOrder::Clear() {
  cursor.reset();
  key.reset();
  tag.reset();
  on_record = false;
}

void RecordEdit::Reset(const RecordLayout& layout) {
  blank.assign(layout.record_length(), ' ');
  memos.assign(layout.fields().size(), MemoEdit{});
  memos_set = false;
}

void RecordEdit::ClearMemos() {
  if (!memos_set) return;
  for (MemoEdit& m : memos) m = MemoEdit{};
  memos_set = false;
}

void PendingReplacement::Commit() {
  try {
    replacement->Commit();
  } catch (...) {
    // Before the journal the replacement stays pending (a later close retries, or it is
    // abandoned); after it the next open finishes the job.
    if (replacement->journal_written()) replacement.reset();
    throw;
  }
  replacement.reset();
}

void PendingReplacement::Discard() {
  replacement->Discard();
  replacement.reset();
}

void PendingReplacement::SettleBefore(const TableFiles& target) {
  if (!replacement) return;
  if (replacement->files().SameTableAs(target)) {
    Discard();
  } else {
    Commit();
  }
}

// ---- Construction and properties ------------------------------------------------------------

Table::Table(Environment& env) : impl_(std::make_unique<Impl>(env)) {}

Table::~Table() {
  try {
    impl_->Close();
    if (impl_->pending) impl_->pending.Commit();
  } catch (const std::exception& e) {
    // A destructor cannot report; the files on disk stay consistent either way (the next open
    // completes or drops the replacement).
    std::fprintf(stderr, "%s\n", e.what());
  }
}

void Table::SetDatabaseName(const std::string& folder) {
  impl_->CheckClosed("DatabaseName");
  impl_->props.database_name = folder;
}

void Table::SetTableName(const std::string& name) {
  impl_->CheckClosed("TableName");
  impl_->props.table_name = name;
}
const std::string& Table::TableName() const {
  return impl_->props.table_name;
}

void Table::SetTableType(TableType type) {
  impl_->CheckClosed("TableType");
  impl_->props.type = type;
}

void Table::SetExclusive(bool exclusive) {
  impl_->CheckClosed("Exclusive");
  impl_->props.exclusive = exclusive;
}
bool Table::Exclusive() const {
  return impl_->props.exclusive;
}

void Table::SetIndexName(const std::string& tag) {
  Impl& t = *impl_;
  if (t.files.active) {
    // The current record stays current; the next move goes on in the new order.
    t.PostIfEditing();
    t.RefreshIndex();
    t.SetOrder(tag);
  }
  t.props.index_name = tag;
}
const std::string& Table::IndexName() const {
  return impl_->props.index_name;
}

// ---- Open and close -------------------------------------------------------------------------

void Table::SetActive(bool active) {
  if (active) {
    if (!impl_->files.active) impl_->Open();
  } else {
    impl_->Close();
  }
}
bool Table::Active() const {
  return impl_->files.active;
}

// ---- Structure --------------------------------------------------------------------------------

int Table::FieldCount() const {
  impl_->CheckActive();
  return static_cast<int>(impl_->layout.fields().size());
}

std::string Table::FieldName(int index) const {
  impl_->CheckActive();
  const auto& fields = impl_->layout.fields();
  if (index < 0 || static_cast<size_t>(index) >= fields.size()) {
    throw Error(ErrorKind::Usage, "Feldnummer " + std::to_string(index) + " gibt es nicht (" +
                                      std::to_string(fields.size()) + " Felder).");
  }
  return fields[static_cast<size_t>(index)].name;
}

std::string Table::StoredFieldName(int index) const {
  FieldName(index);  // checks
  return impl_->stored_names[static_cast<size_t>(index)];
}

std::string Table::FieldType(const std::string& field) const {
  impl_->CheckActive();
  return std::string(1, FieldTypeLetter(impl_->layout.fields()[impl_->FindField(field)].type));
}

int Table::FieldWidth(const std::string& field) const {
  impl_->CheckActive();
  return impl_->layout.fields()[impl_->FindField(field)].width;
}

int Table::FieldDecimals(const std::string& field) const {
  impl_->CheckActive();
  return impl_->layout.fields()[impl_->FindField(field)].decimals;
}

const RecordLayout& Table::Layout() const {
  return impl_->layout;
}

// ---- Creating a table -------------------------------------------------------------------------

void Table::CreateNew(const std::string& path_without_extension, int driver, int field_count) {
  impl_->definition.Start(path_without_extension, driver, field_count);
}

void Table::CreateField(const std::string& name, const std::string& type, int width, int decimals) {
  impl_->definition.AddField(name, type, width, decimals);
}

bool Table::CreateExec() {
  impl_->CreateExec();
  return true;
}

// ---- Navigation -------------------------------------------------------------------------------

void Table::First() {
  Impl& t = *impl_;
  t.CheckActive();
  t.PostIfEditing();
  t.MoveFirst();
}

void Table::GoTop() {
  First();
}

void Table::Next() {
  Impl& t = *impl_;
  t.CheckActive();
  t.PostIfEditing();
  t.MoveNext();
}

void Table::Skip(int count) {
  Impl& t = *impl_;
  t.CheckActive();
  t.PostIfEditing();
  for (; count > 0 && !t.pos.eof; --count) t.MoveNext();
  for (; count < 0; ++count) {
    const uint32_t before = t.pos.recno;
    t.MovePrior();
    if (t.pos.recno == before) break;  // at the first record: stay there
  }
}

bool Table::Eof() const {
  return !impl_->files.active || impl_->pos.eof;
}

uint32_t Table::RecNo() const {
  const Impl& t = *impl_;
  if (!t.files.active) return 0;
  if (t.edit.state == EditState::Insert) return t.files.dbf.count() + 1;
  return t.pos.recno;
}

uint32_t Table::RecCount() const {
  impl_->CheckActive();
  return impl_->files.dbf.RefreshCount();
}

void Table::Go(uint32_t recno) {
  Impl& t = *impl_;
  t.CheckActive();
  t.PostIfEditing();
  if (recno == 0 || recno > t.files.dbf.RefreshCount()) {
    throw Error(ErrorKind::Usage, "Tabelle " + t.files.DisplayName() + ": Satz " +
                                      std::to_string(recno) + " gibt es nicht (" +
                                      std::to_string(t.files.dbf.count()) + " Sätze).");
  }
  t.pos.recno = recno;
  t.pos.eof = false;
  t.order.on_record = false;  // the next move in tag order starts from this record
}

// ---- Editing ----------------------------------------------------------------------------------

void Table::Append() {
  Impl& t = *impl_;
  t.CheckWritable();
  t.PostIfEditing();
  t.edit.record = t.edit.blank;
  t.edit.state = EditState::Insert;
}

void Table::Edit() {
  Impl& t = *impl_;
  t.CheckWritable();
  if (t.edit.state != EditState::Browse) return;
  if (t.pos.recno == 0) {
    throw Error(ErrorKind::Usage,
                "Tabelle " + t.files.DisplayName() + ": kein aktueller Satz zum Bearbeiten.");
  }
  const uint8_t* data = t.files.dbf.Record(t.pos.recno);
  t.edit.before.assign(data, data + t.layout.record_length());
  t.edit.record = t.edit.before;
  t.edit.state = EditState::Edit;
}

void Table::Post() {
  impl_->CheckActive();
  impl_->PostIfEditing();
}

void Table::Cancel() {
  Impl& t = *impl_;
  t.edit.state = EditState::Browse;
  t.edit.ClearMemos();
}

void Table::Delete() {
  Impl& t = *impl_;
  t.CheckWritable();
  if (t.edit.state == EditState::Insert) {
    Cancel();
    return;
  }
  if (t.edit.state == EditState::Edit) Cancel();
  if (t.pos.recno == 0) {
    throw Error(ErrorKind::Usage,
                "Tabelle " + t.files.DisplayName() + ": kein aktueller Satz zum Löschen.");
  }
  t.RefreshIndex();
  const uint8_t* data = t.files.dbf.Record(t.pos.recno);
  t.edit.before.assign(data, data + t.layout.record_length());
  std::vector<uint8_t> record = t.edit.before;
  record[0] = '*';
  t.files.dbf.WriteRecord(t.pos.recno, record.data());
  // Only the deletion flag changed; tags whose key or FOR condition asks for it follow.
  t.UpdateIndex(t.pos.recno, t.edit.before.data(), record.data());
  if (!t.env.Deleted) return;
  const uint32_t deleted = t.pos.recno;
  t.MoveNext();
  if (t.pos.eof || t.pos.recno == deleted) {
    t.pos.eof = false;
    t.MovePrior();
    if (t.pos.recno == deleted) t.pos.recno = 0;  // no record is visible any more
    t.pos.eof = true;
  }
}

void Table::Pack() {
  impl_->Pack();
}

EditState Table::State() const {
  return impl_->edit.state;
}

bool Table::Deleted() const {
  Impl& t = *impl_;
  t.CheckActive();
  if (t.edit.state == EditState::Insert || t.pos.recno == 0) return false;
  return t.CurrentData()[0] == '*';
}

RecordView Table::CurrentRecord() const {
  Impl& t = *impl_;
  t.CheckActive();
  return RecordView{&t.layout, t.CurrentData()};
}

// ---- Field values -----------------------------------------------------------------------------

Value Table::GetValue(const std::string& field) const {
  Impl& t = *impl_;
  t.CheckActive();
  const size_t i = t.FindField(field);
  const FieldDef& f = t.lookup.field(i);
  const uint8_t* data = t.CurrentData();
  if (f.type == FieldType::Memo) return t.MemoText(i, data);
  return DecodeField(f, data + f.offset);
}

void Table::SetValue(const std::string& field, const Value& value) {
  Impl& t = *impl_;
  t.CheckWritable();
  const size_t i = t.FindField(field);
  const FieldDef& f = t.lookup.field(i);
  if (f.type == FieldType::Memo && !t.files.smt.IsOpen()) {
    throw Error(ErrorKind::Usage, "Tabelle " + t.files.DisplayName() + ": das Memo von Feld " +
                                      f.name + " kann nicht gespeichert werden (keine " +
                                      "SMT-Memodatei).");
  }
  if (t.edit.state == EditState::Browse) Edit();
  if (f.type == FieldType::Memo) {
    RecordEdit::MemoEdit m;
    m.set = true;
    m.null = std::holds_alternative<Null>(value);
    if (!m.null) m.text = ValueToMemoText(value, f);
    t.edit.memos[i] = std::move(m);
    t.edit.memos_set = true;
    return;
  }
  EncodeField(f, value, t.edit.record.data() + f.offset);
}

std::string Table::AsString(const std::string& field) const {
  Impl& t = *impl_;
  t.CheckActive();
  const size_t i = t.FindField(field);
  const FieldDef& f = t.lookup.field(i);
  const uint8_t* data = t.CurrentData();
  if (f.type == FieldType::Memo) return t.MemoText(i, data);
  return FieldText(f, data + f.offset);
}

// ---- Index tags -------------------------------------------------------------------------------

void Table::IndexTag(const std::string& index_file, const std::string& tag, const std::string& key,
                     int options, bool descending, const std::string& for_condition) {
  impl_->CheckActive();
  if (options != 0 && options != 1) {
    throw Error(ErrorKind::Definition, "Tag " + tag + ": unbekannte Indexoption " +
                                           std::to_string(options) +
                                           " (0 = gewöhnlich, 1 = eindeutig).");
  }
  impl_->AddTag(index_file, TagSpec{tag, key, for_condition, descending, options == 1});
}

void Table::IndexTags(const std::string& index_file, const std::vector<IndexDef>& tags,
                      const std::function<void(size_t)>& starting) {
  impl_->CheckActive();
  std::vector<TagSpec> specs;
  for (const IndexDef& tag : tags) {
    specs.push_back(TagSpec{tag.name, tag.key, tag.for_expr, tag.descending, tag.unique});
  }
  impl_->AddTags(index_file, specs, starting);
}

std::vector<IndexDef> Table::IndexDefs() const {
  impl_->CheckActive();
  return impl_->Tags();
}

NsxIndex* Table::ProductionIndex() {
  impl_->CheckActive();
  return impl_->index.file.get();
}

// ---- Replacement ------------------------------------------------------------------------------

bool Table::ReplacementPending() const {
  return static_cast<bool>(impl_->pending);
}

void Table::AbandonReplacement() {
  impl_->Abandon();
}

}  // namespace xbase
