#pragma once
// Walking a path to the file it names, with the symbolic links followed
// here rather than by the kernel: every link on the way (in a folder part as
// well as at the end) is judged before it is followed. (A path whose
// folders hold no link is opened in one step, the kernel refusing any link;
// any other is walked one folder at a time.) A link standing in a sticky folder that every account may write
// (such as /tmp) is followed only when it belongs to this process's
// effective user or to the folder's owner; another account could otherwise
// point it at any folder or file the process may write. This is the rule of
// the kernel's fs.protected_symlinks, applied whatever the host sets there.
//
// The walk ends with the folder that holds the file open (O_PATH), so that
// every later step (openat, linkat, renameat) names that same folder, and
// the file's name in it.

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/base/file_descriptor.h"

namespace plotvane {

struct WalkedPath {
  FileDescriptor Folder;  // the folder that holds the file, open with O_PATH
  std::string Name;       // the file's name there: never empty, "." or ".."
  bool Exists = false;    // something other than a link has that name
  struct stat Stat {};    // of that file, when it exists
};

enum class MissingFolders { Fail, Make };

// The links one walk follows at most, as the kernel's limit (ELOOP beyond).
inline constexpr int kMaxPathLinks = 40;

namespace path_walk_detail {

// Bytes of one link's text at most (the kernel's PATH_MAX).
inline constexpr std::size_t kMaxLinkText = 4096;

inline bool MayFollowLink(int folder, const struct stat& link) {
  struct stat st {};
  if (::fstat(folder, &st) != 0) return false;
  const bool shared = (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == st.st_uid;
}

// The text of the link open (O_PATH | O_NOFOLLOW) as link: the link that
// was judged, even if its name has been given to another one meanwhile.
inline int ReadLink(int link, std::string* text) {
  std::vector<char> buffer(kMaxLinkText + 1);
  const ssize_t n = ::readlinkat(link, "", buffer.data(), buffer.size());
  if (n < 0) return errno;
  if (static_cast<std::size_t>(n) > kMaxLinkText) return ENAMETOOLONG;
  if (n == 0) return ENOENT;
  text->assign(buffer.data(), static_cast<std::size_t>(n));
  return 0;
}

inline FileDescriptor OpenPart(int folder, const std::string& name, int flags = 0) {
  int fd;
  do {
    fd = ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC | flags);
  } while (fd < 0 && errno == EINTR);
  return FileDescriptor(fd);
}

inline FileDescriptor OpenFolder(int folder, const std::string& name) { return OpenPart(folder, name, O_DIRECTORY); }

// The folder path names, opened in one step where no link is on the way
// (the kernel refuses every link there); else, or where the kernel has no
// openat2, nothing (-1), and the path is walked part by part.
inline FileDescriptor OpenFolderWithoutLinks(const std::string& path) {
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS;
  long fd;
  do {
    fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  } while (fd < 0 && errno == EINTR);
  return FileDescriptor(static_cast<int>(fd));
}

}  // namespace path_walk_detail

// Walks path (relative ones from the working folder). Answers 0 with *out
// filled, or the errno: EACCES for a link that is not followed by the rule
// above, ELOOP past kMaxPathLinks links, ENOENT or ENOTDIR for a folder part
// that is missing or no folder, EISDIR when the path ends in "/", "." or
// "..", EINVAL for a path holding a zero byte. With MissingFolders::Make a
// missing folder part is made (mode 0700) and walked into.
inline int WalkPath(const std::string& path, WalkedPath* out, MissingFolders missing = MissingFolders::Fail) {
  using namespace path_walk_detail;
  if (path.empty()) return ENOENT;
  // A zero byte would cut the name short and name something else.
  if (path.find('\0') != std::string::npos) return EINVAL;
  std::string rest = path;  // what is still to walk, from pos on
  std::size_t pos = 0;
  // Most paths pass no link on the way to their folder: that folder is
  // opened at once, and only the last part is looked at here.
  const std::size_t slash = path.find_last_of('/');
  FileDescriptor folder;
  if (slash != std::string::npos) {
    folder = OpenFolderWithoutLinks(slash == 0 ? "/" : path.substr(0, slash));
    if (folder) pos = slash + 1;
  }
  if (!folder) {
    folder = FileDescriptor(::open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return errno;
  }
  int links = 0;
  for (;;) {
    pos = rest.find_first_not_of('/', pos);
    if (pos == std::string::npos) return EISDIR;  // nothing after the last slash
    const std::size_t end = rest.find('/', pos);
    const std::string part = rest.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? rest.size() : end;
    const bool last = end == std::string::npos;
    if (part == "." || part == "..") {
      if (last) return EISDIR;
      if (part == "..") {
        // The parent of the folder reached, as the kernel goes: after a
        // link, the parent of the folder it named.
        folder = FileDescriptor(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder) return errno;
      }
      continue;
    }
    if (!last) {
      // A folder, the usual case, is entered at once: with O_NOFOLLOW
      // this opens no link (ENOTDIR), which is looked at below.
      FileDescriptor next = OpenFolder(folder.Get(), part);
      if (!next && errno == ENOENT && missing == MissingFolders::Make) {
        if (::mkdirat(folder.Get(), part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        next = OpenFolder(folder.Get(), part);
      }
      if (next) {
        folder = std::move(next);
        continue;
      }
      if (errno != ENOTDIR) return errno;
    } else {
      struct stat st {};
      if (::fstatat(folder.Get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return errno;
        out->Folder = std::move(folder);
        out->Name = part;
        out->Exists = false;
        out->Stat = {};
        return 0;  // a new file (also the one a dangling link names)
      }
      if (!S_ISLNK(st.st_mode)) {
        out->Folder = std::move(folder);
        out->Name = part;
        out->Exists = true;
        out->Stat = st;
        return 0;
      }
    }
    // A link (or a file where a folder should be): opened itself, so that
    // the link judged is the link read.
    const FileDescriptor found = OpenPart(folder.Get(), part);
    if (!found) return errno;
    struct stat st {};
    if (::fstat(found.Get(), &st) != 0) return errno;
    if (!S_ISLNK(st.st_mode)) return last ? EAGAIN : ENOTDIR;  // EAGAIN: replaced meanwhile
    if (++links > kMaxPathLinks) return ELOOP;
    if (!MayFollowLink(folder.Get(), st)) return EACCES;
    std::string text;
    if (const int error = ReadLink(found.Get(), &text); error != 0) return error;
    // The link's text takes its place; a relative one counts from the
    // folder that holds the link, an absolute one from the root.
    if (text[0] == '/') {
      folder = FileDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!folder) return errno;
    }
    rest = text + rest.substr(pos);
    pos = 0;
  }
}

}  // namespace plotvane
