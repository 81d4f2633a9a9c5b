// Speed of the table component on a large table: appending and reading 1,000,000 records of a
// 64-field table (16 C, 16 N, 16 D, 16 L fields) through SetValue/GetValue by field name, each
// beside a plain copy of the same file measured in the same run. All times are processor
// time of the process (user + system), which includes the kernel's copying of file data.
//
//   table_bench [RECORDS] [FOLDER]     (defaults: 1000000, a folder below the temp folder)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "xbase/calendar.h"
#include "xbase/table.h"

namespace fs = std::filesystem;

namespace {

// Each figure is taken as wall-clock time and as processor time of this process (user and
// system). The machine is shared: wall time is what a user waits for, processor time is what
// other programs running meanwhile disturb least. Copy and table are measured alike.
struct Times {
  double wall = 0;
  double cpu = 0;
};

struct Stopwatch {
  static double Cpu() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
  static double Wall() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
  double wall = Wall();
  double cpu = Cpu();
  Times Elapsed() const { return Times{Wall() - wall, Cpu() - cpu}; }
};

Times Best(Times a, Times b) {
  return Times{std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
}

void Print(const char* what, Times t, const Times* baseline, const char* baseline_name) {
  std::printf("%-38s wall %7.3f s  cpu %7.3f s", what, t.wall, t.cpu);
  if (baseline) {
    std::printf("   = %5.2f x / %5.2f x %s", t.wall / baseline->wall, t.cpu / baseline->cpu,
                baseline_name);
  }
  std::printf("\n");
}

struct Field {
  std::string name;
  const char* type;
  int width;
  int decimals;
};

std::vector<Field> Fields() {
  std::vector<Field> fields;
  for (int i = 0; i < 16; ++i) {
    const std::string n = std::to_string(i);
    fields.push_back({"TEXT" + n, "C", 10, 0});
    fields.push_back({"Betrag" + n, "N", 10, 2});
    fields.push_back({"DATUM" + n, "D", 8, 0});
    fields.push_back({"Aktiv" + n, "L", 1, 0});
  }
  return fields;
}

// A read+write copy through a 1 MiB buffer; with `sync` the copy is flushed to disk as well.
Times CopyFile(const std::string& from, const std::string& to, bool sync) {
  const Stopwatch start;
  const int in = ::open(from.c_str(), O_RDONLY);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) std::abort();
  std::vector<char> buffer(1 << 20);
  ssize_t n;
  while ((n = ::read(in, buffer.data(), buffer.size())) > 0) {
    if (::write(out, buffer.data(), static_cast<size_t>(n)) != n) std::abort();
  }
  if (sync) ::fsync(out);
  ::close(in);
  ::close(out);
  return start.Elapsed();
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::string folder =
      argc > 2 ? argv[2] : (fs::temp_directory_path() / "vlup-table-bench").string();
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::vector<Field> fields = Fields();

  // Values prepared once and taken in turn, so that the loop measures the table, not the
  // making of values.
  std::vector<std::vector<xbase::Value>> values(fields.size());
  for (size_t f = 0; f < fields.size(); ++f) {
    values[f].resize(16);
    for (int k = 0; k < 16; ++k) {
      xbase::Value& v = values[f][static_cast<size_t>(k)];
      switch (xbase::FieldTypeFromLetter(fields[f].type).value()) {
        case xbase::FieldType::Character:
          v.emplace<std::string>("Name" + std::to_string(k * 37 + static_cast<int>(f)));
          break;
        case xbase::FieldType::Numeric:
        case xbase::FieldType::Float:
          v.emplace<double>(k * 1234.56 - 5000.25 + static_cast<double>(f));
          break;
        case xbase::FieldType::Date:
          v.emplace<xbase::Date>(xbase::Date{xbase::JulianDay(1990 + k, 1 + k % 12, 1 + k)});
          break;
        case xbase::FieldType::Logical:
        case xbase::FieldType::Memo:
          v.emplace<bool>(k % 3 == 0);
          break;
      }
    }
  }

  xbase::Environment env;
  xbase::Table table(env);
  const Stopwatch append_start;
  table.CreateNew(folder + "/bench", xbase::kDriverNsx, static_cast<int>(fields.size()));
  for (const Field& f : fields) table.CreateField(f.name, f.type, f.width, f.decimals);
  table.CreateExec();
  table.SetDatabaseName(folder);
  table.SetTableName("bench");
  table.SetExclusive(true);
  table.Open();
  for (long r = 0; r < records; ++r) {
    table.Append();
    for (size_t f = 0; f < fields.size(); ++f) {
      table.SetValue(fields[f].name, values[f][static_cast<size_t>(r + static_cast<long>(f)) % 16]);
    }
    table.Post();
  }
  const Times append = append_start.Elapsed();
  const Stopwatch close_start;
  table.Close();  // writes the rest, flushes to disk and puts the new table in place
  const Times close = close_start.Elapsed();

  const std::string data = folder + "/bench.dbf";
  const double mib = static_cast<double>(fs::file_size(data)) / (1024.0 * 1024.0);
  // Each copy is timed three times; the best run counts.
  Times copy{1e9, 1e9}, copy_sync{1e9, 1e9}, copy_file{1e9, 1e9};
  for (int run = 0; run < 3; ++run) {
    copy = Best(copy, CopyFile(data, folder + "/copy.dbf", false));
    fs::remove(folder + "/copy.dbf");
    copy_sync = Best(copy_sync, CopyFile(data, folder + "/copy.dbf", true));
    fs::remove(folder + "/copy.dbf");
    const Stopwatch copy_file_start;
    fs::copy_file(data, folder + "/copy.dbf", fs::copy_options::overwrite_existing);
    copy_file = Best(copy_file, copy_file_start.Elapsed());
    fs::remove(folder + "/copy.dbf");
  }

  table.SetExclusive(false);
  const Stopwatch read_start;
  table.Open();
  double checksum = 0;
  long seen = 0;
  for (table.First(); !table.Eof(); table.Next(), ++seen) {
    for (const Field& f : fields) {
      const xbase::Value v = table.GetValue(f.name);
      if (const auto* d = std::get_if<double>(&v)) {
        checksum += *d;
      } else if (const auto* s = std::get_if<std::string>(&v)) {
        checksum += static_cast<double>(s->size());
      } else if (const auto* date = std::get_if<xbase::Date>(&v)) {
        checksum += date->julian % 7;
      } else if (const auto* b = std::get_if<bool>(&v)) {
        checksum += *b ? 1 : 0;
      }
    }
  }
  const Times read = read_start.Elapsed();
  table.Close();

  std::printf("table: %ld records x %zu fields, %.0f MiB data file (checksum %.0f, %ld read)\n",
              records, fields.size(), mib, checksum, seen);
  Print("plain copy (read+write loop)", copy, nullptr, "");
  Print("plain copy with fsync", copy_sync, nullptr, "");
  Print("std::filesystem::copy_file", copy_file, nullptr, "");
  Print("append (Append, 64 SetValue, Post)", append, &copy, "copy");
  Print("close (flush, fsync, replace)", close, nullptr, "");
  const Times append_close{append.wall + close.wall, append.cpu + close.cpu};
  Print("append + close", append_close, &copy_sync, "copy with fsync");
  Print("read (First/Next, 64 GetValue)", read, &copy, "copy");
  fs::remove_all(folder);
  return 0;
}
