// Index building and maintenance over 1,000,000 synthetic article records, each figure beside
// a baseline measured in the same run:
//  1. one tag built in bulk vs. evaluating the same keys and sorting them with std::sort
//     (aim: at most 1.5x);
//  2. the ten tags of the article table built one after another, vs. the sum of the ten
//     evaluate-and-sort baselines (aim: at most 1.5x);
//  3. 100,000 keys inserted into an existing tag of 1,000,000 vs. inserting the same entries
//     into a std::set;
//  4. peak memory (ru_maxrss) of a process that builds the ten tags over 250,000, 1,000,000
//     and 2,000,000 records made on the fly (nothing else held), each size in its own process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "xbase/expression.h"
#include "xbase/key_extractor.h"
#include "xbase/nsx_index.h"

namespace {

constexpr uint32_t kRecords = 1000000;
constexpr uint32_t kInserts = 100000;

using Clock = std::chrono::steady_clock;
using xbase::FieldType;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time (user and system) of this process so far.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return sec(usage.ru_utime) + sec(usage.ru_stime);
}

std::string ReadAll(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::string();
  std::string bytes;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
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

// Fills the article fields of one record with values drawn from `gen`, in a fixed order of
// draws. With `some_blank_dates` one date in twenty stays empty (that takes a draw of its own).
template <typename Fields, typename Gen>
void FillArticle(uint8_t* rec, const Fields& f, Gen& gen, bool some_blank_dates) {
  static const char* const makers[] = {"ROD", "ZEI", "ESS", "NIK", "MAR", "SIL", "LIN", "OWP"};
  char buf[32];
  Put(rec, f[0], std::to_string(gen() % 20000000), true);
  Put(rec, f[1], makers[gen() % 8], false);
  std::snprintf(buf, sizeof buf, "Linie %u", gen() % 400);
  Put(rec, f[2], buf, false);
  std::snprintf(buf, sizeof buf, "mod-%05u-%c", gen() % 60000, static_cast<char>('a' + gen() % 26));
  Put(rec, f[3], buf, false);
  std::snprintf(buf, sizeof buf, "%u.%02u", gen() % 5000, gen() % 100);
  Put(rec, f[4], buf, true);
  std::snprintf(buf, sizeof buf, "%04u%02u%02u", 1995 + gen() % 30, 1 + gen() % 12, 1 + gen() % 28);
  if (!some_blank_dates || gen() % 20) Put(rec, f[5], buf, false);
  Put(rec, f[6], std::to_string(gen() % 3), false);
  std::snprintf(buf, sizeof buf, "40%011u", gen() % 1000000000);
  Put(rec, f[7], buf, false);
}

// Records in one buffer, filled from a fixed seed.
class Articles : public xbase::RecordSource {
 public:
  Articles(const xbase::RecordLayout& layout, uint32_t count, uint32_t seed)
      : layout_(layout), length_(layout.record_length()), data_(size_t{count} * length_, ' ') {
    std::mt19937 engine(seed);
    auto gen = [&engine] { return static_cast<unsigned>(engine()); };
    const auto& f = layout.fields();
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t* rec = data_.data() + size_t{i} * length_;
      FillArticle(rec, f, gen, true);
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

// Article records made one at a time from their record number: a source that holds nothing,
// so that a process building tags from it measures the build's own memory.
class GeneratedArticles : public xbase::RecordSource {
 public:
  GeneratedArticles(const xbase::RecordLayout& layout, uint32_t count)
      : layout_(layout), count_(count), record_(layout.record_length(), ' ') {}
  uint32_t RecordCount() override { return count_; }
  void ForEach(const std::function<void(uint32_t, const xbase::RecordView&)>& visit) override {
    const auto& f = layout_.fields();
    for (uint32_t r = 1; r <= count_; ++r) {
      uint64_t x = r * 0x9E3779B97F4A7C15ull;
      auto gen = [&x] {
        x ^= x >> 29;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 32;
        return static_cast<unsigned>(x);
      };
      std::fill(record_.begin(), record_.end(), ' ');
      record_[0] = gen() % 50 == 0 ? '*' : ' ';
      uint8_t* rec = record_.data();
      FillArticle(rec, f, gen, false);
      visit(r, xbase::RecordView{&layout_, rec});
    }
  }

 private:
  const xbase::RecordLayout& layout_;
  uint32_t count_;
  std::vector<uint8_t> record_;
};

const char* kArticleTags[][2] = {{"artnr", "str(art_nr,8)"},
                                 {"artfa", "upper(art_lnam)+upper(art_mod)"},
                                 {"artmod", "upper(art_mod)"},
                                 {"artlin", "upper(art_lin)"},
                                 {"artnrm", "str(art_nr,8)+upper(art_mod)"},
                                 {"artdat", "dtos(art_dat)"},
                                 {"artnrf", "str(art_nr,8)+upper(filiale)"},
                                 {"artsc", "upper(scancode)"},
                                 {"artnr2", "str(art_nr,8)+upper(art_lnam)+upper(art_mod)"},
                                 {"artlimo", "upper(art_lnam)+upper(art_lin)+upper(art_mod)"}};

// The ten tags over `count` generated records in a child process; answers its peak resident
// memory in KiB (0 when it failed) and prints its time.
long TenTagsInChild(const std::string& folder, uint32_t count) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    int status = 0;
    try {
      const xbase::RecordLayout layout = ArticleLayout();
      GeneratedArticles records(layout, count);
      const auto start = Clock::now();
      auto index = xbase::NsxIndex::Create(folder + "/peak.nsx");
      for (const auto& t : kArticleTags) {
        index->CreateTag({t[0], t[1], ".not. DELETED()", false, false}, layout, records);
      }
      index.reset();
      std::printf("   %u records: ten tags %.2f s", count, Seconds(start));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Fehler: %s\n", e.what());
      status = 1;
    }
    std::fflush(stdout);
    _exit(status);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  std::filesystem::remove(folder + "/peak.nsx");
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : 0;
}

}  // namespace

int main() {
  const std::string folder = (std::filesystem::temp_directory_path() / "vlup-nsx-bench").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);

  // 4. first, while this process holds nothing that a child would inherit.
  std::printf("4. peak memory of a process building the ten article tags:\n");
  for (const uint32_t size : {250000u, kRecords, 2 * kRecords}) {
    const long peak = TenTagsInChild(folder, size);
    std::printf(", peak %.1f MiB (aim < 64 MiB, flat)\n", peak / 1024.0);
  }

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
      "(aim <= 1.5)\n",
      one_key.c_str(), kRecords, one, baseline, one / baseline);

  // 2. The ten tags of the article table.
  const auto& tags = kArticleTags;
  double ten_baseline = 0;
  for (const auto& t : tags) ten_baseline += EvaluateAndSort(t[1], layout, records);
  start = Clock::now();
  const double ten_cpu_start = CpuSeconds();
  // How much of it is the pass over the records (up to the first report of the sort): what
  // building the ten tags from one pass could save at most.
  double key_passes = 0;
  {
    auto index = xbase::NsxIndex::Create(folder + "/artikel.nsx");
    for (const auto& t : tags) {
      const auto tag_start = Clock::now();
      bool sorting = false;
      index->CreateTag({t[0], t[1], ".not. DELETED()", false, false}, layout, records,
                       [&](xbase::BuildPhase phase, uint64_t, uint64_t) {
                         if (phase != xbase::BuildPhase::Keys && !sorting) {
                           sorting = true;
                           key_passes += Seconds(tag_start);
                         }
                       });
    }
  }
  const double ten = Seconds(start);
  const double ten_cpu = CpuSeconds() - ten_cpu_start;
  std::printf(
      "2. ten article tags over %u records: %.2f s; evaluate + std::sort of the same keys: "
      "%.2f s; ratio %.2f (aim <= 1.5); index file %.1f MB\n",
      kRecords, ten, ten_baseline, ten / ten_baseline,
      std::filesystem::file_size(folder + "/artikel.nsx") / 1e6);
  std::printf(
      "   of which the ten passes over the records (keys, runs sorted and written): %.2f s\n",
      key_passes);

  // The same ten tags from one pass over the records (CreateTags), beside the ten passes; the
  // index file must be the same. CPU time too: the wall clock of a busy machine varies more.
  {
    std::vector<xbase::TagSpec> specs;
    for (const auto& t : tags) specs.push_back({t[0], t[1], ".not. DELETED()", false, false});
    const double cpu_start = CpuSeconds();
    const auto list_start = Clock::now();
    {
      auto index = xbase::NsxIndex::Create(folder + "/liste.nsx");
      index->CreateTags(specs, layout, records);
    }
    const double list = Seconds(list_start);
    const double list_cpu = CpuSeconds() - cpu_start;
    const bool same = ReadAll(folder + "/liste.nsx") == ReadAll(folder + "/artikel.nsx");
    std::printf(
        "   from one pass over the records (CreateTags): %.2f s (processor time %.2f s against "
        "%.2f s), %.2f of the ten passes; index file %s\n",
        list, list_cpu, ten_cpu, list / ten, same ? "the same" : "DIFFERENT");
  }

  // What building the ten tags from one pass over the records could save at most: the keys of
  // all ten computed in one pass, against ten passes computing one key each (no sorting).
  {
    std::vector<std::unique_ptr<xbase::KeyExtractor>> extractors;
    for (const auto& t : tags) {
      extractors.push_back(xbase::KeyExtractor::Compile(t[1], layout, xbase::ActiveCollation()));
    }
    uint8_t key[xbase::kMaxKeyLength];
    uint64_t sum = 0;
    auto pass_start = Clock::now();
    for (const auto& x : extractors) {
      records.ForEach([&](uint32_t, const xbase::RecordView& r) {
        if (r.data[0] == '*') return;
        x->Extract(r.data, key);
        sum += key[0];
      });
    }
    const double ten_passes = Seconds(pass_start);
    pass_start = Clock::now();
    records.ForEach([&](uint32_t, const xbase::RecordView& r) {
      if (r.data[0] == '*') return;
      for (const auto& x : extractors) {
        x->Extract(r.data, key);
        sum += key[0];
      }
    });
    const double one_pass = Seconds(pass_start);
    std::printf(
        "   the ten keys of every record: ten passes %.2f s, one pass %.2f s (at most %.2f s "
        "to save by one pass; check %llu)\n",
        ten_passes, one_pass, ten_passes - one_pass, static_cast<unsigned long long>(sum));
  }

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
