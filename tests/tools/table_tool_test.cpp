// vlup-table as a program: info and dump of a fixture copy against its expected.json, check
// clean on good index files and failing on a damaged leaf, and its answers to wrong calls.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/json_reader.h"
#include "support/temp_dir.h"
#include "xbase/table.h"

namespace {

using testing_support::JsonValue;

// The status stays -1 when the command could not be started or did not end by a normal exit, so it
// can't be mistaken for the 0, 1 or 2 the tests expect.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool through the shell. The arguments are pasted into the command line as they stand,
// so callers pass paths through Quoted. The pipe carries standard output only, which is why
// standard error goes to a file in a temporary folder and is read back before that folder's object
// goes out of scope.
Result RunTool(const std::string& arguments) {
  testing_support::TempDir temp;
  const std::string command = std::string(VLUP_BINARY_DIR) + "/tools/vlup-table " + arguments +
                              " 2> '" + (temp / "err.txt") + "'";
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not the exit code: the code has to be unpacked, and only after a
  // normal exit does it mean anything.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = testing_support::ReadFile(temp / "err.txt");
  return r;
}

// Single quotes keep blanks and dollar signs in a path from the shell; the path itself must not
// contain a single quote, which would end the quoting early.
std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

JsonValue Expected(const std::string& set) {
  return JsonValue::Parse(
      testing_support::ReadFile(testing_support::FixtureDir(set) + "/expected.json"));
}

TEST(TableTool, InfoShowsHeaderFieldsAndTags) {
  for (const std::string set : {"mixed", "many", "empty"}) {
    SCOPED_TRACE(set);
    testing_support::TempDir dir;
    testing_support::CopyFixture(set, dir.path());
    const Result r = RunTool("info " + Quoted(dir / (set + ".dbf")));
    ASSERT_EQ(r.status, 0) << r.err;
    const JsonValue info = JsonValue::Parse(r.out);
    const JsonValue want = Expected(set);

    const JsonValue& header = info["header"];
    EXPECT_EQ(header["version"].AsInt(), want["header"]["version"].AsInt());
    EXPECT_EQ(header["record_count"].AsInt(), want["header"]["record_count"].AsInt());
    EXPECT_EQ(header["header_length"].AsInt(), want["header"]["header_length"].AsInt());
    EXPECT_EQ(header["record_length"].AsInt(), want["header"]["record_length"].AsInt());
    EXPECT_EQ(header["flags"].AsInt(), 1);  // "0x01" in expected.json: a production index
    EXPECT_EQ(header["last_update"].AsString(), want["header"]["last_update"].AsString());

    const auto& fields = info["fields"].AsArray();
    const auto& want_fields = want["fields"].AsArray();
    // Has to stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(fields.size(), want_fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(fields[i]["name"].AsString(), want_fields[i]["name"].AsString());
      EXPECT_EQ(fields[i]["type"].AsString(), want_fields[i]["type"].AsString());
      // The tool's output and expected.json name some members differently: width against length
      // here, key_length against key_size for the tags.
      EXPECT_EQ(fields[i]["width"].AsInt(), want_fields[i]["length"].AsInt());
      EXPECT_EQ(fields[i]["decimals"].AsInt(), want_fields[i]["decimals"].AsInt());
    }

    const auto& tags = info["tags"].AsArray();
    const auto& want_tags = want["index"]["tags"].AsArray();
    ASSERT_EQ(tags.size(), want_tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
      for (const char* member : {"name", "key", "for", "key_type"}) {
        EXPECT_EQ(tags[i][member].AsString(), want_tags[i][member].AsString()) << member;
      }
      EXPECT_EQ(tags[i]["descending"].AsBool(), want_tags[i]["descending"].AsBool());
      EXPECT_EQ(tags[i]["unique"].AsBool(), want_tags[i]["unique"].AsBool());
      EXPECT_EQ(tags[i]["key_length"].AsInt(), want_tags[i]["key_size"].AsInt());
    }
  }
}

TEST(TableTool, DumpWritesEveryRecordAsOneJsonLine) {
  testing_support::TempDir dir;
  testing_support::CopyFixture("mixed", dir.path());
  const std::string before = testing_support::ReadFile(dir / "mixed.dbf");
  const Result r = RunTool("dump " + Quoted(dir / "mixed.dbf"));
  ASSERT_EQ(r.status, 0) << r.err;
  const JsonValue expected = Expected("mixed");
  const auto& records = expected["records"].AsArray();
  std::istringstream lines(r.out);
  std::string line;
  size_t i = 0;
  // The counter outlives the loop so that both directions are caught: a line too many stops at
  // ASSERT_LT before records[i] is read, and a line too few shows in the final comparison of i
  // with the record count.
  for (; std::getline(lines, line); ++i) {
    ASSERT_LT(i, records.size());
    const JsonValue got = JsonValue::Parse(line);
    EXPECT_EQ(got["recno"].AsInt(), records[i]["recno"].AsInt());
    EXPECT_EQ(got["deleted"].AsBool(), records[i]["deleted"].AsBool());
    for (const auto& [name, value] : records[i]["values"].members()) {
      std::string want = value.AsString();
      // For "ABEL  " the last non-blank is at 3, so erase(4) leaves "ABEL". For a text of blanks
      // only, npos + 1 wraps to 0 and everything is erased.
      if (name == "NAME") want.erase(want.find_last_not_of(' ') + 1);  // text without blanks
      EXPECT_EQ(got["values"][name].AsString(), want) << "Satz " << i + 1 << ", " << name;
    }
  }
  EXPECT_EQ(i, records.size());
  EXPECT_EQ(testing_support::ReadFile(dir / "mixed.dbf"), before);  // nothing written
}

TEST(TableTool, CheckIsCleanOnGoodIndexesAndFailsOnADamagedLeaf) {
  testing_support::TempDir dir;
  testing_support::CopyFixture("mixed", dir.path());
  const std::string table = Quoted(dir / "mixed.dbf");
  Result r = RunTool("check --bytefolge " + table);  // the fixture engine's plain byte order
  EXPECT_EQ(r.status, 0) << r.out << r.err;

  // The first key of tag NAMEU ("ABEL", in its root leaf) becomes "ZBEL".
  const JsonValue expected = Expected("mixed");
  const JsonValue& nameu = expected["index"]["tags"].AsArray()[0];
  ASSERT_EQ(nameu["name"].AsString(), "NAMEU");
  // The root_page value serves directly as a byte offset into the index file, without multiplying
  // by a page size.
  const size_t leaf = static_cast<size_t>(nameu["tag_header"]["root_page"].AsInt());
  std::string nsx = testing_support::ReadFile(dir / "mixed.nsx");
  // The cast keeps a byte above 127 from turning into a huge size_t where char is signed.
  const size_t recno_width = static_cast<unsigned char>(nsx[leaf + 1]);
  // The key text starts behind the record number, whose width varies by file: with a width of 2 it
  // is at leaf + 10, with 3 at leaf + 11.
  const size_t first_key_byte = leaf + 6 + recno_width + 2;
  // Proves the computed offset before anything is overwritten; at a wrong offset the test would
  // damage some other part of the index.
  ASSERT_EQ(nsx[first_key_byte], 'A');
  nsx[first_key_byte] = 'Z';
  testing_support::WriteFile(dir / "mixed.nsx", nsx);

  r = RunTool("check --bytefolge " + table);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Tag NAMEU"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Tag ACTIVE"), std::string::npos) << r.out;  // the other tags are fine
  EXPECT_EQ(testing_support::ReadFile(dir / "mixed.nsx"), nsx);     // check repairs nothing
}

// Tags that the engine wrote itself check clean in the updater's own (German) order.
TEST(TableTool, CheckIsCleanOnTagsWrittenByTheEngine) {
  testing_support::TempDir dir;
  {
    // The inner block destroys the table and then its environment before the tool opens the same
    // files from its own process.
    xbase::Environment env;
    xbase::Table t(env);
    t.CreateNew(dir / "nummern", xbase::kDriverNsx, 1);
    t.CreateField("NR", "N", 5, 0);
    t.CreateExec();
    t.SetDatabaseName(dir.path());
    t.SetTableName("nummern");
    t.Open();
    for (int i = 0; i < 50; ++i) {
      t.Append();
      // As 101 is prime, the 50 values are all different, and they come out of order (0, 37, 74,
      // 10, 47), so the tags' order differs from the record order.
      t.SetValue("NR", static_cast<double>((i * 37) % 101));
      t.Post();
    }
    // One tag has a text key and a condition, the other the bare number and none. str pads on the
    // left, so "   37" sorts before "  100" as the numbers do.
    t.IndexTag("", "NR", "str(NR,5)", 0, false, ".not. DELETED()");
    t.IndexTag("", "NRAB", "NR", 0, true, "");
  }
  const Result r = RunTool("check " + Quoted(dir / "nummern.dbf"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("2 Tags"), std::string::npos) << r.out;
}

TEST(TableTool, WrongCallsAndMissingTablesExitWithTwo) {
  testing_support::TempDir dir;
  // The test creates none of the named files, yet the expected messages concern the parameters: a
  // wrong call has to be turned down on its parameters, not on a missing table.
  const struct {
    const char* arguments;
    const char* message;
  } kCalls[] = {
      {"", "zu wenige Parameter"},
      {"info", "zu wenige Parameter"},
      {"zeigen x.dbf", "unbekannter Parameter"},
      {"info a.dbf b.dbf", "unbekannter Parameter"},
      {"check --schnell x.dbf", "unbekannter Parameter"},
  };
  for (const auto& call : kCalls) {
    const Result r = RunTool(call.arguments);
    EXPECT_EQ(r.status, 2) << call.arguments;
    EXPECT_NE(r.err.find(call.message), std::string::npos) << call.arguments << ": " << r.err;
  }
  // A table that can't be found gives 2 like a wrong call, which keeps it apart from the 1 that
  // check returns for a damaged index.
  const Result missing = RunTool("info " + Quoted(dir / "fehlt.dbf"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("existiert nicht"), std::string::npos) << missing.err;
  // Help that was asked for is a success, and its text is expected on standard output, unlike the
  // messages above.
  const Result help = RunTool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Aufruf: vlup-table info|dump|check"), std::string::npos);
}

}  // namespace
