// BMP reading and writing. The reader treats every field as hostile: sizes
// are capped before anything is allocated, every offset is checked against
// the data, and arithmetic on header values is done in 64 bits.

#include "platform/gdi/bmp_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/rounding.h"

namespace plotvane::platform::gdi {

namespace {

constexpr double kInchesPerMetre = 39.370078740157480317;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

std::uint32_t U32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int32_t S32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

void Put16(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Channel extraction for bit-field masks.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Field(std::uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    while (((m >> shift) & 1u) == 0) ++shift;
    std::uint32_t v = m >> shift;
    while ((v & 1u) != 0 && bits < 32) { ++bits; v >>= 1; }
  }
  std::uint8_t Get(std::uint32_t pixel) const {
    if (mask == 0 || bits == 0) return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
  }
};

int DpiFromPpm(std::int32_t ppm) {
  if (ppm <= 0) return 96;
  const double dpi = ppm / kInchesPerMetre;
  const int r = Round(dpi);
  return std::clamp(r, 1, 100000);
}

// Where a run-length stream stopped: at its end marker (or past the last
// row), or because the data ran out, and on which row.
struct RunLengthEnd {
  bool marked = false;
  std::int64_t row = 0;
};

// Walks RLE8 or RLE4 data from the stream's position to its end marker (or
// past the last row, or the end of the data), handing put(x, row,
// paletteIndex) every pixel it sets (rows in file order); pixels it never
// sets are left alone.
template <class Put>
RunLengthEnd WalkRunLength(TPictureBytes& in, bool rle4, std::int64_t height, Put&& put) {
  std::int64_t x = 0, row = 0;
  while (row < height) {
    const std::uint8_t* pair = in.Take(2);
    if (!pair) break;
    const std::uint8_t count = pair[0], value = pair[1];
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        put(x++, row, rle4 ? static_cast<std::uint8_t>((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
      }
    } else if (value == 0) {
      x = 0;
      ++row;
    } else if (value == 1) {
      return {true, row};
    } else if (value == 2) {
      const std::uint8_t* delta = in.Take(2);
      if (!delta) break;
      x += delta[0];
      row += delta[1];
    } else {
      const std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
      const std::uint8_t* run = in.Take(bytes);
      if (!run) break;
      for (int i = 0; i < value; ++i) {
        const std::uint8_t b = run[rle4 ? i / 2 : i];
        put(x++, row, rle4 ? static_cast<std::uint8_t>((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
      }
      in.Skip(bytes & 1);  // runs keep to whole words
    }
  }
  return {row >= height, row};
}

}  // namespace

std::uint64_t BmpUsableBytes(const std::uint8_t* head, std::size_t size) {
  if (head == nullptr || size < 2 || head[0] != 'B' || head[1] != 'M') return 0;
  // Anything shorter than the fields below is refused by the decoder
  // whatever follows, so the head itself is all it can use.
  if (size < 14 + 16) return size;
  const std::uint64_t pixelOffset = U32(head + 10);
  const std::uint64_t headerSize = U32(head + 14);
  std::uint64_t width = 0, height = 0, bpp = 0, compression = 0;
  if (headerSize == 12) {
    width = U16(head + 18);
    height = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(static_cast<std::int16_t>(U16(head + 20)))));
    bpp = U16(head + 24);
  } else {
    if (size < 14 + 20) return size;
    width = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(S32(head + 18))));
    height = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(S32(head + 22))));
    bpp = U16(head + 28);
    compression = U32(head + 30);
  }
  // A size or depth the decoder refuses: nothing past the head matters.
  if (width > TBitmap::MaxDimension || height > TBitmap::MaxDimension || bpp > 32) return size;
  // Headers, bit-field masks and a full colour table, wherever the pixels
  // start.
  const std::uint64_t tables = 14 + headerSize + 12 + 256 * 4;
  // Run-length data ends at its end marker, which may lie past any number
  // of runs that draw nothing.
  if (compression == 1 || compression == 2) return TGraphic::MaxFileBytes;
  const std::uint64_t pixels = ((width * bpp + 31) / 32) * 4 * height;
  return std::max(tables, pixelOffset + pixels);
}

DecodedBmp DecodeBmp(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels) {
  TPictureBytes bytes(data, size);
  return DecodeBmp(bytes, maxPixels);
}

// The headers and colours are read where they lie, and the rows from the
// place the file header gives them: bytes between or after them are never
// read.
DecodedBmp DecodeBmp(TPictureBytes& in, std::int64_t maxPixels) {
  const std::uint64_t size = in.Length();
  const std::uint8_t* fileHeader = in.At(0, 14 + 4);
  if (size < 14 + 12 || !fileHeader) Invalid();
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') Invalid();
  const std::uint64_t pixelOffset = U32(fileHeader + 10);
  const std::uint32_t headerSize = U32(fileHeader + 14);
  if (headerSize < 12 || 14ull + headerSize > size) Invalid();

  // The fields used lie in the first 52 bytes of the information header.
  std::uint8_t h[52] = {};
  {
    const std::size_t n = std::min<std::size_t>(headerSize, sizeof h);
    const std::uint8_t* p = in.At(14, n);
    if (!p) Invalid();
    std::memcpy(h, p, n);
  }
  std::int64_t width = 0, height = 0;
  int bpp = 0;
  std::uint32_t compression = 0, colorsUsed = 0;
  std::int32_t ppmX = 0, ppmY = 0;
  std::size_t paletteEntrySize = 4;
  if (headerSize == 12) {
    width = U16(h + 4);
    height = static_cast<std::int16_t>(U16(h + 6));
    if (U16(h + 8) != 1) Invalid();
    bpp = U16(h + 10);
    paletteEntrySize = 3;
  } else {
    if (headerSize < 40) Invalid();
    width = S32(h + 4);
    height = S32(h + 8);
    if (U16(h + 12) != 1) Invalid();
    bpp = U16(h + 14);
    compression = U32(h + 16);
    ppmX = S32(h + 24);
    ppmY = S32(h + 28);
    colorsUsed = U32(h + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > TBitmap::MaxDimension || height > TBitmap::MaxDimension ||
      width * height > std::min(maxPixels, TBitmap::MaxPixels)) {
    Invalid();
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Invalid();
  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha.
  if (compression == 1 && bpp != 8) Invalid();
  if (compression == 2 && bpp != 4) Invalid();
  if ((compression == 3 || compression == 6) && bpp != 16 && bpp != 32) Invalid();
  if (compression > 3 && compression != 6) Invalid();
  if (topDown && (compression == 1 || compression == 2)) Invalid();

  // Bit-field masks: in the header from version 4 on, else after a
  // 40-byte header.
  Field red, green, blue;
  std::uint64_t masksEnd = 14ull + headerSize;
  if (compression == 3 || compression == 6) {
    const std::uint8_t* m;
    if (headerSize >= 52) {
      m = h + 40;
    } else {
      if (14ull + headerSize + 12 > size) Invalid();
      m = in.At(14ull + headerSize, 12);
      if (!m) Invalid();
      masksEnd += 12;
    }
    red = Field(U32(m));
    green = Field(U32(m + 4));
    blue = Field(U32(m + 8));
  } else if (bpp == 16) {
    red = Field(0x7C00);
    green = Field(0x03E0);
    blue = Field(0x001F);
  } else if (bpp == 32) {
    red = Field(0x00FF0000);
    green = Field(0x0000FF00);
    blue = Field(0x000000FF);
  }

  std::array<TBitmapPixel, 256> palette{};
  if (bpp <= 8) {
    const std::uint32_t maxColors = 1u << bpp;
    std::uint32_t n = colorsUsed == 0 ? maxColors : std::min(colorsUsed, maxColors);
    const std::uint64_t palStart = masksEnd;
    const std::uint64_t available = palStart < size ? (size - palStart) / paletteEntrySize : 0;
    n = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, available));
    if (n == 0) Invalid();
    const std::uint8_t* entries = in.At(palStart, n * paletteEntrySize);
    if (!entries) Invalid();
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint8_t* e = entries + i * paletteEntrySize;
      palette[i] = TBitmapPixel{e[0], e[1], e[2], 0};
    }
  }

  if (pixelOffset >= size) Invalid();
  const std::uint64_t bitsSize = size - pixelOffset;

  DecodedBmp out;
  out.Width = static_cast<int>(width);
  out.Height = static_cast<int>(height);
  out.DpiX = DpiFromPpm(ppmX);
  out.DpiY = DpiFromPpm(ppmY);
  auto Allocate = [&] { out.Pixels.assign(static_cast<std::size_t>(width * height), TBitmapPixel{0, 0, 0, 0}); };
  auto rowOf = [&](std::int64_t fileRow) -> TBitmapPixel* {
    const std::int64_t y = topDown ? fileRow : height - 1 - fileRow;
    return out.Pixels.data() + y * width;
  };

  if (compression == 1 || compression == 2) {
    const bool rle4 = compression == 2;
    // A first pass without pixels: a stream that runs out of data before its
    // end marker and well before its last row is a truncated file, refused
    // before the picture is allocated. Delta escapes count as covering.
    in.SetPosition(static_cast<std::int64_t>(pixelOffset));
    const RunLengthEnd end = WalkRunLength(in, rle4, height, [](std::int64_t, std::int64_t, std::uint8_t) {});
    if (!end.marked && end.row < height - 1) Invalid();
    Allocate();
    in.SetPosition(static_cast<std::int64_t>(pixelOffset));
    WalkRunLength(in, rle4, height, [&](std::int64_t x, std::int64_t row, std::uint8_t index) {
      if (x < width && row < height) rowOf(row)[x] = palette[index];
    });
    return out;
  }

  // The rows the header declares must be in the file before the picture
  // is allocated: a tiny file claiming a huge picture costs nothing.
  const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
  if (rowBytes * static_cast<std::uint64_t>(height) > bitsSize) Invalid();
  Allocate();
  std::vector<std::uint8_t> line(static_cast<std::size_t>(rowBytes));
  in.SetPosition(static_cast<std::int64_t>(pixelOffset));
  for (std::int64_t r = 0; r < height; ++r) {
    if (in.Read(line.data(), line.size()) != line.size()) Invalid();  // the file shrank meanwhile
    const std::uint8_t* src = line.data();
    TBitmapPixel* dst = rowOf(r);
    switch (bpp) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / bpp;
        const unsigned mask = (1u << bpp) - 1;
        for (std::int64_t x = 0; x < width; ++x) {
          const std::uint8_t b = src[x / perByte];
          const int shift = 8 - bpp * (static_cast<int>(x % perByte) + 1);
          dst[x] = palette[(b >> shift) & mask];
        }
        break;
      }
      case 16:
        for (std::int64_t x = 0; x < width; ++x) {
          const std::uint32_t v = U16(src + 2 * x);
          dst[x] = TBitmapPixel{blue.Get(v), green.Get(v), red.Get(v), 0};
        }
        break;
      case 24:
        for (std::int64_t x = 0; x < width; ++x) {
          dst[x] = TBitmapPixel{src[3 * x], src[3 * x + 1], src[3 * x + 2], 0};
        }
        break;
      case 32:
        for (std::int64_t x = 0; x < width; ++x) {
          const std::uint32_t v = U32(src + 4 * x);
          dst[x] = TBitmapPixel{blue.Get(v), green.Get(v), red.Get(v), 0};
        }
        break;
    }
  }
  return out;
}

namespace {

std::uint64_t BmpRowBytes(const TBitmap& bitmap) {
  return (static_cast<std::uint64_t>(bitmap.Width()) * 3 + 3) & ~std::uint64_t{3};
}

}  // namespace

std::uint64_t BmpFileSize(const TBitmap& bitmap) {
  return 54 + BmpRowBytes(bitmap) * static_cast<std::uint64_t>(bitmap.Height());
}

void EncodeBmpInto(const TBitmap& bitmap, std::span<std::uint8_t> out) {
  const std::uint64_t w = static_cast<std::uint64_t>(bitmap.Width());
  const std::uint64_t hgt = static_cast<std::uint64_t>(bitmap.Height());
  const std::uint64_t rowBytes = BmpRowBytes(bitmap);
  const std::uint64_t imageSize = rowBytes * hgt;
  const std::uint64_t fileSize = 54 + imageSize;
  if (out.size() != fileSize) throw EInvalidGraphicOperation("The BMP buffer does not fit the picture");
  std::memset(out.data(), 0, 54);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(fileSize));
  Put32(out, 10, 54);
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<std::uint32_t>(w));
  Put32(out, 22, static_cast<std::uint32_t>(hgt));
  Put16(out, 26, 1);
  Put16(out, 28, 24);
  Put32(out, 34, static_cast<std::uint32_t>(imageSize));
  Put32(out, 38, static_cast<std::uint32_t>(Round(bitmap.DpiX() * kInchesPerMetre)));
  Put32(out, 42, static_cast<std::uint32_t>(Round(bitmap.DpiY() * kInchesPerMetre)));
  const std::uint64_t padding = rowBytes - 3 * w;
  for (std::uint64_t r = 0; r < hgt; ++r) {
    const TBitmapPixel* src = bitmap.ScanLine(static_cast<int>(hgt - 1 - r));
    std::uint8_t* dst = out.data() + 54 + r * rowBytes;
    for (std::uint64_t x = 0; x < w; ++x) {
      dst[3 * x] = src[x].B;
      dst[3 * x + 1] = src[x].G;
      dst[3 * x + 2] = src[x].R;
    }
    std::memset(dst + 3 * w, 0, padding);
  }
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(BmpFileSize(bitmap)));
  EncodeBmpInto(bitmap, out);
  return out;
}

}  // namespace plotvane::platform::gdi
