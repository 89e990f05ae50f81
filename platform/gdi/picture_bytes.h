#pragma once
// The bytes of a picture in order, for the readers that decode as they
// read: a block in memory, or a file read through a window of its bytes as
// the reader goes, so that a file holding far more than its picture costs
// no more memory than the window and no more time than the picture. As a
// stream it also feeds the libraries that read through callbacks (libpng,
// libtiff, libjpeg); reads larger than the window go straight to the file.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/streams.h"
#include "platform/gdi/picture.h"

namespace plotvane {

class TPictureBytes : public TStream {
 public:
  static constexpr std::size_t DefaultWindow = 64 * 1024;
  // The most bytes one Take or At answers.
  static constexpr std::size_t MaxTake = 64 * 1024;

  TPictureBytes(const std::uint8_t* data, std::size_t size);
  // window: bytes read from the file at a time (at least 1).
  explicit TPictureBytes(TGraphicFileReader& file, std::size_t window = DefaultWindow);
  TPictureBytes(const TPictureBytes&) = delete;
  TPictureBytes& operator=(const TPictureBytes&) = delete;

  // Bytes there: the file's length, less when it turned out shorter.
  std::uint64_t Length() const { return size_; }
  std::uint64_t Offset() const { return pos_; }
  std::uint64_t Remaining() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  void Skip(std::uint64_t count) { pos_ += count < Remaining() ? count : Remaining(); }
  void SkipToEnd() { pos_ = size_; }
  // The end of the farthest byte handed out so far.
  std::uint64_t Reached() const { return reached_; }

  // The byte at the position, -1 at the end.
  int Byte();
  // Exactly count bytes (at most MaxTake) from the position, valid until
  // the next call; null, the position unchanged, when fewer are there.
  const std::uint8_t* Take(std::size_t count);
  // Exactly count bytes (at most MaxTake) at offset, the position
  // unchanged; null when fewer are there.
  const std::uint8_t* At(std::uint64_t offset, std::size_t count);

  // TStream, read-only: positions stay within the bytes.
  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(size_); }
  void SetSize(std::int64_t size) override;

 private:
  // Whether the count bytes from the position are in the window, reading
  // them in when they are not.
  bool Holds(std::size_t count);
  void Note(std::uint64_t end) {
    if (end > reached_) reached_ = end;
  }

  TGraphicFileReader* file_ = nullptr;
  std::size_t window_ = 0;
  std::vector<std::uint8_t> buffer_;
  const std::uint8_t* data_ = nullptr;  // the window's bytes
  std::uint64_t size_ = 0;
  std::uint64_t base_ = 0;    // where the window starts
  std::uint64_t filled_ = 0;  // bytes in the window
  std::uint64_t pos_ = 0;
  std::uint64_t reached_ = 0;
};

}  // namespace plotvane
