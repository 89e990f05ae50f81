// The device-independent bitmap graphic: kinds and row sizes, default
// palettes, resolution, creation limits, assignment in every direction,
// pixel access by kind, the palette converter, drawing and frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "server/PvDiGrph.h"
#include "server/PvPngGr.h"

namespace plotvane::test {
namespace {

// Tests the bitmap graphic from the ground up: kinds, row sizes and palettes first, then creation,
// pixels, assignment, drawing and frames. MessageOf runs a call and returns the text of the
// expected exception, or a marker if nothing was thrown; an exception of another type passes
// through and fails the test. Small helper classes stand in for a foreign graphic and for a format
// with several images, and Asymmetric supplies pictures in which a flip or a swapped channel
// shows. Many tests reuse one graphic, so later expectations depend on the steps before them.
template <typename E, typename F>
std::string MessageOf(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(DibKinds, NamesBitsAndPngLayout) {
  const struct {
    TDibImageKind kind;
    const char* name;
    // PNG colour type 0 is grey, 2 is true colour and 3 is palette. PNG counts depth per channel,
    // so 24 bits per pixel become 8.
    int bits, pngType, pngDepth;
  } cases[] = {{ifMono, "Black and white", 1, 0, 1},     {ifShades16, "16 shades of gray", 4, 0, 4},
               {ifShades256, "256 shades of gray", 8, 0, 8}, {ifColor16, "16 color", 4, 3, 4},
               {ifColor256, "256 color", 8, 3, 8},        {ifColor24, "True color", 24, 2, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(DibKindName(c.kind), c.name);
    EXPECT_EQ(DibKindBits(c.kind), c.bits);
    EXPECT_EQ(PngColorType(c.kind), c.pngType);
    EXPECT_EQ(PngBitDepth(c.kind), c.pngDepth);
  }
  const auto bad = static_cast<TDibImageKind>(6);
  EXPECT_EQ(MessageOf<EDerureduError>([&] { DibKindBits(bad); }), "Internal error: Invalid image format");
  EXPECT_EQ(MessageOf<EDerureduError>([&] { PngColorType(bad); }), "Internal error: Invalid image format");
  EXPECT_EQ(DibKindOfBitCount(1), ifMono);
  // A grey and a colour kind share 4 bits, and likewise 8, so the bit count alone cannot tell them
  // apart; the colour kind is the answer.
  EXPECT_EQ(DibKindOfBitCount(4), ifColor16);
  EXPECT_EQ(DibKindOfBitCount(8), ifColor256);
  EXPECT_EQ(DibKindOfBitCount(24), ifColor24);
  EXPECT_EQ(MessageOf<EDerureduError>([] { DibKindOfBitCount(16); }), "Unsupported bit count");
}

TEST(DibKinds, RowBytesArePaddedToFourAndChecked) {
  EXPECT_EQ(DibRowBytes(1, 1), 4);
  EXPECT_EQ(DibRowBytes(32, 1), 4);
  // Rows fill whole groups of 32 bits: 33 pixels of 1 bit need two groups, 8 bytes, and 5 pixels
  // of 24 bits need 15 bytes, padded to 16.
  EXPECT_EQ(DibRowBytes(33, 1), 8);
  EXPECT_EQ(DibRowBytes(9, 4), 8);
  EXPECT_EQ(DibRowBytes(3, 24), 12);
  EXPECT_EQ(DibRowBytes(5, 24), 16);
  EXPECT_EQ(DibRowBytes(32767, 24), 98304);
  EXPECT_THROW(DibRowBytes(-1, 24), EDerureduError);
  // The row would take 3 * 2^40 bytes. The size must be refused, not returned cut down to a
  // smaller number.
  EXPECT_THROW(DibRowBytes(std::int64_t{1} << 40, 24), EDerureduError);
}

TEST(DibKinds, DefaultPalettes) {
  auto rgb = [](const TDibPalette& p, int i) {
    const TDibPaletteEntry& e = p.Entries[static_cast<std::size_t>(i)];
    return MakeRgbValue(e.Red, e.Green, e.Blue);
  };
  EXPECT_EQ(DefaultPalette(ifMono).Count, 2);
  EXPECT_EQ(rgb(DefaultPalette(ifMono), 1), 0xFFFFFFu);
  // Sixteen greys from 0 to 255 lie 17 apart, so entry 3 is 51.
  EXPECT_EQ(rgb(DefaultPalette(ifShades16), 3), MakeRgbValue(51, 51, 51));
  EXPECT_EQ(rgb(DefaultPalette(ifShades256), 200), MakeRgbValue(200, 200, 200));
  const TDibPalette& c16 = DefaultPalette(ifColor16);
  // Entry 6 is brown: its green is 85, not the 170 that its red has.
  EXPECT_EQ(rgb(c16, 6), MakeRgbValue(170, 85, 0));
  // Entries from 8 up are the bright forms. Entry 9 is entry 1, (0, 0, 170), with 85 added to each
  // channel.
  EXPECT_EQ(rgb(c16, 9), MakeRgbValue(85, 85, 255));
  const TDibPalette& c256 = DefaultPalette(ifColor256);
  EXPECT_EQ(c256.Count, 256);
  EXPECT_EQ(c256.Version, 0x300);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rgb(c256, i), rgb(c16, i)) << i;
  // The grey steps are uneven, so they are listed and not computed.
  const int greys[] = {0, 20, 32, 44, 56, 69, 81, 97, 113, 130, 146, 162, 182, 203, 227, 255};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rgb(c256, 16 + i), MakeRgbValue(greys[i], greys[i], greys[i])) << i;
  const std::uint32_t firstRun[] = {MakeRgbValue(0, 0, 255),   MakeRgbValue(65, 0, 255), MakeRgbValue(125, 0, 255),
                                    MakeRgbValue(190, 0, 255), MakeRgbValue(255, 0, 255), MakeRgbValue(255, 0, 190)};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rgb(c256, 32 + i), firstRun[i]) << i;
  // Entry 55 is the last step before blue again: the run that starts with blue at 32 has gone
  // round the colour circle in 24 entries.
  EXPECT_EQ(rgb(c256, 55), MakeRgbValue(0, 65, 255));
  for (int i = 248; i < 256; ++i) EXPECT_EQ(rgb(c256, i), 0u) << i;
  EXPECT_THROW(DefaultPalette(ifColor24), EDerureduError);
}

TEST(DibGraphic, NewImageFillsTheHeaderAndResolution) {
  TDibGraphic g;
  EXPECT_TRUE(g.Empty());
  g.NewImage(10, 7, ifColor16, nullptr, 0, 300);
  // A reference into the graphic, not a copy, so the SetXDpi call further down shows through it.
  const TDibInfoHeader& h = g.BitmapInfo().Header;
  EXPECT_EQ(h.Size, 40u);
  EXPECT_EQ(h.Width, 10);
  EXPECT_EQ(h.Height, 7);
  EXPECT_EQ(h.Planes, 1);
  EXPECT_EQ(h.BitCount, 4);
  EXPECT_EQ(h.Compression, 0u);
  // Ten pixels of 4 bits are 40 bits, padded to 8 bytes for each of the 7 rows.
  EXPECT_EQ(h.ImageSize, 7u * 8u);
  EXPECT_EQ(h.ColorsUsed, 16u);
  EXPECT_EQ(h.XPixelsPerMeter, 3780);  // the display's 96 dpi
  // The header holds pixels per metre: 300 / 0.0254 = 11811. Reading back rounds again, so 3780 *
  // 0.0254 = 96.01 comes out as 96.
  EXPECT_EQ(h.YPixelsPerMeter, 11811);
  EXPECT_EQ(g.GetXDpi(), 96);
  EXPECT_EQ(g.GetYDpi(), 300);
  // Colours in the header lie blue, green, red, so palette entry 9, (85, 85, 255), starts with
  // 255.
  EXPECT_EQ(g.BitmapInfo().Colors[9], (TDibColor{255, 85, 85, 0}));
  EXPECT_EQ(g.Palette().Version, 0x300);
  g.SetXDpi(72);
  EXPECT_EQ(h.XPixelsPerMeter, 2835);
  EXPECT_EQ(g.GetXDpi(), 72);
  // Rows are kept bottom-up: row 0 is the last in memory.
  EXPECT_EQ(g.ScanLineAddress(0), g.ScanLineAddress(6) + 6 * g.RowBytes());

  // A second NewImage on the same graphic replaces the first, and the old palette must go with it.
  g.NewImage(4, 4, ifColor24, nullptr, 96, 96);
  EXPECT_EQ(g.BitmapInfo().Header.ColorsUsed, 0u);
  EXPECT_EQ(g.Palette().Count, 0);
  EXPECT_EQ(g.Converter(), nullptr);
}

TEST(DibGraphic, SizesBeyondTheLimitsFailAndLeaveTheGraphicEmpty) {
  const struct {
    // The last case keeps each side under 32768 but would need 20000 * 20000 * 3 bytes, 1.2
    // billion, so the total is limited as well.
    int w, h;
  } cases[] = {{0, 5}, {5, -1}, {32768, 1}, {1, 32768}, {20000, 20000}};
  for (const auto& c : cases) {
    TDibGraphic g;
    // A valid picture comes first, so the check below shows that a failed NewImage also drops the
    // old one.
    g.NewImage(3, 3, ifColor24, nullptr, 0, 0);
    EXPECT_THROW(g.NewImage(c.w, c.h, ifColor24, nullptr, 0, 0), EOutOfResources) << c.w << " x " << c.h;
    EXPECT_TRUE(g.Empty());
  }
  TDibGraphic big;
  big.NewImage(32767, 2, ifMono, nullptr, 0, 0);
  EXPECT_EQ(big.RowBytes(), 4096);
  EXPECT_EQ(MessageOf<EDerureduError>([&] { big.SetWidth(5); }), "Dimensions must be change with the NewImage method");
  EXPECT_EQ(MessageOf<EDerureduError>([&] { big.SetHeight(5); }), "Dimensions must be change with the NewImage method");
}

TEST(DibGraphic, PixelsOfEveryKindKeepTheirPacking) {
  for (TDibImageKind kind : {ifMono, ifShades16, ifShades256, ifColor16, ifColor256}) {
    TDibGraphic g;
    g.NewImage(11, 3, kind, nullptr, 0, 0);
    const int colours = 1 << DibKindBits(kind);
    // All pixels are written before any is read, so a write that spoils its neighbour in the same
    // byte is caught. A width of 11 also leaves the last byte of 1-bit and 4-bit rows partly used.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 11; ++x) g.SetPixelIndex(x, y, (x * 5 + y) % colours);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 11; ++x) {
        ASSERT_EQ(g.GetPixelIndex(x, y), (x * 5 + y) % colours) << DibKindName(kind);
        const TDibPaletteEntry& e = g.Palette().Entries[static_cast<std::size_t>((x * 5 + y) % colours)];
        ASSERT_EQ(g.GetPixelColor(x, y), MakeRgbValue(e.Red, e.Green, e.Blue));
      }
  }
  // Byte layout: the first pixel is the top bit (1 bit) or high nibble (4 bits).
  TDibGraphic mono;
  mono.NewImage(9, 1, ifMono, nullptr, 0, 0);
  mono.SetPixelIndex(0, 0, 1);
  // Pixel 8 is the first of the second byte. The exact values below also need a new image to start
  // with all bits zero.
  mono.SetPixelIndex(8, 0, 1);
  EXPECT_EQ(mono.ScanLineAddress(0)[0], 0x80);
  EXPECT_EQ(mono.ScanLineAddress(0)[1], 0x80);
  TDibGraphic nibbles;
  nibbles.NewImage(3, 1, ifColor16, nullptr, 0, 0);
  nibbles.SetPixelIndex(0, 0, 0xA);
  nibbles.SetPixelIndex(1, 0, 0x5);
  EXPECT_EQ(nibbles.ScanLineAddress(0)[0], 0xA5);

  TDibGraphic rgb;
  rgb.NewImage(2, 2, ifColor24, nullptr, 0, 0);
  rgb.SetPixelColor(1, 1, MakeRgbValue(1, 2, 3));
  // Pixel 1 starts 3 bytes into its row.
  const std::uint8_t* p = rgb.ScanLineAddress(1) + 3;
  EXPECT_EQ(p[0], 3);  // blue, green, red
  EXPECT_EQ(p[2], 1);
  EXPECT_EQ(rgb.GetPixelColor(1, 1), MakeRgbValue(1, 2, 3));
  EXPECT_EQ(MessageOf<EDerureduError>([&] { rgb.GetPixelIndex(0, 0); }), "The image does not have a palette");
  EXPECT_EQ(MessageOf<EDerureduError>([&] { rgb.SetPixelIndex(0, 0, 1); }), "The image does not have a palette");
  // Column 2 is one past the end of a picture 2 wide.
  EXPECT_THROW(rgb.GetPixelColor(2, 0), EDerureduError);
  EXPECT_THROW(rgb.SetPixelColor(0, -1, 0), EDerureduError);

  // Colours on a palette picture go to the nearest entry.
  TDibGraphic pal;
  pal.NewImage(5, 2, ifColor16, nullptr, 0, 0);
  // The colour is off entry 4, (170, 0, 0), by only 10, 10 and 5.
  pal.FillDib(MakeRgbValue(160, 10, 5));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pal.GetPixelIndex(x, y), 4);  // (170, 0, 0)
}

TEST(DibGraphic, ConverterFindsTheNearestEntryAndRemembersIt) {
  TRgbToPaletteConverter converter(DefaultPalette(ifColor16));
  EXPECT_EQ(converter.NearestPaletteIndex(MakeRgbValue(250, 250, 250)), 15);
  EXPECT_EQ(converter.NearestPaletteIndex(MakeRgbValue(0, 0, 0)), 0);
  // (250, 250, 250) is 16448250, which leaves 750 modulo 1020, so the lookup of black in slot 0
  // did not displace it and this one is a hit.
  EXPECT_EQ(converter.NearestPaletteIndex(MakeRgbValue(250, 250, 250)), 15);
  EXPECT_EQ(converter.Hits(), 1u);
  EXPECT_EQ(converter.Misses(), 2u);
  // 1020 = (0, 3, 252) shares black's slot (equal modulo 1020) and still
  // finds its own entry, (0, 0, 170).
  EXPECT_EQ(converter.NearestPaletteIndex(1020), 1);
  // A miss, though the slot was filled: the remembered colour must be compared as well as the
  // slot, or 1020 would get black's index.
  EXPECT_EQ(converter.Misses(), 3u);
}

// A graphic of one flat colour, to assign from.
class SolidGraphic : public TGraphic {
 public:
  int Width() const override { return 6; }
  int Height() const override { return 4; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  bool Empty() const override { return false; }
  void Draw(TCanvas& canvas, const TRect& rect) const override {
    // The first column is left unpainted so that a test can see the background there. The colour
    // has red in its lowest byte: 0x40 red, 0x80 green, 0xFF blue.
    canvas.Handle().FillSolidRect(TRect{rect.Left + 1, rect.Top, rect.Right, rect.Bottom}, 0x00FF8040);
  }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<SolidGraphic>(); }
  void LoadFromBytes(const std::uint8_t*, std::size_t) override {}
  std::vector<std::uint8_t> SaveToBytes() const override { return {}; }
};

TBitmap Asymmetric(int w, int h) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, static_cast<TColor>((x * 40) | ((y * 60) << 8) | (((x + y) * 9) << 16)));
  return b;
}

TEST(DibGraphic, AssignsFromBitmapsGraphicsAndItself) {
  TBitmap bitmap = Asymmetric(5, 4);
  bitmap.SetDpi(120, 0);
  TDibGraphic g;
  g.Assign(bitmap);
  EXPECT_EQ(g.ImageKind(), ifColor24);
  EXPECT_EQ(g.GetXDpi(), 120);
  EXPECT_EQ(g.GetYDpi(), 96);  // unusable: the display's
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const TColor c = bitmap.Pixel(x, y);
      // TColor has red in the lowest byte and the graphic's colour value has it in the highest, so
      // the channels are taken apart and put together again.
      ASSERT_EQ(g.GetPixelColor(x, y), MakeRgbValue(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }

  g.Assign(g);  // harmless
  EXPECT_EQ(g.Width(), 5);
  EXPECT_EQ(g.GetPixelColor(4, 3), MakeRgbValue(160, 180, 63));

  TPngGraphic copy;
  // The two delays differ, so 70 afterwards proves that the assignment copied it.
  copy.SetFrameDelay(50);
  g.SetFrameDelay(70);
  copy.Assign(g);
  EXPECT_EQ(copy.FrameDelay(), 70);
  EXPECT_EQ(copy.GetPixelColor(4, 3), g.GetPixelColor(4, 3));
  EXPECT_EQ(copy.BitmapInfo().Header.XPixelsPerMeter, g.BitmapInfo().Header.XPixelsPerMeter);

  TDibGraphic empty;
  // Assigning an empty source clears the picture that was there and raises no error.
  copy.Assign(empty);
  EXPECT_TRUE(copy.Empty());
  copy.Assign(TBitmap());
  EXPECT_TRUE(copy.Empty());

  // Any other graphic is drawn on black at its own size.
  copy.Assign(SolidGraphic());
  EXPECT_EQ(copy.Width(), 6);
  EXPECT_EQ(copy.GetPixelColor(0, 0), 0u);
  EXPECT_EQ(copy.GetPixelColor(1, 0), MakeRgbValue(0x40, 0x80, 0xFF));

  EXPECT_THROW(copy.Assign(TPicture()), EConvertError);
}

TEST(DibGraphic, AssignsToBitmapsAndOtherGraphicsOnly) {
  TDibGraphic pal;
  pal.NewImage(3, 2, ifColor256, nullptr, 0, 0);
  pal.SetPixelIndex(2, 1, 12);  // (255, 85, 85)
  TBitmap bitmap;
  pal.AssignTo(bitmap);
  ASSERT_EQ(bitmap.Width(), 3);
  // As a TColor, (255, 85, 85) reads 0x5555FF, with red lowest.
  EXPECT_EQ(bitmap.Pixel(2, 1), 0x5555FFu);
  EXPECT_EQ(bitmap.Pixel(0, 0), 0u);
  TPngGraphic png;
  pal.AssignTo(png);
  // Between two graphics of this family the index itself survives, so the palette picture is
  // copied and not redrawn in 24 bits.
  EXPECT_EQ(png.GetPixelIndex(2, 1), 12);
  TPicture picture;
  EXPECT_EQ(MessageOf<EDerureduError>([&] { pal.AssignTo(picture); }), "Cannot assign a TDibGraphic to a TPicture");
  EXPECT_EQ(MessageOf<EDerureduError>([&] { png.AssignTo(picture); }), "Cannot assign a TPngGraphic to a TPicture");
}

TEST(DibGraphic, DrawsStretchedOrLeavingOutTheTransparentColour) {
  TDibGraphic g;
  g.Assign(Asymmetric(6, 5));
  int afterDraw = 0;
  g.OnAfterDraw = [&](TObject* sender) {
    EXPECT_EQ(sender, &g);
    ++afterDraw;
  };
  TBitmap target(6, 5);
  g.Draw(target.Canvas(), TRect{0, 0, 6, 5});
  EXPECT_EQ(afterDraw, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(target.Pixel(x, y), Asymmetric(6, 5).Pixel(x, y));

  // Transparent: the lower-left pixel's colour is left out.
  g.SetPixelColor(3, 2, g.GetPixelColor(0, 4));
  g.SetTransparent(true);
  TBitmap under(12, 10);
  under.Fill(0x00FF00);
  g.Draw(under.Canvas(), TRect{0, 0, 12, 10});  // twice the size
  EXPECT_EQ(under.Pixel(0, 9), 0x00FF00u);
  // At twice the size, source pixel (3, 2) covers columns 6 to 7 and rows 4 to 5, so the green
  // below must still show here.
  EXPECT_EQ(under.Pixel(7, 5), 0x00FF00u);
  EXPECT_EQ(under.Pixel(2, 0), Asymmetric(6, 5).Pixel(1, 0));
  EXPECT_EQ(under.Pixel(11, 9), Asymmetric(6, 5).Pixel(5, 4));

  g.SetTransparentPixel(tpUpperRight);
  EXPECT_EQ(g.DibTransparentColor(), Asymmetric(6, 5).Pixel(5, 0));
  g.SetTransparentPixel(tpFixedColor);
  g.SetFixedTransparentColor(0x123456);
  // With a fixed colour set, the picture's own pixels no longer matter.
  EXPECT_EQ(g.DibTransparentColor(), 0x123456u);
  EXPECT_EQ(TDibGraphic().TransparentPixel(), tpLowerLeft);
  EXPECT_EQ(TDibGraphic().FixedTransparentColor(), clWhite);
}

TEST(DibGraphic, ClonesKeepTheClassPictureAndSettings) {
  TPngGraphic png;
  png.Assign(Asymmetric(4, 3));
  png.SetCompressionSetting(2);
  png.SetTransparent(true);
  const std::unique_ptr<TGraphic> clone = png.Clone();
  // Clone returns the base type; the cast succeeds only if the copy is still a PNG graphic.
  auto* copy = dynamic_cast<TPngGraphic*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->CompressionSetting(), 2);
  EXPECT_TRUE(copy->Transparent());
  EXPECT_EQ(copy->GetPixelColor(3, 2), png.GetPixelColor(3, 2));
}

TEST(DibGraphic, StreamsAndFramesOfTheBase) {
  TDibGraphic g;
  TMemoryStream stream;
  EXPECT_FALSE(g.IsFormatSignature(stream));
  EXPECT_EQ(g.ImageCountInStream(stream), 1);
  g.SaveToStream(stream);
  // The base class has no file format of its own, so saving succeeds but writes nothing.
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(MessageOf<EDerureduError>([&] { g.SaveImagesToStream(stream); }),
            "The TDibGraphic format does not support multiple images");
  EXPECT_EQ(MessageOf<EDerureduError>([&] { TPngGraphic().SaveImagesToStream(stream); }),
            "The TPngGraphic format does not support multiple images");
  // Frames count from 1, and a graphic without frames has -1 as its current one.
  EXPECT_EQ(MessageOf<EDerureduError>([&] { g.ShowFrame(1); }), "Frame 1 does not exist");
  g.SetAnimated(true);
  EXPECT_FALSE(g.Animated());  // no frames
  EXPECT_EQ(g.FrameDelay(), 200);
  EXPECT_EQ(g.CurrentFrame(), -1);
  EXPECT_EQ(g.ImageToLoad(), 1);
  EXPECT_FALSE(g.MultiLoad());
}

// A format of three one-pixel images of different colours, to load frames.
class ThreeFrames : public TDibGraphic {
 public:
  std::string ClassName() const override { return "ThreeFrames"; }
  std::unique_ptr<TDibGraphic> NewGraphic() const override { return std::make_unique<ThreeFrames>(); }
  int ImageCountInStream(TStream&) const override { return 3; }
  void LoadImageFromStream(TStream& stream, int index) override {
    std::uint8_t byte = 0;
    stream.ReadBuffer(&byte, 1);  // every image starts from the stream's start
    NewImage(1, 1, ifColor24, nullptr, 0, 0);
    // Red shows which byte was read and green which image was asked for. The test data is one byte
    // long, so loading a second image works only if the stream was set back to its start.
    SetPixelColor(0, 0, MakeRgbValue(byte, static_cast<std::uint8_t>(index), 0));
  }
};

TEST(DibGraphic, MultiLoadKeepsEveryImageAsAFrame) {
  const std::uint8_t data[] = {7};
  ThreeFrames g;
  g.LoadFromBytes(data, 1);  // without MultiLoad: the image to load
  EXPECT_EQ(g.GetPixelColor(0, 0), MakeRgbValue(7, 1, 0));
  EXPECT_EQ(g.FrameCount(), 0);

  g.SetMultiLoad(true);
  g.LoadFromBytes(data, 1);
  ASSERT_EQ(g.FrameCount(), 3);
  EXPECT_EQ(g.CurrentFrame(), 1);
  EXPECT_EQ(g.GetPixelColor(0, 0), MakeRgbValue(7, 1, 0));
  // A tick moves to the next frame even though Animated has not been switched on.
  g.AnimationTick();
  EXPECT_EQ(g.GetPixelColor(0, 0), MakeRgbValue(7, 2, 0));
  g.ShowFrame(3);
  g.AnimationTick();  // after the last: the first
  EXPECT_EQ(g.CurrentFrame(), 1);
  EXPECT_EQ(MessageOf<EDerureduError>([&] { g.ShowFrame(4); }), "Frame 4 does not exist");
  // Unlike on a graphic without frames, the setting now holds, because three frames are loaded.
  g.SetAnimated(true);
  EXPECT_TRUE(g.Animated());
}

}  // namespace
}  // namespace plotvane::test
