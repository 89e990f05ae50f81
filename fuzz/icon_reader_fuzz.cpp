// The icon reader on arbitrary bytes: never crashes or allocates beyond its
// caps; every failure is EInvalidGraphic. An icon that reads is drawn,
// stretched and mirrored, onto a small bitmap. The first look of file
// reading must agree with the decoder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/picture/icon.h"
#include "usable_bytes_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckUsableBytes(plotvane::TIcon(), data, size, [](const std::uint8_t* bytes, std::size_t count) {
    try {
      const plotvane::DecodedIcon icon = plotvane::DecodeIcon(bytes, count, std::int64_t{1} << 18);
      return SizeText(icon.Colors->Width(), icon.Colors->Height());
    } catch (const plotvane::EInvalidGraphic&) {
      return std::string();
    }
  });
  try {
    const plotvane::DecodedIcon icon = plotvane::DecodeIcon(data, size, std::int64_t{1} << 18);
    const std::size_t pixels = static_cast<std::size_t>(icon.Colors->Width()) * icon.Colors->Height();
    if (pixels == 0 || icon.Alpha.size() != pixels) std::abort();
  } catch (const plotvane::EInvalidGraphic&) {
    return 0;
  }
  plotvane::TIcon icon;
  icon.LoadFromBytes(data, size);
  plotvane::TBitmap target(16, 12);
  target.Canvas().StretchDraw(plotvane::TRect{15, -3, -2, 11}, icon);
  return 0;
}
