// What the progress window shows during the reorganisation: the overall bar over the
// supplier list, and per refilled file its name, its record count and a record counter that
// starts again from 1.
#include <gtest/gtest.h>

#include "price_setup.h"
#include "support/index_probe.h"

namespace {

using platform::ProgressView;
using prices_test::PriceRun;
using prices_test::RowOf;

// The texts shown after one file name appeared in edDatei, up to the next file name.
struct FileDisplay {
  std::string count;
  std::vector<std::string> record_numbers;
};

std::map<std::string, FileDisplay> DisplayPerFile(const platform::RecordingProgressView& view) {
  std::map<std::string, FileDisplay> out;
  FileDisplay* current = nullptr;
  for (const auto& [field, text] : view.history) {
    if (field == ProgressView::Field::edDatei) {
      current = &out[text];
    } else if (current != nullptr && field == ProgressView::Field::edCount) {
      current->count = text;
    } else if (current != nullptr && field == ProgressView::Field::edRecNo) {
      current->record_numbers.push_back(text);
    }
  }
  return out;
}

TEST(PriceProgress, ShowsEachFileWithItsCountAndACounterFromOne) {
  PriceRun t;
  if (!testing_support::IndexTagsSupported(t.dir / "probe")) {
    GTEST_SKIP() << testing_support::kNoIndexYet;
  }
  t.Suppliers({"AB", "XX", "CD"}, {1});
  auto write = [&](const std::string& folder, const std::string& stem, const char* request,
                   int records, std::vector<size_t> deleted) {
    const auto columns = prices_test::CentralColumns(request);
    std::vector<testing_support::Row> rows(static_cast<size_t>(records),
                                           RowOf(columns, {{columns[0].name, std::string("1")}}));
    testing_support::WriteTable(folder, stem, {columns, rows, deleted, {}});
  };
  write(t.prices(), "ABtyp", "GLTYP", 4, {2});      // backed up now: 4 records, one deleted
  write(t.backups(), "ABpreis", "GLPREIS", 2, {});  // no supplier file: the old backup refills
  write(t.prices(), "CDtyp", "GLTYP", 0, {});
  write(t.backups(), "CDtyp", "GLTYP", 0, {});

  t.Reorganise();

  const auto shown = DisplayPerFile(t.view);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown.at("ABtyp.dbf").count, "4");
  ASSERT_FALSE(shown.at("ABtyp.dbf").record_numbers.empty());
  EXPECT_EQ(shown.at("ABtyp.dbf").record_numbers.front(), "1");
  EXPECT_EQ(shown.at("ABtyp.dbf").record_numbers.back(), "3");
  EXPECT_EQ(shown.at("ABpreis.dbf").count, "2");
  ASSERT_FALSE(shown.at("ABpreis.dbf").record_numbers.empty());
  EXPECT_EQ(shown.at("ABpreis.dbf").record_numbers.front(), "1");
  EXPECT_EQ(shown.at("ABpreis.dbf").record_numbers.back(), "2");
  EXPECT_EQ(shown.at("CDtyp.dbf").count, "0");
  EXPECT_EQ(shown.at("CDtyp.dbf").record_numbers, std::vector<std::string>{"0"});

  const auto& files = t.view.State(ProgressView::Bar::DatPBar);
  EXPECT_EQ(files.position, 0);
  const auto& suppliers = t.view.State(ProgressView::Bar::GesPBar);
  EXPECT_EQ(suppliers.min, 0);
  EXPECT_EQ(suppliers.max, 3);       // records of the supplier list, the deleted one included
  EXPECT_EQ(suppliers.position, 2);  // suppliers processed
  EXPECT_GT(t.view.process_messages_calls, 0);
}

}  // namespace
