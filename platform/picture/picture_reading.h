#pragma once
// Helpers shared by the picture readers. Picture files come from outside:
// every read is bounded by the data, offsets and sizes are checked in 64
// bits before use, and a picture's size is capped before any pixel memory
// is allocated. Failures are EInvalidGraphic with the reader's message.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"

namespace plotvane::platform::picture {

// The little-endian numbers at p (which must hold their bytes).
inline std::uint16_t LittleU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t LittleU32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A bounded little-endian reader over one block of bytes. Reading past the
// end throws EInvalidGraphic("<what>: the file is truncated").
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size, const char* what)
      : data_(data), size_(data ? size : 0), what_(what) {}

  std::size_t Size() const { return size_; }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return size_ - pos_; }
  const std::uint8_t* Data() const { return data_; }
  const char* What() const { return what_; }

  // True when count bytes lie at offset (no overflow).
  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }
  void Require(std::uint64_t offset, std::uint64_t count) const {
    if (!Has(offset, count)) Truncated();
  }
  void Seek(std::uint64_t offset) {
    Require(offset, 0);
    pos_ = static_cast<std::size_t>(offset);
  }
  void Skip(std::uint64_t count) {
    Require(pos_, count);
    pos_ += static_cast<std::size_t>(count);
  }
  const std::uint8_t* Bytes(std::uint64_t count) {
    Require(pos_, count);
    const std::uint8_t* p = data_ + pos_;
    pos_ += static_cast<std::size_t>(count);
    return p;
  }

  std::uint8_t U8() { return *Bytes(1); }
  std::uint16_t U16() { return LittleU16(Bytes(2)); }
  std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() { return LittleU32(Bytes(4)); }
  std::int32_t S32() { return static_cast<std::int32_t>(U32()); }

  // Reads at an absolute offset without moving.
  std::uint16_t U16At(std::uint64_t offset) const {
    Require(offset, 2);
    return LittleU16(data_ + offset);
  }
  std::uint32_t U32At(std::uint64_t offset) const {
    Require(offset, 4);
    return LittleU32(data_ + offset);
  }

  [[noreturn]] void Truncated() const { Fail("the file is truncated"); }
  [[noreturn]] void Fail(const std::string& reason) const {
    throw EInvalidGraphic(std::string(what_) + ": " + reason);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  const char* what_;
};

// Refuses a picture size outside 1..TBitmap::MaxDimension per side or above
// maxPixels (never above TBitmap::MaxPixels) with "<what>: ...".
inline void CheckPictureSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels, const char* what) {
  if (width <= 0 || height <= 0) throw EInvalidGraphic(std::string(what) + ": the picture has no pixels");
  const std::int64_t limit = maxPixels < TBitmap::MaxPixels ? maxPixels : TBitmap::MaxPixels;
  if (width > TBitmap::MaxDimension || height > TBitmap::MaxDimension || width * height > limit) {
    throw EInvalidGraphic(std::string(what) + ": the picture is too large");
  }
}

}  // namespace plotvane::platform::picture
