// Reading PNG: files made by hand in every colour type and bit depth,
// plain and interlaced, come in pixel by pixel; transparency lands on the
// background; hostile and truncated files fail with EPNGError and leave the
// picture as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/gdi/picture.h"
#include "server/PvPngGr.h"
#include "server/com/library_startup.h"
#include "tests/server/png_test_files.h"

namespace plotvane::test {
namespace {

// A picture of the given layout whose samples run through the whole range
// of the depth in an uneven pattern; alpha (when there is one) is full or
// none in a checkerboard.
PngPicture Pattern(int bitDepth, int colorType, bool interlaced, std::uint32_t w = 13, std::uint32_t h = 11) {
  PngPicture s;
  s.Width = w;
  s.Height = h;
  s.BitDepth = bitDepth;
  s.ColorType = colorType;
  s.Interlaced = interlaced;
  const int channels = ChannelsOf(colorType);
  // Largest sample the depth can hold, such as 15 for depth 4 or 65535 for depth 16. It serves
  // both as the mask that wraps the pattern into range and as full alpha.
  const std::uint32_t top = (1u << bitDepth) - 1;
  const bool alpha = colorType == 4 || colorType == 6;
  // Samples go in row by row with the channels of a pixel side by side, also for an interlaced
  // picture: the flag changes how the file is laid out, not the order here.
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        // The bare sum reaches at most 1631 in a 13 by 11 picture, so at depth 16 its high byte
        // would never pass 6. The factor 263 spreads it over the full 16 bits, which matters
        // because only the high byte is compared later.
        std::uint32_t v = (x * 37 + y * 101 + static_cast<std::uint32_t>(c) * 59) * (bitDepth == 16 ? 263 : 1);
        // Depth 4 gives indices 0 to 14 and depth 8 gives 0 to 254. Depths 1 and 2 take the
        // remainder by 5, and the mask below then folds that into 0 to 1 or 0 to 3.
        if (colorType == 3) v %= 5 + (top > 5 ? top - 5 : 0);  // indices inside a palette shorter than the depth allows
        // The last channel is alpha. It is none where x + y is even, so pixel 0,0 is transparent
        // and pixel 1,0 opaque; tests below rely on that.
        if (alpha && c == channels - 1) v = (x + y) % 2 ? top : 0;
        s.Samples.push_back(static_cast<std::uint16_t>(v & top));
      }
  if (colorType == 3) {
    // One entry for each index the depth allows, 2 at depth 1 and 256 at depth 8. The casts wrap
    // modulo 256, so entry 40 has green 255 - 280, which becomes 231.
    for (std::uint32_t i = 0; i <= std::min<std::uint32_t>(top, 255); ++i) {
      s.Palette.push_back({static_cast<std::uint8_t>(i * 31), static_cast<std::uint8_t>(255 - i * 7),
                           static_cast<std::uint8_t>(i * 13 + 5)});
    }
  }
  return s;
}

// Reads a whole file from memory into a new graphic that the caller owns. An EPNGError passes
// through, so this suits only files expected to be valid.
std::unique_ptr<TPngGraphic> Load(const std::vector<std::uint8_t>& file) {
  auto png = std::make_unique<TPngGraphic>();
  png->LoadFromBytes(file.data(), file.size());
  return png;
}

// The colour a file's pixel must read as, or -1 when the test does not
// know it (never here).
std::uint32_t Expected(const PngPicture& s, std::uint32_t x, std::uint32_t y, std::uint32_t background) {
  // A 16-bit sample is reduced by keeping its high byte, so 0xABCD reads as 0xAB; it is not
  // rounded.
  auto eight = [&](int c) -> std::uint8_t {
    const std::uint16_t v = s.Sample(x, y, c);
    return static_cast<std::uint8_t>(s.BitDepth == 16 ? v >> 8 : v);
  };
  switch (s.ColorType) {
    case 0: {
      const std::uint16_t v = s.Sample(x, y, 0);
      // Shallow greys are stretched so that the top sample becomes 255: at depth 2 the sample 2
      // gives 2 * 255 / 3 = 170, and at depth 4 the sample 7 gives 119.
      const std::uint8_t g = s.BitDepth == 16 ? v >> 8 : static_cast<std::uint8_t>(v * 255 / ((1 << s.BitDepth) - 1));
      return MakeRgbValue(g, g, g);
    }
    case 3: {
      const auto& e = s.Palette[s.Sample(x, y, 0)];
      return MakeRgbValue(e[0], e[1], e[2]);
    }
    case 2: return MakeRgbValue(eight(0), eight(1), eight(2));
    // Any alpha but zero counts as opaque here, which is enough for the checkerboard of Pattern
    // but not for half transparent pixels; those have their own arithmetic in the transparency
    // test.
    case 4: return s.Sample(x, y, 1) ? MakeRgbValue(eight(0), eight(0), eight(0)) : background;
    default: return s.Sample(x, y, 3) ? MakeRgbValue(eight(0), eight(1), eight(2)) : background;
  }
}

TEST(PngRead, EveryColourTypeAndDepthReadsPixelByPixel) {
  // The kind each layout must be stored as. There is no 2-bit kind, so depth 2 widens to sixteen
  // greys or colours, and 16-bit samples come down to 8 bits.
  const struct {
    int depth, colorType;
    TDibImageKind kind;
  } cases[] = {{1, 0, ifMono},      {2, 0, ifShades16},  {4, 0, ifShades16},  {8, 0, ifShades256},
               {16, 0, ifShades256}, {1, 3, ifMono},     {2, 3, ifColor16},   {4, 3, ifColor16},
               {8, 3, ifColor256},  {8, 2, ifColor24},   {16, 2, ifColor24},  {8, 4, ifShades256},
               {16, 4, ifShades256}, {8, 6, ifColor24},  {16, 6, ifColor24}};
  for (const auto& c : cases) {
    for (bool interlaced : {false, true}) {
      const PngPicture layout = Pattern(c.depth, c.colorType, interlaced);
      const std::string what = "depth " + std::to_string(c.depth) + " type " + std::to_string(c.colorType) +
                               (interlaced ? " interlaced" : "");
      TPngGraphic png;
      const std::vector<std::uint8_t> file = BuildPng(layout);
      ASSERT_NO_THROW(png.LoadFromBytes(file.data(), file.size())) << what;
      ASSERT_EQ(png.Width(), 13) << what;
      ASSERT_EQ(png.Height(), 11) << what;
      EXPECT_EQ(png.ImageKind(), c.kind) << what;
      // 16-bit pictures with alpha are put on the background in libpng's
      // 16-bit gamma tables, which may round opaque pixels one step apart.
      const int tolerance = c.depth == 16 && (c.colorType == 4 || c.colorType == 6) ? 1 : 0;
      int wrong = 0;
      for (std::uint32_t y = 0; y < layout.Height; ++y)
        for (std::uint32_t x = 0; x < layout.Width; ++x) {
          const std::uint32_t got = png.GetPixelColor(static_cast<int>(x), static_cast<int>(y));
          // The pattern sets no background colour, so transparent pixels are expected as black.
          const std::uint32_t want = Expected(layout, x, y, 0);
          for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > tolerance) {
              // Leaves only the loop over the three colour bytes, so a pixel counts once however
              // many of its channels differ, and the total stays within 13 * 11 = 143.
              ++wrong;
              break;
            }
          }
        }
      EXPECT_EQ(wrong, 0) << what;
    }
  }
}

// Checks the stored index, not just the colour: 0, 1, 2, 3 must become 0, 5, 10, 15. Level 5 of
// sixteen is 5 * 17 = 85, the same grey as 1 * 255 / 3, so nothing is lost by widening.
TEST(PngRead, TwoBitGreyBecomesEveryFifthOfSixteenGreys) {
  PngPicture s;
  s.Width = 4;
  s.Height = 1;
  s.BitDepth = 2;
  s.ColorType = 0;
  s.Samples = {0, 1, 2, 3};
  const auto png = Load(BuildPng(s));
  ASSERT_EQ(png->ImageKind(), ifShades16);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(png->GetPixelIndex(x, 0), x * 5);
}

TEST(PngRead, TransparentPixelsLandOnTheBackground) {
  // RGBA without bKGD: black; with bKGD: that colour, unless the graphic
  // uses its own background.
  PngPicture s = Pattern(8, 6, false, 4, 2);
  const auto plain = Load(BuildPng(s));
  EXPECT_EQ(plain->GetPixelColor(0, 0), 0u);  // alpha 0 at even x + y

  // The bKGD layout for a colour picture: two bytes for each channel, high byte first, so this is
  // red 0x10, green 0x80 and blue 0xF0.
  s.Background = {0, 0x10, 0, 0x80, 0, 0xF0};
  const std::vector<std::uint8_t> withBackground = BuildPng(s);
  EXPECT_EQ(Load(withBackground)->GetPixelColor(0, 0), MakeRgbValue(0x10, 0x80, 0xF0));
  TPngGraphic own;
  // The file still carries its own background, so reading back 1, 2, 3 shows that the graphic's
  // colour wins when both are present.
  own.SetUseOwnBackground(true);
  own.SetBackgroundRgb(MakeRgbValue(1, 2, 3));
  own.LoadFromBytes(withBackground.data(), withBackground.size());
  EXPECT_EQ(own.GetPixelColor(0, 0), MakeRgbValue(1, 2, 3));
  // Pixel 1,0 is opaque, so no background may show through it, whichever one was chosen.
  EXPECT_EQ(own.GetPixelColor(1, 0), Expected(s, 1, 0, 0));

  // Half transparent: blended with the background in linear light, as
  // the file gamma (0.5 without gAMA) and display gamma (2.0) say.
  PngPicture half = Pattern(8, 6, false, 1, 1);
  half.Samples = {200, 100, 50, 128};
  TPngGraphic blended;
  // Set without SetUseOwnBackground: this file has no bKGD, and the graphic's colour then fills in
  // for it.
  blended.SetBackgroundRgb(MakeRgbValue(0, 0, 255));
  const std::vector<std::uint8_t> file = BuildPng(half);
  blended.LoadFromBytes(file.data(), file.size());
  const std::uint32_t c = blended.GetPixelColor(0, 0);
  auto blend = [](double v, double background) {
    const double a = 128 / 255.0;
    // Squaring turns a stored value into linear light and the root turns the sum back. For blue,
    // 50 over 255 gives about 183, while mixing the stored values directly would give about 152,
    // so the tolerance of 1 tells the two apart.
    return 255 * std::sqrt(a * (v / 255) * (v / 255) + (1 - a) * (background / 255) * (background / 255));
  };
  EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), blend(200, 0), 1);
  EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), blend(100, 0), 1);
  EXPECT_NEAR(static_cast<int>(c & 0xFF), blend(50, 255), 1);

  // A palette entry made transparent by tRNS reads as the background.
  PngPicture pal = Pattern(8, 3, false, 5, 1);
  pal.Samples = {0, 1, 2, 1, 0};
  // tRNS holds one alpha per palette entry in order: entry 0 opaque, entry 1 transparent. Entries
  // past the end of the list are opaque.
  pal.Transparency = {255, 0};
  const auto palette = Load(BuildPng(pal));
  EXPECT_EQ(palette->GetPixelColor(1, 0), 0u);
  EXPECT_EQ(palette->GetPixelColor(0, 0), Expected(pal, 0, 0, 0));

  // A grey colour made transparent by tRNS.
  PngPicture grey = Pattern(8, 0, false, 3, 1);
  grey.Samples = {10, 20, 30};
  // For a grey picture tRNS is a single 16-bit sample, high byte first, here grey 20. Only pixels
  // of exactly that value become transparent.
  grey.Transparency = {0, 20};
  const auto greyPng = Load(BuildPng(grey));
  EXPECT_EQ(greyPng->GetPixelColor(1, 0), 0u);
  EXPECT_EQ(greyPng->GetPixelColor(2, 0), MakeRgbValue(30, 30, 30));
}

TEST(PngRead, ResolutionGammaAndIntentComeFromTheFile) {
  PngPicture s = Pattern(8, 2, false, 3, 3);
  // 3780 * 0.0254 is 96.01, which reads as 96 dpi.
  s.PixelsPerMetre = 3780;
  // gAMA stores the gamma times 100000, hence 0.45455 below.
  s.Gamma = 45455;
  auto png = Load(BuildPng(s));
  EXPECT_EQ(png->GetXDpi(), 96);
  EXPECT_EQ(png->GetYDpi(), 96);
  EXPECT_DOUBLE_EQ(png->GammaValue(), 0.45455);
  // -1 stands for a file without an sRGB chunk; 0 is itself a valid intent, as the last part of
  // this test shows.
  EXPECT_EQ(png->SrgbIntent(), -1);

  PngPicture plain = Pattern(8, 2, false, 3, 3);
  plain.PixelsPerMetre = 11811;  // 300 dpi
  png = Load(BuildPng(plain));
  // 11811 * 0.0254 is 299.9994, so the conversion has to round; cutting off the fraction would
  // give 299.
  EXPECT_EQ(png->GetXDpi(), 300);
  EXPECT_DOUBLE_EQ(png->GammaValue(), 0.5);

  PngPicture srgb = Pattern(8, 2, false, 3, 3);
  srgb.Srgb = true;
  png = Load(BuildPng(srgb));
  EXPECT_EQ(png->SrgbIntent(), 0);
  EXPECT_EQ(png->GetXDpi(), 96);  // no pHYs: the display's
  // An sRGB chunk is reported but must leave the colours of opaque pixels as stored.
  EXPECT_EQ(png->GetPixelColor(2, 1), Expected(srgb, 2, 1, 0));
}

TEST(PngRead, WhatWeWriteReadsBackTheSame) {
  TPngGraphic written;
  written.NewImage(21, 9, ifColor24, nullptr, 150, 150);
  // All three channels stay within a byte: at most 20 * 12 = 240, 8 * 28 = 224 and, for x = 20 and
  // y = 8, 28 * 9 = 252.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 21; ++x) written.SetPixelColor(x, y, MakeRgbValue(x * 12, y * 28, (x ^ y) * 9));
  const std::vector<std::uint8_t> file = written.SaveToBytes();
  const auto read = Load(file);
  // pHYs holds whole pixels per metre and 150 dpi is about 5905.5 of them, so the value must
  // survive rounding on the way out and back.
  EXPECT_EQ(read->GetXDpi(), 150);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 21; ++x) ASSERT_EQ(read->GetPixelColor(x, y), written.GetPixelColor(x, y)) << x << "," << y;
}

// Returns a copy of a file with one byte replaced; the file is taken by value, so the caller's
// stays intact. With fixCrc the byte must lie in IHDR, because that is the only chunk whose
// checksum is redone. The reader then gets past the checksum and has to judge the value itself.
std::vector<std::uint8_t> WithChunkByte(std::vector<std::uint8_t> file, std::size_t at, std::uint8_t value,
                                        bool fixCrc) {
  file[at] = value;
  if (fixCrc) {
    // The IHDR chunk: its CRC follows its 13 data bytes.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, file.data() + 12, 17));
    // The checksum covers the 4 type bytes and 13 data bytes from offset 12, after the signature
    // and the length, so it sits at 12 + 17 = 29, high byte first.
    file[29] = static_cast<std::uint8_t>(crc >> 24);
    file[30] = static_cast<std::uint8_t>(crc >> 16);
    file[31] = static_cast<std::uint8_t>(crc >> 8);
    file[32] = static_cast<std::uint8_t>(crc);
  }
  return file;
}

// Builds a file with any header, even one whose size does not fit its data. The image data is
// idatBytes * 4 zeros before packing, so the chunk itself is far shorter for large values; 0
// leaves IDAT out altogether.
std::vector<std::uint8_t> Header(std::uint32_t w, std::uint32_t h, int depth, int type, int interlace,
                                 std::size_t idatBytes) {
  std::vector<std::uint8_t> out(kPngSignature, kPngSignature + 8);
  std::vector<std::uint8_t> ihdr;
  PutU32(ihdr, w);
  PutU32(ihdr, h);
  ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(type), 0, 0,
                           static_cast<std::uint8_t>(interlace)});
  PutChunk(out, "IHDR", ihdr);
  if (idatBytes > 0) {
    // A valid zlib stream of zeros, as long as asked.
    std::vector<std::uint8_t> zeros(idatBytes * 4, 0);
    // Goes into compress2 as the room available and comes back as the length used; the resize then
    // drops the unused tail, which would otherwise end up inside the chunk.
    uLongf size = compressBound(static_cast<uLong>(zeros.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, zeros.data(), static_cast<uLong>(zeros.size()), 9);
    packed.resize(size);
    PutChunk(out, "IDAT", packed);
  }
  PutChunk(out, "IEND", {});
  return out;
}

TEST(PngRead, HostileAndTruncatedFilesFailAndLeaveThePicture) {
  const std::vector<std::uint8_t> good = BuildPng(Pattern(8, 2, false, 40, 30));
  std::vector<std::uint8_t> badZlib = good;
  // The file ends with the 4-byte checksum of the image data and the 12-byte IEND chunk, so 30
  // bytes from the end is still before both.
  badZlib[good.size() - 30] ^= 0x5A;  // inside the image data
  std::vector<std::uint8_t> noPalette = BuildPng(Pattern(8, 3, false));
  {
    // Drop the PLTE chunk (it follows IHDR).
    const std::uint32_t length = GetU32(noPalette.data() + 33);
    // PLTE starts at 33, after the 8-byte signature and the 25-byte IHDR chunk. Besides its data a
    // chunk takes 12 bytes for length, type and checksum.
    noPalette.erase(noPalette.begin() + 33, noPalette.begin() + 33 + 12 + length);
  }
  // Offsets used below: the width is at 16 to 19, the height at 20 to 23, then depth at 24, colour
  // type at 25 and interlace at 28. Setting byte 19 to 0 turns the width of 40 into 0. The 8000 by
  // 8000 RGBA header promises 256,000,000 bytes of pixels against 40 bytes of packed zeros.
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* message;  // the whole message, or null when libpng words it
  } cases[] = {
      {"empty", {}, "PNG file is not valid or corrupted"},
      {"short signature", std::vector<std::uint8_t>(kPngSignature, kPngSignature + 7),
       "PNG file is not valid or corrupted"},
      {"not a PNG", std::vector<std::uint8_t>(64, 'A'), "PNG file is not valid or corrupted"},
      {"signature only", std::vector<std::uint8_t>(kPngSignature, kPngSignature + 8), "PNG file is truncated"},
      {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), "PNG file is truncated"},
      {"cut in the data", std::vector<std::uint8_t>(good.begin(), good.end() - 40), "PNG file is truncated"},
      {"header CRC broken", WithChunkByte(good, 20, 9, false), nullptr},
      {"width 0", WithChunkByte(good, 16 + 3, 0, true), nullptr},
      {"bit depth 3", WithChunkByte(good, 24, 3, true), nullptr},
      {"colour type 5", WithChunkByte(good, 25, 5, true), nullptr},
      {"interlace 2", WithChunkByte(good, 28, 2, true), nullptr},
      {"wider than the cap", Header(40000, 10, 8, 2, 0, 100), nullptr},
      {"more pixels than the cap", Header(20000, 20000, 8, 0, 0, 100), "PNG image is too large"},
      {"picture far larger than the file", Header(8000, 8000, 8, 6, 0, 10),
       "PNG file is too short for the size of its image"},
      {"no image data", Header(10, 10, 8, 2, 0, 0), nullptr},
      {"too little image data", Header(300, 300, 8, 2, 0, 10), nullptr},
      {"damaged image data", badZlib, nullptr},
      {"palette missing", noPalette, nullptr},
  };
  for (const auto& c : cases) {
    TPngGraphic png;
    // Gives the graphic a picture with one marked pixel before the load, so that a load which
    // fails halfway and has already replaced something is noticed.
    png.NewImage(2, 3, ifColor24, nullptr, 0, 0);
    png.SetPixelColor(1, 2, 0x123456);
    // Only EPNGError is caught: an error of another type escapes, fails the test and ends it
    // before the remaining cases.
    try {
      png.LoadFromBytes(c.file.data(), c.file.size());
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EPNGError& e) {
      if (c.message) {
        EXPECT_STREQ(e.what(), c.message) << c.name;
      } else {
        // The wording belongs to libpng, so the test asks only that some message came through.
        EXPECT_GT(std::string(e.what()).size(), 3u) << c.name;
      }
    }
    EXPECT_EQ(png.Width(), 2) << c.name;
    EXPECT_EQ(png.GetPixelColor(1, 2), 0x123456u) << c.name;
  }
}

// Tries the signature at the start, one byte in, and with 3 bytes left, fewer than the 8 it needs.
// The short read must answer false, not throw, and each time the position must be back where it
// was so that the same stream can then be read.
TEST(PngRead, SignatureTestLeavesThePosition) {
  const std::vector<std::uint8_t> file = BuildPng(Pattern(8, 0, false, 2, 2));
  TMemoryStream stream;
  stream.WriteBuffer(file.data(), file.size());
  stream.SetPosition(0);
  TPngGraphic png;
  EXPECT_TRUE(png.IsFormatSignature(stream));
  EXPECT_EQ(stream.Position(), 0);
  stream.SetPosition(1);
  EXPECT_FALSE(png.IsFormatSignature(stream));
  EXPECT_EQ(stream.Position(), 1);
  stream.SetPosition(static_cast<std::int64_t>(file.size()) - 3);
  EXPECT_FALSE(png.IsFormatSignature(stream));
  EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(file.size()) - 3);
}

TEST(PngRead, ThePictureLoaderOpensPngFilesOnceTheLibraryStarted) {
  LibraryStartup();
  // The process id keeps test runs side by side apart. The upper-case extension checks that the
  // loader ignores case.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("pv_png_loader_test_" + std::to_string(::getpid()) + ".PNG");
  {
    const std::vector<std::uint8_t> file = BuildPng(Pattern(8, 2, true, 7, 5));
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the loader opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
  }
  TPicture picture;
  picture.LoadFromFile(path.string());
  std::filesystem::remove(path);
  // A null here would mean that another graphic class took the file.
  EXPECT_NE(dynamic_cast<TPngGraphic*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 7);
  // The picture is still alive across the shutdown and is destroyed after it; what ends here is
  // the lookup by extension.
  LibraryShutdown();
  EXPECT_EQ(TPicture::CreateForExtension("png"), nullptr);
}

// The fuzz target's seeds are made here: small valid files of each layout.
// PV_WRITE_FUZZ_SEEDS=1 writes them into the source tree; otherwise the
// files there must still read.
TEST(PngRead, FuzzSeedsAreSmallValidFiles) {
  const std::filesystem::path folder = std::filesystem::path(PV_SOURCE_DIR) / "fuzz/corpus/png_reader_fuzz";
  const struct {
    const char* name;
    PngPicture layout;
  } seeds[] = {
      {"gray2.png", Pattern(2, 0, false, 5, 3)},       {"gray16_interlaced.png", Pattern(16, 0, true, 9, 9)},
      {"palette4.png", Pattern(4, 3, false, 7, 2)},     {"rgb8_interlaced.png", Pattern(8, 2, true, 10, 9)},
      {"rgba8.png", Pattern(8, 6, false, 4, 4)},        {"graya16.png", Pattern(16, 4, false, 3, 5)},
  };
  // Only the presence of the variable is tested, so setting it to 0 writes the files too.
  if (std::getenv("PV_WRITE_FUZZ_SEEDS")) {
    std::filesystem::create_directories(folder);
    for (const auto& s : seeds) {
      const std::vector<std::uint8_t> file = BuildPng(s.layout);
      std::ofstream((folder / s.name).string(), std::ios::binary)
          .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
  }
  // Runs in both modes, so freshly written seeds are read back at once.
  for (const auto& s : seeds) {
    TPngGraphic png;
    ASSERT_NO_THROW(png.LoadFromFile((folder / s.name).string())) << s.name;
    // The width ties each file to its layout, so changing a width in the table needs the seeds
    // written anew.
    EXPECT_EQ(png.Width(), static_cast<int>(s.layout.Width)) << s.name;
  }
}

}  // namespace
}  // namespace plotvane::test
