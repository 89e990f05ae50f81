// Axis drawing and sizing on the recording canvas: the room each side axis
// takes, position percent, the line, ticks, grids and minor marks in 2D and
// 3D, custom items, drawing with a temporary range, and the hit test.

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tests/engine/axis/axis_fixture.h"

namespace plotvane::testing {
namespace {

class AxisDraw : public AxisTest {
 protected:
  // An axis of a side: left, top, right or bottom, over 0..100, without
  // its inner ticks (zero long by default) and minor ticks.
  std::unique_ptr<TChartAxis> Side(TStandardAxis Which) {
    auto a = MakeAxis(Which == saTop || Which == saBottom, 0, 100);
    a->SetOtherSide(Which == saTop || Which == saRight);
    Quiet(*a);
    return a;
  }
  static void Quiet(TChartAxis& Axis) {
    Axis.TicksInner().SetVisible(false);
    Axis.MinorTicks().SetVisible(false);
  }
  // Draws with custom items at the given values as the only ticks.
  void DrawWithTicksAt(TChartAxis& Axis, std::initializer_list<double> Values) {
    for (double v : Values) Axis.Items().AddItem(v, "x");
    Prepare(Axis);
    canvas->Clear();
    Axis.DrawAxis(true);
  }
  std::vector<int> LinesAt(const char* Name, std::size_t Arg) const {
    std::vector<int> at;
    for (const auto& c : canvas->CallsNamed(Name)) at.push_back(c.Arg(Arg));
    return at;
  }
};

TEST_F(AxisDraw, LeftAxisRoomTitleLabelsAndTicks) {
  auto a = Side(saLeft);
  a->Title().SetCaption("Volts");
  a->Title().SetAngle(90);
  a->SetTitleSize(12);
  a->SetLabelsSize(30);
  TRect r = panel.ChartRect();
  a->ReserveRoom(r, true);
  EXPECT_EQ(r.Left, 100 + 12 + 30 + 7);
  EXPECT_EQ(a->TitlePos(), 112);
  EXPECT_EQ(a->LabelsPos(), 142);
  // In 3D the wall takes its thickness too.
  hooks.WallSize = 5;
  r = panel.ChartRect();
  a->ReserveRoom(r, true);
  EXPECT_EQ(r.Left, 100 + 49 + 5);
}

TEST_F(AxisDraw, EverySideTakesItsRoom) {
  struct Case {
    TStandardAxis Side;
    TRect Expected;
  };
  // Labels band 20, pen and ticks 7, no title.
  const Case cases[] = {{saLeft, {127, 50, 500, 250}},
                        {saRight, {100, 50, 473, 250}},
                        {saTop, {100, 77, 500, 250}},
                        {saBottom, {100, 50, 500, 223}}};
  for (const Case& c : cases) {
    auto a = Side(c.Side);
    a->SetLabelsSize(20);
    TRect r = panel.ChartRect();
    a->ReserveRoom(r, true);
    EXPECT_EQ(r, c.Expected) << c.Side;
  }
  // Measured labels: a bottom axis takes one line, a left axis its widest
  // value label ("100" and a space: 24).
  auto bottom = Side(saBottom);
  TRect r = panel.ChartRect();
  bottom->ReserveRoom(r, true);
  EXPECT_EQ(r.Bottom, 250 - 13 - 7);
  auto left = Side(saLeft);
  r = panel.ChartRect();
  left->ReserveRoom(r, true);
  EXPECT_EQ(r.Left, 100 + 24 + 7);
  // A hidden axis pen gives up its width; minor ticks keep their length.
  left->Axis().SetVisible(false);
  r = panel.ChartRect();
  left->ReserveRoom(r, true);
  EXPECT_EQ(r.Left, 100 + 24 + 4);
  EXPECT_EQ(left->TickAxisSize(), 4);
  left->Ticks().SetVisible(false);
  EXPECT_EQ(left->TickAxisSize(), 0);
  left->MinorTicks().SetVisible(true);
  EXPECT_EQ(left->TickAxisSize(), 2);
}

TEST_F(AxisDraw, PlacedWithoutShrinking) {
  auto a = Side(saBottom);
  a->SetLabelsSize(20);
  TRect r = panel.ChartRect();
  a->ReserveRoom(r, false);
  EXPECT_EQ(r, panel.ChartRect());
  EXPECT_EQ(a->AxisLinePos(), 250);
  EXPECT_EQ(a->LabelsPos(), 257);
  EXPECT_EQ(a->TitlePos(), 277);
}

TEST_F(AxisDraw, PositionPercent) {
  auto a = Side(saLeft);
  a->SetPositionPercent(50);
  canvas->Clear();
  Prepare(*a);
  a->DrawAxis(true);
  EXPECT_EQ(a->AxisLinePos(), 300);  // the middle of 100..500
  a->SetPositionUnits(muPixels);
  a->DrawAxis(true);
  EXPECT_EQ(a->AxisLinePos(), 150);
  auto top = Side(saTop);
  top->SetPositionPercent(50);
  top->DrawAxis(true);
  EXPECT_EQ(top->AxisLinePos(), 150);  // moves down into the chart
}

TEST_F(AxisDraw, LineAndTicksOnEachSideIn2D) {
  auto bottom = Side(saBottom);
  DrawWithTicksAt(*bottom, {50});
  const TRecordedCall* line = canvas->Last("HorizontalLine3D");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Args, (std::vector<double>{100, 500, 250, 0}));
  EXPECT_EQ(line->Pen.Width, 2);
  const auto ticks = canvas->CallsNamed("VerticalLine");  // the tick, then the grid line
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].Args, (std::vector<double>{300, 251, 255}));
  EXPECT_EQ(ticks[0].Pen.Color, clGray);

  auto left = Side(saLeft);
  DrawWithTicksAt(*left, {50});
  EXPECT_EQ(canvas->Last("VerticalLine3D")->Args, (std::vector<double>{100, 50, 250, 0}));
  EXPECT_EQ(canvas->CallsNamed("HorizontalLine")[0].Args, (std::vector<double>{99, 95, 150}));

  auto top = Side(saTop);
  DrawWithTicksAt(*top, {50});
  EXPECT_EQ(canvas->CallsNamed("VerticalLine3D").back().Args, (std::vector<double>{300, 49, 45, 0}));

  auto right = Side(saRight);
  DrawWithTicksAt(*right, {50});
  EXPECT_EQ(canvas->CallsNamed("HorizontalLine3D").back().Args, (std::vector<double>{501, 505, 150, 0}));
}

TEST_F(AxisDraw, InnerTicksPointIntoTheChart) {
  auto bottom = Side(saBottom);
  bottom->TicksInner().SetVisible(true);
  bottom->SetTickInnerLength(6);
  DrawWithTicksAt(*bottom, {50});
  const auto ticks = canvas->CallsNamed("VerticalLine");
  ASSERT_EQ(ticks.size(), 3u);  // outer tick, grid line, inner tick
  EXPECT_EQ(ticks[2].Args, (std::vector<double>{300, 249, 243}));
}

TEST_F(AxisDraw, GridIn2DStartsInsideTheChart) {
  auto bottom = Side(saBottom);
  DrawWithTicksAt(*bottom, {0, 50, 100});
  // Only ticks strictly inside the axis get a grid line.
  const auto grid = canvas->CallsNamed("VerticalLine");
  std::vector<std::vector<double>> gridLines;
  for (const auto& c : grid) {
    if (c.Pen.Style == psDot || c.Pen.DevicePen) gridLines.push_back(c.Args);
  }
  ASSERT_EQ(gridLines.size(), 1u);
  EXPECT_EQ(gridLines[0], (std::vector<double>{300, 51, 250}));
  auto left = Side(saLeft);
  DrawWithTicksAt(*left, {25});
  EXPECT_EQ(canvas->CallsNamed("HorizontalLine")[1].Args, (std::vector<double>{101, 500, 200}));
}

TEST_F(AxisDraw, GridCenteredAndDefaultColour) {
  auto bottom = Side(saBottom);
  bottom->Ticks().SetVisible(false);
  bottom->SetGridCentered(true);
  bottom->Grid().SetColor(clDefault);
  DrawWithTicksAt(*bottom, {2.5, 7.5, 12.5});  // ticks at 110, 130, 150
  EXPECT_EQ(LinesAt("VerticalLine", 0), (std::vector<int>{120, 140}));
  EXPECT_EQ(canvas->Last("VerticalLine")->Pen.Color, TColor{0x808080});
  // Ticks recorded downwards give the same lines.
  auto down = Side(saBottom);
  down->Ticks().SetVisible(false);
  down->SetGridCentered(true);
  DrawWithTicksAt(*down, {12.5, 7.5, 2.5});
  EXPECT_EQ(LinesAt("VerticalLine", 0), (std::vector<int>{140, 120}));
}

TEST_F(AxisDraw, MinorTicksBetweenAndBeyond) {
  auto bottom = Side(saBottom);
  bottom->Ticks().SetVisible(false);
  bottom->Grid().SetVisible(false);
  bottom->MinorTicks().SetVisible(true);
  DrawWithTicksAt(*bottom, {50, 60});  // 300 and 340: 40 pixels apart
  std::vector<int> minor = LinesAt("VerticalLine", 0);
  std::sort(minor.begin(), minor.end());
  EXPECT_EQ(minor, (std::vector<int>{270, 280, 290, 310, 320, 330, 350, 360, 370}));
  // Downwards the spacing is negative; the same marks.
  auto down = Side(saBottom);
  down->Ticks().SetVisible(false);
  down->Grid().SetVisible(false);
  down->MinorTicks().SetVisible(true);
  DrawWithTicksAt(*down, {60, 50});
  minor = LinesAt("VerticalLine", 0);
  std::sort(minor.begin(), minor.end());
  EXPECT_EQ(minor, (std::vector<int>{270, 280, 290, 310, 320, 330, 350, 360, 370}));
}

TEST_F(AxisDraw, MinorCountsThatCannotBeDrawnAreBounded) {
  const double started = ThreadCpuSeconds();
  auto a = Side(saBottom);
  a->Ticks().SetVisible(false);
  a->Grid().SetVisible(false);
  a->MinorTicks().SetVisible(true);
  a->SetMinorTickCount(-1);
  DrawWithTicksAt(*a, {50, 60});
  EXPECT_EQ(canvas->Count("VerticalLine"), 0);
  a->SetMinorTickCount(0);
  a->DrawAxis(true);
  EXPECT_EQ(canvas->Count("VerticalLine"), 0);
  // Far more marks than pixels: each pixel between the ticks once.
  a->SetMinorTickCount(2000000000);
  canvas->Clear();
  a->DrawAxis(true);
  const int marks = canvas->Count("VerticalLine");
  EXPECT_GE(marks, 39);
  EXPECT_LE(marks, 3 * 41);
  a->MinorGrid().SetVisible(true);
  a->DrawAxis(true);
  // Logarithmic too.
  auto log = MakeAxis(true, 1, 1e6);
  log->SetLogarithmic(true);
  log->MinorGrid().SetVisible(true);
  log->SetMinorTickCount(2000000000);
  Prepare(*log);
  log->DrawAxis(true);
  // A run that were not bounded would take hours; these take well under a
  // second of processor time even under the sanitizers.
  EXPECT_LT(ThreadCpuSeconds() - started, 20.0) << "seconds of processor time";
}

TEST_F(AxisDraw, LogarithmicMinorTicksFillEachDecade) {
  auto log = MakeAxis(true, 1, 100);
  log->SetLogarithmic(true);
  log->Ticks().SetVisible(false);
  log->Grid().SetVisible(false);
  log->TicksInner().SetVisible(false);
  log->SetMinorTickCount(8);  // 2, 3, ..., 9 in the first decade
  Prepare(*log);
  canvas->Clear();
  log->DrawAxis(true);
  // The tick at 10 reads back a hair above 10, so its decade may come
  // twice: count the places.
  std::vector<int> minor = LinesAt("VerticalLine", 0);
  std::sort(minor.begin(), minor.end());
  minor.erase(std::unique(minor.begin(), minor.end()), minor.end());
  ASSERT_EQ(minor.size(), 16u);
  EXPECT_EQ(minor.front(), log->ValueToPixel(2));
  EXPECT_EQ(minor.back(), log->ValueToPixel(90));
}

TEST_F(AxisDraw, In3DGridOnTheBackWallAndAlongTheSide) {
  panel.SetView3D(true);
  panel.SetTotalDepth3D(40);
  auto bottom = Side(saBottom);
  bottom->Grid().SetZPosition(50);
  DrawWithTicksAt(*bottom, {50});
  const auto vertical = canvas->CallsNamed("VerticalLine3D");
  // The tick (outer) and the grid line on the back wall.
  ASSERT_GE(vertical.size(), 2u);
  EXPECT_EQ(vertical[0].Args, (std::vector<double>{300, 251, 255, 0}));
  EXPECT_EQ(vertical[1].Args, (std::vector<double>{300, 50, 250, 40}));
  const TRecordedCall* depth = canvas->Last("DepthLine");
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->Args, (std::vector<double>{300, 250, 40, 20}));
  bottom->SetSkipBackGrid(true);
  bottom->SetSkipSideGrid(true);
  canvas->Clear();
  bottom->DrawAxis(true);
  EXPECT_EQ(canvas->Count("DepthLine"), 0);
  hooks.Behind = false;
  bottom->DrawAxis(true);
  EXPECT_EQ(canvas->CallsNamed("VerticalLine3D").back().Args, (std::vector<double>{300, 50, 250, 0}));
}

TEST_F(AxisDraw, DepthAxisLineTicksAndGrid) {
  panel.SetView3D(true);
  panel.SetTotalDepth3D(100);
  TChartDepthAxis d(panel, &hooks);
  Quiet(d);
  d.SetOtherSide(true);
  d.SetLabelStyle(talValue);
  d.SetMinMax(0, 10);
  d.SetIncrement(5);
  Prepare(d);
  d.SetPositions(520, 540, 505);
  canvas->Clear();
  d.DrawAxis(false);
  const TRecordedCall* move = canvas->Last("MoveTo3D");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->Args, (std::vector<double>{505, 250, 0}));
  EXPECT_EQ(canvas->Last("LineTo3D")->Args, (std::vector<double>{505, 250, 100}));
  EXPECT_EQ(d.TickPositions(), (std::vector<int>{100, 50, 0}));
  // Grid inside only, on the left wall and the floor.
  EXPECT_EQ(canvas->Last("HorizontalLine3D")->Args.back(), 50);
}

TEST_F(AxisDraw, CustomItemsOnlyWithinThePublishedEnds) {
  auto a = Side(saBottom);
  a->Items().AddItem(50, "half");
  a->Items().AddItem(120);  // beyond Maximum
  a->Items().AddItem(25);   // no text: the value's label
  Prepare(*a);
  a->WidenForMargins(TRect{40, 0, 40, 0});  // the drawing range now reaches -12.5..112.5
  a->Items().AddItem(-5);
  canvas->Clear();
  a->DrawAxis(true);
  std::vector<std::string> texts;
  for (const auto& c : canvas->CallsNamed("TextOut3D")) texts.push_back(c.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"half", "25"}));
  // Items replace the automatic labels whatever the style.
  a->SetLabelStyle(talValue);
  canvas->Clear();
  a->DrawAxis(true);
  EXPECT_EQ(canvas->Count("TextOut3D"), 2);
}

TEST_F(AxisDraw, TitleOnEachSide) {
  auto left = Side(saLeft);
  left->Title().SetCaption("Volts");
  left->Title().SetAngle(90);
  TRect r = panel.ChartRect();
  left->ReserveRoom(r, true);
  canvas->Clear();
  left->DrawAxis(true);
  const TRecordedCall* t = canvas->Last("RotatedTextOut3D");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Text, "Volts");
  EXPECT_EQ(t->Arg(1), left->CenterPixel());
  EXPECT_EQ(t->ArgD(3), 90);
  EXPECT_EQ(t->BackgroundMode, cbmTransparent);
}

TEST_F(AxisDraw, TemporaryRangeComesBackAfterAnError) {
  auto a = Side(saBottom);
  a->SetMinMax(0, 10);
  a->SetIncrement(2);
  Prepare(*a);
  a->OnDrawLabel = [](TChartAxis*, int&, int&, int&, std::string&, bool&) { throw std::runtime_error("label"); };
  panel.ClearDirty();
  EXPECT_THROW(a->DrawAtPositionsWithRange(300, 320, 280, false, 0, 500, 100, 100, 400), std::runtime_error);
  EXPECT_EQ(a->Minimum(), 0);
  EXPECT_EQ(a->Maximum(), 10);
  EXPECT_EQ(a->Increment(), 2);
  EXPECT_FALSE(a->Automatic());
  EXPECT_EQ(a->CurMaximum(), 10);
  EXPECT_TRUE(a->Grid().Visible());
  EXPECT_FALSE(panel.Dirty());
  a->OnDrawLabel = nullptr;
  canvas->Clear();
  a->DrawAtPositionsWithRange(300, 320, 280, false, 0, 500, 100, 100, 400);
  EXPECT_EQ(canvas->CallsNamed("TextOut3D").front().Text, "500");
  EXPECT_EQ(a->StartPixel(), 100);
  EXPECT_EQ(a->EndPixel(), 400);
}

TEST_F(AxisDraw, HitTest) {
  auto a = Side(saBottom);
  TRect r = panel.ChartRect();
  a->ReserveRoom(r, false);
  EXPECT_FALSE(a->IsPointOnAxis(300, 252));  // not shown in this drawing
  a->SetShownNow(true);
  EXPECT_TRUE(a->IsPointOnAxis(300, 252));
  EXPECT_TRUE(a->IsPointOnAxis(300, 248));
  EXPECT_FALSE(a->IsPointOnAxis(300, 240));
  EXPECT_FALSE(a->IsPointOnAxis(600, 252));
}

}  // namespace
}  // namespace plotvane::testing
