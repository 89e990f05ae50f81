// Pixel rules of lines, figures, pens and brushes, probed pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"
#include "tests/platform/gdi/device_fixture.h"

namespace plotvane::platform::gdi {
namespace {

using Primitives = DeviceTest;

TEST_F(Primitives, RectanglesAndFillsCoverLeftTopButNotRightBottom) {
  struct Case {
    const char* what;
    bool pen;
    bool fillRect;
    // An initializer_list does not own its elements. Brace initialisation of the local array keeps
    // them alive as long as the array itself, so a Case must not be copied to outlive it.
    std::initializer_list<Probe> probes;
  };
  // The same corners give three results. With a pen the outline's last pixels are column 7 and row
  // 5; without one the fill stops at column 6 and row 4; FillRect reaches column 7 and row 5
  // whatever the pen.
  const Case cases[] = {
      {"outlined", true, false,
       {{2, 2, clBlack}, {7, 5, clBlack}, {7, 2, clBlack}, {8, 5, clWhite}, {7, 6, clWhite}, {3, 3, clRed},
        {6, 4, clRed}, {1, 2, clWhite}}},
      {"clear pen: one pixel smaller", false, false,
       {{2, 2, clRed}, {6, 4, clRed}, {7, 4, clWhite}, {6, 5, clWhite}, {1, 1, clWhite}}},
      {"fill rectangle", false, true,
       {{2, 2, clRed}, {7, 5, clRed}, {8, 5, clWhite}, {7, 6, clWhite}, {1, 2, clWhite}}},
  };
  for (const Case& c : cases) {
    bitmap.Fill(clWhite);
    UsePen(c.pen ? PenLineStyle::Solid : PenLineStyle::Null);
    UseBrush(BrushKind::Solid, clRed);
    if (c.fillRect) Dc().FillRect(TRect{2, 2, 8, 6});
    else Dc().Rectangle(2, 2, 8, 6);
    ExpectProbes(bitmap, c.probes, c.what);
  }
}

TEST_F(Primitives, ReversedCornersDrawTheSameRectangle) {
  UsePen(PenLineStyle::Solid);
  UseBrush(BrushKind::Solid, clRed);
  // The corners are put in order before the exclusive edge is applied. Otherwise (8, 6), given
  // first here, would be drawn and (2, 2) left out.
  Dc().Rectangle(8, 6, 2, 2);
  ExpectProbes(bitmap, {{2, 2, clBlack}, {7, 5, clBlack}, {8, 6, clWhite}, {4, 4, clRed}}, "reversed");
}

TEST_F(Primitives, LinesLeaveOutTheirLastPixelAndStayCrisp) {
  // Both directions are needed because the pixel left out is the one at the end point, not the one
  // at the right or bottom: from 9 to 2 the line covers 9 down to 3.
  struct Case {
    TPoint a, b;
    TPoint first, last, beyond;
  } cases[] = {
      {{2, 5}, {9, 5}, {2, 5}, {8, 5}, {9, 5}},
      {{9, 7}, {2, 7}, {9, 7}, {3, 7}, {2, 7}},
      {{4, 10}, {4, 20}, {4, 10}, {4, 19}, {4, 20}},
      {{6, 20}, {6, 10}, {6, 20}, {6, 11}, {6, 10}},
  };
  UsePen(PenLineStyle::Solid);
  for (const auto& c : cases) {
    Dc().MoveTo(c.a.X, c.a.Y);
    Dc().LineTo(c.b.X, c.b.Y);
    EXPECT_EQ(At(c.first.X, c.first.Y), clBlack) << c.a.X << "," << c.a.Y;
    EXPECT_EQ(At(c.last.X, c.last.Y), clBlack) << c.a.X << "," << c.a.Y;
    EXPECT_EQ(At(c.beyond.X, c.beyond.Y), clWhite) << c.a.X << "," << c.a.Y;
    // The position moves to the end point even though its pixel is not drawn, so a following
    // LineTo starts there and fills it in.
    EXPECT_EQ(Dc().CurrentPosition(), c.b);
  }
  // Axis-aligned drawing leaves only pure colours: no half-pixel blur.
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) ASSERT_TRUE(At(x, y) == clWhite || At(x, y) == clBlack) << x << "," << y;
}

TEST_F(Primitives, SlantedLinesAreAntiAliased) {
  UsePen(PenLineStyle::Solid);
  Dc().MoveTo(0, 0);
  Dc().LineTo(30, 11);
  int partial = 0;
  // The bounds leave out pixels that are almost solid or almost untouched. What is counted is
  // partial coverage, which a line drawn in hard steps would not have.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 31; ++x)
      if (Ink(x, y) > 10 && Ink(x, y) < 245) ++partial;
  EXPECT_GT(partial, 10);
  EXPECT_TRUE(Inked(0, 0));
}

// Positions along row 5 that a pen marks between x = 2 and x = 38.
std::vector<int> MarkedColumns(const TBitmap& b) {
  std::vector<int> xs;
  // The scan runs over the full width and counts any colour other than white, so stray ink before
  // the start and half-covered pixels at dash edges would show up too. It relies on a white bitmap
  // and a line on row 5.
  for (int x = 0; x < b.Width(); ++x)
    if (b.Pixel(x, 5) != clWhite) xs.push_back(x);
  return xs;
}

TEST_F(Primitives, StylePeriods) {
  struct Case {
    const char* what;
    PenLineStyle style;
    bool geometric;
    std::vector<std::uint32_t> user;
    std::vector<int> expected;  // marked columns from 2 on
  };
  // The line runs from 2 to 18 and leaves out 18. A dot has a period of six, so its marks begin at
  // 2, 8 and 14, and column 17 falls in a gap. In the last case a dash of length zero still marks
  // one pixel, repeated every three.
  const Case cases[] = {
      {"dot: three on, three off", PenLineStyle::Dot, false, {}, {2, 3, 4, 8, 9, 10, 14, 15, 16}},
      {"alternate: every other pixel", PenLineStyle::Alternate, false, {}, {2, 4, 6, 8, 10, 12, 14, 16}},
      {"user dash 4 on, 2 off", PenLineStyle::User, false, {4, 2}, {2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 16, 17}},
      {"user dots every third pixel", PenLineStyle::User, true, {0, 3}, {2, 5, 8, 11, 14, 17}},
  };
  for (const Case& c : cases) {
    bitmap.Fill(clWhite);
    ExtPen p;
    p.Style = c.style;
    p.Geometric = c.geometric;
    p.UserStyle = c.user;
    p.Color = clBlack;
    Dc().SelectPen(p);
    // With an opaque background the gaps would be painted too, and MarkedColumns would report them
    // as marks.
    Dc().SetBkMode(BackgroundMode::Transparent);
    Dc().MoveTo(2, 5);
    Dc().LineTo(18, 5);
    EXPECT_EQ(MarkedColumns(bitmap), c.expected) << c.what;
    // The list above shows where there is ink; this shows that the ink is pure black and not
    // smeared over two pixels.
    for (int x : c.expected) EXPECT_EQ(At(x, 5), clBlack) << c.what << " at " << x;
  }
}

TEST_F(Primitives, OpaqueBackgroundFillsTheGapsOfStyledLines) {
  UsePen(PenLineStyle::Dot);
  // The gaps take the background colour instead of what lies beneath: 2 to 4 black, 5 to 7 lime, 8
  // to 10 black, 11 to 13 lime. The end pixel 14 gets neither, so the background is filled no
  // further than the line.
  Dc().SetBkMode(BackgroundMode::Opaque);
  Dc().SetBkColor(clLime);
  Dc().MoveTo(2, 5);
  Dc().LineTo(14, 5);
  ExpectProbes(bitmap, {{2, 5, clBlack}, {5, 5, clLime}, {8, 5, clBlack}, {13, 5, clLime}, {14, 5, clWhite}},
               "dotted on lime");
}

TEST_F(Primitives, WidePenEndsAtWidthThree) {
  // A flat end covers 10 to 19, following the rule that the last pixel is left out. Square and
  // round ends reach one pixel beyond both end points, so 20 is covered and the ink runs from 9 to
  // 21.
  struct Case {
    PenEndCap cap;
    int firstInked, lastInked;
  } cases[] = {
      {PenEndCap::Flat, 10, 19},
      {PenEndCap::Square, 9, 21},
      {PenEndCap::Round, 9, 21},
  };
  for (const auto& c : cases) {
    bitmap.Fill(clWhite);
    UsePen(PenLineStyle::Solid, 3, true, c.cap);
    Dc().MoveTo(10, 10);
    Dc().LineTo(20, 10);
    const int cap = static_cast<int>(c.cap);
    // The tips are checked for any ink rather than for pure black, because a round end covers its
    // outermost pixels in part. Exact colours are asked for in the middle of the line, where the
    // ends have no influence.
    EXPECT_TRUE(Inked(c.firstInked, 10)) << cap;
    EXPECT_TRUE(Inked(c.lastInked, 10)) << cap;
    EXPECT_TRUE(Untouched(c.firstInked - 1, 10)) << cap;
    EXPECT_TRUE(Untouched(c.lastInked + 1, 10)) << cap;
    // Three rows thick, centred on the line.
    EXPECT_EQ(At(15, 9), clBlack) << cap;
    EXPECT_EQ(At(15, 11), clBlack) << cap;
    EXPECT_TRUE(Untouched(15, 8)) << cap;
    EXPECT_TRUE(Untouched(15, 12)) << cap;
  }
}

TEST_F(Primitives, InsideFramePenStaysInTheBox) {
  // The five pixels of pen width all go inwards from the edge: columns 5 to 9 are black and 10 is
  // untouched. A pen centred on the edge would spill over to columns 3 and 4.
  UsePen(PenLineStyle::InsideFrame, 5, true, PenEndCap::Flat);
  UseBrush(BrushKind::Null);
  Dc().Rectangle(5, 5, 25, 20);
  ExpectProbes(bitmap, {{5, 5, clBlack}, {24, 19, clBlack}, {9, 12, clBlack}, {10, 12, clWhite},
                        {4, 12, clWhite}, {25, 12, clWhite}, {15, 20, clWhite}},
               "inside frame");
}

TEST_F(Primitives, HatchesTileSeamlesslyAcrossFills) {
  for (HatchStyle h : {HatchStyle::Horizontal, HatchStyle::Vertical, HatchStyle::FDiagonal, HatchStyle::BDiagonal,
                       HatchStyle::Cross, HatchStyle::DiagCross}) {
    // One bitmap is filled in one go and the other in three pieces meeting at x = 13 and y = 7.
    // They match if the hatch is anchored to the device; a pattern restarted at each piece's
    // corner would break at the seams.
    TBitmap whole(30, 20), parts(30, 20);
    for (TBitmap* b : {&whole, &parts}) {
      b->Fill(clWhite);
      DeviceContext& dc = b->Canvas().Handle();
      LogBrush brush;
      brush.Kind = BrushKind::Hatched;
      brush.Hatch = h;
      brush.Color = clNavy;
      dc.SetBkMode(BackgroundMode::Transparent);
      if (b == &whole) {
        dc.FillRect(TRect{0, 0, 30, 20}, brush);
      } else {
        dc.FillRect(TRect{0, 0, 13, 7}, brush);
        dc.FillRect(TRect{13, 0, 30, 7}, brush);
        dc.FillRect(TRect{0, 7, 30, 20}, brush);
      }
    }
    int ink = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 30; ++x) {
        ASSERT_EQ(whole.Pixel(x, y), parts.Pixel(x, y)) << static_cast<int>(h) << " at " << x << "," << y;
        ASSERT_TRUE(whole.Pixel(x, y) == clWhite || whole.Pixel(x, y) == clNavy);
        ink += whole.Pixel(x, y) == clNavy;
      }
    }
    // Of the 600 pixels, more than 30 and fewer than 400 must be inked. The comparison alone would
    // also pass if both bitmaps were blank or solid.
    EXPECT_GT(ink, 30) << static_cast<int>(h);
    EXPECT_LT(ink, 400) << static_cast<int>(h);
  }
}

TEST_F(Primitives, HatchGapsFollowTheBackgroundMode) {
  UsePen(PenLineStyle::Null);
  UseBrush(BrushKind::Hatched, clNavy, HatchStyle::Horizontal);
  Dc().SetBkColor(clYellow);
  Dc().SetBkMode(BackgroundMode::Transparent);
  Dc().FillRect(TRect{0, 0, 8, 8});
  EXPECT_EQ(At(3, 0), clNavy);
  EXPECT_EQ(At(3, 3), clWhite);
  Dc().SetBkMode(BackgroundMode::Opaque);
  // The second fill needs no clearing first: row 0 is a hatch line in both modes, and in opaque
  // mode the gap at row 3 is overwritten with the background colour.
  Dc().FillRect(TRect{0, 0, 8, 8});
  EXPECT_EQ(At(3, 0), clNavy);
  EXPECT_EQ(At(3, 3), clYellow);
}

TEST_F(Primitives, PatternBrushTilesFromTheDeviceOrigin) {
  auto pattern = std::make_shared<TBitmap>(2, 2);
  // Two pattern pixels are set and the other two have to come out white. For example, (3, 4) takes
  // pattern pixel (1, 0), which is not set, while (8, 8) takes (0, 0), which is red.
  pattern->SetPixel(0, 0, clRed);
  pattern->SetPixel(1, 1, clRed);
  LogBrush b;
  b.Kind = BrushKind::Pattern;
  b.Pattern = pattern;
  Dc().FillRect(TRect{3, 3, 9, 9}, b);
  // Pixel (x, y) takes pattern pixel (x mod 2, y mod 2).
  ExpectProbes(bitmap, {{4, 4, clRed}, {3, 3, clRed}, {3, 4, clWhite}, {4, 3, clWhite}, {8, 8, clRed}, {9, 9, clWhite}},
               "checker");
}

TEST_F(Primitives, EllipseAndRoundRectStayInTheirBox) {
  for (int shape = 0; shape < 2; ++shape) {
    bitmap.Fill(clWhite);
    UsePen(PenLineStyle::Solid);
    UseBrush(BrushKind::Solid, clRed);
    if (shape == 0) Dc().Ellipse(3, 4, 24, 19);
    else Dc().RoundRect(3, 4, 24, 19, 8, 8);
    // The starting values lie outside the 40 by 30 bitmap, so the first inked pixel replaces them,
    // and a shape that drew nothing fails the checks below.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if (Ink(x, y) < 250 || At(x, y) != clWhite) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
    // The exclusive corner (24, 19) makes column 23 and row 18 the last ones inked. Both shapes
    // must touch all four sides, so one drawn too small fails as well as one that spills over.
    EXPECT_EQ(minX, 3) << shape;
    EXPECT_EQ(maxX, 23) << shape;
    EXPECT_EQ(minY, 4) << shape;
    EXPECT_EQ(maxY, 18) << shape;
    EXPECT_EQ(At(13, 11), clRed) << shape;
    // The rounded corners are four pixels high, which leaves row 11 on the straight side. The
    // ellipse meets column 3 on a curve, where coverage may be partial, so there any ink will do.
    if (shape == 1) EXPECT_EQ(At(3, 11), clBlack) << "the flat left side is crisp";
    else EXPECT_TRUE(Inked(3, 11));
  }
}

TEST_F(Primitives, PieWithEqualPointsIsTheWholeEllipse) {
  UsePen(PenLineStyle::Null);
  UseBrush(BrushKind::Solid, clRed);
  // Both rays go through (30, 15), a sweep of zero, which has to be taken as a full turn rather
  // than an empty slice. The points checked are spread round the centre to show up a missing part.
  Dc().Pie(0, 0, 30, 30, 30, 15, 30, 15);
  for (TPoint p : {TPoint{5, 15}, TPoint{15, 5}, TPoint{15, 25}, TPoint{22, 22}, TPoint{8, 8}, TPoint{24, 12}})
    EXPECT_EQ(At(p.X, p.Y), clRed) << p.X << "," << p.Y;
}

TEST_F(Primitives, PieAndArcFollowTheArcDirection) {
  // From the ray to the right to the ray upwards: counter-clockwise is the
  // top-right quarter, clockwise the other three.
  UsePen(PenLineStyle::Null);
  UseBrush(BrushKind::Solid, clRed);
  Dc().Pie(0, 0, 30, 30, 30, 15, 15, 0);
  EXPECT_EQ(At(22, 8), clRed);
  EXPECT_EQ(At(8, 8), clWhite);
  EXPECT_EQ(At(22, 22), clWhite);
  bitmap.Fill(clWhite);
  // The setter returns the previous direction, which also proves that counter-clockwise is the
  // default. The same pie drawn again must now fill the complement, so the bitmap is cleared
  // first.
  EXPECT_EQ(Dc().SetArcDirection(ArcDirection::Clockwise), ArcDirection::CounterClockwise);
  Dc().Pie(0, 0, 30, 30, 30, 15, 15, 0);
  EXPECT_EQ(At(22, 8), clWhite);
  EXPECT_EQ(At(8, 8), clRed);
  EXPECT_EQ(At(22, 22), clRed);
}

TEST_F(Primitives, PolygonAlternateFillLeavesAHole) {
  // The points are listed so that the edges cross and form a five-pointed star. The outline winds
  // round the centre twice and round a tip such as (20, 6) once.
  const TPoint star[] = {{20, 1}, {31, 29}, {2, 11}, {38, 11}, {9, 29}};
  UsePen(PenLineStyle::Null);
  UseBrush(BrushKind::Solid, clRed);
  Dc().Polygon(star, 5);
  EXPECT_EQ(At(20, 16), clWhite) << "the centre is a hole with the alternate rule";
  EXPECT_EQ(At(20, 6), clRed);
  // An even count leaves the centre empty under the alternate rule, while the winding rule fills
  // any count other than zero. No clearing is needed, since the centre was white until now.
  Dc().SetPolyFillMode(PolyFillMode::Winding);
  Dc().Polygon(star, 5);
  EXPECT_EQ(At(20, 16), clRed);
}

TEST_F(Primitives, HugeCoordinatesDrawCorrectly) {
  // This is 67,108,863, far beyond the roughly 8.4 million that cairo's 24.8 fixed-point
  // coordinates can hold, so such figures cannot be passed to it unchanged.
  const int big = 0x3FFFFFF;
  UsePen(PenLineStyle::Solid);
  Dc().MoveTo(0, 10);
  Dc().LineTo(big, 10);
  EXPECT_EQ(At(39, 10), clBlack) << "a line to the largest coordinate reaches the edge";
  EXPECT_EQ(At(0, 10), clBlack);
  EXPECT_EQ(At(20, 9), clWhite);
  Dc().MoveTo(5, -big);
  Dc().LineTo(5, big);
  EXPECT_EQ(At(5, 0), clBlack);
  EXPECT_EQ(At(5, 29), clBlack);

  bitmap.Fill(clWhite);
  UsePen(PenLineStyle::Null);
  UseBrush(BrushKind::Solid, clRed);
  // The ellipse is centred on the device origin and its edge lies millions of pixels away, so the
  // picture is deep inside it and must be filled from corner to corner.
  Dc().Ellipse(-big, -big, big, big);
  EXPECT_EQ(At(0, 0), clRed);
  EXPECT_EQ(At(39, 29), clRed);
  bitmap.Fill(clWhite);
  const TPoint tri[] = {{0, 0}, {big, 0}, {0, big}};
  Dc().Polygon(tri, 3);
  EXPECT_EQ(At(39, 29), clRed);
  bitmap.Fill(clWhite);
  // A dotted line far away keeps its phase where it enters the picture.
  UsePen(PenLineStyle::Dot);
  Dc().SetBkMode(BackgroundMode::Transparent);
  Dc().MoveTo(-big + 3, 20);
  Dc().LineTo(big, 20);
  int marks = 0;
  for (int x = 0; x < 40; ++x) marks += At(x, 20) != clWhite;
  // Three on and three off give 19 to 21 marks in forty columns, whatever the phase. The wider
  // bounds still catch a line that has turned solid or vanished.
  EXPECT_GE(marks, 15);
  EXPECT_LE(marks, 25);
}

TEST_F(Primitives, ExtremeIntegerCoordinatesAreSafe) {
  // The distance from lo to hi is 4,294,967,295, which does not fit an int, so any width worked
  // out in 32 bits would overflow. Most calls here have no check of their own: they have to
  // return, and the last rectangle shows that drawing still works.
  const int lo = INT32_MIN, hi = INT32_MAX;
  UsePen(PenLineStyle::Solid, 3, true);
  UseBrush(BrushKind::Hatched, clRed, HatchStyle::Cross);
  Dc().Rectangle(lo, lo, hi, hi);
  Dc().RoundRect(lo, lo, hi, hi, hi, hi);
  Dc().Ellipse(lo, 0, hi, 10);
  Dc().Pie(lo, lo, hi, hi, lo, 0, hi, 0);
  Dc().Chord(lo, lo, hi, hi, 0, lo, 0, hi);
  Dc().Arc(hi, hi, lo, lo, 1, 1, 1, 1);
  const TPoint pts[] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}, {0, 0}};
  Dc().Polygon(pts, 5);
  Dc().Polyline(pts, 5);
  Dc().PolyBezier(pts, 4);
  UsePen(PenLineStyle::Alternate);
  Dc().MoveTo(lo, lo);
  Dc().LineTo(hi, hi);
  // With UpdateCP the text starts at the current position, not at the (0, 0) passed in. Two units
  // below the largest integer, adding the text's width would overflow.
  Dc().SetTextAlign(TextAlign::UpdateCP);
  Dc().MoveTo(hi - 2, hi - 2);
  Dc().TextOut(0, 0, "overflow");
  // The alignment is reset so that the text drawn later through the canvas is placed by its own
  // arguments.
  Dc().SetTextAlign(0);
  Dc().BitBlt(hi - 1, hi - 1, hi, hi, bitmap, hi - 1, lo);
  // Source and destination are the same bitmap, the source rectangle is reversed on both axes, and
  // both rectangles have sides longer than an int can express.
  Dc().StretchBlt(TRect{lo, lo, hi, hi}, bitmap, TRect{hi, hi, lo, lo});
  Dc().FillRect(TRect{lo, lo, hi, hi});
  Dc().FrameRect(TRect{lo, lo, hi, hi}, Dc().Brush());
  Canvas().Draw(hi - 1, hi - 1, bitmap);
  Canvas().TextOut(hi - 1, lo, "x");
  UsePen(PenLineStyle::Null);
  UseBrush(BrushKind::Solid, clRed);
  Dc().Rectangle(lo, lo, hi, hi);
  EXPECT_EQ(At(39, 29), clRed);
}

TEST_F(Primitives, RasterOperationXorInvertsAndUndoes) {
  UseBrush(BrushKind::Solid, clBlack);
  UsePen(PenLineStyle::Null);
  // The pen is clear, so the fill stops one pixel short of the exclusive corner: columns 0 to 9
  // and rows 0 to 29. That makes (5, 5) black and (20, 5) white before the line crosses them.
  Dc().Rectangle(0, 0, 11, 31);  // left half black
  // The snapshot is taken before the mixing mode changes, as the reference for the undo check.
  const TBitmap before = bitmap;
  // Exclusive-or with white flips every bit of a colour: black becomes white and white becomes
  // black.
  UsePen(PenLineStyle::Solid, 1, false, PenEndCap::Round, clWhite);
  Dc().SetRop2(RasterOp::XorPen);
  Dc().MoveTo(2, 5);
  Dc().LineTo(30, 5);
  EXPECT_EQ(At(5, 5), clWhite);
  EXPECT_EQ(At(20, 5), clBlack);
  // Repeating the line restores the row provided that both passes touch exactly the same pixels
  // with the same value. A smoothed edge or a shifted end would leave traces.
  Dc().MoveTo(2, 5);
  Dc().LineTo(30, 5);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(At(x, 5), before.Pixel(x, 5)) << x;
  // A filled figure mixes its brush colour the same way.
  UsePen(PenLineStyle::Null);
  UseBrush(BrushKind::Solid, clWhite);
  Dc().Rectangle(5, 10, 20, 20);
  EXPECT_EQ(At(7, 12), clWhite);
  EXPECT_EQ(At(15, 12), clBlack);
  // The mode is still exclusive-or until this call, so without it the second rectangle would turn
  // (15, 12) back to white.
  Dc().SetRop2(RasterOp::Nop);
  Dc().Rectangle(5, 10, 20, 20);
  EXPECT_EQ(At(15, 12), clBlack);
}

TEST_F(Primitives, PolylineAndBezier) {
  UsePen(PenLineStyle::Solid);
  const TPoint pts[] = {{2, 2}, {10, 2}, {10, 10}};
  // Only the end of the whole polyline is left out: the corner (10, 2) is drawn as the start of
  // the second segment, while (10, 10) stays white.
  Dc().Polyline(pts, 3);
  ExpectProbes(bitmap, {{2, 2, clBlack}, {10, 2, clBlack}, {10, 9, clBlack}, {10, 10, clWhite}}, "polyline");
  const TPoint curve[] = {{2, 20}, {10, 12}, {20, 28}, {30, 20}};
  Dc().PolyBezier(curve, 4);
  EXPECT_TRUE(Inked(2, 20));
  // Halfway along, the curve is at x = (2 + 3·10 + 3·20 + 30) / 8 = 15.25 and y = 20, so the pixel
  // at (16, 20) must be clearly darkened. A straight polyline through the control points would
  // pass elsewhere.
  EXPECT_LT(Ink(16, 20), 200);
  Dc().PolyBezier(curve, 3);  // not 3n + 1 points: nothing
}

// Horizontal and vertical segments whose stroke edges fall on pixel
// boundaries are filled directly; the same segment split in two at its
// middle still goes through cairo, and both must give the same pixels,
// clipped or not, smoothed or not, off the surface or not.
TEST(AlignedStrokes, MatchTheGeneralStroker) {
  struct Case {
    double x0, y0, x1, y1, width;
    PenEndCap cap;
  };
  // Edges fall on pixel boundaries when the centre and half the width add up to whole numbers:
  // width 1 at 5.5 spans 5 to 6, width 2 at 4 spans 3 to 5. The list also has lines that miss
  // this, such as 5.25 or width 1 at 6, a slanted one, and some running off the surface.
  const Case cases[] = {
      {2, 5.5, 30, 5.5, 1, PenEndCap::Flat},     {30, 7.5, 2, 7.5, 1, PenEndCap::Flat},
      {4.5, 1, 4.5, 25, 1, PenEndCap::Flat},     {6, 4, 26, 4, 2, PenEndCap::Flat},
      {5, 4, 5, 20, 2, PenEndCap::Square},       {3.5, 9.5, 20.5, 9.5, 3, PenEndCap::Square},
      {-10, 3.5, 60, 3.5, 1, PenEndCap::Flat},   {12.5, -5, 12.5, 50, 1, PenEndCap::Flat},
      {2, 5.25, 30, 5.25, 1, PenEndCap::Flat},   {2.5, 6, 20.5, 6, 1, PenEndCap::Flat},
      {4, 4, 20, 12, 1, PenEndCap::Flat},        {1, 29.5, 39, 29.5, 1, PenEndCap::Flat},
  };
  Region clip = Region::FromRect(TRect{0, 0, 40, 30});
  // Cutting out columns 10 to 13 leaves a clip of two separate rectangles, so a stroke across it
  // has to be split and not just shortened.
  clip = Region::Combine(clip, Region::FromRect(TRect{10, 0, 14, 30}), RegionCombine::Diff);
  // Variant 0 is plain, 1 is clipped and 2 is smoothed. Clipping and smoothing are not combined
  // here.
  for (const int variant : {0, 1, 2}) {
    const bool clipped = variant == 1, smooth = variant == 2;
    for (const Case& c : cases) {
      TBitmap fast(40, 30), general(40, 30);
      fast.Fill(clWhite);
      general.Fill(clWhite);
      StrokeStyle style;
      style.Width = c.width;
      style.Cap = c.cap;
      Paint paint;
      paint.Color = clBlue;
      PathData whole, halves;
      whole.MoveTo(c.x0, c.y0);
      whole.LineTo(c.x1, c.y1);
      halves.MoveTo(c.x0, c.y0);
      // The middle point lies on the line, so the geometry is unchanged and just the number of
      // segments differs, which is what keeps this copy off the direct fill.
      halves.LineTo((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2);
      halves.LineTo(c.x1, c.y1);
      {
        Rasterizer a(fast), b(general);
        // Thin smoothed lines have a road of their own (tested below).
        a.SetThinLinePath(false);
        b.SetThinLinePath(false);
        if (clipped) {
          a.SetClip(&clip);
          b.SetClip(&clip);
        }
        a.Stroke(whole, style, paint, RasterOp::CopyPen, smooth);
        b.Stroke(halves, style, paint, RasterOp::CopyPen, smooth);
      }
      // Differences are counted over the full bitmap and checked once, so a failing case gives one
      // message instead of one for each pixel. Not even a rounding difference is allowed.
      int differing = 0;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) differing += fast.Pixel(x, y) != general.Pixel(x, y);
      EXPECT_EQ(differing, 0) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1 << " width " << c.width
                              << (clipped ? " clipped" : "") << (smooth ? " smooth" : "");
    }
  }
}

// Smoothed lines up to one pixel wide with flat ends have a road of their
// own. A polyline on it looks as its segments drawn one by one by the
// general stroker looked, within a few levels: single segments of every
// slope and sub-pixel position, a dense zigzag, under a clip. The device
// context hands over a figure of a cosmetic pen starting half a pixel early
// and stopping half a pixel short; a segment drawn alone the same way.
TEST(ThinLines, LookAsTheirSegmentsDrawnOneByOne) {
  Region clip = Region::FromRect(TRect{0, 0, 80, 60});
  clip = Region::Combine(clip, Region::FromRect(TRect{30, 0, 38, 60}), RegionCombine::Diff);
  std::vector<std::vector<PathPoint>> lines;
  for (int k = 0; k < 24; ++k) {
    // The angle grows by 15 degrees, so 24 lines make a full turn. The start also moves by 0.37
    // pixels a step, which gives the slopes different sub-pixel positions.
    const double a = k * 3.14159265358979 / 12;
    lines.push_back({{40.5 + 0.37 * k, 30.5}, {40.5 + 0.37 * k + 35 * std::cos(a), 30.5 + 27 * std::sin(a)}});
  }
  std::vector<PathPoint> zigzag, wave;
  // Points 0.3 pixels apart, with a sawtooth of seven steps on top of the sine, put many strokes
  // into the same column. From -3.5 to about 86 they also run past both sides of the 80 pixel
  // surface.
  for (int i = 0; i < 300; ++i) zigzag.push_back({-3.5 + i * 0.3, 30.5 + 20 * std::sin(i * 0.05) + (i % 7) - 3});
  for (int i = 0; i < 40; ++i) wave.push_back({2.5 + i * 2, 30.5 + 20 * std::sin(i * 0.3)});
  lines.push_back(zigzag);
  lines.push_back(wave);
  const auto back = [](PathPoint from, PathPoint to, PathPoint at) {
    // Moves a point half a pixel against the direction of travel. Applied to a line from 2.5 to
    // 9.5 it gives 2 to 9, which covers columns 2 to 8 and leaves out the last. The two ends must
    // differ, since the length is a divisor.
    const double dx = to.X - from.X, dy = to.Y - from.Y, len = std::hypot(dx, dy);
    return PathPoint{at.X - dx / len / 2, at.Y - dy / len / 2};
  };
  for (const double width : {1.0, 0.5}) {
    for (const bool clipped : {false, true}) {
      for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::vector<PathPoint>& q = lines[n];
        TBitmap fast(80, 60), general(80, 60);
        fast.Fill(clWhite);
        general.Fill(clWhite);
        StrokeStyle style;
        style.Width = width;
        Paint paint;
        paint.Color = 0x2050C0;
        {
          Rasterizer a(fast), b(general);
          // Just the second rasterizer is switched to the general stroker. The first keeps its
          // default, which is the road under test.
          b.SetThinLinePath(false);
          if (clipped) {
            a.SetClip(&clip);
            b.SetClip(&clip);
          }
          PathData whole;
          whole.MoveTo(back(q[0], q[1], q[0]).X, back(q[0], q[1], q[0]).Y);
          // Inner points are passed on unchanged, and just the two outer ends are moved. A line of
          // two points skips this loop and consists of its moved ends.
          for (std::size_t i = 1; i + 1 < q.size(); ++i) whole.LineTo(q[i].X, q[i].Y);
          const PathPoint last = back(q[q.size() - 2], q.back(), q.back());
          whole.LineTo(last.X, last.Y);
          a.Stroke(whole, style, paint, RasterOp::CopyPen, true);
          for (std::size_t i = 1; i < q.size(); ++i) {
            PathData one;
            // Here both ends of a segment are moved along its own direction, so a segment stops
            // where the next one, going the same way, begins. Without this, pixels at the joints
            // would be covered twice.
            const PathPoint from = back(q[i - 1], q[i], q[i - 1]), to = back(q[i - 1], q[i], q[i]);
            one.MoveTo(from.X, from.Y);
            one.LineTo(to.X, to.Y);
            b.Stroke(one, style, paint, RasterOp::CopyPen, true);
          }
        }
        int largest = 0, inked = 0;
        for (int y = 0; y < 60; ++y) {
          for (int x = 0; x < 80; ++x) {
            const TColor p = fast.Pixel(x, y), r = general.Pixel(x, y);
            int d = 0;
            // The three colour channels are compared separately and the worst difference counts,
            // so an error in one of them is not averaged away.
            for (int shift : {0, 8, 16})
              d = std::max(d, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((r >> shift) & 0xFF)));
            largest = std::max(largest, d);
            // Counting ink in the reference guards against a comparison of two empty pictures,
            // which would pass.
            inked += r != clWhite;
            // The tolerance below would let faint ink through, so the columns cut out of the clip
            // are required to be exactly white.
            if (clipped && x >= 30 && x < 38) {
              EXPECT_EQ(p, clWhite);
            }
          }
        }
        EXPECT_GT(inked, 0);
        // The limit is 32 of 255 levels: the polyline is covered in one go while the reference
        // blends segment after segment, so pixels where segments meet or overlap need not agree
        // exactly.
        EXPECT_LE(largest, 32) << "line " << n << " width " << width << (clipped ? " clipped" : "");
      }
    }
  }
}

// The thin-line road keeps its coverage from line to line: a rasterizer
// that has drawn lines before draws the next exactly as a fresh one would,
// whatever the earlier lines' extent (a large one, one reaching past the
// surface, one under a clip, a tiny one inside the large one's box).
TEST(ThinLines, EachLineAsOnAFreshRasterizer) {
  const std::vector<std::vector<PathPoint>> lines = {
      {{2.5, 3.5}, {77.5, 55.5}, {5.5, 50.5}},
      {{-40.5, 10.5}, {130.5, 20.5}},
      {{20.5, 40.5}, {22.5, 41.5}},
      {{60.5, 2.5}, {61.5, 58.5}, {10.5, 30.5}},
      {{30.5, 30.5}, {31.5, 30.5}},
  };
  const Region clip = Region::FromRect(TRect{0, 0, 50, 60});
  StrokeStyle style;
  style.Width = 1;
  Paint paint;
  paint.Color = 0x2050C0;
  const auto path = [](const std::vector<PathPoint>& q) {
    PathData p;
    p.MoveTo(q[0].X, q[0].Y);
    for (std::size_t i = 1; i < q.size(); ++i) p.LineTo(q[i].X, q[i].Y);
    return p;
  };
  TBitmap kept(80, 60), fresh(80, 60);
  kept.Fill(clWhite);
  fresh.Fill(clWhite);
  // This rasterizer lives through the entire loop and carries over whatever it keeps between
  // lines; the one it is compared with is built anew in each pass.
  Rasterizer one(kept);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const bool clipped = n == 3;
    one.SetClip(clipped ? &clip : nullptr);
    one.Stroke(path(lines[n]), style, paint, RasterOp::CopyPen, true);
    Rasterizer each(fresh);
    if (clipped) each.SetClip(&clip);
    each.Stroke(path(lines[n]), style, paint, RasterOp::CopyPen, true);
    // Both bitmaps gather the lines drawn so far, and they are compared after each one, so a
    // failure names the first line that went wrong.
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) ASSERT_EQ(kept.Pixel(x, y), fresh.Pixel(x, y)) << "line " << n << " at " << x << "," << y;
  }
}

// The thin-line coverage comes from memory that an earlier picture left
// (the process's buffer pool, or the allocator's for a small one): lines on
// a small picture after lines on a much larger one (and after one reaching
// past its surface) come out as a thread that never drew before draws them.
TEST(ThinLines, EachPictureAsOnAFreshThread) {
  StrokeStyle style;
  style.Width = 1;
  Paint paint;
  paint.Color = 0x2050C0;
  // Bitmap and rasterizer are created afresh in each call, so a difference between two calls with
  // the same arguments must come from something that outlives both.
  const auto draw = [&](int width, int height, const std::vector<PathPoint>& q) {
    TBitmap b(width, height);
    b.Fill(clWhite);
    Rasterizer r(b);
    PathData p;
    p.MoveTo(q[0].X, q[0].Y);
    for (std::size_t i = 1; i < q.size(); ++i) p.LineTo(q[i].X, q[i].Y);
    r.Stroke(p, style, paint, RasterOp::CopyPen, true);
    return b;
  };
  const std::vector<PathPoint> large = {{3.5, 3.5}, {1270.5, 950.5}, {10.5, 900.5}, {1200.5, 20.5}};
  const std::vector<PathPoint> beyond = {{-300.5, 40.5}, {90.5, 700.5}};
  const std::vector<PathPoint> small = {{2.5, 3.5}, {77.5, 55.5}, {5.5, 50.5}, {70.5, 4.5}};
  TBitmap afterLarge, fresh;
  // The results of these two calls are dropped; they are made for the memory they leave behind,
  // and so must come before the small picture.
  draw(1280, 960, large);
  draw(100, 80, beyond);
  afterLarge = draw(80, 60, small);
  // A new thread starts without any thread-local state from the drawing above. The join has to
  // come before the comparison, because the thread writes to a variable of this function.
  std::thread([&] { fresh = draw(80, 60, small); }).join();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(afterLarge.Pixel(x, y), fresh.Pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace plotvane::platform::gdi
