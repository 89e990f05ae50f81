// Writing PNG: the chart picture decodes in an independent decoder to the
// same pixels, and the file's chunks carry exactly the values the component
// promises (IHDR, gAMA, pHYs, compression level, palette, bKGD, tRNS).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "server/PvPngGr.h"
#include "tests/server/png_test_files.h"

namespace plotvane::test {
namespace {

// An asymmetric chart-like picture: a gradient band, flat blocks and a
// diagonal, so that a swapped channel, a flipped row or a lost pass shows.
TBitmap ChartLike(int width, int height) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Runs from 0 in the first column to 255 in the last; the max keeps a picture one pixel wide
      // from dividing by zero.
      const auto r = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
      const auto g = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
      // TColor has red in the low byte, then green, then blue, which is a constant 0x40 here.
      b.SetPixel(x, y, static_cast<TColor>(r | (g << 8) | (0x40 << 16)));
    }
  }
  // Read in that order, 0x0000C0 is red 192, and 0xC08000 is green 128 with blue 192.
  b.FillRect(TRect{width / 8, height / 4, width / 3, height - 10}, 0x0000C0);
  b.FillRect(TRect{width / 2, height / 2, width - 5, height - 3}, 0xC08000);
  // Drawn last, so the white diagonal lies over the blocks.
  for (int i = 0; i < std::min(width, height); ++i) b.SetPixel(i, i, 0xFFFFFF);
  return b;
}

// Without a configured graphic the file shows the defaults. With one, its settings were made
// before Assign, so the tests using it also rely on Assign leaving them alone.
std::vector<std::uint8_t> SaveChart(const TBitmap& bitmap, TPngGraphic* configured = nullptr) {
  TPngGraphic own;
  TPngGraphic& png = configured ? *configured : own;
  png.Assign(bitmap);
  return png.SaveToBytes();
}

// Gives the first chunk of the type, or nullptr. The pointer leads into chunks, so callers keep
// that vector in a variable and do not pass a temporary.
const PngChunk* Find(const std::vector<PngChunk>& chunks, const std::string& type) {
  for (const PngChunk& c : chunks)
    if (c.Type == type) return &c;
  return nullptr;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Pixels decoded by stb_image as red-green-blue triplets.
std::vector<std::uint8_t> DecodeIndependently(const std::vector<std::uint8_t>& file, int& w, int& h) {
  int n = 0;
  // The final 3 asks for three channels whatever the file holds, so grey and palette files also
  // come back as triplets. The file's own channel count lands in n and is not used.
  unsigned char* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 3);
  // An empty result means that decoding failed; the callers then print stbi_failure_reason.
  if (!pixels) return {};
  std::vector<std::uint8_t> out(pixels, pixels + static_cast<std::size_t>(w) * h * 3);
  stbi_image_free(pixels);
  return out;
}

// Differing pixels are counted and reported once, so a wholly wrong picture gives one failure
// instead of thousands. The size is asserted first because w and h index rgb.
void ExpectSamePixels(const TBitmap& expected, const std::vector<std::uint8_t>& rgb, int w, int h) {
  ASSERT_EQ(w, expected.Width());
  ASSERT_EQ(h, expected.Height());
  long long wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = expected.Pixel(x, y);
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      if (p[0] != (c & 0xFF) || p[1] != ((c >> 8) & 0xFF) || p[2] != ((c >> 16) & 0xFF)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(PngWrite, ChartDecodesInAnIndependentDecoderToTheSamePixels) {
  for (bool interlaced : {true, false}) {
    // Neither 123 nor 77 is a multiple of 8, so the interlaced file has to handle incomplete 8 x 8
    // blocks at the right and bottom edges.
    const TBitmap chart = ChartLike(123, 77);
    TPngGraphic png;
    png.SetWriteInterlaced(interlaced);
    const std::vector<std::uint8_t> file = SaveChart(chart, &png);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgb = DecodeIndependently(file, w, h);
    ASSERT_FALSE(rgb.empty()) << stbi_failure_reason();
    ExpectSamePixels(chart, rgb, w, h);
    // Byte 12 of IHDR, its last, is the interlace method; this shows that the setting reached the
    // file, which equal pixels alone would not.
    EXPECT_EQ(ReadChunks(file).front().Data[12], interlaced ? 1 : 0);
  }
}

TEST(PngWrite, ChunksCarryTheHeaderGammaAndResolutionByteForByte) {
  // A 400 x 250 chart at the display's 96 dpi.
  const std::vector<std::uint8_t> file = SaveChart(ChartLike(400, 250));
  const std::vector<PngChunk> chunks = ReadChunks(file);
  // The five are IHDR, gAMA, pHYs, IDAT and IEND.
  ASSERT_GE(chunks.size(), 5u);
  for (const PngChunk& c : chunks) EXPECT_TRUE(c.CrcOk) << c.Type;
  EXPECT_EQ(chunks.front().Type, "IHDR");
  // Width 0x190 = 400, height 0xFA = 250, depth 8, colour type 2, then compression 0, filter 0 and
  // interlace 1: a graphic left at its defaults writes interlaced.
  EXPECT_EQ(chunks.front().Data, Bytes({0, 0, 1, 0x90, 0, 0, 0, 0xFA, 8, 2, 0, 0, 1}));
  const PngChunk* gama = Find(chunks, "gAMA");
  ASSERT_NE(gama, nullptr);
  EXPECT_EQ(gama->Data, Bytes({0, 0, 0xC3, 0x50}));  // 50000
  const PngChunk* phys = Find(chunks, "pHYs");
  ASSERT_NE(phys, nullptr);
  // 96 / 0.0254 = 3779.5, rounded to 3780 = 0x0EC4.
  EXPECT_EQ(phys->Data, Bytes({0, 0, 0x0E, 0xC4, 0, 0, 0x0E, 0xC4, 1}));  // 3780, 3780, metre
  EXPECT_EQ(chunks.back().Type, "IEND");
  for (const char* absent : {"PLTE", "bKGD", "tRNS"}) EXPECT_EQ(Find(chunks, absent), nullptr) << absent;
}

TEST(PngWrite, ResolutionOfTheBitmapIsWrittenInPixelsPerMetre) {
  TBitmap chart = ChartLike(20, 10);
  // Two different values, so that swapped axes would show.
  chart.SetDpi(300, 72);
  const std::vector<PngChunk> chunks = ReadChunks(SaveChart(chart));
  const PngChunk* phys = Find(chunks, "pHYs");
  ASSERT_NE(phys, nullptr);
  EXPECT_EQ(GetU32(phys->Data.data()), 11811u);     // round(300 / 0.0254)
  EXPECT_EQ(GetU32(phys->Data.data() + 4), 2835u);  // round(72 / 0.0254)
}

// Settings 0, 1 and 2 go from fastest to strongest, and 7 is expected to end at zlib's default.
// Only the class is visible in the file, so a change of level within one class, such as from 9 to
// 8, would pass unnoticed.
TEST(PngWrite, CompressionSettingChoosesTheZlibLevel) {
  // zlib records its level class in the stream header: 0 for level 1,
  // 1 for 2..5, 2 for the default 6, 3 for 7..9.
  const struct {
    int setting;
    int levelClass;
  } cases[] = {{0, 0}, {1, 1}, {2, 3}, {7, 2}};
  for (const auto& c : cases) {
    TPngGraphic png;
    png.SetCompressionSetting(static_cast<std::uint8_t>(c.setting));
    const std::vector<PngChunk> chunks = ReadChunks(SaveChart(ChartLike(64, 48), &png));
    const PngChunk* idat = Find(chunks, "IDAT");
    ASSERT_NE(idat, nullptr);
    ASSERT_GE(idat->Data.size(), 2u);
    // The class is in the top two bits of the second byte: a stream starting 0x78 0x9C gives 0x9C
    // >> 6 = 2.
    EXPECT_EQ(idat->Data[1] >> 6, c.levelClass) << "setting " << c.setting;
  }
}

// Grey kinds must come out as colour type 0 with no PLTE, and colour kinds as type 3 with a full
// palette of three bytes an entry, whether or not the picture uses every entry.
TEST(PngWrite, PaletteAndGreyKindsWriteTheirColourTypeDepthAndPalette) {
  const struct {
    TDibImageKind kind;
    int depth, colorType;
    std::size_t plteBytes;
  } cases[] = {{ifMono, 1, 0, 0},       {ifShades16, 4, 0, 0},    {ifShades256, 8, 0, 0},
               {ifColor16, 4, 3, 16 * 3}, {ifColor256, 8, 3, 256 * 3}};
  for (const auto& c : cases) {
    TPngGraphic png;
    // Thirteen pixels do not fill whole bytes at 1 or 4 bits, so the end of each row is tested
    // too.
    png.NewImage(13, 5, c.kind, nullptr, 0, 0);
    const int colours = 1 << std::min(DibKindBits(c.kind), 8);
    // The step of 7 makes neighbouring pixels differ in every kind: at two colours they alternate,
    // and at 256 the indexes run up to 12 * 7 + 4 * 3 = 96.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) png.SetPixelIndex(x, y, (x * 7 + y * 3) % colours);
    const std::vector<std::uint8_t> file = png.SaveToBytes();
    const std::vector<PngChunk> chunks = ReadChunks(file);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks[0].Data[8], c.depth) << DibKindName(c.kind);
    EXPECT_EQ(chunks[0].Data[9], c.colorType) << DibKindName(c.kind);
    const PngChunk* plte = Find(chunks, "PLTE");
    // A missing PLTE counts as 0 bytes, which is what the grey kinds expect.
    EXPECT_EQ(plte ? plte->Data.size() : 0u, c.plteBytes) << DibKindName(c.kind);
    // Every pixel decodes to its palette colour.
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgb = DecodeIndependently(file, w, h);
    ASSERT_FALSE(rgb.empty()) << stbi_failure_reason();
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) {
        // The wanted colour comes from the graphic's own palette, so this compares what the object
        // reports with what another decoder sees in its file.
        const std::uint32_t want = png.GetPixelColor(x, y);
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
        ASSERT_EQ(MakeRgbValue(p[0], p[1], p[2]), want) << DibKindName(c.kind) << " at " << x << "," << y;
      }
  }
}

// The same settings take different forms: a true colour file stores the colours themselves, a
// palette file refers to entries.
TEST(PngWrite, BackgroundAndTransparencyChunks) {
  TPngGraphic rgb;
  rgb.Assign(ChartLike(8, 8));
  rgb.SetWriteBackground(true);
  rgb.SetWriteTransparency(true);
  rgb.SetBackgroundRgb(MakeRgbValue(0x12, 0x34, 0x56));
  rgb.SetTransparentRgb(MakeRgbValue(0xAB, 0xCD, 0xEF));
  std::vector<PngChunk> chunks = ReadChunks(rgb.SaveToBytes());
  ASSERT_NE(Find(chunks, "bKGD"), nullptr);
  // Each 8-bit channel is stored as a 16-bit number with a high byte of 0.
  EXPECT_EQ(Find(chunks, "bKGD")->Data, Bytes({0, 0x12, 0, 0x34, 0, 0x56}));
  ASSERT_NE(Find(chunks, "tRNS"), nullptr);
  EXPECT_EQ(Find(chunks, "tRNS")->Data, Bytes({0, 0xAB, 0, 0xCD, 0, 0xEF}));

  TPngGraphic pal;
  pal.NewImage(8, 8, ifColor256, nullptr, 0, 0);
  pal.SetWriteBackground(true);
  pal.SetWriteTransparency(true);
  pal.SetBackgroundRgb(MakeRgbValue(0, 0, 170));       // entry 1 of the default palette
  // This colour is not in the palette, so the writer has to choose the closest entry, here 5 away
  // in each channel.
  pal.SetTransparentRgb(MakeRgbValue(250, 250, 80));  // nearest: entry 14 (255, 255, 85)
  chunks = ReadChunks(pal.SaveToBytes());
  ASSERT_NE(Find(chunks, "bKGD"), nullptr);
  EXPECT_EQ(Find(chunks, "bKGD")->Data, Bytes({1}));
  const PngChunk* trns = Find(chunks, "tRNS");
  ASSERT_NE(trns, nullptr);
  // One alpha byte for each palette entry: 0 for the transparent one, 255 for the rest.
  ASSERT_EQ(trns->Data.size(), 256u);
  for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(trns->Data[i], i == 14 ? 0 : 255) << i;
}

// The stream must stay empty, signature included, so a refused save leaves no partial file behind.
TEST(PngWrite, GreyTransparencyIsRefusedBeforeAnythingIsWritten) {
  TPngGraphic png;
  png.NewImage(4, 4, ifShades256, nullptr, 0, 0);
  png.SetWriteTransparency(true);
  TMemoryStream stream;
  try {
    png.SaveToStream(stream);
    // FAIL also leaves the test, so the size check below runs only after the expected error.
    FAIL() << "no error";
  } catch (const EPNGError& e) {
    EXPECT_STREQ(e.what(),
                 "Gray scale transparent PNG images are not supported.\rUse the ifColor16 or ifColor256 image "
                 "format instead.");
  }
  EXPECT_EQ(stream.Size(), 0);
}

// A stream that refuses to take more than a few bytes.
class ShortStream : public TMemoryStream {
 public:
  // The room is for all writes together, not for each one.
  explicit ShortStream(std::size_t room) : room_(room) {}
  // Stores what still fits and returns that smaller count, without throwing. With room for 10, two
  // writes of 8 bytes store 8 and then 2, and later ones store nothing; the writer has to notice
  // the short count.
  std::size_t Write(const void* buffer, std::size_t count) override {
    const std::size_t n = std::min(count, room_);
    room_ -= n;
    return TMemoryStream::Write(buffer, n);
  }

 private:
  std::size_t room_;
};

// Two kinds of failure stay distinct: a graphic without an image raises EPNGError, a stream that
// takes too little raises EWriteError.
TEST(PngWrite, FailuresComeBackAsExceptions) {
  TPngGraphic empty;
  EXPECT_THROW(empty.SaveToBytes(), EPNGError);

  TPngGraphic png;
  png.Assign(ChartLike(200, 100));
  // The limits fall at different places in the file: before the signature, two bytes into IHDR,
  // and seven bytes into the chunk after it, since signature and IHDR chunk take 8 + 25 = 33
  // bytes. The last lies further on.
  for (std::size_t room : {0u, 10u, 40u, 300u}) {
    ShortStream stream(room);
    EXPECT_THROW(png.SaveToStream(stream), EWriteError) << room;
  }
}

TEST(PngWrite, ProgressRunsFromStartToEnd) {
  TPngGraphic png;
  png.Assign(ChartLike(16, 9));
  std::vector<int> seen;
  // One number holds stage and percentage: -1 for the start, the plain percentage while running,
  // and 1000 more for the remaining stage, so an end at 100 is 1100.
  png.OnProgress = [&](TObject*, TProgressStage stage, int percent) {
    seen.push_back(stage == psRunning ? percent : stage == psStarting ? -1 : 1000 + percent);
  };
  png.SaveToBytes();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), -1);
  EXPECT_EQ(seen.back(), 1100);
  // The last running call must itself reach 100 before the closing one arrives.
  EXPECT_EQ(seen[seen.size() - 2], 100);
}

TEST(PngWrite, ObjectsOnSeveralThreadsWriteAndReadTheSameBytes) {
  const TBitmap chart = ChartLike(160, 120);
  const std::vector<std::uint8_t> expected = SaveChart(chart);
  // Both vectors get their full size before the threads start, and each thread touches only its
  // own element, so no lock is needed.
  std::vector<std::vector<std::uint8_t>> written(6);
  std::vector<int> readBack(6, 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < written.size(); ++i) {
    // The index is captured by value because the loop changes i while the threads run; the chart
    // is shared and only read.
    threads.emplace_back([&, i] {
      for (int round = 0; round < 5; ++round) {
        written[i] = SaveChart(chart);
        TPngGraphic read;
        read.LoadFromBytes(written[i].data(), written[i].size());
        readBack[i] += read.Width() == 160 ? 1 : 0;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < written.size(); ++i) {
    // Each round overwrites the slot, so the bytes of the last round are compared, while readBack
    // counts all five.
    EXPECT_EQ(written[i], expected) << i;
    EXPECT_EQ(readBack[i], 5) << i;
  }
}

}  // namespace
}  // namespace plotvane::test
