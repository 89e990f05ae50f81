#pragma once
// Bytes in memory read as a picture file is, for the readers that take a
// file's bytes as they decode.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gdi/picture.h"

// A window of a few bytes for reading such a file, so that the fuzzers
// reach the refills that a file larger than the window needs.
inline constexpr std::size_t kSmallWindow = 7;

class MemoryFile final : public plotvane::TGraphicFileReader {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) override {
    if (offset >= size_) return 0;
    const std::size_t n = std::min<std::size_t>(size, size_ - static_cast<std::size_t>(offset));
    if (n > 0) std::memcpy(data, data_ + offset, n);
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};
