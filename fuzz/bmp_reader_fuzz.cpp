// Feeds arbitrary bytes to the BMP reader of TBitmap: it must fail cleanly
// with EInvalidGraphic (never crash or allocate without bound) and leave the
// bitmap as it was.

#include <cstddef>
#include <cstdint>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plotvane::TBitmap bitmap(3, 2);
  bitmap.SetPixel(1, 1, 0x123456);
  try {
    bitmap.LoadFromBytes(data, size);
  } catch (const plotvane::EInvalidGraphic&) {
    if (bitmap.Width() != 3 || bitmap.Height() != 2 || bitmap.Pixel(1, 1) != 0x123456) __builtin_trap();
    return 0;
  }
  // A picture that was read writes back and reads again at the same size.
  if (static_cast<std::int64_t>(bitmap.Width()) * bitmap.Height() <= 65536) {
    const auto bytes = bitmap.SaveToBytes();
    plotvane::TBitmap again;
    again.LoadFromBytes(bytes.data(), bytes.size());
    if (again.Width() != bitmap.Width() || again.Height() != bitmap.Height()) __builtin_trap();
  }
  return 0;
}
