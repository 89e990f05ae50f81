#pragma once
// A file made without a name in a folder (O_TMPFILE) and named only once it
// is whole: a process killed while writing it leaves nothing behind.

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace plotvane {

// Opens a new unnamed file, for writing, in the folder open as folder
// (0666 under the umask, as a new named file would be). Answers the
// descriptor, or -1 with errno. UnnamedFilesUnsupported tells the errors
// of a file system (or kernel) without unnamed files.
inline int OpenUnnamedFile(int folder) {
  int fd;
  do {
    fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

inline bool UnnamedFilesUnsupported(int error) {
  // EISDIR: a kernel that knows no O_TMPFILE sees only O_DIRECTORY.
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// Gives the unnamed file fd the name name in folder. 0, or the errno
// (EEXIST when the name is taken). Through /proc first, which needs no
// privilege; AT_EMPTY_PATH where /proc is not there.
inline int NameUnnamedFile(int fd, int folder, const char* name) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, self, folder, name, AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  if (error != ENOENT) return error;
  if (::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return 0;
  return errno == ENOENT ? error : errno;
}

// Gives the new file fd, which is to replace the file old describes, that
// file's owner where the process may set it (else at least its group), then
// its mode, which a change of owner may have cut. 0, or the errno of the
// mode.
inline int TakeOwnerAndMode(int fd, const struct stat& old) {
  if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// 64 random bits for a temporary name; attempt (and the clock) vary them
// where the system has no random bytes to give at once.
inline std::uint64_t RandomNameBits(unsigned attempt) {
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    random = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             (reinterpret_cast<std::uintptr_t>(&random) << 16) ^ (attempt * 0x9E3779B97F4A7C15ull);
  }
  return random;
}

// Names the unnamed file fd in folder under the first free one of
// nameFor(0), nameFor(1), ... (16 tries). 0 with that name in *chosen, or
// the errno of the last try.
template <class NameFor>
int NameUnnamedFileFreely(int fd, int folder, NameFor nameFor, std::string* chosen) {
  int error = EEXIST;
  for (unsigned attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
    *chosen = nameFor(attempt);
    error = NameUnnamedFile(fd, folder, chosen->c_str());
  }
  return error;
}

// Makes a new file, for writing, in folder under the first free one of
// nameFor(0), nameFor(1), ... (16 tries), with mode under the umask; for
// file systems without unnamed files. The descriptor with that name in
// *chosen, or -1 with errno.
template <class NameFor>
int OpenFreeTemporaryFile(int folder, NameFor nameFor, mode_t mode, std::string* chosen) {
  int fd = -1;
  for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    *chosen = nameFor(attempt);
    do {
      fd = ::openat(folder, chosen->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

}  // namespace plotvane
