// Appending records whose bytes a copy made itself (table.h, "Records made elsewhere"): the same
// files as Append, SetValue and Post per record, without a field looked up or a value converted.
#include <algorithm>
#include <optional>

#include "xbase/error.h"
#include "xbase/table.h"
#include "xbase/table_impl.h"

namespace xbase {

bool Table::CanAppendRecords() const {
  const Impl& t = *impl_;
  if (!t.files.active || !t.files.dbf.writable()) return false;
  if (t.index && (!t.index.writable || !t.index.refusal.empty())) return false;
  for (const FieldDef& f : t.layout.fields()) {
    if (f.type == FieldType::Memo && !t.files.smt.IsOpen()) return false;
  }
  return true;
}

void Table::AppendRecords(const uint8_t* records, uint32_t count) {
  Impl& t = *impl_;
  t.CheckWritable();
  t.PostIfEditing();
  if (count == 0) return;
  const size_t length = t.layout.record_length();
  if (!t.index) {
    // No tag to keep: the whole block in one write (a shared table still takes them one by
    // one, each with its header, as other programs may append between them).
    t.pos.recno = t.files.dbf.AppendBlock(records, count);
    t.pos.eof = false;
    return;
  }
  // With tags, record by record as Post does, so that the index agrees with the data after
  // each record, whatever fails.
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = records + i * length;
    t.RefreshIndex();
    t.pos.recno = t.files.dbf.Append(record);
    t.pos.eof = false;
    t.UpdateIndex(t.pos.recno, nullptr, record);
  }
}

void Table::StoreMemo(std::string_view text, uint8_t* ref) {
  Impl& t = *impl_;
  t.CheckWritable();
  if (!t.files.smt.IsOpen()) {
    throw Error(ErrorKind::Usage, "Tabelle " + t.files.DisplayName() +
                                      ": Memos können nur in Tabellen mit SMT-Memodatei " +
                                      "gespeichert werden.");
  }
  // A new record's reference is blank: there is no earlier run to free.
  uint8_t blank[kMemoRefSize];
  std::fill(blank, blank + kMemoRefSize, ' ');
  t.files.smt.Write(blank, std::optional<std::string_view>(text), ref);
}

}  // namespace xbase
