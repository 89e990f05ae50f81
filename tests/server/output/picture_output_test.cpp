// The four picture encoders decoded by independent decoders (stb_image for
// JPEG, PNG and BMP, giflib for GIF), the JPEG settings read back from the
// file's own segments, and the page write on a recording response.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <cstdio>

#include "platform/asp/recording_response.h"
#include "platform/base/exception.h"
#include "platform/base/streams.h"
#include "platform/com/safearray.h"
#include "server/output/picture_output.h"
#include "tests/platform/picture/libjpeg_files.h"
#include "tests/server/gif/giflib_support.h"

namespace plotvane::test {
namespace {

namespace com = platform::com;
namespace asp = platform::asp;

// 40 x 30 in four flat blocks of different colours with a white diagonal
// and one odd pixel: few colours (GIF keeps them exactly), flat areas (JPEG
// keeps their centres), and asymmetric, so a swapped channel or a flipped
// row shows.
TBitmap Picture() {
  TBitmap b(40, 30);
  // TColor keeps red in the low byte and blue in bits 16 to 23, so the blocks are red, green, blue
  // and orange; exchanging red and blue would turn the first into the third.
  b.FillRect(TRect{0, 0, 20, 15}, 0x0000C0);
  b.FillRect(TRect{20, 0, 40, 15}, 0x00A000);
  b.FillRect(TRect{0, 15, 20, 30}, 0xC00000);
  b.FillRect(TRect{20, 15, 40, 30}, 0x20A0E0);
  // Runs from the top left corner to (29, 29), through three of the four blocks, and stays within
  // the 30 rows.
  for (int i = 0; i < 30; ++i) b.SetPixel(i, i, 0xFFFFFF);
  b.SetPixel(39, 0, 0x000000);
  return b;
}

// The encoder factories take over the bitmap, so each call needs a fresh copy on the heap.
std::unique_ptr<TBitmap> PicturePtr() { return std::make_unique<TBitmap>(Picture()); }

// Decoded by stb_image as a bitmap; empty when stb refuses the bytes.
TBitmap DecodeWithStb(const std::vector<std::uint8_t>& file) {
  int w = 0, h = 0, n = 0;
  // The 3 makes stb deliver RGB whatever the file holds; n gets the file's own channel count and
  // is not used.
  unsigned char* rgb = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 3);
  if (!rgb) return TBitmap();
  TBitmap out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Rows are packed without padding: at width 40 pixel (39, 0) starts at byte 117 and (0, 1)
      // at 120.
      const unsigned char* p = rgb + (static_cast<std::size_t>(y) * w + x) * 3;
      out.SetPixel(x, y, static_cast<TColor>(p[0] | p[1] << 8 | p[2] << 16));
    }
  }
  stbi_image_free(rgb);
  return out;
}

void ExpectSamePixels(const TBitmap& expected, const TBitmap& actual) {
  // Sizes come first, so that no pixel is read outside the smaller bitmap. A failed ASSERT leaves
  // only this helper; the calling test carries on.
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x) ASSERT_EQ(actual.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
}

int ChannelDifference(TColor a, TColor b) {
  int worst = 0;
  // Compares red, green and blue separately and keeps the largest gap: 0x0000C0 against 0x0200BD
  // gives 3, 0 and 2, so 3. The casts to int let a difference go below zero before abs.
  for (int shift : {0, 8, 16})
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

// ------------------------------------------------------------------- JPEG

// The segments of a JPEG file up to the first scan: marker and payload.
struct Segment {
  std::uint8_t Marker;
  std::vector<std::uint8_t> Data;
};

std::vector<Segment> HeaderSegments(const std::vector<std::uint8_t>& file) {
  std::vector<Segment> segments;
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) throw std::runtime_error("no SOI");
  std::size_t at = 2;
  // Marker and length take four bytes, so fewer than that left ends the walk.
  while (at + 4 <= file.size()) {
    if (file[at] != 0xFF) throw std::runtime_error("not a marker");
    const std::uint8_t marker = file[at + 1];
    // Big-endian, counting its own two bytes but not the marker. An APP0 with length 16 has 14
    // payload bytes, and the next marker follows 18 bytes after this one.
    const std::size_t length = static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
    // Below 2 the payload size length - 2 would wrap around, since size_t is unsigned; the second
    // test keeps the copy inside the file.
    if (length < 2 || at + 2 + length > file.size()) throw std::runtime_error("bad length");
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(at + 4);
    segments.push_back(Segment{marker, std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(length - 2))});
    if (marker == 0xDA) break;  // entropy-coded data follows
    at += 2 + length;
  }
  return segments;
}

// The quantisation tables of the file by table number, in zigzag order;
// every table must be of 8-bit precision (baseline-compatible).
std::vector<std::array<int, 64>> QuantisationTables(const std::vector<std::uint8_t>& file) {
  // Table numbers run from 0 to 3. One the file does not define stays all zero, which no expected
  // table equals, as their values are at least 1.
  std::vector<std::array<int, 64>> tables(4);
  for (const Segment& s : HeaderSegments(file)) {
    if (s.Marker != 0xDB) continue;
    std::size_t at = 0;
    // One segment may carry several tables, each of 65 bytes: a byte with precision in the high
    // and number in the low four bits, then 64 values.
    while (at < s.Data.size()) {
      const int precision = s.Data[at] >> 4, id = s.Data[at] & 15;
      EXPECT_EQ(precision, 0);
      if (id > 3 || at + 65 > s.Data.size()) throw std::runtime_error("bad DQT");
      std::array<int, 64>& table = tables[static_cast<std::size_t>(id)];
      for (std::size_t i = 0; i < 64; ++i) table[i] = s.Data[at + 1 + i];
      at += 65;
    }
  }
  return tables;
}

// The example tables of the JPEG standard (Annex K), in natural order, and
// their scaling by quality with baseline-compatible values (1..255).
constexpr int kLuminance[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kChrominance[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
constexpr int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

std::array<int, 64> ScaledTable(const int (&base)[64], int quality) {
  // Integer division as in libjpeg: quality 44 gives 5000 / 44 = 113, quality 50 gives 100 and
  // leaves the base table as it is, quality 100 gives 0.
  const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  std::array<int, 64> out{};
  for (int i = 0; i < 64; ++i) {
    // Adding 50 rounds to the nearest whole number: 16 at scale 113 is 1858 / 100 = 18. Reading
    // base through kZigzag puts the result in the file's order. Scale 0 gives 0, which the clamp
    // lifts to 1, and quality 1 pushes 16 to 800, cut to 255.
    const int v = (base[kZigzag[i]] * scale + 50) / 100;
    out[static_cast<std::size_t>(i)] = std::clamp(v, 1, 255);
  }
  return out;
}

TEST(PictureOutputJpeg, QualityComesFromTheLowByteWithinOneToHundred) {
  struct Case {
    std::int32_t argument;
    int quality;
  };
  // Only the low eight bits count, then the range is clamped: 300 is 0x12C, so 0x2C or 44; 256
  // leaves 0 and becomes 1; -1 leaves 255 and becomes 100.
  const Case cases[] = {{0, 1},     {1, 1},     {44, 44},   {50, 50},  {99, 99},   {100, 100}, {101, 100},
                        {150, 100}, {255, 100}, {256, 1},   {300, 44}, {356, 100}, {-1, 100},  {-256, 1},
                        {0x7FFFFF32, 50}};
  const TBitmap picture = Picture();
  for (const Case c : cases) {
    EXPECT_EQ(JpegQualityFromArgument(c.argument), c.quality) << c.argument;
    const std::vector<std::uint8_t> file = BitmapToJpeg(picture, c.argument);
    const auto tables = QuantisationTables(file);
    EXPECT_EQ(tables[0], ScaledTable(kLuminance, c.quality)) << c.argument;
    EXPECT_EQ(tables[1], ScaledTable(kChrominance, c.quality)) << c.argument;
  }
}

TEST(PictureOutputJpeg, ProgressiveColourWithTheLibraryDefaultHeader) {
  const std::vector<std::uint8_t> file = BitmapToJpeg(Picture(), 90);
  const std::vector<Segment> segments = HeaderSegments(file);
  ASSERT_FALSE(segments.empty());
  // APP0 first: JFIF 1.01, no resolution unit, 1:1.
  ASSERT_EQ(segments[0].Marker, 0xE0);
  const std::vector<std::uint8_t> jfif = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  EXPECT_EQ(segments[0].Data, jfif);
  int progressiveFrames = 0, otherFrames = 0;
  for (const Segment& s : segments) {
    // 0xC2 is the start-of-frame marker of a progressive Huffman JPEG; its payload holds
    // precision, height, width and the component count in that order.
    if (s.Marker == 0xC2) {
      ++progressiveFrames;
      ASSERT_GE(s.Data.size(), 6u);
      EXPECT_EQ(s.Data[0], 8);                              // sample precision
      EXPECT_EQ(s.Data[1] << 8 | s.Data[2], 30);            // height
      EXPECT_EQ(s.Data[3] << 8 | s.Data[4], 40);            // width
      EXPECT_EQ(s.Data[5], 3);                              // colour, not grey
    } else if (s.Marker >= 0xC0 && s.Marker <= 0xCF && s.Marker != 0xC4 && s.Marker != 0xC8 && s.Marker != 0xCC) {
      // The other start-of-frame markers. 0xC4, 0xC8 and 0xCC lie in the same range but do not
      // start a frame.
      ++otherFrames;
    }
  }
  EXPECT_EQ(progressiveFrames, 1);
  EXPECT_EQ(otherFrames, 0);
  EXPECT_EQ(file[file.size() - 2], 0xFF);
  EXPECT_EQ(file.back(), 0xD9);
}

TEST(PictureOutputJpeg, BytesAreThoseOfLibjpegWithTheSameSettings) {
  const TBitmap picture = Picture();
  for (const int quality : {1, 44, 100}) {
    // Equal bytes also fix what the other tests do not look at, such as the Huffman tables and the
    // scan order.
    EXPECT_EQ(BitmapToJpeg(picture, quality), test_pictures::EncodeWithLibjpeg(picture, {quality, true})) << quality;
  }
}

TEST(PictureOutputJpeg, DecodesToThePictureInAnIndependentDecoder) {
  const TBitmap picture = Picture();
  const TBitmap decoded = DecodeWithStb(BitmapToJpeg(picture, 100));
  ASSERT_EQ(decoded.Width(), 40);
  ASSERT_EQ(decoded.Height(), 30);
  // The centres of the flat blocks away from the diagonal.
  for (TPoint p : {TPoint{14, 4}, TPoint{32, 7}, TPoint{5, 24}, TPoint{32, 22}}) {
    // One point per block. JPEG rounds even at quality 100, so up to 6 levels per channel are
    // allowed; a swapped channel or a flipped row would differ by far more.
    EXPECT_LE(ChannelDifference(decoded.Pixel(p.X, p.Y), picture.Pixel(p.X, p.Y)), 6) << p.X << "," << p.Y;
  }
}

TEST(PictureOutputJpeg, AnEmptyPictureIsAnError) {
  EXPECT_THROW(BitmapToJpeg(TBitmap(), 90), EInvalidGraphic);
  // A missing bitmap counts as an empty one.
  EXPECT_THROW(TPictureEncoder::Jpeg(nullptr, 90).Encode(), EInvalidGraphic);
}

// ------------------------------------------------------ PNG, GIF and BMP

TEST(PictureOutputPng, DecodesToTheSamePixels) {
  const TBitmap picture = Picture();
  const std::vector<std::uint8_t> file = BitmapToPng(picture);
  ExpectSamePixels(picture, DecodeWithStb(file));
  // The graphic's defaults: 8-bit RGB, Adam7.
  ASSERT_GE(file.size(), 33u);
  // The 8-byte signature and the IHDR length and type take 16 bytes, width and height 8 more, so
  // bit depth is at 24, colour type at 25 and interlace at 28.
  EXPECT_EQ(file[24], 8);
  EXPECT_EQ(file[25], 2);
  EXPECT_EQ(file[28], 1);
}

TEST(PictureOutputGif, Gif87aOfOneFrameWithoutExtensionsDecodesInGiflib) {
  const TBitmap picture = Picture();
  const std::vector<std::uint8_t> file = BitmapToGif(picture);
  // Header and screen descriptor take 13 bytes, 256 colours of 3 bytes take 768, and one more byte
  // must be there to read the image separator.
  ASSERT_GE(file.size(), 13u + 768u + 1u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF87a");
  EXPECT_EQ(file[10] & 0x87, 0x87);  // a 256-entry global colour table
  EXPECT_EQ(file[13 + 768], ',');    // the image follows the table: no extension
  const GiflibDecoded decoded = DecodeWithGiflib(file);
  ASSERT_TRUE(decoded.Ok);
  ASSERT_EQ(decoded.Frames.size(), 1u);
  const GiflibFrame& frame = decoded.Frames[0];
  ASSERT_EQ(frame.Width, 40);
  ASSERT_EQ(frame.Height, 30);
  // With no control extension there is no transparent colour, which the decoder reports as -1.
  EXPECT_EQ(frame.Control.Transparent, -1);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(frame.Colors[static_cast<std::size_t>(y * 40 + x)], picture.Pixel(x, y)) << x << "," << y;
}

TEST(PictureOutputBmp, TwentyFourBitFileDecodesToTheSamePixels) {
  const TBitmap picture = Picture();
  const std::vector<std::uint8_t> file = BitmapToBmp(picture);
  ASSERT_EQ(file.size(), 54u + 120u * 30u);  // rows of 40 x 3 bytes, already 4-aligned
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  // Low byte of the bits-per-pixel field, 14 bytes into the info header that starts at byte 14.
  EXPECT_EQ(file[28], 24);
  ExpectSamePixels(picture, DecodeWithStb(file));
}

// The encoder object gives the bytes of the plain encoder, whichever way it
// took the bitmap, and names the format's content type.
TEST(PictureEncoder, EncodesAsThePlainEncodersAndNamesTheContentType) {
  const TBitmap picture = Picture();
  struct Case {
    TPictureEncoder encoder;
    std::vector<std::uint8_t> expected;
    TPictureFormat format;
    const char* contentType;
  };
  // The JPEG row passes 300 and expects the bytes of quality 44, so the encoder has to reduce its
  // argument like the plain function.
  Case cases[] = {
      {TPictureEncoder::Jpeg(PicturePtr(), 300), BitmapToJpeg(picture, 44), TPictureFormat::Jpeg, "image/jpeg"},
      {TPictureEncoder::Png(PicturePtr()), BitmapToPng(picture), TPictureFormat::Png, "image/png"},
      {TPictureEncoder::Gif(PicturePtr()), BitmapToGif(picture), TPictureFormat::Gif, "image/gif"},
      {TPictureEncoder::Bmp(PicturePtr()), BitmapToBmp(picture), TPictureFormat::Bmp, "image/bmp"},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.encoder.Format(), c.format);
    EXPECT_STREQ(c.encoder.ContentType(), c.contentType);
    EXPECT_STREQ(PictureContentType(c.format), c.contentType);
    EXPECT_EQ(c.encoder.Encode(), c.expected) << c.contentType;
    // A second call must give the same bytes, so Encode may not use up the bitmap.
    EXPECT_EQ(c.encoder.Encode(), c.expected) << c.contentType << " (again)";
  }
}

// ------------------------------------------------------------------- page

class PictureOutputPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place; the copy to dir_ must
    // therefore come after the call.
    char pattern[] = "/tmp/pv-output-page-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(PictureOutputPage, BodyIsTheFileBytesWithTheFormatsContentType) {
  struct Case {
    const char* name;
    // A function rather than an encoder, since SavePictureToPage calls it itself and each call
    // builds a new encoder; the file and the page are encoded apart and still have to match.
    std::function<TPictureEncoder()> make;
    const char* contentType;
  };
  const Case cases[] = {
      {"q90.jpg", [] { return TPictureEncoder::Jpeg(PicturePtr(), 90); }, "image/jpeg"},
      {"p.png", [] { return TPictureEncoder::Png(PicturePtr()); }, "image/png"},
      {"g.gif", [] { return TPictureEncoder::Gif(PicturePtr()); }, "image/gif"},
      {"b.bmp", [] { return TPictureEncoder::Bmp(PicturePtr()); }, "image/bmp"},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    ASSERT_TRUE(c.make().SaveToFile(path)) << c.name;
    const auto context = asp::RecordingScriptingContext::Create();
    SavePictureToPage(context.Get(), c.make);
    const auto response = context->Recording();
    EXPECT_EQ(response->ContentType(), c.contentType);
    EXPECT_EQ(response->BinaryWriteCount(), 1) << c.name;
    EXPECT_EQ(response->Body(), ReadWholeFile(path)) << c.name;
  }
}

TEST_F(PictureOutputPage, FailuresAreSwallowedAndLeaveTheResponseUntouched) {
  // No scripting context (no page, or after its end): nothing, no error.
  SavePictureToPage(nullptr, [] { return TPictureEncoder::Png(PicturePtr()); });

  const auto context = asp::RecordingScriptingContext::Create();
  // Rendering fails, the encoder fails, nothing to call.
  SavePictureToPage(context.Get(), []() -> TPictureEncoder { throw std::runtime_error("drawing failed"); });
  SavePictureToPage(context.Get(), [] { return TPictureEncoder::Jpeg(std::make_unique<TBitmap>(), 90); });
  SavePictureToPage(context.Get(), {});
  // text/html is what a fresh recording reports, so encoding has to succeed before the content
  // type changes.
  EXPECT_EQ(context->Recording()->ContentType(), "text/html");
  EXPECT_EQ(context->Recording()->BinaryWriteCount(), 0);

  // The lower-level write does not swallow: without a response it throws.
  EXPECT_THROW(WritePictureToResponse(nullptr, "image/png", std::vector<std::uint8_t>{1}), Exception);
}

TEST(PictureOutputVariant, BytesBecomeAOneDimensionalByteArrayFromZero) {
  const std::vector<std::uint8_t> bytes = {0x89, 'P', 0, 255, 7};
  com::Variant v = BytesToVariant(bytes);
  ASSERT_EQ(v.Type(), com::VT_ARRAY | com::VT_UI1);
  com::SAFEARRAY* array = v->parray;
  EXPECT_EQ(com::SafeArrayGetDim(array), 1u);
  EXPECT_EQ(com::SafeArrayGetElemsize(array), 1u);
  com::LONG lower = -1, upper = -1;
  ASSERT_EQ(com::SafeArrayGetLBound(array, 1, &lower), com::S_OK);
  ASSERT_EQ(com::SafeArrayGetUBound(array, 1, &upper), com::S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 4);
  // A lock left behind would stop the array from being destroyed.
  EXPECT_EQ(array->cLocks, 0u);  // unlocked again
  std::vector<std::uint8_t> back;
  ASSERT_EQ(com::SafeArrayToBytes(array, &back), com::S_OK);
  EXPECT_EQ(back, bytes);
}

}  // namespace
}  // namespace plotvane::test
