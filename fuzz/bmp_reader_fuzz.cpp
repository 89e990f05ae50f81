// The BMP reader on arbitrary bytes: never crashes, never allocates beyond
// the bitmap limits; a picture it accepts can be written and read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plotvane::TBitmap bitmap;
  try {
    bitmap.LoadFromBytes(data, size);
  } catch (const plotvane::EInvalidGraphic&) {
    return 0;
  }
  const std::vector<std::uint8_t> again = bitmap.SaveToBytes();
  plotvane::TBitmap copy;
  copy.LoadFromBytes(again.data(), again.size());
  if (copy.Width() != bitmap.Width() || copy.Height() != bitmap.Height()) std::abort();
  return 0;
}
