// Feeds arbitrary bytes to the JPEG reader: it must fail cleanly with
// EInvalidGraphic (never crash, hang or allocate without bound) and leave a
// loaded image as it was.

#include <cstddef>
#include <cstdint>

#include "platform/base/exception.h"
#include "platform/picture/jpeg_image.h"
#include "usable_bytes_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plotvane::TJPEGImage image;
  try {
    image.LoadFromBytes(data, size);
  } catch (const plotvane::EInvalidGraphic&) {
    if (!image.Empty()) __builtin_trap();  // a failed load changed the image
    return 0;
  }
  CheckNotTurnedAway(image, data, size, true);
  // What was read can be drawn into a bitmap and encoded again.
  if (image.Width() <= 0 || image.Height() <= 0) __builtin_trap();
  if (image.Width() <= 256 && image.Height() <= 256) {
    (void)plotvane::EncodeJpeg(image.Bitmap(), 50, false);
  }
  return 0;
}
