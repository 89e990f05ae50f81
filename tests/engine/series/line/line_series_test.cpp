// Line, point and area series on the recording canvas: the order of
// segments, stairs, gaps and pointers; the segment in from the edge;
// stacking; 3D bands and depth slots; the shadow and outline passes.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Series.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// The ranged chart with X 0..4 (100 pixels a unit) and Y 0..10 (20).
class TLineChart : public TRangedChart {
 public:
  void Ranges(double XMin = 0, double XMax = 4, double YMin = 0, double YMax = 10, bool XInverted = false) {
    Range(BottomAxis(), XMin, XMax, XInverted);
    Range(LeftAxis(), YMin, YMax);
  }
  // The steps of a drawing that come before the points.
  void Layout() {
    if (View3D()) {
      CalcSize3D();
      CalcSeriesZOrder();
      CalcSeriesZPositions();
    }
    for (TChartSeries* s : SeriesList()) s->PrepareToDraw();
    for (TChartSeries* s : SeriesList()) {
      s->CalcVisibleRange();
      s->DoBeforeDrawValues();
    }
  }
  TRecordingCanvas& Recording() { return static_cast<TRecordingCanvas&>(Canvas()); }
  // Draws each series' points and answers the calls named in Names.
  std::vector<TRecordedCall> DrawCalls(std::initializer_list<std::string_view> Names) {
    Layout();
    Recording().Clear();
    for (TChartSeries* s : SeriesList()) s->DrawVisibleValues();
    std::vector<TRecordedCall> out;
    for (const TRecordedCall& c : Recording().Calls())
      for (std::string_view n : Names)
        if (c.Name == n) out.push_back(c);
    return out;
  }
};

std::string Describe(const std::vector<TRecordedCall>& Calls) {
  std::string s;
  for (const TRecordedCall& c : Calls) {
    s += c.Name + "(";
    if (c.Name != "Polyline")
      for (std::size_t i = 0; i < c.Args.size(); ++i) s += (i ? "," : "") + std::to_string(c.Arg(i));
    else
      for (std::size_t i = 0; i < c.Points.size(); ++i)
        s += (i ? "," : "") + std::to_string(c.Points[i].X) + " " + std::to_string(c.Points[i].Y);
    s += ") ";
  }
  return s;
}

// The line segments drawn, whether one by one or joined in a polyline, with
// the pen of each.
struct TSegment {
  TPoint From, To;
  TPenState Pen;
};
std::vector<TSegment> Segments(const std::vector<TRecordedCall>& Calls) {
  std::vector<TSegment> out;
  for (const TRecordedCall& c : Calls) {
    if (c.Name == "DrawLine") out.push_back({{c.Arg(0), c.Arg(1)}, {c.Arg(2), c.Arg(3)}, c.Pen});
    if (c.Name == "Polyline")
      for (std::size_t i = 1; i < c.Points.size(); ++i) out.push_back({c.Points[i - 1], c.Points[i], c.Pen});
  }
  return out;
}

class LineSeriesTest : public SeriesTest {
 protected:
  template <class T = TLineSeries>
  T* Add(TLineChart& Chart, std::initializer_list<double> Values) {
    auto* s = Chart.CreateSeries<T>();
    s->Marks().SetVisible(false);
    for (double v : Values) {
      if (std::isnan(v)) s->AddNullPoint();
      else s->Add(v);
    }
    return s;
  }
};

const double kNull = std::nan("");

TEST_F(LineSeriesTest, SegmentsGapsStairsAndPointersInOrder) {
  struct TCase {
    const char* name;
    bool stairs, inverted;
    std::string expected;
    int penWidth = 2;
  };
  // Points 2, 4, null, 6, 8 at X 0..4: pixels (100,210) (200,170), the
  // gap, (400,130) (500,90). Pointers of size 4 are rectangles.
  const TCase cases[] = {
      {"flat-ended lines", false, false,
       "DrawLine(100,210,200,170) Rectangle(96,206,105,215) Rectangle(196,166,205,175) "
       "DrawLine(400,130,500,90) Rectangle(396,126,405,135) Rectangle(496,86,505,95) "},
      {"stairs", true, false,
       "HorizontalLine(100,200,210) LineTo(200,170) Rectangle(96,206,105,215) Rectangle(196,166,205,175) "
       "HorizontalLine(400,500,130) LineTo(500,90) Rectangle(396,126,405,135) Rectangle(496,86,505,95) "},
      {"inverted stairs", true, true,
       "VerticalLine(100,210,170) LineTo(200,170) Rectangle(96,206,105,215) Rectangle(196,166,205,175) "
       "VerticalLine(400,130,90) LineTo(500,90) Rectangle(396,126,405,135) Rectangle(496,86,505,95) "},
      // A thin solid pen joins segments into polylines; the pointers still
      // come after both segments that meet at them, so here each run is one
      // segment.
      {"thin lines", false, false,
       "Polyline(100 210,200 170) Rectangle(96,206,105,215) Rectangle(196,166,205,175) "
       "Polyline(400 130,500 90) Rectangle(396,126,405,135) Rectangle(496,86,505,95) ",
       1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLineChart chart;
    TLineSeries* s = Add(chart, {2, 4, kNull, 6, 8});
    s->Pointer().SetVisible(true);
    s->SetStairs(c.stairs);
    s->SetInvertedStairs(c.inverted);
    s->LinePen().SetWidth(c.penWidth);
    s->LinePen().SetEndStyle(esFlat);
    chart.Ranges();
    EXPECT_EQ(Describe(chart.DrawCalls({"DrawLine", "Polyline", "HorizontalLine", "VerticalLine", "LineTo", "Rectangle"})),
              c.expected);
  }
}

TEST_F(LineSeriesTest, ThinLinesJoinIntoRunsBrokenByGapsAndColours) {
  TLineChart chart;
  TLineSeries* s = Add(chart, {2, 4, 6, kNull, 6, 8, 5});
  chart.Ranges(0, 6);
  // 400 pixels over 6 units: X = 100 + i * 400 / 6.
  EXPECT_EQ(Describe(chart.DrawCalls({"DrawLine", "Polyline"})),
            "Polyline(100 210,167 170,233 130) Polyline(367 130,433 90,500 150) ");
  // Each point in its own colour: a run per colour.
  s->SetColorEachPoint(true);
  const auto calls = chart.DrawCalls({"DrawLine", "Polyline"});
  EXPECT_EQ(calls.size(), 4u) << Describe(calls);
  // A dotted pen, and a wide one with flat ends, draw segment by segment;
  // a wide one with round ends joins.
  s->SetColorEachPoint(false);
  s->LinePen().SetStyle(psDot);
  EXPECT_EQ(chart.DrawCalls({"Polyline"}).size(), 0u);
  EXPECT_EQ(chart.DrawCalls({"DrawLine"}).size(), 4u);
  s->LinePen().SetStyle(psSolid);
  s->LinePen().SetWidth(5);
  s->LinePen().SetEndStyle(esFlat);
  EXPECT_EQ(chart.DrawCalls({"DrawLine"}).size(), 4u);
  s->LinePen().SetEndStyle(esRound);
  EXPECT_EQ(chart.DrawCalls({"Polyline"}).size(), 2u);
}

TEST_F(LineSeriesTest, PointerStyleEventGetsThePointDrawnBeforeInBothDirections) {
  for (bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "backwards" : "forwards");
    TLineChart chart;
    TLineSeries* s = Add(chart, {2, 4, kNull, 6, 8});
    s->Pointer().SetVisible(true);
    std::vector<int> indices;
    s->OnGetPointerStyle = [&](TChartSeries*, int Index) {
      indices.push_back(Index);
      return psRectangle;
    };
    chart.Ranges(0, 4, 0, 10, backwards);
    const auto rects = chart.DrawCalls({"Rectangle"});
    // No pointer for the null point; each pointer sits on its own point.
    EXPECT_EQ(indices, backwards ? std::vector<int>({4, 3, 1, 0}) : std::vector<int>({0, 1, 3, 4}));
    ASSERT_EQ(rects.size(), 4u);
    for (std::size_t k = 0; k < rects.size(); ++k) {
      const int i = indices[k];
      EXPECT_EQ(rects[k].Arg(0) + 4, s->XScreenPos(i)) << "pointer " << k;
    }
  }
}

TEST_F(LineSeriesTest, PointSeriesDrawsPointersOnly) {
  TLineChart chart;
  Add<TPointSeries>(chart, {2, 4, 6});
  chart.Ranges();
  const auto calls = chart.DrawCalls({"DrawLine", "LineTo", "Rectangle", "Polygon"});
  EXPECT_EQ(Describe(calls), "Rectangle(96,206,105,215) Rectangle(196,166,205,175) Rectangle(296,126,305,135) ");
}

// The first visible point is not point 0: the line comes in from the
// chart's left edge at the value between the point before and the first
// visible one.
TEST_F(LineSeriesTest, EntrySegmentFromTheEdge) {
  struct TCase {
    const char* name;
    bool logarithmic;
    bool stacked;
    std::vector<double> below;   // a stacked series under the checked one
    std::vector<double> values;
    double expectedValue;        // at X = 2.5 (the left edge)
  };
  const TCase cases[] = {
      {"linear", false, false, {}, {1, 1, 4, 8, 8}, 6},
      // ln 2 and ln 8: the geometric mean 4.
      {"logarithmic", true, false, {}, {1, 1, 2, 8, 8}, 4},
      // A value of 0 has no logarithm: linear, not a NaN.
      {"logarithmic through zero", true, false, {}, {1, 1, 0, 8, 8}, 4},
      // The stacked values 1+4 and 3+8 are where the points are: 8.
      {"stacked", false, true, {1, 1, 1, 3, 3}, {1, 1, 4, 8, 8}, 8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLineChart chart;
    TLineSeries* under = nullptr;
    if (!c.below.empty()) {
      under = chart.CreateSeries<TLineSeries>();
      for (double v : c.below) under->Add(v);
    }
    auto* s = chart.CreateSeries<TLineSeries>();
    for (double v : c.values) s->Add(v);
    if (c.stacked) s->SetStacked(cssStack);
    chart.LeftAxis()->SetLogarithmic(c.logarithmic);
    chart.Ranges(2.5, 4, c.logarithmic ? 1 : 0, 16);
    chart.Layout();
    ASSERT_EQ(s->FirstVisibleIndex(), 3);
    chart.Recording().Clear();
    s->DrawVisibleValues();
    const auto lines = Segments(chart.Recording().Calls());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].From, (TPoint{100, chart.LeftAxis()->ValueToPixel(c.expectedValue)}));
    EXPECT_EQ(lines[0].To, (TPoint{s->XScreenPos(3), s->YScreenPos(3)}));
  }
}

TEST_F(LineSeriesTest, StackedPositionsAndOrigins) {
  struct TCase {
    const char* name;
    TMultiArea mode;
    double a, b;
    double top, origin;  // values of the second series' top and origin
  };
  const TCase cases[] = {
      {"stacked", maStacked, 10, 20, 30, 10},
      {"stacked 100", maStacked100, 10, 20, 100, 100.0 / 3},
      {"negative apart", maStacked, 10, -20, -20, 0},
      {"none", maNone, 10, 20, 20, kNull},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TLineChart chart;
    auto* first = Add<TAreaSeries>(chart, {c.a});
    auto* second = Add<TAreaSeries>(chart, {c.b});
    first->SetMultiArea(c.mode);
    EXPECT_EQ(second->MultiArea(), c.mode);
    chart.Ranges(0, 4, -40, 120);
    chart.Layout();
    EXPECT_EQ(second->YScreenPos(0), chart.LeftAxis()->ValueToPixel(c.top));
    const int origin = std::isnan(c.origin) ? chart.LeftAxis()->EndPixel() : chart.LeftAxis()->ValueToPixel(c.origin);
    EXPECT_EQ(second->GetOriginPos(0), origin);
  }
  // A stack of zeros puts the point on the axis' end.
  TLineChart chart;
  auto* first = Add<TAreaSeries>(chart, {0});
  auto* second = Add<TAreaSeries>(chart, {0});
  first->SetMultiArea(maStacked100);
  chart.Ranges(0, 4, 0, 100);
  chart.Layout();
  EXPECT_EQ(second->YScreenPos(0), chart.LeftAxis()->EndPixel());
  EXPECT_EQ(second->GetMaxY(), 100);
  EXPECT_EQ(second->GetMinY(), 0);
}

TEST_F(LineSeriesTest, StackedRangeAndSharingInTheFamily) {
  TLineChart chart;
  auto* a = Add(chart, {1, 5, 2});
  auto* b = Add(chart, {2, 1, -3});
  auto* c = Add(chart, {4, 4, 4});
  auto* area = Add<TAreaSeries>(chart, {1});
  b->SetStacked(cssStack);
  // The setter gives the value to its family only, and ends.
  EXPECT_EQ(a->Stacked(), cssStack);
  EXPECT_EQ(c->Stacked(), cssStack);
  EXPECT_EQ(area->Stacked(), cssNone);
  // c: 1+2+4 = 7, 5+1+4 = 10, 2+4 = 6 (the negative -3 is not under it).
  EXPECT_EQ(c->GetMaxY(), 10);
  EXPECT_EQ(b->GetMinY(), -3);
  chart.Ranges(0, 4, -5, 15);
  chart.Layout();
  EXPECT_EQ(c->YScreenPos(1), chart.LeftAxis()->ValueToPixel(10));
  chart.DrawCalls({});
  // Changing a point after a drawing is seen at once.
  a->YValues().SetValue(1, 0);
  EXPECT_EQ(c->StackSum(1, false), 1);
}

TEST_F(LineSeriesTest, AreaSegmentsFillToTheOrigin) {
  TLineChart chart;
  Add<TAreaSeries>(chart, {2, 4});
  chart.Ranges();
  const auto calls = chart.DrawCalls({"Polygon", "Line3D"});
  ASSERT_EQ(calls.size(), 2u) << Describe(calls);
  EXPECT_EQ(calls[0].Points, (std::vector<TPoint>{{100, 250}, {100, 210}, {200, 170}, {200, 250}}));
  EXPECT_EQ(Describe({calls[1]}), "Line3D(100,210,200,170,0) ");
}

// Stacked series in 3D share their family's depth slot; the first of the
// family takes a slot of its own, so every slot is inside the 3D box.
TEST_F(LineSeriesTest, DepthSlotsOfStackedSeries) {
  TLineChart chart;
  chart.SetView3D(true);
  auto* line = Add(chart, {1, 2});
  auto* a1 = Add<TAreaSeries>(chart, {1, 2});
  auto* a2 = Add<TAreaSeries>(chart, {1, 2});
  auto* a3 = Add<TAreaSeries>(chart, {1, 2});
  a1->SetMultiArea(maStacked);
  chart.Ranges();
  chart.Layout();
  EXPECT_EQ(chart.LastDepthSlot(), 1);
  EXPECT_EQ(a2->EffectiveZOrder(), a1->EffectiveZOrder());
  EXPECT_EQ(a3->EffectiveZOrder(), a1->EffectiveZOrder());
  EXPECT_NE(line->EffectiveZOrder(), a1->EffectiveZOrder());
  for (TChartSeries* s : chart.SeriesList()) {
    EXPECT_GE(s->EffectiveZOrder(), 0);
    EXPECT_LE(s->EndZ(), chart.SeriesDepth() * 2);
  }
}

TEST_F(LineSeriesTest, BandsIn3D) {
  TLineChart chart;
  chart.SetView3D(true);
  TLineSeries* s = Add(chart, {2, 8, 6});
  s->SetSeriesColor(0x808080);
  s->SetLineHeight(5);
  chart.Ranges();
  const auto calls = chart.DrawCalls({"PlaneTwoDepths", "PlaneAlongDepth", "RectangleAtX"});
  const int z0 = s->StartZ(), z1 = s->EndZ();
  ASSERT_GT(z1, z0);
  // Rising more steeply than the depth direction: the underside shows,
  // darkened. Falling: the top, in the series colour.
  ASSERT_EQ(calls.size(), 5u) << Describe(calls);
  EXPECT_EQ(calls[0].Name, "PlaneTwoDepths");
  EXPECT_EQ(calls[0].Points, (std::vector<TPoint>{{200, 90}, {100, 210}, {100, 215}, {200, 95}}));
  EXPECT_EQ(calls[1].Name, "PlaneAlongDepth");
  EXPECT_EQ(calls[1].Points, (std::vector<TPoint>{{200, 95}, {100, 215}}));
  EXPECT_EQ(calls[1].Brush.Color, 0x404040u);
  EXPECT_EQ(calls[3].Name, "RectangleAtX");  // the end face at the last point
  EXPECT_EQ(Describe({calls[3]}), "RectangleAtX(300," + std::to_string(130) + ",135," + std::to_string(z0) + "," +
                                      std::to_string(z1) + ") ");
  EXPECT_EQ(calls[4].Points, (std::vector<TPoint>{{300, 130}, {200, 90}}));
  EXPECT_EQ(calls[4].Brush.Color, 0x808080u);
}

TEST_F(LineSeriesTest, HugeLineHeightSaturates) {
  TLineChart chart;
  chart.SetView3D(true);
  TLineSeries* s = Add(chart, {2, 8});
  s->SetLineHeight(INT_MAX);
  chart.Ranges();
  int top = 0, bottom = 0;
  s->ExtraVertMargins(top, bottom);
  EXPECT_EQ(bottom, INT_MAX);
  const auto calls = chart.DrawCalls({"PlaneTwoDepths"});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Points[2].Y, INT_MAX);
}

// A recording canvas that fails at its Nth line.
class TFailingCanvas : public TRecordingCanvas {
 public:
  int linesLeft = 1 << 30;
  void DrawLine(int X0, int Y0, int X1, int Y1) override {
    if (--linesLeft < 0) throw std::runtime_error("canvas failed");
    TRecordingCanvas::DrawLine(X0, Y0, X1, Y1);
  }
  void Polyline(std::span<const TPoint> Points) override {
    if (--linesLeft < 0) throw std::runtime_error("canvas failed");
    TRecordingCanvas::Polyline(Points);
  }
};

TEST_F(LineSeriesTest, ShadowAndOutlinePassesLeaveEverythingAsItWas) {
  for (int failAt : {-1, 0, 3}) {
    SCOPED_TRACE(failAt);
    TLineChart chart;
    auto* failing = new TFailingCanvas;
    chart.ReplaceCanvas(std::unique_ptr<TCanvas3D>(failing));
    TLineSeries* s = Add(chart, {2, 4, 3});
    s->SetSeriesColor(0x0000FF);
    s->Pointer().SetVisible(true);
    s->LinePen().SetWidth(1);
    s->Shadow().SetColor(0x808080);
    s->Shadow().SetHorizSize(3);
    s->Shadow().SetVertSize(2);
    s->OutLine().SetVisible(true);
    s->OutLine().SetColor(0x00FF00);
    s->OutLine().SetWidth(2);
    chart.Ranges();
    chart.Layout();
    const int hStart = chart.BottomAxis()->StartPixel(), vEnd = chart.LeftAxis()->EndPixel();
    chart.log.entries.clear();
    failing->Clear();
    if (failAt >= 0) {
      failing->linesLeft = failAt;
      EXPECT_THROW(s->DrawVisibleValues(), std::runtime_error);
    } else {
      s->DrawVisibleValues();
      const auto lines = Segments(failing->Calls());
      ASSERT_EQ(lines.size(), 6u);
      // Shadow: shifted, in the shadow colour; outline: 2 x 1 + 2 + 1 wide
      // in its colour; then the line itself.
      EXPECT_EQ(lines[0].From, (TPoint{103, 212}));
      EXPECT_EQ(lines[0].To, (TPoint{203, 172}));
      EXPECT_EQ(lines[0].Pen.Color, 0x808080u);
      EXPECT_EQ(lines[2].Pen.Color, 0x00FF00u);
      EXPECT_EQ(lines[2].Pen.Width, 5);
      EXPECT_EQ(lines[4].Pen.Color, 0x0000FFu);
      EXPECT_EQ(lines[4].Pen.Width, 1);
      // The shadow pass draws no pointers: 3 in the outline pass, 3 in the normal.
      EXPECT_EQ(failing->Count("Rectangle"), 6);
    }
    EXPECT_EQ(s->SeriesColor(), 0x0000FFu);
    EXPECT_EQ(s->LinePen().Color(), clBlack);
    EXPECT_EQ(s->LinePen().Width(), 1);
    EXPECT_TRUE(s->LinePen().Visible());
    EXPECT_TRUE(s->Pointer().Visible());
    EXPECT_EQ(chart.BottomAxis()->StartPixel(), hStart);
    EXPECT_EQ(chart.LeftAxis()->EndPixel(), vEnd);
    EXPECT_TRUE(chart.log.entries.empty());
  }
}

TEST_F(LineSeriesTest, MarginsAndLegend) {
  TLineChart chart;
  TLineSeries* s = Add(chart, {2, 4});
  s->Pointer().SetVisible(true);
  s->SetStairs(true);
  s->LinePen().SetWidth(7);
  int left = 0, right = 0;
  s->ExtraHorizMargins(left, right);
  EXPECT_EQ(left, 7);
  EXPECT_EQ(right, 7);
  s->Marks().SetVisible(true);
  int top = 20, bottom = 2;
  s->ExtraVertMargins(top, bottom);
  // The top margin is the larger of the bottom one and the mark distance.
  EXPECT_EQ(bottom, 7);
  EXPECT_EQ(top, std::max(7, s->GetMarkDistance()));

  chart.Recording().Clear();
  s->PaintLegendShape(-1, TRect{10, 10, 40, 20});
  const auto calls = chart.Recording().Calls();
  std::vector<TRecordedCall> shapes;
  for (const auto& c : calls)
    if (c.Name == "HorizontalLine" || c.Name == "Rectangle") shapes.push_back(c);
  // The line, then a pointer of (30 div 3) by (10 div 3), limited to 4.
  EXPECT_EQ(Describe(shapes), "HorizontalLine(10,40,15) Rectangle(21,12,30,19) ");
}

}  // namespace
}  // namespace plotvane::testing
