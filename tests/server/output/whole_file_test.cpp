// The file write of the Save...ToFile members: whole or not at all, mode
// and owner kept, links followed, FIFOs and devices written directly
// without hanging, and folders that take no new file written in place.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/streams.h"
#include "server/output/picture_output.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/unnamed_file.h"
#include "server/output/whole_file.h"
#include "tests/support/kill_points.h"
#include "tests/support/unprivileged.h"

namespace plotvane::test {
namespace {

namespace fs = std::filesystem;

// A group of the tests' own that the unprivileged child is given as a
// supplementary group.
constexpr gid_t kHelperGroup = 54321;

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
  // As root: "shared", sticky and writable by every account; "owned", the
  // same but nobody's; "plain", writable by every account, not sticky.
  void MakeSharedFolders() {
    for (const char* folder : {"shared", "owned", "plain"}) ASSERT_TRUE(fs::create_directory(Path(folder)));
    ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
    ASSERT_EQ(::chown(Path("owned").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(Path("owned").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(Path("plain").c_str(), 0777), 0);
  }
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
    ASSERT_EQ(::chown(Path("old.png").c_str(), kNobody, kNobody), 0);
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
  EXPECT_THROW(WriteWholeFile(Path("loop1/chart.gif"), Bytes("x")), EFCreateError);
}

// Links in the folder parts of a path are followed as the kernel follows
// them: relative ones from the link's folder, absolute ones from the root,
// ".." after a link to the parent of the folder it named, and at most 40
// links in all.
TEST_F(WholeFile, FolderLinksOnThePathAreFollowedAsTheKernelFollowsThem) {
  ASSERT_TRUE(fs::create_directories(Path("real/deep")));
  fs::create_symlink("real/deep", Path("relative"));
  fs::create_symlink(Path("real/deep"), Path("absolute"));
  ASSERT_TRUE(fs::create_directory(Path("sub")));
  fs::create_symlink("../relative", Path("sub/up"));  // a link through a link
  struct Case {
    const char* path;
    const char* written;
  };
  const Case cases[] = {
      {"relative/a.png", "real/deep/a.png"},
      {"absolute/b.png", "real/deep/b.png"},
      {"sub/up/c.png", "real/deep/c.png"},
      {"relative/../d.png", "real/d.png"},
      {"sub/up/./../../e.png", "e.png"},
      {"sub/../relative//f.png", "real/deep/f.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WriteWholeFile(Path(c.path), Bytes(c.path));
    EXPECT_EQ(Text(Path(c.written)), c.path);
  }
  EXPECT_TRUE(fs::is_symlink(Path("relative")));
  EXPECT_TRUE(fs::is_symlink(Path("sub/up")));
  // A chain of 40 links to the folder is followed, one more is refused, as
  // the kernel refuses it.
  std::string next = Path("real");
  for (int i = 40; i >= 0; --i) {
    const std::string link = Path("chain" + std::to_string(i));
    fs::create_symlink(next, link);
    next = link;
  }
  WriteWholeFile(Path("chain1/g.png"), Bytes("40 links"));
  EXPECT_EQ(Text(Path("real/g.png")), "40 links");
  EXPECT_TRUE(std::ifstream(Path("chain1/g.png")).good());
  EXPECT_FALSE(std::ifstream(Path("chain0/g.png")).good());  // the kernel's limit
  try {
    WriteWholeFile(Path("chain0/h.png"), Bytes("41 links"));
    ADD_FAILURE() << "41 links were followed";
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find(std::error_code(ELOOP, std::generic_category()).message()), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(fs::exists(Path("real/h.png")));
  // A file where a folder should be.
  EXPECT_THROW(WriteWholeFile(Path("e.png/x.png"), Bytes("x")), EFCreateError);
}

// As root, in a sticky folder that every account may write, a link that
// another account planted there is not followed (as the kernel's guard
// fs.protected_symlinks would not): it could name a private file, or a new
// file where none should be. Links of the writer itself or of the folder's
// owner, and links in other folders, are followed as before.
TEST_F(WholeFile, LinksPlantedInASharedFolderAreNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, and another account to plant the links";
  if (!ChildCanBecomeNobody()) GTEST_SKIP() << "a child cannot become nobody here";
  ASSERT_TRUE(fs::create_directory(Path("private")));
  Put("private/file", "private bytes", 0600);
  MakeSharedFolders();
  ASSERT_TRUE(PlantLinkAsNobody(Path("private/file"), Path("shared/chart.png")));
  ASSERT_TRUE(PlantLinkAsNobody(Path("private/made"), Path("shared/dangling.png")));
  ASSERT_TRUE(PlantLinkAsNobody(Path("private/by-owner"), Path("owned/chart.png")));
  ASSERT_TRUE(PlantLinkAsNobody(Path("private/by-plain"), Path("plain/chart.png")));
  ASSERT_EQ(::symlink(Path("private/own").c_str(), Path("shared/own.png").c_str()), 0);

  struct Case {
    const char* link;
    const char* named;  // the file the link names
    bool followed;
  };
  const Case cases[] = {
      {"shared/chart.png", "private/file", false},
      {"shared/dangling.png", "private/made", false},
      {"shared/own.png", "private/own", true},
      {"owned/chart.png", "private/by-owner", true},
      {"plain/chart.png", "private/by-plain", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const bool saved = TPictureEncoder::Png(Picture()).SaveToFile(Path(c.link));
    EXPECT_EQ(saved, c.followed);
    EXPECT_TRUE(fs::is_symlink(Path(c.link)));  // the link itself stays as it was
    if (c.followed) {
      EXPECT_EQ(ReadWholeFile(Path(c.named)), BitmapToPng(*Picture()));
    }
  }
  EXPECT_THROW(WriteWholeFile(Path("shared/chart.png"), Bytes("x")), EFCreateError);
  EXPECT_EQ(Text(Path("private/file")), "private bytes");
  EXPECT_FALSE(fs::exists(Path("private/made")));
  EXPECT_EQ(Names(Path("shared")), (std::vector<std::string>{"chart.png", "dangling.png", "own.png"}));
}

// The same guard for links in the folder parts of a path: root saving to
// shared/charts/config.txt, where another account made shared/charts a link
// to a private folder, would otherwise replace (or make) a file there.
TEST_F(WholeFile, FolderLinksPlantedInASharedFolderAreNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, and another account to plant the links";
  if (!ChildCanBecomeNobody()) GTEST_SKIP() << "a child cannot become nobody here";
  ASSERT_TRUE(fs::create_directories(Path("private/inner")));
  Put("private/config.txt", "private bytes", 0600);
  MakeSharedFolders();
  ASSERT_TRUE(PlantLinkAsNobody(Path("private"), Path("shared/charts")));
  ASSERT_TRUE(PlantLinkAsNobody("../private", Path("shared/relative")));
  ASSERT_TRUE(PlantLinkAsNobody(Path("private/inner"), Path("owned/charts")));
  ASSERT_TRUE(PlantLinkAsNobody(Path("private/inner"), Path("plain/charts")));
  ASSERT_EQ(::symlink(Path("private/inner").c_str(), Path("shared/own").c_str()), 0);
  // The writer's own link elsewhere, leading to the planted one.
  ASSERT_EQ(::symlink(Path("shared/charts").c_str(), Path("mine").c_str()), 0);

  struct Case {
    const char* path;
    const char* written;  // the file the save makes, or nullptr: refused
  };
  const Case cases[] = {
      {"shared/charts/config.txt", nullptr},
      {"shared/charts/new.png", nullptr},
      {"shared/relative/config.txt", nullptr},
      {"shared/charts/inner/../config.txt", nullptr},
      {"mine/config.txt", nullptr},
      {"shared/own/a.png", "private/inner/a.png"},
      {"owned/charts/b.png", "private/inner/b.png"},
      {"plain/charts/c.png", "private/inner/c.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const bool saved = TPictureEncoder::Png(Picture()).SaveToFile(Path(c.path));
    EXPECT_EQ(saved, c.written != nullptr);
    if (c.written) {
      EXPECT_EQ(ReadWholeFile(Path(c.written)), BitmapToPng(*Picture()));
    }
  }
  EXPECT_EQ(Text(Path("private/config.txt")), "private bytes");
  EXPECT_EQ(ModeOf(Path("private/config.txt")), 0600u);
  EXPECT_EQ(Names(Path("private")), (std::vector<std::string>{"config.txt", "inner"}));
  EXPECT_EQ(Names(Path("private/inner")), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
  EXPECT_EQ(Names(Path("shared")), (std::vector<std::string>{"charts", "own", "relative"}));
}

// A process killed (SIGKILL) at any point of a large save leaves the target
// whole, old or new, and no other file; only between naming the new file
// and renaming it over the target may it leave that file, whole. The child
// is killed at every system-call stop of the save in turn (under ptrace),
// so no point depends on timing.
TEST_F(WholeFile, AProcessKilledAnywhereInASaveLeavesOnlyTheWholeTarget) {
  {
    const FileDescriptor folder(::open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder);
    const FileDescriptor probe(OpenUnnamedFile(folder.Get()));
    if (!probe && UnnamedFilesUnsupported(errno)) GTEST_SKIP() << dir_ << " has no unnamed files: named ones are used";
  }
  const std::string target = Path("chart.bmp");
  const std::vector<std::uint8_t> oldBytes(3 * 1024 * 1024 + 17, 'o');
  std::vector<std::uint8_t> newBytes(4 * 1024 * 1024 + 5);
  for (std::size_t i = 0; i < newBytes.size(); ++i) newBytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 12));
  auto putOld = [&] {
    std::ofstream(target, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(oldBytes.data()), static_cast<std::streamsize>(oldBytes.size()));
  };
  auto save = [&] {
    try {
      WriteWholeFile(target, newBytes);
    } catch (...) {
      ::_exit(1);
    }
  };
  putOld();
  const KillPointRun whole = RunKilledAt(save, std::nullopt);
  if (!whole.Traced) GTEST_SKIP() << "the system refuses ptrace here";
  ASSERT_EQ(ReadWholeFile(target), newBytes);
  ASSERT_GT(whole.Stops, 10);
  int killed = 0, leftBehind = 0;
  bool callsKnown = true;
  for (long stop = 0; stop < whole.Stops; ++stop) {
    SCOPED_TRACE("killed at stop " + std::to_string(stop) + " of " + std::to_string(whole.Stops));
    putOld();
    const KillPointRun run = RunKilledAt(save, stop);
    ASSERT_TRUE(run.Traced);
    killed += run.Killed;
    callsKnown &= !run.Calls.empty();
    const std::vector<std::uint8_t> now = ReadWholeFile(target);
    EXPECT_TRUE(now == oldBytes || now == newBytes) << "a torn target of " << now.size() << " bytes";
    for (const std::string& name : Names()) {
      if (name == "chart.bmp") continue;
      ++leftBehind;
      EXPECT_TRUE(KilledBetweenNamingAndRenaming(run)) << name << " was left behind elsewhere";
      EXPECT_EQ(ReadWholeFile(Path(name)), newBytes) << name << " was left behind and is not whole";
      fs::remove(Path(name));
    }
  }
  EXPECT_GT(killed, whole.Stops / 2);
  // Where the calls are not told, the stops: the instant spans two.
  if (!callsKnown) {
    EXPECT_LE(leftBehind, 2) << "files were left behind at more points than the one between naming and renaming";
  }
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
  EXPECT_FALSE(TPictureEncoder::Png(Picture()).SaveToFile(Path("pipe")));
  // Refused when opening (no reader), not after waiting out a stall.
  try {
    WriteWholeFile(Path("pipe"), Bytes("x"));
    ADD_FAILURE() << "written into a FIFO without a reader";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + Path("pipe") + "\". " + std::error_code(ENXIO, std::generic_category()).message());
  }
  struct stat st {};
  ASSERT_EQ(::lstat(Path("pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // still the FIFO, not replaced by a file
}

// How long a test waits for the other end of a FIFO: far beyond what a
// loaded two-core machine needs, so only a real hang reaches it.
constexpr int kPipeWaitMs = 120 * 1000;

// Reads a FIFO from a thread of its own until its writers have come and
// gone. A FIFO that no writer has opened yet reads as empty, so a plain read
// could end before the writer starts; poll instead waits for data or for a
// writer's close (on Linux a read end opened earlier reports no hang-up until
// a writer has come). Finish() makes sure a writer has come, then joins.
class FifoDrain {
 public:
  explicit FifoDrain(int reader) : reader_(reader), thread_([this] { Run(); }) {}
  FifoDrain(const FifoDrain&) = delete;
  FifoDrain& operator=(const FifoDrain&) = delete;
  ~FifoDrain() { Finish(""); }

  // Opens and closes a writer of its own, so that the drain ends even when
  // the writer under test never opened the FIFO, and joins the thread.
  void Finish(const std::string& path) {
    if (!thread_.joinable()) return;
    if (!path.empty()) {
      const int nudge = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (nudge >= 0) ::close(nudge);
    }
    thread_.join();
  }
  const std::vector<std::uint8_t>& Received() const { return received_; }
  // Empty, or why the drain stopped before the writers' end.
  const std::string& Problem() const { return problem_; }

 private:
  void Run() {
    std::uint8_t buffer[4096];
    for (;;) {
      pollfd ready{reader_, POLLIN, 0};
      const int polled = ::poll(&ready, 1, kPipeWaitMs);
      if (polled < 0 && errno == EINTR) continue;
      if (polled == 0) {
        problem_ = "no bytes and no end of the writer within " + std::to_string(kPipeWaitMs / 1000) + " s";
        return;
      }
      if (polled < 0) {
        problem_ = std::string("poll failed: ") + std::strerror(errno);
        return;
      }
      const ssize_t n = ::read(reader_, buffer, sizeof buffer);
      if (n == 0) return;  // every writer has closed
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        problem_ = std::string("read failed: ") + std::strerror(errno);
        return;
      }
      received_.insert(received_.end(), buffer, buffer + n);
    }
  }

  int reader_;
  std::vector<std::uint8_t> received_;
  std::string problem_;
  std::thread thread_;  // last: starts once the members above are made
};

TEST_F(WholeFile, FifoWithAReaderGetsEveryByte) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  // More than a pipe holds, so that the writer has to wait for the reader.
  std::vector<std::uint8_t> bytes(300000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  const int reader = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string failure;
  {
    FifoDrain drain(reader);
    try {
      WriteWholeFile(Path("pipe"), bytes);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    drain.Finish(Path("pipe"));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(drain.Problem(), "");
    EXPECT_EQ(drain.Received().size(), bytes.size());
    EXPECT_TRUE(drain.Received() == bytes);
  }
  ::close(reader);
}

TEST_F(WholeFile, ReaderThatGoesAwayFailsTheWriteWithoutEndingTheProcess) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  const int reader = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string waited;
  // The reader goes away once the writer's first bytes are in the pipe, so
  // that the write is under way: the pipe holds far less than the write.
  std::thread leave([&] {
    pollfd ready{reader, POLLIN, 0};
    int polled;
    do {
      polled = ::poll(&ready, 1, kPipeWaitMs);
    } while (polled < 0 && errno == EINTR);
    if (polled <= 0) waited = "no bytes from the writer within " + std::to_string(kPipeWaitMs / 1000) + " s";
    ::close(reader);
  });
  // The pipe fills, the reader closes: EPIPE, and SIGPIPE is held back.
  try {
    WriteWholeFile(Path("pipe"), std::vector<std::uint8_t>(1 << 20, 1));
    ADD_FAILURE() << "the write succeeded without its reader";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + Path("pipe") + "\". " + std::error_code(EPIPE, std::generic_category()).message());
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  // Should the writer not have come, a writer of our own ends the wait.
  if (const int nudge = ::open(Path("pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); nudge >= 0) ::close(nudge);
  leave.join();
  EXPECT_EQ(waited, "");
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
  void SetUp() override {
    WholeFile::SetUp();
    if (::geteuid() == 0 && !ChildCanBecomeNobody()) GTEST_SKIP() << "a child cannot become nobody here";
  }

  // Runs write as an unprivileged user (with groups as its supplementary
  // groups); answers whether it succeeded.
  bool Unprivileged(const std::function<void()>& write, const std::vector<gid_t>& groups = {}) {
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
      if (!BecomeNobody(groups)) ::_exit(3);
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

// A folder the writer owns allows the rename over any file in it, so the
// file's own permission has to be asked: a file the writer may not write is
// refused and stays as it was, its owner and mode too; one that its groups
// may write is replaced as before.
TEST_F(WholeFileWithoutFolderRights, FilesTheWriterMayNotWriteAreRefusedInItsOwnFolder) {
  const bool root = ::geteuid() == 0;
  ASSERT_TRUE(fs::create_directory(Path("mine")));
  if (root) {
    ASSERT_EQ(::chown(Path("mine").c_str(), kNobody, kNobody), 0);
  }
  struct Case {
    const char* name;
    mode_t mode;
    bool othersFile;  // made root's (needs root), else the writer's own
    gid_t group;
    bool written;
  };
  const Case cases[] = {
      {"own-444.png", 0444, false, kNobody, false},
      {"root-444.png", 0444, true, 0, false},
      {"root-644.png", 0644, true, 0, false},
      {"root-664-other-group.png", 0664, true, kHelperGroup + 1, false},
      {"root-664-writers-group.png", 0664, true, kHelperGroup, true},
  };
  for (const Case& c : cases) {
    if (c.othersFile && !root) continue;
    SCOPED_TRACE(c.name);
    const std::string path = Path(std::string("mine/") + c.name);
    Put(std::string("mine/") + c.name, "the old picture", c.mode);
    if (root) {
      ASSERT_EQ(::chown(path.c_str(), c.othersFile ? 0 : kNobody, c.othersFile ? c.group : kNobody), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const bool saved = Unprivileged(
        [&] {
          if (!TPictureEncoder::Png(Picture()).SaveToFile(path)) throw EFCreateError("refused");
        },
        {kHelperGroup});
    EXPECT_EQ(saved, c.written);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (c.written) {
      EXPECT_EQ(ReadWholeFile(path), BitmapToPng(*Picture()));
    } else {
      EXPECT_EQ(Text(path), "the old picture");
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
    }
  }
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    if (!c.othersFile || root) expected.emplace_back(c.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(Path("mine")), expected);  // no temporary file stays
  if (!root) GTEST_SKIP() << "files of another account can only be made as root: only the writer's own file was tried";
}

// A file the writer may write but not read, in a folder that takes no new
// file, would have to be rewritten in place without its old bytes kept: a
// write failing part-way (here under a file-size limit, SIGXFSZ ignored)
// would leave it torn. Such a save is refused before anything is written,
// whether or not it would pass the limit.
TEST_F(WholeFileWithoutFolderRights, AWriteOnlyFileIsRefusedBeforeAnythingIsWritten) {
  ASSERT_TRUE(fs::create_directory(Path("locked")));
  const std::string old(20 * 1024, 'o');
  Put("locked/chart.bmp", old, 0222);
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    if (::geteuid() == 0 && !BecomeNobody()) ::_exit(100);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(101);
    limit.rlim_cur = 10 * 1024;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(102);
    auto large = std::make_unique<TBitmap>(600, 400);
    int answeredTrue = 0;
    if (TPictureEncoder::Bmp(std::move(large)).SaveToFile(Path("locked/chart.bmp"))) answeredTrue |= 1;
    try {
      WriteWholeFile(Path("locked/chart.bmp"), Bytes("small enough"));
      answeredTrue |= 2;
    } catch (const EFCreateError&) {
    }
    ::_exit(answeredTrue);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "the child was ended by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_LT(WEXITSTATUS(status), 100) << "the child could not set itself up";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that answered true (bit per save)";
  ASSERT_EQ(::chmod(Path("locked/chart.bmp").c_str(), 0644), 0);
  EXPECT_EQ(Text(Path("locked/chart.bmp")), old);
  EXPECT_EQ(Names(Path("locked")), std::vector<std::string>{"chart.bmp"});
}

// Under a file-size limit a save that would pass it answers false; the
// process goes on (no SIGXFSZ ends it) and no temporary file stays, on the
// road through a temporary file and on the road that writes in place. The
// limit is set in a child process only, which reports through its status.
TEST_F(WholeFileWithoutFolderRights, AFileSizeLimitFailsTheSaveAndTheProcessGoesOn) {
  ASSERT_TRUE(fs::create_directory(Path("free")));
  ASSERT_TRUE(fs::create_directory(Path("locked")));
  ASSERT_EQ(::chmod(Path("free").c_str(), 0777), 0);
  Put("free/old.bmp", "old", 0666);
  Put("locked/chart.bmp", "old", 0666);
  ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
  // 600 x 400 at 24 bits: far beyond a limit of 10 KiB.
  auto large = [] {
    auto b = std::make_unique<TBitmap>(600, 400);
    b->FillRect(TRect{0, 0, 300, 400}, 0x00C000);
    return b;
  };
  const std::string targets[] = {Path("free/new.bmp"), Path("free/old.bmp"), Path("locked/chart.bmp")};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    if (::geteuid() == 0 && !BecomeNobody()) ::_exit(100);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(101);
    limit.rlim_cur = 10 * 1024;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(102);
    int answeredTrue = 0;
    for (int i = 0; i < 3; ++i) {
      if (TPictureEncoder::Bmp(large()).SaveToFile(targets[i])) answeredTrue |= 1 << i;
    }
    ::_exit(answeredTrue);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "the child was ended by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_LT(WEXITSTATUS(status), 100) << "the child could not set itself up";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that answered true (bit per target)";
  EXPECT_EQ(Names(Path("free")), std::vector<std::string>{"old.bmp"});
  EXPECT_EQ(Names(Path("locked")), std::vector<std::string>{"chart.bmp"});
  EXPECT_EQ(Text(Path("free/old.bmp")), "old");
  EXPECT_EQ(Text(Path("locked/chart.bmp")), "old");
}

}  // namespace
}  // namespace plotvane::test
