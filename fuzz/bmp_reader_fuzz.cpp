// The BMP reader on arbitrary bytes: never crashes, never allocates beyond
// the bitmap limits; a picture it accepts can be written and read back.
// Pictures are capped far below the bitmap limits here, so that a tiny
// run-length file claiming a huge picture costs the fuzzer nothing and it
// keeps exploring the decoder instead of filling memory. The first look of
// file reading must agree with the decoder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bmp_format.h"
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
  try {
    plotvane::platform::gdi::DecodeBmp(data, size, kMaxFuzzPixels);
  } catch (const plotvane::EInvalidGraphic&) {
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
