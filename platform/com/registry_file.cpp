// The registry file on disk: where it lives, reading it, and changing it
// atomically under a lock.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/file_descriptor.h"
#include "platform/base/path_walk.h"
#include "platform/base/unnamed_file.h"
#include "platform/com/registry.h"

namespace plotvane::platform::com {
namespace {

using plotvane::FileDescriptor;
using plotvane::MissingFolders;
using plotvane::WalkedPath;

// A registry file larger than this is not ours: refuse it rather than read
// it whole.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  struct passwd pw;
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/tmp";
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Why a walk to the registry or its lock failed: EACCES there is a link
// the walk would not follow.
std::string WalkErrorText(int error) {
  return error == EACCES ? "a link there belongs to another account in a folder that every account may write"
                         : ErrorText(error);
}

// Reads the whole file that file names (a missing file gives empty
// content). 0, or the errno (EISDIR for anything but a regular file, EFBIG
// for one too large).
int ReadWholeFile(const WalkedPath& file, std::string* content) {
  content->clear();
  if (!file.Exists) return 0;
  const FileDescriptor fd(openat(file.Folder.Get(), file.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return errno == ENOENT ? 0 : errno;
  struct stat st;
  if (fstat(fd.Get(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EISDIR;
  if (st.st_size > kMaxFileSize) return EFBIG;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content->append(buffer, static_cast<std::size_t>(n));
    if (content->size() > static_cast<std::size_t>(kMaxFileSize)) return EFBIG;
  }
  return 0;
}

HRESULT Load(const std::string& path, const WalkedPath& file, RegistryData* data, std::string* why) {
  std::string content;
  if (const int error = ReadWholeFile(file, &content); error != 0) {
    *why = "Cannot read the registry file \"" + path + "\": " + ErrorText(error);
    return REGDB_E_READREGDB;
  }
  if (content.empty()) {
    *data = RegistryData();
    return S_OK;
  }
  std::string error;
  if (RegistryData::Parse(content, data, &error)) return S_OK;
  *why = "The file \"" + path + "\" is not a registry file (" + error + ")";
  return REGDB_E_READREGDB;
}

// 0 or the errno.
int WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// A temporary name for the file name in the same folder ("<name>.XXXXXX"
// with six random letters or digits).
std::string TemporaryName(const std::string& name, unsigned attempt) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uint64_t random = RandomNameBits(attempt);
  std::string temp = name + ".";
  for (int i = 0; i < 6; ++i, random /= 62) temp += kLetters[random % 62];
  return temp;
}

// The new file gets the old one's owner and mode, as a replaced picture
// does; a first registry file is readable by every account (the programs
// of other accounts that create components by their ProgIDs read it).
// 0 or the errno.
int FillRegistryFile(int fd, const WalkedPath& file, const RegistryData& data) {
  if (const int error = WriteAll(fd, data.Serialize()); error != 0) return error;
  if (const int error = file.Exists ? TakeOwnerAndMode(fd, file.Stat) : fchmod(fd, 0644) == 0 ? 0 : errno; error != 0)
    return error;
  return fsync(fd) == 0 ? 0 : errno;
}

// Writes the new content into a file without a name in the registry's
// folder and names it only when it is whole and on the disk (a temporary
// name at once renamed over the registry file), so that a process killed
// while writing leaves nothing behind (but at that instant, and then a
// whole file). 0, the errno, or -1 for a file system without unnamed files
// (nothing was done).
int StoreThroughUnnamedFile(const WalkedPath& file, const RegistryData& data) {
  const FileDescriptor fd(OpenUnnamedFile(file.Folder.Get()));
  if (!fd) return UnnamedFilesUnsupported(errno) ? -1 : errno;
  if (const int error = FillRegistryFile(fd.Get(), file, data); error != 0) return error;
  std::string temp;
  if (const int error = NameUnnamedFileFreely(
          fd.Get(), file.Folder.Get(), [&](unsigned attempt) { return TemporaryName(file.Name, attempt); }, &temp);
      error != 0) {
    return error;
  }
  // Renamed at once, so that the name is there only for that instant; the
  // bytes are on the disk already, so the file is closed afterwards.
  if (renameat(file.Folder.Get(), temp.c_str(), file.Folder.Get(), file.Name.c_str()) != 0) {
    const int error = errno;
    unlinkat(file.Folder.Get(), temp.c_str(), 0);
    return error;
  }
  return 0;
}

// The same through a named temporary file beside the registry file, for
// file systems without unnamed files; a process killed meanwhile leaves it.
int StoreThroughTemporary(const WalkedPath& file, const RegistryData& data) {
  std::string temp;
  FileDescriptor fd(OpenFreeTemporaryFile(
      file.Folder.Get(), [&](unsigned attempt) { return TemporaryName(file.Name, attempt); }, 0600, &temp));
  if (!fd) return errno;
  int error = FillRegistryFile(fd.Get(), file, data);
  if (const int closed = fd.Close(); error == 0) error = closed;
  if (error == 0 && renameat(file.Folder.Get(), temp.c_str(), file.Folder.Get(), file.Name.c_str()) != 0) error = errno;
  if (error != 0) unlinkat(file.Folder.Get(), temp.c_str(), 0);
  return error;
}

// Replaces the registry file whole.
HRESULT Store(const std::string& path, const WalkedPath& file, const RegistryData& data, std::string* why) {
  int error = StoreThroughUnnamedFile(file, data);
  if (error < 0) error = StoreThroughTemporary(file, data);
  if (error == 0) return S_OK;
  *why = "Cannot write the registry file \"" + path + "\": " + ErrorText(error);
  return REGDB_E_WRITEREGDB;
}

// Holds the registry's exclusive lock: a separate file, since the registry
// file itself is replaced by every write. flock needs only a descriptor
// that reads, so a lock file that other accounts may open would let any of
// them hold the lock for ever: the lock file is the process's own, 0600,
// with no other name; one of another account, or any other kind of file,
// is refused. A lock file of the process's own that others could open (as
// an older one made 0644) is closed to them first. The lock is waited for
// kRegistryLockWaitSeconds at most.
class RegistryLock {
 public:
  bool Take(const std::string& path, std::string* why) {
    const std::string lockPath = path + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRegistryLockWaitSeconds);
    auto pause = std::chrono::milliseconds(1);
    for (int tries = 0;; ++tries) {
      WalkedPath lock;
      if (const int error = WalkPath(lockPath, &lock, MissingFolders::Make); error != 0) {
        *why = "Cannot open the registry's lock file \"" + lockPath + "\": " + WalkErrorText(error);
        return false;
      }
      const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (lock.Exists ? 0 : O_CREAT | O_EXCL);
      const int fd = openat(lock.Folder.Get(), lock.Name.c_str(), flags, 0600);
      if (fd < 0) {
        // Made or removed by another process meanwhile: walked again.
        if ((errno == EEXIST || errno == ENOENT) && tries < 100) continue;
        *why = "Cannot open the registry's lock file \"" + lockPath + "\": " + ErrorText(errno);
        return false;
      }
      fd_ = FileDescriptor(fd);
      struct stat st;
      if (fstat(fd_.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        *why = "The registry's lock file \"" + lockPath + "\" is not a plain file of its own: remove it";
        return false;
      }
      if (st.st_uid != geteuid()) {
        *why = "The registry's lock file \"" + lockPath + "\" belongs to another account (" +
               std::to_string(st.st_uid) + "): remove it";
        return false;
      }
      if ((st.st_mode & 077) != 0 && fchmod(fd_.Get(), 0600) != 0) {
        *why = "Cannot close the registry's lock file \"" + lockPath + "\" to other accounts: " + ErrorText(errno);
        return false;
      }
      for (;;) {
        if (flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
          *why = "Cannot lock the registry's lock file \"" + lockPath + "\": " + ErrorText(errno);
          return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
          *why = "The registry file \"" + path + "\" is locked: another process has held \"" + lockPath +
                 "\" for more than " + std::to_string(kRegistryLockWaitSeconds) + " seconds";
          return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
      }
      // The lock counts only while the lock file still has its name: one
      // removed (or replaced) meanwhile is taken again.
      struct stat named;
      if (fstatat(lock.Folder.Get(), lock.Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          named.st_dev == st.st_dev && named.st_ino == st.st_ino) {
        return true;
      }
      fd_ = FileDescriptor();
      if (tries >= 100) {
        *why = "The registry's lock file \"" + lockPath + "\" keeps being replaced";
        return false;
      }
    }
  }

 private:
  FileDescriptor fd_;  // closing it lets the lock go
};

}  // namespace

std::string RegistryFilePath() {
  if (const char* path = std::getenv("PLOTVANE_REGISTRY"); path && *path) return path;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return std::string(config) + "/plotvane/registry";
  return HomeFolder() + "/.config/plotvane/registry";
}

HRESULT RegistryRead(RegistryData* out) {
  if (!out) return E_POINTER;
  const std::string path = RegistryFilePath();
  WalkedPath file;
  if (const int error = WalkPath(path, &file); error != 0) {
    if (error != ENOENT) return REGDB_E_READREGDB;
    *out = RegistryData();  // in a folder not made yet: empty
    return S_OK;
  }
  std::string why;
  return Load(path, file, out, &why);
}

HRESULT RegistryEdit(const std::function<HRESULT(RegistryData&)>& edit, std::string* why) {
  std::string ignored;
  if (!why) why = &ignored;
  why->clear();
  const std::string path = RegistryFilePath();
  RegistryLock lock;
  if (!lock.Take(path, why)) return REGDB_E_WRITEREGDB;
  // Walked under the lock, so that the file read is the one replaced.
  WalkedPath file;
  if (const int error = WalkPath(path, &file); error != 0) {
    *why = "Cannot open the registry file \"" + path + "\": " + WalkErrorText(error);
    return REGDB_E_WRITEREGDB;
  }
  RegistryData data;
  HRESULT hr = Load(path, file, &data, why);
  if (FAILED(hr)) return hr;
  hr = edit(data);
  if (hr != S_OK) return hr;
  return Store(path, file, data, why);
}

HRESULT RegistrySetValueIn(RegistryData& data, std::string_view key, std::string_view name, std::string_view value) {
  if (!RegistryData::ValidKeyPath(key)) return E_INVALIDARG;
  data.SetValue(key, name, value);
  return S_OK;
}

HRESULT RegistryDeleteKeyIn(RegistryData& data, std::string_view key) {
  if (!RegistryData::ValidKeyPath(key)) return E_INVALIDARG;
  if (!data.HasKey(key)) return REGDB_E_KEYMISSING;
  if (data.HasSubkeys(key)) return E_ACCESSDENIED;
  data.DeleteKey(key);
  return S_OK;
}

HRESULT RegistrySetValue(std::string_view key, std::string_view name, std::string_view data) {
  if (!RegistryData::ValidKeyPath(key)) return E_INVALIDARG;
  return RegistryEdit([&](RegistryData& r) { return RegistrySetValueIn(r, key, name, data); });
}

HRESULT RegistryGetValue(std::string_view key, std::string_view name, std::string* data) {
  if (!data) return E_POINTER;
  if (!RegistryData::ValidKeyPath(key)) return E_INVALIDARG;
  RegistryData r;
  const HRESULT hr = RegistryRead(&r);
  if (FAILED(hr)) return hr;
  const std::string* value = r.GetValue(key, name);
  if (!value) return REGDB_E_KEYMISSING;
  *data = *value;
  return S_OK;
}

HRESULT RegistryDeleteKey(std::string_view key) {
  if (!RegistryData::ValidKeyPath(key)) return E_INVALIDARG;
  return RegistryEdit([&](RegistryData& r) { return RegistryDeleteKeyIn(r, key); });
}

HRESULT RegistryDeleteTree(std::string_view key) {
  if (!RegistryData::ValidKeyPath(key)) return E_INVALIDARG;
  return RegistryEdit([&](RegistryData& r) { return r.DeleteTree(key) > 0 ? S_OK : REGDB_E_KEYMISSING; });
}

bool RegistryKeyExists(std::string_view key) {
  RegistryData r;
  return RegistryData::ValidKeyPath(key) && SUCCEEDED(RegistryRead(&r)) && r.HasKey(key);
}

}  // namespace plotvane::platform::com
