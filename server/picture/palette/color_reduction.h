#pragma once
// Colour reduction of a true-colour picture to an 8-bit picture with a
// palette of at most 256 colours, by a histogram of the picture's colours:
// the most frequent colours become the palette, every other colour takes the
// nearest of them. When a picture has more distinct colours than the table
// holds, the channel masks are loosened one bit at a time and the colours
// counted again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "server/picture/dib/dib_image.h"

namespace plotvane {

// The histogram method is the one the system uses; the grey method (a fixed
// ramp of 256 greys by luminance) serves frames flagged grayscale.
enum TColorReduction : int { rmHistogram, rmGrayscale };

inline constexpr int kColorCountEntries = 2049;
inline constexpr int kColorCountSlots = 5191;
inline constexpr std::uint16_t kEmptySlot = 0xFFFF;

struct TColorCountEntry {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  std::int32_t Count = 0;
  std::uint8_t PaletteIndex = 0;
};

// The colour-count table: one block, allocated whole.
struct TColorCounts {
  std::int32_t EntryCount = 0;
  std::uint8_t RedMask = 255;
  std::uint8_t GreenMask = 255;
  std::uint8_t BlueMask = 255;
  std::array<TColorCountEntry, kColorCountEntries> Entries;
  std::array<std::uint16_t, kColorCountSlots> Slots;
};

std::unique_ptr<TColorCounts> CreateColorCounts(std::uint8_t redMask, std::uint8_t greenMask, std::uint8_t blueMask);
void ResetColorCounts(TColorCounts& counts, std::uint8_t redMask, std::uint8_t greenMask, std::uint8_t blueMask);
// Slot of a masked colour: ((R + G) x (G + B) x (B + R)) mod 5191.
int ColorHash(int red, int green, int blue);

// A 24-bit picture as the reduction scans it: rows in memory order (the
// bottom row of the picture first), PixelStep bytes per pixel in blue,
// green, red order (3 for DIB rows, 4 for our bitmap's rows).
struct TTrueColorRows {
  const std::uint8_t* Bits = nullptr;  // memory row 0
  std::ptrdiff_t RowStride = 0;        // bytes from memory row i to i + 1
  int PixelStep = 3;
  int Width = 0;
  int Height = 0;
};

// Counts the masked colours; false when more than 2049 are met (the entry
// count is then left as it was).
bool CountColors(TColorCounts& counts, const TTrueColorRows& rows);
// Chooses up to colorsWanted palette entries by count; the rest of the
// palette is (128, 128, 128); every colour left out takes the nearest entry.
void ChoosePalette(TColorCounts& counts, TRGBQuad* palette, int colorsWanted);
// Writes each pixel's palette index into 8-bit rows (row i of memory order
// at pixels8 + i x rowBytes8; padding bytes are not written).
void MapPixelsToPalette(const TColorCounts& counts, const TTrueColorRows& rows, std::uint8_t* pixels8,
                        std::size_t rowBytes8);

// The whole reduction over a bottom-up 24-bit DIB (rows padded to 4 bytes)
// described by header. pixels8 may be pixels24: each 8-bit row is written
// behind the 24-bit row it comes from.
void ReduceByHistogram(const TBitmapInfoHeader& header, TRGBQuad* palette, const std::uint8_t* pixels24,
                       std::uint8_t redMask, std::uint8_t greenMask, std::uint8_t blueMask, int colorsWanted,
                       std::uint8_t* pixels8);

// The bitmap as an 8-bit BMP image (file header, info header, 256-entry
// palette, rows) in a new memory stream at position 0. An empty bitmap fails
// with EInvalidGraphic "Bitmap image is not valid".
std::unique_ptr<TMemoryStream> ReduceBitmapColors(const TBitmap& bitmap, TPixelFormat format,
                                                  TColorReduction method);

}  // namespace plotvane
