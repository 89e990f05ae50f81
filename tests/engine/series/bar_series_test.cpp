// Bar series: the bar rectangles of every multi-bar mode, the call sequence
// of each bar style, stacking sums, the hit test and the family settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Series.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// The ranged chart; Layout runs the steps of a drawing that place the bars.
class TBarChart : public TRangedChart {
 public:
  // The axis ranges have to be set before this runs. Every series is prepared before the first one
  // is measured, because side-by-side and stacked bars depend on the other series of the chart.
  // The margins are computed and then dropped, since the tests fix the ranges themselves.
  void Layout() {
    for (TChartSeries* s : SeriesList()) s->PrepareToDraw();
    for (TChartSeries* s : SeriesList()) {
      int a = 0, b = 0;
      s->ExtraHorizMargins(a, b);
      s->ExtraVertMargins(a, b);
      s->CalcVisibleRange();
    }
  }
};

// Holds one ranged chart per test, with a recording canvas behind it, so a test can check both the
// computed geometry and the names and arguments of the drawing calls.
class BarSeriesTest : public SeriesTest {
 protected:
  // Adds one series holding the given values at positions 0, 1, 2 and so on. Marks are switched
  // off so that their margins and text stay out of the results; the tests about marks switch them
  // on again. The chart creates the series and the caller gets a plain pointer that it must not
  // delete.
  template <class T = TBarSeries>
  T* Add(std::initializer_list<double> Values, int Group = 0) {
    auto* s = chart.CreateSeries<T>();
    s->Marks().SetVisible(false);
    s->SetStackGroup(Group);
    for (double v : Values) s->Add(v);
    return s;
  }
  // The cast is unchecked, so it holds only while the chart's canvas is a TRecordingCanvas.
  TRecordingCanvas& canvas() { return static_cast<TRecordingCanvas&>(chart.Canvas()); }
  TBarChart chart;
};

struct TRectCase {
  const char* name;
  TMultiBar mode;
  bool horizontal;
  bool inverted;        // the value axis
  std::vector<std::vector<double>> values;
  // One stack group per entry of values, read by the same index, so both lists need the same
  // length.
  std::vector<int> groups;
  int series;           // whose bar is checked
  int index;
  // For vertical bars Top is the value end and Bottom the origin end, without sorting. On the
  // inverted axis value 4 is at 50 + 4 * 20 = 130 and the origin at 50, so Top is larger than
  // Bottom.
  TRect expected;
};

// Category axis 0..10 over 400 pixels (40 per unit, with side margins 11
// slots of 36 pixels); value axis 0..10 (or 0..100 for the 100 percent
// stack) over 200 pixels.
TEST_F(BarSeriesTest, BarRectanglesByMode) {
  // Widths follow from the slots: three points with side margins make 4 slots of 100 pixels, of
  // which a bar takes 70, so the bar of point 1 at pixel 140 starts at 105 and its Right is 105 +
  // 70 + 1 = 176. Heights follow from 20 pixels a unit up from 250: in the self stack, 4 stands on
  // 2 + 3 = 5 and reaches 9, giving Bottom 150 and Top 70. That bar is centred on pixel 100,
  // category 0, because a self-stacked series uses its place in the chart's list and not the
  // point's position.
  const std::vector<TRectCase> cases = {
      // Two side-by-side series of 10 points: 25 / 2 = 12 pixels each,
      // the first at the point's pixel - 12, the second at the pixel.
      {"side first", mbSide, false, false, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {0, 0}, 0, 2,
       TRect{168, 190, 181, 250}},
      {"side second", mbSide, false, false, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {0, 0}, 1, 2,
       TRect{180, 190, 193, 250}},
      {"none", mbNone, false, false, {{5, 5, 5}, {2, 2, 2}}, {0, 0}, 1, 1, TRect{105, 210, 176, 250}},
      {"stacked on the first", mbStacked, false, false, {{5, 5, 5}, {2, 2, 2}}, {0, 0}, 1, 1, TRect{105, 110, 176, 150}},
      {"stacked, negative apart", mbStacked, false, false, {{5, 5, 5}, {-2, -2, -2}}, {0, 0}, 1, 1,
       TRect{105, 290, 176, 250}},
      {"two stack groups", mbStacked, false, false, {{5, 5, 5}, {2, 2, 2}}, {0, 1}, 1, 1, TRect{140, 210, 177, 250}},
      {"stacked 100", mbStacked100, false, false, {{1, 1, 1}, {3, 3, 3}}, {0, 0}, 1, 1, TRect{105, 50, 176, 200}},
      {"stacked 100 of zeros collapses at zero", mbStacked100, false, false, {{0, 0, 0}, {0, 0, 0}}, {0, 0}, 1, 1,
       TRect{105, 250, 176, 250}},
      {"self stacked", mbSelfStack, false, false, {{2, 3, 4}}, {0}, 0, 2, TRect{65, 70, 136, 150}},
      {"inverted value axis", mbNone, false, true, {{4}}, {0}, 0, 0, TRect{30, 130, 171, 50}},
      {"horizontal side", mbSide, true, false, {{1, 2, 3}, {1, 2, 3}}, {0, 0}, 1, 1, TRect{100, 230, 180, 249}},
  };
  for (const TRectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh chart for each case, so that neither series nor the shared bar mode carry over from
    // the case before.
    TBarChart local;
    std::vector<TCustomBarSeries*> series;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      // Both branches are cast to the common base because the conditional operator needs a single
      // result type.
      TCustomBarSeries* s = c.horizontal ? static_cast<TCustomBarSeries*>(local.CreateSeries<THorizBarSeries>())
                                         : static_cast<TCustomBarSeries*>(local.CreateSeries<TBarSeries>());
      s->Marks().SetVisible(false);
      s->SetStackGroup(c.groups[i]);
      for (double v : c.values[i]) s->Add(v);
      series.push_back(s);
    }
    // Setting the mode on the first series is enough: series of the same family share it, and all
    // series of a case have the same orientation.
    series[0]->SetMultiBar(c.mode);
    // The 100 percent stack is measured in percent, 2 pixels each. Values 1 and 3 put the second
    // bar between 25 and 100, so from pixel 200 up to 50.
    const double valueMax = c.mode == mbStacked100 ? 100 : 10;
    TChartAxis* valueAxis = c.horizontal ? local.BottomAxis() : local.LeftAxis();
    TChartAxis* categoryAxis = c.horizontal ? local.LeftAxis() : local.BottomAxis();
    local.Range(valueAxis, 0, valueMax, c.inverted);
    local.Range(categoryAxis, 0, 10);
    local.Layout();
    TCustomBarSeries* s = series[static_cast<std::size_t>(c.series)];
    // The downcast has to follow the same flag that chose the type when the series was created.
    const TRect r = c.horizontal ? static_cast<THorizBarSeries*>(s)->ComputeBarRect(c.index)
                                 : static_cast<TBarSeries*>(s)->ComputeBarRect(c.index);
    EXPECT_EQ(r, c.expected) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << " bar "
                             << s->BarPixels();
  }
}

TEST_F(BarSeriesTest, BarThicknessAndFamilySettings) {
  TBarSeries* a = Add({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  TBarSeries* b = Add({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  chart.Range(chart.BottomAxis(), 0, 10);
  chart.Range(chart.LeftAxis(), 0, 10);
  chart.Layout();
  // Ten points take 11 slots because the side margins add half a slot at each end. Each slot is
  // 400 / 11 = 36 pixels, the bars take 25 of them, and two series side by side leave 12 for each.
  // SlotIndex counts from 1, so the second series answers 2.
  EXPECT_EQ(a->PointSlots(), 11);
  EXPECT_EQ(a->SlotCount(), 2);
  EXPECT_EQ(b->SlotIndex(), 2);
  EXPECT_EQ(a->BarPixels(), 12);
  // A custom width replaces the computed 12 pixels; the chart is laid out again before the new
  // thickness is read.
  a->SetCustomBarWidth(13);
  chart.Layout();
  EXPECT_EQ(a->BarPixels(), 13);
  // The mode and side margins are the family's.
  b->SetMultiBar(mbStacked);
  EXPECT_EQ(a->MultiBar(), mbStacked);
  // The mode was set through the second series and read from the first; this goes the other way,
  // so sharing is checked in both directions.
  a->SetSideMargins(false);
  EXPECT_FALSE(b->SideMargins());
  // A horizontal bar series is of another family.
  auto* h = chart.CreateSeries<THorizBarSeries>();
  EXPECT_EQ(h->MultiBar(), mbSide);
}

TEST_F(BarSeriesTest, StackSumsAndAxisExtent) {
  TBarSeries* a = Add({5, -1, 3});
  TBarSeries* b = Add({2, -4, 1});
  a->SetMultiBar(mbStacked);
  // The flag tells whether the point's own value is included: at index 2 the sum is 3 below the
  // bar, and 3 + 1 = 4 with it. Positive and negative values stack separately, so the extent runs
  // from -1 - 4 = -5 up to 5 + 2 = 7.
  EXPECT_EQ(b->SumStackValues(0, false), 5);
  EXPECT_EQ(b->SumStackValues(1, false), -1);  // only the negative ones
  EXPECT_EQ(b->SumStackValues(2, true), 4);
  EXPECT_EQ(b->GetMaxY(), 7);
  EXPECT_EQ(b->GetMinY(), -5);
  a->SetMultiBar(mbStacked100);
  EXPECT_EQ(a->GetMaxY(), 100);
  EXPECT_EQ(a->GetMinY(), 0);
  a->SetMultiBar(mbSelfStack);
  // Self stacking adds up the earlier points of the same series, here 2 - 4 = -2, and ignores the
  // other series.
  EXPECT_EQ(b->SumStackValues(2, false), -2);
  EXPECT_EQ(b->GetMaxY(), 0);  // the total -1, held at the origin
  EXPECT_EQ(b->GetMinY(), -4);
  EXPECT_EQ(b->GetMinX(), 1);  // its place in the chart's list
  // The running sums follow changes to the points.
  b->Add(10);
  // The new point's own 10 is left out: 2 - 4 + 1 = -1. Sums kept from the earlier calls have to
  // be extended or rebuilt for this to hold.
  EXPECT_EQ(b->SumStackValues(3, false), -1);
}

TEST_F(BarSeriesTest, SelfStackOfManyPointsStaysLinear) {
  TBarSeries* a = Add({});
  a->SetMultiBar(mbSelfStack);
  for (int i = 0; i < 200000; ++i) a->Add(1);
  chart.Range(chart.BottomAxis(), -1, 1);
  chart.Range(chart.LeftAxis(), 0, 200000);
  chart.Layout();
  // A quadratic sum would take minutes here.
  double total = 0;
  for (int i = 0; i < a->Count(); ++i) total += a->SumStackValues(i, false);
  // Point i stands on i ones, so the sums add up to 0 + 1 + ... + 199999. Doubles hold whole
  // numbers of this size exactly, which allows an exact comparison. Adding from the start for each
  // point would take about 2e10 additions.
  EXPECT_EQ(total, 199999.0 * 200000 / 2);
}

TEST_F(BarSeriesTest, HitTest) {
  TBarSeries* a = Add({5, 8});
  a->SetMultiBar(mbNone);
  // The points are 40 pixels apart but two points make slots of 133 pixels, so bars at the usual
  // 70 percent would overlap and a hit could belong to either. At 20 percent they are about 26
  // pixels wide.
  a->SetBarWidthPercent(20);  // bars apart
  chart.Range(chart.BottomAxis(), 0, 10);
  chart.Range(chart.LeftAxis(), 0, 10);
  chart.Layout();
  const TRect r = a->ComputeBarRect(1);
  EXPECT_EQ(a->PointIndexAt((r.Left + r.Right) / 2, r.Top + 2), 1);
  EXPECT_EQ(a->PointIndexAt((r.Left + r.Right) / 2, r.Top - 5), -1);
  // The rectangle taken before the style change still bounds the pyramid, so a pixel near its top
  // left corner is inside the rectangle but outside the shape.
  a->SetBarStyle(bsPyramid);
  EXPECT_EQ(a->PointIndexAt(r.Left + 1, r.Top + 2), -1);  // outside the triangle
  EXPECT_EQ(a->PointIndexAt((r.Left + r.Right) / 2, r.Bottom - 2), 1);
}

// One case per style: the calls that draw one bar, flat and in 3D.
struct TStyleCase {
  TBarStyle style;
  std::vector<std::string> flat;
  std::vector<std::string> depth;
};

TEST_F(BarSeriesTest, EachStyleCallSequence) {
  const std::vector<TStyleCase> cases = {
      {bsRectangle, {"Rectangle"}, {"Cube"}},
      {bsPyramid, {"Polygon"}, {"Pyramid"}},
      {bsInvPyramid, {"Polygon"}, {"Pyramid"}},
      {bsCilinder, {"Rectangle"}, {"Cylinder"}},
      {bsEllipse, {"Ellipse"}, {"Ellipse3D"}},
      {bsArrow, {"DrawArrowEx"}, {"DrawArrowEx"}},
      {bsRectGradient, {"Rectangle", "FillGradient"}, {"Cube", "FillGradient"}},
      {bsCone, {"Polygon"}, {"Cone"}},
      {bsBevel, {"Rectangle", "DrawFrame3D"}, {"Cube", "DrawFrame3D"}},
      {bsSlantCube, {"Rectangle", "VerticalLine"}, {"Cylinder"}},
      {bsDiamond, {"Polygon"}, {"Polygon3D"}},
      {bsInvArrow, {"DrawArrowEx"}, {"DrawArrowEx"}},
      {bsInvCone, {"Polygon"}, {"Cone"}},
  };
  TBarSeries* a = Add({5});
  chart.Range(chart.BottomAxis(), -1, 1);
  chart.Range(chart.LeftAxis(), 0, 10);
  // Pen, brush and other calls are filtered out by this list. A shape call missing from it would
  // go unnoticed, so a style that draws with a new call needs its name added here.
  const std::vector<std::string> shapes = {"Rectangle", "Polygon", "Ellipse", "DrawArrowEx", "FillGradient",
                                           "DrawFrame3D", "VerticalLine", "Cube", "Pyramid", "Cylinder",
                                           "Ellipse3D", "Cone", "Polygon3D"};
  for (const TStyleCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    a->SetBarStyle(c.style);
    for (bool view3D : {false, true}) {
      chart.SetView3D(view3D);
      chart.Layout();
      // Cleared after the layout, so the record holds just the calls of the one DrawValue that
      // follows.
      canvas().Clear();
      a->DrawValue(0);
      std::vector<std::string> drawn;
      for (const std::string& n : canvas().Names())
        if (std::find(shapes.begin(), shapes.end(), n) != shapes.end()) drawn.push_back(n);
      EXPECT_EQ(drawn, view3D ? c.depth : c.flat) << (view3D ? "3D" : "2D");
    }
  }
  chart.SetView3D(false);
}

// A slanted cube is a cylinder of four sides, for that one bar only; a
// cylinder keeps the canvas's sixteen.
TEST_F(BarSeriesTest, SlantCubeIsAFourSidedCylinder) {
  TBarSeries* a = Add({5});
  chart.Range(chart.BottomAxis(), -1, 1);
  chart.Range(chart.LeftAxis(), 0, 10);
  chart.SetView3D(true);
  chart.Layout();
  // The slanted cube comes first, so a side count left behind on the canvas would show up in the
  // cylinder drawn next.
  for (const auto& [style, sides] : {std::pair{bsSlantCube, 4.0}, std::pair{bsCilinder, 16.0}}) {
    a->SetBarStyle(style);
    canvas().Clear();
    a->DrawValue(0);
    const auto cylinders = canvas().CallsNamed("Cylinder");
    ASSERT_EQ(cylinders.size(), 1u);
    EXPECT_EQ(cylinders[0].Arg(8), sides);
    EXPECT_EQ(canvas().CylinderSides(), 16);
  }
  chart.SetView3D(false);
}

TEST_F(BarSeriesTest, NullPointsDrawNothingAndFlatBarsShowAsLines) {
  TBarSeries* a = Add({5, 0});
  a->SetMultiBar(mbNone);
  a->AddNullPoint();
  chart.Range(chart.BottomAxis(), 0, 10);
  chart.Range(chart.LeftAxis(), 0, 10);
  chart.Layout();
  canvas().Clear();
  a->DrawValue(2);
  EXPECT_TRUE(canvas().Names().empty());
  // Value 0 lies on the origin and gives a bar without height, which is drawn as one line in the
  // point's colour. The null point drew nothing, so the canvas needs no clearing in between.
  a->DrawValue(1);
  ASSERT_EQ(canvas().CallsNamed("DrawLine").size(), 1u);
  EXPECT_EQ(canvas().CallsNamed("DrawLine")[0].Pen.Color, a->PointColor(1));
}

TEST_F(BarSeriesTest, MarksWidenTheValueAxisMarginsOnTheSidesBarsGrow) {
  TBarSeries* a = Add({5, 3});
  a->Marks().SetVisible(true);
  int top = 0, bottom = 0;
  a->ExtraVertMargins(top, bottom);
  EXPECT_GT(top, 20);  // at least the callout length
  EXPECT_EQ(bottom, 0);
  a->Add(-2);
  // The margins are passed by reference, so they are reset to keep an earlier result out of the
  // next one.
  top = bottom = 0;
  a->ExtraVertMargins(top, bottom);
  EXPECT_EQ(bottom, top);
  a->SetYOrigin(10);  // every bar grows downward
  top = bottom = 0;
  a->ExtraVertMargins(top, bottom);
  EXPECT_EQ(top, 0);
  EXPECT_GT(bottom, 20);
}

TEST_F(BarSeriesTest, MarkOfABarBelowTheOriginSitsBelowItsEnd) {
  TBarSeries* a = Add({-4});
  a->SetMultiBar(mbNone);
  a->Marks().SetVisible(true);
  chart.Range(chart.BottomAxis(), -1, 1);
  chart.Range(chart.LeftAxis(), -10, 10);
  chart.Layout();
  canvas().Clear();
  a->DrawAllMarks();
  const auto texts = canvas().CallsNamed("TextOut");
  ASSERT_EQ(texts.size(), 1u);
  // Pixels grow downward, so a larger Y is lower on the screen. At 10 pixels a unit the bar ends
  // at 150 + 40 = 190, and the text has to start below that.
  EXPECT_GT(texts[0].Arg(1), a->YScreenPos(0));
}

TEST_F(BarSeriesTest, RegistersItsTypes) {
  // The list named "Bar" is the one holding the bar lengths: X values for horizontal bars, Y
  // values for vertical ones.
  EXPECT_EQ(THorizBarSeries().XValues().Name(), "Bar");
  EXPECT_EQ(TBarSeries().YValues().Name(), "Bar");
  EXPECT_EQ(TBarSeries().GetEditorFormName(), "TBarSeriesEditor");
}

}  // namespace
}  // namespace plotvane::testing
