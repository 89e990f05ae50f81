// PCX reading. Each scan line holds the planes one after another, each
// BytesPerLine bytes; the run-length code is a byte 0xC0 | count followed
// by the value, any smaller byte standing for itself. Lines are decoded one
// at a time into a small buffer as they are read, so a hostile line length
// costs no memory and bytes after the picture cost nothing.

#include "platform/picture/pcx_image.h"

#include <array>
#include <vector>

#include "platform/picture/picture_reading.h"

namespace plotvane {

namespace {

using platform::picture::ByteReader;
using platform::picture::CheckPictureSize;

constexpr const char* kWhat = "PCX image";
constexpr std::size_t kHeaderSize = 128;
// Line lengths beyond what the width needs; real files pad to an even count.
constexpr std::uint64_t kMaxLinePadding = 1024;

}  // namespace

std::unique_ptr<TBitmap> DecodePcx(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels) {
  TPictureBytes bytes(data, size);
  std::uint64_t used = 0;
  return DecodePcx(bytes, maxPixels, used);
}

std::unique_ptr<TBitmap> DecodePcx(TPictureBytes& bytes, std::int64_t maxPixels, std::uint64_t& used) {
  const std::uint64_t size = bytes.Length();
  std::uint8_t header[kHeaderSize];
  {
    const std::uint8_t* p = bytes.Take(kHeaderSize);
    if (!p) ByteReader(nullptr, 0, kWhat).Truncated();
    std::copy(p, p + kHeaderSize, header);
  }
  ByteReader in(header, kHeaderSize, kWhat);
  if (in.U8() != 0x0A) in.Fail("not a PCX file");
  const std::uint8_t version = in.U8();
  const std::uint8_t encoding = in.U8();
  const int bits = in.U8();
  const std::int64_t xMin = in.U16(), yMin = in.U16(), xMax = in.U16(), yMax = in.U16();
  const int dpiX = in.U16(), dpiY = in.U16();
  const std::uint8_t* headerPalette = in.Bytes(48);
  in.Skip(1);
  const int planes = in.U8();
  const std::uint64_t bytesPerLine = in.U16();
  if (version > 5 || encoding > 1) in.Fail("unknown version or encoding");
  const bool known = (planes == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8)) ||
                     (bits == 1 && planes >= 2 && planes <= 4) || (bits == 8 && (planes == 3 || planes == 4));
  if (!known) in.Fail("unsupported pixel layout");
  if (xMax < xMin || yMax < yMin) in.Fail("the picture has no pixels");
  const std::int64_t width = xMax - xMin + 1, height = yMax - yMin + 1;
  CheckPictureSize(width, height, maxPixels, kWhat);
  const std::uint64_t needed = (static_cast<std::uint64_t>(width) * bits + 7) / 8;
  if (bytesPerLine < needed || bytesPerLine > needed + kMaxLinePadding) in.Fail("the line length does not fit the width");

  // Refuse a file too short for its picture before allocating it: a run
  // of two bytes gives at most 63 bytes.
  const std::uint64_t lineBytes = bytesPerLine * planes;
  const std::uint64_t total = lineBytes * static_cast<std::uint64_t>(height);
  const std::uint64_t body = size - kHeaderSize;
  if (encoding == 0 ? total > body : total > body / 2 * 63 + 63) in.Truncated();

  // 256-colour files keep their colours after a 12 marker at the end of the
  // file, where they are looked for first; a file with more after them
  // keeps them right after the pixels. Until the lines are read, such
  // pixels hold their colour's index.
  const bool indexed = bits == 8 && planes == 1;
  std::array<TBitmapPixel, 256> palette{};
  if (bits == 1 && planes == 1) {
    palette[0] = TBitmapPixel{0, 0, 0, 0};
    palette[1] = TBitmapPixel{255, 255, 255, 0};
  } else if (!indexed) {
    for (int i = 0; i < 16; ++i) {
      const std::uint8_t* p = headerPalette + 3 * i;
      palette[i] = TBitmapPixel{p[2], p[1], p[0], 0};
    }
  }

  auto bitmap = std::make_unique<TBitmap>(static_cast<int>(width), static_cast<int>(height));
  if (dpiX > 0 && dpiY > 0 && dpiX <= 100000 && dpiY <= 100000) bitmap->SetDpi(dpiX, dpiY);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
  std::uint8_t runValue = 0;
  unsigned runLeft = 0;  // a run may go on into the next line
  auto next = [&bytes, &in] {
    const int b = bytes.Byte();
    if (b < 0) in.Truncated();
    return static_cast<std::uint8_t>(b);
  };
  for (std::int64_t y = 0; y < height; ++y) {
    if (encoding == 0) {
      if (bytes.Read(line.data(), line.size()) != line.size()) in.Truncated();
    } else {
      std::size_t at = 0;
      while (at < line.size()) {
        if (runLeft == 0) {
          const std::uint8_t b = next();
          if ((b & 0xC0) == 0xC0) {
            runLeft = b & 0x3F;
            runValue = next();
            if (runLeft == 0) continue;
          } else {
            runLeft = 1;
            runValue = b;
          }
        }
        const std::size_t n = std::min<std::size_t>(runLeft, line.size() - at);
        std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(at), n, runValue);
        at += n;
        runLeft -= static_cast<unsigned>(n);
      }
    }
    TBitmapPixel* row = bitmap->ScanLine(static_cast<int>(y));
    const std::uint8_t* l = line.data();
    if (bits == 8 && planes >= 3) {
      for (std::int64_t x = 0; x < width; ++x) {
        row[x] = TBitmapPixel{l[2 * bytesPerLine + x], l[bytesPerLine + x], l[x], 0};
      }
    } else if (indexed) {
      for (std::int64_t x = 0; x < width; ++x) row[x] = TBitmapPixel{l[x], 0, 0, 0};
    } else if (planes == 1) {
      const int perByte = 8 / bits;
      const unsigned mask = (1u << bits) - 1;
      for (std::int64_t x = 0; x < width; ++x) {
        const int shift = 8 - bits * (static_cast<int>(x % perByte) + 1);
        row[x] = palette[(l[x / perByte] >> shift) & mask];
      }
    } else {
      for (std::int64_t x = 0; x < width; ++x) {
        unsigned index = 0;
        for (int p = 0; p < planes; ++p) {
          index |= ((l[p * bytesPerLine + x / 8] >> (7 - x % 8)) & 1u) << p;
        }
        row[x] = palette[index];
      }
    }
  }
  used = bytes.Offset();
  if (indexed) {
    const std::uint8_t* colors = nullptr;
    if (size >= kHeaderSize + 769) {
      colors = bytes.At(size - 769, 769);
      if (colors && colors[0] == 0x0C) {
        used = size;
      } else {
        colors = bytes.At(used, 769);
        if (colors && colors[0] == 0x0C) used += 769;
        else colors = nullptr;
      }
    }
    if (colors) {
      const std::uint8_t* p = colors + 1;
      for (int i = 0; i < 256; ++i) palette[i] = TBitmapPixel{p[3 * i + 2], p[3 * i + 1], p[3 * i], 0};
    } else {
      for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        palette[i] = TBitmapPixel{v, v, v, 0};
      }
    }
    for (std::int64_t y = 0; y < height; ++y) {
      TBitmapPixel* row = bitmap->ScanLine(static_cast<int>(y));
      for (std::int64_t x = 0; x < width; ++x) row[x] = palette[row[x].B];
    }
  }
  return bitmap;
}

std::uint64_t TPCXImage::UsableFileBytes(const std::uint8_t* head, std::size_t size) const {
  return size > 0 && head[0] == 0x0A ? MaxFileBytes : 0;
}

std::unique_ptr<TBitmap> TPCXImage::Decode(TPictureBytes& bytes, std::uint64_t& used) const {
  return DecodePcx(bytes, TBitmap::MaxPixels, used);
}

}  // namespace plotvane
