// The table component: creating tables with long names, editing, navigation with hidden
// deleted records, the memo file, properties and shared-mode record counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "support/temp_dir.h"
#include "xbase/calendar.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace {

using xbase::ErrorKind;
using xbase::Null;
using xbase::Table;
using xbase::Value;

// Holds the arguments of CreateField in their order, so that a test can write its fields as a
// brace list.
struct FieldSpec {
  const char* name;
  const char* type;
  int width;
  int decimals;
};

// The field count handed to CreateNew comes from the list itself, because CreateExec refuses a
// definition with fewer fields than announced. The new table belongs to `t` until that component
// closes or is destroyed.
void Create(Table& t, const std::string& path, const std::vector<FieldSpec>& fields) {
  t.CreateNew(path, xbase::kDriverNsx, static_cast<int>(fields.size()));
  for (const FieldSpec& f : fields) t.CreateField(f.name, f.type, f.width, f.decimals);
  EXPECT_TRUE(t.CreateExec());
}

// Close has to come first: the three setters raise a Usage error while the table is open. That
// also lets a test call this on a component that is still open, to reopen it.
void OpenTable(Table& t, const std::string& folder, const std::string& name, bool exclusive) {
  t.Close();
  t.SetDatabaseName(folder);
  t.SetTableName(name);
  t.SetExclusive(exclusive);
  t.Open();
}

// Expects the action to fail. Usage is returned when nothing was thrown, which could match what a
// caller expects, so ADD_FAILURE marks the test as failed in that case too.
ErrorKind KindOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const xbase::Error& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no xbase::Error";
  return ErrorKind::Usage;
}

// KUNSTPREIS1 to KUNSTPREIS5 are all the same once cut to ten characters, and that common
// beginning is itself the name of the field at index 8. Tests refer to fields by position (0, 7
// and 8), so new entries belong at the end.
const std::vector<FieldSpec> kLongNames = {
    {"BonEinJN", "C", 1, 0},    {"VL_RGRFOrg", "N", 8, 2},    {"KUNSTPREIS1", "N", 7, 2},
    {"KUNSTPREIS2", "N", 7, 2}, {"KUNSTPREIS3", "N", 7, 2},   {"KUNSTPREIS4", "N", 7, 2},
    {"KUNSTPREIS5", "N", 7, 2}, {"PFLEGESYSTEM", "C", 20, 0}, {"KUNSTPREIS", "D", 8, 0},
    {"Notiz", "M", 10, 0},      {"aktiv", "l", 1, 0},
};

TEST(TableLongNames, FullNamesComeBackInTheirCaseAndShortNamesAreUnique) {
  testing_support::TempDir dir;
  xbase::Environment env;
  Table t(env);
  Create(t, dir / "kunden", kLongNames);
  OpenTable(t, dir.path(), "KUNDEN.DBF", true);
  ASSERT_EQ(t.FieldCount(), static_cast<int>(kLongNames.size()));
  std::set<std::string> shorts;
  for (int i = 0; i < t.FieldCount(); ++i) {
    EXPECT_EQ(t.FieldName(i), kLongNames[static_cast<size_t>(i)].name);
    const std::string stored = t.StoredFieldName(i);
    EXPECT_LE(stored.size(), 10u);
    for (char c : stored) EXPECT_FALSE(c >= 'a' && c <= 'z') << stored;
    // insert answers false in `second` when the name is already in the set, so two fields sharing
    // a stored name fail here.
    EXPECT_TRUE(shorts.insert(stored).second) << "doppelt: " << stored;
  }
  // The field that fits keeps its own name; the long ones do not take it.
  EXPECT_EQ(t.StoredFieldName(8), "KUNSTPREIS");
  // Lookups ignore case, and a type defined with a small letter, as "l" for aktiv, comes back as a
  // capital.
  EXPECT_EQ(t.FieldType("kunstpreis3"), "N");
  EXPECT_EQ(t.FieldType("AKTIV"), "L");

  // Values by full name in any case; a short name is no field name.
  t.Append();
  t.SetValue("bonEINjn", std::string("J"));
  t.SetValue("KunstPreis4", 12.345);
  t.SetValue("PFLEGESYSTEM", std::string("Peroxid"));
  t.Post();
  t.Close();
  // Reopening makes the names and values below come from the files and not from the component that
  // wrote them.
  OpenTable(t, dir.path(), "kunden", false);
  EXPECT_EQ(t.AsString("BONEINJN"), "J");
  EXPECT_EQ(t.AsString("kunstpreis4"), "12.35");
  // Field 7 is PFLEGESYSTEM with twelve characters. Its stored name has at most ten, so it cannot
  // equal the full name and must not be found.
  EXPECT_EQ(KindOf([&] { t.GetValue(t.StoredFieldName(7)); }), ErrorKind::Usage);
}

TEST(TableLongNames, DamagedOrForeignLfnIsACorruptionError) {
  testing_support::TempDir dir;
  xbase::Environment env;
  {
    // Both components live in a block of their own: a newly created table gets its files in place
    // when its component goes, and the .lfn files are read right after.
    Table t(env);
    Create(t, dir / "lang", kLongNames);
    Table other(env);
    Create(other, dir / "andere", {{"VeryLongName1", "C", 5, 0}, {"VeryLongName2", "C", 5, 0}});
  }
  const std::string good = testing_support::ReadFile(dir / "lang.lfn");
  struct Case {
    const char* what;
    std::string content;
  };
  std::string flipped = good;
  flipped[40] ^= 0x20;  // a letter of the first full name: checksum no longer matches
  const std::vector<Case> cases = {
      {"garbage", "this is not a long-name file at all"},
      {"truncated", good.substr(0, good.size() - 5)},
      {"checksum", flipped},
      {"other table", testing_support::ReadFile(dir / "andere.lfn")},
      {"empty", ""},
  };
  // Each round overwrites the whole .lfn, so the cases do not add up. The error must be Corrupt
  // and name the damaged file; falling back to the short names is allowed only when the file is
  // absent.
  for (const Case& c : cases) {
    testing_support::WriteFile(dir / "lang.lfn", c.content);
    Table t(env);
    t.SetDatabaseName(dir.path());
    t.SetTableName("lang");
    try {
      t.Open();
      ADD_FAILURE() << c.what << ": opened";
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Corrupt) << c.what;
      EXPECT_NE(std::string(e.what()).find("lang.lfn"), std::string::npos) << e.what();
    }
  }
  // Without the .lfn the short names are the names.
  std::filesystem::remove(dir / "lang.lfn");
  Table t(env);
  OpenTable(t, dir.path(), "lang", false);
  EXPECT_EQ(t.FieldName(0), "BONEINJN");
}

TEST(TableEditing, AppendEditCancelDeleteAndNavigation) {
  testing_support::TempDir dir;
  xbase::Environment env;
  Table t(env);
  Create(t, dir / "orte", {{"PLZ", "C", 5, 0}, {"ORT", "C", 30, 0}, {"NR", "N", 4, 0}});
  OpenTable(t, dir.path(), "orte.dbf", true);
  EXPECT_TRUE(t.Eof());
  // Record numbers start at 1, so 0 means that there is no current record.
  EXPECT_EQ(t.RecNo(), 0u);
  for (int i = 1; i <= 6; ++i) {
    t.Append();
    EXPECT_EQ(t.State(), xbase::EditState::Insert);
    t.SetValue("NR", static_cast<double>(i));
    t.SetValue("ORT", "Ort " + std::to_string(i));
    t.Post();
    EXPECT_EQ(t.RecNo(), static_cast<uint32_t>(i));
  }
  EXPECT_EQ(t.RecCount(), 6u);

  // Cancel drops a change; SetValue in browse state starts editing.
  t.Go(2);
  t.SetValue("ORT", std::string("geändert"));
  EXPECT_EQ(t.State(), xbase::EditState::Edit);
  t.Cancel();
  EXPECT_EQ(t.AsString("ORT"), "Ort 2");
  t.Edit();
  t.SetValue("PLZ", std::string("12345"));
  t.Next();  // moving on posts the change
  EXPECT_EQ(t.State(), xbase::EditState::Browse);
  t.Go(2);
  EXPECT_EQ(t.AsString("PLZ"), "12345");

  // Deleting moves to the next visible record; deleted records are skipped.
  t.Go(3);
  // Record 3 is hidden once deleted, so the position moves on to 4. Deleting record 6 below leaves
  // nothing after it and ends at Eof.
  t.Delete();
  EXPECT_EQ(t.RecNo(), 4u);
  t.Go(6);
  t.Delete();
  EXPECT_TRUE(t.Eof());
  std::vector<uint32_t> seen;
  for (t.First(); !t.Eof(); t.Next()) seen.push_back(t.RecNo());
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 4, 5}));
  t.Go(5);
  // Skip counts visible records only: from 5 two steps back are 4 and 2, as 3 is hidden. Likewise
  // two steps on from 1 are 2 and 4.
  t.Skip(-2);
  EXPECT_EQ(t.RecNo(), 2u);
  t.Skip(-5);  // stops at the first record
  EXPECT_EQ(t.RecNo(), 1u);
  t.Skip(2);
  EXPECT_EQ(t.RecNo(), 4u);
  // RecCount still includes the two deleted records, although the walk above saw only four.
  EXPECT_EQ(t.RecCount(), 6u);

  // With deleted records visible, the walk sees them and their flag.
  env.Deleted = false;
  // The setting in the environment acts on the table that is already open; no reopening is needed.
  seen.clear();
  for (t.First(); !t.Eof(); t.Next()) {
    if (t.Deleted()) seen.push_back(t.RecNo());
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{3, 6}));
  EXPECT_EQ(KindOf([&] { t.Go(7); }), ErrorKind::Usage);
}

TEST(TableEditing, NullBlankAndConversionFailureKeepTheField) {
  testing_support::TempDir dir;
  xbase::Environment env;
  Table t(env);
  Create(t, dir / "werte",
         {{"TEXT", "C", 4, 0}, {"BETRAG", "N", 6, 2}, {"DATUM", "D", 8, 0}, {"JA", "L", 1, 0}});
  OpenTable(t, dir.path(), "werte", true);
  t.Append();
  t.Post();
  // A fresh record is blank: N and D read as Null, C as "".
  EXPECT_EQ(t.GetValue("BETRAG"), Value(Null{}));
  EXPECT_EQ(t.GetValue("DATUM"), Value(Null{}));
  EXPECT_EQ(t.GetValue("TEXT"), Value(std::string()));
  t.SetValue("BETRAG", 12.5);
  t.SetValue("DATUM", std::string("24.12.2023"));
  // BETRAG is six characters wide with two decimals: 12.50 fits, but 1234.00 needs seven. A failed
  // conversion must leave the earlier value in the edited record, which the checks after Post
  // confirm.
  EXPECT_EQ(KindOf([&] { t.SetValue("BETRAG", 1234.0); }), ErrorKind::Conversion);
  EXPECT_EQ(KindOf([&] { t.SetValue("DATUM", std::string("gestern")); }), ErrorKind::Conversion);
  t.Post();
  EXPECT_EQ(t.AsString("BETRAG"), "12.50");
  EXPECT_EQ(t.GetValue("DATUM"), Value(xbase::Date{xbase::JulianDay(2023, 12, 24)}));
  t.SetValue("BETRAG", Null{});
  t.Post();
  EXPECT_EQ(t.GetValue("BETRAG"), Value(Null{}));
  EXPECT_EQ(KindOf([&] { t.GetValue("GIBTESNICHT"); }), ErrorKind::Usage);
}

TEST(TableMemo, TextsShortLongEmptyAndRewritten) {
  testing_support::TempDir dir;
  xbase::Environment env;
  Table t(env);
  Create(t, dir / "notizen", {{"NR", "N", 3, 0}, {"TEXT", "M", 10, 0}});
  OpenTable(t, dir.path(), "notizen", true);
  const std::string long_text(700, 'x');
  const std::vector<Value> values = {std::string("kurz"), long_text, std::string(), Null{},
                                     std::string("\xC4rger mit \x80\r\nZeile 2")};
  for (const Value& v : values) {
    t.Append();
    t.SetValue("TEXT", v);
    t.Post();
  }
  // Rewriting: shorter text reuses blocks, a longer one moves.
  t.Go(1);
  t.SetValue("TEXT", std::string(200, 'y'));
  // Moving to record 2 posts the new text of record 1, which has no Post of its own. Record 1
  // grows from 4 to 200 characters, record 2 shrinks from 700 to 10.
  t.Go(2);
  t.SetValue("TEXT", std::string("jetzt kurz"));
  t.Post();
  t.Close();
  OpenTable(t, dir.path(), "notizen", false);
  const std::vector<std::string> expected = {std::string(200, 'y'), "jetzt kurz", "", "",
                                             "\xC4rger mit \x80\r\nZeile 2"};
  size_t i = 0;
  for (t.First(); !t.Eof(); t.Next(), ++i) {
    ASSERT_LT(i, expected.size());
    // A memo without text reads as an empty string even after Null was assigned, unlike N and D
    // fields, which read as Null.
    EXPECT_EQ(std::get<std::string>(t.GetValue("TEXT")), expected[i]) << i;
    EXPECT_EQ(t.AsString("text"), expected[i]);
  }
  // The two empty forms: assigned "" (type 1, length 0) and never assigned (blanks).
  t.Go(3);
  const xbase::RecordView assigned = t.CurrentRecord();
  // The memo field starts at byte 4, after the deletion flag and the three bytes of NR. The
  // explicit length 10 is needed because the literal contains zero bytes, where a plain C string
  // would end.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(assigned.data) + 4, 10),
            std::string("\x01\0\0\0\0\0\0\0\0\0", 10));
  t.Go(4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.CurrentRecord().data) + 4, 10),
            std::string(10, ' '));
}

TEST(TableProperties, OnlyWhileClosedAndOperationsOnlyWhileOpen) {
  testing_support::TempDir dir;
  xbase::Environment env;
  Table t(env);
  Create(t, dir / "p", {{"A", "C", 1, 0}});
  OpenTable(t, dir.path(), "p", false);
  EXPECT_EQ(KindOf([&] { t.SetTableName("x"); }), ErrorKind::Usage);
  EXPECT_EQ(KindOf([&] { t.SetDatabaseName("/"); }), ErrorKind::Usage);
  EXPECT_EQ(KindOf([&] { t.SetExclusive(true); }), ErrorKind::Usage);
  // The refused setters above have changed nothing.
  EXPECT_EQ(t.TableName(), "p");
  t.Close();
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(KindOf([&] { t.RecCount(); }), ErrorKind::Usage);
  EXPECT_EQ(KindOf([&] { t.First(); }), ErrorKind::Usage);
  t.SetTableName("fehlt");
  EXPECT_EQ(KindOf([&] { t.Open(); }), ErrorKind::Io);
  EXPECT_FALSE(t.Active());
}

TEST(TableDefinition, RejectedFieldDefinitions) {
  testing_support::TempDir dir;
  xbase::Environment env;
  Table t(env);
  struct Case {
    const char* what;
    FieldSpec field;
  };
  // Each entry breaks one rule. For example, N with width 4 and three decimals has no room for a
  // digit before the point: 0.000 takes five characters.
  const std::vector<Case> cases = {
      {"empty name", {"", "C", 5, 0}},
      {"bad character", {"ÄNDERUNG", "C", 5, 0}},
      {"name too long", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "C", 5, 0}},
      {"unknown type", {"A", "X", 5, 0}},
      {"C width 0", {"A", "C", 0, 0}},
      {"N decimals too many", {"A", "N", 4, 3}},
      {"D width", {"A", "D", 10, 0}},
      {"N too wide", {"A", "N", 300, 0}},
  };
  for (const Case& c : cases) {
    // Starting the definition anew each round keeps a rejected field from influencing the next
    // case.
    t.CreateNew(dir / "def", xbase::kDriverNsx, 1);
    EXPECT_EQ(
        KindOf([&] { t.CreateField(c.field.name, c.field.type, c.field.width, c.field.decimals); }),
        ErrorKind::Definition)
        << c.what;
  }
  t.CreateNew(dir / "def", xbase::kDriverNsx, 2);
  t.CreateField("Name", "C", 5, 0);
  // Field names are compared without regard to case, so NAME repeats Name. The refused field does
  // not count, which leaves one of the two announced fields missing for CreateExec.
  EXPECT_EQ(KindOf([&] { t.CreateField("NAME", "C", 5, 0); }), ErrorKind::Definition);
  EXPECT_EQ(KindOf([&] { t.CreateExec(); }), ErrorKind::Definition);  // one field missing
  EXPECT_EQ(KindOf([&] { t.CreateNew(dir / "def", 1, 2); }), ErrorKind::Definition);
  EXPECT_FALSE(std::filesystem::exists(dir / "def.dbf"));
  // A C field over 255 characters and the path given with ".dbf" work.
  t.CreateNew(dir / "breit.dbf", xbase::kDriverNsx, 1);
  t.CreateField("LANG", "C", 300, 0);
  t.CreateExec();
  OpenTable(t, dir.path(), "breit", false);
  EXPECT_EQ(t.FieldWidth("LANG"), 300);
}

TEST(TableShared, RecordCountFollowsAppendsOfAnotherComponent) {
  testing_support::TempDir dir;
  xbase::Environment env;
  Table writer(env), reader(env);
  Create(writer, dir / "geteilt", {{"NR", "N", 5, 0}});
  OpenTable(writer, dir.path(), "geteilt", false);
  writer.Close();  // the new table takes its place
  OpenTable(writer, dir.path(), "geteilt", false);
  OpenTable(reader, dir.path(), "geteilt", false);
  for (int i = 1; i <= 3; ++i) {
    writer.Append();
    writer.SetValue("NR", static_cast<double>(i));
    writer.Post();
  }
  // The reader opened the table while it was empty and must see the three new records without
  // reopening.
  EXPECT_EQ(reader.RecCount(), 3u);
  std::vector<std::string> seen;
  for (reader.First(); !reader.Eof(); reader.Next()) seen.push_back(reader.AsString("NR"));
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace

namespace {

TEST(TableMemo, ARecordThatCannotBePostedOnCloseLosesNothingElse) {
  testing_support::TempDir dir;
  xbase::Environment env;
  {
    Table t(env);
    Create(t, dir / "memo", {{"NR", "N", 3, 0}, {"TEXT", "M", 10, 0}});
  }
  // An append point inside the header: memos still read, but none can be written.
  std::string smt = testing_support::ReadFile(dir / "memo.smt");
  smt[0] = 1;
  testing_support::WriteFile(dir / "memo.smt", smt);

  Table t(env);
  OpenTable(t, dir.path(), "memo", true);
  // There is no Post in the loop: each Append posts the record before it, and the Append after the
  // loop posts the third.
  for (int i = 1; i <= 3; ++i) {
    t.Append();
    t.SetValue("NR", static_cast<double>(i));
  }
  t.Append();
  t.SetValue("TEXT", std::string("geht nicht"));
  // The memo text is accepted by SetValue, and the error comes only when Close posts the record.
  // Close still releases the table, so it can be opened again; the fourth record is lost and the
  // three posted ones remain.
  EXPECT_EQ(KindOf([&] { t.Close(); }), ErrorKind::Corrupt);
  EXPECT_FALSE(t.Active());
  OpenTable(t, dir.path(), "memo", false);
  EXPECT_EQ(t.RecCount(), 3u);
  EXPECT_EQ(t.AsString("NR"), "1");
}

}  // namespace
