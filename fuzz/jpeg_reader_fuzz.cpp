// Feeds arbitrary bytes to the JPEG reader: it must fail cleanly with
// EInvalidGraphic (never crash, hang or allocate without bound) and leave a
// loaded image as it was. Read as a file (as it is decoded), the same bytes
// give the same answer and the same pixels.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base/exception.h"
#include "platform/picture/jpeg_image.h"
#include "memory_file.h"
#include "usable_bytes_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plotvane::TJPEGImage streamed;
  bool streamedRead = true;
  try {
    MemoryFile file(data, size);
    streamed.LoadFromFileReader(file, size);
  } catch (const plotvane::EInvalidGraphic&) {
    streamedRead = false;
  }
  plotvane::TJPEGImage image;
  try {
    image.LoadFromBytes(data, size);
  } catch (const plotvane::EInvalidGraphic&) {
    if (!image.Empty()) __builtin_trap();  // a failed load changed the image
    if (streamedRead) __builtin_trap();
    return 0;
  }
  if (!streamedRead || streamed.Width() != image.Width() || streamed.Height() != image.Height()) __builtin_trap();
  for (int y = 0; y < image.Height(); ++y) {
    if (std::memcmp(streamed.Bitmap().ScanLine(y), image.Bitmap().ScanLine(y),
                    static_cast<std::size_t>(image.Width()) * 4) != 0) {
      __builtin_trap();
    }
  }
  CheckNotTurnedAway(image, data, size, true);
  // What was read can be drawn into a bitmap and encoded again.
  if (image.Width() <= 0 || image.Height() <= 0) __builtin_trap();
  if (image.Width() <= 256 && image.Height() <= 256) {
    (void)plotvane::EncodeJpeg(image.Bitmap(), 50, false);
  }
  return 0;
}
