// The registry file on disk: where it lives, reading it, and changing it
// atomically under a lock.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/unnamed_file.h"
#include "platform/com/registry.h"

namespace plotvane::platform::com {
namespace {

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

// Creates the folders above path that are missing.
bool MakeParentFolders(const std::string& path) {
  for (std::size_t cut = path.find('/', 1); cut != std::string::npos; cut = path.find('/', cut + 1)) {
    const std::string folder = path.substr(0, cut);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Reads the whole file; a missing file gives empty content.
bool ReadWholeFile(const std::string& path, std::string* content) {
  content->clear();
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return errno == ENOENT;
  struct stat st;
  if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content->append(buffer, static_cast<std::size_t>(n));
    if (content->size() > static_cast<std::size_t>(kMaxFileSize)) return false;
  }
  return true;
}

HRESULT Load(const std::string& path, RegistryData* data) {
  std::string content;
  if (!ReadWholeFile(path, &content)) return REGDB_E_READREGDB;
  if (content.empty()) {
    *data = RegistryData();
    return S_OK;
  }
  return RegistryData::Parse(content, data, nullptr) ? S_OK : REGDB_E_READREGDB;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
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

bool FillRegistryFile(int fd, const RegistryData& data) {
  return WriteAll(fd, data.Serialize()) && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
}

// Writes the new content into a file without a name in the registry's
// folder and names it only when it is whole and on the disk (a temporary
// name at once renamed over path), so that a process killed while writing
// leaves nothing behind. *unsupported tells a file system without unnamed
// files (nothing was done).
HRESULT StoreThroughUnnamedFile(const std::string& path, const RegistryData& data, bool* unsupported) {
  *unsupported = false;
  const std::size_t slash = path.find_last_of('/');
  const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  FileDescriptor folder(open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return REGDB_E_WRITEREGDB;
  FileDescriptor fd(OpenUnnamedFile(folder.Get()));
  if (fd.Get() < 0) {
    *unsupported = UnnamedFilesUnsupported(errno);
    return REGDB_E_WRITEREGDB;
  }
  if (!FillRegistryFile(fd.Get(), data)) return REGDB_E_WRITEREGDB;
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string temp;
  if (NameUnnamedFileFreely(fd.Get(), folder.Get(), [&](unsigned attempt) { return TemporaryName(name, attempt); },
                            &temp) != 0) {
    return REGDB_E_WRITEREGDB;
  }
  // Renamed at once, so that the name is there only for that instant; the
  // bytes are on the disk already, so the file is closed afterwards.
  if (renameat(folder.Get(), temp.c_str(), folder.Get(), name.c_str()) != 0) {
    unlinkat(folder.Get(), temp.c_str(), 0);
    return REGDB_E_WRITEREGDB;
  }
  return S_OK;
}

// Replaces the registry file whole; through a named temporary file beside
// it where the file system has no unnamed files.
HRESULT Store(const std::string& path, const RegistryData& data) {
  bool unsupported = false;
  const HRESULT result = StoreThroughUnnamedFile(path, data, &unsupported);
  if (!unsupported) return result;
  std::string temp = path + ".XXXXXX";
  FileDescriptor fd(mkostemp(temp.data(), O_CLOEXEC));
  if (fd.Get() < 0) return REGDB_E_WRITEREGDB;
  const bool written = FillRegistryFile(fd.Get(), data);
  if (close(fd.Release()) != 0 || !written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return REGDB_E_WRITEREGDB;
  }
  return S_OK;
}

// Holds the registry's exclusive lock (a separate file, since the registry
// file itself is replaced by every write).
class RegistryLock {
 public:
  explicit RegistryLock(const std::string& path)
      : fd_(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_.Get() < 0) return;
    int rc;
    do {
      rc = flock(fd_.Get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    locked_ = rc == 0;
  }
  ~RegistryLock() {
    if (locked_) flock(fd_.Get(), LOCK_UN);
  }
  bool Locked() const { return locked_; }

 private:
  FileDescriptor fd_;
  bool locked_ = false;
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
  return Load(RegistryFilePath(), out);
}

HRESULT RegistryEdit(const std::function<HRESULT(RegistryData&)>& edit) {
  const std::string path = RegistryFilePath();
  if (!MakeParentFolders(path)) return REGDB_E_WRITEREGDB;
  RegistryLock lock(path);
  if (!lock.Locked()) return REGDB_E_WRITEREGDB;
  RegistryData data;
  HRESULT hr = Load(path, &data);
  if (FAILED(hr)) return hr;
  hr = edit(data);
  if (hr != S_OK) return hr;
  return Store(path, data);
}

HRESULT RegistrySetValue(std::string_view key, std::string_view name, std::string_view data) {
  if (!RegistryData::ValidKeyPath(key)) return E_INVALIDARG;
  return RegistryEdit([&](RegistryData& r) {
    r.SetValue(key, name, data);
    return S_OK;
  });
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
  return RegistryEdit([&](RegistryData& r) {
    if (!r.HasKey(key)) return REGDB_E_KEYMISSING;
    if (r.HasSubkeys(key)) return E_ACCESSDENIED;
    r.DeleteKey(key);
    return S_OK;
  });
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
