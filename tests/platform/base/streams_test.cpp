/*
 * Exercises in-memory and file streams through their position-based reading and writing. Each read
 * or write starts at the current position and moves it, so the checks depend on the order of
 * writes, seeks and reads. Memory streams are tested for storage reuse, zero-filled gaps,
 * saturating positions and a size cap. The file tests share a fixture that gives each test its own
 * directory and removes it afterwards. Failures are told apart by exception type: open, create,
 * read and general stream errors.
 */
#include "platform/base/streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/exception.h"

namespace plotvane {
namespace {

// Large memory streams live in memory of the process's buffer pool, which
// comes as the stream before left it: each starts empty, what growing adds
// is zero, two alive at once keep their own bytes, and emptying one leaves
// it usable.
TEST(MemoryStream, PooledStorageStartsEmptyAndKeepsItsOwnBytes) {
  const std::string big(300000, 'x');
  {
    // This stream is filled with 'x' and destroyed before the next one is made, so stale bytes in
    // a reused block would show up as non-zero after SetSize.
    TMemoryStream first;
    first.WriteBuffer(big.data(), big.size());
    EXPECT_EQ(first.Size(), static_cast<std::int64_t>(big.size()));
  }
  TMemoryStream again;
  EXPECT_EQ(again.Size(), 0);
  EXPECT_EQ(again.Position(), 0);
  again.SetSize(static_cast<std::int64_t>(big.size()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.Memory()), big.size()), std::string(big.size(), '\0'));
  again.SetSize(0);
  again.WriteBuffer("abc", 3);
  {
    TMemoryStream nested, other;
    // Reserving capacity leaves the size at 0. Both streams are then filled while alive together,
    // so the "zz" patch in one would show in the other if they shared storage.
    nested.SetCapacity(static_cast<std::int64_t>(big.size()));
    EXPECT_EQ(nested.Size(), 0);
    nested.WriteBuffer(big.data(), big.size());
    other.WriteBuffer(big.data(), big.size());
    nested.SetPosition(0);
    nested.WriteBuffer("zz", 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(nested.Memory()), 3), "zzx");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(other.Memory()), 3), "xxx");
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.Memory()), 3), "abc");
  // Grown, sought back and patched, as writers do; a write past the end
  // leaves zeros in the gap.
  again.WriteBuffer(big.data(), big.size());
  again.SetPosition(1);
  again.WriteBuffer("B", 1);
  ASSERT_EQ(again.Size(), static_cast<std::int64_t>(big.size() + 3));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.Memory()), 4), "aBcx");
  again.SetPosition(again.Size() + 100000);
  again.WriteBuffer("e", 1);
  // The size was 300003, so 'e' lands at index 400003 after a gap of 100000 zero bytes, and the
  // size becomes 400004.
  ASSERT_EQ(again.Size(), static_cast<std::int64_t>(big.size() + 3 + 100001));
  EXPECT_EQ(again.Memory()[big.size() + 3], 0);
  EXPECT_EQ(again.Memory()[big.size() + 3 + 99999], 0);
  EXPECT_EQ(again.Bytes().back(), 'e');
  again.Clear();
  EXPECT_EQ(again.Size(), 0);
  again.WriteBuffer("d", 1);
  EXPECT_EQ(again.Size(), 1);
  EXPECT_EQ(again.Memory()[0], 'd');
}

class FileStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pv_streams_XXXXXX";
    // mkdtemp replaces the X's in place, which is why the pattern is a writable array.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST(MemoryStream, ReadWriteSeek) {
  TMemoryStream s;
  s.WriteBuffer("hello", 5);
  EXPECT_EQ(s.Size(), 5);
  EXPECT_EQ(s.Position(), 5);
  s.SetPosition(1);
  char buf[8] = {};
  // Position 1 of 5 leaves four bytes, so a read of 8 comes back short; the zeroed buffer ends the
  // text for the comparison.
  EXPECT_EQ(s.Read(buf, 8), 4u);
  EXPECT_STREQ(buf, "ello");
  EXPECT_EQ(s.Read(buf, 8), 0u);
  EXPECT_THROW(s.ReadBuffer(buf, 1), EReadError);
  // Writing past the end fills the gap with zeros.
  s.Seek(2, soEnd);
  s.WriteBuffer("!", 1);
  // Seeking 2 past the end of 5 bytes puts the write at index 7, with indexes 5 and 6 as the gap.
  EXPECT_EQ(s.Size(), 8);
  EXPECT_EQ(s.Memory()[6], 0);
  // Positions outside the data read nothing and never wrap.
  s.Seek(-100, soBeginning);
  EXPECT_EQ(s.Read(buf, 1), 0u);
  s.Seek(std::numeric_limits<std::int64_t>::max(), soBeginning);
  s.Seek(10, soCurrent);
  // Adding 10 to the largest position saturates instead of wrapping to a negative one.
  EXPECT_EQ(s.Position(), std::numeric_limits<std::int64_t>::max());
  EXPECT_THROW(s.WriteBuffer("x", 1), EStreamError);
  s.SetSize(2);
  // Shrinking pulls a position beyond the new end back to that end.
  EXPECT_EQ(s.Position(), 2);
}

TEST(MemoryStream, RefusesHugeSizes) {
  TMemoryStream s;
  EXPECT_THROW(s.SetSize(MaxMemoryStreamSize + 1), EStreamError);
  s.SetPosition(MaxMemoryStreamSize);
  // Seeking to the cap is allowed; the one-byte write would pass it and must throw without growing
  // the stream.
  EXPECT_THROW(s.WriteBuffer("x", 1), EStreamError);
  EXPECT_EQ(s.Size(), 0);
}

TEST(MemoryStream, CopyFrom) {
  TMemoryStream a;
  a.WriteBuffer("abcdef", 6);
  TMemoryStream b;
  // A count of 0 copies the whole source from its start, although its position stands at the end
  // after the write.
  EXPECT_EQ(b.CopyFrom(a, 0), 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Memory()), 6), "abcdef");
  a.SetPosition(4);
  // Two bytes remain after position 4, so asking for three throws.
  EXPECT_THROW(b.CopyFrom(a, 3), EReadError);
}

TEST_F(FileStreams, FilesAreWrittenWholeAndReadBack) {
  TMemoryStream s;
  s.WriteBuffer("chart", 5);
  s.SaveToFile(Path("a.bin"));
  TMemoryStream r;
  r.LoadFromFile(Path("a.bin"));
  EXPECT_EQ(r.Size(), 5);
  EXPECT_EQ(std::memcmp(r.Memory(), "chart", 5), 0);
  // Overwriting keeps no temporary file beside the target.
  s.SaveToFile(Path("a.bin"));
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1);

  TFileStream f(Path("b.bin"), fmCreate);
  f.WriteBuffer("12345", 5);
  f.SetPosition(1);
  char buf[4] = {};
  f.ReadBuffer(buf, 3);
  EXPECT_STREQ(buf, "234");
  EXPECT_EQ(f.Size(), 5);
}

TEST_F(FileStreams, FailuresAreReportedAndLeaveNothingBehind) {
  EXPECT_THROW(TFileStream(Path("missing"), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(Path("no/dir/file"), fmCreate), EFCreateError);
  EXPECT_THROW(TFileStream(dir_, fmOpenRead), EFOpenError);
  EXPECT_THROW(WriteFileAtomically(Path("no/dir/file"), "x", 1), EFCreateError);
  EXPECT_THROW(WriteFileAtomically(dir_, "x", 1), EFCreateError);  // a directory stays
  EXPECT_TRUE(std::filesystem::is_directory(dir_));
  TMemoryStream s;
  EXPECT_THROW(s.LoadFromFile(Path("missing")), EFOpenError);
  {
    TFileStream big(Path("big"), fmCreate);
    big.SetSize(1000);
  }
  // A limit one byte below the file's 1000 bytes refuses the read.
  EXPECT_THROW(ReadWholeFile(Path("big"), 999), EStreamError);
}

}  // namespace
}  // namespace plotvane
