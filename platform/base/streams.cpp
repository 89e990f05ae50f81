/*
 * Moves bytes between memory, files and other streams. Read and Write may transfer less than asked
 * and report the count; ReadBuffer and WriteBuffer turn such a shortfall into an exception, and
 * CopyFrom and the load and save methods build on them. The memory stream keeps its bytes and a
 * position that may lie outside them, while the file stream leaves its position to the system. The
 * whole-file functions at the end serve the memory stream's file methods.
 */
#include "platform/base/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/base/exception.h"

namespace plotvane {
namespace {

std::string Reason(int err) { return std::strerror(err); }

[[noreturn]] void MemoryStreamFull() { throw EStreamError("Out of memory while expanding memory stream"); }

// Bytes the OS may move in one call; larger requests loop.
constexpr std::size_t kChunk = std::size_t{1} << 30;

}  // namespace

// ---- TStream ---------------------------------------------------------------

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  // A failed call may still have consumed bytes, as a short Read moves the position past what it
  // did deliver.
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // Zero means the whole source from its start; any other count begins at the source's current
  // position. An empty source leaves count at 0 and the loop does not run.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  if (count < 0) return 0;
  // A copy of 150000 bytes goes as 65536, 65536 and 18928. If the source ends early, ReadBuffer
  // throws, and the blocks already written stay in this stream.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::int64_t>(count, 64 * 1024)));
  std::int64_t left = count;
  while (left > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size())));
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= static_cast<std::int64_t>(n);
  }
  return count;
}

// ---- TMemoryStream -----------------------------------------------------------

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  const std::int64_t size = Size();
  if (position_ < 0 || position_ >= size || count == 0) return 0;
  // With 10 bytes held and the position at 7, a request for 8 gives 3.
  const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(std::min(count, kChunk)), size - position_));
  std::memcpy(buffer, data_.data() + position_, n);
  position_ += static_cast<std::int64_t>(n);
  return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (position_ < 0 || count == 0) return 0;
  // The first test makes the cast of count valid, and the second subtracts instead of adding, so
  // that a position near the 64-bit limit cannot overflow the sum.
  if (count > static_cast<std::size_t>(MaxMemoryStreamSize) || position_ > MaxMemoryStreamSize - static_cast<std::int64_t>(count)) MemoryStreamFull();
  const std::int64_t end = position_ + static_cast<std::int64_t>(count);
  // Growing also fills a gap left by seeking past the end: 2 bytes written at position 5 of a
  // 3-byte stream give size 7, with bytes 3 and 4 zero.
  if (end > Size()) SetSize(end);
  std::memcpy(data_.data() + position_, buffer, count);
  position_ = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Size();
  // Saturate instead of overflowing; a position outside the data reads nothing.
  if (offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) position_ = std::numeric_limits<std::int64_t>::max();
  else if (offset < 0 && base < std::numeric_limits<std::int64_t>::min() - offset) position_ = std::numeric_limits<std::int64_t>::min();
  else position_ = base + offset;
  return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  if (size < 0) size = 0;
  if (size > MaxMemoryStreamSize) MemoryStreamFull();
  const std::size_t before = data_.size();
  try {
    data_.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    MemoryStreamFull();
  }
  // Pooled storage comes as it was left: what growing adds is set here.
  if (data_.size() > before) std::memset(data_.data() + before, 0, data_.size() - before);
  // Shrinking pulls the position back to the new end. Write is not affected, since the size it
  // asks for lies beyond its position.
  if (position_ > size) position_ = size;
}

void TMemoryStream::SetCapacity(std::int64_t size) {
  if (size > MaxMemoryStreamSize) MemoryStreamFull();
  // Only reserves storage: size and position stay as they are, and a smaller request does not
  // shrink it.
  if (size <= 0 || static_cast<std::size_t>(size) <= data_.capacity()) return;
  try {
    data_.reserve(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    MemoryStreamFull();
  }
}

void TMemoryStream::Clear() {
  // The old bytes pass to a temporary that is destroyed at the end of the statement, so their
  // storage is given up and not kept as spare capacity.
  TStreamBytes().swap(data_);
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  const std::int64_t size = source.Size();
  if (size > MaxMemoryStreamSize) MemoryStreamFull();
  // The old content is gone from here on, so a read that fails below does not bring it back.
  SetSize(size);
  if (size > 0) source.ReadBuffer(data_.data(), static_cast<std::size_t>(size));
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
  // The file is read completely into a separate buffer first, so a failure to open or read it
  // leaves this stream's content and position unchanged.
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  data_.assign(bytes.begin(), bytes.end());
  position_ = 0;
}

void TMemoryStream::SaveToStream(TStream& target) const {
  // Writes the whole content whatever the position, which does not move.
  if (!data_.empty()) target.WriteBuffer(data_.data(), data_.size());
}

void TMemoryStream::SaveToFile(const std::string& path) const { WriteFileAtomically(path, data_.data(), data_.size()); }

// ---- TFileStream -------------------------------------------------------------

TFileStream::TFileStream(const std::string& path, TFileMode mode) : path_(path) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case fmOpenRead: flags |= O_RDONLY; break;
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
  }
  // A zero byte would cut the name short at the system and open another file.
  if (path.find('\0') != std::string::npos) {
    fd_ = -1;
    // Set by hand so that the common error branch below reports this case like a failed open.
    errno = EINVAL;
  } else {
    do {
      fd_ = ::open(path.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
  }
  if (fd_ < 0) {
    // Saved first, because building the message may change errno.
    const int err = errno;
    if (mode == fmCreate) throw EFCreateError("Cannot create file \"" + path + "\". " + Reason(err));
    throw EFOpenError("Cannot open file \"" + path + "\". " + Reason(err));
  }
  struct stat st {};
  // Opening a folder read-only succeeds on Linux, so it has to be refused here. The destructor
  // does not run when a constructor throws, hence the explicit close.
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError("Cannot open file \"" + path + "\". " + Reason(EISDIR));
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, p + done, std::min(count - done, kChunk));
    if (n < 0 && errno == EINTR) continue;
    // End of file and a real error both end the loop; the caller sees only a short count.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, p + done, std::min(count - done, kChunk));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  // A seek before the start is an error here, whereas the memory stream accepts such a position
  // and then transfers nothing.
  if (r < 0) throw EStreamError("Cannot seek in file \"" + path_ + "\". " + Reason(errno));
  return static_cast<std::int64_t>(r);
}

std::int64_t TFileStream::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_size);
}

void TFileStream::SetSize(std::int64_t size) {
  // ftruncate leaves the file position alone, so after shrinking it may lie past the end; added
  // bytes read as zero.
  if (size < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw EStreamError("Cannot set the size of file \"" + path_ + "\"");
}

// ---- whole files -------------------------------------------------------------

void WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
  if (path.find('\0') != std::string::npos) throw EFCreateError("Cannot create file \"" + path + "\". " + Reason(EINVAL));
  // The temporary file stands in the target's own folder because rename works only within one file
  // system. Readers of path see either the old content or the complete new one.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw EFCreateError("Cannot create file \"" + path + "\". " + Reason(errno));
  // Takes the error by value, since close and unlink may overwrite errno. It always throws, so the
  // code after a call to it is not reached.
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw EFCreateError("Cannot create file \"" + path + "\". " + Reason(err));
  };
  // Keep the target's permissions when it exists; a new file is world-readable.
  struct stat st {};
  const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  // mkostemp creates the file with mode 0600, and fchmod, unlike open, is not subject to the
  // umask.
  if (::fchmod(fd, mode) != 0) fail(errno);
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, p + done, std::min(size - done, kChunk));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so EIO stands in for it; going on could loop forever.
    if (n <= 0) fail(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close, so this is checked before the rename.
  // The fail helper is not used because it would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw EFCreateError("Cannot create file \"" + path + "\". " + Reason(err));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw EFCreateError("Cannot create file \"" + path + "\". " + Reason(err));
  }
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::int64_t maxSize) {
  TFileStream file(path, fmOpenRead);
  const std::int64_t size = file.Size();
  // Checked before the buffer is allocated. The size is taken once: a file that shrinks meanwhile
  // makes ReadBuffer throw, and bytes appended later are not read.
  if (size > maxSize) throw EStreamError("File \"" + path + "\" is too large");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0) file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace plotvane
