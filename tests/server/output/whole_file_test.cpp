// The file write of the Save...ToFile members: whole or not at all, mode
// and owner kept, links followed, FIFOs and devices written directly
// without hanging, and folders that take no new file written in place.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/streams.h"
#include "server/output/picture_output.h"
#include "server/output/whole_file.h"

namespace plotvane::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

std::unique_ptr<TBitmap> Picture() {
  auto b = std::make_unique<TBitmap>(24, 16);
  b->FillRect(TRect{0, 0, 12, 16}, 0x0000C0);
  return b;
}

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pv-whole-file-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Others may pass through, for the writes made by an unprivileged child.
    ::chmod(dir_.c_str(), 0755);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::all, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored))
      if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::all, ignored);
    fs::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& text, mode_t mode = 0644) {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  std::string Text(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
  }
  // The names in folder (default: the test's folder), sorted.
  std::vector<std::string> Names(const std::string& folder = {}) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? dir_ : folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }

  std::string dir_;
};

TEST_F(WholeFile, NewFileGetsTheBytesAndTheUmasksMode) {
  const mode_t mask = ::umask(022);
  WriteWholeFile(Path("new.bin"), Bytes("hello"));
  ::umask(mask);
  EXPECT_EQ(Text(Path("new.bin")), "hello");
  EXPECT_EQ(ModeOf(Path("new.bin")), 0644u);
  EXPECT_EQ(Names(), std::vector<std::string>{"new.bin"});  // no temporary file stays
  // Empty bytes make an empty file.
  WriteWholeFile(Path("empty"), {});
  EXPECT_EQ(fs::file_size(Path("empty")), 0u);
}

TEST_F(WholeFile, ReplacingKeepsModeAndOwner) {
  Put("old.png", std::string(5000, 'x'), 0640);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(Path("old.png").c_str(), 65534, 65534), 0);
  }
  WriteWholeFile(Path("old.png"), Bytes("short"));
  EXPECT_EQ(Text(Path("old.png")), "short");
  EXPECT_EQ(ModeOf(Path("old.png")), 0640u);
  if (::geteuid() == 0) {
    struct stat st {};
    ASSERT_EQ(::stat(Path("old.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"old.png"});
}

// Objects on several threads saving to one path: each rename is whole, so
// the file is one of the pictures, and no temporary file stays.
TEST_F(WholeFile, SavesFromSeveralThreadsLeaveOneWholeFile) {
  constexpr int kThreads = 8;
  std::vector<std::vector<std::uint8_t>> contents;
  for (int t = 0; t < kThreads; ++t) {
    contents.emplace_back(20000 + static_cast<std::size_t>(t) * 997, static_cast<std::uint8_t>(t));
  }
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        try {
          WriteWholeFile(Path("shared.png"), contents[static_cast<std::size_t>(t)]);
        } catch (const EFCreateError&) {
          ++failures[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  const std::vector<std::uint8_t> final = ReadWholeFile(Path("shared.png"));
  EXPECT_NE(std::find(contents.begin(), contents.end(), final), contents.end());
  EXPECT_EQ(Names(), std::vector<std::string>{"shared.png"});
}

TEST_F(WholeFile, LinksAreFollowedAndTheFileTheyNameIsReplaced) {
  ASSERT_TRUE(fs::create_directory(Path("real")));
  Put("real/chart.gif", "old", 0600);
  // A chain: an absolute link to a relative one (counted from its folder).
  fs::create_symlink("real/chart.gif", Path("relative"));
  fs::create_symlink(Path("relative"), Path("absolute"));
  WriteWholeFile(Path("absolute"), Bytes("new"));
  EXPECT_TRUE(fs::is_symlink(Path("absolute")));
  EXPECT_TRUE(fs::is_symlink(Path("relative")));
  EXPECT_EQ(Text(Path("real/chart.gif")), "new");
  EXPECT_EQ(ModeOf(Path("real/chart.gif")), 0600u);
  EXPECT_EQ(Names(Path("real")), std::vector<std::string>{"chart.gif"});
  // A link to nothing yet creates the file it names.
  fs::create_symlink("real/later.gif", Path("dangling"));
  WriteWholeFile(Path("dangling"), Bytes("made"));
  EXPECT_EQ(Text(Path("real/later.gif")), "made");
  // A loop of links fails.
  fs::create_symlink(Path("loop2"), Path("loop1"));
  fs::create_symlink(Path("loop1"), Path("loop2"));
  EXPECT_THROW(WriteWholeFile(Path("loop1"), Bytes("x")), EFCreateError);
}

TEST_F(WholeFile, UnwritableTargetsFailWithoutLeavingAFile) {
  ASSERT_TRUE(fs::create_directory(Path("folder")));
  const std::string bad[] = {Path("missing/chart.bmp"), Path("folder"), Path("folder/"), "", Path("a") + '\0' + "b",
                             Path("folder/..")};
  for (const std::string& path : bad) {
    EXPECT_THROW(WriteWholeFile(path, Bytes("x")), EFCreateError) << path;
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
  EXPECT_TRUE(Names(Path("folder")).empty());
}

TEST_F(WholeFile, SaveToFileAnswersFalseAndKeepsTheOldFile) {
  // Into a missing folder: false, and nothing is made.
  EXPECT_FALSE(TPictureEncoder::Bmp(Picture()).SaveToFile(Path("missing/chart.bmp")));
  EXPECT_FALSE(fs::exists(Path("missing")));
  // An encoder failure (an empty picture for JPEG) leaves the file as it was.
  Put("chart.jpg", "the old picture");
  EXPECT_FALSE(TPictureEncoder::Jpeg(std::make_unique<TBitmap>(), 90).SaveToFile(Path("chart.jpg")));
  EXPECT_EQ(Text(Path("chart.jpg")), "the old picture");
  EXPECT_EQ(Names(), std::vector<std::string>{"chart.jpg"});
  // And a good save replaces it.
  EXPECT_TRUE(TPictureEncoder::Jpeg(Picture(), 90).SaveToFile(Path("chart.jpg")));
  EXPECT_EQ(ReadWholeFile(Path("chart.jpg")), BitmapToJpeg(*Picture(), 90));
}

TEST_F(WholeFile, FifoWithoutAReaderIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(TPictureEncoder::Png(Picture()).SaveToFile(Path("pipe")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(WriteStallSeconds));
  struct stat st {};
  ASSERT_EQ(::lstat(Path("pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // still the FIFO, not replaced by a file
}

TEST_F(WholeFile, FifoWithAReaderGetsEveryByte) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  // More than a pipe holds, so that the writer has to wait for the reader.
  std::vector<std::uint8_t> bytes(300000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  const int reader = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::vector<std::uint8_t> received;
  std::thread drain([&] {
    ::fcntl(reader, F_SETFL, 0);  // blocking reads from here
    std::uint8_t buffer[4096];
    for (;;) {
      const ssize_t n = ::read(reader, buffer, sizeof buffer);
      if (n <= 0) break;
      received.insert(received.end(), buffer, buffer + n);
    }
  });
  WriteWholeFile(Path("pipe"), bytes);
  drain.join();
  ::close(reader);
  EXPECT_EQ(received, bytes);
}

TEST_F(WholeFile, ReaderThatGoesAwayFailsTheWriteWithoutEndingTheProcess) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  const int reader = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::thread leave([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::close(reader);
  });
  // The pipe fills, the reader closes: EPIPE, and SIGPIPE is held back.
  EXPECT_THROW(WriteWholeFile(Path("pipe"), std::vector<std::uint8_t>(1 << 20, 1)), EFCreateError);
  leave.join();
}

TEST_F(WholeFile, DevicesAreWrittenDirectly) {
  if (!fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/null";
  WriteWholeFile("/dev/null", Bytes("discarded"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  if (fs::exists("/dev/full")) {
    EXPECT_THROW(WriteWholeFile("/dev/full", Bytes("no room")), EFCreateError);
  }
}

// Folders that take no new file from the writer. As root, permissions do
// not apply, so the writes run in a child that has become "nobody".
class WholeFileWithoutFolderRights : public WholeFile {
 protected:
  // Runs write as an unprivileged user; answers whether it succeeded.
  bool Unprivileged(const std::function<void()>& write) {
    if (::geteuid() != 0) {
      try {
        write();
        return true;
      } catch (const EFCreateError&) {
        return false;
      }
    }
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      try {
        write();
        ::_exit(0);
      } catch (const EFCreateError&) {
        ::_exit(1);
      } catch (...) {
        ::_exit(2);
      }
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_LT(WEXITSTATUS(status), 2) << "the child could not run the write";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST_F(WholeFileWithoutFolderRights, AWritableFileIsRewrittenInPlace) {
  ASSERT_TRUE(fs::create_directory(Path("locked")));
  Put("locked/chart.png", std::string(4000, 'o'), 0666);
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
  EXPECT_TRUE(Unprivileged([&] { WriteWholeFile(Path("locked/chart.png"), Bytes("shorter")); }));
  EXPECT_EQ(Text(Path("locked/chart.png")), "shorter");
  EXPECT_EQ(ModeOf(Path("locked/chart.png")), 0666u);
  EXPECT_EQ(Names(Path("locked")), std::vector<std::string>{"chart.png"});
}

TEST_F(WholeFileWithoutFolderRights, AReadOnlyFileOrANewFileFailsAndNothingChanges) {
  ASSERT_TRUE(fs::create_directory(Path("locked")));
  Put("locked/chart.png", "keep me", 0444);
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
  EXPECT_FALSE(Unprivileged([&] { WriteWholeFile(Path("locked/chart.png"), Bytes("lost")); }));
  EXPECT_FALSE(Unprivileged([&] { WriteWholeFile(Path("locked/new.png"), Bytes("lost")); }));
  EXPECT_EQ(Text(Path("locked/chart.png")), "keep me");
  EXPECT_EQ(Names(Path("locked")), std::vector<std::string>{"chart.png"});
}

TEST_F(WholeFileWithoutFolderRights, AStickyFolderRefusesTheRenameSoTheFileIsRewrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
  ASSERT_TRUE(fs::create_directory(Path("shared")));
  ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
  Put("shared/chart.gif", "root's old picture", 0666);
  EXPECT_TRUE(Unprivileged([&] { WriteWholeFile(Path("shared/chart.gif"), Bytes("nobody's")); }));
  EXPECT_EQ(Text(Path("shared/chart.gif")), "nobody's");
  struct stat st {};
  ASSERT_EQ(::stat(Path("shared/chart.gif").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);  // still root's file
  EXPECT_EQ(Names(Path("shared")), std::vector<std::string>{"chart.gif"});
}

}  // namespace
}  // namespace plotvane::test
