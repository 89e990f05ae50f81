// The icon reader: hand-made icon files of each depth decoded pixel by
// pixel with their transparency, the choice among several images, drawing
// over a background, and a table of damaged and hostile files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/picture.h"
#include "platform/picture/icon.h"
#include "tests/platform/picture/sample_pictures.h"

namespace plotvane {
namespace {

using namespace test_pictures;

// Checks icon decoding at two levels: DecodeIcon, which turns file bytes into a colour bitmap and
// a separate row-by-row alpha array, and TIcon, which loads the same bytes and draws or saves
// them. Input is built in memory by MakeIco from sample images, so expected pixels follow from the
// coordinates. Refusals are expected as EInvalidGraphic with a fixed message prefix. The PNG cases
// depend on TPicture's shared format registry, so the test that registers a format there also
// removes it.
TEST(Icon, ThirtyTwoBitImagesKeepColoursAndAlpha) {
  const Bytes file = MakeIco({SampleIcon32(6, 5)});
  const DecodedIcon icon = DecodeIcon(file.data(), file.size());
  ASSERT_EQ(icon.Colors->Width(), 6);
  ASSERT_EQ(icon.Colors->Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      ASSERT_EQ(icon.Colors->Pixel(x, y), SampleColor(x, y)) << x << "," << y;
      // Column 0 is opaque; the others step by 60 and wrap, so x = 5 gives 300 % 256 = 44.
      ASSERT_EQ(icon.Alpha[y * 6 + x], x == 0 ? 255 : (x * 60) % 256) << x << "," << y;
    }
}

TEST(Icon, PaletteImagesTakeTheirTransparencyFromTheMask) {
  for (int bits : {1, 4, 8}) {
    IconImage im = SampleIcon8(9, 7);
    im.Bits = bits;
    // One bit can only index two colours, so the palette is cut to two and the indexes are folded
    // into 0 and 1.
    if (bits == 1) {
      im.Palette.resize(2);
      for (auto& p : im.Pixels) p %= 2;
    }
    const Bytes file = MakeIco({im});
    const DecodedIcon icon = DecodeIcon(file.data(), file.size());
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        ASSERT_EQ(icon.Colors->Pixel(x, y), im.Palette[im.Pixels[y * 9 + x]]) << bits << " bits at " << x << "," << y;
        // The sample mask clears the diagonal, so alpha is either 0 or 255 here, never in between.
        ASSERT_EQ(icon.Alpha[y * 9 + x], x == y ? 0 : 255) << bits << " bits at " << x << "," << y;
      }
  }
}

TEST(Icon, TheLargestImageIsChosenAndPngImagesArePassedOver) {
  IconImage big = SampleIcon32(20, 20);
  big.Png = true;  // the biggest is PNG: passed over
  // With the 20 x 20 PNG out of the running, 12 x 10 wins over 8 x 8 although it is neither first
  // nor last in the directory.
  const Bytes file = MakeIco({SampleIcon8(8, 8), SampleIcon32(12, 10), big});
  const DecodedIcon icon = DecodeIcon(file.data(), file.size());
  EXPECT_EQ(icon.Colors->Width(), 12);
  EXPECT_EQ(icon.Colors->Height(), 10);

  const Bytes onlyPng = MakeIco({big});
  try {
    DecodeIcon(onlyPng.data(), onlyPng.size());
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Icon image: icons stored as PNG are not supported");
  }
}

// Stands in for the PNG format of the image units: any data reads as a
// 3 x 2 picture whose left column is clear, middle column half-covered in
// red and right column solid blue.
class FakePng : public TBitmap {
 public:
  // The length check comes first so that data[8] can be read. The size is 3 x 2 whatever the
  // directory entry says, which lets the test tell this picture from the 8 x 8 bitmap.
  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override {
    if (size < 12 || data[8] != 'O') throw EInvalidGraphic("not valid");
    SetSize(3, 2);
  }
  // The left column is never written, so the background shows through. The middle column averages
  // with what is there: over black it becomes red 127, over white red 255 with green and blue 127.
  // The rectangle must be at least three pixels wide, as nothing is scaled.
  void Draw(TCanvas& canvas, const TRect& rect) const override {
    TBitmap& target = canvas.Bitmap();
    for (int y = rect.Top; y < rect.Bottom; ++y) {
      TBitmapPixel* row = target.ScanLine(y);
      row[rect.Left + 1].R = static_cast<std::uint8_t>((row[rect.Left + 1].R + 255) / 2);
      row[rect.Left + 1].G /= 2;
      row[rect.Left + 1].B /= 2;
      row[rect.Left + 2] = TBitmapPixel{255, 0, 0, 0};
    }
  }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<FakePng>(*this); }
};

TEST(Icon, PngImagesAreReadThroughTheRegisteredPngFormat) {
  IconImage png = SampleIcon32(20, 20);
  png.Png = true;
  // Not const, because a byte is damaged below. The PNG block follows the 6-byte header, two
  // 16-byte directory entries and the first image, so the patched offset is the block's byte 8,
  // the one FakePng checks.
  Bytes file = MakeIco({SampleIcon8(8, 8), png});
  TPicture::RegisterFileFormat("png", "test", [] { return std::make_unique<FakePng>(); });
  const DecodedIcon icon = DecodeIcon(file.data(), file.size());
  ASSERT_EQ(icon.Colors->Width(), 3);
  EXPECT_EQ(icon.Alpha[0], 0);
  EXPECT_NEAR(icon.Alpha[1], 128, 1);
  EXPECT_EQ(icon.Alpha[2], 255);
  // Red is the low byte, so the range 0xFC to 0xFF also forces green and blue to zero. The colour
  // must come back at full strength, not as the 127 that half coverage leaves over black.
  EXPECT_GE(icon.Colors->Pixel(1, 1), 0x0000FCu);  // red within rounding
  EXPECT_LE(icon.Colors->Pixel(1, 1), clRed);
  EXPECT_EQ(icon.Colors->Pixel(2, 0), clBlue);
  // A PNG block the format refuses fails the icon with a clear message.
  file[6 + 32 + 8 + IconDib(SampleIcon8(8, 8)).size()] = 'X';
  try {
    DecodeIcon(file.data(), file.size());
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Icon image: the PNG image is not valid");
  }
  // Must come before the last decode: the PNG block is still damaged, and with the format
  // registered it would fail the icon.
  TPicture::UnregisterFileFormat("png");
  // Without a PNG format the bitmap image is taken.
  EXPECT_EQ(DecodeIcon(file.data(), file.size()).Colors->Width(), 8);
}

TEST(Icon, DrawsOverTheCanvasByItsTransparencyAndScales) {
  const Bytes file = MakeIco({SampleIcon8(4, 4)});
  TIcon icon;
  icon.LoadFromBytes(file.data(), file.size());
  EXPECT_TRUE(icon.Transparent());
  TBitmap target(8, 8);
  target.Fill(0x777777);
  target.Canvas().StretchDraw(TRect{0, 0, 8, 8}, icon);
  const std::vector<TColor> palette = SampleIcon8(4, 4).Palette;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Each icon pixel covers a 2 x 2 block: target (5, 2) comes from (2, 1) and shows palette
      // entry 3.
      const int sx = x / 2, sy = y / 2;
      const TColor expected = sx == sy ? 0x777777 : palette[(sx + sy) % 5];
      ASSERT_EQ(target.Pixel(x, y), expected) << x << "," << y;
    }

  // Half-transparent pixels blend.
  IconImage im = SampleIcon32(1, 1);
  im.Pixels = {0xFFFFFF};
  im.Alpha = {128};
  const Bytes half = MakeIco({im});
  icon.LoadFromBytes(half.data(), half.size());
  TBitmap black(1, 1);
  black.Fill(0);
  black.Canvas().Draw(0, 0, icon);
  // White at alpha 128 over black leaves 128, or 0x80, in each channel.
  EXPECT_EQ(black.Pixel(0, 0), 0x808080u);
}

TEST(Icon, RefusesDamagedAndHostileFiles) {
  const Bytes good = MakeIco({SampleIcon32(4, 4)});
  // Patches a copy, so each case starts from the good file. A second offset of 0 means no second
  // patch.
  auto with = [&](std::size_t at, std::uint32_t value, std::size_t at2 = 0, std::uint32_t value2 = 0) {
    Bytes b = good;
    Set32(b, at, value);
    if (at2 != 0) Set32(b, at2, value2);
    return b;
  };
  const std::size_t image = 6 + 16;  // the one image's header
  struct Case {
    const char* name;
    Bytes file;
    const char* message;
  };
  // Header fields sit at image + 4 (width), + 8 (height), + 12 (planes and bits) and + 16
  // (compression). The stored height counts colour rows and mask rows together, so 7 is refused
  // and 60000 means 30000 rows. The size 0xFFFFFFF0 added to offset 22 would wrap to 6 in 32 bits.
  const std::vector<Case> cases = {
      {"empty", {}, "truncated"},
      {"cursor or other kind", with(0, 0x00020000), "not an icon file"},
      {"no images", Bytes{0, 0, 1, 0, 0, 0}, "no images"},
      {"directory cut", Bytes(good.begin(), good.begin() + 10), "truncated"},
      {"image beyond the end", with(6 + 12, 0x7FFFFFF0), "truncated"},
      {"image size beyond the end", with(6 + 8, 0xFFFFFFF0), "truncated"},
      {"image cut", Bytes(good.begin(), good.begin() + image + 50), "truncated"},
      {"small header", with(image, 12), "unsupported image header"},
      {"huge width", with(image + 4, 40000), "too large"},
      {"negative width", with(image + 4, 0xFFFFFFF0), "no pixels"},
      {"odd height", with(image + 8, 7), "height"},
      {"zero height", with(image + 8, 0), "height"},
      {"huge area", with(image + 4, 30000, image + 8, 60000), "too large"},
      {"sixteen bits", with(image + 12, 0x00100001), "colour depth"},
      {"compressed", with(image + 16, 1), "compressed"},
  };
  for (const Case& c : cases) {
    try {
      DecodeIcon(c.file.data(), c.file.size());
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("Icon image: "), std::string::npos) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(Icon, FailedLoadKeepsTheOldIcon) {
  const Bytes file = MakeIco({SampleIcon32(3, 3)});
  TIcon icon;
  icon.LoadFromBytes(file.data(), file.size());
  // Thirty bytes hold the whole 22-byte directory but only 8 bytes of the image header, so the
  // load fails after the directory has been reached.
  const Bytes bad(file.begin(), file.begin() + 30);
  EXPECT_THROW(icon.LoadFromBytes(bad.data(), bad.size()), EInvalidGraphic);
  EXPECT_EQ(icon.Width(), 3);
  EXPECT_EQ(icon.SaveToBytes(), file);
  EXPECT_THROW(icon.SetWidth(5), EInvalidGraphicOperation);
}

}  // namespace
}  // namespace plotvane
