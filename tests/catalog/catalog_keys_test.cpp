// Every key expression of the catalog reads only fields of its own entry, through the functions
// that keys use (upper, str, dtos) with arguments of the right type, joined by + as text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalog/entry.h"
#include "key_reader.h"
#include "test_util.h"

namespace {

using catalog::Entry;
using catalog::FieldSpec;
using catalog::TagSpec;
using catalog_test::KeyShape;
using catalog_test::Label;
using catalog_test::ReadKey;

TEST(CatalogKeysTest, TheKeyReaderFindsFaultyKeysAndMeasuresGoodOnes) {
  const FieldSpec fields[] = {
      {"NAME", 'C', 20, 0}, {"nr", 'N', 5, 0},    {"DAT", 'D', 8, 0},
      {"OK", 'L', 1, 0},    {"TEXT", 'M', 10, 0},
  };
  const struct {
    const char* key;
    char type;  // '?': the key is faulty
    std::optional<int> length;
  } cases[] = {
      {"NAME", 'C', 20},
      {"NR", 'N', std::nullopt},
      {"DAT", 'D', std::nullopt},
      {"name+upper(Name)", 'C', 40},
      {"STR(nr,5)+DToS(dat)+upper(NAME)", 'C', 33},
      {"str(NR,6,2)", 'C', 6},
      {"str(NR)", 'C', std::nullopt},  // the engine's default width
      {"upper(NAME+dtos(DAT))", 'C', 28},
      {"NAMEX", '?', std::nullopt},          // no such field
      {"upper(NAMEX)", '?', std::nullopt},   // no such field inside a function
      {"len(NAME)", '?', std::nullopt},      // not a key function
      {"str(NAME,5)", '?', std::nullopt},    // str of a character field
      {"dtos(NR)", '?', std::nullopt},       // dtos of a number
      {"upper(DAT)", '?', std::nullopt},     // upper of a date
      {"NR+NAME", '?', std::nullopt},        // + joins text only
      {"upper(NAME", '?', std::nullopt},     // unbalanced
      {"upper(NAME))", '?', std::nullopt},   // trailing text
      {"NAME+", '?', std::nullopt},          // missing term
      {"str(NR,)", '?', std::nullopt},       // missing width
      {"str(NR,5,2,1)", '?', std::nullopt},  // too many numbers
      {"TEXT", '?', std::nullopt},           // memo fields are not indexed
      {"OK", '?', std::nullopt},             // nor logical ones
      {"", '?', std::nullopt},
  };
  for (const auto& c : cases) {
    KeyShape shape = ReadKey(c.key, fields);
    SCOPED_TRACE(std::string(c.key) + ": " + shape.error);
    EXPECT_EQ(shape.error.empty(), c.type != '?');
    EXPECT_EQ(shape.type, c.type);
    EXPECT_EQ(shape.length, c.length);
  }
}

TEST(CatalogKeysTest, EveryKeyReadsFieldsOfItsOwnEntry) {
  for (const Entry& entry : catalog::Entries()) {
    for (const TagSpec& tag : entry.tags) {
      EXPECT_EQ(ReadKey(tag.key, entry.fields).error, "")
          << Label(entry) << " tag " << tag.name << " \"" << tag.key << '"';
    }
  }
}

}  // namespace
