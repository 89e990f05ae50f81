#include "server/output/whole_file.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/path_walk.h"
#include "platform/base/unnamed_file.h"

namespace plotvane {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;
// An existing file written in place is kept in memory so that it can be put
// back; one larger than this is not overwritten that way.
constexpr std::int64_t kMaxKeptBytes = std::int64_t{1} << 30;
// Bytes of the target's name kept in the temporary file's name (names may
// have at most 255 bytes).
constexpr std::size_t kTempNamePrefix = 200;

[[noreturn]] void Fail(const std::string& path, int error) {
  throw EFCreateError("Cannot create file \"" + path + "\". " +
                      std::error_code(error, std::generic_category()).message());
}

// All of bytes at offset 0 of a regular file; 0 or the errno.
int WriteAllAt(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, std::min(size - done, kChunk), static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int ReadAllAt(int fd, std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, std::min(size - done, kChunk), static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // the file shrank under us
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// The file to write: its folder (open, so that every later step names the
// same folder) and its name there, after following symbolic links.
using Target = WalkedPath;

Target Resolve(const std::string& path) {
  Target target;
  if (const int error = WalkPath(path, &target); error != 0) Fail(path, error);
  return target;
}

// A rename needs only the folder's permission, so the file's own is asked
// first: a file the process may not write (by its effective user and
// groups, as opening it would be judged) is refused and stays as it was.
// A file that went away meanwhile is made anew; one that is running as a
// program may still be replaced, as before.
void RequireWritable(const std::string& path, const Target& target) {
  if (::faccessat(target.Folder.Get(), target.Name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) return;
  const int error = errno;
  if (error == ENOENT || error == ETXTBSY) return;
  Fail(path, error);
}

// Errors that mean the folder takes no new file (or no rename over the
// target) from this process.
bool FolderRefuses(int error) { return error == EACCES || error == EPERM || error == EROFS; }

std::string TempName(const std::string& name, unsigned attempt) {
  const std::uint64_t random = RandomNameBits(attempt);
  std::size_t keep = std::min(name.size(), kTempNamePrefix);
  // Cut at a character boundary of the UTF-8 name.
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string temp = "." + name.substr(0, keep) + ".";
  for (int i = 0; i < 12; ++i) temp += kHex[(random >> (4 * i)) & 0xF];
  return temp + ".tmp";
}

// Sets the new file's owner and mode to the old file's, writes the bytes
// and puts them on the disk. 0 or the errno.
int FillFile(int fd, const Target& target, std::span<const std::uint8_t> bytes) {
  if (target.Exists) {
    if (const int error = TakeOwnerAndMode(fd, target.Stat); error != 0) return error;
  }
  if (const int error = WriteAllAt(fd, bytes.data(), bytes.size()); error != 0) return error;
  // On the disk before the name moves, so that no crash leaves a short file.
  if (::fdatasync(fd) != 0) return errno;
  return 0;
}

// Renames the whole temporary file over the target. 0 when done, or the
// errno when the folder refuses the rename over an existing target (the
// caller may then write in place); throws for every other failure. The
// temporary name never stays behind.
int RenameOverTarget(const std::string& path, const Target& target, const std::string& temp) {
  if (::renameat(target.Folder.Get(), temp.c_str(), target.Folder.Get(), target.Name.c_str()) == 0) return 0;
  const int error = errno;
  ::unlinkat(target.Folder.Get(), temp.c_str(), 0);
  if (target.Exists && FolderRefuses(error)) return error;
  Fail(path, error);
}

// Writes the bytes into a file without a name in the target's folder and
// names it only once it is whole and on the disk, under a temporary name
// that is at once renamed over the target: a process killed meanwhile
// leaves no file behind (but for that instant, and then a whole one).
// Answers 0 when done; the errno when the folder refuses the new file or
// the rename (the caller may then write in place); -1 when the file system
// has no unnamed files. Throws for every other failure.
int ReplaceThroughUnnamedFile(const std::string& path, const Target& target, std::span<const std::uint8_t> bytes) {
  FileDescriptor file(OpenUnnamedFile(target.Folder.Get()));
  if (!file) {
    const int error = errno;
    if (UnnamedFilesUnsupported(error)) return -1;
    if (FolderRefuses(error)) return error;
    Fail(path, error);
  }
  if (const int error = FillFile(file.Get(), target, bytes); error != 0) Fail(path, error);
  std::string temp;
  const int error = NameUnnamedFileFreely(
      file.Get(), target.Folder.Get(), [&](unsigned attempt) { return TempName(target.Name, attempt); }, &temp);
  if (error != 0) {
    if (FolderRefuses(error)) return error;
    Fail(path, error);
  }
  // Renamed at once, so that the name is there only for that instant; the
  // bytes are on the disk already, so closing later risks nothing.
  return RenameOverTarget(path, target, temp);
}

// As above, for file systems without unnamed files: a named temporary file
// beside the target, removed on every failure the process lives through.
int ReplaceThroughTemporary(const std::string& path, const Target& target, std::span<const std::uint8_t> bytes) {
  std::string temp;
  // 0666 under the process's umask, as a new file of its own would be.
  FileDescriptor file(OpenFreeTemporaryFile(
      target.Folder.Get(), [&](unsigned attempt) { return TempName(target.Name, attempt); }, 0666, &temp));
  if (!file) {
    const int error = errno;
    if (FolderRefuses(error)) return error;
    Fail(path, error);
  }
  int error = FillFile(file.Get(), target, bytes);
  if (error == 0) error = file.Close();
  if (error != 0) {
    file.Close();
    ::unlinkat(target.Folder.Get(), temp.c_str(), 0);
    Fail(path, error);
  }
  return RenameOverTarget(path, target, temp);
}

// Writes into an existing regular file in a folder that takes no new file:
// room reserved first, the old bytes kept and put back when writing fails.
void RewriteInPlace(const std::string& path, const Target& target, std::span<const std::uint8_t> bytes) {
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
  // A file the process may write but not read cannot be kept, so a write
  // failing part-way would leave it torn: refused (EACCES) before writing.
  FileDescriptor file(::openat(target.Folder.Get(), target.Name.c_str(), O_RDWR | flags));
  if (!file) Fail(path, errno);
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) Fail(path, errno);
  if (!S_ISREG(st.st_mode)) Fail(path, EAGAIN);  // replaced under us
  const std::int64_t oldSize = st.st_size;
  const auto newSize = static_cast<std::int64_t>(bytes.size());

  if (oldSize > kMaxKeptBytes) Fail(path, EFBIG);
  std::vector<std::uint8_t> old(static_cast<std::size_t>(oldSize));
  if (const int error = ReadAllAt(file.Get(), old.data(), old.size()); error != 0) Fail(path, error);
  // A full disk refuses the write here, before any byte changes.
  if (newSize > 0 && ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    Fail(path, errno);
  }
  int error = WriteAllAt(file.Get(), bytes.data(), bytes.size());
  if (error == 0 && ::ftruncate(file.Get(), static_cast<off_t>(newSize)) != 0) error = errno;
  if (error == 0 && ::fdatasync(file.Get()) != 0) error = errno;
  if (error != 0) {
    (void)WriteAllAt(file.Get(), old.data(), old.size());
    (void)::ftruncate(file.Get(), static_cast<off_t>(oldSize));
    (void)::fdatasync(file.Get());
    Fail(path, error);
  }
  if (const int closeError = file.Close(); closeError != 0) Fail(path, closeError);
}

// Holds back, in this thread, the signals that a failing write raises
// besides its error: SIGPIPE when a FIFO's reader goes away (EPIPE) and
// SIGXFSZ when the file would pass the process's file-size limit (EFBIG).
// Left alone, either ends the process. The kernel sends both to the thread
// that wrote, so a mask of this thread suffices; one raised meanwhile is
// taken off before the mask goes back.
class WriteSignalsHeld {
 public:
  WriteSignalsHeld() {
    sigemptyset(&held_);
    sigset_t pending;
    sigemptyset(&pending);
    const bool known = ::sigpending(&pending) == 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      sigaddset(&held_, kSignals[i]);
      wasPending_[i] = !known || sigismember(&pending, kSignals[i]) == 1;
    }
    active_ = ::pthread_sigmask(SIG_BLOCK, &held_, &previous_) == 0;
  }
  ~WriteSignalsHeld() {
    if (!active_) return;
    sigset_t pending;
    sigemptyset(&pending);
    if (::sigpending(&pending) == 0) {
      for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (wasPending_[i] || sigismember(&pending, kSignals[i]) != 1) continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, kSignals[i]);
        const timespec now{0, 0};
        while (::sigtimedwait(&one, nullptr, &now) < 0 && errno == EINTR) {
        }
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  WriteSignalsHeld(const WriteSignalsHeld&) = delete;
  WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

 private:
  static constexpr std::array<int, 2> kSignals{SIGPIPE, SIGXFSZ};
  sigset_t held_;
  sigset_t previous_;
  std::array<bool, kSignals.size()> wasPending_{};
  bool active_ = false;
};

// Writes into a FIFO or a device as it is. Opening does not block: a FIFO
// without a reader answers ENXIO at once. Writing waits for the reader but
// gives up after WriteStallSeconds without progress.
void WriteIntoTarget(const std::string& path, const Target& target, std::span<const std::uint8_t> bytes) {
  FileDescriptor file(
      ::openat(target.Folder.Get(), target.Name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (!file) Fail(path, errno);
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) Fail(path, errno);
  if (S_ISREG(st.st_mode)) Fail(path, EAGAIN);  // replaced under us: not written without its safeguards
  using Clock = std::chrono::steady_clock;
  const auto stall = std::chrono::seconds(WriteStallSeconds);
  auto lastProgress = Clock::now();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file.Get(), bytes.data() + done, std::min(bytes.size() - done, kChunk));
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      lastProgress = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      const auto left = stall - (Clock::now() - lastProgress);
      if (left <= Clock::duration::zero()) Fail(path, ETIMEDOUT);
      pollfd ready{file.Get(), POLLOUT, 0};
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
      if (::poll(&ready, 1, static_cast<int>(ms)) < 0 && errno != EINTR) Fail(path, errno);
      continue;
    }
    Fail(path, n < 0 ? errno : EIO);
  }
  if (const int error = file.Close(); error != 0) Fail(path, error);
}

}  // namespace

void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const Target target = Resolve(path);
  if (target.Exists && S_ISDIR(target.Stat.st_mode)) Fail(path, EISDIR);
  const WriteSignalsHeld held;
  if (target.Exists && !S_ISREG(target.Stat.st_mode)) {
    WriteIntoTarget(path, target, bytes);
    return;
  }
  if (target.Exists) RequireWritable(path, target);
  int refused = ReplaceThroughUnnamedFile(path, target, bytes);
  if (refused < 0) refused = ReplaceThroughTemporary(path, target, bytes);
  if (refused == 0) return;
  if (!target.Exists) Fail(path, refused);
  RewriteInPlace(path, target, bytes);
}

}  // namespace plotvane
