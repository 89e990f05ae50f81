// The TIFF reader: files written by libtiff in the test (several layouts
// and compressions) decoded pixel by pixel, libtiff kept quiet, and a table
// of damaged and hostile files.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/picture/tiff_image.h"
#include "tests/platform/picture/sample_pictures.h"
#include "tests/platform/picture/tiff_samples.h"

namespace plotvane {
namespace {

using namespace test_pictures;

// The entries must match the colour map WriteTiff stores, with red in the low byte: its last
// entry, red 0x8080, green 0x4040 and blue 0x2020, becomes 0x204080 in 8 bits per channel.
TColor PaletteColor(int x, int y) {
  static const TColor colors[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0x204080};
  return colors[(x + y) % 4];
}

TEST(TiffImage, DecodesLayoutsAndCompressionsPixelByPixel) {
  struct Case {
    Layout layout;
    std::uint16_t compression;
  };
  for (const Case& c : {Case{Layout::Rgb, COMPRESSION_NONE}, Case{Layout::Rgb, COMPRESSION_LZW},
                        Case{Layout::Rgb, COMPRESSION_ADOBE_DEFLATE}, Case{Layout::Rgb, COMPRESSION_PACKBITS},
                        Case{Layout::Gray, COMPRESSION_LZW}, Case{Layout::Palette, COMPRESSION_NONE},
                        Case{Layout::RgbTiled, COMPRESSION_LZW}}) {
    // 19 by 7 leaves a remainder in each storage scheme: the second tile holds 3 picture columns,
    // the last strip one row, and the last byte of a palette row three pixels.
    const int w = 19, h = 7;
    const Bytes file = WriteTiff(w, h, c.layout, c.compression);
    const std::unique_ptr<TBitmap> bitmap = DecodeTiff(file.data(), file.size());
    ASSERT_EQ(bitmap->Width(), w);
    ASSERT_EQ(bitmap->Height(), h);
    EXPECT_EQ(bitmap->DpiX(), 150);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        TColor expected = SampleColor(x, y);
        // WriteTiff stores just the red byte for grey, and the product copies it to all three
        // channels: at x = 1 red is 50, or 0x32, so 0x323232 is expected.
        if (c.layout == Layout::Gray) expected = (expected & 0xFF) * 0x010101;
        if (c.layout == Layout::Palette) expected = PaletteColor(x, y);
        ASSERT_EQ(bitmap->Pixel(x, y), expected)
            << "layout " << static_cast<int>(c.layout) << " compression " << c.compression << " at " << x << "," << y;
      }
  }
}

TEST(TiffImage, FailuresAreQuietExceptions) {
  Bytes file = WriteTiff(8, 8, Layout::Rgb, COMPRESSION_LZW);
  // libtiff writes the directory on closing, after the strips, so the cut loses at least part of
  // it.
  file.resize(file.size() / 2);
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(DecodeTiff(file.data(), file.size()), EInvalidGraphic);
  const Bytes junk = {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
  EXPECT_THROW(DecodeTiff(junk.data(), junk.size()), EInvalidGraphic);
  // By default libtiff prints errors and warnings to stderr, so the capture must stay empty over
  // both failures.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(TiffImage, PictureClassKeepsTheFileAndTheOldPictureOnFailure) {
  const Bytes file = WriteTiff(5, 4, Layout::Rgb, COMPRESSION_NONE);
  TTIFFImage image;
  image.LoadFromBytes(file.data(), file.size());
  EXPECT_EQ(image.SaveToBytes(), file);
  // Twelve bytes keep the 8-byte header but not the directory, which lies behind the pixel data.
  const Bytes bad(file.begin(), file.begin() + 12);
  EXPECT_THROW(image.LoadFromBytes(bad.data(), bad.size()), EInvalidGraphic);
  // The failed load must leave the first picture in place; (4, 3) is its last pixel.
  EXPECT_EQ(image.Width(), 5);
  EXPECT_EQ(image.Bitmap().Pixel(4, 3), SampleColor(4, 3));
}

// Offset of the value of a tag in a little-endian classic TIFF (first
// directory); the value sits in the entry for small types.
std::size_t TagValueAt(const Bytes& b, std::uint16_t tag) {
  const std::uint32_t ifd = b[4] | (b[5] << 8) | (b[6] << 16) | (b[7] << 24);
  const unsigned count = b[ifd] | (b[ifd + 1] << 8);
  for (unsigned i = 0; i < count; ++i) {
    // After a 2-byte count come 12-byte entries: tag at 0, type at 2, value count at 4, value or
    // its offset at 8. With the directory at 100, entry 2 starts at 126 and its value at 134.
    const std::size_t e = ifd + 2 + 12 * i;
    if ((b[e] | (b[e + 1] << 8)) == tag) return e + 8;
  }
  // Means the tag is absent; a found value sits at offset 10 or later.
  return 0;
}

TEST(TiffImage, RefusesDamagedAndHostileFiles) {
  const Bytes good = WriteTiff(6, 4, Layout::Rgb, COMPRESSION_NONE);
  auto patched = [&](std::uint16_t tag, std::uint32_t value, std::uint16_t tag2 = 0, std::uint32_t value2 = 0) {
    Bytes b = good;
    // Tag 0 stands for no second patch. Set32 overwrites all four value bytes, so 0x7777 leaves
    // zeros behind a 16-bit field.
    for (auto [t, v] : {std::pair{tag, value}, std::pair{tag2, value2}}) {
      if (t == 0) continue;
      const std::size_t at = TagValueAt(b, t);
      EXPECT_NE(at, 0u) << t;
      Set32(b, at, v);
    }
    return b;
  };
  struct Case {
    const char* name;
    Bytes file;
    const char* message;
  };
  // The size patches change only what the directory claims: 30000 by 30000 is 900 million pixels,
  // though each side is below 40000.
  const std::vector<Case> cases = {
      {"empty", {}, "truncated"},
      {"not TIFF", Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}, "TIFF image: "},
      {"directory beyond the end", Bytes{'I', 'I', 42, 0, 0, 0, 0, 0x10}, "TIFF image: "},
      {"header only", Bytes(good.begin(), good.begin() + 8), "TIFF image: "},
      {"huge width", patched(TIFFTAG_IMAGEWIDTH, 40000), "too large"},
      {"huge area", patched(TIFFTAG_IMAGEWIDTH, 30000, TIFFTAG_IMAGELENGTH, 30000), "too large"},
      {"zero height", patched(TIFFTAG_IMAGELENGTH, 0), "TIFF image: "},
      {"strip beyond the end", patched(TIFFTAG_STRIPOFFSETS, 0x7FFFFFF0), "TIFF image: "},
      {"strip count beyond the file", patched(TIFFTAG_STRIPBYTECOUNTS, 0x7FFFFFF0), "TIFF image: "},
      {"unknown compression", patched(TIFFTAG_COMPRESSION, 0x7777), "TIFF image: "},
  };
  ::testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    try {
      DecodeTiff(c.file.data(), c.file.size());
      // This does not end the loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("TIFF image: "), std::string::npos) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace plotvane
