/*
 * Collects the fields of a new table, checks them and writes its empty file set through a
 * Replacement. The calls run in the order Start, AddField for each field, Target, WriteNewFiles,
 * Finish. The flag defining_ guards AddField and Target but not WriteNewFiles, which relies on
 * being given the result of Target. The definition survives a failed write, because only Finish or
 * a new Start clears the fields.
 */
#include "xbase/table_definition.h"

#include "base/letters.h"
#include "xbase/dbf_file.h"
#include "xbase/error.h"
#include "xbase/long_names.h"
#include "xbase/smt_file.h"
#include "xbase/table.h"

namespace xbase {

namespace {

// The path with a ".dbf" at its end (any letter case) taken off.
std::string WithoutDbfExtension(std::string path) {
  // A path that is nothing but ".dbf" is kept, since cutting it would leave an empty name;
  // "kunden.DBF" becomes "kunden".
  if (path.size() > 4 &&
      base::EqualIgnoringAsciiCase(std::string_view(path).substr(path.size() - 4), ".dbf")) {
    path.resize(path.size() - 4);
  }
  return path;
}

// Keeps the order of the fields: the short names made from this list are later matched to the
// fields by position.
std::vector<std::string> FieldNames(const std::vector<FieldDef>& fields) {
  std::vector<std::string> names;
  for (const FieldDef& f : fields) names.push_back(f.name);
  return names;
}

// The answer decides both the version in the header and whether a memo file is made, so
// WriteNewFiles asks once and gives both writers the same value.
bool HasMemoField(const std::vector<FieldDef>& fields) {
  bool has_memo = false;
  for (const FieldDef& f : fields) has_memo = has_memo || f.type == FieldType::Memo;
  return has_memo;
}

// The fields as the DBF descriptors hold them: under their short names.
std::vector<FieldDef> WithStoredNames(std::vector<FieldDef> fields,
                                      const std::vector<std::string>& shorts) {
  // Needs one short name per field, in the same order. The vector is a copy, so the definition
  // keeps the full names for the long-name file.
  for (size_t i = 0; i < fields.size(); ++i) fields[i].name = shorts[i];
  return fields;
}

// The header's version has to agree with what WriteMemoFile does: kVersionSmt goes with a memo
// file, kVersionPlain without one.
void WriteDataFile(Replacement& replacement, const std::vector<FieldDef>& stored, bool has_memo) {
  platform::File data = replacement.CreateNewFile(FileKind::Data);
  DbfFile::WriteNewFile(data, BuildDbfHeader(has_memo ? kVersionSmt : kVersionPlain, stored, 0),
                        replacement.files().DisplayName());
}

// An empty memo file when a field needs one; otherwise an old memo file goes.
void WriteMemoFile(Replacement& replacement, bool has_memo) {
  if (!has_memo) {
    // Records what is to happen to the old memo file; the old table has to stay whole until the
    // replacement is put in place.
    replacement.SetAction(FileKind::Memo, Replacement::Action::Remove);
    return;
  }
  platform::File memo = replacement.CreateNewFile(FileKind::Memo);
  const std::vector<uint8_t> header = SmtFile::NewFileHeader(kNewMemoBlockSize);
  WriteOrThrow(memo, 0, header.data(), header.size(), replacement.NewPath(FileKind::Memo));
}

// The full names when some field's name does not fit the DBF descriptor as it is; otherwise an
// old .lfn file goes.
void WriteLongNameFile(Replacement& replacement, const std::vector<FieldDef>& fields,
                       const std::vector<std::string>& shorts) {
  if (!NeedsLongNames(fields, shorts)) {
    replacement.SetAction(FileKind::LongNames, Replacement::Action::Remove);
    return;
  }
  platform::File lfn = replacement.CreateNewFile(FileKind::LongNames);
  const std::vector<uint8_t> bytes = BuildLongNameFile(fields, shorts);
  WriteOrThrow(lfn, 0, bytes.data(), bytes.size(), replacement.NewPath(FileKind::LongNames));
}

}  // namespace

// All checks come before the first assignment, so a refused call leaves an earlier definition as
// it was.
void TableDefinition::Start(const std::string& path_without_extension, int driver,
                            int field_count) {
  if (driver != kDriverNsx) {
    throw Error(ErrorKind::Definition,
                "Tabellentreiber " + std::to_string(driver) + " wird nicht unterstützt.");
  }
  // The test for less than 1 comes first; a negative count cast to size_t would turn into a huge
  // number.
  if (field_count < 1 || static_cast<size_t>(field_count) > kMaxFields) {
    throw Error(ErrorKind::Definition, "Eine Tabelle braucht 1 bis " + std::to_string(kMaxFields) +
                                           " Felder, nicht " + std::to_string(field_count) + ".");
  }
  if (path_without_extension.empty()) {
    throw Error(ErrorKind::Definition, "Kein Dateiname für die neue Tabelle angegeben.");
  }
  defining_ = true;
  path_ = path_without_extension;
  count_ = field_count;
  fields_.clear();
}

// The field is built in a local and appended last, so a refused field leaves the definition
// unchanged and can be added again with other values.
void TableDefinition::AddField(const std::string& name, const std::string& type, int width,
                               int decimals) {
  if (!defining_) {
    throw Error(ErrorKind::Usage, "CreateField ohne vorheriges CreateNew.");
  }
  CheckFieldName(name);
  const std::string where = "Feld " + name + ": ";
  const std::optional<xbase::FieldType> known = FieldTypeFromLetter(type);
  if (!known) {
    throw Error(ErrorKind::Definition, where + "unbekannter Feldtyp „" + type + "“.");
  }
  FieldDef f;
  f.name = name;
  f.type = *known;
  switch (f.type) {
    case FieldType::Character:
      // Passing here does not mean that the record fits: a single field of width 65535 is
      // accepted, but with the leading byte the record has 65536 bytes and CheckComplete refuses
      // it.
      if (width < 1 || width > 65535) {
        throw Error(ErrorKind::Definition,
                    where + "Breite " + std::to_string(width) + " (erlaubt 1 bis 65535).");
      }
      f.width = static_cast<uint16_t>(width);
      break;
    case FieldType::Numeric:
      if (width < 1 || width > 255) {
        throw Error(ErrorKind::Definition,
                    where + "Breite " + std::to_string(width) + " (erlaubt 1 bis 255).");
      }
      // The 2 stands for the decimal point and at least one digit before it: width 5 holds up to 3
      // decimals, as in 9.999, and width 2 holds none.
      if (decimals < 0 || decimals > 15 || (decimals > 0 && decimals + 2 > width)) {
        throw Error(ErrorKind::Definition, where + std::to_string(decimals) +
                                               " Dezimalstellen passen nicht in die Breite " +
                                               std::to_string(width) + ".");
      }
      f.width = static_cast<uint16_t>(width);
      f.decimals = static_cast<uint8_t>(decimals);
      break;
    case FieldType::Date:
    case FieldType::Logical:
    case FieldType::Memo: {
      const int standard = f.type == FieldType::Date ? 8 : f.type == FieldType::Logical ? 1 : 10;
      // Width 0 leaves the choice to the type, so a date field accepts 0 or 8 and stores 8. The
      // decimals argument is not looked at for these types.
      if (width != standard && width != 0) {
        throw Error(ErrorKind::Definition,
                    where + "Feldtyp " + std::string(1, FieldTypeLetter(f.type)) +
                        " hat immer die Breite " + std::to_string(standard) + ".");
      }
      f.width = static_cast<uint16_t>(standard);
      break;
    }
    case FieldType::Float:  // read from files made elsewhere, never created
      throw Error(ErrorKind::Definition, where + "unbekannter Feldtyp „" + type + "“.");
  }
  if (fields_.size() >= static_cast<size_t>(count_)) {
    throw Error(ErrorKind::Definition, where + "mehr Felder als bei CreateNew angegeben (" +
                                           std::to_string(count_) + ").");
  }
  for (const FieldDef& other : fields_) {
    // Names that differ only in ASCII case collide, such as "Name" and "NAME".
    if (base::EqualIgnoringAsciiCase(other.name, name)) {
      throw Error(ErrorKind::Definition, where + "der Name kommt doppelt vor.");
    }
  }
  fields_.push_back(std::move(f));
}

TableFiles TableDefinition::Target() const {
  // Tested before CheckComplete, because Finish empties fields_ but keeps count_; a call after it
  // would otherwise complain about missing fields.
  if (!defining_) throw Error(ErrorKind::Usage, "CreateExec ohne vorheriges CreateNew.");
  CheckComplete();
  // Taking the extension off and adding it again makes "kunden" and "kunden.DBF" name the same
  // target.
  return TableFiles::LocatePath(WithoutDbfExtension(path_) + ".dbf");
}

void TableDefinition::CheckComplete() const {
  if (fields_.size() != static_cast<size_t>(count_)) {
    throw Error(ErrorKind::Definition, "Es wurden " + std::to_string(fields_.size()) + " von " +
                                           std::to_string(count_) + " Feldern angelegt.");
  }
  // Starts at 1 for the deletion mark that precedes the fields in each DBF record.
  uint32_t record_length = 1;
  for (const FieldDef& f : fields_) record_length += f.width;
  if (record_length > 65535) {
    throw Error(ErrorKind::Definition, "Die Sätze wären " + std::to_string(record_length) +
                                           " Bytes lang (höchstens 65535).");
  }
}

std::unique_ptr<Replacement> TableDefinition::WriteNewFiles(const TableFiles& target) const {
  // Made once for both the descriptors and the long-name file, so that the two agree on every
  // short name.
  const std::vector<std::string> shorts = MakeShortNames(FieldNames(fields_));
  const bool has_memo = HasMemoField(fields_);
  auto replacement = std::make_unique<Replacement>(target);
  try {
    // Locks the old table before the first new file is created; the returned replacement goes on
    // holding the lock.
    replacement->LockOldTable();
    WriteDataFile(*replacement, WithStoredNames(fields_, shorts), has_memo);
    WriteMemoFile(*replacement, has_memo);
    WriteLongNameFile(*replacement, fields_, shorts);
    // The old tags do not fit the new structure; IndexTag builds new ones.
    replacement->SetAction(FileKind::Index, Replacement::Action::Remove);
    ReportReplacementStep(ReplacementStep::NewFilesWritten);
  } catch (...) {
    // Reached by a failure of any step above, locking included. The temporary files are discarded,
    // then the same exception goes on to the caller.
    replacement->Discard();
    throw;
  }
  return replacement;
}

// path_ and count_ keep their old values, which do no harm: AddField and Target refuse to work
// until Start has set both again.
void TableDefinition::Finish() {
  defining_ = false;
  fields_.clear();
}

}  // namespace xbase
