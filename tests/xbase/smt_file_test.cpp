// The SMT memo file on its own: block allocation, the free-run list, reuse and truncation.
#include <gtest/gtest.h>

#include <cstring>

#include "support/temp_dir.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/smt_file.h"

namespace {

using Ref = std::array<uint8_t, xbase::kMemoRefSize>;

class SmtFileTest : public ::testing::Test {
 protected:
  void Start(uint32_t block_size) {
    path_ = dir_ / "memo.smt";
    platform::File file;
    ASSERT_TRUE(file.Open(path_, platform::OpenMode::CreateNew));
    const std::vector<uint8_t> header = xbase::SmtFile::NewFileHeader(block_size);
    ASSERT_TRUE(file.WriteAt(0, header.data(), header.size()));
    smt_.Attach(std::move(file), path_, false, true);
  }
  Ref Store(const Ref& old, const std::string& text) {
    Ref out;
    smt_.Write(old.data(), std::string_view(text), out.data());
    return out;
  }
  std::string Bytes() { return testing_support::ReadFile(path_); }
  uint32_t U32(size_t offset) {
    const std::string b = Bytes();
    return xbase::ReadU32(reinterpret_cast<const uint8_t*>(b.data()) + offset);
  }
  uint16_t U16(size_t offset) {
    const std::string b = Bytes();
    return xbase::ReadU16(reinterpret_cast<const uint8_t*>(b.data()) + offset);
  }

  testing_support::TempDir dir_;
  std::string path_;
  xbase::SmtFile smt_;
  Ref none_ = [] {
    Ref r;
    r.fill(' ');
    return r;
  }();
};

TEST_F(SmtFileTest, AllocationFreeListAndReuseAsTheFormatDescribes) {
  Start(32);
  EXPECT_EQ(Bytes().size(), 512u);
  EXPECT_EQ(U32(0), 16u);  // next free block after the 512-byte header
  EXPECT_EQ(Bytes().substr(8, 8), std::string("SIxMemo\0", 8));

  const Ref hello = Store(none_, "Hello");
  EXPECT_EQ(std::string(hello.begin(), hello.end()),
            std::string("\x01\x00\x05\x00\x00\x00\x10\x00\x00\x00", 10));
  EXPECT_EQ(Bytes().size(), 517u);  // no padding after the data
  const Ref world = Store(none_, "World!");
  EXPECT_EQ(xbase::ReadU32(world.data() + 6), 17u);
  EXPECT_EQ(Bytes().size(), 550u);
  EXPECT_EQ(U32(0), 18u);

  // 40 bytes need 2 blocks: block 16 is freed and listed, the text goes to 18..19.
  const Ref rewritten = Store(hello, std::string(40, 'a'));
  EXPECT_EQ(xbase::ReadU32(rewritten.data() + 6), 18u);
  EXPECT_EQ(U32(0), 20u);
  EXPECT_EQ(U16(18), 1u);  // one free run
  EXPECT_EQ(Bytes().substr(20, 6), std::string("\x01\x00\x10\x00\x00\x00", 6));

  // A one-block text takes the free run (best fit) instead of the end.
  const Ref small = Store(none_, "klein");
  EXPECT_EQ(xbase::ReadU32(small.data() + 6), 16u);
  EXPECT_EQ(U16(18), 0u);
  EXPECT_EQ(smt_.Read(small.data(), "Test"), "klein");
  EXPECT_EQ(smt_.Read(world.data(), "Test"), "World!");
  EXPECT_EQ(smt_.Read(rewritten.data(), "Test"), std::string(40, 'a'));
}

TEST_F(SmtFileTest, FreeingAtTheEndMovesTheAppendPointBackAndTruncates) {
  Start(64);
  const Ref a = Store(none_, std::string(100, 'a'));  // blocks 8..9
  const Ref b = Store(none_, std::string(10, 'b'));   // block 10
  const Ref c = Store(none_, std::string(70, 'c'));   // blocks 11..12
  EXPECT_EQ(U32(0), 13u);
  Store(b, "");  // block 10 freed into the list; an empty text takes no block
  EXPECT_EQ(U16(18), 1u);
  // Freeing the last run also absorbs the listed run that now ends at the append point.
  Ref cleared;
  smt_.Write(c.data(), std::nullopt, cleared.data());
  EXPECT_EQ(cleared, none_);
  EXPECT_EQ(U32(0), 10u);
  EXPECT_EQ(U16(18), 0u);
  EXPECT_EQ(Bytes().size(), 640u);  // truncated to the append point
  EXPECT_EQ(smt_.Read(a.data(), "Test"), std::string(100, 'a'));
}

TEST_F(SmtFileTest, BadReferencesAndHeadersAreCorruptionErrors) {
  Start(32);
  const Ref a = Store(none_, "Text");
  struct Case {
    const char* what;
    Ref ref;
  };
  Ref beyond = a, header = a, other_type = a;
  xbase::WriteU32(beyond.data() + 6, 1000);
  xbase::WriteU32(header.data() + 6, 3);
  xbase::WriteU16(other_type.data(), 2);
  for (const Case& c :
       {Case{"beyond end", beyond}, Case{"in header", header}, Case{"value type", other_type}}) {
    try {
      smt_.Read(c.ref.data(), "von Satz 1");
      ADD_FAILURE() << c.what;
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt) << c.what;
      EXPECT_NE(std::string(e.what()).find("memo.smt"), std::string::npos) << e.what();
    }
  }
  smt_.Close();

  // Block size 0 and a short header are refused at once.
  for (const std::string& content :
       {std::string(512, '\0'), std::string("\x10\0\0\0\x20\0\0\0", 8)}) {
    testing_support::WriteFile(path_, content);
    platform::File file;
    ASSERT_TRUE(file.Open(path_, platform::OpenMode::ReadWrite));
    xbase::SmtFile smt;
    try {
      smt.Attach(std::move(file), path_, false, true);
      ADD_FAILURE() << "angenommen";
    } catch (const xbase::Error& e) {
      EXPECT_EQ(e.kind(), xbase::ErrorKind::Corrupt);
    }
  }
}

}  // namespace
