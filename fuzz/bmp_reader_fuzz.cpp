// The BMP reader on arbitrary bytes: never crashes, never allocates beyond
// the bitmap limits; a picture it accepts can be written and read back.
// Pictures are capped far below the bitmap limits here, so that a tiny
// run-length file claiming a huge picture costs the fuzzer nothing and it
// keeps exploring the decoder instead of filling memory. The first look of
// file reading must agree with the decoder, and read as a file (as it is
// decoded, through a small window) the same bytes give the same picture.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bmp_format.h"
#include "platform/gdi/picture_bytes.h"
#include "memory_file.h"
#include "usable_bytes_check.h"

namespace {
constexpr std::int64_t kMaxFuzzPixels = std::int64_t{1} << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckUsableBytes(plotvane::TBitmap(), data, size, [](const std::uint8_t* bytes, std::size_t count) {
    try {
      const auto decoded = plotvane::platform::gdi::DecodeBmp(bytes, count, kMaxFuzzPixels);
      return SizeText(decoded.Width, decoded.Height);
    } catch (const plotvane::EInvalidGraphic&) {
      return std::string();
    }
  });
  bool streamedRead = true;
  plotvane::platform::gdi::DecodedBmp streamed;
  try {
    MemoryFile file(data, size);
    plotvane::TPictureBytes bytes(file, kSmallWindow);
    streamed = plotvane::platform::gdi::DecodeBmp(bytes, kMaxFuzzPixels);
  } catch (const plotvane::EInvalidGraphic&) {
    streamedRead = false;
  }
  try {
    const auto decoded = plotvane::platform::gdi::DecodeBmp(data, size, kMaxFuzzPixels);
    if (!streamedRead || decoded.Width != streamed.Width || decoded.Height != streamed.Height ||
        !std::equal(decoded.Pixels.begin(), decoded.Pixels.end(), streamed.Pixels.begin(), streamed.Pixels.end(),
                    [](const plotvane::TBitmapPixel& a, const plotvane::TBitmapPixel& b) {
                      return a.B == b.B && a.G == b.G && a.R == b.R;
                    })) {
      std::abort();
    }
  } catch (const plotvane::EInvalidGraphic&) {
    if (streamedRead) std::abort();
    return 0;
  }
  // Accepted under the small cap, so the bitmap's own reading must accept it too.
  plotvane::TBitmap bitmap;
  bitmap.LoadFromBytes(data, size);
  const std::vector<std::uint8_t> again = bitmap.SaveToBytes();
  plotvane::TBitmap copy;
  copy.LoadFromBytes(again.data(), again.size());
  if (copy.Width() != bitmap.Width() || copy.Height() != bitmap.Height()) std::abort();
  return 0;
}
