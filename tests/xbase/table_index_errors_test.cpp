// What the table component does with bad tag requests and with an index that does not agree
// with the data: rejected keys leave the index usable, unknown tags are refused, and a write
// whose keys cannot be kept right is reported and stops further writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/error.h"
#include "xbase/nsx_index.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

namespace {

using xbase::ErrorKind;

// The kind of the error `action` throws; fails the test when it throws none.
ErrorKind KindOf(const std::function<void()>& action, std::string* message = nullptr) {
  try {
    action();
  } catch (const xbase::Error& e) {
    if (message) *message = e.what();
    return e.kind();
  }
  ADD_FAILURE() << "kein Fehler";
  return ErrorKind::Usage;
}

void WriteNames(const std::string& folder, const std::vector<std::string>& names) {
  xbase::Environment env;
  xbase::Table t(env);
  t.CreateNew(folder + "/namen", xbase::kDriverNsx, 2);
  t.CreateField("NAME", "C", 12, 0);
  t.CreateField("NR", "N", 4, 0);
  t.CreateExec();
  t.SetDatabaseName(folder);
  t.SetTableName("namen");
  t.SetExclusive(true);
  t.Open();
  for (size_t i = 0; i < names.size(); ++i) {
    t.Append();
    t.SetValue("NAME", names[i]);
    t.SetValue("NR", static_cast<double>(i + 1));
    t.Post();
  }
}

void OpenNames(xbase::Table& t, const std::string& folder, bool exclusive = true) {
  t.SetDatabaseName(folder);
  t.SetTableName("namen");
  t.SetExclusive(exclusive);
  t.Open();
}

std::vector<uint32_t> Walk(xbase::Table& t) {
  std::vector<uint32_t> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.RecNo());
  return out;
}

struct BadTag {
  const char* what;
  const char* index_file;
  const char* name;
  const char* key;
  int options;
  const char* condition;
  ErrorKind kind;
};

const BadTag kBadTags[] = {
    {"unvollständiger Ausdruck", "", "B", "NAME +", 0, "", ErrorKind::Definition},
    {"unbekannte Funktion", "", "B", "lower(NAME)", 0, "", ErrorKind::Definition},
    {"unbekanntes Feld", "", "B", "NAMEN", 0, "", ErrorKind::Definition},
    {"gemischte Typen", "", "B", "NAME+NR", 0, "", ErrorKind::Definition},
    {"FOR nicht logisch", "", "B", "NAME", 0, "NAME", ErrorKind::Definition},
    {"FOR unvollständig", "", "B", "NAME", 0, ".not.", ErrorKind::Definition},
    {"leerer Tagname", "", "", "NAME", 0, "", ErrorKind::Definition},
    {"Tagname zu lang", "", "ZWOELFZEICHEN", "NAME", 0, "", ErrorKind::Definition},
    {"unbekannte Option", "", "B", "NAME", 2, "", ErrorKind::Definition},
    {"fremde Indexdatei", "andere.nsx", "B", "NAME", 0, "", ErrorKind::Usage},
};

TEST(TableIndexErrors, RejectedTagsLeaveTheIndexUsable) {
  testing_support::TempDir dir;
  WriteNames(dir.path(), {"Meier", "Abel", "Zorn"});
  xbase::Environment env;
  xbase::Table t(env);
  OpenNames(t, dir.path());

  // Without an index: a rejected first tag leaves no index file behind.
  for (const BadTag& b : kBadTags) {
    SCOPED_TRACE(b.what);
    std::string message;
    EXPECT_EQ(
        KindOf([&] { t.IndexTag(b.index_file, b.name, b.key, b.options, false, b.condition); },
               &message),
        b.kind);
    EXPECT_FALSE(message.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "namen.nsx"));
    EXPECT_TRUE(t.IndexDefs().empty());
  }
  EXPECT_EQ(testing_support::ReadFile(dir / "namen.dbf")[28], 0);

  // With an index: the good tag stays as it was and keeps working.
  t.IndexTag("NAMEN.NSX", "NAME", "upper(NAME)", 0, false, "");  // its own name is fine
  const std::string before = testing_support::ReadFile(dir / "namen.nsx");
  for (const BadTag& b : kBadTags) {
    SCOPED_TRACE(b.what);
    EXPECT_EQ(
        KindOf([&] { t.IndexTag(b.index_file, b.name, b.key, b.options, false, b.condition); }),
        b.kind);
  }
  EXPECT_EQ(testing_support::ReadFile(dir / "namen.nsx"), before);
  ASSERT_EQ(t.IndexDefs().size(), 1u);
  t.SetIndexName("NAME");
  t.Append();
  t.SetValue("NAME", std::string("Bauer"));
  t.Post();
  EXPECT_EQ(Walk(t), (std::vector<uint32_t>{2, 4, 1, 3}));
  EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
}

TEST(TableIndexErrors, UnknownTagsAreRefused) {
  testing_support::TempDir dir;
  WriteNames(dir.path(), {"Meier", "Abel"});
  xbase::Environment env;
  xbase::Table t(env);
  OpenNames(t, dir.path());
  // No index at all.
  std::string message;
  EXPECT_EQ(KindOf([&] { t.SetIndexName("NAME"); }, &message), ErrorKind::Usage);
  EXPECT_NE(message.find("NAME"), std::string::npos) << message;
  t.IndexTag("", "NAME", "NAME", 0, false, "");
  // An index without that tag: the order stays as it was.
  t.SetIndexName("NAME");
  EXPECT_EQ(KindOf([&] { t.SetIndexName("NAMEN"); }), ErrorKind::Usage);
  EXPECT_EQ(t.IndexName(), "NAME");
  EXPECT_EQ(Walk(t), (std::vector<uint32_t>{2, 1}));
  // Set while closed, the unknown tag is refused by the open, which then fails.
  t.Close();
  t.SetIndexName("WEG");
  EXPECT_EQ(KindOf([&] { t.Open(); }), ErrorKind::Usage);
  EXPECT_FALSE(t.Active());
  t.SetIndexName("");
  t.Open();
  EXPECT_EQ(Walk(t), (std::vector<uint32_t>{1, 2}));
}

// An index that lacks the entry of a record: changing that record writes the data, reports the
// index as no longer agreeing (naming the cure), and refuses further changes; a pack rebuilds
// the tags from the data.
TEST(TableIndexErrors, AKeyThatCannotBeUpdatedIsReportedAndStopsWrites) {
  testing_support::TempDir dir;
  WriteNames(dir.path(), {"Meier", "Abel", "Zorn"});
  xbase::Environment env;
  std::vector<uint8_t> record2;
  xbase::RecordLayout layout;
  {
    xbase::Table t(env);
    OpenNames(t, dir.path());
    t.IndexTag("", "NAME", "NAME", 0, false, "");
    t.Go(2);
    const xbase::RecordView view = t.CurrentRecord();
    layout = t.Layout();
    record2.assign(view.data, view.data + layout.record_length());
  }
  {
    // Damage: the entry of record 2 goes missing behind the table's back.
    auto index = xbase::NsxIndex::Open(dir / "namen.nsx", true);
    index->Bind(layout);
    const xbase::RecordView view{&layout, record2.data()};
    index->UpdateRecord(2, &view, nullptr);
    index->Flush();
  }
  xbase::Table t(env);
  OpenNames(t, dir.path());
  EXPECT_FALSE(xbase::CheckTableIndex(t).empty());
  t.Go(2);
  t.SetValue("NAME", std::string("Abeling"));
  std::string message;
  EXPECT_EQ(KindOf([&] { t.Post(); }, &message), ErrorKind::Corrupt);
  EXPECT_NE(message.find("Reorganisation"), std::string::npos) << message;
  EXPECT_EQ(t.State(), xbase::EditState::Browse);
  EXPECT_EQ(t.AsString("NAME"), "Abeling");  // the data were written
  EXPECT_EQ(KindOf([&] { t.Append(); }), ErrorKind::Corrupt);
  EXPECT_EQ(KindOf([&] { t.Pack(); }), ErrorKind::Corrupt);
  EXPECT_EQ(t.RecCount(), 3u);

  // Reopened, the pack rebuilds the tag from the data.
  t.Close();
  OpenNames(t, dir.path());
  t.Pack();
  EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
  t.SetIndexName("NAME");
  EXPECT_EQ(Walk(t), (std::vector<uint32_t>{2, 1, 3}));
  t.Close();
  OpenNames(t, dir.path(), false);
  EXPECT_TRUE(xbase::CheckTableIndex(t).empty());
}

// A tag whose key no longer fits the fields cannot be kept right: the table is readable, but
// refuses changes instead of letting the index fall behind.
TEST(TableIndexErrors, ATagThatNoLongerCompilesMakesTheTableReadOnly) {
  testing_support::TempDir dir;
  WriteNames(dir.path(), {"Meier", "Abel"});
  {
    xbase::Environment env;
    xbase::Table t(env);
    OpenNames(t, dir.path());
    t.IndexTag("", "NAME", "NAME", 0, false, "");
  }
  // The same file name then holds a table without the field NAME, beside the old index.
  const std::string saved = testing_support::ReadFile(dir / "namen.nsx");
  {
    xbase::Environment env;
    xbase::Table t(env);
    t.CreateNew(dir / "namen", xbase::kDriverNsx, 1);
    t.CreateField("NR", "N", 4, 0);
    t.CreateExec();
  }
  testing_support::WriteFile(dir / "namen.nsx", saved);
  xbase::Environment env;
  xbase::Table t(env);
  OpenNames(t, dir.path());
  EXPECT_EQ(t.IndexDefs().size(), 1u);
  std::string message;
  EXPECT_EQ(KindOf([&] { t.Append(); }, &message), ErrorKind::Definition);
  EXPECT_NE(message.find("NAME"), std::string::npos) << message;
  EXPECT_EQ(KindOf([&] { t.SetIndexName("NAME"); }), ErrorKind::Definition);
  EXPECT_FALSE(xbase::CheckTableIndex(t).empty());
}

TEST(TableIndexErrors, ADamagedIndexHeaderStopsTheOpen) {
  testing_support::TempDir dir;
  WriteNames(dir.path(), {"Meier"});
  {
    xbase::Environment env;
    xbase::Table t(env);
    OpenNames(t, dir.path());
    t.IndexTag("", "NAME", "NAME", 0, false, "");
  }
  std::string bytes = testing_support::ReadFile(dir / "namen.nsx");
  bytes[0] = 'x';
  testing_support::WriteFile(dir / "namen.nsx", bytes);
  xbase::Environment env;
  xbase::Table t(env);
  std::string message;
  EXPECT_EQ(KindOf([&] { OpenNames(t, dir.path()); }, &message), ErrorKind::Corrupt);
  EXPECT_NE(message.find("namen.nsx"), std::string::npos) << message;
  EXPECT_FALSE(t.Active());
}

}  // namespace
