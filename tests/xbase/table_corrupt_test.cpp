// Damaged tables: every defect gives an xbase::Error of kind Corrupt that names the file, never
// a crash or a read outside the file (the sanitizer build would catch one).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/temp_dir.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace {

// A valid table "probe" with C, N and M fields and two records with memos.
void WriteProbe(const std::string& folder) {
  // The environment is declared before the table so that it outlives it. Both are gone when the
  // function returns, and the tests then change the files on disk.
  xbase::Environment env;
  xbase::Table t(env);
  t.CreateNew(folder + "/probe", xbase::kDriverNsx, 3);
  t.CreateField("NAME", "C", 10, 0);
  t.CreateField("NR", "N", 5, 0);
  t.CreateField("TEXT", "M", 10, 0);
  t.CreateExec();
  t.SetDatabaseName(folder);
  t.SetTableName("probe");
  t.SetExclusive(true);
  t.Open();
  for (const char* text : {"eins", "zwei"}) {
    // NR is left unset; the tests look only at NAME and TEXT.
    t.Append();
    t.SetValue("NAME", std::string(text));
    t.SetValue("TEXT", std::string(text) + " Memo");
    t.Post();
  }
  t.Close();
}

// One way to spoil the valid probe table. The change gets all bytes of the chosen file and may
// overwrite or shorten them.
struct Damage {
  const char* what;
  const char* file;  // "dbf" or "smt"
  std::function<void(std::string&)> change;
  const char* message_part;  // part of the message besides the file name
};

// Overwrites two bytes in place and does not grow the string, so offset + 2 must lie within it.
void Put16(std::string& s, size_t offset, uint16_t v) {
  xbase::WriteU16(reinterpret_cast<uint8_t*>(s.data()) + offset, v);
}
// Like Put16, with four bytes.
void Put32(std::string& s, size_t offset, uint32_t v) {
  xbase::WriteU32(reinterpret_cast<uint8_t*>(s.data()) + offset, v);
}

// Header of probe: 32 + 3 * 32 + 2 = 130 bytes; records of 1 + 10 + 5 + 10 = 26 bytes.
constexpr size_t kHeader = 130;
constexpr size_t kRecord = 26;
// The memo field starts after the deletion flag, NAME and NR, at byte 16 of the record.
constexpr size_t kMemoField = 1 + 10 + 5;

// The offsets follow from the layout of probe. The second field descriptor starts at 32 + 32, and
// its type is at byte 11 within it. The terminator sits at 32 + 3 * 32 = 128, which is kHeader -
// 2; the same byte 0x0D placed at 32 ends the list before the first field. Cutting at 130 + 26 + 3
// = 159 leaves three bytes of record 2 while the header still counts two records, so the count at
// offset 4 is what gets reported.
const Damage kDamages[] = {
    {"truncated header", "dbf", [](std::string& s) { s.resize(20); }, "unvollständig"},
    {"unknown version", "dbf", [](std::string& s) { s[0] = 0x31; }, "Kennung"},
    {"header length beyond file", "dbf", [](std::string& s) { Put16(s, 8, 5000); }, "Offset 8"},
    {"header length too small", "dbf", [](std::string& s) { Put16(s, 8, 40); }, "Offset 8"},
    {"record count beyond file", "dbf", [](std::string& s) { Put32(s, 4, 1000); }, "Offset 4"},
    {"record length wrong", "dbf", [](std::string& s) { Put16(s, 10, 99); }, "Offset 10"},
    {"unknown field type", "dbf", [](std::string& s) { s[32 + 32 + 11] = 'X'; }, "Feldtyp"},
    {"zero fields", "dbf", [](std::string& s) { s[32] = 0x0D; }, "keine Felder"},
    {"no terminator", "dbf", [](std::string& s) { s[kHeader - 2] = 'A'; }, "Kopflänge"},
    {"file cut inside the records", "dbf", [](std::string& s) { s.resize(kHeader + kRecord + 3); },
     "Offset 4"},
    {"memo block size 0", "smt", [](std::string& s) { Put32(s, 4, 0); }, "Blockgröße"},
    {"memo header cut", "smt", [](std::string& s) { s.resize(100); }, "unvollständig"},
};

class DamagedTable : public ::testing::TestWithParam<Damage> {};

// Starts from a valid table and applies a single change, so the error can come from that change
// alone. The table is opened with a new environment and must throw.
TEST_P(DamagedTable, OpenFailsWithCorruptNamingTheFile) {
  const Damage& d = GetParam();
  testing_support::TempDir dir;
  WriteProbe(dir.path());
  const std::string path = dir / (std::string("probe.") + d.file);
  std::string bytes = testing_support::ReadFile(path);
  d.change(bytes);
  testing_support::WriteFile(path, bytes);

  xbase::Environment env;
  xbase::Table t(env);
  t.SetDatabaseName(dir.path());
  t.SetTableName("probe");
  try {
    t.Open();
    // Reached only when Open did not throw. An exception of another type is not caught below, and
    // the framework then reports it as a failure.
    ADD_FAILURE() << d.what << ": opened";
  } catch (const xbase::Error& e) {
    const std::string message = e.what();
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt) << d.what << ": " << message;
    // The file named must be the damaged one, so a broken memo file may not be blamed on the data
    // file.
    EXPECT_NE(message.find(std::string("probe.") + d.file), std::string::npos) << message;
    EXPECT_NE(message.find(d.message_part), std::string::npos) << message;
  }
  // A failed Open must not leave the component half open.
  EXPECT_FALSE(t.Active());
}

// No name generator is given, so the cases are just numbered; the failure messages carry the what
// text instead.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedTable, ::testing::ValuesIn(kDamages));

// A wrong memo reference is not noticed by Open. It shows when that memo is read, and the rest of
// the table stays usable.
TEST(DamagedMemo, MemoReferenceBeyondTheMemoFileFailsOnRead) {
  testing_support::TempDir dir;
  WriteProbe(dir.path());
  std::string bytes = testing_support::ReadFile(dir / "probe.dbf");
  // The block number takes the last four of the memo field's ten bytes, hence + 6: 130 + 26 + 16 +
  // 6 = 178 in the file.
  Put32(bytes, kHeader + kRecord + kMemoField + 6, 100000);  // record 2: block 100000
  testing_support::WriteFile(dir / "probe.dbf", bytes);

  xbase::Environment env;
  xbase::Table t(env);
  t.SetDatabaseName(dir.path());
  t.SetTableName("probe");
  t.Open();
  // Open stands on the first record, whose reference was not touched.
  EXPECT_EQ(t.AsString("TEXT"), "eins Memo");
  t.Next();
  EXPECT_EQ(t.AsString("NAME"), "zwei");  // the other fields stay readable
  try {
    t.AsString("TEXT");
    ADD_FAILURE() << "gelesen";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt);
    const std::string message = e.what();
    EXPECT_NE(message.find("probe.smt"), std::string::npos) << message;
    // With many memos in a file, the message has to say which record holds the bad reference.
    EXPECT_NE(message.find("Satz 2"), std::string::npos) << message;
  }
}

TEST(DamagedMemo, MissingMemoFile) {
  testing_support::TempDir dir;
  WriteProbe(dir.path());
  // The data file stays intact and still has its memo field, so Open itself must fail, and with
  // Corrupt as the kind.
  std::filesystem::remove(dir / "probe.smt");
  xbase::Environment env;
  xbase::Table t(env);
  t.SetDatabaseName(dir.path());
  t.SetTableName("probe");
  try {
    t.Open();
    ADD_FAILURE() << "opened";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt);
    EXPECT_NE(std::string(e.what()).find("probe.smt"), std::string::npos) << e.what();
  }
}

}  // namespace
