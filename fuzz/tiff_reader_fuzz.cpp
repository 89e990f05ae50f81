// The TIFF reader on arbitrary bytes: never crashes, hangs or allocates
// beyond its caps, and reports every failure as EInvalidGraphic. Pictures
// are capped far below the bitmap limits so that a tiny file claiming a
// huge picture costs the fuzzer nothing. Read as a file (libtiff asking for
// its parts through a small window) the same bytes give the same picture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/base/exception.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/picture/tiff_image.h"
#include "memory_file.h"
#include "picture_compare.h"
#include "usable_bytes_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckStreamedReadAgrees(data, size, [](plotvane::TPictureBytes& bytes) {
    return plotvane::DecodeTiff(bytes, std::int64_t{1} << 18);
  });
  try {
    const auto bitmap = plotvane::DecodeTiff(data, size, std::int64_t{1} << 18);
    if (bitmap->Width() <= 0 || bitmap->Height() <= 0) std::abort();
    CheckNotTurnedAway(plotvane::TTIFFImage(), data, size, true);
  } catch (const plotvane::EInvalidGraphic&) {
  }
  return 0;
}
