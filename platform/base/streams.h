#pragma once
// The class library's streams: an abstract byte stream, a growable memory
// stream and a file stream, plus whole-file helpers. A file that a caller
// names is written whole or not at all (written beside it, then renamed).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

class TMemoryStream : public TStream {
 public:
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
  void SetSize(std::int64_t size) override;

  // The bytes; valid until the next change of size.
  const std::uint8_t* Memory() const { return data_.data(); }
  std::uint8_t* Memory() { return data_.data(); }
  const std::vector<std::uint8_t>& Bytes() const { return data_; }

  // Empties the stream and frees its memory.
  virtual void Clear();
  // Replaces the contents with all of source (from its start); position 0.
  void LoadFromStream(TStream& source);
  void LoadFromFile(const std::string& path);
  // Writes all bytes, whatever the position.
  void SaveToStream(TStream& target) const;
  void SaveToFile(const std::string& path) const;

 protected:
  // Swaps the storage (contents and capacity) with storage; position 0.
  void SwapStorage(std::vector<std::uint8_t>& storage) noexcept;

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t position_ = 0;
};

// A memory stream that starts empty over one of the calling thread's kept
// buffers and gives the buffer back, with its capacity, when it goes. For
// an encoder's output: the same picture needs the same bytes each time, and
// a buffer made anew for each (grown by doubling, copied at every step) is
// memory the allocator gives back to the system and the next picture
// faults in again page by page. Each place that writes such output names
// its own slot, so that it finds the buffer it grew the picture before; a
// second stream of a slot alive at once starts with a buffer of its own.
// A buffer above KeptOutputBytes is not kept.
class TThreadOutputStream : public TMemoryStream {
 public:
  static constexpr std::size_t Slots = 4;
  static constexpr std::size_t KeptOutputBytes = std::size_t{64} << 20;
  explicit TThreadOutputStream(std::size_t slot) noexcept;
  ~TThreadOutputStream() override;
  // Empties the stream; the buffer's memory stays for the thread.
  void Clear() override;
  TThreadOutputStream(const TThreadOutputStream&) = delete;
  TThreadOutputStream& operator=(const TThreadOutputStream&) = delete;

 private:
  std::size_t slot_;
};

// The slots of the picture encoders' outputs.
inline constexpr std::size_t PictureBytesSlot = 0;      // a picture's whole file
inline constexpr std::size_t GifFileSlot = 1;           // the GIF writer's own file bytes
inline constexpr std::size_t GifFrameDataSlot = 2;      // a GIF frame's compressed data
inline constexpr std::size_t ColourReductionSlot = 3;   // the 256-colour bitmap of a picture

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
