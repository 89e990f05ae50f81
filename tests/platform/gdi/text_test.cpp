// Text: face resolution, extents from the faces that draw, rotation, CJK
// fallback, text paths and the decorations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text_layout.h"
#include "tests/platform/gdi/device_fixture.h"

namespace plotvane::platform::gdi {
namespace {

class Text : public DeviceTest {
 protected:
  Text() : DeviceTest(200, 200) {}

  void UseFont(const std::string& face, int height, int escapement = 0) {
    LogFont f;
    f.FaceName = face;
    f.Height = height;
    f.Escapement = escapement;
    Dc().SelectFont(f);
    Dc().SetBkMode(BackgroundMode::Transparent);
    Dc().SetTextColor(clBlack);
  }
  // Bounds of the ink (any non-white pixel); Right and Bottom exclusive.
  TRect InkBounds() const {
    TRect r{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if (At(x, y) != clWhite) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r;
  }
};

TEST_F(Text, FaceNamesResolveToInstalledFaces) {
  EXPECT_EQ(ResolveFontFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(ResolveFontFamily("Courier New"), "Liberation Mono");
  EXPECT_EQ(ResolveFontFamily("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(ResolveFontFamily("宋体"), "WenQuanYi Micro Hei");
  EXPECT_EQ(ResolveFontFamily("SimSun"), "WenQuanYi Micro Hei");
  EXPECT_FALSE(LoadedFontConfigFile().empty());
  EXPECT_TRUE(FontsCoverText("Arial", "Plotvane 统计图组件"));
}

TEST_F(Text, ArialHasTheMetricsOfItsMetricCompatibleFace) {
  // Liberation Sans: ascent 1854 and descent 434 of 2048 units per em.
  UseFont("Arial", -100);
  const TextMetrics m = Dc().GetTextMetrics();
  EXPECT_EQ(m.Ascent, 91);
  EXPECT_EQ(m.Descent, 21);
  EXPECT_EQ(m.Height, 112);
  EXPECT_EQ(Dc().GetTextExtent("W").cy, 112);
  // "Hello" in Arial at 100 px: 1479 + 1139 + 455 + 455 + 1139 units of 2048.
  EXPECT_NEAR(Dc().GetTextExtent("Hello").cx, 4667 * 100 / 2048, 2);
  // A positive height is the cell height.
  UseFont("Arial", 112);
  EXPECT_EQ(Dc().GetTextMetrics().Height, 112);
}

TEST_F(Text, ExtentGrowsWithCharacterSpacing) {
  UseFont("Arial", -14);
  const TSize plain = Dc().GetTextExtent("Chart");
  Dc().SetTextCharacterExtra(3);
  const TSize spaced = Dc().GetTextExtent("Chart");
  EXPECT_EQ(spaced.cx, plain.cx + 5 * 3);
  EXPECT_EQ(spaced.cy, plain.cy);
  EXPECT_EQ(Dc().GetTextExtent("").cx, 0);
}

TEST_F(Text, InkStaysInsideTheExtentAndFollowsTheAlignment) {
  UseFont("Arial", -20);
  const TSize ext = Dc().GetTextExtent("Axis");
  Dc().TextOut(50, 50, "Axis");
  TRect ink = InkBounds();
  EXPECT_GE(ink.Left, 49);
  EXPECT_LE(ink.Right, 50 + ext.cx + 1);
  EXPECT_GE(ink.Top, 50);
  EXPECT_LE(ink.Bottom, 50 + ext.cy);

  bitmap.Fill(clWhite);
  Dc().SetTextAlign(TextAlign::Right | TextAlign::Bottom);
  Dc().TextOut(150, 150, "Axis");
  ink = InkBounds();
  EXPECT_LE(ink.Right, 151);
  EXPECT_GE(ink.Left, 150 - ext.cx - 1);
  EXPECT_LE(ink.Bottom, 150);
  EXPECT_GE(ink.Top, 150 - ext.cy);
}

TEST_F(Text, NinetyDegreeEscapementTurnsTheBox) {
  UseFont("Arial", -20, 900);
  const TSize ext = Dc().GetTextExtent("Values");
  Dc().TextOut(100, 150, "Values");
  const TRect ink = InkBounds();
  // Turned counter-clockwise about the reference point: the text runs up
  // from (100, 150) with its top to the left.
  EXPECT_GT(ink.Height(), ink.Width());
  EXPECT_NEAR(ink.Height(), ext.cx, 4);
  EXPECT_LE(ink.Bottom, 152);
  EXPECT_GE(ink.Top, 150 - ext.cx - 2);
  EXPECT_GE(ink.Left, 100 - 1);
  EXPECT_LE(ink.Right, 100 + ext.cy + 1);
}

TEST_F(Text, ChineseTextPutsInkOnThePicture) {
  for (const char* face : {"宋体", "Arial"}) {
    bitmap.Fill(clWhite);
    UseFont(face, -24);
    Dc().TextOut(10, 10, "统计图组件");
    const TRect ink = InkBounds();
    EXPECT_GT(ink.Width(), 80) << face;
    EXPECT_GT(ink.Height(), 15) << face;
    int dark = 0;
    for (int y = ink.Top; y < ink.Bottom; ++y)
      for (int x = ink.Left; x < ink.Right; ++x) dark += Ink(x, y) < 64;
    // Real glyphs: many strokes, not five empty boxes.
    EXPECT_GT(dark, 300) << face;
    EXPECT_EQ(Dc().GetTextExtent("统计图组件").cx, Dc().GetTextExtent("统计").cx + Dc().GetTextExtent("图组件").cx)
        << face;
  }
}

TEST_F(Text, OpaqueBackgroundFillsTheCell) {
  UseFont("Arial", -16);
  Dc().SetBkMode(BackgroundMode::Opaque);
  Dc().SetBkColor(clYellow);
  const TSize ext = Dc().GetTextExtent("ab");
  Dc().TextOut(20, 20, "ab");
  EXPECT_EQ(At(20, 20), clYellow);
  EXPECT_EQ(At(20 + ext.cx - 1, 20 + ext.cy - 1), clYellow);
  EXPECT_EQ(At(20 + ext.cx, 20), clWhite);
  EXPECT_EQ(At(20, 20 + ext.cy), clWhite);
}

TEST_F(Text, UnderlineAndStrikeOutDrawLines) {
  LogFont f;
  f.FaceName = "Arial";
  f.Height = -30;
  f.Underline = true;
  f.StrikeOut = true;
  Dc().SelectFont(f);
  Dc().SetBkMode(BackgroundMode::Transparent);
  Dc().TextOut(10, 10, "__  __");
  const TextMetrics m = Dc().GetTextMetrics();
  // The gap between the words is crossed by both lines.
  const int gapX = 10 + Dc().GetTextExtent("__ ").cx;
  int crossings = 0;
  for (int y = 10; y < 10 + m.Height; ++y) crossings += Inked(gapX, y);
  EXPECT_GE(crossings, 2);
}

TEST_F(Text, TextPathRecordsOutlines) {
  UseFont("Arial", -40);
  Dc().BeginPath();
  Dc().TextOut(10, 10, "O");
  Dc().EndPath();
  EXPECT_EQ(InkBounds().Right, -1) << "recording draws nothing";
  UseBrush(BrushKind::Solid, clRed);
  UsePen(PenLineStyle::Null);
  Dc().FillPath();
  const TRect ink = InkBounds();
  EXPECT_GT(ink.Width(), 20);
  // The counter of the O stays empty: the outline is a real glyph path.
  EXPECT_EQ(At((ink.Left + ink.Right) / 2, (ink.Top + ink.Bottom) / 2), clWhite);

  // Far from the origin too.
  TBitmap tall(60, 900);
  DeviceContext& dc = tall.Canvas().Handle();
  dc.SelectFont(Dc().Font());
  dc.BeginPath();
  dc.TextOut(5, 820, "O");
  dc.EndPath();
  dc.SelectClipPath(RegionCombine::Copy);
  Region clip;
  ASSERT_TRUE(dc.GetClipRgn(clip));
  EXPECT_GT(clip.Bounds().Top, 820);
  EXPECT_LT(clip.Bounds().Bottom, 880);
}

// The C0 controls and DEL draw nothing and take no room, also with extra
// spacing and in a text path; a text with them draws as the text without.
TEST_F(Text, ControlCharactersDrawNothingAndTakeNoRoom) {
  UseFont("Arial", -14);
  for (int extra : {0, 3}) {
    Dc().SetTextCharacterExtra(extra);
    const int plain = Dc().GetTextExtent("AB").cx;
    for (char c = 1; c < 0x20; ++c) EXPECT_EQ(Dc().GetTextExtent(std::string("A") + c + "B").cx, plain) << int(c);
    EXPECT_EQ(Dc().GetTextExtent("A\x7F" "B").cx, plain);
    EXPECT_EQ(Dc().GetTextExtent(std::string("\0\t\r\n", 4)).cx, 0);
  }
  Dc().SetTextCharacterExtra(0);
  const auto picture = [&](const std::string& text) {
    bitmap.Fill(clWhite);
    Dc().TextOut(10, 10, text);
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(At(x, y));
    return pixels;
  };
  EXPECT_EQ(picture("Sales\r\n2024\tQ1\a\x7F"), picture("Sales2024Q1"));
  picture("\r\n\t\x1B\x7F");
  EXPECT_EQ(InkBounds().Right, -1);
  Dc().BeginPath();
  Dc().TextOut(10, 10, "\r\n\t");
  Dc().EndPath();
  UseBrush(BrushKind::Solid, clRed);
  UsePen(PenLineStyle::Null);
  Dc().FillPath();
  EXPECT_EQ(InkBounds().Right, -1);
}

TEST_F(Text, MalformedTextAndExtremeSizesAreSafe) {
  UseFont("Arial", -12);
  const std::string bad("\xFF\xFE\xC3(\xE2\x82", 7);
  Dc().TextOut(10, 10, bad);
  EXPECT_GT(Dc().GetTextExtent(bad).cx, 0);
  UseFont("Arial", -2000000000);
  EXPECT_LE(Dc().GetTextMetrics().Height, 3000);
  UseFont("", 0);
  EXPECT_GT(Dc().GetTextExtent("x").cx, 0);
  UseFont("Arial", -12);
  Dc().TextOut(0x3FFFFFF, -0x3FFFFFF, "far away");
  // The largest size, a long line mostly off the picture: only the glyphs
  // that can reach it are rendered, and the one there puts ink on it.
  UseFont("宋体", -kMaxFontPixels);
  std::string line = "国";  // a frame down to the base line
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp) AppendUtf8(line, cp);
  bitmap.Fill(clWhite);
  Dc().TextOut(-40, 150 - Dc().GetTextMetrics().Ascent, line);
  EXPECT_GT(InkBounds().Width(), 10);
}

}  // namespace
}  // namespace plotvane::platform::gdi
