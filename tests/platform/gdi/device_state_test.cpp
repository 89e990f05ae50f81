// Clip regions, paths, pixel access, block transfers and frame controls.

#include <gtest/gtest.h>

#include "platform/gdi/frame_control.h"
#include "tests/platform/gdi/device_fixture.h"

namespace plotvane::platform::gdi {
namespace {

using DeviceState = DeviceTest;

// The ellipse overlaps the box in part, so the probes can cover the four cases a combination has
// to tell apart. They read the bitmap itself, because the device context refuses pixels outside
// its clip.
TEST_F(DeviceState, ClipIntersectAndExclusiveOr) {
  const Region box = Region::FromRect(TRect{5, 5, 25, 25});
  EXPECT_TRUE(Dc().SelectClipRgn(&box));
  const Region ellipse = Region::FromEllipse(TRect{15, 10, 35, 30});
  Dc().ExtSelectClipRgn(&ellipse, RegionCombine::Xor);
  Dc().FillSolidRect(TRect{0, 0, 40, 30}, clRed);
  ExpectProbes(bitmap,
               {{7, 7, clRed},      // box only
                {22, 20, clWhite},  // both: the hole
                {32, 20, clRed},    // ellipse only
                {2, 2, clWhite}},   // neither
               "xor");
  bitmap.Fill(clWhite);
  const Region narrow = Region::FromRect(TRect{0, 0, 10, 10});
  // Selecting the box again replaces the exclusive-or clip. Without this step the intersection
  // below would start from that shape instead of the plain box.
  Dc().SelectClipRgn(&box);
  Dc().ExtSelectClipRgn(&narrow, RegionCombine::And);
  // Right and bottom edges are exclusive: 5 to 25 cut with 0 to 10 leaves 5 to 10, so pixel 9 is
  // painted and pixel 10 is not.
  EXPECT_EQ(Dc().GetClipBox(), (TRect{5, 5, 10, 10}));
  Dc().FillSolidRect(TRect{0, 0, 40, 30}, clRed);
  ExpectProbes(bitmap, {{5, 5, clRed}, {9, 9, clRed}, {10, 9, clWhite}, {4, 5, clWhite}}, "and");
  // The point lies on the 40 by 30 bitmap, so it is the clip that makes the read fail.
  EXPECT_EQ(Dc().GetPixel(20, 20), ClrInvalid) << "outside the clip";
  Region out;
  EXPECT_TRUE(Dc().GetClipRgn(out));
  Dc().SelectClipRgn(nullptr);
  // A null region removes the clip. GetClipRgn then reports that there is none, while GetClipBox
  // falls back to the full surface.
  EXPECT_FALSE(Dc().GetClipRgn(out));
  EXPECT_EQ(Dc().GetClipBox(), (TRect{0, 0, 40, 30}));
}

TEST_F(DeviceState, ClipAppliesToFiguresAndText) {
  Dc().IntersectClipRect(TRect{0, 0, 20, 30});
  UsePen(PenLineStyle::Solid);
  Dc().MoveTo(0, 5);
  Dc().LineTo(40, 5);
  EXPECT_EQ(At(19, 5), clBlack);
  EXPECT_EQ(At(20, 5), clWhite);
  // Exclusion works on the clip already in force: columns 0 to 19 lose 0 to 9, and 10 to 19
  // remain.
  Dc().ExcludeClipRect(TRect{0, 0, 10, 30});
  // A fresh row is needed, since the first line already left ink at (5, 5) and that would hide
  // whether the exclusion works.
  Dc().MoveTo(0, 8);
  Dc().LineTo(40, 8);
  EXPECT_EQ(At(5, 8), clWhite);
  EXPECT_EQ(At(15, 8), clBlack);
}

TEST_F(DeviceState, PathsFillStrokeAndClip) {
  UsePen(PenLineStyle::Solid);
  UseBrush(BrushKind::Solid, clRed);
  // A path of a rectangle filled alone: lattice edges, as a clear pen.
  Dc().BeginPath();
  EXPECT_TRUE(Dc().InPath());
  // The recorded rectangle has its edges at 2 and 7 across and 2 and 5 down, so the fill covers
  // columns 2 to 6 and rows 2 to 4. The selected solid pen adds nothing to it.
  Dc().Rectangle(2, 2, 8, 6);
  Dc().EndPath();
  EXPECT_TRUE(Dc().HasPath());
  EXPECT_EQ(At(4, 4), clWhite) << "recording draws nothing";
  Dc().FillPath();
  // Filling uses the path up, so the steps below record a new one before they draw.
  EXPECT_FALSE(Dc().HasPath());
  ExpectProbes(bitmap, {{2, 2, clRed}, {6, 4, clRed}, {7, 4, clWhite}}, "fill path");

  // Stroke and fill: outline like Rectangle.
  bitmap.Fill(clWhite);
  Dc().BeginPath();
  Dc().MoveTo(10, 10);
  Dc().LineTo(20, 10);
  Dc().LineTo(20, 20);
  Dc().LineTo(10, 20);
  // Closing supplies the fourth side, from (10, 20) back to (10, 10). The points given to LineTo
  // lie on the outline itself, so (20, 20) is black and column 21 stays white.
  Dc().CloseFigure();
  Dc().EndPath();
  Dc().StrokeAndFillPath();
  ExpectProbes(bitmap, {{10, 10, clBlack}, {20, 20, clBlack}, {15, 15, clRed}, {21, 15, clWhite}}, "stroke and fill");

  // A path made the clip.
  bitmap.Fill(clWhite);
  Dc().BeginPath();
  Dc().Ellipse(0, 0, 40, 30);
  Dc().EndPath();
  // No clip is set at this point, so the intersection yields the ellipse. The two white probes lie
  // in corners of its bounding box that the curve does not reach.
  Dc().SelectClipPath(RegionCombine::And);
  Dc().FillSolidRect(TRect{0, 0, 40, 30}, clBlue);
  EXPECT_EQ(At(20, 15), clBlue);
  EXPECT_EQ(At(0, 0), clWhite);
  EXPECT_EQ(At(39, 29), clWhite);
}

TEST_F(DeviceState, ArcToJoinsTheCurrentPositionInAPath) {
  UsePen(PenLineStyle::Solid);
  UseBrush(BrushKind::Solid, clRed);
  // A ring slice: outer arc, line in, inner arc back clockwise, closed.
  Dc().BeginPath();
  Dc().MoveTo(35, 15);
  // The box spans pixels 5 to 35 across, with its centre at (20, 15) and a radius of 15. The arc
  // starts at (35, 15), where MoveTo left the position, so the joining line has no length, and it
  // runs counter-clockwise to the top.
  Dc().ArcTo(5, 0, 36, 31, 36, 15, 20, 0);
  EXPECT_EQ(Dc().CurrentPosition(), (TPoint{20, 0}));
  Dc().LineTo(20, 5);
  // The inner arc has to return from the top to the right through the same quarter.
  // Counter-clockwise it would go round the other three.
  Dc().SetArcDirection(ArcDirection::Clockwise);
  Dc().ArcTo(10, 5, 31, 26, 20, 0, 36, 15);
  Dc().SetArcDirection(ArcDirection::CounterClockwise);
  Dc().CloseFigure();
  Dc().EndPath();
  Dc().StrokeAndFillPath();
  // Distances from (20, 15) explain the probes: (29, 6) is about 12.7 away, between the radii 10
  // and 15, and (24, 12) is 5 away. The point (10, 10) is 11.2 away, within the ring's radii but
  // on the left.
  EXPECT_EQ(At(29, 6), clRed) << "between the arcs";
  EXPECT_EQ(At(24, 12), clWhite) << "inside the hole";
  EXPECT_EQ(At(10, 10), clWhite) << "outside the quarter";
}

TEST_F(DeviceState, WidenedPathClipsToTheStroke) {
  UsePen(PenLineStyle::Solid, 5, true, PenEndCap::Flat);
  Dc().BeginPath();
  Dc().MoveTo(5, 15);
  Dc().LineTo(35, 15);
  Dc().EndPath();
  // Widening turns the open line, which encloses no area, into the outline of its stroke. Five
  // pixels centred on row 15 give rows 13 to 17, and the flat end adds nothing to the left of the
  // start.
  Dc().WidenPath();
  Dc().SelectClipPath(RegionCombine::Copy);
  Dc().FillSolidRect(TRect{0, 0, 40, 30}, clRed);
  ExpectProbes(bitmap, {{10, 13, clRed}, {10, 17, clRed}, {10, 12, clWhite}, {10, 18, clWhite}, {3, 15, clWhite}},
               "widened");
}

TEST_F(DeviceState, PixelsSetAndGet) {
  // The system colour is resolved before it is stored, so SetPixel returns the plain value written
  // and GetPixel gives the same one. Off the surface both report ClrInvalid; column 40 is one past
  // the last.
  EXPECT_EQ(Dc().SetPixel(3, 4, clBtnShadow), 0x808080u);
  EXPECT_EQ(Dc().GetPixel(3, 4), 0x808080u);
  EXPECT_EQ(Dc().GetPixel(40, 4), ClrInvalid);
  EXPECT_EQ(Dc().SetPixel(-1, 4, clRed), ClrInvalid);
}

TEST_F(DeviceState, BlendAtHalf) {
  TBitmap red(10, 10);
  red.Fill(clRed);
  Dc().AlphaBlend(TRect{0, 0, 10, 10}, red, TRect{0, 0, 10, 10}, 128);
  // Red is 255 in both source and background, so the low byte cannot change. Green and blue mix 0
  // with 255 at 128/255, leaving about 127, with one level allowed for rounding.
  const TColor c = At(5, 5);
  EXPECT_EQ(c & 0xFF, 255u);
  EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), 127, 1);
  EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 127, 1);
  EXPECT_EQ(At(10, 5), clWhite);
  Dc().AlphaBlend(TRect{0, 0, 10, 10}, red, TRect{0, 0, 10, 10}, 255);
  EXPECT_EQ(At(5, 5), clRed);
}

TEST_F(DeviceState, BlockCopiesAndStretches) {
  TBitmap src(2, 2);
  src.SetPixel(0, 0, clRed);
  src.SetPixel(1, 0, clLime);
  src.SetPixel(0, 1, clBlue);
  src.SetPixel(1, 1, clBlack);
  Dc().BitBlt(5, 5, 2, 2, src, 0, 0);
  ExpectProbes(bitmap, {{5, 5, clRed}, {6, 5, clLime}, {5, 6, clBlue}, {6, 6, clBlack}, {7, 7, clWhite}}, "blit");
  // Copy within the same bitmap, overlapping.
  Dc().BitBlt(6, 5, 2, 2, bitmap, 5, 5);
  ExpectProbes(bitmap, {{6, 5, clRed}, {7, 5, clLime}, {7, 6, clBlack}}, "self");
  // Enlarged four times: block centres keep their colours.
  Dc().StretchBlt(TRect{20, 10, 28, 18}, src, TRect{0, 0, 2, 2});
  ExpectProbes(bitmap, {{21, 11, clRed}, {26, 11, clLime}, {21, 16, clBlue}, {26, 16, clBlack}, {28, 12, clWhite}},
               "stretch");
  // A destination reaching to the largest coordinates still lands right.
  const int big = 0x3FFFFFF;
  // The source's two halves meet about 33 million pixels up and to the left of the picture, so its
  // visible part shows the bottom right source pixel, which is black.
  Dc().StretchBlt(TRect{-big, -big, 40, 30}, src, TRect{0, 0, 2, 2});
  EXPECT_EQ(At(20, 15), clBlack);
  bitmap.Fill(clWhite);
  // Blocks reaching outside the source copy only what exists.
  Dc().BitBlt(30, 20, 5, 5, src, 1, 1);
  EXPECT_EQ(At(30, 20), clBlack);
  EXPECT_EQ(At(31, 20), clWhite);
}

// Sources with a side beyond what cairo samples from (about 32,700
// pixels): shrunk, mirrored, or a part of them at their own size, they land
// as smaller ones would. Each has a red first half and a blue second half
// along its long side.
TEST_F(DeviceState, BlocksFromSourcesAsLongAsTheLimitsAllowLandWhole) {
  const int kLong = TBitmap::MaxDimension;
  TBitmap wide(kLong, 3), tall(3, kLong);
  wide.FillRect(TRect{0, 0, kLong / 2, 3}, clRed);
  wide.FillRect(TRect{kLong / 2, 0, kLong, 3}, clBlue);
  tall.FillRect(TRect{0, 0, 3, kLong / 2}, clRed);
  tall.FillRect(TRect{0, kLong / 2, 3, kLong}, clBlue);
  // Shrunk into (0, 0)-(40, 30).
  Dc().StretchBlt(TRect{0, 0, 40, 30}, wide, TRect{0, 0, kLong, 3});
  ExpectProbes(bitmap, {{5, 15, clRed}, {35, 15, clBlue}, {0, 0, clRed}, {39, 29, clBlue}}, "wide");
  Dc().StretchBlt(TRect{0, 0, 40, 30}, tall, TRect{0, 0, 3, kLong});
  ExpectProbes(bitmap, {{20, 3, clRed}, {20, 26, clBlue}, {0, 0, clRed}, {39, 29, clBlue}}, "tall");
  // Mirrored: blue comes first.
  Dc().StretchBlt(TRect{40, 0, 0, 30}, wide, TRect{0, 0, kLong, 3});
  ExpectProbes(bitmap, {{5, 15, clBlue}, {35, 15, clRed}}, "mirrored");
  // At its own size, centred on the split: the halves meet mid-bitmap.
  bitmap.Fill(clWhite);
  // This offset puts source column kLong / 2, the first blue one, on column 20 and the last red
  // one on 19. The destination therefore starts far to the left of the surface.
  const int left = 20 - kLong / 2;
  Dc().StretchBlt(TRect{left, 10, left + kLong, 13}, wide, TRect{0, 0, kLong, 3});
  ExpectProbes(bitmap, {{19, 11, clRed}, {20, 11, clBlue}, {20, 9, clWhite}, {20, 13, clWhite}}, "own size");
}

TEST_F(DeviceState, FrameControlsDrawTheirGlyphs) {
  struct Case {
    unsigned state;
    bool marked;
  } cases[] = {
      {FrameControlState::ButtonCheck, false},
      {FrameControlState::ButtonCheck | FrameControlState::Checked, true},
      {FrameControlState::ButtonRadio, false},
      {FrameControlState::ButtonRadio | FrameControlState::Checked, true},
  };
  for (const Case& c : cases) {
    // Lime serves as a marker: a pixel still lime was not painted by the control. The box covers
    // 10 to 22, so (9, 9) and (23, 23) lie just outside it.
    bitmap.Fill(clLime);
    ASSERT_TRUE(DrawFrameControl(Dc(), TRect{10, 10, 23, 23}, FrameControlType::Button, c.state));
    EXPECT_EQ(At(16, 16) == clBlack, c.marked) << c.state;
    EXPECT_EQ(At(9, 9), clLime) << c.state;
    EXPECT_EQ(At(23, 23), clLime) << c.state;
    EXPECT_NE(At(16, 10), clLime) << c.state << " border";
  }
  // This reads what the last pass of the loop left, so a radio button has to stay at the end of
  // the cases.
  EXPECT_EQ(At(10, 10), clLime) << "a radio button leaves its corners alone";
  EXPECT_FALSE(DrawFrameControl(Dc(), TRect{0, 0, 13, 13}, FrameControlType::Button, 0x33));
}

}  // namespace
}  // namespace plotvane::platform::gdi
