#pragma once
// Device-independent bitmap images as the image units pass them around: a
// 14-byte file header, a 40-byte info header, a colour table of blue,
// green, red, 0 entries for 1, 4 and 8 bits per pixel, and bottom-up rows
// padded to 4 bytes. All fields are little-endian.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace plotvane {

static_assert(std::endian::native == std::endian::little, "DIB headers are read and written in place");

inline constexpr std::size_t kDibFileHeaderSize = 14;
inline constexpr std::size_t kDibInfoHeaderSize = 40;

struct TBitmapInfoHeader {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(TBitmapInfoHeader) == kDibInfoHeaderSize);

struct TRGBQuad {
  std::uint8_t rgbBlue = 0;
  std::uint8_t rgbGreen = 0;
  std::uint8_t rgbRed = 0;
  std::uint8_t rgbReserved = 0;
};
static_assert(sizeof(TRGBQuad) == 4);

// Colours of a palette format: 2, 16, 256; 0 for any other format.
int PixelFormatColorCount(TPixelFormat format);
// Our bitmaps are always 24 bits per pixel.
TPixelFormat BitmapPixelFormat(const TBitmap& bitmap);
// Bytes of one row of width pixels, padded to alignment bits (always 32 here).
std::size_t ScanLineBytes(std::int64_t width, int bitsPerPixel, int alignment);

// The info header for the bitmap at the given format: size 40, the bitmap's
// width and height, planes 1, the format's bits, the image size of the rows;
// everything else 0. An empty bitmap fails with "Bitmap image is not valid".
void FillDibHeader(const TBitmap& bitmap, TBitmapInfoHeader& header, TPixelFormat format);

struct TDibSizes {
  std::size_t InfoSize = 0;   // info header and colour table
  std::size_t ImageSize = 0;  // pixel rows
};
TDibSizes DibSizes(const TBitmap& bitmap, TPixelFormat format);

// Copies the bitmap's rows bottom-up at the header's bits per pixel (24 or
// 32; our bitmaps hold no palette, so no other depth can be read). Returns
// whether any row was read.
bool ReadDibBits(const TBitmap& bitmap, const TBitmapInfoHeader& header, std::uint8_t* pixels);

// The bitmap as a whole BMP image in memory (file header, info header,
// colour table, rows) at 24 or 32 bits per pixel.
std::vector<std::uint8_t> BitmapToDibImage(const TBitmap& bitmap, TPixelFormat format);

// "BM", the size of the whole image, two reserved 0 fields, the pixels' offset.
void WriteDibFileHeader(std::uint8_t* at, std::uint32_t fileSize, std::uint32_t pixelOffset);

[[noreturn]] void RaiseInvalidBitmap();

}  // namespace plotvane
