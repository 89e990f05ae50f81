// The PCX reader on arbitrary bytes: never crashes or allocates beyond its
// caps; every failure is EInvalidGraphic, and a failed load leaves a loaded
// picture as it was. Read as a file (as it is decoded, through a small
// window) the same bytes give the same picture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/base/exception.h"
#include "platform/gdi/picture_bytes.h"
#include "platform/picture/pcx_image.h"
#include "memory_file.h"
#include "picture_compare.h"
#include "usable_bytes_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckStreamedReadAgrees(data, size, [](plotvane::TPictureBytes& bytes) {
    std::uint64_t used = 0;
    return plotvane::DecodePcx(bytes, std::int64_t{1} << 20, used);
  });
  try {
    const auto bitmap = plotvane::DecodePcx(data, size, std::int64_t{1} << 20);
    if (bitmap->Width() <= 0 || bitmap->Height() <= 0) std::abort();
    CheckNotTurnedAway(plotvane::TPCXImage(), data, size, true);
  } catch (const plotvane::EInvalidGraphic&) {
    plotvane::TPCXImage image;
    try {
      image.LoadFromBytes(data, size);
    } catch (const plotvane::EInvalidGraphic&) {
      if (!image.Empty()) std::abort();
    }
  }
  return 0;
}
