// Early version of the table component: properties work, the file operations follow.
#include "xbase/table.h"

#include "xbase/error.h"

namespace xbase {

struct Table::Impl {
  explicit Impl(Environment& e) : env(e) {}
  Environment& env;
  std::string database_name;
  std::string table_name;
  std::string index_name;
  TableType type = TableType::ttSXNSX;
  bool exclusive = false;
  bool active = false;
  RecordLayout layout;
};

namespace {
[[noreturn]] void NotYet() {
  throw Error(ErrorKind::Usage, "Diese Tabellenoperation ist noch nicht verfügbar.");
}
}  // namespace

Table::Table(Environment& env) : impl_(std::make_unique<Impl>(env)) {}
Table::~Table() = default;

void Table::SetDatabaseName(const std::string& folder) {
  if (impl_->active) throw Error(ErrorKind::Usage, "Tabelle ist geöffnet.");
  impl_->database_name = folder;
}
const std::string& Table::DatabaseName() const {
  return impl_->database_name;
}
void Table::SetTableName(const std::string& name) {
  if (impl_->active) throw Error(ErrorKind::Usage, "Tabelle ist geöffnet.");
  impl_->table_name = name;
}
const std::string& Table::TableName() const {
  return impl_->table_name;
}
void Table::SetTableType(TableType type) {
  if (impl_->active) throw Error(ErrorKind::Usage, "Tabelle ist geöffnet.");
  impl_->type = type;
}
void Table::SetExclusive(bool exclusive) {
  if (impl_->active) throw Error(ErrorKind::Usage, "Tabelle ist geöffnet.");
  impl_->exclusive = exclusive;
}
bool Table::Exclusive() const {
  return impl_->exclusive;
}
void Table::SetIndexName(const std::string& tag) {
  impl_->index_name = tag;
}
const std::string& Table::IndexName() const {
  return impl_->index_name;
}

void Table::SetActive(bool active) {
  if (active) NotYet();
  impl_->active = false;
}
bool Table::Active() const {
  return impl_->active;
}

int Table::FieldCount() const {
  NotYet();
}
std::string Table::FieldName(int) const {
  NotYet();
}
std::string Table::FieldType(const std::string&) const {
  NotYet();
}
int Table::FieldWidth(const std::string&) const {
  NotYet();
}
int Table::FieldDecimals(const std::string&) const {
  NotYet();
}
const RecordLayout& Table::Layout() const {
  return impl_->layout;
}

void Table::CreateNew(const std::string&, int, int) {
  NotYet();
}
void Table::CreateField(const std::string&, const std::string&, int, int) {
  NotYet();
}
bool Table::CreateExec() {
  NotYet();
}

void Table::First() {
  NotYet();
}
void Table::GoTop() {
  NotYet();
}
void Table::Next() {
  NotYet();
}
void Table::Skip(int) {
  NotYet();
}
bool Table::Eof() const {
  return true;
}
uint32_t Table::RecNo() const {
  return 0;
}
uint32_t Table::RecCount() const {
  return 0;
}
void Table::Go(uint32_t) {
  NotYet();
}

void Table::Append() {
  NotYet();
}
void Table::Edit() {
  NotYet();
}
void Table::Post() {
  NotYet();
}
void Table::Cancel() {
  NotYet();
}
void Table::Delete() {
  NotYet();
}
void Table::Pack() {
  NotYet();
}
EditState Table::State() const {
  return EditState::Browse;
}
bool Table::Deleted() const {
  return false;
}

Value Table::GetValue(const std::string&) const {
  NotYet();
}
void Table::SetValue(const std::string&, const Value&) {
  NotYet();
}
std::string Table::AsString(const std::string&) const {
  NotYet();
}

void Table::IndexTag(const std::string&, const std::string&, const std::string&, int, bool,
                     const std::string&) {
  NotYet();
}
std::vector<IndexDef> Table::IndexDefs() const {
  return {};
}

bool Table::ReplacementPending() const {
  return false;
}
void Table::AbandonReplacement() {}

}  // namespace xbase
