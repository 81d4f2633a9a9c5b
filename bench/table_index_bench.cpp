// Speed of the table component with an index: appending records to a table whose tags exist
// already (as the glass price lists are refilled: opened shared, every Post writes its keys
// through), beside the same appends without tags and beside building the tags afterwards in
// one go (as a structure update does); then walking the table in tag order beside record order.
//
//   table_index_bench [RECORDS] [FOLDER]     (defaults: 200000, a folder below the temp folder)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "xbase/table.h"

namespace fs = std::filesystem;

namespace {

struct Times {
  double wall = 0;
  double cpu = 0;
};

struct Stopwatch {
  static double Clock(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
  double wall = Clock(CLOCK_MONOTONIC);
  double cpu = Clock(CLOCK_PROCESS_CPUTIME_ID);
  Times Elapsed() const {
    return Times{Clock(CLOCK_MONOTONIC) - wall, Clock(CLOCK_PROCESS_CPUTIME_ID) - cpu};
  }
};

void Print(const char* what, Times t, long records, const Times* baseline) {
  std::printf("%-44s wall %7.3f s  cpu %7.3f s  %6.2f us/record", what, t.wall, t.cpu,
              t.wall * 1e6 / static_cast<double>(records));
  if (baseline)
    std::printf("   = %5.2f x / %5.2f x", t.wall / baseline->wall, t.cpu / baseline->cpu);
  std::printf("\n");
}

struct Tag {
  const char* name;
  const char* key;
};

// The tags of the lens type price list.
constexpr Tag kTags[] = {{"GLCOD", "code1+code2"},
                         {"GLIND", "staerken+material+str(brechindex,5,3)"},
                         {"GLBEZ", "upper(bez)"}};

void Create(const std::string& folder, const std::string& name) {
  xbase::Environment env;
  xbase::Table t(env);
  t.CreateNew(folder + "/" + name, xbase::kDriverNsx, 7);
  t.CreateField("code1", "C", 10, 0);
  t.CreateField("code2", "C", 10, 0);
  t.CreateField("bez", "C", 40, 0);
  t.CreateField("staerken", "C", 20, 0);
  t.CreateField("material", "C", 10, 0);
  t.CreateField("brechindex", "N", 6, 3);
  t.CreateField("preis", "N", 10, 2);
  t.CreateExec();
}

void Open(xbase::Table& t, const std::string& folder, const std::string& name, bool exclusive) {
  t.SetDatabaseName(folder);
  t.SetTableName(name);
  t.SetExclusive(exclusive);
  t.Open();
}

void AddTags(xbase::Table& t) {
  for (const Tag& tag : kTags) t.IndexTag("", tag.name, tag.key, 0, false, "");
}

// Records in a scattered key order, from a fixed-seed generator.
void Append(xbase::Table& t, long records) {
  uint64_t state = 12345;
  auto next = [&](uint32_t below) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>((state >> 33) % below);
  };
  char buffer[64];
  for (long r = 0; r < records; ++r) {
    t.Append();
    std::snprintf(buffer, sizeof buffer, "%c%c%05u", 'A' + next(26), 'A' + next(26), next(100000));
    t.SetValue("code1", std::string(buffer));
    std::snprintf(buffer, sizeof buffer, "%04u", next(10000));
    t.SetValue("code2", std::string(buffer));
    std::snprintf(buffer, sizeof buffer, "Einstärkenglas %u Superentspiegelung", next(5000));
    t.SetValue("bez", std::string(buffer));
    std::snprintf(buffer, sizeof buffer, "%+05.2f/%+05.2f", next(2000) / 100.0 - 10,
                  next(600) / 100.0 - 3);
    t.SetValue("staerken", std::string(buffer));
    t.SetValue("material", std::string(next(2) ? "Kunststoff" : "Glas"));
    t.SetValue("brechindex", 1.5 + next(250) / 1000.0);
    t.SetValue("preis", next(100000) / 100.0);
    t.Post();
  }
}

Times Walk(xbase::Table& t, const std::string& tag, long* seen) {
  t.SetIndexName(tag);
  const Stopwatch start;
  *seen = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    if (!t.AsString("code1").empty()) ++*seen;
  }
  return start.Elapsed();
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 200000;
  const std::string folder =
      argc > 2 ? argv[2] : (fs::temp_directory_path() / "vlup-index-bench").string();
  fs::remove_all(folder);
  fs::create_directories(folder);
  xbase::Environment env;

  // 1. No tags: the data file alone.
  Create(folder, "ohne");
  Times plain;
  {
    xbase::Table t(env);
    Open(t, folder, "ohne", false);
    const Stopwatch start;
    Append(t, records);
    t.Close();
    plain = start.Elapsed();
  }

  // 2. Tags first, then appends through a shared open (each Post writes its keys through).
  Create(folder, "vorher");
  Times shared_with_tags;
  {
    xbase::Table t(env);
    Open(t, folder, "vorher", true);
    AddTags(t);
    t.Close();
    Open(t, folder, "vorher", false);
    const Stopwatch start;
    Append(t, records);
    t.Close();
    shared_with_tags = start.Elapsed();
  }

  // 3. The same exclusively.
  Create(folder, "exklusiv");
  Times exclusive_with_tags;
  {
    xbase::Table t(env);
    Open(t, folder, "exklusiv", true);
    AddTags(t);
    const Stopwatch start;
    Append(t, records);
    t.Close();
    exclusive_with_tags = start.Elapsed();
  }

  // 4. Appends first, the tags built afterwards in one go.
  Create(folder, "nachher");
  Times bulk;
  Times bulk_tags_only;
  {
    xbase::Table t(env);
    Open(t, folder, "nachher", true);
    const Stopwatch start;
    Append(t, records);
    const Stopwatch tags_start;
    AddTags(t);
    t.Close();
    bulk_tags_only = tags_start.Elapsed();
    bulk = start.Elapsed();
  }

  // 5. Reading in record order and in the order of each tag.
  xbase::Table t(env);
  Open(t, folder, "vorher", false);
  long seen = 0;
  const Times physical = Walk(t, "", &seen);
  std::vector<Times> ordered;
  for (const Tag& tag : kTags) ordered.push_back(Walk(t, tag.name, &seen));
  t.Close();

  std::printf("table: %ld records, 7 fields, 3 tags (%ld seen per walk)\n", records, seen);
  Print("append, no tags", plain, records, nullptr);
  Print("append, 3 tags kept per Post (shared)", shared_with_tags, records, &plain);
  Print("append, 3 tags kept per Post (exclusive)", exclusive_with_tags, records, &plain);
  Print("append, then 3 tags built in one go", bulk, records, &plain);
  Print("  of which building the 3 tags", bulk_tags_only, records, nullptr);
  Print("walk in record order (AsString of a field)", physical, records, nullptr);
  for (size_t i = 0; i < ordered.size(); ++i) {
    const std::string what = std::string("walk in tag order ") + kTags[i].name;
    Print(what.c_str(), ordered[i], records, &physical);
  }
  fs::remove_all(folder);
  return 0;
}
