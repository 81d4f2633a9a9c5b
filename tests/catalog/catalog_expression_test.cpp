// Every key of the catalog compiles with the table engine's key-expression compiler against the
// fields of its own entry, has the type and length that its parts give it, and evaluates on a
// blank record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/entry.h"
#include "key_reader.h"
#include "test_util.h"
#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/field.h"
#include "xbase/key_extractor.h"

namespace {

using catalog::Entry;
using catalog::FieldSpec;
using catalog::TagSpec;
using catalog_test::KeyShape;
using catalog_test::Label;
using catalog_test::ReadKey;

xbase::RecordLayout LayoutOf(const Entry& entry) {
  std::vector<xbase::FieldDef> defs;
  for (const FieldSpec& field : entry.fields) {
    xbase::FieldDef def;
    def.name = std::string(field.name);
    def.type = xbase::FieldTypeFromLetter(std::string_view(&field.type, 1)).value();
    def.width = static_cast<uint16_t>(field.width);
    def.decimals = static_cast<uint8_t>(field.decimals);
    defs.push_back(def);
  }
  return xbase::RecordLayout(std::move(defs));
}

xbase::KeyType TypeOf(char type) {
  switch (type) {
    case 'N':
      return xbase::KeyType::Numeric;
    case 'D':
      return xbase::KeyType::Date;
    default:
      return xbase::KeyType::Character;
  }
}

TEST(CatalogExpressionTest, EveryKeyCompilesAndEvaluatesOnABlankRecord) {
  for (const Entry& entry : catalog::Entries()) {
    const xbase::RecordLayout layout = LayoutOf(entry);
    const std::vector<uint8_t> blank(layout.record_length(), ' ');
    const xbase::RecordView record{&layout, blank.data()};
    for (const TagSpec& tag : entry.tags) {
      SCOPED_TRACE(Label(entry) + " tag " + std::string(tag.name) + " \"" + std::string(tag.key) +
                   '"');
      const KeyShape shape = ReadKey(tag.key, entry.fields);
      try {
        const xbase::KeyExpression key(tag.key, layout);
        EXPECT_EQ(key.text(), tag.key);
        EXPECT_EQ(key.type(), TypeOf(shape.type));
        if (shape.type == 'C') {
          EXPECT_GE(key.length(), 1);
          EXPECT_LE(key.length(), xbase::kMaxKeyLength);
          if (shape.length) {
            EXPECT_EQ(key.length(), *shape.length);
          }
        } else {
          EXPECT_EQ(key.length(), 8);
        }
        // Exactly length() bytes: the sanitizer reports a write past them.
        std::vector<uint8_t> bytes(key.length());
        key.Evaluate(record, bytes.data());
        if (shape.type == 'C') {
          for (uint8_t byte : bytes) {
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << "byte " << int{byte};
          }
        }
      } catch (const xbase::Error& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
}

// The tag build takes every catalog key and its FOR condition straight from the record bytes:
// none of them may fall back to the general evaluator, and on records with edge values the
// keys are the evaluator's, byte for byte (the engine's own tests cover the steps in detail).
TEST(CatalogExpressionTest, EveryKeyAndItsConditionCompileForTheTagBuild) {
  const auto collation = xbase::ActiveCollation();
  EXPECT_TRUE(xbase::RecordFilter::Compile(".not. DELETED()"));
  for (const Entry& entry : catalog::Entries()) {
    const xbase::RecordLayout layout = LayoutOf(entry);
    // A blank record, one with every byte a digit, one with '-' and letters.
    std::vector<std::vector<uint8_t>> records;
    records.emplace_back(layout.record_length(), ' ');
    records.emplace_back(layout.record_length(), '7');
    records.emplace_back(layout.record_length(), '-');
    for (size_t i = 0; i < records[2].size(); i += 3) records[2][i] = 0xE4;  // ä
    for (const TagSpec& tag : entry.tags) {
      SCOPED_TRACE(Label(entry) + " tag " + std::string(tag.name) + " \"" + std::string(tag.key) +
                   '"');
      const auto extractor = xbase::KeyExtractor::Compile(tag.key, layout, collation);
      ASSERT_NE(extractor, nullptr);
      const xbase::KeyExpression key(tag.key, layout, collation);
      ASSERT_EQ(extractor->length(), key.length());
      ASSERT_EQ(extractor->type(), key.type());
      for (const std::vector<uint8_t>& record : records) {
        std::vector<uint8_t> want(key.length()), got(key.length());
        key.Evaluate({&layout, record.data()}, want.data());
        extractor->Extract(record.data(), got.data());
        EXPECT_EQ(got, want);
      }
    }
  }
}

}  // namespace
