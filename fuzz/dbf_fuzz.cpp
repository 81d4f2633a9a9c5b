// Fuzz target for the table engine's file parsers: a DBF data file, its SMT memo file and its
// .lfn long-name file, read and then changed through the table component.
//
// Input layout: u32 LE length of the DBF part, u32 LE length of the SMT part, the DBF bytes,
// the SMT bytes, and the rest as the .lfn file (parts that the lengths cut short are empty;
// an empty part means no such file).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/bytes.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace {

// Kept on the heap so that it outlives the clean-up at exit.
const std::string& Folder() {
  static const std::string* folder = new std::string([] {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/vlup-dbf-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    });
    return pattern;
  }());
  return *folder;
}

void Put(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/" + name;
  if (size == 0) return;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// Reads every field of every record, deleted ones included.
void ReadAll(xbase::Table& t) {
  for (t.First(); !t.Eof(); t.Next()) {
    for (int i = 0; i < t.FieldCount(); ++i) {
      const std::string name = t.FieldName(i);
      try {
        t.GetValue(name);
        t.AsString(name);
      } catch (const xbase::Error&) {
      }
    }
    t.Deleted();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
    std::filesystem::remove(entry.path(), ec);
  }
  size_t dbf_size = 0, smt_size = 0;
  if (size >= 8) {
    dbf_size = base::ReadLe32(data);
    smt_size = base::ReadLe32(data + 4);
    data += 8;
    size -= 8;
  }
  if (dbf_size > size) dbf_size = size;
  if (smt_size > size - dbf_size) smt_size = size - dbf_size;
  Put("t.dbf", data, dbf_size);
  Put("t.smt", data + dbf_size, smt_size);
  Put("t.lfn", data + dbf_size + smt_size, size - dbf_size - smt_size);

  xbase::Environment env;
  env.Deleted = false;
  try {
    xbase::Table t(env);
    t.SetDatabaseName(Folder());
    t.SetTableName("t");
    t.Open();
    ReadAll(t);
    t.Close();

    // The writing paths on the same input: change the first record, append, pack.
    t.SetExclusive(true);
    t.Open();
    t.First();
    for (int i = 0; i < t.FieldCount(); ++i) {
      try {
        t.SetValue(t.FieldName(i), std::string("12"));
      } catch (const xbase::Error&) {
      }
    }
    t.Post();
    t.Append();
    t.Post();
    t.Delete();
    t.Pack();
    ReadAll(t);
    t.Close();
  } catch (const xbase::Error&) {
  }
  return 0;
}
