// The PCX reader: each layout decoded from a file made by hand and compared
// pixel by pixel, and a table of damaged and hostile headers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/picture/pcx_image.h"
#include "tests/platform/picture/sample_pictures.h"

namespace plotvane {
namespace {

using namespace test_pictures;

// The size checks come first because a failed ASSERT returns from this helper, so pixels are read
// only once the bitmap is known to be w by h. The return leaves only the helper: the calling test
// carries on with its next statement.
void ExpectPixels(const TBitmap& bitmap, int w, int h, const std::function<TColor(int, int)>& expected) {
  ASSERT_EQ(bitmap.Width(), w);
  ASSERT_EQ(bitmap.Height(), h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(bitmap.Pixel(x, y), expected(x, y)) << x << "," << y;
}

TEST(PcxImage, DecodesEachLayoutPixelByPixel) {
  // Both temporary files live until the end of the full expression, so the data pointer stays
  // valid while the decoder runs.
  ExpectPixels(*DecodePcx(SamplePcx24(7, 5).data(), SamplePcx24(7, 5).size()), 7, 5, SampleColor);
  for (bool rle : {true, false}) {
    const Bytes file = SamplePcx256(9, 4, rle);
    ExpectPixels(*DecodePcx(file.data(), file.size()), 9, 4, Pcx256Color);
  }
  const Bytes ega = SamplePcx16(11, 3);
  ExpectPixels(*DecodePcx(ega.data(), ega.size()), 11, 3, Pcx16Color);
}

TEST(PcxImage, MonochromeIsBlackAndWhiteAndRunsMayCrossLines) {
  // 10 x 2, one bit: the first line all set, the second all clear; one run
  // of four bytes covers both lines (two bytes per line).
  Bytes lines = {0xFF, 0xFF, 0x00, 0x00};
  Bytes file = MakePcx(1, 1, 10, 2, 2, lines, {}, {});
  // Keeps just the 128-byte header, so the encoded data can be written by hand below.
  file.resize(128);
  // The top two bits of 0xC2 mark a run and the low six give its count, 2, so each pair here
  // expands to two bytes. Ten pixels need ten of those sixteen bits; the rest is padding.
  Put8(file, 0xC2);
  Put8(file, 0xFF);
  Put8(file, 0xC2);
  Put8(file, 0x00);
  ExpectPixels(*DecodePcx(file.data(), file.size()), 10, 2, [](int, int y) { return y == 0 ? clWhite : clBlack; });
}

TEST(PcxImage, PictureClassKeepsTheFileAndRefusesResizing) {
  const Bytes file = SamplePcx24(4, 3);
  TPCXImage image;
  image.LoadFromBytes(file.data(), file.size());
  EXPECT_EQ(image.Width(), 4);
  EXPECT_EQ(image.SaveToBytes(), file);
  EXPECT_THROW(image.SetWidth(8), EInvalidGraphicOperation);
  auto copy = image.Clone();
  EXPECT_EQ(copy->Height(), 3);

  // A damaged file leaves the picture as it was.
  Bytes bad = file;
  bad[0] = 0;
  EXPECT_THROW(image.LoadFromBytes(bad.data(), bad.size()), EInvalidGraphic);
  // The failed load must not have touched the bitmap decoded earlier.
  EXPECT_EQ(image.Bitmap().Pixel(1, 1), SampleColor(1, 1));
}

TEST(PcxImage, RefusesDamagedAndHostileHeaders) {
  const Bytes good = SamplePcx24(6, 4);
  // Patches a fresh copy of the good file, so each case carries only its own damage. The offset
  // plus the byte count must stay within the file, as nothing checks it.
  auto with = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    Bytes b = good;
    std::size_t i = at;
    for (std::uint8_t v : bytes) b[i++] = v;
    return b;
  };
  struct Case {
    const char* name;
    Bytes file;
    const char* message;
  };
  // Box fields are 16-bit, low byte first, with inclusive edges: FE FF at offset 8 makes the right
  // edge 65534. Offset 66 holds the bytes per line of one plane, so 1 is too few for six 8-bit
  // pixels.
  const std::vector<Case> cases = {
      {"empty", {}, "truncated"},
      {"header cut", Bytes(good.begin(), good.begin() + 100), "truncated"},
      {"data cut", Bytes(good.begin(), good.end() - 5), "truncated"},
      {"wrong maker", with(0, {0x0B}), "not a PCX file"},
      {"unknown encoding", with(2, {7}), "unknown version or encoding"},
      {"two bits in three planes", with(3, {2}), "unsupported pixel layout"},
      {"no planes", with(65, {0}), "unsupported pixel layout"},
      {"reversed box", with(4, {9}), "no pixels"},
      {"huge width", with(8, {0xFE, 0xFF}), "too large"},
      {"huge area", with(8, {0x00, 0x7F, 0x00, 0x7F}), "too large"},
      {"line too short", with(66, {1, 0}), "line length"},
      {"line far too long", with(66, {0xFF, 0xFF}), "line length"},
  };
  for (const Case& c : cases) {
    try {
      DecodePcx(c.file.data(), c.file.size());
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("PCX image: "), std::string::npos) << c.name << ": " << e.what();
      // Checking the reason as well catches a file refused for some other fault than the one
      // planted.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(PcxImage, TinyFileClaimingAHugePictureIsRefusedBeforeAllocating) {
  // 8000 x 8000 at 24 bits needs far more data than 200 bytes can give.
  Bytes b = SamplePcx24(2, 2);
  // 0x1F3F is 7999, the inclusive right edge of 8000 pixels; the bottom edge gets the same value,
  // and 0x1F40 below is 8000 bytes per line.
  b[8] = 0x3F;
  b[9] = 0x1F;
  b[10] = 0x3F;
  b[11] = 0x1F;
  b[66] = 0x40;
  b[67] = 0x1F;
  // Past the header 72 bytes remain; at 63 bytes per two-byte run they give at most 2268 of the
  // 192,000,000 needed.
  b.resize(200, 0xFF);
  EXPECT_THROW(DecodePcx(b.data(), b.size()), EInvalidGraphic);
}

}  // namespace
}  // namespace plotvane
