// The table component's life cycle: opening and closing (with the OS locks), creating a table
// and packing it, both through a crash-safe replacement (replacement.h).
//
// After CreateExec over a table, or after Pack, the component holds a pending replacement:
// the new files wait under temporary names while the old table still stands under the real
// name. Opening the same table in this component works on the new files; closing it puts them
// in place. Any other component or program that opens the table meanwhile is refused with
// ErrorKind::InUse, because the replacement holds exclusive locks on the old and the new data
// file. Opening another table in this component, creating another table and destroying the
// component complete the pending replacement too; closing a component that is not open does
// nothing (so "close, set properties, open" still reaches the new files).

#include "platform/fs.h"
#include "xbase/error.h"
#include "xbase/long_names.h"
#include "xbase/table_impl.h"
#include "xbase/table_pack.h"

namespace xbase {

namespace {

std::vector<uint8_t> ReadWhole(platform::File& file, size_t limit, const std::string& path) {
  uint64_t size = 0;
  if (!file.Size(&size)) ThrowFileError("Datei " + path + " nicht lesbar", file.error());
  if (size > limit) {
    throw Error(ErrorKind::Corrupt,
                "Datei " + path + " ist beschädigt: zu groß (" + std::to_string(size) + " Bytes).");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  size_t got = 0;
  if (!file.ReadAt(0, bytes.data(), bytes.size(), &got)) {
    ThrowFileError("Datei " + path + " nicht lesbar", file.error());
  }
  bytes.resize(got);
  return bytes;
}

// The full field names from the .lfn file at `path` (none when there is no such file), checked
// against the fields of the data file.
std::vector<std::string> ReadLongNames(const std::string& path,
                                       const std::vector<FieldDef>& fields) {
  if (path.empty() || !platform::RegularFileExists(path)) return {};
  platform::File lfn;
  if (!lfn.Open(path, platform::OpenMode::ReadOnly)) {
    ThrowFileError("Langnamen-Datei " + path + " kann nicht geöffnet werden", lfn.error());
  }
  const std::vector<uint8_t> bytes = ReadWhole(lfn, 16 + 48 * kMaxFields, path);
  return ParseLongNameFile(bytes.data(), bytes.size(), fields, path);
}

}  // namespace

// ---- Parts of Impl: opening the files
// ------------------------------------------------------------

void OpenTableFiles::OpenData(const std::string& path, bool lock, bool exclusive) {
  dbf_is_current = true;
  const std::string& table = DisplayName();
  bool writable = false;
  platform::File data = OpenTableFile(path, &writable, table);
  if (lock) {
    LockTableFile(data, exclusive, table);
    dbf_is_current = data.IsSameFileAs(path);
  }
  dbf.Attach(std::move(data), table, !exclusive, writable);
}

void OpenTableFiles::OpenMemo(const std::string& path, bool lock, bool exclusive) {
  const std::string& table = DisplayName();
  const DbfHeader& header = dbf.header();
  if (header.memo_kind() != MemoKind::Smt) return;
  if (!path.empty() && platform::RegularFileExists(path)) {
    bool memo_writable = false;
    platform::File memo = OpenTableFile(path, &memo_writable, table);
    if (lock) LockTableFile(memo, exclusive, table);
    smt.Attach(std::move(memo), path, !exclusive, memo_writable && dbf.writable());
    return;
  }
  bool has_memo_fields = false;
  for (const FieldDef& f : header.fields) {
    has_memo_fields = has_memo_fields || f.type == FieldType::Memo;
  }
  if (has_memo_fields) {
    throw Error(ErrorKind::Corrupt, "Tabelle " + table + " ist beschädigt: die Memodatei " +
                                        names.Path(FileKind::Memo) + " fehlt.");
  }
}

std::string PendingReplacement::PathToOpen(const TableFiles& names, FileKind kind) const {
  if (!open) return names.Path(kind);
  switch (replacement->action(kind)) {
    case Replacement::Action::Replace:
      return replacement->NewPath(kind);
    case Replacement::Action::Remove:
      return std::string();
    case Replacement::Action::Keep:
      break;
  }
  return names.Path(kind);
}

// ---- Open and close ---------------------------------------------------------------------------

void Table::Impl::Open() {
  TableFiles located = TableFiles::Locate(props.database_name, props.table_name);
  if (pending && pending->files().SameTableAs(located)) {
    files.names = pending->files();
    OpenFiles(true);
  } else {
    if (pending) pending.Commit();
    // A replacement that a crash interrupted is finished or dropped first. Should another
    // program replace the table between that check and the lock, the file locked is no longer
    // the table's data file (or a journal appeared): then look again.
    for (int attempt = 0;; ++attempt) {
      files.names = located;
      Replacement::Recover(files.names);
      OpenFiles(false);
      const bool current =
          files.dbf_is_current && !platform::RegularFileExists(files.names.JournalPath());
      if (current) break;
      CloseFiles(false);
      if (attempt == 3) {
        throw Error(ErrorKind::InUse, "Die Tabelle " + files.DisplayName() +
                                          " wird gerade von einem anderen Programm ersetzt.");
      }
      located = TableFiles::Locate(props.database_name, props.table_name);
    }
  }
  files.active = true;
  edit.state = EditState::Browse;
  files.opened_exclusive = props.exclusive;
  try {
    MoveFirst();
  } catch (...) {
    CloseFiles(false);
    throw;
  }
}

void Table::Impl::OpenFiles(bool use_pending) {
  pending.open = use_pending;
  try {
    // While a replacement is pending, its locks protect the new files.
    const bool lock = !use_pending;
    files.OpenData(pending.PathToOpen(files.names, FileKind::Data), lock, props.exclusive);
    std::vector<FieldDef> fields = files.dbf.header().fields;
    std::vector<std::string> full_names =
        ReadLongNames(pending.PathToOpen(files.names, FileKind::LongNames), fields);
    files.OpenMemo(pending.PathToOpen(files.names, FileKind::Memo), lock, props.exclusive);

    // The production index, in the table's mode; its tags are compiled for the full field
    // names, and the controlling tag set before the open takes effect.
    const std::string index_path = pending.PathToOpen(files.names, FileKind::Index);
    if (!index_path.empty() && platform::RegularFileExists(index_path)) {
      OpenIndex(index_path, lock);
    }
    stored_names.clear();
    for (const FieldDef& f : fields) stored_names.push_back(f.name);
    BuildLookup(std::move(fields), std::move(full_names));
    BindIndex();
    SetOrder(props.index_name);
  } catch (...) {
    CloseFiles(false);
    throw;
  }
}

void Table::Impl::BuildLookup(std::vector<FieldDef> fields, std::vector<std::string> full_names) {
  for (size_t i = 0; i < full_names.size(); ++i) fields[i].name = std::move(full_names[i]);
  layout = RecordLayout(std::move(fields));
  lookup.Build(layout);
  edit.Reset(layout);
}

void Table::Impl::CloseFiles(bool flush) {
  std::exception_ptr failure;
  if (flush) {
    try {
      files.dbf.Close();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (flush) {
    try {
      CloseIndex(true);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  CloseIndex(false);
  files.dbf.Discard();
  files.smt.Close();
  files.active = false;
  edit.state = EditState::Browse;
  pos.recno = 0;
  pos.eof = true;
  if (failure) std::rethrow_exception(failure);
}

void Table::Impl::Close() {
  if (!files.active) return;
  // A record that cannot be posted is dropped, but everything else still reaches the disk;
  // the failure is reported once the table is closed.
  std::exception_ptr post_failure;
  try {
    PostIfEditing();
  } catch (...) {
    post_failure = std::current_exception();
    edit.state = EditState::Browse;
    edit.ClearMemos();
  }
  const bool was_pending = pending.open;
  try {
    CloseFiles(true);
  } catch (...) {
    // The new files could not be completed: they must not replace the old table.
    if (was_pending && pending) pending.Discard();
    pending.open = false;
    throw;
  }
  pending.open = false;
  if (was_pending && pending) pending.Commit();
  if (post_failure) std::rethrow_exception(post_failure);
}

void Table::Impl::Abandon() {
  if (files.active && pending.open) CloseFiles(false);
  pending.open = false;
  if (pending) pending.Discard();
}

// ---- Creating a table ---------------------------------------------------------------------------

void Table::Impl::CreateExec() {
  if (files.active) {
    throw Error(ErrorKind::Usage, "CreateExec ist bei geöffneter Tabelle nicht möglich.");
  }
  const TableFiles target = definition.Target();
  pending.SettleBefore(target);
  Replacement::Recover(target);
  pending.replacement = definition.WriteNewFiles(target);
  definition.Finish();
}

// ---- Pack -------------------------------------------------------------------------------------

void Table::Impl::Pack() {
  CheckWritable();
  if (!files.opened_exclusive) {
    throw Error(ErrorKind::Usage, "Tabelle " + files.DisplayName() +
                                      " kann nur bei exklusivem Zugriff gepackt werden.");
  }
  PostIfEditing();
  files.dbf.Flush();

  PackWriter writer(files.names, files.dbf, files.smt, index.file.get(), layout, pending.open,
                    env.build_progress);
  writer.Write();
  SwitchToPackedFiles(writer);
  MoveFirst();
}

// Work on the packed files from now on; they replace the old ones when the table closes.
void Table::Impl::SwitchToPackedFiles(PackWriter& writer) {
  try {
    files.smt.Close();
    CloseIndex(false);  // everything is written; the rebuilt index takes its place
    writer.HandOver(pending.replacement);
    OpenFiles(true);
  } catch (...) {
    CloseFiles(false);
    pending.open = false;
    if (pending) pending.Discard();
    throw;
  }
}

}  // namespace xbase
