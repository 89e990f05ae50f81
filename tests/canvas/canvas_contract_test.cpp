// The contract's own operations (pens, brushes, fonts, frames, blends,
// rotation suspension, hull, projection helpers) on the recording canvas.

#include "canvas/DezCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "tests/support/recording_canvas.h"

namespace plotvane {
namespace {

using testing::TRecordingCanvas;
namespace gdi = platform::gdi;

// A width of 3 first gives the canvas pen a device handle. Applying a hidden pen must then both
// set psClear and drop that handle, or the earlier wide pen would go on drawing.
TEST(ApplyPenColor, HiddenChartPenClearsTheCanvasPen) {
  TRecordingCanvas canvas;
  TChartPen wide;
  wide.SetWidth(3);
  canvas.ApplyPen(wide);
  ASSERT_TRUE(canvas.Pen().Handle().has_value());
  canvas.ApplyPen(TChartHiddenPen());
  EXPECT_EQ(canvas.Pen().Style(), psClear);
  EXPECT_FALSE(canvas.Pen().Handle().has_value());
  // The recorder logs the call even with a cleared pen. The pen state kept with the record is what
  // shows that the line would be invisible.
  canvas.DrawLine(0, 0, 10, 10);
  EXPECT_FALSE(canvas.Last("DrawLine")->Pen.Visible());
}

// Runs the three end styles through a pen of width 3, wide enough to need a geometric device pen.
// The end style decides cap and join together: flat ends, for example, come with mitered corners.
TEST(ApplyPenColor, WideChartPensGetCapsAndJoinsByEndStyle) {
  struct Case {
    TPenEndStyle style;
    gdi::PenEndCap cap;
    gdi::PenJoin join;
  } cases[] = {
      {esRound, gdi::PenEndCap::Round, gdi::PenJoin::Round},
      {esSquare, gdi::PenEndCap::Square, gdi::PenJoin::Bevel},
      {esFlat, gdi::PenEndCap::Flat, gdi::PenJoin::Miter},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    TChartPen pen;
    pen.SetWidth(3);
    pen.SetStyle(psDash);
    pen.SetMode(pmXor);
    pen.SetEndStyle(c.style);
    // The pen's own colour is never set, so the red found in the handle can only come from this
    // argument.
    canvas.ApplyPenColor(pen, clRed);
    const auto& handle = canvas.Pen().Handle();
    ASSERT_TRUE(handle.has_value());
    EXPECT_TRUE(handle->Geometric);
    EXPECT_EQ(handle->Width, 3);
    EXPECT_EQ(handle->Style, gdi::PenLineStyle::Dash);
    EXPECT_EQ(handle->Color, clRed);
    EXPECT_EQ(handle->EndCap, c.cap);
    EXPECT_EQ(handle->Join, c.join);
    // Mode and colour are also read from the canvas pen itself, since making a handle must not
    // leave those properties behind.
    EXPECT_EQ(canvas.Pen().Mode(), pmXor);
    EXPECT_EQ(canvas.Pen().Color(), clRed);
  }
}

// At width 1 no device handle is made and the ordinary pen properties carry the style. The pen's
// own blue loses to the green argument, which is the point of ApplyPenColor.
TEST(ApplyPenColor, ThinChartPenIsAnOrdinaryPenInTheGivenColour) {
  TRecordingCanvas canvas;
  TChartPen pen;
  pen.SetStyle(psDot);
  pen.SetColor(clBlue);
  canvas.ApplyPenColor(pen, clGreen);
  EXPECT_FALSE(canvas.Pen().Handle().has_value());
  EXPECT_EQ(canvas.Pen().Style(), psDot);
  EXPECT_EQ(canvas.Pen().Color(), clGreen);
  EXPECT_EQ(canvas.Pen().Width(), 1);
}

TEST(ApplyPenColor, SmallDots) {
  TRecordingCanvas canvas;
  TChartPen pen;
  pen.SetSmallDots(true);
  pen.SetWidth(5);  // plays no part
  pen.SetStyle(psDash);
  canvas.ApplyPenColor(pen, clRed);
  // Taken by value, because applying the pen again below replaces the handle; the variable is then
  // read afresh.
  auto handle = canvas.Pen().Handle();
  ASSERT_TRUE(handle.has_value());
  EXPECT_FALSE(handle->Geometric);
  EXPECT_EQ(handle->Style, gdi::PenLineStyle::Alternate);
  EXPECT_EQ(handle->Color, clRed);

  // A non-zero space changes the kind of pen: from the cosmetic Alternate style to a geometric one
  // with a user pattern.
  pen.SetSmallSpace(2);
  canvas.ApplyPenColor(pen, clRed);
  handle = canvas.Pen().Handle();
  ASSERT_TRUE(handle.has_value());
  EXPECT_TRUE(handle->Geometric);
  EXPECT_EQ(handle->Width, 1);
  EXPECT_EQ(handle->Style, gdi::PenLineStyle::User);
  EXPECT_EQ(handle->EndCap, gdi::PenEndCap::Round);
  // The first entry is a dash of length 0, which the round cap turns into a dot. The second is the
  // gap, one more than the space: 2 gives 3.
  EXPECT_EQ(handle->UserStyle, (std::vector<std::uint32_t>{0, 3}));
}

// Width alone does not lead to a device handle: a plain TPen of width 4 stays an ordinary pen,
// while a TChartPen of width 2 gets one.
TEST(ApplyPenColor, PlainPenAndSystemColours) {
  TRecordingCanvas canvas;
  TPen plain;
  plain.SetWidth(4);
  plain.SetStyle(psDashDot);
  canvas.ApplyPenColor(plain, clNavy);
  EXPECT_FALSE(canvas.Pen().Handle().has_value());
  EXPECT_EQ(canvas.Pen().Width(), 4);
  EXPECT_EQ(canvas.Pen().Color(), clNavy);
  // Device pens get RGB.
  TChartPen wide;
  wide.SetWidth(2);
  canvas.ApplyPenColor(wide, clBtnFace);
  ASSERT_TRUE(canvas.Pen().Handle().has_value());
  // A system colour is marked in its high byte, so zero there shows that it was resolved. The RGB
  // bytes themselves depend on the platform's palette and are left unchecked.
  EXPECT_EQ(canvas.Pen().Handle()->Color & 0xFF000000u, 0u);
}

// Red is asked for each time, as the pen's or font's own colour or as the brush's argument. Black
// and white are also the defaults, so without a third colour the test could pass with nothing
// replaced.
TEST(Monochrome, PensDrawBlackAndBrushesFillWhite) {
  TRecordingCanvas canvas;
  canvas.SetMonochrome(true);
  TChartPen pen;
  pen.SetColor(clRed);
  canvas.ApplyPen(pen);
  EXPECT_EQ(canvas.Pen().Color(), clBlack);
  TChartBrush brush;
  canvas.ApplyBrush(brush, clRed);
  EXPECT_EQ(canvas.Brush().Color(), clWhite);
  TDezFont font;
  font.SetColor(clRed);
  canvas.ApplyFont(font);
  EXPECT_EQ(canvas.Font().Color(), clBlack);
}

TEST(ApplyBrushColor, BackgroundFollowsTheBackColour) {
  TRecordingCanvas canvas;
  TChartBrush brush;
  brush.SetStyle(bsCross);
  // Starting from opaque means that the transparent mode expected below has to come from the
  // clNone background.
  canvas.SetBackgroundMode(cbmOpaque);
  canvas.ApplyBrushColor(brush, clRed, clNone);
  EXPECT_EQ(canvas.GetBackgroundMode(), cbmTransparent);
  EXPECT_EQ(canvas.Brush().Color(), clRed);
  EXPECT_EQ(canvas.Brush().Style(), bsCross);
  canvas.ApplyBrushColor(brush, clRed, clYellow);
  EXPECT_EQ(canvas.GetBackgroundMode(), cbmOpaque);
  EXPECT_EQ(canvas.GetBackgroundColor(), clYellow);
  // ApplyBrush uses the brush's own colour as background.
  brush.SetColor(clNone);
  // The two colours play different parts here: the blue argument becomes the brush colour, while
  // the brush's own clNone serves as background and so switches to transparent mode.
  canvas.ApplyBrush(brush, clBlue);
  EXPECT_EQ(canvas.GetBackgroundMode(), cbmTransparent);
  EXPECT_EQ(canvas.Brush().Color(), clBlue);
}

TEST(ApplyBrushColor, ImageBecomesThePattern) {
  TRecordingCanvas canvas;
  TChartBrush brush;
  brush.Image().SetGraphic(std::make_unique<TBitmap>(4, 4));
  // With an image the bitmap takes over the fill: the canvas brush reports bsClear, and the red
  // does not show up in the checks. The green background colour is still set, with opaque mode.
  canvas.ApplyBrushColor(brush, clRed, clGreen);
  EXPECT_NE(canvas.Brush().Bitmap(), nullptr);
  EXPECT_EQ(canvas.Brush().Style(), bsClear);
  EXPECT_EQ(canvas.GetBackgroundMode(), cbmOpaque);
  EXPECT_EQ(canvas.GetBackgroundColor(), clGreen);
  // A brush without image removes the pattern again.
  TChartBrush plain;
  plain.SetColor(clWhite);
  canvas.ApplyBrush(plain, clWhite);
  EXPECT_EQ(canvas.Brush().Bitmap(), nullptr);
  EXPECT_EQ(canvas.Brush().Style(), bsSolid);
}

TEST(ApplyDarkBrush, SolidTakesTheColourOthersTheBackground) {
  TRecordingCanvas canvas;
  canvas.Brush().SetColor(clWhite);
  canvas.ApplyDarkBrush(RGBColor(10, 200, 255), 128);
  // The amount is subtracted from each channel and stops at 0: 10 - 128 becomes 0, 200 - 128 is 72
  // and 255 - 128 is 127.
  EXPECT_EQ(canvas.Brush().Color(), RGBColor(0, 72, 127));
  canvas.Brush().SetStyle(bsHorizontal);
  canvas.Brush().SetColor(clRed);
  canvas.ApplyDarkBrush(clWhite, 64);
  // With a hatch style the brush colour stays as it was and the darkened colour goes to the
  // background: 255 - 64 = 191 in each channel.
  EXPECT_EQ(canvas.Brush().Color(), clRed);
  EXPECT_EQ(canvas.GetBackgroundColor(), RGBColor(191, 191, 191));
}

// The canvas font gets the chart font's size times zoom / 100, so 8 points at 125 % give 10. At 5
// % the result is 0.4, which ends up as size 0 and is not raised to a minimum.
TEST(ApplyFont, FontZoomScalesThePointSize) {
  struct Case {
    double zoom;
    int size;
  } cases[] = {{100, 8}, {150, 12}, {50, 4}, {125, 10}, {5, 0}};
  for (const auto& c : cases) {
    // The using declaration in a struct makes SetFontZoom public, so the test can call it
    // directly.
    struct ZoomableCanvas : TRecordingCanvas {
      using TRecordingCanvas::SetFontZoom;
    } canvas;
    canvas.SetFontZoom(c.zoom);
    TDezFont font;
    font.SetSize(8);
    canvas.ApplyFont(font);
    EXPECT_EQ(canvas.Font().Size(), c.size) << c.zoom;
    // Applying links both sides: the canvas remembers the font, and the font remembers the canvas
    // it was last used on.
    EXPECT_EQ(canvas.CurrentFont(), &font);
    EXPECT_EQ(font.LastCanvas(), &canvas);
    EXPECT_EQ(font.Size(), 8);  // the chart font itself is unchanged
  }
}

TEST(ApplyFont, CopiesTheFontsProperties) {
  TRecordingCanvas canvas;
  TDezFont font;
  font.SetName("Courier New");
  font.SetStyle({fsBold, fsItalic});
  font.SetColor(clMaroon);
  canvas.ApplyFont(font);
  EXPECT_EQ(canvas.Font().Name(), "Courier New");
  EXPECT_EQ(canvas.Font().Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(canvas.Font().Color(), clMaroon);
}

TEST(TextExtent, ShadowSizesWidenBothWays) {
  TRecordingCanvas canvas;
  TDezFont font;
  canvas.ApplyFont(font);
  const int w = canvas.TextWidth("Hello");
  const int h = canvas.TextHeight("Hello");
  // The recording canvas has fixed metrics, 6 pixels per character and a height of 13, so the
  // expected extents do not depend on installed fonts.
  EXPECT_EQ(w, 5 * 6);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(canvas.FontHeight(), 13);
  // The font is not applied again after this change, so measuring must read the shadow of the
  // current font at the time of the call. The sign gives only the shadow's direction: -3 widens
  // the text by 3.
  font.Shadow().SetHorizSize(-3);
  font.Shadow().SetVertSize(2);
  EXPECT_EQ(canvas.TextWidth("Hello"), w + 3);
  EXPECT_EQ(canvas.TextHeight("Hello"), h + 2);
  // Multi-byte characters count once.
  EXPECT_EQ(TRecordingCanvas::Utf8Length("统计图"), 3);
}

TEST(TextExtent, AFontDestroyedAfterItsUseIsNoLongerRead) {
  TRecordingCanvas canvas;
  // Measured before a font is applied, this is the width the canvas must return to once the font
  // is gone.
  const int plain = canvas.TextWidth("Hello");
  {
    auto font = std::make_unique<TDezFont>();
    font->Shadow().SetHorizSize(4);
    canvas.ApplyFont(*font);
    EXPECT_EQ(canvas.TextWidth("Hello"), plain + 4);
  }
  // The canvas holds a pointer to a font it does not own. Destroying the font has to clear that
  // pointer, or the next TextWidth would read the shadow of a dead object.
  EXPECT_EQ(canvas.CurrentFont(), nullptr);
  EXPECT_EQ(canvas.TextWidth("Hello"), plain);
}

// Each setting is first moved away from its default where the test can do so, because a reset that
// skipped a property would go unnoticed on a fresh canvas.
TEST(ResetToDefaults, RestoresTheDocumentedState) {
  TRecordingCanvas canvas;
  TChartPen wide;
  wide.SetWidth(4);
  wide.SetColor(clRed);
  canvas.ApplyPen(wide);
  canvas.Brush().SetColor(clRed);
  canvas.Brush().SetStyle(bsCross);
  TDezFont font;
  font.SetName("Courier New");
  font.SetStyle({fsBold});
  canvas.ApplyFont(font);
  canvas.SetBackgroundMode(cbmOpaque);
  canvas.SetBackgroundColor(clRed);
  canvas.SetTextAlign(ta_Center);
  (void)canvas.BeginBlend(TRect{0, 0, 1, 1}, 50);

  canvas.ResetToDefaults();
  EXPECT_EQ(canvas.Pen().Color(), clBlack);
  EXPECT_EQ(canvas.Pen().Width(), 1);
  EXPECT_EQ(canvas.Pen().Style(), psSolid);
  EXPECT_FALSE(canvas.Pen().Handle().has_value());
  EXPECT_EQ(canvas.Brush().Color(), clWhite);
  EXPECT_EQ(canvas.Brush().Style(), bsSolid);
  EXPECT_EQ(canvas.Font().Color(), clBlack);
  EXPECT_TRUE(canvas.Font().Style().Empty());
  EXPECT_EQ(canvas.Font().Name(), DefaultFontName());
  EXPECT_EQ(canvas.Font().Size(), DefaultFontSize());
  EXPECT_EQ(canvas.Font().Charset(), 1);
  // The blend begun above was never ended, so its 50 must be cleared by the reset itself.
  EXPECT_EQ(canvas.Transparency(), 0);
  // The font object is still alive here, so the link was dropped by the reset and not by the
  // font's destructor.
  EXPECT_EQ(canvas.CurrentFont(), nullptr);
  EXPECT_EQ(canvas.GetBackgroundColor(), clWhite);
  EXPECT_EQ(canvas.GetBackgroundMode(), cbmTransparent);
  EXPECT_EQ(canvas.GetTextAlign(), 0);
}

TEST(DrawFrame3D, NestedBevelsShrinkTheRectangle) {
  TRecordingCanvas canvas;
  TRect r{0, 0, 10, 10};
  // The rectangle is both input and result: each bevel draws one light and one dark polyline and
  // moves all four sides in by 1, so a width of 2 leaves {2, 2, 8, 8}.
  canvas.DrawFrame3D(r, clWhite, clGray, 2);
  EXPECT_EQ(r, (TRect{2, 2, 8, 8}));
  const auto lines = canvas.CallsNamed("Polyline");
  ASSERT_EQ(lines.size(), 4u);
  // Right and bottom are exclusive, so the lines of a 10 by 10 rectangle run along 9. The light
  // line goes from bottom left over top left to top right.
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{0, 9}, {0, 0}, {9, 0}}));
  EXPECT_EQ(lines[0].Pen.Color, clWhite);
  // The dark line ends at -1, one past the left edge, because a polyline does not paint its last
  // point; ending at 0 would leave the corner pixel open.
  EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{9, 0}, {9, 9}, {-1, 9}}));
  EXPECT_EQ(lines[1].Pen.Color, clGray);
  EXPECT_EQ(lines[2].Points, (std::vector<TPoint>{{1, 8}, {1, 1}, {8, 1}}));
  EXPECT_EQ(lines[3].Points, (std::vector<TPoint>{{8, 1}, {8, 8}, {0, 8}}));
  for (const auto& l : lines) {
    EXPECT_EQ(l.Pen.Width, 1);
    EXPECT_EQ(l.Pen.Style, psSolid);
  }

  TRect same{3, 4, 5, 6};
  canvas.Clear();
  // A width of 0 is valid: no bevel is drawn and the rectangle comes back unchanged.
  canvas.DrawFrame3D(same, clWhite, clGray, 0);
  EXPECT_EQ(same, (TRect{3, 4, 5, 6}));
  EXPECT_EQ(canvas.Count("Polyline"), 0);
}

// Drawing and result are limited separately. The number of bevels follows the size of the
// rectangle, so a width of kMax does not loop for billions of rounds, while the returned rectangle
// moves by the full width and stops at the limits of int.
TEST(DrawFrame3D, HugeWidthsAndRectanglesStayBoundedAndSaturate) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    TRect rect;
    int width;
    TRect expected;
    int polylines;  // two per bevel drawn
  } cases[] = {
      // Beyond half the rectangle nothing new would show: 6 bevels at most.
      {{0, 0, 10, 10}, kMax, {kMax, kMax, 10 - kMax, 10 - kMax}, 12},
      {{0, 0, 4, 4}, 100, {100, 100, -96, -96}, 6},
      {{kMin, kMin, kMax, kMax}, 3, {kMin + 3, kMin + 3, kMax - 3, kMax - 3}, 6},
      {{kMax - 1, kMax - 1, kMax, kMax}, kMax, {kMax, kMax, 0, 0}, 4},
  };
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    TRect r = c.rect;
    canvas.DrawFrame3D(r, clWhite, clGray, c.width);
    // In the last case the left side is kMax - 1 + kMax, which saturates to kMax, and the right
    // side is kMax - kMax = 0. The 4 by 4 case needs no saturation: 0 + 100 and 4 - 100, although
    // only three bevels are drawn.
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(canvas.Count("Polyline"), c.polylines);
  }
  TRecordingCanvas canvas;
  TRect whole{kMin, kMin, kMax, kMax};
  canvas.DrawFrame3D(whole, clWhite, clGray, 1);
  const auto lines = canvas.CallsNamed("Polyline");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{kMin, kMax - 1}, {kMin, kMin}, {kMax - 1, kMin}}));
  // The dark line would normally end one pixel left of the rectangle, but kMin - 1 does not exist
  // in int, so it ends at kMin.
  EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{kMax - 1, kMin}, {kMax - 1, kMax - 1}, {kMin, kMax - 1}}));
}

TEST(Blend, TransparencyKeepsItsLowSevenBits) {
  TRecordingCanvas canvas;
  auto blend = canvas.BeginBlend(TRect{0, 0, 10, 10}, 200);
  // 200 is 128 + 72, and the mask of seven bits drops the 128. Values up to 127 pass unchanged.
  EXPECT_EQ(canvas.Transparency(), 72);
  canvas.EndBlend(std::move(blend));
  canvas.EndBlend(nullptr);  // a canvas that gives no blend object
  EXPECT_EQ(canvas.Count("EndBlend"), 2);
}

TEST(NoRotation, NestedPairsSuspendOnce) {
  TRecordingCanvas canvas;
  canvas.BeginNoRotation();
  canvas.BeginNoRotation();
  // The depth counts each begin, but the device's rotation is suspended only when it leaves 0 and
  // resumed only when it returns there.
  EXPECT_EQ(canvas.NoRotationDepth(), 2);
  canvas.EndNoRotation();
  EXPECT_EQ(canvas.Count("ResumeRotation"), 0);
  canvas.EndNoRotation();
  EXPECT_EQ(canvas.Count("SuspendRotation"), 1);
  EXPECT_EQ(canvas.Count("ResumeRotation"), 1);
  // An unmatched end does not break the next pair.
  canvas.EndNoRotation();
  // The depth must stay at 0 here. If it fell to -1, the next begin would only bring it back to 0
  // and rotation would not be suspended.
  EXPECT_EQ(canvas.NoRotationDepth(), 0);
  canvas.BeginNoRotation();
  EXPECT_EQ(canvas.Count("SuspendRotation"), 2);
}

TEST(AssignSettings, KeepsTheMonochromeMode) {
  TRecordingCanvas old, fresh;
  old.SetMonochrome(true);
  fresh.AssignSettings(old);
  EXPECT_TRUE(fresh.GetMonochrome());
}

// Drawer for the test below. The angle brackets mark text that went through it, and drawing with
// TextOut puts the result where the recorder can find it.
void DrawMarkup(TDezCanvas& canvas, int x, int y, const std::string& text) {
  canvas.TextOut(x, y, "<" + text + ">");
}

TEST(FormattedTextOut, HtmlGoesToTheRegisteredDrawer) {
  TRecordingCanvas canvas;
  // The drawer is shared by the whole process, so it is saved here and put back at the end;
  // otherwise later tests would run with this one.
  const THtmlTextDrawer before = HtmlTextDrawer();
  SetHtmlTextDrawer(nullptr);
  // With no drawer registered, HTML text is still drawn, as plain text.
  canvas.FormattedTextOut(1, 2, "a", true);
  EXPECT_EQ(canvas.Last("TextOut")->Text, "a");
  SetHtmlTextDrawer(&DrawMarkup);
  canvas.FormattedTextOut(1, 2, "b", true);
  EXPECT_EQ(canvas.Last("TextOut")->Text, "<b>");
  // A registered drawer is used only when the call asks for HTML.
  canvas.FormattedTextOut(1, 2, "c", false);
  EXPECT_EQ(canvas.Last("TextOut")->Text, "c");
  SetHtmlTextDrawer(before);
}

// Is the closed polygon convex, turning one way only?
bool IsConvex(const std::vector<TPoint>& p) {
  // Stays 0 until the first real turn, whose direction the remaining ones must match. Either
  // direction is accepted.
  int sign = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping at i = 0, where
    // the previous point is the last one.
    const auto c = CrossProduct(p[(i + p.size() - 1) % p.size()], p[i], p[(i + 1) % p.size()]);
    // Points in line, and duplicates, give a cross product of 0 and do not count as a turn. The
    // tests therefore check the number of points separately.
    if (c == 0) continue;
    const int s = c < 0 ? -1 : 1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

// Two points cannot form a hull, so the call returns false. Three return true but keep their
// order, without the pivot moving to the end.
TEST(ConvexHull, SmallInputsAreLeftAlone) {
  std::vector<TPoint> two{{0, 0}, {1, 1}};
  EXPECT_FALSE(TDezCanvas::ConvexHull(two));
  EXPECT_EQ(two.size(), 2u);
  std::vector<TPoint> three{{5, 5}, {0, 0}, {9, 1}};
  EXPECT_TRUE(TDezCanvas::ConvexHull(three));
  EXPECT_EQ(three, (std::vector<TPoint>{{5, 5}, {0, 0}, {9, 1}}));
}

TEST(ConvexHull, SquareReturnsItsCornersWithThePivotLast) {
  std::vector<TPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(TDezCanvas::ConvexHull(square));
  ASSERT_EQ(square.size(), 4u);
  EXPECT_EQ(square.back(), (TPoint{10, 0}));  // smallest Y, larger X
  EXPECT_TRUE(IsConvex(square));
}

TEST(ConvexHull, InnerCollinearAndDuplicatePointsGo) {
  struct Case {
    const char* name;
    std::vector<TPoint> points;
    std::size_t size;
  } cases[] = {
      {"inner point", {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}}, 4},
      {"edge midpoint", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}, 4},
      {"duplicates", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}}, 4},
      {"box of a cube", {{0, 20}, {5, 15}, {5, -5}, {25, -5}, {20, 0}, {20, 20}, {0, 0}, {25, 15}}, 6},
  };
  for (auto& c : cases) {
    // The hull replaces the points in place, so it works on a copy and the originals remain for
    // the lookup below. In the cube case the corners (5, 15) and (20, 0) lie inside, which leaves
    // 6 of 8.
    std::vector<TPoint> p = c.points;
    EXPECT_TRUE(TDezCanvas::ConvexHull(p)) << c.name;
    EXPECT_EQ(p.size(), c.size) << c.name;
    EXPECT_TRUE(IsConvex(p)) << c.name;
    for (const TPoint& q : p)
      EXPECT_NE(std::find(c.points.begin(), c.points.end(), q), c.points.end()) << c.name;
  }
}

TEST(ConvexHull, WorksAtTheLargestDrawingCoordinates) {
  // Every Y is beyond ten million: a fixed search sentinel would miss the
  // pivot, and 32-bit cross products would overflow.
  constexpr int M = 0x3FFFFFF;
  std::vector<TPoint> p{{M - 100, M - 100}, {M, M - 100}, {M - 50, M - 50}, {M, M}, {M - 100, M}};
  EXPECT_TRUE(TDezCanvas::ConvexHull(p));
  EXPECT_EQ(p.size(), 4u);
  EXPECT_EQ(p.back(), (TPoint{M, M - 100}));
  EXPECT_TRUE(IsConvex(p));
  // The sides are 2M long, about 134 million, so a cross product reaches about 1.8e16: far beyond
  // 32 bits, well within 64.
  std::vector<TPoint> wide{{-M, -M}, {M, -M}, {0, 0}, {M, M}, {-M, M}};
  EXPECT_TRUE(TDezCanvas::ConvexHull(wide));
  EXPECT_EQ(wide.size(), 4u);
  EXPECT_TRUE(IsConvex(wide));
}

TEST(ProjectionHelpers, RectCornersAndBounds) {
  TRecordingCanvas canvas;
  TView3DOptions options;  // orthogonal, 45 degrees
  canvas.BeginDraw(nullptr, &options, clWhite, true, TRect{0, 0, 200, 100});
  // Sets up the projection that the checks below rely on. With these options a depth of z moves a
  // point z to the right and z up, so (100, 50) at depth 10 becomes (110, 40).
  canvas.CalcProjection(20, TRect{0, 0, 200, 100}, TRect{0, 0, 200, 100});
  EXPECT_EQ(canvas.ProjectPoint(100, 50, 10), (TPoint{110, 40}));
  EXPECT_EQ(canvas.ProjectTPoint(TPoint{100, 50}, 0), (TPoint{100, 50}));
  const TRect r{10, 20, 30, 40};
  EXPECT_EQ(canvas.ProjectRect(r, 10), (TRect{20, 10, 40, 30}));
  // Corners come clockwise on the screen from the top left, each projected by itself.
  const TFourPoints c = canvas.ProjectRectCorners(r, 10);
  EXPECT_EQ(c[0], (TPoint{20, 10}));
  EXPECT_EQ(c[1], (TPoint{40, 10}));
  EXPECT_EQ(c[2], (TPoint{40, 30}));
  EXPECT_EQ(c[3], (TPoint{20, 30}));
  // The bounds are one larger at right and bottom than the projected corners, because those sides
  // are exclusive and the corner pixels at 40 and 30 must lie inside.
  EXPECT_EQ(canvas.ProjectRectBounds(r, 10), (TRect{20, 10, 41, 31}));
}

TEST(Helpers, ForwardToTheirOperations) {
  TRecordingCanvas canvas;
  canvas.DrawRectangle(TRect{1, 2, 3, 4});
  canvas.DrawEllipse(TRect{5, 6, 7, 8});
  canvas.DrawRoundRect(TRect{1, 1, 9, 9}, 3, 4);
  canvas.LineBetween(TPoint{1, 2}, TPoint{3, 4});
  canvas.CubeRect(TRect{1, 2, 3, 4}, 5, 6, true);
  canvas.Rectangle3DAt(1, 2, 3, 4, 5);
  canvas.LineBetween3D(TPoint{1, 2}, TPoint{3, 4}, 5);
  canvas.Plane3DPoints(TFourPoints{TPoint{1, 1}, TPoint{2, 2}, TPoint{3, 3}, TPoint{4, 4}}, 7);
  canvas.DrawArrow(true, TPoint{0, 0}, TPoint{10, 0}, 4, 3, 2);
  EXPECT_EQ(canvas.Names(), (std::vector<std::string>{"Rectangle", "Ellipse", "RoundRect", "DrawLine", "Cube",
                                                       "Rectangle3D", "Line3D", "Plane3D", "DrawArrowEx"}));
  // The rectangle {1, 2, 3, 4} is passed on as left, right, top, bottom, followed by the two
  // depths and the flag as 1.
  EXPECT_EQ(canvas.CallsNamed("Cube")[0].Args, (std::vector<double>{1, 3, 2, 4, 5, 6, 1}));
  // None of the arguments given to DrawArrow is 50; the helper supplies this value itself.
  EXPECT_EQ(canvas.Last("DrawArrowEx")->ArgD(4), 50.0);
  EXPECT_EQ(canvas.Last("Plane3D")->Arg(0), 7);
}

TEST(DrawGraphic3D, OneFilledCellPerPixel) {
  TRecordingCanvas canvas;
  TBitmap picture(2, 1);
  picture.SetPixel(0, 0, clRed);
  picture.SetPixel(1, 0, clBlue);
  canvas.Brush().SetColor(clYellow);
  // The 10 by 4 rectangle is divided by the picture's 2 by 1 pixels, giving cells 5 wide and 4
  // high. Depth 0 leaves the coordinates unshifted.
  canvas.DrawGraphic3D(TRect{0, 0, 10, 4}, &picture, 0);
  const auto cells = canvas.CallsNamed("Polygon");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].Brush.Color, clRed);
  EXPECT_EQ(cells[0].Points, (std::vector<TPoint>{{0, 0}, {5, 0}, {5, 4}, {0, 4}}));
  EXPECT_EQ(cells[1].Brush.Color, clBlue);
  EXPECT_EQ(cells[1].Points[0], (TPoint{5, 0}));
  EXPECT_EQ(cells[0].Pen.Style, psClear);
  // The cells change the brush colour, so the caller's yellow must be back afterwards.
  EXPECT_EQ(canvas.Brush().Color(), clYellow);
  canvas.Clear();
  canvas.DrawGraphic3D(TRect{0, 0, 10, 4}, nullptr, 0);
  EXPECT_EQ(canvas.Count("Polygon"), 0);
}

}  // namespace
}  // namespace plotvane
