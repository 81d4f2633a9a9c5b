// Keys straight from record bytes: every expression the steps cover gives the general
// evaluator's key byte for byte, on records with edge values, under plain byte order and under
// an order with weights (whose upper() also maps the accented letters); the rest is left to
// the evaluator. The FOR conditions read from the deletion flag decide as ForCondition does.
#include "xbase/key_extractor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/record_builder.h"
#include "xbase/expression.h"

namespace {

using testing_support::MakeRecord;
using xbase::FieldType;

xbase::RecordLayout Layout() {
  return xbase::RecordLayout({{"NAME", FieldType::Character, 12, 0},
                              {"NUM", FieldType::Numeric, 8, 0},
                              {"NEG", FieldType::Numeric, 5, 0},
                              {"PRICE", FieldType::Numeric, 7, 2},
                              {"IDX", FieldType::Numeric, 5, 3},
                              {"FL", FieldType::Float, 10, 4},
                              {"DAT", FieldType::Date, 8, 0},
                              {"FLAG", FieldType::Logical, 1, 0},
                              {"CODE", FieldType::Character, 3, 0},
                              {"LONG", FieldType::Character, 200, 0}});
}

// Puts `text` into field `field` exactly as given (no alignment).
void Raw(const xbase::RecordLayout& layout, std::vector<uint8_t>& record, size_t field,
         const std::string& text) {
  const xbase::FieldDef& f = layout.fields()[field];
  std::memset(record.data() + f.offset, ' ', f.width);
  std::memcpy(record.data() + f.offset, text.data(), std::min<size_t>(text.size(), f.width));
}

std::vector<std::vector<uint8_t>> EdgeRecords(const xbase::RecordLayout& layout) {
  std::vector<std::vector<uint8_t>> r;
  r.push_back(MakeRecord(layout, {}));  // every field blank
  r.push_back(MakeRecord(layout, {"M\xFCller \xE4\xF6\xFC", "12345", "-42", "12.50", "1.500",
                                  "3.1416", "20240229", "T", "abc", "lang"}));
  // Negative zeros, an invalid date, letters above 0x7F that upper() maps with weights.
  r.push_back(MakeRecord(layout, {"\xE9lan \xFF\x9C\x9A", "-0", "-0", "-0.00", "0.000", "-0.0000",
                                  "20230229", "y", "\xFF\x9C\x9A"}));
  // Leading zeros, a number wider than str() allows, decimals not as the field has them.
  r.push_back(MakeRecord(
      layout, {"x", "0012", "99999", "1.5", ".500", "1e5", "        ", "F", "\xDF\xB5"}));
  r.push_back(MakeRecord(layout, {"ABC", "12345678", "-9999", "-999.99", "9.999", "**********",
                                  "00000000", "t", "  a"}));
  r.push_back(MakeRecord(layout, {"zz", "7", "1", "0.01", "-1.234", "1.0", "99991231", "N", "ZZZ"},
                         /*deleted=*/true));
  r.push_back(MakeRecord(
      layout, {"  lead", "1 2", "+5", "12.345", "12345", "-123.4567", "00010101", "?", ""}));
  // Numbers written left-aligned, with blanks after them, and other odd spellings.
  std::vector<uint8_t> odd = MakeRecord(layout, {"odd"});
  Raw(layout, odd, 1, "12      ");
  Raw(layout, odd, 2, " - 3 ");
  Raw(layout, odd, 3, "  1.2 3");
  Raw(layout, odd, 4, "-.123");
  Raw(layout, odd, 5, "  -0.0001");
  Raw(layout, odd, 6, "2024 101");
  r.push_back(odd);
  std::vector<uint8_t> big = MakeRecord(layout, {"big"});
  Raw(layout, big, 1, "99999999");
  Raw(layout, big, 2, "-0001");
  Raw(layout, big, 3, "9999.99");
  Raw(layout, big, 5, "99999.9999");
  r.push_back(big);
  return r;
}

// An order with weights: 'a' and 'b' swapped, everything else as its byte.
std::shared_ptr<const xbase::Collation> WeightedOrder() {
  std::array<uint16_t, 256> w{};
  for (int i = 0; i < 256; ++i) w[i] = static_cast<uint16_t>(i);
  std::swap(w['a'], w['b']);
  return std::make_shared<const xbase::Collation>(w);
}

struct Case {
  const char* key;
  bool compiled;  // the steps cover it
};

const Case kCases[] = {
    {"NAME", true},
    {"upper(NAME)", true},
    {"UPPER(upper(NAME))", true},
    {"upper(NAME)+CODE", true},
    {"upper(NAME+CODE)", true},
    {"'x'+upper(NAME)", true},
    {"upper('\xE4' + \"b\")+NAME", true},
    {"field->NAME+CODE", true},
    {"str(NUM)", true},
    {"str(NUM,8)", true},
    {"Str(NUM,3)", true},
    {"str(NUM,10)", true},
    {"str(NUM,0)", true},
    {"str(NUM,8,2)", true},
    {"str(NEG,5)", true},
    {"str(NEG,3)", true},
    {"str(NEG,1)", true},
    {"str(NEG,2,1)", true},
    {"str(PRICE)", true},
    {"str(PRICE,7,2)", true},
    {"str(PRICE,8,1)", true},
    {"str(PRICE,10)", true},
    {"str(PRICE,4,2)", true},
    {"str(IDX,5,3)", true},
    {"str(IDX,6,4)", true},
    {"str(IDX)", true},
    {"str(FL,12,4)", true},
    {"str(FL)", true},
    {"str(NUM,8)+upper(NAME)", true},
    {"upper(str(NUM,8))", true},
    {"dtos(DAT)", true},
    {"DToS(DAT)", true},
    {"upper(CODE+dtos(DAT))", true},
    {"NAME+dtos(DAT)+str(NUM,4)", true},
    {"NUM", true},
    {"PRICE", true},
    {"FL", true},
    {"DAT", true},
    {"FLAG", true},
    // Left to the evaluator.
    {"LONG+LONG", false},  // longer than a key: cut
    {"str(5)", false},     // no field
    {"upper(upper(str(NUM)))", false},
    {"upper(upper(dtos(DAT)))", false},
    {"deleted()", false},
    {".not. FLAG", false},
    {"FLAG .and. FLAG", false},
};

TEST(KeyExtractorTest, EveryCoveredKeyIsTheEvaluatorsKeyByteForByte) {
  const xbase::RecordLayout layout = Layout();
  const std::vector<std::vector<uint8_t>> records = EdgeRecords(layout);
  const std::shared_ptr<const xbase::Collation> orders[] = {
      std::make_shared<const xbase::Collation>(), WeightedOrder()};
  for (const auto& order : orders) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.key) + (order->byte_order() ? " (byte order)" : " (weights)"));
      const xbase::KeyExpression key(c.key, layout, order);
      const auto extractor = xbase::KeyExtractor::Compile(c.key, layout, order);
      ASSERT_EQ(extractor != nullptr, c.compiled);
      if (!extractor) continue;
      ASSERT_EQ(extractor->type(), key.type());
      ASSERT_EQ(extractor->length(), key.length());
      for (size_t r = 0; r < records.size(); ++r) {
        SCOPED_TRACE("record " + std::to_string(r + 1));
        std::vector<uint8_t> want(key.length(), 0xEE), got(key.length(), 0xDD);
        key.Evaluate({&layout, records[r].data()}, want.data());
        extractor->Extract(records[r].data(), got.data());
        EXPECT_EQ(std::string(got.begin(), got.end()), std::string(want.begin(), want.end()));
      }
    }
  }
}

// Numbers written plainly take the short cut of str(); the values around its limits (digits
// that just fit or just overflow, signs, zeros) must still give the evaluator's text.
TEST(KeyExtractorTest, StrOfPlainNumbersAroundTheWidthLimits) {
  const xbase::RecordLayout layout(
      {{"N", FieldType::Numeric, 18, 0}, {"D", FieldType::Numeric, 18, 3}});
  const char* texts[] = {"0",
                         "1",
                         "-1",
                         "9",
                         "-9",
                         "10",
                         "99",
                         "-99",
                         "100",
                         "123456789012345",
                         "-12345678901234",
                         "1234567890123456",
                         "0.000",
                         "0.001",
                         "-0.001",
                         "123.456",
                         "-123.456",
                         "99999999999.999"};
  std::vector<std::string> keys;
  for (int w = 1; w <= 18; ++w) {
    keys.push_back("str(N," + std::to_string(w) + ")");
    keys.push_back("str(D," + std::to_string(w) + ",3)");
  }
  for (const char* text : texts) {
    for (const bool decimal_field : {false, true}) {
      const std::vector<uint8_t> record =
          MakeRecord(layout, {decimal_field ? "" : text, decimal_field ? text : ""});
      for (const std::string& k : keys) {
        SCOPED_TRACE(k + " of \"" + text + "\"");
        const xbase::KeyExpression key(k, layout);
        const auto extractor = xbase::KeyExtractor::Compile(k, layout, xbase::ActiveCollation());
        ASSERT_NE(extractor, nullptr);
        std::vector<uint8_t> want(key.length()), got(key.length());
        key.Evaluate({&layout, record.data()}, want.data());
        extractor->Extract(record.data(), got.data());
        EXPECT_EQ(std::string(got.begin(), got.end()), std::string(want.begin(), want.end()));
      }
    }
  }
}

TEST(KeyExtractorTest, ConditionsOnTheDeletionFlagDecideAsTheEvaluator) {
  const xbase::RecordLayout layout = Layout();
  const std::vector<std::vector<uint8_t>> records = EdgeRecords(layout);
  struct Condition {
    const char* text;
    bool compiled;
  };
  const Condition conditions[] = {{".not. DELETED()", true},
                                  {".NOT.deleted()", true},
                                  {"!deleted()", true},
                                  {"deleted()", true},
                                  {"(deleted())", true},
                                  {"FLAG", false},
                                  {"deleted() .and. FLAG", false},
                                  {".not. .not. deleted()", false}};
  for (const Condition& c : conditions) {
    SCOPED_TRACE(c.text);
    const auto filter = xbase::RecordFilter::Compile(c.text);
    ASSERT_EQ(filter.has_value(), c.compiled);
    if (!filter) continue;
    const xbase::ForCondition condition(c.text, layout);
    for (const std::vector<uint8_t>& record : records) {
      EXPECT_EQ(filter->Takes(record.data()), condition.Evaluate({&layout, record.data()}));
    }
  }
  // No condition: every record, deleted ones included.
  const auto all = xbase::RecordFilter::Compile("  ");
  ASSERT_TRUE(all);
  for (const std::vector<uint8_t>& record : records) EXPECT_TRUE(all->Takes(record.data()));
}

}  // namespace
