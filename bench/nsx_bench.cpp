// Index building and maintenance over 1,000,000 synthetic article records, each figure beside
// a baseline measured in the same run:
//  1. one tag built in bulk vs. evaluating the same keys and sorting them with std::sort
//     (aim: at most 3x);
//  2. the ten tags of the article table built one after another;
//  3. 100,000 keys inserted into an existing tag of 1,000,000 vs. inserting the same entries
//     into a std::set.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "xbase/expression.h"
#include "xbase/nsx_index.h"

namespace {

constexpr uint32_t kRecords = 1000000;
constexpr uint32_t kInserts = 100000;

using Clock = std::chrono::steady_clock;
using xbase::FieldType;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The article table's key fields, plus filler so that a record has a realistic length.
xbase::RecordLayout ArticleLayout() {
  return xbase::RecordLayout({{"ART_NR", FieldType::Numeric, 8, 0},
                              {"ART_LNAM", FieldType::Character, 4, 0},
                              {"ART_LIN", FieldType::Character, 12, 0},
                              {"ART_MOD", FieldType::Character, 15, 0},
                              {"ART_EK", FieldType::Numeric, 7, 2},
                              {"ART_DAT", FieldType::Date, 8, 0},
                              {"FILIALE", FieldType::Character, 2, 0},
                              {"SCANCODE", FieldType::Character, 20, 0},
                              {"AKTION", FieldType::Character, 25, 0}});
}

void Put(uint8_t* rec, const xbase::FieldDef& f, const std::string& text, bool right) {
  const size_t n = std::min<size_t>(text.size(), f.width);
  std::memcpy(rec + f.offset + (right ? f.width - n : 0), text.data(), n);
}

// Records in one buffer, filled from a fixed seed.
class Articles : public xbase::RecordSource {
 public:
  Articles(const xbase::RecordLayout& layout, uint32_t count, uint32_t seed)
      : layout_(layout), length_(layout.record_length()), data_(size_t{count} * length_, ' ') {
    std::mt19937 engine(seed);
    auto gen = [&engine] { return static_cast<unsigned>(engine()); };
    const auto& f = layout.fields();
    const char* makers[] = {"ROD", "ZEI", "ESS", "NIK", "MAR", "SIL", "LIN", "OWP"};
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t* rec = data_.data() + size_t{i} * length_;
      char buf[32];
      Put(rec, f[0], std::to_string(gen() % 20000000), true);
      Put(rec, f[1], makers[gen() % 8], false);
      std::snprintf(buf, sizeof buf, "Linie %u", gen() % 400);
      Put(rec, f[2], buf, false);
      std::snprintf(buf, sizeof buf, "mod-%05u-%c", gen() % 60000,
                    static_cast<char>('a' + gen() % 26));
      Put(rec, f[3], buf, false);
      std::snprintf(buf, sizeof buf, "%u.%02u", gen() % 5000, gen() % 100);
      Put(rec, f[4], buf, true);
      std::snprintf(buf, sizeof buf, "%04u%02u%02u", 1995 + gen() % 30, 1 + gen() % 12,
                    1 + gen() % 28);
      if (gen() % 20) Put(rec, f[5], buf, false);
      Put(rec, f[6], std::to_string(gen() % 3), false);
      std::snprintf(buf, sizeof buf, "40%011u", gen() % 1000000000);
      Put(rec, f[7], buf, false);
    }
  }
  uint32_t RecordCount() override { return static_cast<uint32_t>(data_.size() / length_); }
  void ForEach(const std::function<void(uint32_t, const xbase::RecordView&)>& visit) override {
    const uint32_t n = RecordCount();
    for (uint32_t i = 0; i < n; ++i) visit(i + 1, View(i + 1));
  }
  xbase::RecordView View(uint32_t recno) const {
    return {&layout_, data_.data() + size_t{recno - 1} * length_};
  }

 private:
  const xbase::RecordLayout& layout_;
  size_t length_;
  std::vector<uint8_t> data_;
};

// Baseline: evaluate every key into one buffer and std::sort the entries.
double EvaluateAndSort(const std::string& key_text, const xbase::RecordLayout& layout,
                       Articles& records) {
  const auto start = Clock::now();
  const xbase::KeyExpression key(key_text, layout);
  const uint16_t k = key.length();
  std::vector<uint8_t> keys(size_t{records.RecordCount()} * k);
  std::vector<uint32_t> recnos;
  recnos.reserve(records.RecordCount());
  records.ForEach([&](uint32_t recno, const xbase::RecordView& r) {
    key.Evaluate(r, keys.data() + recnos.size() * k);
    recnos.push_back(recno);
  });
  std::vector<uint32_t> order(recnos.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const int c = std::memcmp(keys.data() + size_t{a} * k, keys.data() + size_t{b} * k, k);
    return c != 0 ? c < 0 : recnos[a] < recnos[b];
  });
  const double s = Seconds(start);
  std::printf("    (sorted %zu keys, first record %u)\n", order.size(), recnos[order[0]]);
  return s;
}

}  // namespace

int main() {
  const std::string folder = (std::filesystem::temp_directory_path() / "vlup-nsx-bench").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const xbase::RecordLayout layout = ArticleLayout();
  std::printf("Synthesising %u article records ...\n", kRecords);
  Articles records(layout, kRecords, 1);

  // 1. One tag against evaluate + sort.
  const std::string one_key = "upper(art_lnam)+upper(art_mod)";
  const double baseline = EvaluateAndSort(one_key, layout, records);
  auto start = Clock::now();
  {
    auto index = xbase::NsxIndex::Create(folder + "/one.nsx");
    index->CreateTag({"artfa", one_key, "", false, false}, layout, records);
  }
  const double one = Seconds(start);
  std::printf(
      "1. one tag \"%s\" over %u records: %.2f s; evaluate + std::sort: %.2f s; ratio %.2f "
      "(aim <= 3)\n",
      one_key.c_str(), kRecords, one, baseline, one / baseline);

  // 2. The ten tags of the article table.
  const char* tags[][2] = {{"artnr", "str(art_nr,8)"},
                           {"artfa", "upper(art_lnam)+upper(art_mod)"},
                           {"artmod", "upper(art_mod)"},
                           {"artlin", "upper(art_lin)"},
                           {"artnrm", "str(art_nr,8)+upper(art_mod)"},
                           {"artdat", "dtos(art_dat)"},
                           {"artnrf", "str(art_nr,8)+upper(filiale)"},
                           {"artsc", "upper(scancode)"},
                           {"artnr2", "str(art_nr,8)+upper(art_lnam)+upper(art_mod)"},
                           {"artlimo", "upper(art_lnam)+upper(art_lin)+upper(art_mod)"}};
  double ten_baseline = 0;
  for (const auto& t : tags) ten_baseline += EvaluateAndSort(t[1], layout, records);
  start = Clock::now();
  {
    auto index = xbase::NsxIndex::Create(folder + "/artikel.nsx");
    for (const auto& t : tags) {
      index->CreateTag({t[0], t[1], ".not. DELETED()", false, false}, layout, records);
    }
  }
  const double ten = Seconds(start);
  std::printf(
      "2. ten article tags over %u records: %.2f s; evaluate + std::sort of the same keys: "
      "%.2f s; ratio %.2f; index file %.1f MB\n",
      kRecords, ten, ten_baseline, ten / ten_baseline,
      std::filesystem::file_size(folder + "/artikel.nsx") / 1e6);

  // 3. 100,000 inserts into a tag of 1,000,000.
  Articles more(layout, kInserts, 2);
  auto index = xbase::NsxIndex::Create(folder + "/insert.nsx");
  index->CreateTag({"artnrm", "str(art_nr,8)+upper(art_mod)", "", false, false}, layout, records);
  index->Bind(layout);
  start = Clock::now();
  for (uint32_t i = 1; i <= kInserts; ++i) {
    const xbase::RecordView v = more.View(i);
    index->UpdateRecord(kRecords + i, nullptr, &v);
  }
  index->Flush();
  const double inserts = Seconds(start);
  // Baseline: the same entries into a std::set of (key, record number).
  const xbase::KeyExpression key("str(art_nr,8)+upper(art_mod)", layout);
  std::set<std::pair<std::string, uint32_t>> set;
  std::string k(key.length(), ' ');
  records.ForEach([&](uint32_t recno, const xbase::RecordView& r) {
    key.Evaluate(r, reinterpret_cast<uint8_t*>(k.data()));
    set.emplace(k, recno);
  });
  start = Clock::now();
  for (uint32_t i = 1; i <= kInserts; ++i) {
    key.Evaluate(more.View(i), reinterpret_cast<uint8_t*>(k.data()));
    set.emplace(k, kRecords + i);
  }
  const double set_inserts = Seconds(start);
  std::printf(
      "3. %u inserts into a tag of %u: %.2f s (%.1f us each); std::set of the same "
      "entries: %.2f s; ratio %.1f\n",
      kInserts, kRecords, inserts, inserts / kInserts * 1e6, set_inserts, inserts / set_inserts);
  const xbase::TreeStats stats = index->CheckTag(0);
  std::printf("   tree after the inserts: %u levels, %u leaves, %u branches, %llu keys\n",
              stats.levels, stats.leaf_pages, stats.branch_pages,
              static_cast<unsigned long long>(stats.leaf_keys + stats.branch_keys));
  index.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
