#pragma once
// A reader that takes its bytes as it decodes, checked against itself: the
// bytes read as a file through a small window give the same answer and
// the same pixels as the same bytes in memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture_bytes.h"
#include "memory_file.h"

template <class Decode>
void CheckStreamedReadAgrees(const std::uint8_t* data, std::size_t size, Decode decode) {
  std::unique_ptr<plotvane::TBitmap> inMemory, streamed;
  try {
    plotvane::TPictureBytes bytes(data, size);
    inMemory = decode(bytes);
  } catch (const plotvane::EInvalidGraphic&) {
  }
  try {
    MemoryFile file(data, size);
    plotvane::TPictureBytes bytes(file, kSmallWindow);
    streamed = decode(bytes);
  } catch (const plotvane::EInvalidGraphic&) {
  }
  if (!inMemory || !streamed) {
    if (inMemory || streamed) std::abort();
    return;
  }
  if (inMemory->Width() != streamed->Width() || inMemory->Height() != streamed->Height()) std::abort();
  for (int y = 0; y < inMemory->Height(); ++y) {
    if (std::memcmp(inMemory->ScanLine(y), streamed->ScanLine(y),
                    static_cast<std::size_t>(inMemory->Width()) * sizeof(plotvane::TBitmapPixel)) != 0) {
      std::abort();
    }
  }
}
