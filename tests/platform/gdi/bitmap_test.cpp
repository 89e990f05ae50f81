// The bitmap: pixel storage and byte order, block copies, limits, and its
// BMP file form checked with an independent decoder and hostile input.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bmp_format.h"

namespace plotvane {
namespace {

// 5 x 3, every pixel different, so that a swapped channel, a flipped row
// or a mirrored column shows.
TBitmap Asymmetric() {
  TBitmap b(5, 3);
  // Red is x * 40 (0 to 160), green y * 90 (0 to 180) and blue 200 - x * 30 (200 down to 80), so
  // each stays within its byte and none carries into the next. Pixel (1, 1) is red 40, green 90,
  // blue 170.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) b.SetPixel(x, y, static_cast<TColor>((x * 40) | ((y * 90) << 8) | ((200 - x * 30) << 16)));
  return b;
}

TEST(Bitmap, NewBitmapIsWhiteAndPixelAccessIsChecked) {
  TBitmap b(4, 2);
  EXPECT_EQ(b.Pixel(3, 1), clWhite);
  // Reads outside give 0xFFFFFFFF, which no stored 24-bit colour can equal, so callers can tell it
  // from white, 0xFFFFFF.
  EXPECT_EQ(b.Pixel(4, 0), 0xFFFFFFFFu);
  EXPECT_EQ(b.Pixel(-1, 0), 0xFFFFFFFFu);
  b.SetPixel(9, 9, clRed);  // outside: ignored
  b.SetPixel(1, 1, clBtnFace);
  EXPECT_EQ(b.Pixel(1, 1), 0xC8D0D4u) << "system colours are resolved";
  EXPECT_EQ(b.PixelFormat(), pf24bit);
}

TEST(Bitmap, RowsAreBlueGreenRed) {
  TBitmap b(2, 2);
  b.SetPixel(1, 0, 0x00332211);  // red 0x11, green 0x22, blue 0x33
  const TBitmapPixel& p = b.ScanLine(0)[1];
  EXPECT_EQ(p.B, 0x33);
  EXPECT_EQ(p.G, 0x22);
  EXPECT_EQ(p.R, 0x11);
  // Two pixels take 6 bytes, padded to the next multiple of four.
  EXPECT_EQ(b.Stride(), 8);
}

TEST(Bitmap, ResizeKeepsTopLeftAndWhitensTheRest) {
  TBitmap b = Asymmetric();
  const TColor keep = b.Pixel(1, 1);
  // One side grows while the other shrinks, and the padded row length goes from 16 to 24 bytes.
  // Pixel (1, 1) lies in the second row, so a copy that kept the old row length would misplace it.
  b.SetSize(7, 2);
  EXPECT_EQ(b.Pixel(1, 1), keep);
  EXPECT_EQ(b.Pixel(6, 0), clWhite);
  // A negative size is not an error: it empties the bitmap.
  b.SetWidth(-3);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, SizeLimitsThrowWithoutAllocating) {
  TBitmap b;
  EXPECT_THROW(b.SetSize(TBitmap::MaxDimension + 1, 1), EOutOfResources);
  // 400 million pixels would need about 1.2 GB at three bytes each. The request must fail before
  // the bitmap changes, which the check for an empty bitmap below confirms.
  EXPECT_THROW(b.SetSize(20000, 20000), EOutOfResources);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, CopyBlockClipsAndHandlesOverlap) {
  TBitmap src = Asymmetric();
  TBitmap dst(4, 4);
  // Source column 0 falls off the left edge, so source x lands on x - 1. Rows 0 and 1 land on 2
  // and 3, and row 2 would be row 4, past the bottom. Hence (4, 1) arrives at (3, 3).
  TBitmap::CopyBlock(dst, -1, 2, src, TRect{0, 0, 5, 3});
  EXPECT_EQ(dst.Pixel(0, 2), src.Pixel(1, 0));
  EXPECT_EQ(dst.Pixel(3, 3), src.Pixel(4, 1));
  EXPECT_EQ(dst.Pixel(0, 1), clWhite);

  // Overlapping copy within one bitmap moves rows down without smearing.
  TBitmap self = Asymmetric();
  // This must be a copy with its own pixels, or the comparisons below would read the rows already
  // moved.
  const TBitmap before = self;
  // Rows 0 and 1 go to rows 1 and 2. Copied from the top, row 0 would overwrite row 1 before it
  // was read, and row 2 would end up with row 0 as well.
  TBitmap::CopyBlock(self, 0, 1, self, TRect{0, 0, 5, 2});
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(self.Pixel(x, 1), before.Pixel(x, 0));
    EXPECT_EQ(self.Pixel(x, 2), before.Pixel(x, 1));
  }
  // Source rectangles outside the source copy nothing.
  TBitmap::CopyBlock(dst, 0, 0, src, TRect{10, 10, 20, 20});
  // This rectangle does cover the source, but its far edges are the largest int, so clipping must
  // not add anything to them. The call only has to return; no pixel is checked after it.
  TBitmap::CopyBlock(dst, 0, 0, src, TRect{0, 0, 2147483647, 2147483647});
}

TEST(Bitmap, BlockOfABitmapIsClippedToIt) {
  const TBitmap src = Asymmetric();
  // Clipping leaves columns 1 to 4 and rows 0 to 1, a 4 x 2 block. The cut rows above the source
  // are dropped rather than left as a white margin, so part row 0 is source row 0.
  const TBitmap part(src, TRect{1, -4, 9, 2});
  ASSERT_EQ(part.Width(), src.Width() - 1);
  ASSERT_EQ(part.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < part.Width(); ++x) EXPECT_EQ(part.Pixel(x, y), src.Pixel(x + 1, y));
  EXPECT_TRUE(TBitmap(src, TRect{3, 3, 1, 9}).Empty());
  // The width here would be 4,294,967,295, too large for an int, so subtracting the edges before
  // clipping would overflow. The rectangle is empty anyway because top equals bottom.
  EXPECT_TRUE(TBitmap(src, TRect{-2147483647 - 1, 0, 2147483647, 0}).Empty());
}

TEST(BitmapFile, WrittenBmpDecodesIndependently) {
  const TBitmap b = Asymmetric();
  const std::vector<std::uint8_t> bytes = b.SaveToBytes();
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels, which arrive as red, green, blue with the top row
  // first and no row padding. A mistake shared by the bitmap's own writer and reader would pass
  // the round trip test but show here.
  unsigned char* rgb = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
  ASSERT_NE(rgb, nullptr);
  ASSERT_EQ(w, 5);
  ASSERT_EQ(h, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const TColor c = b.Pixel(x, y);
      const unsigned char* p = rgb + (y * 5 + x) * 3;
      EXPECT_EQ(p[0], c & 0xFF) << x << "," << y;
      EXPECT_EQ(p[1], (c >> 8) & 0xFF) << x << "," << y;
      EXPECT_EQ(p[2], (c >> 16) & 0xFF) << x << "," << y;
    }
  }
  stbi_image_free(rgb);
  // Rows padded to four bytes, 96 dots per inch as pixels per metre.
  EXPECT_EQ(bytes.size(), 54u + 16u * 3u);
  // 96 / 0.0254 is 3779.5, rounded to 3780. The field is little-endian and its two low bytes are
  // enough for this value.
  EXPECT_EQ(bytes[38] | (bytes[39] << 8), 3780);
}

TEST(BitmapFile, RoundTripThroughAFile) {
  const TBitmap b = Asymmetric();
  // The process id keeps test runs going on at the same time from using one another's file.
  const std::string path = (std::filesystem::temp_directory_path() / ("pv_bitmap_roundtrip_" + std::to_string(::getpid()) + ".bmp")).string();
  b.SaveToFile(path);
  TBitmap c;
  c.LoadFromFile(path);
  std::filesystem::remove(path);
  ASSERT_EQ(c.Width(), 5);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(c.Pixel(x, y), b.Pixel(x, y));
}

// A BMP file assembled by hand: header fields, palette, pixel bytes.
std::vector<std::uint8_t> MakeBmp(int width, int height, int bpp, std::uint32_t compression,
                                  const std::vector<std::uint8_t>& palette, const std::vector<std::uint8_t>& pixels) {
  // 14 bytes of file header and 40 of info header come before the palette. Fields not set below
  // stay zero, such as the resolution.
  std::vector<std::uint8_t> f(54 + palette.size());
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(10, static_cast<std::uint32_t>(54 + palette.size()));
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  // A negative height keeps its two's complement bits, so -1 is stored as 0xFFFFFFFF and marks a
  // picture whose first row is the top one.
  put32(22, static_cast<std::uint32_t>(height));
  f[26] = 1;
  f[28] = static_cast<std::uint8_t>(bpp);
  put32(30, compression);
  std::copy(palette.begin(), palette.end(), f.begin() + 54);
  f.insert(f.end(), pixels.begin(), pixels.end());
  // The file size can be written only after the pixels have been appended.
  put32(2, static_cast<std::uint32_t>(f.size()));
  return f;
}

TEST(BitmapFile, ReadsPalettedTopDownAndRunLengthForms) {
  const std::vector<std::uint8_t> palette = {255, 0, 0, 0, 0, 0, 255, 0};  // 0 blue, 1 red
  {
    // 8 bits, bottom-up, 3 x 2: bottom row 0 1 0, top row 1 1 1.
    TBitmap b;
    // Each row has three index bytes and one byte of padding.
    const auto f = MakeBmp(3, 2, 8, 0, palette, {0, 1, 0, 0, 1, 1, 1, 0});
    b.LoadFromBytes(f.data(), f.size());
    EXPECT_EQ(b.Pixel(0, 1), clBlue);
    EXPECT_EQ(b.Pixel(1, 1), clRed);
    EXPECT_EQ(b.Pixel(0, 0), clRed);
  }
  {
    // 1 bit, top-down (negative height).
    TBitmap b;
    // The leftmost pixel is the highest bit: 0x40 is 01000000, so the indices are 0, 1, 0.
    const auto f = MakeBmp(3, -1, 1, 0, palette, {0x40, 0, 0, 0});
    b.LoadFromBytes(f.data(), f.size());
    EXPECT_EQ(b.Pixel(0, 0), clBlue);
    EXPECT_EQ(b.Pixel(1, 0), clRed);
  }
  {
    // RLE8: a run of four red, end of line, three literal pixels (padded
    // to a word), end of picture.
    TBitmap b;
    // The pair 0, 3 announces three literal indices 1, 0, 0, and the next 0 pads them to an even
    // count. The fourth pixel of that row is never written: it must be black, not palette entry 0,
    // which is blue.
    const auto f = MakeBmp(4, 2, 8, 1, palette, {4, 1, 0, 0, 0, 3, 1, 0, 0, 0, 0, 1});
    b.LoadFromBytes(f.data(), f.size());
    EXPECT_EQ(b.Pixel(3, 1), clRed);
    EXPECT_EQ(b.Pixel(0, 0), clRed);
    EXPECT_EQ(b.Pixel(1, 0), clBlue);
    EXPECT_EQ(b.Pixel(2, 0), clBlue);
    EXPECT_EQ(b.Pixel(3, 0), clBlack) << "pixels a run leaves out are black";
  }
  {
    // 32 bits: blue, green, red, unused.
    TBitmap b;
    const auto f = MakeBmp(1, 1, 32, 0, {}, {10, 20, 30, 0});
    b.LoadFromBytes(f.data(), f.size());
    EXPECT_EQ(b.Pixel(0, 0), 0x0A141Eu);
  }
  {
    // 16 bits, 5-5-5: pure red.
    TBitmap b;
    // The two bytes form 0x7C00, with all five red bits set. Red 31 must scale to 255; a plain
    // shift by three would give 248 and miss clRed.
    const auto f = MakeBmp(1, 1, 16, 0, {}, {0x00, 0x7C, 0, 0});
    b.LoadFromBytes(f.data(), f.size());
    EXPECT_EQ(b.Pixel(0, 0), clRed);
  }
}

TEST(BitmapFile, MalformedInputIsRejectedAndLeavesTheBitmapAlone) {
  // A valid 70-byte file: each row is 6 bytes padded to 8. The cases below start from it and
  // mostly damage one field, so a refusal points at that field.
  const std::vector<std::uint8_t> good = MakeBmp(2, 2, 24, 0, {}, std::vector<std::uint8_t>(16, 7));
  auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> f = good;
    std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
    return f;
  };
  // Some values aim at the arithmetic: the huge area is 32000 x 32000, over a thousand million
  // pixels, and the smallest negative height has no positive counterpart in an int.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
  } cases[] = {
      {"empty", {}},
      {"no signature", with(0, {'X', 'M'})},
      {"truncated pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 4)},
      {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
      {"zero width", with(18, {0, 0, 0, 0})},
      {"huge width", with(18, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"huge area", with(18, {0x00, 0x7D, 0, 0, 0x00, 0x7D, 0, 0})},
      {"smallest negative height", with(22, {0, 0, 0, 0x80})},
      {"bad bit count", with(28, {7, 0})},
      {"bad compression", with(30, {9, 0, 0, 0})},
      {"RLE with 24 bits", with(30, {1, 0, 0, 0})},
      {"pixels offset past the end", with(10, {0xFF, 0xFF, 0, 0})},
      {"header size past the end", with(14, {0xFF, 0xFF, 0, 0})},
      {"planes not 1", with(26, {2, 0})},
  };
  for (const Case& c : cases) {
    // The bitmap starts with known contents, so a loader that resized or wrote pixels before it
    // had accepted the whole input would be noticed.
    TBitmap b(1, 1);
    b.SetPixel(0, 0, clLime);
    EXPECT_THROW(b.LoadFromBytes(c.data.data(), c.data.size()), EInvalidGraphic) << c.what;
    EXPECT_EQ(b.Width(), 1) << c.what;
    EXPECT_EQ(b.Pixel(0, 0), clLime) << c.what;
  }
  TBitmap b;
  EXPECT_THROW(b.LoadFromBytes(nullptr, 0), EInvalidGraphic);
}

// Run-length data may be far shorter than the picture it declares, so its length cannot be checked
// against width and height beforehand. What counts is where the stream stops.
TEST(BitmapFile, RunLengthStreamsMustReachTheirEndOrTheLastRow) {
  const std::vector<std::uint8_t> palette = {255, 0, 0, 0, 0, 0, 255, 0};
  // In the delta case the escapes move down 255 + 255 + 89 = 599 rows, the last row of 600, so the
  // missing end marker is forgiven. The refused streams run out with hundreds of rows still to
  // come.
  struct Case {
    const char* what;
    int width, height;
    std::vector<std::uint8_t> pixels;
    bool accepted;
  } cases[] = {
      {"end marker right away", 4000, 1000, {0, 1}, true},
      {"delta escapes down to the last row", 4000, 600, {0, 2, 0, 255, 0, 2, 0, 255, 0, 2, 0, 89, 2, 1}, true},
      {"last row without end marker", 4, 2, {4, 1, 0, 0, 2, 1}, true},
      {"data ends on the first of many rows", 4000, 1000, {255, 1, 255, 1, 0, 0, 10, 1}, false},
      {"delta cut short far from the end", 4000, 1000, {0, 2, 0}, false},
  };
  for (const Case& c : cases) {
    const auto f = MakeBmp(c.width, c.height, 8, 1, palette, c.pixels);
    TBitmap b;
    if (c.accepted) {
      EXPECT_NO_THROW(b.LoadFromBytes(f.data(), f.size())) << c.what;
      EXPECT_EQ(b.Height(), c.height) << c.what;
    } else {
      EXPECT_THROW(b.LoadFromBytes(f.data(), f.size()), EInvalidGraphic) << c.what;
    }
  }
}

TEST(BitmapFile, DecoderHonoursALowerPixelCap) {
  const std::vector<std::uint8_t> palette = {255, 0, 0, 0, 0, 0, 255, 0};
  const auto f = MakeBmp(1024, 1024, 8, 1, palette, {0, 1});
  // The cap is inclusive: 1,048,576 pixels pass at exactly that cap and fail at one less. The
  // stream is only an end marker, so the size comes from the header alone.
  EXPECT_THROW(platform::gdi::DecodeBmp(f.data(), f.size(), 1024 * 1024 - 1), EInvalidGraphic);
  EXPECT_EQ(platform::gdi::DecodeBmp(f.data(), f.size(), 1024 * 1024).Pixels.size(), 1024u * 1024u);
}

}  // namespace
}  // namespace plotvane
