#pragma once
// The first look that reading a file takes (TGraphic::UsableFileBytes)
// checked against the reader itself: a file that it turns away is one the
// reader refuses, and a file that it cuts short reads the same when cut.
// read(data, size) describes what the reader made of the bytes, and answers
// an empty text when it refused them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gdi/picture.h"

template <class Read>
void CheckUsableBytes(const plotvane::TGraphic& kind, const std::uint8_t* data, std::size_t size, Read read) {
  const std::size_t head = std::min(size, plotvane::TGraphic::FileHeadBytes);
  const std::uint64_t usable = kind.UsableFileBytes(data, head);
  const std::string whole = read(data, size);
  if (usable == 0) {
    if (!whole.empty()) std::abort();  // turned away a file that reads
    return;
  }
  if (usable < size && read(data, static_cast<std::size_t>(usable)) != whole) std::abort();
}

// For readers whose kinds take the whole file: only that a file the first
// look turns away is not one the reader accepted.
inline void CheckNotTurnedAway(const plotvane::TGraphic& kind, const std::uint8_t* data, std::size_t size,
                               bool accepted) {
  if (accepted && kind.UsableFileBytes(data, std::min(size, plotvane::TGraphic::FileHeadBytes)) == 0) std::abort();
}

// The size of a picture as a description for CheckUsableBytes.
inline std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }
