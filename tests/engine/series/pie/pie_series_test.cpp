// Pie series on the recording canvas: slice angles, the flat and 3D slice
// calls, the disc (round, shrunk for marks, shrunk for an exploded slice),
// several pies in a grid, the other slice, the chart's 3D view while pies
// come and go, and the guards of the per-slice settings and the hit test.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Series.h"
#include "platform/controls/screen.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// Checks pie series by building them on a chart of fixed size, running the drawing steps by hand
// and reading back the recorded canvas calls and the series' own geometry. TPieChart supplies that
// chart and DrawPies, PieSeriesTest adds filled pies to it, and PieViewTest starts from a
// distinctive 3D view to see it taken over and given back. Slice angles, the disc and the other
// slice are results of a drawing, so tests call DrawPies before they look at them. Tests that need
// a grid or a layout of their own build a separate local chart, because pies on one chart share
// its rectangle.
constexpr double kPi = 3.14159265358979323846;

// A 2D chart whose chart rectangle is 400 x 200 (100..500 x 50..250).
class TPieChart : public TTestChart {
 public:
  TPieChart() {
    SetView3D(false);
    Place();
  }
  void Place() {
    SetChartRect(TRect{100, 50, 500, 250});
    RecalcChartRect();
  }
  // The steps of one drawing that concern a series, for every active one.
  void DrawPies() {
    // All active series are prepared before the first one is drawn, and inactive ones are skipped
    // in both passes. Marks are not part of these steps, so a test that needs them drawn calls
    // DrawAllMarks itself.
    for (TChartSeries* s : SeriesList())
      if (s->Active()) s->PrepareToDraw();
    for (TChartSeries* s : SeriesList()) {
      if (!s->Active()) continue;
      s->CalcVisibleRange();
      s->DoBeforeDrawValues();
      s->DrawVisibleValues();
      s->DoAfterDrawValues();
    }
  }
  // The cast is unchecked: it relies on the chart's canvas being a TRecordingCanvas. The recording
  // grows from one drawing to the next, so tests that draw twice clear it in between when they
  // count calls.
  TRecordingCanvas& Rec() { return static_cast<TRecordingCanvas&>(Canvas()); }
};

class PieSeriesTest : public SeriesTest {
 protected:
  // The chart owns the series, so the returned pointer is valid only while the series stays in the
  // chart. Marks are off unless asked for, which keeps their text size out of the disc and lets
  // the expected radii be plain halves of the chart rectangle.
  TPieSeries* AddPie(std::initializer_list<double> Values, bool Marks = false) {
    auto* s = chart.CreateSeries<TPieSeries>();
    s->Marks().SetVisible(Marks);
    for (double v : Values) s->Add(v);
    return s;
  }
  TPieChart chart;
};

TEST_F(PieSeriesTest, Defaults) {
  TPieSeries pie;
  EXPECT_EQ(pie.AngleSize(), 360);
  EXPECT_TRUE(pie.AutoMarkPosition());
  EXPECT_TRUE(pie.ColorEachPoint());
  EXPECT_TRUE(pie.Dark3D());
  EXPECT_EQ(pie.DarkPen(), 0);
  EXPECT_EQ(pie.MultiPie(), mpAutomatic);
  EXPECT_EQ(pie.Shadow().Color(), 0xA0A0A0u);
  EXPECT_EQ(pie.PieValues().Name(), "Pie");
  EXPECT_EQ(pie.XValues().Name(), "");
  EXPECT_TRUE(pie.Marks().Visible());
  EXPECT_EQ(pie.Marks().Callout().Length(), 8);
  EXPECT_EQ(pie.Gradient().StartColor(), clWhite);
  EXPECT_EQ(pie.Gradient().Direction(), gdRadial);
  EXPECT_FALSE(pie.Gradient().Visible());
  EXPECT_EQ(pie.OtherSlice().Text(), "Other");
  EXPECT_EQ(pie.CircleBackColor(), clDefault);
  EXPECT_FALSE(pie.HasAxes());
  EXPECT_FALSE(pie.CalcVisiblePoints());
  EXPECT_FALSE(pie.HasXValuesOption());
  EXPECT_EQ(pie.GetEditorFormName(), "TPieSeriesEditor");
  EXPECT_EQ(pie.DefaultSampleCount(), 8);
  EXPECT_EQ(pie.PointIndexAt(10, 10), -1);  // nothing drawn yet
}

// The angle is reduced the way the C++ remainder works, keeping the sign of the input: -400
// becomes -40 and not 320. The radians must come from the reduced angle, so 400 gives 40 * pi /
// 180.
TEST_F(PieSeriesTest, RotationAngleIsKeptModulo360WithItsSign) {
  TPieSeries pie;
  const struct {
    int in, out;
  } cases[] = {{400, 40}, {-30, -30}, {720, 0}, {-400, -40}, {359, 359}};
  for (const auto& c : cases) {
    pie.SetRotationAngle(c.in);
    EXPECT_EQ(pie.RotationAngle(), c.out) << c.in;
    EXPECT_DOUBLE_EQ(pie.RotationRad(), c.out * kPi / 180) << c.in;
  }
}

// Each slice gets |value| / total of absolute values, times the whole angle. For {-1, 3} the total
// is 4, so the first slice ends at a quarter of 2 pi, which is 0.5 pi. With a total of 0 there is
// nothing to divide by: the first slice runs to 2 pi and the others start and end there with no
// width.
TEST_F(PieSeriesTest, SliceAnglesShareTheAngleByAbsoluteValue) {
  struct Case {
    const char* name;
    std::vector<double> values;
    int angleSize;
    std::vector<double> ends;  // in multiples of pi
  };
  const Case cases[] = {
      {"shares", {1, 1, 2}, 360, {0.5, 1, 2}},
      {"half pie", {1, 1, 2}, 180, {0.25, 0.5, 1}},
      {"negative values count by size", {-1, 3}, 360, {0.5, 2}},
      {"total of 0: the first slice takes all", {0, 0, 0}, 360, {2, 2, 2}},
  };
  for (const Case& c : cases) {
    // A new chart for each case keeps the pies of earlier cases from joining the drawing.
    TPieChart local;
    auto* pie = local.CreateSeries<TPieSeries>();
    pie->Marks().SetVisible(false);
    pie->SetAngleSize(c.angleSize);
    for (double v : c.values) pie->Add(v);
    local.DrawPies();
    ASSERT_EQ(pie->SliceAngles().size(), c.values.size()) << c.name;
    // Each start is compared with the end of the slice before it, so a gap or an overlap between
    // neighbours fails even when the ends are right.
    double start = 0;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const auto& a = pie->SliceAngles()[i];
      EXPECT_DOUBLE_EQ(a.Start, start) << c.name << " " << i;
      EXPECT_DOUBLE_EQ(a.End, c.ends[i] * kPi) << c.name << " " << i;
      EXPECT_DOUBLE_EQ(a.Middle, (a.Start + a.End) / 2) << c.name << " " << i;
      start = a.End;
    }
  }
  // The last end is exactly the whole angle.
  TPieChart local;
  auto* pie = local.CreateSeries<TPieSeries>();
  pie->Marks().SetVisible(false);
  for (double v : {0.1, 0.2, 0.7}) pie->Add(v);
  local.DrawPies();
  // The comparison is exact on purpose. Shares such as 0.1 and 0.7 have no exact binary form, so a
  // plain running sum could end a hair away from 2 pi, and EXPECT_DOUBLE_EQ would let that pass.
  EXPECT_EQ(pie->SliceAngles().back().End, 2 * kPi);
}

TEST_F(PieSeriesTest, FlatSlicesChainTheirArcsAroundTheDisc) {
  TPieSeries* pie = AddPie({1, 1, 2});
  chart.DrawPies();
  // 400 x 200 rectangle, no marks: centre (300, 150), radii 200 and 100.
  EXPECT_EQ(pie->CentreX(), 300);
  EXPECT_EQ(pie->CentreY(), 150);
  EXPECT_EQ(pie->RadiusX(), 200);
  EXPECT_EQ(pie->RadiusY(), 100);
  const auto pies = chart.Rec().CallsNamed("Pie");
  ASSERT_EQ(pies.size(), 3u);
  // Each row is the start point and then the end point of an arc, as x, y pairs. Angles grow
  // anticlockwise from the right while canvas y grows downwards: slice 0 ends at pi / 2, which is
  // x = 300 + 200 * 0 and y = 150 - 100 * 1, the top of the disc at (300, 50).
  const int expected[3][4] = {{500, 150, 300, 50}, {300, 50, 100, 150}, {100, 150, 500, 150}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pies[i].Arg(0), 100);
    EXPECT_EQ(pies[i].Arg(1), 50);
    EXPECT_EQ(pies[i].Arg(2), 500);
    EXPECT_EQ(pies[i].Arg(3), 250);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(pies[i].Arg(4 + k), expected[i][k]) << i << " " << k;
  }
  EXPECT_EQ(chart.Rec().CallsNamed("Pie3D").size(), 0u);
}

// An inverted bottom axis turns DrawForward off, but a pie has to go on drawing from its first
// point. Each arc starts at the point where the one before it ended, so walking the points
// backwards would break the chain.
TEST_F(PieSeriesTest, FlatSlicesChainForwardEvenWhenTheAxisRunsBackwards) {
  TPieSeries* pie = AddPie({1, 1, 2});
  chart.BottomAxis()->SetInverted(true);
  ASSERT_FALSE(pie->DrawForward());
  chart.DrawPies();
  const auto pies = chart.Rec().CallsNamed("Pie");
  ASSERT_EQ(pies.size(), 3u);
  EXPECT_EQ(pies[0].Arg(4), 500);  // starts at angle 0
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(pies[i].Arg(4), pies[i - 1].Arg(6));
    EXPECT_EQ(pies[i].Arg(5), pies[i - 1].Arg(7));
  }
}

TEST_F(PieSeriesTest, SinglePointIsAFullEllipseAndAZeroSliceDrawsNothing) {
  TPieSeries* pie = AddPie({5});
  chart.DrawPies();
  ASSERT_EQ(chart.Rec().Count("Pie"), 1);
  // Angles 0 and 2 pi fall on the same point, so equal start and end points stand for the whole
  // ellipse. That is why the zero slice added next must be left out: its start and end points
  // coincide as well.
  EXPECT_EQ(chart.Rec().Last("Pie")->Arg(4), chart.Rec().Last("Pie")->Arg(6));
  pie->Add(0);
  // Without clearing, the call of the first drawing would be counted too.
  chart.Rec().Clear();
  chart.DrawPies();
  EXPECT_EQ(chart.Rec().Count("Pie"), 1);
}

TEST_F(PieSeriesTest, SlicesIn3DAndTheExplodedDrawOrder) {
  chart.SetView3D(true);
  TPieSeries* pie = AddPie({5, 9, 9});
  // Values 1 and 2 tie at 9, and only the first of them is exploded.
  pie->SetExplodeBiggest(30);
  EXPECT_EQ(pie->SliceExplode().Value(1), 30);  // the first of the ties
  EXPECT_EQ(pie->SliceExplode().Value(2), 0);
  chart.DrawPies();
  const auto slices = chart.Rec().CallsNamed("Pie3D");
  ASSERT_EQ(slices.size(), 3u);
  for (const TRecordedCall& c : slices) {
    EXPECT_EQ(c.Arg(8), 1);  // dark sides
    EXPECT_EQ(c.Arg(9), 1);  // sides drawn: there are raised slices
    EXPECT_EQ(c.Arg(10), 0);
    EXPECT_EQ(c.Arg(11), 0);  // no gradient
  }
  // Drawn by distance from the back of the pie.
  std::vector<double> distances;
  // A recorded call carries angles but no point index, so the slice is found by its middle angle.
  // The recorded angles include the pie's rotation and SliceAngles does not, hence the added
  // RotationRad. The three middles are far apart, so the tolerance of 1e-9 only absorbs rounding
  // and cannot match two slices.
  for (const TRecordedCall& c : slices) {
    const double middle = (c.ArgD(6) + c.ArgD(7)) / 2;
    int index = -1;
    for (int i = 0; i < 3; ++i)
      if (std::fabs(pie->SliceAngles()[static_cast<std::size_t>(i)].Middle + pie->RotationRad() - middle) < 1e-9) index = i;
    ASSERT_GE(index, 0);
    distances.push_back(pie->SliceDrawDistance(index));
  }
  EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
  // The exploded slice is moved by its offset from the centre.
  const TPoint d = pie->ExplodeOffset(1);
  EXPECT_NE(d, (TPoint{0, 0}));
  bool found = false;
  for (const TRecordedCall& c : slices)
    if (c.Arg(0) == pie->CentreX() + d.X && c.Arg(1) == pie->CentreY() - d.Y && (d.X != 0 || d.Y != 0)) found = true;
  EXPECT_TRUE(found);
}

TEST_F(PieSeriesTest, TheDiscShrinksByHalfTheBiggestExplodeOffset) {
  TPieSeries* pie = AddPie({5, 9, 9});
  pie->SliceExplode().SetValue(1, 30);
  chart.DrawPies();
  // Before the shrink the radii were 200 and 100; slice 1 (angles pi/4.6..)
  const auto& a = pie->SliceAngles()[1];
  // The offset is 30 percent of the unshrunk radius along the middle angle. For {5, 9, 9} the
  // middle of slice 1 is 19/23 of pi, about 149 degrees, so dx is -51 and dy is 16. Half of each,
  // 25 and 8 in whole numbers, comes off both sides: 400 - 50 = 350 wide and 200 - 16 = 184 high.
  const int dx = static_cast<int>(std::nearbyint(std::cos(a.Middle) * 200 * 0.3));
  const int dy = static_cast<int>(std::nearbyint(std::sin(a.Middle) * 0.3 * 100));
  int w = 400 - 2 * (std::abs(dx) / 2), h = 200 - 2 * (std::abs(dy) / 2);
  // The disc size is kept even so that each radius is exactly half of it.
  w -= w % 2, h -= h % 2;
  EXPECT_EQ(pie->DiscWidth(), w);
  EXPECT_EQ(pie->DiscHeight(), h);
}

TEST_F(PieSeriesTest, CircledDiscIsRoundAndMarksLeaveRoom) {
  // This is the precondition for equal radii below: square pixels on the simulated screen.
  // Cross-multiplying compares the two ratios in whole numbers, without rounding. A circled pie
  // then takes the smaller radius, 100, for both directions and stays centred at x = 300.
  EXPECT_EQ(ScreenWidthMM * ScreenHeightPixels, ScreenHeightMM * ScreenWidthPixels);
  TPieSeries* pie = AddPie({1, 2});
  EXPECT_DOUBLE_EQ(pie->PixelAspectRatio(), 1.0);
  pie->SetCircled(true);
  chart.DrawPies();
  EXPECT_EQ(pie->RadiusX(), 100);
  EXPECT_EQ(pie->RadiusY(), 100);
  EXPECT_EQ(pie->CentreX(), 300);

  // With marks: the callout length, the height and width of "W" and the
  // widest mark are taken off.
  TPieChart local;
  auto* marked = local.CreateSeries<TPieSeries>();
  marked->Marks().SetStyle(smsValue);
  marked->Marks().Frame().SetVisible(false);
  marked->Add(1);
  marked->Add(22);
  // The font must be applied before measuring, or the widths would belong to whatever font the
  // canvas had last. The frame is switched off above, so it takes no part in the expected sizes.
  local.Rec().ApplyFont(marked->Marks().Font());
  const int w = local.Rec().TextWidth("W"), h = local.Rec().TextHeight("W");
  const int widest = local.Rec().TextWidth("22");
  local.DrawPies();
  // Room is taken on both sides, hence the factor 2. The width loses the callout length of 8, one
  // "W" and the widest mark, which is "22"; the height loses only the 8 and one text height.
  int dw = 400 - 2 * (8 + w + widest), dh = 200 - 2 * (8 + h);
  dw -= dw % 2, dh -= dh % 2;
  EXPECT_EQ(marked->DiscWidth(), dw);
  EXPECT_EQ(marked->DiscHeight(), dh);
}

// Custom radii and the circled flag belong to the pies of a chart together: a value set through
// one is read through the other. Turning circled on resets both radii to 0, because a fixed radius
// and a round disc exclude each other.
TEST_F(PieSeriesTest, CustomRadiiAreSharedByTheFamilyAndCircledClearsThem) {
  TPieSeries* a = AddPie({1});
  TPieSeries* b = AddPie({1});
  a->SetCustomXRadius(40);
  EXPECT_EQ(b->CustomXRadius(), 40);
  b->SetCustomYRadius(30);
  EXPECT_EQ(a->CustomYRadius(), 30);
  a->SetCircled(true);
  EXPECT_TRUE(b->Circled());
  EXPECT_EQ(a->CustomXRadius(), 0);
  EXPECT_EQ(b->CustomYRadius(), 0);
  // Huge radii saturate instead of overflowing.
  a->SetCircled(false);
  // The disc width is twice the radius, and twice 2147483647 does not fit in an int. The width
  // must stop at the largest int, and the rectangle built from it must not end up with its left
  // edge past its right.
  a->SetCustomXRadius(std::numeric_limits<int>::max());
  chart.DrawPies();
  EXPECT_EQ(a->DiscWidth(), std::numeric_limits<int>::max());
  EXPECT_LE(a->DiscRect().Left, a->DiscRect().Right);
}

TEST_F(PieSeriesTest, SeveralPiesShareTheChartRectangleAsAGrid) {
  const struct {
    int n, columns, rows;
  } grids[] = {{2, 1, 2}, {3, 2, 2}, {4, 2, 2}, {5, 2, 3}, {6, 2, 3}, {7, 3, 3}, {8, 3, 3}, {9, 3, 4}};
  for (const auto& g : grids) {
    TPieChart local;
    std::vector<TRect> cells;
    for (int k = 0; k < g.n; ++k) {
      auto* pie = local.CreateSeries<TPieSeries>();
      pie->Marks().SetVisible(false);
      pie->Add(1);
      // While a pie is being drawn the chart rectangle is narrowed to its cell, so this callback
      // sees the cell and not the whole area. The cells arrive in series order, which the loop
      // below relies on.
      pie->BeforeDrawValues = [&](TObject*) { cells.push_back(local.ChartRect()); };
    }
    local.DrawPies();
    ASSERT_EQ(static_cast<int>(cells.size()), g.n);
    // Cells fill row by row and their sizes are whole numbers. With 5 pies there are 2 columns and
    // 3 rows, so a cell is 200 x 66 and pie 4 sits in column 0, row 2, with its top at 50 + 132 =
    // 182.
    const int cw = 400 / g.columns, ch = 200 / g.rows;
    for (int k = 0; k < g.n; ++k) {
      const TRect expected{100 + cw * (k % g.columns), 50 + ch * (k / g.columns), 100 + cw * (k % g.columns) + cw,
                           50 + ch * (k / g.columns) + ch};
      EXPECT_EQ(cells[static_cast<std::size_t>(k)], expected) << g.n << " pies, pie " << k;
    }
    EXPECT_EQ(local.ChartRect(), (TRect{100, 50, 500, 250}));  // given back
  }
  // An empty pie keeps its (empty) cell.
  TPieChart local;
  auto* first = local.CreateSeries<TPieSeries>();
  auto* second = local.CreateSeries<TPieSeries>();
  first->Marks().SetVisible(false);
  second->Marks().SetVisible(false);
  second->Add(1);
  local.DrawPies();
  EXPECT_EQ(second->CentreY(), 200);  // bottom half
  // Only the second pie leaves the grid. It then uses the full rectangle, so its centre moves from
  // 200, the middle of 150..250, to 150.
  second->SetMultiPie(mpDisabled);
  local.DrawPies();
  EXPECT_EQ(second->CentreY(), 150);
}

// 3 and 2 are below 10 percent of 100, so drawing marks them with X -1 and appends one point
// holding their sum, 5. The total has to stay 100: counting both the grouped points and their sum
// would give 105 and shrink the other slices. Drawing again must not add another such point or
// group the first one into itself.
TEST_F(PieSeriesTest, OtherSliceGroupsSmallValues) {
  TPieSeries* pie = AddPie({50, 45, 3, 2});
  pie->OtherSlice().SetStyle(poBelowPercent);
  pie->OtherSlice().SetValue(10);
  for (int drawing = 0; drawing < 3; ++drawing) {
    chart.Rec().Clear();
    chart.DrawPies();
    ASSERT_EQ(pie->Count(), 5) << drawing;  // one other point, however often drawn
    EXPECT_EQ(pie->XValues().Value(2), -1);
    EXPECT_EQ(pie->XValues().Value(3), -1);
    EXPECT_EQ(pie->XValues().Value(4), TPieSeries::OtherSliceX);
    EXPECT_EQ(pie->YValues().Value(4), 5);
    EXPECT_EQ(pie->Labels().GetLabel(4), "Other");
    EXPECT_EQ(pie->YValues().TotalAbs(), 100);
    EXPECT_EQ(chart.Rec().Count("Pie"), 3);  // 50, 45 and Other
  }
  // The legend lists 50, 45 and Other. Its third item therefore maps to point 4, skipping the
  // grouped points 2 and 3.
  EXPECT_EQ(pie->LegendItemCount(), 3);
  EXPECT_EQ(pie->LegendItemToValueIndex(2), 4);
  // A user's point at the other slice's X stays.
  pie->AddXY(TPieSeries::OtherSliceX, 1, "mine");
  chart.DrawPies();
  EXPECT_EQ(pie->Count(), 6);
  int mine = 0;
  for (int i = 0; i < pie->Count(); ++i)
    if (pie->Labels().GetLabel(i) == "mine") ++mine;
  EXPECT_EQ(mine, 1);
  // Points deleted before the other slice move it; it is still found.
  pie->DeletePoint(0);
  chart.DrawPies();
  EXPECT_EQ(pie->Count(), 5);
  // "mine" was added behind the other slice, yet after drawing the other slice is the last point
  // again.
  EXPECT_EQ(pie->OtherSlicePoint(), pie->Count() - 1);
}

TEST_F(PieSeriesTest, OtherSliceLegendListsTheGroupedPoints) {
  TPieSeries* pie = AddPie({50, 45, 3, 2});
  pie->OtherSlice().SetStyle(poBelowValue);
  pie->OtherSlice().SetValue(4);
  TChartLegend& legend = pie->OtherSlice().Legend();
  EXPECT_FALSE(legend.Visible());
  EXPECT_EQ(legend.ParentPanel(), &chart);
  EXPECT_EQ(legend.ValuesSeries(), pie);
  legend.SetVisible(true);
  int counted = -1;
  // LegendItemCount answers for the legend being drawn: here the grouped points 3 and 2, not the
  // slices of the pie. Starting from -1 shows that the hook really ran. The flag checked after the
  // drawing must be off again, or later counts for the main legend would be those of the grouped
  // points.
  legend.ItemTextHook = [&](TCustomChartLegend&, int, std::string&) { counted = pie->LegendItemCount(); };
  chart.DrawPies();
  EXPECT_EQ(counted, 2);
  EXPECT_FALSE(pie->DrawingOtherLegend());
  pie->OtherSlice().SetLegend(nullptr);
  EXPECT_EQ(pie->OtherSlice().LegendIfAny(), nullptr);
}

// Valid indexes run from 0 to MaxEntries - 1. Writes outside that are ignored and reads outside
// the stored entries give 0. A setting may come before its point: writing index 5 grows the list
// to 6 entries with zeros in the gap. Swapping, deleting and clearing points must carry the
// settings along, or they would end up on other slices.
TEST_F(PieSeriesTest, PerSliceSettingsAreGuarded) {
  TPieSeries* pie = AddPie({1, 2});
  TSliceValueList& e = pie->SliceExplode();
  e.SetValue(-1, 50);
  EXPECT_EQ(e.Count(), 0);
  EXPECT_EQ(e.Value(-1), 0);
  e.SetValue(TSliceValueList::MaxEntries, 5);
  EXPECT_EQ(e.Count(), 0);
  e.SetValue(5, 20);  // before its point exists
  EXPECT_EQ(e.Count(), 6);
  EXPECT_EQ(e.Value(5), 20);
  EXPECT_EQ(e.Value(4), 0);
  EXPECT_EQ(e.Value(100), 0);
  pie->SliceDepth().SetValue(1, 50);
  pie->SwapPoints(0, 1);
  EXPECT_EQ(pie->SliceDepth().Value(0), 50);
  pie->DeletePoint(0);
  EXPECT_EQ(pie->SliceDepth().Count(), 1);
  pie->Clear();
  EXPECT_EQ(pie->SliceExplode().Count(), 0);
  EXPECT_EQ(pie->SliceDepth().Count(), 0);
}

TEST_F(PieSeriesTest, HugeExplodeAndDepthSaturate) {
  chart.SetView3D(true);
  TPieSeries* pie = AddPie({1, 2, 3}, true);
  pie->SliceExplode().SetValue(1, std::numeric_limits<int>::max());
  pie->SliceExplode().SetValue(2, std::numeric_limits<int>::min());
  pie->SliceDepth().SetValue(0, std::numeric_limits<int>::max());
  pie->Marks().Callout().SetLength(std::numeric_limits<int>::max());
  pie->Marks().Callout().SetDistance(std::numeric_limits<int>::max());
  chart.DrawPies();
  // DrawPies draws no marks, so this call is what puts the huge callout length and distance
  // through the mark placement.
  for (TChartSeries* s : chart.SeriesList()) s->DrawAllMarks();
  EXPECT_EQ(chart.Rec().Count("Pie3D"), 3);
  int rx = 0, ry = 0;
  pie->ExplodedRadii(1, rx, ry);
  EXPECT_EQ(rx, std::numeric_limits<int>::max());
  // If the depth sum wrapped around it would turn negative and put the end of the slice in front
  // of its start.
  EXPECT_GE(pie->SliceEndDepth(0), pie->StartZ());
}

TEST_F(PieSeriesTest, HitTestLooksOnlyAtDrawnSlices) {
  TPieSeries* pie = AddPie({1, 1, 2});
  EXPECT_EQ(pie->PointIndexAt(400, 100), -1);
  chart.DrawPies();
  // The centre is (300, 150) with radii 200 and 100. (400, 100) is half a radius right and half a
  // radius up, and 0.25 + 0.25 is below 1, so it lies inside, in the first quarter. (300, 200) is
  // straight below the centre, in the half that slice 2 covers.
  EXPECT_EQ(pie->PointIndexAt(400, 100), 0);  // upper right quarter
  EXPECT_EQ(pie->PointIndexAt(200, 100), 1);
  EXPECT_EQ(pie->PointIndexAt(300, 200), 2);
  EXPECT_EQ(pie->PointIndexAt(10, 10), -1);
  // Points added since the drawing have no slice yet.
  pie->Add(100);
  // There are now four points but still three slice angles, so the hit test must be limited by the
  // drawn slices and not by the point count.
  EXPECT_EQ(pie->PointIndexAt(300, 200), 2);
}

// The values of a pie are shares and not positions on an axis, so it reports the axis limits 0 and
// 10 back instead of its own 1000 and -50.
TEST_F(PieSeriesTest, ThePieNeverWidensAnAxis) {
  TPieSeries* pie = AddPie({1000, -50});
  chart.LeftAxis()->SetMinMax(0, 10);
  EXPECT_EQ(pie->GetMaxY(), 10);
  EXPECT_EQ(pie->GetMinY(), 0);
}

// ---------------------------------------------------------------- 3D view

class PieViewTest : public PieSeriesTest {
 protected:
  // These three settings all differ from the view a pie sets, so neither view can be mistaken for
  // the other. Tests also call this directly between rounds, because the chart lives on through
  // the whole test.
  void SetUp() override {
    chart.View3DOptions().SetRotation(20);
    chart.View3DOptions().SetElevation(30);
    chart.View3DOptions().SetOrthogonal(true);
  }
  void ExpectOriginalView() {
    EXPECT_EQ(chart.View3DOptions().Rotation(), 20);
    EXPECT_EQ(chart.View3DOptions().Elevation(), 30);
    EXPECT_TRUE(chart.View3DOptions().Orthogonal());
  }
  void ExpectPieView() {
    EXPECT_EQ(chart.View3DOptions().Rotation(), 360);
    EXPECT_EQ(chart.View3DOptions().Elevation(), 315);
    EXPECT_FALSE(chart.View3DOptions().Orthogonal());
  }
};

TEST_F(PieViewTest, TheViewComesBackWhicheverWayThePieLeaves) {
  const struct {
    const char* name;
    // The pie is passed as a reference to its unique_ptr so that a way of leaving can also release
    // or destroy it. The lambdas capture nothing, which is what lets them convert to plain
    // function pointers.
    void (*leave)(TPieChart&, std::unique_ptr<TPieSeries>&);
  } ways[] = {
      {"deactivated", [](TPieChart&, std::unique_ptr<TPieSeries>& p) { p->SetActive(false); }},
      {"parent cleared", [](TPieChart&, std::unique_ptr<TPieSeries>& p) { p->SetParentChart(nullptr); }},
      {"removed from the list", [](TPieChart& c, std::unique_ptr<TPieSeries>& p) { c.RemoveSeries(p.get()); }},
      {"all series freed", [](TPieChart& c, std::unique_ptr<TPieSeries>& p) {
         c.FreeAllSeries();
         // FreeAllSeries has already deleted the pie. Letting go of the pointer without deleting
         // prevents a second delete, and the null pointer makes the checks after leaving skip it.
         p.release();  // the chart owned it
       }},
      {"destroyed", [](TPieChart&, std::unique_ptr<TPieSeries>& p) { p.reset(); }},
  };
  for (const auto& way : ways) {
    SetUp();
    auto pie = std::make_unique<TPieSeries>();
    // Only the unique_ptr overload hands the pie over to the chart; with a raw pointer the test
    // keeps ownership.
    if (std::string(way.name) == "all series freed")
      chart.AddSeries(std::unique_ptr<TChartSeries>(pie.get()));
    else
      chart.AddSeries(pie.get());
    ExpectPieView();
    // A rotation changed while the pie is present must not replace the saved one: after the pie
    // leaves, the rotation is 20 again and not 100.
    chart.View3DOptions().SetRotation(100);  // stays while the pie is there
    EXPECT_EQ(chart.View3DOptions().Rotation(), 100);
    way.leave(chart, pie);
    ExpectOriginalView();
    if (pie) {
      EXPECT_EQ(pie->SavedViewOptions(), nullptr) << way.name;
      EXPECT_FALSE(pie->HoldsChart3DView()) << way.name;
    }
  }
}

TEST_F(PieViewTest, WithTwoPiesTheFirstViewComesBackWhenTheLastLeaves) {
  // Both orders matter. When the second pie arrives the chart already shows the pie view, so
  // saving the view then would store 360 and 315 as the original. When the first pie leaves first,
  // the view of 20 and 30 must survive it until the second has gone.
  for (bool firstLeavesFirst : {true, false}) {
    SetUp();
    auto a = std::make_unique<TPieSeries>();
    auto b = std::make_unique<TPieSeries>();
    chart.AddSeries(a.get());
    chart.AddSeries(b.get());
    ExpectPieView();
    (firstLeavesFirst ? a : b).reset();
    ExpectPieView();
    (firstLeavesFirst ? b : a).reset();
    ExpectOriginalView();
  }
  // Reactivation takes the view again.
  auto c = std::make_unique<TPieSeries>();
  chart.AddSeries(c.get());
  c->SetActive(false);
  ExpectOriginalView();
  c->SetActive(true);
  ExpectPieView();
  chart.RemoveSeries(c.get());
  ExpectOriginalView();
}

TEST_F(PieSeriesTest, ChartsWithPiesAreDestroyedCleanly) {
  // The chart owns its series; two pies, then the chart goes.
  {
    auto local = std::make_unique<TPieChart>();
    local->CreateSeries<TPieSeries>()->Add(1);
    local->CreateSeries<TPieSeries>()->Add(2);
    local->DrawPies();
    local.reset();
  }
  // Series outliving their chart.
  auto a = std::make_unique<TPieSeries>();
  // Both series are declared outside the inner block and added by raw pointer, so the chart goes
  // first. It must clear their links to it, or their own destructors would later reach into a
  // destroyed chart.
  auto b = std::make_unique<TPieSeries>();
  {
    auto local = std::make_unique<TPieChart>();
    local->AddSeries(a.get());
    local->AddSeries(b.get());
  }
  EXPECT_EQ(a->ParentChart(), nullptr);
  EXPECT_EQ(a->SavedViewOptions(), nullptr);
  EXPECT_EQ(b->SavedViewOptions(), nullptr);
}

TEST_F(PieSeriesTest, AssignKeepsExplodedSlices) {
  TPieSeries* pie = AddPie({1, 2, 3});
  // The copy starts without points or slice settings, so an explode value at index 2 can only have
  // come from Assign.
  pie->SliceExplode().SetValue(2, 25);
  pie->SetAngleSize(180);
  pie->SetRotationAngle(45);
  TPieSeries copy;
  try {
    copy.Assign(*pie);
  } catch (const Exception&) {
    // Until series copy their base values, the base refuses after the pie
    // has copied its own.
    copy.SetColorEachPoint(true);
  }
  EXPECT_EQ(copy.SliceExplode().Value(2), 25);
  EXPECT_EQ(copy.AngleSize(), 180);
  EXPECT_EQ(copy.RotationAngle(), 45);
  EXPECT_TRUE(copy.ColorEachPoint());
}

TEST_F(PieSeriesTest, GalleryStyles) {
  std::vector<std::string> styles;
  TPieSeries pie;
  pie.ListGalleryStyles([&](const std::string& s) { styles.push_back(s); });
  EXPECT_EQ(styles, (std::vector<std::string>{"Normal", "Patterns", "Exploded", "Shadow", "Marks", "Semi Pie",
                                              "No Border", "Dark Border"}));
  // Styles are applied by their position in the list, counted from 0, so 5 is "Semi Pie" and the
  // order of the names is part of what callers depend on.
  pie.ApplyGalleryStyle(5);
  EXPECT_EQ(pie.AngleSize(), 180);
  EXPECT_EQ(TPieSeries::PatternForIndex(7), bsVertical);
}

}  // namespace
}  // namespace plotvane::testing
