/*
 * Turns a bitmap held in memory into a device-independent image: headers, then bottom-up rows of
 * blue, green and red bytes. BitmapToDibImage drives the other steps: DibSizes measures the block,
 * WriteDibFileHeader and FillDibHeader supply the headers, and ReadDibBits copies the pixels. The
 * measured size and the stored header both come from FillDibHeader, so the buffer fits the rows
 * only while both calls get the same bitmap and format. No state is kept between calls.
 */
#include "server/picture/dib/dib_image.h"

#include <cstring>
#include <limits>

#include "platform/base/exception.h"

namespace plotvane {

void RaiseInvalidBitmap() { throw EInvalidGraphic("Bitmap image is not valid"); }

int PixelFormatColorCount(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 2;
    case pf4bit: return 16;
    case pf8bit: return 256;
    default: return 0;
  }
}

TPixelFormat BitmapPixelFormat(const TBitmap& bitmap) { return bitmap.PixelFormat(); }

// Rounds up with a bit mask, so alignment must be a power of two. Five pixels at 24 bits are 120
// bits; 120 + 31 masked gives 128 bits, or 16 bytes.
std::size_t ScanLineBytes(std::int64_t width, int bitsPerPixel, int alignment) {
  const std::int64_t bits = width * bitsPerPixel;
  return static_cast<std::size_t>(((bits + alignment - 1) & ~static_cast<std::int64_t>(alignment - 1)) / 8);
}

namespace {

int FormatBits(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    default: return 24;  // 24 bits, and for any other format the bitmap's own (one plane of 24 bits)
  }
}

}  // namespace

void FillDibHeader(const TBitmap& bitmap, TBitmapInfoHeader& header, TPixelFormat format) {
  // Checked before the header is cleared, so on failure the caller's header keeps its old
  // contents.
  if (bitmap.Empty()) RaiseInvalidBitmap();
  header = TBitmapInfoHeader{};
  header.biSize = kDibInfoHeaderSize;
  header.biWidth = bitmap.Width();
  header.biHeight = bitmap.Height();
  header.biBitCount = static_cast<std::uint16_t>(FormatBits(format));
  header.biPlanes = 1;
  if (header.biSizeImage == 0) {
    const std::size_t size = ScanLineBytes(header.biWidth, header.biBitCount, 32) *
                             static_cast<std::size_t>(header.biHeight < 0 ? -std::int64_t{header.biHeight}
                                                                           : header.biHeight);
    // The bitmap limits keep this far below 4 GiB.
    header.biSizeImage = static_cast<std::uint32_t>(size);
  }
}

TDibSizes DibSizes(const TBitmap& bitmap, TPixelFormat format) {
  TBitmapInfoHeader header;
  FillDibHeader(bitmap, header, format);
  TDibSizes sizes;
  if (header.biBitCount <= 8) {
    // One 4-byte entry per possible index: 8 bits give 40 + 4 * 256 = 1064 bytes.
    sizes.InfoSize = kDibInfoHeaderSize + 4 * (std::size_t{1} << header.biBitCount);
  } else {
    sizes.InfoSize = (header.biCompression & 3) != 0 ? 52 : kDibInfoHeaderSize;
  }
  sizes.ImageSize = header.biSizeImage;
  return sizes;
}

// The caller must provide room for height times the padded row size; this is not checked here. A
// false return means nothing was written.
bool ReadDibBits(const TBitmap& bitmap, const TBitmapInfoHeader& header, std::uint8_t* pixels) {
  const int bits = header.biBitCount;
  if (bits != 24 && bits != 32) return false;
  const int height = bitmap.Height();
  const int width = bitmap.Width();
  if (width <= 0 || height <= 0 || header.biWidth != width) return false;
  const std::int64_t rows = header.biHeight < 0 ? -std::int64_t{header.biHeight} : header.biHeight;
  if (rows != height) return false;
  const std::size_t rowBytes = ScanLineBytes(width, bits, 32);
  const int step = bits / 8;
  for (int i = 0; i < height; ++i) {
    const TBitmapPixel* src = bitmap.ScanLine(height - 1 - i);  // bottom row first
    std::uint8_t* dst = pixels + static_cast<std::size_t>(i) * rowBytes;
    // Only pixel bytes are written, so row padding keeps whatever the buffer held before.
    for (int x = 0; x < width; ++x, dst += step) {
      dst[0] = src[x].B;
      dst[1] = src[x].G;
      dst[2] = src[x].R;
      if (step == 4) dst[3] = 0;
    }
  }
  return true;
}

void WriteDibFileHeader(std::uint8_t* at, std::uint32_t fileSize, std::uint32_t pixelOffset) {
  at[0] = 'B';
  at[1] = 'M';
  // Offsets 2 and 10 are not 4-byte aligned within the header, hence memcpy rather than a store
  // through an integer pointer.
  std::memcpy(at + 2, &fileSize, 4);
  std::memset(at + 6, 0, 4);
  std::memcpy(at + 10, &pixelOffset, 4);
}

std::vector<std::uint8_t> BitmapToDibImage(const TBitmap& bitmap, TPixelFormat format) {
  if (bitmap.Empty()) RaiseInvalidBitmap();
  const TDibSizes sizes = DibSizes(bitmap, format);
  const std::size_t total = kDibFileHeaderSize + sizes.InfoSize + sizes.ImageSize;
  // The file header stores the total in 32 bits, so a larger one must be refused before the casts
  // below truncate it.
  if (total > std::numeric_limits<std::uint32_t>::max()) RaiseInvalidBitmap();
  // The zero fill also settles the row padding, which ReadDibBits skips.
  std::vector<std::uint8_t> block(total, 0);
  WriteDibFileHeader(block.data(), static_cast<std::uint32_t>(total),
                     static_cast<std::uint32_t>(kDibFileHeaderSize + sizes.InfoSize));
  TBitmapInfoHeader header;
  FillDibHeader(bitmap, header, format);
  std::memcpy(block.data() + kDibFileHeaderSize, &header, sizeof header);
  // Palette formats end here with the exception, because ReadDibBits accepts only 24 or 32 bits.
  if (!ReadDibBits(bitmap, header, block.data() + kDibFileHeaderSize + sizes.InfoSize)) RaiseInvalidBitmap();
  return block;
}

}  // namespace plotvane
