// The GIF reader on arbitrary bytes: never crashes, hangs or allocates
// beyond the limits; every frame it reads decodes or fails cleanly; a frame
// it decodes, written by our writer and read back, gives the same pixels.
// Frames are capped far below the bitmap limits here, so that a tiny file
// claiming a huge picture costs the fuzzer nothing. Read as a file (through
// the reader's window), the same bytes give the same frames.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/base/exception.h"
#include "server/PvGIF.h"
#include "memory_file.h"
#include "usable_bytes_check.h"

namespace {
constexpr std::int64_t kMaxFuzzPixels = std::int64_t{1} << 18;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plotvane;
  TGIFImage image;
  image.MaxFramePixels = kMaxFuzzPixels;
  try {
    image.LoadFromBytes(data, size);
  } catch (const Exception&) {
  }
  TGIFImage streamed;
  streamed.MaxFramePixels = kMaxFuzzPixels;
  try {
    MemoryFile file(data, size);
    streamed.LoadFromFileReader(file, size);
  } catch (const Exception&) {
  }
  if (streamed.FrameCount() != image.FrameCount() || streamed.Empty() != image.Empty()) std::abort();
  CheckNotTurnedAway(image, data, size, !image.Empty());
  const TBitmap* decoded = nullptr;
  for (const auto& frame : image.Frames()) {
    try {
      const TBitmap& bitmap = frame->FrameBitmap();
      if (!decoded) decoded = &bitmap;
    } catch (const Exception&) {
    }
  }
  if (!decoded || decoded->Empty()) return 0;
  const TBitmap& first = *decoded;

  // At most 256 colours, so the reduction keeps every pixel.
  TGIFImage written;
  written.SetTransparent(false);
  written.Assign(first);
  const std::vector<std::uint8_t> bytes = written.SaveToBytes();
  TGIFImage again;
  again.LoadFromBytes(bytes.data(), bytes.size());
  const TBitmap& back = again.ImageBitmap();
  if (back.Width() != first.Width() || back.Height() != first.Height()) std::abort();
  for (int y = 0; y < first.Height(); ++y) {
    for (int x = 0; x < first.Width(); ++x) {
      if (back.Pixel(x, y) != first.Pixel(x, y)) std::abort();
    }
  }
  return 0;
}
