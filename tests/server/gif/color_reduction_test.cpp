// Colour reduction to 256 colours: palette choice by count and first
// appearance, the masks loosened when the table overflows, nearest-colour
// mapping, and the 8-bit BMP image handed to the GIF writer.

#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "server/PvGraph.h"

namespace plotvane::test {
namespace {

struct Rgb24 {
  std::uint8_t R, G, B;
};

// A bottom-up 24-bit DIB of the pixels given top row first, padding bytes
// filled with pad.
struct Dib24 {
  TBitmapInfoHeader Header;
  std::vector<std::uint8_t> Pixels;
  std::size_t RowBytes24 = 0;
  std::size_t RowBytes8 = 0;

  Dib24(int width, int height, const std::vector<Rgb24>& topFirst, std::uint8_t pad = 0) {
    Header.biSize = 40;
    Header.biWidth = width;
    Header.biHeight = height;
    Header.biPlanes = 1;
    Header.biBitCount = 24;
    RowBytes24 = ScanLineBytes(width, 24, 32);
    RowBytes8 = ScanLineBytes(width, 8, 32);
    Pixels.assign(RowBytes24 * static_cast<std::size_t>(height), pad);
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = Pixels.data() + static_cast<std::size_t>(height - 1 - y) * RowBytes24;
      for (int x = 0; x < width; ++x) {
        const Rgb24& p = topFirst[static_cast<std::size_t>(y * width + x)];
        row[3 * x] = p.B;
        row[3 * x + 1] = p.G;
        row[3 * x + 2] = p.R;
      }
    }
  }

  // Palette and 8-bit indices (top row first) of the reduction.
  std::pair<std::vector<TRGBQuad>, std::vector<std::uint8_t>> Reduce() const {
    std::vector<TRGBQuad> palette(256);
    std::vector<std::uint8_t> out(RowBytes8 * static_cast<std::size_t>(Header.biHeight), 0);
    ReduceByHistogram(Header, palette.data(), Pixels.data(), 255, 255, 255, 256, out.data());
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < Header.biHeight; ++y) {
      const std::uint8_t* row = out.data() + static_cast<std::size_t>(Header.biHeight - 1 - y) * RowBytes8;
      indices.insert(indices.end(), row, row + Header.biWidth);
    }
    return {palette, indices};
  }
};

bool SameQuad(const TRGBQuad& q, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return q.rgbRed == r && q.rgbGreen == g && q.rgbBlue == b && q.rgbReserved == 0;
}

TEST(ColorReduction, PaletteByCountThenFirstAppearanceFromTheBottomRow) {
  // 7 x 10 picture: A and B 30 pixels each, C 10. Scanning starts at the
  // bottom row, where B is met before A; A fills the top rows.
  const Rgb24 a{200, 10, 20}, b{5, 100, 250}, c{1, 2, 3};
  std::vector<Rgb24> pixels;
  for (int i = 0; i < 70; ++i) pixels.push_back(i < 30 ? a : (i < 40 ? c : b));
  const Dib24 dib(7, 10, pixels);
  const auto [palette, indices] = dib.Reduce();
  EXPECT_TRUE(SameQuad(palette[0], 5, 100, 250));
  EXPECT_TRUE(SameQuad(palette[1], 200, 10, 20));
  EXPECT_TRUE(SameQuad(palette[2], 1, 2, 3));
  for (int i = 3; i < 256; ++i) EXPECT_TRUE(SameQuad(palette[i], 128, 128, 128)) << i;
  EXPECT_EQ(indices[0], 1);   // A, top left
  EXPECT_EQ(indices[35], 2);  // C
  EXPECT_EQ(indices[69], 0);  // B, bottom right
}

TEST(ColorReduction, PaddingBytesAreNeverCounted) {
  // One pixel per row leaves one padding byte, filled with a colour of its
  // own that must not reach the palette.
  const std::vector<Rgb24> pixels = {{10, 20, 30}, {10, 20, 30}, {40, 50, 60}};
  const Dib24 dib(1, 3, pixels, 0x77);
  const auto [palette, indices] = dib.Reduce();
  EXPECT_TRUE(SameQuad(palette[0], 10, 20, 30));
  EXPECT_TRUE(SameQuad(palette[1], 40, 50, 60));
  EXPECT_TRUE(SameQuad(palette[2], 128, 128, 128));
  EXPECT_EQ(indices, (std::vector<std::uint8_t>{0, 0, 1}));
}

// n distinct colours with odd blue values (and one extra copy of the first
// so that the order of the palette is fixed).
std::vector<Rgb24> DistinctColors(int n) {
  std::vector<Rgb24> pixels;
  for (int i = 0; i < n; ++i) {
    pixels.push_back(Rgb24{static_cast<std::uint8_t>(i % 16 * 16), static_cast<std::uint8_t>(i / 16 * 2),
                           static_cast<std::uint8_t>(1 + 2 * (i % 7))});
  }
  return pixels;
}

TEST(ColorReduction, MoreThan2049ColoursLoosenTheBlueMaskFirst) {
  for (const int n : {2049, 2050}) {
    std::vector<Rgb24> pixels = DistinctColors(n);
    std::set<std::uint32_t> distinct;
    for (const Rgb24& p : pixels) distinct.insert(p.R | p.G << 8 | p.B << 16);
    ASSERT_EQ(distinct.size(), static_cast<std::size_t>(n));
    const Dib24 dib(n, 1, pixels);
    const auto [palette, indices] = dib.Reduce();
    bool anyOddBlue = false;
    for (int i = 0; i < 256; ++i) anyOddBlue |= (palette[i].rgbBlue & 1) != 0;
    EXPECT_EQ(anyOddBlue, n == 2049) << n;
  }
}

TEST(ColorReduction, ColoursLeftOutTakeTheNearestEntryAndTheLowerIndexOnTies) {
  // 256 frequent colours (grey levels 0, 1, ..., 255 on red only), each
  // twice; then two rare colours.
  std::vector<Rgb24> pixels;
  for (int i = 0; i < 256; ++i) {
    const Rgb24 p{static_cast<std::uint8_t>(i), 0, 0};
    pixels.push_back(p);
    pixels.push_back(p);
  }
  pixels.push_back(Rgb24{100, 3, 0});  // nearest: red 100
  pixels.push_back(Rgb24{7, 0, 9});    // distance 81 to red 7; no tie broken otherwise
  const Dib24 dib(static_cast<int>(pixels.size()), 1, pixels);
  const auto [palette, indices] = dib.Reduce();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(palette[i].rgbRed, i);
  EXPECT_EQ(indices[512], 100);
  EXPECT_EQ(indices[513], 7);

  // A tie: the rare colour (10, 0, 0) is as far from (8, 0, 0) as from
  // (12, 0, 0); the first of them in the palette wins.
  std::vector<Rgb24> tie;
  for (int i = 0; i < 3; ++i) tie.push_back(Rgb24{12, 0, 0});
  for (int i = 0; i < 2; ++i) tie.push_back(Rgb24{8, 0, 0});
  for (int i = 0; i < 254; ++i) {
    tie.push_back(Rgb24{static_cast<std::uint8_t>(i), 200, 200});
    tie.push_back(Rgb24{static_cast<std::uint8_t>(i), 200, 200});
  }
  tie.push_back(Rgb24{10, 0, 0});
  const Dib24 tieDib(static_cast<int>(tie.size()), 1, tie);
  const auto [tiePalette, tieIndices] = tieDib.Reduce();
  ASSERT_TRUE(SameQuad(tiePalette[0], 12, 0, 0));
  ASSERT_TRUE(SameQuad(tiePalette[1], 8, 0, 0));
  EXPECT_EQ(tieIndices.back(), 0);
}

TEST(ColorReduction, WorksInPlace) {
  std::vector<Rgb24> pixels;
  for (int i = 0; i < 5 * 4; ++i) pixels.push_back(Rgb24{static_cast<std::uint8_t>(i * 9), 3, static_cast<std::uint8_t>(i % 3)});
  const Dib24 dib(5, 4, pixels);
  const auto [palette, indices] = dib.Reduce();
  std::vector<std::uint8_t> buffer = dib.Pixels;
  std::vector<TRGBQuad> inPlacePalette(256);
  ReduceByHistogram(dib.Header, inPlacePalette.data(), buffer.data(), 255, 255, 255, 256, buffer.data());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(buffer[static_cast<std::size_t>(3 - y) * dib.RowBytes8 + x], indices[static_cast<std::size_t>(y * 5 + x)]);
    }
  }
}

TEST(ColorReduction, BitmapBecomesAn8BitBmpImage) {
  // 3 x 2, asymmetric: the top row red, green, red; the bottom row blue.
  TBitmap bitmap(3, 2);
  bitmap.SetPixel(0, 0, clRed);
  bitmap.SetPixel(1, 0, clLime);
  bitmap.SetPixel(2, 0, clRed);
  for (int x = 0; x < 3; ++x) bitmap.SetPixel(x, 1, clBlue);
  const auto stream = ReduceBitmapColors(bitmap, pf8bit, rmHistogram);
  ASSERT_EQ(stream->Position(), 0);
  const std::uint8_t* b = stream->Memory();
  const std::size_t pixelBytes = 4 * 2;
  ASSERT_EQ(stream->Size(), static_cast<std::int64_t>(1078 + pixelBytes));
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  std::uint32_t fileSize, offset;
  std::memcpy(&fileSize, b + 2, 4);
  std::memcpy(&offset, b + 10, 4);
  EXPECT_EQ(fileSize, 1078 + pixelBytes);
  EXPECT_EQ(offset, 1078u);
  TBitmapInfoHeader header;
  std::memcpy(&header, b + 14, 40);
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 3);
  EXPECT_EQ(header.biHeight, 2);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 8);
  EXPECT_EQ(header.biSizeImage, pixelBytes);
  const auto* palette = reinterpret_cast<const TRGBQuad*>(b + 54);
  // Bottom row first: blue (3 pixels) before red (2) and green (1).
  EXPECT_TRUE(SameQuad(palette[0], 0, 0, 255));
  EXPECT_TRUE(SameQuad(palette[1], 255, 0, 0));
  EXPECT_TRUE(SameQuad(palette[2], 0, 255, 0));
  EXPECT_TRUE(SameQuad(palette[255], 128, 128, 128));
  const std::uint8_t expected[8] = {0, 0, 0, 0, 1, 2, 1, 0};
  EXPECT_EQ(std::memcmp(b + 1078, expected, 8), 0);
}

TEST(ColorReduction, AnEmptyBitmapIsRefused) {
  TBitmap empty;
  try {
    ReduceBitmapColors(empty, pf8bit, rmHistogram);
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Bitmap image is not valid");
  }
}

TEST(ColorReduction, DibHelpers) {
  EXPECT_EQ(ScanLineBytes(1, 24, 32), 4u);
  EXPECT_EQ(ScanLineBytes(5, 8, 32), 8u);
  EXPECT_EQ(ScanLineBytes(9, 1, 32), 4u);
  EXPECT_EQ(ScanLineBytes(33, 1, 32), 8u);
  EXPECT_EQ(PixelFormatColorCount(pf1bit), 2);
  EXPECT_EQ(PixelFormatColorCount(pf4bit), 16);
  EXPECT_EQ(PixelFormatColorCount(pf8bit), 256);
  EXPECT_EQ(PixelFormatColorCount(pf24bit), 0);
  TBitmap bitmap(5, 3);
  const TDibSizes sizes = DibSizes(bitmap, pf8bit);
  EXPECT_EQ(sizes.InfoSize, 40u + 1024u);
  EXPECT_EQ(sizes.ImageSize, 8u * 3u);
  EXPECT_EQ(DibSizes(bitmap, pf24bit).InfoSize, 40u);
  const std::vector<std::uint8_t> image = BitmapToDibImage(bitmap, pf24bit);
  EXPECT_EQ(image.size(), 14u + 40u + 16u * 3u);
}

}  // namespace
}  // namespace plotvane::test
