// Metafile playback: windows and enhanced metafiles made by hand, played
// and compared pixel by pixel with the same figures drawn straight through
// the device context; records that cannot be played; damaged and hostile
// headers; the bound on drawing work.

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/device_context.h"
#include "platform/picture/metafile.h"
#include "tests/platform/picture/sample_pictures.h"
#include "tests/support/picture_compare.h"

namespace plotvane {
namespace {

using namespace test_pictures;
using platform::gdi::DeviceContext;
using platform::gdi::ExtPen;
using platform::gdi::LogBrush;
using platform::gdi::PenLineStyle;
using plotvane::testing::PicturesMatch;

TBitmap Reference(int w, int h, const std::function<void(DeviceContext&)>& draw) {
  TBitmap b(w, h);
  {
    DeviceContext dc(b);
    draw(dc);
  }
  return b;
}

std::unique_ptr<TMetafile> Play(const Bytes& file) { return DecodeMetafile(file.data(), file.size()); }

ExtPen Pen(TColor color, PenLineStyle style = PenLineStyle::Solid) {
  ExtPen p;
  p.Color = color;
  p.Style = style;
  return p;
}

LogBrush Brush(TColor color) {
  LogBrush b;
  b.Color = color;
  return b;
}

// Shapes drawn by both forms: blue-filled rectangle with a red outline, a
// green ellipse, a triangle, a line and a pixel.
void DrawShapes(DeviceContext& dc) {
  dc.SelectPen(Pen(0x0000FF));
  dc.SelectBrush(Brush(0xFF0000));
  dc.Rectangle(2, 3, 20, 15);
  dc.SelectBrush(Brush(0x00FF00));
  dc.Ellipse(22, 2, 38, 18);
  const TPoint triangle[3] = {{5, 20}, {15, 22}, {8, 23}};
  dc.Polygon(triangle, 3);
  dc.MoveTo(40, 1);
  dc.LineTo(46, 20);
  dc.SetPixel(44, 2, 0x123456);
}

std::vector<WmfRecord> WmfShapes() {
  WmfRecord red = Wmf(0x02FA, {0, 1, 0});
  Bytes c = ColorRef(0x0000FF);
  red.Params.insert(red.Params.end(), c.begin(), c.end());
  WmfRecord blue{0x02FC, {}};
  Put16(blue.Params, 0);
  Put32(blue.Params, 0xFF0000);
  Put16(blue.Params, 0);
  WmfRecord green{0x02FC, {}};
  Put16(green.Params, 0);
  Put32(green.Params, 0x00FF00);
  Put16(green.Params, 0);
  WmfRecord pixel{0x041F, ColorRef(0x123456)};
  PutS16(pixel.Params, 2);
  PutS16(pixel.Params, 44);
  return {red, blue,                                   // slots 0 and 1
          Wmf(0x012D, {0}), Wmf(0x012D, {1}),
          Wmf(0x041B, {15, 20, 3, 2}),                 // rectangle (bottom, right, top, left)
          Wmf(0x01F0, {1}), green, Wmf(0x012D, {1}),   // the freed slot is reused
          Wmf(0x0418, {18, 38, 2, 22}),
          Wmf(0x0324, {3, 5, 20, 15, 22, 8, 23}),
          Wmf(0x0214, {1, 40}), Wmf(0x0213, {20, 46}),
          pixel};
}

TEST(MetafilePlayback, WindowsMetafileShapesMatchTheDeviceContext) {
  const auto metafile = Play(MakeWmf(48, 24, 96, WmfShapes()));
  EXPECT_FALSE(metafile->Enhanced());
  EXPECT_EQ(metafile->MMWidth(), 1270);
  EXPECT_TRUE(PicturesMatch("wmf_shapes", Reference(48, 24, DrawShapes), metafile->Recorded(), 0, 0));

  // The same records at twice the resolution in the file (192 units an
  // inch, window twice as big) give the same picture.
  std::vector<WmfRecord> scaled = {Wmf(0x020C, {48, 96}), Wmf(0x020B, {0, 0})};
  for (const WmfRecord& r : WmfShapes()) scaled.push_back(r);
  const auto half = Play(MakeWmf(96, 48, 192, scaled));
  ASSERT_EQ(half->Width(), 48);
  // Every logical coordinate halves.
  const TBitmap expected = Reference(48, 24, [](DeviceContext& dc) {
    dc.SelectPen(Pen(0x0000FF));
    dc.SelectBrush(Brush(0xFF0000));
    dc.Rectangle(1, 2, 10, 8);
    dc.SelectBrush(Brush(0x00FF00));
    dc.Ellipse(11, 1, 19, 9);
    const TPoint triangle[3] = {{2, 10}, {8, 11}, {4, 12}};  // halves go to even
    dc.Polygon(triangle, 3);
    dc.MoveTo(20, 0);
    dc.LineTo(23, 10);
    dc.SetPixel(22, 1, 0x123456);
  });
  EXPECT_TRUE(PicturesMatch("wmf_scaled", expected, half->Recorded(), 0, 0));
}

std::vector<EmfRecord> EmfShapes() {
  EmfRecord triangle{86, {}};
  for (int v : {0, 0, 0, 0}) PutS32(triangle.Body, v);
  Put32(triangle.Body, 3);
  for (int v : {5, 20, 15, 22, 8, 23}) PutS16(triangle.Body, v);
  return {Emf(38, {1, 0, 1, 0, 0x0000FF}),          // pen 1: red
          Emf(39, {2, 0, 0xFF0000, 0}),              // brush 2: blue
          Emf(39, {3, 0, 0x00FF00, 0}),              // brush 3: green
          Emf(37, {1}), Emf(37, {2}),
          Emf(43, {2, 3, 20, 15}),
          Emf(37, {3}),
          Emf(42, {22, 2, 38, 18}),
          triangle,
          Emf(27, {40, 1}), Emf(54, {46, 20}),
          Emf(15, {44, 2, 0x123456})};
}

TEST(MetafilePlayback, EnhancedMetafileShapesMatchTheDeviceContext) {
  const auto metafile = Play(MakeEmf(48, 24, EmfShapes()));
  EXPECT_TRUE(metafile->Enhanced());
  ASSERT_EQ(metafile->Width(), 48);
  ASSERT_EQ(metafile->Height(), 24);
  EXPECT_TRUE(PicturesMatch("emf_shapes", Reference(48, 24, DrawShapes), metafile->Recorded(), 0, 0));
}

TEST(MetafilePlayback, EnhancedMappingWorldTransformStatesAndClipping) {
  EmfRecord world{35, {}};
  for (float f : {2.0f, 0.0f, 0.0f, 2.0f, 4.0f, 2.0f}) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Put32(world.Body, bits);
  }
  const auto metafile = Play(MakeEmf(48, 24, {
      Emf(17, {8}),                  // anisotropic
      Emf(9, {480, 240}),            // window 480 x 240 ...
      Emf(11, {48, 24}),             // ... onto 48 x 24: a tenth
      Emf(39, {1, 0, 0x0000FF, 0}),  // red brush
      Emf(39, {2, 0, 0xFF0000, 0}),  // blue brush
      Emf(37, {static_cast<std::int32_t>(0x80000008u)}),  // no pen
      Emf(37, {1}),
      Emf(33, {}),                   // save: red brush
      Emf(37, {2}),
      Emf(34, {-1}),                 // back to red
      Emf(43, {100, 50, 300, 200}),  // (10, 5) - (30, 20)
      world,                         // then scale 2 and move by (4, 2) logical
      Emf(37, {2}),
      Emf(30, {150, 0, 250, 100}),   // clip: (30, 0) - (50, 20) after the transform
      Emf(43, {150, 0, 250, 100}),   // blue, within the clip
  }));
  const TBitmap expected = Reference(48, 24, [](DeviceContext& dc) {
    ExtPen none;
    none.Style = PenLineStyle::Null;
    dc.SelectPen(none);
    dc.SelectBrush(Brush(0x0000FF));
    dc.Rectangle(10, 5, 30, 20);
    dc.IntersectClipRect(TRect{30, 0, 50, 20});
    dc.SelectBrush(Brush(0xFF0000));
    dc.Rectangle(30, 0, 50, 20);
  });
  EXPECT_TRUE(PicturesMatch("emf_mapping", expected, metafile->Recorded(), 0, 0));
}

TEST(MetafilePlayback, BitmapsArePlacedAndScaled) {
  const Bytes dib = SampleDib(5, 4);
  // Windows metafile: the DIB stretched to 10 x 8 at (3, 2).
  WmfRecord stretch{0x0F43, {}};
  Put32(stretch.Params, 0x00CC0020);
  Put16(stretch.Params, 0);
  for (int v : {4, 5, 0, 0, 8, 10, 2, 3}) PutS16(stretch.Params, v);
  stretch.Params.insert(stretch.Params.end(), dib.begin(), dib.end());
  const auto wmf = Play(MakeWmf(20, 12, 96, {stretch}));

  // Enhanced metafile: the same with the bitmap at offsets in the record.
  EmfRecord bits{81, {}};
  for (int v : {0, 0, 0, 0, 3, 2, 0, 0, 5, 4}) PutS32(bits.Body, v);
  const std::uint32_t infoAt = 80, bitsAt = infoAt + 40;
  for (std::uint32_t v : {infoAt, 40u, bitsAt, static_cast<std::uint32_t>(dib.size() - 40), 0u, 0x00CC0020u, 10u, 8u}) {
    Put32(bits.Body, v);
  }
  bits.Body.insert(bits.Body.end(), dib.begin(), dib.end());
  const auto emf = Play(MakeEmf(24, 24, {bits}));

  for (const TBitmap* picture : {&wmf->Recorded(), &emf->Recorded()}) {
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool inside = x >= 3 && x < 13 && y >= 2 && y < 10;
        const TColor expected = inside ? SampleColor((x - 3) / 2, (y - 2) / 2) : clWhite;
        ASSERT_EQ(picture->Pixel(x, y), expected) << x << "," << y;
      }
  }
}

// Windows metafile blocks with a DIB: the plain form copies a part of the
// source from its top-left origin at the destination's size, the stretched
// form scales the part it names; without a bitmap the brush fills.
TEST(MetafilePlayback, WindowsMetafilePlainAndStretchedBlocks) {
  const Bytes dib = SampleDib(5, 4);
  WmfRecord plain{0x0940, {}};
  Put32(plain.Params, 0x00CC0020);
  for (int v : {1, 2, 2, 3, 9, 14}) PutS16(plain.Params, v);  // ySrc xSrc h w y x
  plain.Params.insert(plain.Params.end(), dib.begin(), dib.end());
  WmfRecord stretch{0x0B41, {}};
  Put32(stretch.Params, 0x00CC0020);
  for (int v : {4, 5, 0, 0, 8, 10, 2, 3}) PutS16(stretch.Params, v);  // srcH srcW ySrc xSrc h w y x
  stretch.Params.insert(stretch.Params.end(), dib.begin(), dib.end());
  WmfRecord brush{0x02FC, {}};
  Put16(brush.Params, 0);
  Put32(brush.Params, 0x00FF00);
  Put16(brush.Params, 0);
  const WmfRecord select = Wmf(0x012D, {0});
  WmfRecord fill{0x0940, {}};  // PATCOPY without a bitmap
  Put32(fill.Params, 0x00F00021);
  for (int v : {0, 0, 0, 2, 3, 0, 17}) PutS16(fill.Params, v);  // ySrc xSrc (unused) h w y x
  const auto wmf = Play(MakeWmf(20, 12, 96, {plain, stretch, brush, select, fill}));
  const TBitmap& picture = wmf->Recorded();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) {
      TColor expected = clWhite;
      if (x >= 3 && x < 13 && y >= 2 && y < 10) expected = SampleColor((x - 3) / 2, (y - 2) / 2);
      if (x >= 14 && x < 17 && y >= 9 && y < 11) expected = SampleColor(x - 14 + 2, y - 9 + 1);
      if (x >= 17 && x < 20 && y < 2) expected = 0x00FF00;
      ASSERT_EQ(picture.Pixel(x, y), expected) << x << "," << y;
    }
}

// An alpha blend (114) or transparent blit (116) of a 2 x 1 DIB to (2, 3).
EmfRecord BlendRecord(std::uint32_t type, std::uint32_t function, int bits, const std::vector<std::uint8_t>& pixels) {
  EmfRecord r{type, {}};
  for (int v : {0, 0, 0, 0, 2, 3, 2, 1}) PutS32(r.Body, v);
  Put32(r.Body, function);
  for (int i = 0; i < 2 + 6 + 2; ++i) Put32(r.Body, 0);  // source origin, transform, colour, usage
  const std::uint32_t info = 108, bitsAt = info + 40;
  for (std::uint32_t v : {info, 40u, bitsAt, static_cast<std::uint32_t>(pixels.size()), 2u, 1u}) Put32(r.Body, v);
  Put32(r.Body, 40);
  PutS32(r.Body, 2);
  PutS32(r.Body, 1);
  Put16(r.Body, 1);
  Put16(r.Body, static_cast<unsigned>(bits));
  for (int i = 0; i < 6; ++i) Put32(r.Body, 0);
  r.Body.insert(r.Body.end(), pixels.begin(), pixels.end());
  return r;
}

TEST(MetafilePlayback, AlphaBlendsAndTransparentBlits) {
  // Premultiplied half-transparent red and opaque blue over white.
  const auto blended = Play(MakeEmf(24, 24, {BlendRecord(114, 0x01FF0000, 32, {0, 0, 128, 128, 255, 0, 0, 255})}));
  EXPECT_EQ(blended->Recorded().Pixel(2, 3), 0x7F7FFFu);
  EXPECT_EQ(blended->Recorded().Pixel(3, 3), 0xFF0000u);
  EXPECT_EQ(blended->Recorded().Pixel(4, 3), clWhite);
  // A constant alpha of a quarter without per-pixel alpha.
  const auto quarter = Play(MakeEmf(24, 24, {BlendRecord(114, 0x00400000, 32, {0, 0, 0, 0, 0, 0, 0, 0})}));
  EXPECT_EQ(quarter->Recorded().Pixel(2, 3), 0xBFBFBFu);
  // The key colour (red) is left out.
  const auto keyed = Play(MakeEmf(24, 24, {BlendRecord(116, 0x0000FF, 24, {0, 0, 255, 0, 255, 0, 0, 0})}));
  EXPECT_EQ(keyed->Recorded().Pixel(2, 3), clWhite);
  EXPECT_EQ(keyed->Recorded().Pixel(3, 3), 0x00FF00u);
}

TEST(MetafilePlayback, GradientFills) {
  // A horizontal gradient from black to white over x = 0..10, rows 0..4,
  // and a red-green-blue triangle.
  EmfRecord rect{118, {}};
  for (int v : {0, 0, 0, 0, 2, 1, 0}) PutS32(rect.Body, v);
  for (int v : {0, 0}) PutS32(rect.Body, v);
  for (int c : {0, 0, 0, 0}) Put16(rect.Body, c);
  for (int v : {10, 4}) PutS32(rect.Body, v);
  for (int c : {0xFFFF, 0xFFFF, 0xFFFF, 0}) Put16(rect.Body, c);
  for (int v : {0, 1}) Put32(rect.Body, v);
  EmfRecord triangle{118, {}};
  for (int v : {0, 0, 0, 0, 3, 1, 2}) PutS32(triangle.Body, v);
  for (auto [x, y, r, g, b] : {std::tuple{0, 10, 0xFFFF, 0, 0}, std::tuple{20, 10, 0, 0xFFFF, 0},
                               std::tuple{0, 22, 0, 0, 0xFFFF}}) {
    PutS32(triangle.Body, x);
    PutS32(triangle.Body, y);
    for (int c : {r, g, b, 0}) Put16(triangle.Body, c);
  }
  for (int v : {0, 1, 2}) Put32(triangle.Body, v);
  const auto emf = Play(MakeEmf(24, 24, {rect, triangle}));
  const TBitmap& pic = emf->Recorded();
  for (int x = 0; x < 10; ++x) {
    const int v = static_cast<int>(RoundToEvenDouble(255.0 * x / 10));
    EXPECT_EQ(pic.Pixel(x, 2), static_cast<TColor>(v * 0x010101)) << x;
  }
  EXPECT_EQ(pic.Pixel(10, 2), clWhite);  // right edge excluded: the white background
  const TColor nearRed = pic.Pixel(0, 10), nearBlue = pic.Pixel(0, 21), outside = pic.Pixel(20, 21);
  EXPECT_GT(nearRed & 0xFF, 0xE0u);
  EXPECT_GT((nearBlue >> 16) & 0xFF, 0xE0u);
  EXPECT_EQ(outside, clWhite);
}

TEST(MetafilePlayback, TextIsDrawnInTheFileFont) {
  WmfRecord font{0x02FB, {}};
  for (int v : {-12, 0, 0, 0, 700}) PutS16(font.Params, v);
  for (int v : {0, 0, 0, 0, 0, 0, 0, 0}) Put8(font.Params, v);
  for (char ch : std::string("Arial")) Put8(font.Params, static_cast<unsigned char>(ch));
  Put8(font.Params, 0);
  WmfRecord color{0x0209, ColorRef(0x0000C0)};
  WmfRecord text{0x0521, {}};
  Put16(text.Params, 2);
  Put8(text.Params, 'H');
  Put8(text.Params, 0xE9);  // e acute in the western code page
  PutS16(text.Params, 4);
  PutS16(text.Params, 3);
  const auto wmf = Play(MakeWmf(40, 20, 96, {font, Wmf(0x012D, {0}), color, Wmf(0x0102, {1}), text}));

  EmfRecord emfFont{82, {}};
  for (int v : {1, -12, 0, 0, 0, 700}) PutS32(emfFont.Body, v);
  for (int v : {0, 0, 0, 0, 0, 0, 0, 0}) Put8(emfFont.Body, v);
  for (char ch : std::string("Arial")) Put16(emfFont.Body, static_cast<unsigned char>(ch));
  while (emfFont.Body.size() < 4 + 92) Put8(emfFont.Body, 0);
  EmfRecord emfText{84, {}};
  for (int v : {0, 0, 0, 0, 1, 0, 0, 3, 4, 2, 76, 0, 0, 0, 0, 0, 0}) PutS32(emfText.Body, v);
  Put16(emfText.Body, 'H');
  Put16(emfText.Body, 0xE9);
  const auto emf = Play(MakeEmf(48, 24, {emfFont, Emf(37, {1}), Emf(24, {0x0000C0}), Emf(18, {1}), emfText}));

  auto reference = [](int w, int h) {
    return Reference(w, h, [](DeviceContext& dc) {
      platform::gdi::LogFont f;
      f.Height = -12;
      f.Weight = 700;
      f.FaceName = "Arial";
      dc.SelectFont(f);
      dc.SetTextColor(0x0000C0);
      dc.SetBkMode(platform::gdi::BackgroundMode::Transparent);
      dc.TextOut(3, 4, "H\xC3\xA9");
    });
  };
  EXPECT_TRUE(PicturesMatch("wmf_text", reference(40, 20), wmf->Recorded(), 0, 0));
  EXPECT_TRUE(PicturesMatch("emf_text", reference(48, 24), emf->Recorded(), 0, 0));
  // Something was drawn.
  long long dark = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) dark += wmf->Recorded().Pixel(x, y) != clWhite;
  EXPECT_GT(dark, 10);
}

TEST(MetafilePlayback, RecordsThatCannotBePlayedAreLeftOut) {
  WmfRecord brush{0x02FC, {}};
  Put16(brush.Params, 0);
  Put32(brush.Params, 0x0000FF);
  Put16(brush.Params, 0);
  const auto wmf = Play(MakeWmf(20, 10, 96, {
      brush, Wmf(0x012D, {0}),
      Wmf(0x0626, {1, 2, 3}),       // an escape: nothing to play
      Wmf(0x1234, {7}),             // unknown
      Wmf(0x0324, {1000, 1, 1}),    // a polygon whose points are missing
      Wmf(0x06FF, {1, 2, 3}),       // a region: takes slot 1 without being played
      Wmf(0x012D, {1}),             // selecting it changes nothing
      Wmf(0x041B, {10, 20, 0, 0}),
  }));
  EXPECT_EQ(wmf->Recorded().Pixel(10, 5), clRed);

  // A record running past the end stops the playback; what came before stays.
  Bytes cut = MakeWmf(20, 10, 96, {brush, Wmf(0x012D, {0}), Wmf(0x041B, {10, 20, 0, 0}), Wmf(0x041B, {5, 5, 0, 0})});
  cut.resize(cut.size() - 10);
  EXPECT_EQ(Play(cut)->Recorded().Pixel(10, 5), clRed);

  const auto emf = Play(MakeEmf(24, 24, {Emf(39, {1, 0, 0x0000FF, 0}), Emf(37, {1}), Emf(70, {5, 1, 2}),
                                         Emf(9999, {}), Emf(3, {0, 0, 0, 0, 5000}), Emf(43, {0, 0, 24, 24})}));
  EXPECT_EQ(emf->Recorded().Pixel(10, 5), clRed);
}

TEST(MetafilePlayback, WindowsMetafileRegionsFillAndClip) {
  // Region: rows 2..6 over x 2..5 and 8..12, then rows 6..8 over x 0..3.
  WmfRecord region{0x06FF, {}};
  for (int v : {0, 6, 0, 0, 0, 2, 0, 0, 0, 12, 8}) PutS16(region.Params, v);
  for (int v : {4, 2, 6, 2, 5, 8, 12, 4}) PutS16(region.Params, v);
  for (int v : {2, 6, 8, 0, 3, 2}) PutS16(region.Params, v);
  WmfRecord red{0x02FC, {}};
  Put16(red.Params, 0);
  Put32(red.Params, 0x0000FF);
  Put16(red.Params, 0);
  WmfRecord blue{0x02FC, {}};
  Put16(blue.Params, 0);
  Put32(blue.Params, 0xFF0000);
  Put16(blue.Params, 0);
  const auto wmf = Play(MakeWmf(30, 20, 96, {
      region, red, blue,               // slots 0, 1, 2
      Wmf(0x0228, {0, 1}),             // fill the region red
      Wmf(0x012C, {0}),                // then clip to it
      Wmf(0x02FA, {5, 0, 0, 0, 0}), Wmf(0x012D, {3}), Wmf(0x012D, {2}),
      Wmf(0x041B, {19, 29, 7, 0}),     // blue below row 7, inside the clip only
  }));
  const TBitmap& pic = wmf->Recorded();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool upper = y >= 2 && y < 6 && ((x >= 2 && x < 5) || (x >= 8 && x < 12));
      const bool lower = y >= 6 && y < 8 && x < 3;
      const TColor expected = lower && y >= 7 ? 0xFF0000u : (upper || lower) ? clRed : clWhite;
      ASSERT_EQ(pic.Pixel(x, y), expected) << x << "," << y;
    }
}

TEST(MetafilePlayback, DrawingWorkIsBounded) {
  // Thousands of fills of the whole picture: the playback stops once its
  // budget is spent and keeps what it drew; the last, green fill is never
  // reached.
  std::vector<EmfRecord> records = {Emf(39, {1, 0, 0x0000FF, 0}), Emf(39, {2, 0, 0x00FF00, 0}), Emf(37, {1})};
  for (int i = 0; i < 20000; ++i) records.push_back(Emf(43, {-10, -10, 60, 60}));
  records.push_back(Emf(37, {2}));
  records.push_back(Emf(43, {-10, -10, 60, 60}));
  const auto emf = Play(MakeEmf(48, 24, records));
  EXPECT_EQ(emf->Recorded().Pixel(5, 5), clRed);
}

TEST(MetafilePlayback, HugePicturesAreRenderedSmaller) {
  // A frame of 100,000 x 50,000 pixels is drawn at most 4096 wide.
  Bytes big = MakeEmf(48, 24, {});
  Set32(big, 32, 100000 * 2540 / 96);
  Set32(big, 36, 50000 * 2540 / 96);
  const auto emf = Play(big);
  EXPECT_LE(emf->Width(), 4096);
  EXPECT_NEAR(emf->Width(), 2 * emf->Height(), 2);
  const auto capped = DecodeMetafile(big.data(), big.size(), 10000);
  EXPECT_LE(static_cast<long long>(capped->Width()) * capped->Height(), 10000);
}

TEST(MetafilePlayback, RefusesDamagedAndHostileHeaders) {
  const Bytes wmf = MakeWmf(20, 10, 96, {});
  const Bytes emf = MakeEmf(24, 24, {});
  auto patched = [](Bytes b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
  };
  struct Case {
    const char* name;
    Bytes file;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "truncated"},
      {"neither kind", Bytes(64, 0x41), "not a metafile"},
      {"placeable header cut", Bytes(wmf.begin(), wmf.begin() + 20), "truncated"},
      {"metafile header cut", Bytes(wmf.begin(), wmf.begin() + 30), "truncated"},
      {"metafile header size", patched(wmf, 24, 7, 2), "not a metafile"},
      {"empty bounding box", patched(wmf, 10, 0, 2), "no size"},
      {"plain metafile without window", Bytes(wmf.begin() + 22, wmf.end()), "no size"},
      {"enhanced header cut", Bytes(emf.begin(), emf.begin() + 60), "truncated"},
      {"enhanced header size", patched(emf, 4, 40, 4), "header is not valid"},
      {"enhanced header beyond the end", patched(emf, 4, 0x7FFFFFF0, 4), "truncated"},
      {"no frame and no bounds", patched(patched(emf, 32, 0, 4), 16, 0xFFFFFFF0, 4), "no size"},
  };
  for (const Case& c : cases) {
    try {
      DecodeMetafile(c.file.data(), c.file.size());
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("Metafile: "), std::string::npos) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(MetafilePlayback, DrawingAReadFilePlaysItIntoTheRectangle) {
  // Only what the records draw covers the canvas, scaled to the rectangle
  // and kept within it and the canvas' clip.
  WmfRecord brush{0x02FC, {}};
  Put16(brush.Params, 0);
  Put32(brush.Params, 0x0000FF);
  Put16(brush.Params, 0);
  const Bytes file = MakeWmf(20, 10, 96, {brush, Wmf(0x012D, {0}), Wmf(0x02FA, {5, 0, 0, 0, 0}), Wmf(0x012D, {1}),
                                          Wmf(0x041B, {8, 10, 2, 5}), Wmf(0x041B, {50, 50, -30, -30})});
  for (const Bytes& bytes : {file, MakeEmf(48, 24, {Emf(39, {1, 0, 0x0000FF, 0}), Emf(37, {1}),
                                                     Emf(37, {static_cast<std::int32_t>(0x80000008u)}),
                                                     Emf(43, {10, 4, 20, 16}), Emf(43, {-60, -60, 100, 100})})}) {
    TMetafile metafile;
    metafile.LoadFromBytes(bytes.data(), bytes.size());
    TBitmap canvas(100, 60);
    canvas.Fill(0x808080);
    const TRect rect{10, 10, 10 + 2 * metafile.Width(), 10 + 2 * metafile.Height()};
    canvas.Canvas().StretchDraw(rect, metafile);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
        ASSERT_EQ(canvas.Pixel(x, y), inside ? clRed : 0x808080u) << x << "," << y;
      }
  }
  // Only the first rectangle: drawn at twice the size, the rest stays grey;
  // the canvas clip holds.
  const Bytes one = MakeWmf(20, 10, 96, {brush, Wmf(0x012D, {0}), Wmf(0x02FA, {5, 0, 0, 0, 0}), Wmf(0x012D, {1}),
                                         Wmf(0x041B, {8, 10, 2, 5})});
  TMetafile metafile;
  metafile.LoadFromBytes(one.data(), one.size());
  TBitmap canvas(60, 30);
  canvas.Fill(0x808080);
  canvas.Canvas().Handle().IntersectClipRect(TRect{0, 0, 60, 10});
  canvas.Canvas().StretchDraw(TRect{0, 0, 40, 20}, metafile);
  const TBitmap expected = Reference(60, 30, [](DeviceContext& dc) {
    dc.FillSolidRect(TRect{0, 0, 60, 30}, 0x808080);
    ExtPen none;
    none.Style = PenLineStyle::Null;
    dc.SelectPen(none);
    dc.SelectBrush(Brush(0x0000FF));
    dc.IntersectClipRect(TRect{0, 0, 60, 10});
    dc.Rectangle(10, 4, 20, 16);
  });
  EXPECT_TRUE(PicturesMatch("wmf_replay", expected, canvas, 0, 0));
}

TEST(MetafilePlayback, PictureKeepsTheFileAndTheOldPictureOnFailure) {
  const Bytes file = MakeWmf(48, 24, 96, WmfShapes());
  TMetafile metafile;
  metafile.LoadFromBytes(file.data(), file.size());
  EXPECT_EQ(metafile.SaveToBytes(), file);
  const Bytes bad(file.begin(), file.begin() + 25);
  EXPECT_THROW(metafile.LoadFromBytes(bad.data(), bad.size()), EInvalidGraphic);
  EXPECT_EQ(metafile.Width(), 48);
  metafile.Canvas();  // drawing on it drops the file
  EXPECT_THROW(metafile.SaveToBytes(), EInvalidGraphicOperation);
}

}  // namespace
}  // namespace plotvane
