// The chart panel's drawing road and layout: BeginDraw, the chart
// rectangle from frame and margins, the contents, EndDraw; the border and
// bevels.

#include <ostream>

#include "tests/engine/panel/panel_fixture.h"

namespace plotvane::testing {
namespace {

struct LayoutCase {
  const char* name;
  TDezUnits units;
  int margins[4];  // left, top, right, bottom
  TBevelCut inner;
  TBevelCut outer;
  int bevelWidth;
  int borderWidth;
  int borderPen;  // 0: border hidden
  TRect expected;
};

// Printed (and so listed by CTest) by name rather than as a byte dump.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ChartRectTest : public PanelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ChartRectTest, FrameAndMarginsShrinkTheBounds) {
  const LayoutCase& c = GetParam();
  panel.SetMarginUnits(c.units);
  panel.SetMarginLeft(c.margins[0]);
  panel.SetMarginTop(c.margins[1]);
  panel.SetMarginRight(c.margins[2]);
  panel.SetMarginBottom(c.margins[3]);
  panel.SetBevelInner(c.inner);
  panel.SetBevelOuter(c.outer);
  panel.SetBevelWidth(c.bevelWidth);
  panel.SetBorderWidth(c.borderWidth);
  if (c.borderPen > 0) {
    panel.Border().SetVisible(true);
    panel.Border().SetWidth(c.borderPen);
  }
  Draw();
  ASSERT_EQ(panel.ChartRects.size(), 1u);
  EXPECT_EQ(panel.ChartRects[0], c.expected);
  EXPECT_EQ(panel.ChartWidth(), c.expected.Right - c.expected.Left);
  EXPECT_EQ(panel.ChartHeight(), c.expected.Bottom - c.expected.Top);
  EXPECT_EQ(panel.ChartXCenter(), (c.expected.Left + c.expected.Right) / 2);
  EXPECT_EQ(panel.ChartYCenter(), (c.expected.Top + c.expected.Bottom) / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, ChartRectTest,
    ::testing::Values(
        LayoutCase{"percent", muPercent, {3, 4, 3, 4}, bvNone, bvNone, 1, 0, 0, {12, 10, 388, 240}},
        LayoutCase{"pixels", muPixels, {3, 4, 3, 4}, bvNone, bvNone, 1, 0, 0, {3, 4, 397, 246}},
        LayoutCase{"outer_bevel", muPercent, {3, 4, 3, 4}, bvNone, bvRaised, 1, 0, 0, {13, 11, 387, 239}},
        LayoutCase{"both_bevels_2", muPercent, {3, 4, 3, 4}, bvLowered, bvRaised, 2, 0, 0, {16, 14, 384, 236}},
        LayoutCase{"odd_border_width", muPixels, {0, 0, 0, 0}, bvNone, bvNone, 1, 3, 0, {3, 3, 397, 247}},
        LayoutCase{"even_border_width", muPixels, {0, 0, 0, 0}, bvNone, bvNone, 1, 4, 0, {4, 4, 396, 246}},
        LayoutCase{"border_pen", muPixels, {1, 1, 1, 1}, bvNone, bvSpace, 1, 2, 3, {7, 7, 393, 243}},
        LayoutCase{"zero_margins", muPercent, {0, 0, 0, 0}, bvNone, bvNone, 1, 0, 0, {0, 0, 400, 250}},
        // Left passes Right: one pixel wide. Left meets Right: the panel's
        // width. The same for the height.
        LayoutCase{"crossed", muPercent, {60, 60, 60, 60}, bvNone, bvNone, 1, 0, 0, {240, 150, 241, 151}},
        LayoutCase{"meeting", muPercent, {50, 50, 50, 50}, bvNone, bvNone, 1, 0, 0, {200, 125, 600, 375}},
        // Negative margins never reach outside the bounds on the left and top.
        LayoutCase{"negative", muPixels, {-5, -5, -5, -5}, bvNone, bvNone, 1, 0, 0, {0, 0, 405, 255}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(PanelTest, DrawRunsBeginLayoutContentsEnd) {
  NoBevels();
  panel.SetColor(0x123456);
  panel.SetView3D(false);
  bool inside = false;
  panel.Contents = [&](const TRect& Bounds) {
    inside = true;
    EXPECT_EQ(Bounds, (TRect{10, 20, 210, 120}));
    canvas->TextOut(1, 2, "contents");
  };
  canvas->Clear();
  Draw(TRect{10, 20, 210, 120});
  EXPECT_TRUE(inside);
  const std::vector<std::string> names = canvas->Names();
  ASSERT_EQ(names.size(), 3u) << canvas->Dump();
  EXPECT_EQ(names[0], "BeginDraw");
  EXPECT_EQ(names[1], "TextOut");
  EXPECT_EQ(names[2], "EndDraw");
  const TRecordedCall& begin = canvas->Calls()[0];
  EXPECT_EQ(begin.Arg(0), 0x123456);  // panel colour
  EXPECT_EQ(begin.Arg(1), 0);         // 2D
  EXPECT_EQ(canvas->Calls()[2].Arg(2), 210);
  // Margins are taken in percent of the bounds, not of the panel.
  EXPECT_EQ(panel.ChartRects[0], (TRect{16, 24, 204, 116}));
  EXPECT_EQ(panel.ChartBounds(), (TRect{10, 20, 210, 120}));
}

TEST_F(PanelTest, PanelDefaults) {
  TTestPanel p;
  EXPECT_EQ(p.Width(), 400);
  EXPECT_EQ(p.Height(), 250);
  EXPECT_EQ(p.Color(), clBtnFace);
  EXPECT_EQ(p.BevelOuter(), bvRaised);
  EXPECT_EQ(p.BevelInner(), bvNone);
  EXPECT_EQ(p.MarginLeft(), 3);
  EXPECT_EQ(p.MarginTop(), 4);
  EXPECT_EQ(p.MarginRight(), 3);
  EXPECT_EQ(p.MarginBottom(), 4);
  EXPECT_EQ(p.MarginUnits(), muPercent);
  EXPECT_FALSE(p.Border().Visible());
  EXPECT_EQ(p.Border().EndStyle(), esFlat);
  EXPECT_TRUE(p.View3D());
  EXPECT_TRUE(p.ApplyDepthOrder());
  EXPECT_TRUE(p.RepaintOnChange());
  EXPECT_TRUE(p.PrintProportional());
  EXPECT_FALSE(p.PrintMarginsStored());
  EXPECT_EQ(p.Shadow().GetSize(), 0);
  EXPECT_EQ(p.AllowPanning(), pmBoth);
  EXPECT_TRUE(p.AllowZoom());
  EXPECT_FALSE(p.AnimatedZoom());
  EXPECT_EQ(p.BackImageIfAny(), nullptr);
  EXPECT_EQ(p.GradientIfAny(), nullptr);
  EXPECT_FALSE(p.HasControlStyle(csSetCaption));
  EXPECT_EQ(p.GetPanelRect(), (TRect{0, 0, 400, 250}));
}

// The border line sits inside the rectangle by half its width; what is
// left inside is where the bevels go.
struct BorderCase {
  int penWidth;
  TRect drawn;     // the rectangle of the border line
  TRect afterward; // where the outer bevel starts
};

TEST_F(PanelTest, BorderLineInsetsByPenWidth) {
  const BorderCase cases[] = {
      {1, {0, 0, 100, 50}, {1, 1, 99, 49}},
      {2, {1, 1, 100, 50}, {2, 2, 99, 49}},
      {3, {1, 1, 100, 50}, {2, 2, 99, 49}},
      {4, {2, 2, 100, 50}, {3, 3, 99, 49}},
      {6, {3, 3, 98, 48}, {6, 6, 95, 45}},
  };
  for (const BorderCase& c : cases) {
    panel.Border().SetVisible(true);
    panel.Border().SetWidth(c.penWidth);
    canvas->Clear();
    panel.DrawBorderAndBevels(TRect{0, 0, 100, 50});
    const TRecordedCall* rect = canvas->Last("Rectangle");
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ((TRect{rect->Arg(0), rect->Arg(1), rect->Arg(2), rect->Arg(3)}), c.drawn) << "width " << c.penWidth;
    const TRecordedCall* frame = canvas->Last("DrawFrame3D");  // the default raised bevel
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ((TRect{frame->Arg(0), frame->Arg(1), frame->Arg(2), frame->Arg(3)}), c.afterward)
        << "width " << c.penWidth;
    EXPECT_EQ(rect->Brush.Style, bsClear);
  }
}

TEST_F(PanelTest, BevelsAndBorderWidthInOrder) {
  panel.SetBevelOuter(bvRaised);
  panel.SetBevelInner(bvLowered);
  panel.SetBevelWidth(2);
  panel.SetBorderWidth(3);
  panel.SetColor(0x445566);
  panel.DrawBorderAndBevels(TRect{0, 0, 100, 50});
  const auto frames = canvas->CallsNamed("DrawFrame3D");
  ASSERT_EQ(frames.size(), 3u);
  // Raised: highlight top-left, shadow bottom-right.
  EXPECT_EQ(static_cast<TColor>(frames[0].ArgD(4)), clBtnHighlight);
  EXPECT_EQ(static_cast<TColor>(frames[0].ArgD(5)), clBtnShadow);
  EXPECT_EQ(frames[0].Arg(6), 2);
  // The border width in the panel colour.
  EXPECT_EQ(frames[1].Arg(0), 2);
  EXPECT_EQ(static_cast<TColor>(frames[1].ArgD(4)), 0x445566u);
  EXPECT_EQ(static_cast<TColor>(frames[1].ArgD(5)), 0x445566u);
  EXPECT_EQ(frames[1].Arg(6), 3);
  // Lowered: shadow top-left, highlight bottom-right.
  EXPECT_EQ(frames[2].Arg(0), 5);
  EXPECT_EQ(frames[2].Arg(2), 95);
  EXPECT_EQ(static_cast<TColor>(frames[2].ArgD(4)), clBtnShadow);
  EXPECT_EQ(static_cast<TColor>(frames[2].ArgD(5)), clBtnHighlight);
  // Flat: the border and bevels are drawn without rotation.
  EXPECT_EQ(canvas->NoRotationDepth(), 0);
  EXPECT_EQ(canvas->Count("BeginNoRotation"), 1);
}

TEST_F(PanelTest, SpaceBevelIsHighlightAllRound) {
  TRect r{0, 0, 30, 30};
  panel.DrawBevelFrame(bvSpace, r, 1, 0);
  const TRecordedCall* frame = canvas->Last("DrawFrame3D");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(static_cast<TColor>(frame->ArgD(4)), clBtnHighlight);
  EXPECT_EQ(static_cast<TColor>(frame->ArgD(5)), clBtnHighlight);
  EXPECT_EQ(r, (TRect{1, 1, 29, 29}));
  canvas->Clear();
  panel.DrawBevelFrame(bvNone, r, 1, 0);
  EXPECT_TRUE(canvas->Calls().empty());
}

TEST_F(PanelTest, RoundBorderDrawsRoundedFrames) {
  panel.SetBorderRound(12);
  panel.Border().SetVisible(true);
  panel.SetBevelOuter(bvLowered);
  panel.DrawBorderAndBevels(TRect{0, 0, 100, 50});
  const auto rounds = canvas->CallsNamed("RoundRect");
  ASSERT_EQ(rounds.size(), 2u);
  // The border line, one pixel in at the right and bottom, then the bevel.
  EXPECT_EQ(rounds[0].Arg(2), 99);
  EXPECT_EQ(rounds[0].Arg(4), 12);
  EXPECT_EQ(rounds[1].Pen.Color, clBtnShadow);
  EXPECT_EQ(canvas->Count("Rectangle"), 0);
}

TEST_F(PanelTest, HugeBevelWidthCostsNoMoreThanTheRectangle) {
  TRect r{0, 0, 20, 10};
  panel.DrawBevelFrame(bvRaised, r, 1000000000, 0);
  const TRecordedCall* frame = canvas->Last("DrawFrame3D");
  ASSERT_NE(frame, nullptr);
  EXPECT_LE(frame->Arg(6), 12);
  // The rectangle still comes back shrunk by the whole width.
  EXPECT_EQ(r.Left, 1000000000);
}

}  // namespace
}  // namespace plotvane::testing
