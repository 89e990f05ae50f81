#pragma once
// The class library's streams: an abstract byte stream, a growable memory
// stream and a file stream, plus whole-file helpers. A file that a caller
// names is written whole or not at all (written beside it, then renamed).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/buffer_pool.h"
#include "platform/base/object.h"

namespace plotvane {

enum TSeekOrigin : int { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  // Reads up to count bytes at the position; returns how many were read.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  // Writes up to count bytes at the position; returns how many were written.
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
  // Moves the position and returns it.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t Size() const = 0;
  virtual void SetSize(std::int64_t size) = 0;

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, soBeginning); }

  // Exactly count bytes or EReadError "Stream read error".
  void ReadBuffer(void* buffer, std::size_t count);
  // Exactly count bytes or EWriteError "Stream write error".
  void WriteBuffer(const void* buffer, std::size_t count);
  // Copies count bytes from source's position; count 0 copies the whole
  // source from its start. Returns the bytes copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

// Memory streams refuse to grow beyond this (EStreamError "Out of memory
// while expanding memory stream"), so that no size read from outside input
// can exhaust memory.
inline constexpr std::int64_t MaxMemoryStreamSize = std::int64_t{1} << 30;

// The bytes of a memory stream. A large stream's storage comes from the
// process's buffer pool and goes back to it with the stream: an encoder's
// output of one picture grows in the memory the picture before gave back,
// instead of in memory made anew (grown by doubling, copied at every step)
// that the allocator gives back to the system and the next picture faults
// in again page by page.
using TStreamBytes = std::vector<std::uint8_t, TPooledAllocator<std::uint8_t>>;

class TMemoryStream : public TStream {
 public:
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
  // Bytes added by growing are zero.
  void SetSize(std::int64_t size) override;
  // Makes room for size bytes without changing the size, so that a writer
  // that knows what it will write grows the storage once.
  void SetCapacity(std::int64_t size);

  // The bytes; valid until the next change of size.
  const std::uint8_t* Memory() const { return data_.data(); }
  std::uint8_t* Memory() { return data_.data(); }
  // A copy of the bytes.
  std::vector<std::uint8_t> Bytes() const { return {data_.begin(), data_.end()}; }

  // Empties the stream and frees its memory.
  void Clear();
  // Replaces the contents with all of source (from its start); position 0.
  void LoadFromStream(TStream& source);
  void LoadFromFile(const std::string& path);
  // Writes all bytes, whatever the position.
  void SaveToStream(TStream& target) const;
  void SaveToFile(const std::string& path) const;

 private:
  TStreamBytes data_;
  std::int64_t position_ = 0;
};

enum TFileMode : int {
  fmCreate,        // create or truncate, then read and write
  fmOpenRead,
  fmOpenWrite,
  fmOpenReadWrite
};

// A stream on an open file. Opening fails with EFOpenError (or EFCreateError
// for fmCreate): "Cannot open file "<path>". <reason>".
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& path, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override;
  void SetSize(std::int64_t size) override;

  const std::string& FileName() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

// Writes the bytes to the named file whole or not at all: into a new file
// beside it, then renamed over it. Fails with EFCreateError.
void WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

// The whole file; EFOpenError when it cannot be read, EStreamError when it
// is larger than maxSize.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::int64_t maxSize = MaxMemoryStreamSize);

}  // namespace plotvane
