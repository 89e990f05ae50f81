// The PNG reader on arbitrary bytes: it never crashes or allocates without
// bound, fails only with EPNGError and then leaves the picture as it was; a
// picture it accepts is written and read back to the same size.
// Pictures are capped far below the reader's limits here, so that a small
// file claiming a huge picture costs the fuzzer nothing and it keeps
// exploring the decoder instead of filling memory. Read as a file (as it is
// decoded, through a small window) the same bytes give the same picture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/picture_bytes.h"
#include "server/PvPngGr.h"
#include "memory_file.h"
#include "usable_bytes_check.h"

namespace {
constexpr std::int64_t kMaxFuzzPixels = std::int64_t{1} << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plotvane::TPngGraphic png;
  png.SetReadPixelLimit(kMaxFuzzPixels);
  png.NewImage(1, 1, plotvane::ifColor24, nullptr, 0, 0);
  png.SetPixelColor(0, 0, 0xABCDEF);
  plotvane::TPngGraphic streamed;
  streamed.SetReadPixelLimit(kMaxFuzzPixels);
  bool streamedRead = true;
  try {
    MemoryFile file(data, size);
    plotvane::TPictureBytes bytes(file, kSmallWindow);
    streamed.LoadFromStream(bytes);
  } catch (const plotvane::EPNGError&) {
    streamedRead = false;
  }
  try {
    png.LoadFromBytes(data, size);
  } catch (const plotvane::EPNGError&) {
    if (png.Width() != 1 || png.GetPixelColor(0, 0) != 0xABCDEF) std::abort();  // a failed read changed the picture
    if (streamedRead) std::abort();
    return 0;
  }
  if (!streamedRead || streamed.Width() != png.Width() || streamed.Height() != png.Height() ||
      streamed.RowBytes() != png.RowBytes() || streamed.ImageKind() != png.ImageKind()) {
    std::abort();
  }
  for (int y = 0; y < png.Height(); ++y) {
    if (std::memcmp(streamed.ScanLineAddress(y), png.ScanLineAddress(y), static_cast<std::size_t>(png.RowBytes())) != 0) {
      std::abort();
    }
  }
  if (png.Width() <= 0 || png.Height() <= 0) std::abort();
  CheckNotTurnedAway(png, data, size, true);
  if (static_cast<std::int64_t>(png.Width()) * png.Height() <= 4096) {
    const std::vector<std::uint8_t> again = png.SaveToBytes();
    plotvane::TPngGraphic copy;
    copy.LoadFromBytes(again.data(), again.size());
    if (copy.Width() != png.Width() || copy.Height() != png.Height()) std::abort();
  }
  return 0;
}
