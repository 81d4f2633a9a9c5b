// The field type and its two letters: the type byte of a DBF field descriptor and the letter
// of the definition interface; and the files and messages at those boundaries.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/field.h"
#include "xbase/table.h"

namespace {

using xbase::FieldType;

struct Letter {
  FieldType type;
  char letter;
};

// Every type with its letter; the same letter in the descriptor and in the definition.
const std::vector<Letter> kLetters = {
    {FieldType::Character, 'C'}, {FieldType::Numeric, 'N'}, {FieldType::Float, 'F'},
    {FieldType::Date, 'D'},      {FieldType::Logical, 'L'}, {FieldType::Memo, 'M'},
};

char Lower(char c) {
  return static_cast<char>(c + 32);
}

TEST(FieldTypeLetters, EveryTypeBothWaysAtBothBoundaries) {
  std::set<int> types;
  std::set<char> letters;
  for (const Letter& l : kLetters) {
    SCOPED_TRACE(std::string(1, l.letter));
    types.insert(static_cast<int>(l.type));
    letters.insert(l.letter);

    EXPECT_EQ(xbase::DescriptorByte(l.type), static_cast<uint8_t>(l.letter));
    EXPECT_EQ(xbase::FieldTypeFromDescriptor(static_cast<uint8_t>(l.letter)), l.type);
    EXPECT_EQ(xbase::FieldTypeFromDescriptor(static_cast<uint8_t>(Lower(l.letter))), l.type);

    EXPECT_EQ(xbase::FieldTypeLetter(l.type), l.letter);
    EXPECT_EQ(xbase::FieldTypeFromLetter(std::string(1, l.letter)), l.type);
    EXPECT_EQ(xbase::FieldTypeFromLetter(std::string(1, Lower(l.letter))), l.type);
  }
  // The table names each enumerator once (they count from 0) with a letter of its own.
  EXPECT_EQ(types.size(), kLetters.size());
  EXPECT_EQ(*types.rbegin(), static_cast<int>(kLetters.size()) - 1);
  EXPECT_EQ(letters.size(), kLetters.size());
}

TEST(FieldTypeLetters, DescriptorAcceptsOnlyTheLettersOfTheTable) {
  std::set<int> known;
  for (const Letter& l : kLetters) {
    known.insert(static_cast<unsigned char>(l.letter));
    known.insert(static_cast<unsigned char>(Lower(l.letter)));
  }
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(xbase::FieldTypeFromDescriptor(static_cast<uint8_t>(byte)).has_value(),
              known.count(byte) == 1)
        << "byte " << byte;
  }
}

TEST(FieldTypeLetters, DefinitionRefusesAnythingButOneKnownLetter) {
  for (const char* refused : {"", "X", "x", "?", " ", "0", "CC", "Cn", "C ", " N", "\xC4", "I"}) {
    EXPECT_EQ(xbase::FieldTypeFromLetter(refused), std::nullopt) << "'" << refused << "'";
  }
  EXPECT_EQ(xbase::FieldTypeFromLetter(std::string_view("\0", 1)), std::nullopt);
}

// A table with one field of each type the definition creates, as it lies on disk.
std::string CreatedTable(const testing_support::TempDir& dir, const std::string& stem,
                         const std::vector<std::pair<std::string, std::string>>& fields) {
  {
    xbase::Environment env;
    xbase::Table t(env);
    t.CreateNew(dir / stem, xbase::kDriverNsx, static_cast<int>(fields.size()));
    for (const auto& [name, type] : fields) {
      const bool text = type == "C" || type == "c", number = type == "N" || type == "n";
      t.CreateField(name, type, text ? 12 : number ? 7 : 0, number ? 2 : 0);
    }
    t.CreateExec();
  }  // the component completes the new files when it goes
  return testing_support::ReadFile(dir / (stem + ".dbf"));
}

TEST(FieldTypeFiles, DescriptorsAndLongNameEntriesHoldTheUpperCaseLetter) {
  testing_support::TempDir dir;
  // Lower-case letters in the definition; long names so that the .lfn file is written.
  const std::string dbf = CreatedTable(
      dir, "typen",
      {{"Kurztext", "c"}, {"Betrag", "n"}, {"Datum", "d"}, {"Aktiv", "l"}, {"Notiz", "m"}});
  const std::string lfn = testing_support::ReadFile(dir / "typen.lfn");
  const std::string expected = "CNDLM";
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(dbf.at(32 + 32 * i + 11), expected[i]) << "descriptor " << i;
    EXPECT_EQ(lfn.at(16 + 48 * i + 11), expected[i]) << ".lfn entry " << i;
  }

  xbase::Environment env;
  xbase::Table t(env);
  t.SetDatabaseName(dir.path());
  t.SetTableName("typen");
  t.Open();
  std::string answered;
  for (int i = 0; i < t.FieldCount(); ++i) answered += t.FieldType(t.FieldName(i));
  EXPECT_EQ(answered, expected);
}

// The error of a descriptor whose type byte names no type, exactly as the run shows it.
TEST(FieldTypeFiles, UnknownDescriptorLetterIsTheSameCorruptTableError) {
  testing_support::TempDir dir;
  const std::string clean = CreatedTable(dir, "kaputt", {{"NAME", "C"}, {"WERT", "N"}});
  struct Case {
    unsigned char byte;
    const char* shown;
  };
  for (const Case& c : {Case{'X', "'X'"}, Case{'x', "'x'"}, Case{'I', "'I'"}, Case{0x01, "'0x01'"},
                        Case{0xC4, "'0xC4'"}, Case{' ', "'0x20'"}}) {
    std::string bytes = clean;
    bytes[32 + 32 + 11] = static_cast<char>(c.byte);
    try {
      xbase::ParseDbfHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                            bytes.size(), "kaputt.dbf");
      ADD_FAILURE() << "accepted type byte " << int{c.byte};
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt);
      EXPECT_EQ(std::string(e.what()), std::string("Tabelle kaputt.dbf ist beschädigt: "
                                                   "unbekannter Feldtyp ") +
                                           c.shown + " im Feld WERT bei Offset 75.");
    }
  }
}

// F fields come from files made elsewhere: they read like N fields and keep their letter,
// while a definition cannot ask for one.
TEST(FieldTypeFiles, FloatFieldReadsAsNumberAndIsNeverCreated) {
  testing_support::TempDir dir;
  {
    xbase::Environment env;
    xbase::Table t(env);
    t.CreateNew(dir / "fliess", xbase::kDriverNsx, 2);
    t.CreateField("NAME", "C", 4, 0);
    t.CreateField("WERT", "N", 7, 2);
    t.CreateExec();
    t.SetDatabaseName(dir.path());
    t.SetTableName("fliess");
    t.SetExclusive(true);
    t.Open();
    t.Append();
    t.SetValue("NAME", std::string("eins"));
    t.SetValue("WERT", 12.5);
    t.Post();
    t.Close();
  }
  std::string bytes = testing_support::ReadFile(dir / "fliess.dbf");
  ASSERT_EQ(bytes.at(32 + 32 + 11), 'N');
  bytes[32 + 32 + 11] = 'f';
  testing_support::WriteFile(dir / "fliess.dbf", bytes);

  xbase::Environment env;
  xbase::Table t(env);
  t.SetDatabaseName(dir.path());
  t.SetTableName("fliess");
  t.SetExclusive(true);
  t.Open();
  EXPECT_EQ(t.FieldType("WERT"), "F");
  EXPECT_EQ(t.FieldDecimals("WERT"), 2);
  t.First();
  EXPECT_EQ(t.GetValue("WERT"), xbase::Value(12.5));
  EXPECT_EQ(t.AsString("WERT"), "12.50");
  t.SetValue("WERT", std::string("-3,25"));
  t.Post();
  EXPECT_EQ(t.AsString("WERT"), "-3.25");
  t.IndexTag("", "WERT", "str(WERT)+NAME", 0, false, "");
  t.SetIndexName("WERT");
  t.First();
  EXPECT_EQ(t.RecNo(), 1u);
  t.Close();

  t.CreateNew(dir / "neu", xbase::kDriverNsx, 1);
  try {
    t.CreateField("WERT", "F", 7, 2);
    ADD_FAILURE() << "an F field was created";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::Definition);
    EXPECT_EQ(std::string(e.what()), "Feld WERT: unbekannter Feldtyp „F“.");
  }
}

}  // namespace
