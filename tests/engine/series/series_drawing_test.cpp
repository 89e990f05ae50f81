// The drawing side of a series: visible range and drawing order on an axis,
// depth slots and positions, pages, legend symbols, legend and mark texts,
// sample values and the stored "Data" property.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/panel/date_steps.h"
#include "platform/base/date_time.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// The chart's bottom or left axis with a manual range over the chart
// rectangle (100 pixels for 0..10): a test sets min, max and inverted and the
// axis follows at once.
class TAxisView {
 public:
  // One end of the range; writing it sets the axis' range.
  class TEnd {
   public:
    // The constructor only stores the value. It runs while the view's axis_ is still unset, so a
    // call to Apply here would use an uninitialised pointer.
    TEnd(TAxisView& View, double Value) : view_(View), value_(Value) {}
    // Each write sends both ends to the axis at once, so setting min and then max passes through a
    // mixed pair. Going from 2..6 to 20..30, the axis first gets 20..6, and the second write puts
    // it right.
    TEnd& operator=(double Value) {
      value_ = Value;
      view_.Apply();
      return *this;
    }
    operator double() const { return value_; }

   private:
    TAxisView& view_;
    double value_;
  };
  class TInverted {
   public:
    explicit TInverted(TAxisView& View) : view_(View) {}
    TInverted& operator=(bool Value) {
      view_.axis_->SetInverted(Value);
      view_.Apply();
      return *this;
    }

   private:
    TAxisView& view_;
  };

  // Members are built in the order they are declared, with axis_ last, so Apply has to wait for
  // the constructor body, where the pointer and both ends are ready.
  explicit TAxisView(TChartAxis* Axis) : min(*this, 0), max(*this, 10), inverted(*this), axis_(Axis) { Apply(); }
  TEnd min, max;
  TInverted inverted;

  // The order matters: positions are recalculated last because they depend on the range and
  // direction set before.
  void Apply() {
    axis_->SetMinMax(min, max);
    axis_->ApplyAutoRange();
    axis_->RecalcPositions();
  }

 private:
  TChartAxis* axis_;
};

// The rectangle is 100 pixels each way for a range of 0..10, so one axis unit is 10 pixels in the
// tests below.
class TAxisChart : public TTestChart {
 public:
  TAxisChart() {
    SetChartRect(TRect{100, 50, 200, 150});
    RecalcChartRect();
    // Both views applied their range once while the members were built, before the rectangle was
    // set. Applying again works out the positions for the new rectangle.
    bottom.Apply();
    left.Apply();
  }
  TAxisView bottom{BottomAxis()}, left{LeftAxis()};
};

// Records the order its points are drawn in.
class TRecordingSeries : public TChartSeries {
 public:
  void DrawValue(int ValueIndex) override { drawn.push_back(ValueIndex); }
  void SetIncludeOuter(bool Value) { SetIncludeOuterPoint(Value); }
  void SetCalcVisible(bool Value) { SetCalcVisiblePoints(Value); }
  void MakeHorizontal() { SetHorizontal(); }

  std::vector<int> drawn;
};

// The chart is declared before the series, so the series is destroyed first, while its chart still
// exists.
class SeriesDrawingTest : public SeriesTest {
 protected:
  SeriesDrawingTest() { chart.AddSeries(&series); }
  // Gives points whose position, value and index are all the same number, so an expected index can
  // be read straight off the axis range.
  void AddXs(int n) {
    for (int i = 0; i < n; ++i) series.Add(i);
  }
  TAxisChart chart;
  TRecordingSeries series;
};

TEST_F(SeriesDrawingTest, VisibleRangeFollowsTheAxis) {
  struct Case {
    const char* what;
    double min, max;
    bool inverted, includeOuter;
    int first, last;
  };
  // With points at 0..9 and a range of 2.5..6.5, the first point inside is 3 and the last is 6.
  // The outer point adds one at the end, 7, and none at the start; at 9 there is no next point to
  // add. Inverting the axis changes no index, and a range without points gives -1 for both.
  const Case cases[] = {
      {"inside", 2.5, 6.5, false, false, 3, 6},
      {"inside, outer point kept", 2.5, 6.5, false, true, 3, 7},
      {"inverted", 2.5, 6.5, true, false, 3, 6},
      {"inverted, outer point kept", 2.5, 6.5, true, true, 3, 7},
      {"edges on points", 2, 6, false, false, 2, 6},
      {"everything below", 20, 30, false, false, -1, -1},
      {"end beyond the points", 7.5, 30, false, false, 8, 9},
      {"whole range", -1, 100, false, true, 0, 9},
  };
  AddXs(10);
  // The rows share one chart and one series, so each row sets all four inputs; otherwise a setting
  // would carry over from the row before.
  for (const Case& c : cases) {
    chart.bottom.min = c.min;
    chart.bottom.max = c.max;
    chart.bottom.inverted = c.inverted;
    series.SetIncludeOuter(c.includeOuter);
    series.CalcVisibleRange();
    EXPECT_EQ(series.FirstVisibleIndex(), c.first) << c.what;
    EXPECT_EQ(series.LastVisibleIndex(), c.last) << c.what;
  }
}

TEST_F(SeriesDrawingTest, VisibleRangeWithoutOrderedPositionsIsEverything) {
  TRecordingSeries empty;
  chart.AddSeries(&empty);
  empty.CalcVisibleRange();
  EXPECT_EQ(empty.FirstVisibleIndex(), -1);
  AddXs(10);
  // The points lie at 0..9, outside 20..30. A search by position would give -1, so 0 and 9 show
  // that the search was skipped.
  chart.bottom.min = 20;
  chart.bottom.max = 30;
  series.SetCalcVisible(false);
  series.CalcVisibleRange();
  EXPECT_EQ(series.FirstVisibleIndex(), 0);
  EXPECT_EQ(series.LastVisibleIndex(), 9);
  series.SetCalcVisible(true);
  // Without an order the positions cannot be searched by range, so the last index is still 9
  // although the axis shows 20..30.
  series.XValues().SetOrder(loNone);
  series.CalcVisibleRange();
  EXPECT_EQ(series.LastVisibleIndex(), 9);
}

TEST_F(SeriesDrawingTest, DrawingDirectionFollowsTheInvertedAxis) {
  AddXs(10);
  chart.bottom.min = 2.5;
  chart.bottom.max = 6.5;
  series.CalcVisibleRange();
  EXPECT_TRUE(series.DrawForward());
  series.DrawVisibleValues();
  EXPECT_EQ(series.drawn, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(series.FirstIndexInDrawOrder(), 3);

  chart.bottom.inverted = true;
  // The list grows with each drawing, so it is emptied before the second pass.
  series.drawn.clear();
  series.CalcVisibleRange();
  EXPECT_FALSE(series.DrawForward());
  series.DrawVisibleValues();
  EXPECT_EQ(series.drawn, (std::vector<int>{6, 5, 4, 3}));
  EXPECT_EQ(series.FirstIndexInDrawOrder(), 6);
  EXPECT_TRUE(series.DrawSeriesForward(0));

  // A horizontal series follows its vertical axis.
  TRecordingSeries horizontal;
  horizontal.MakeHorizontal();
  chart.AddSeries(&horizontal);
  // The bottom axis is still inverted here, so a true result shows that a horizontal series
  // ignores it.
  EXPECT_TRUE(horizontal.DrawForward());
  chart.left.inverted = true;
  EXPECT_FALSE(horizontal.DrawForward());
}

TEST_F(SeriesDrawingTest, ScreenPositions) {
  series.AddXY(5, 2.5);
  // X 5 lies at 100 + 5 * 10 = 150. Y runs upwards from the bottom edge, so 2.5 lies at 150 - 25 =
  // 125 and 10 at the top edge, 50.
  EXPECT_EQ(series.XScreenPos(0), 150);
  EXPECT_EQ(series.YScreenPos(0), 125);
  EXPECT_EQ(series.CalcMainPos(10), 50);
  TChartSeries alone;
  alone.Add(3);
  EXPECT_EQ(alone.XScreenPos(0), 0);  // no chart, no axis
}

TEST_F(SeriesDrawingTest, DepthSlotsAndPositions) {
  chart.SetView3D(true);
  TRecordingSeries second, third;
  chart.AddSeries(&second);
  chart.AddSeries(&third);
  // -1 means that no slot is taken yet, so the first CalcZOrder call takes slot 0 and the next one
  // slot 1.
  chart.SetLastDepthSlot(-1);
  series.CalcZOrder();
  second.CalcZOrder();
  EXPECT_EQ(series.AutoZOrder(), 0);
  EXPECT_EQ(second.AutoZOrder(), 1);
  // A slot set by hand is kept as it is and raises the chart's last slot to 4, leaving 2 and 3
  // empty.
  third.SetZOrder(4);
  third.CalcZOrder();
  EXPECT_EQ(chart.LastDepthSlot(), 4);
  EXPECT_FALSE(series.SharesZOrder());
  // Slot 1 is also the automatic slot of the second series, so the two now share it. The one added
  // to the chart earlier counts as its first.
  third.SetZOrder(1);
  EXPECT_TRUE(third.SharesZOrder());
  EXPECT_TRUE(second.IsFirstOfZOrder());
  EXPECT_FALSE(third.IsFirstOfZOrder());
  // An inactive series no longer counts for its slot, so the third series moves up to be the first
  // one there.
  second.SetActive(false);
  EXPECT_TRUE(third.IsFirstOfZOrder());
  EXPECT_FALSE(second.IsFirstOfZOrder());
  EXPECT_EQ(third.GetMaxZ(), 1);

  chart.SetView3D(false);
  series.CalcZOrder();
  EXPECT_EQ(series.AutoZOrder(), 0);

  // 10 % of a 200-pixel chart: 20 pixels per slot.
  chart.SetView3D(true);
  chart.SetChartRect(TRect{0, 0, 200, 100});
  chart.RecalcChartRect();
  chart.SetChart3DPercent(100);
  chart.CalcSize3D();
  // The positions below are multiples of this depth, so the test stops here if it is not 20.
  ASSERT_EQ(chart.SeriesDepth(), 20);
  // Slot 2 starts at 2 * 20 = 40 and is 20 deep, so it ends at 60 with its middle at 50.
  series.SetAutoZOrder(2);
  series.CalcZPositions();
  EXPECT_EQ((std::vector<int>{series.StartZ(), series.EndZ(), series.MiddleZ()}), (std::vector<int>{40, 60, 50}));
  // A depth of its own changes the thickness but not the start: 40 to 45. The middle, 42.5, is cut
  // to 42.
  series.SetDepth(5);
  series.CalcZPositions();
  EXPECT_EQ((std::vector<int>{series.StartZ(), series.EndZ(), series.MiddleZ()}), (std::vector<int>{40, 45, 42}));
  series.SetAutoZOrder(INT_MAX);
  series.CalcZPositions();  // saturates rather than overflowing
  EXPECT_EQ(series.StartZ(), INT_MAX);
}

TEST_F(SeriesDrawingTest, PageRange) {
  int first = 0, last = 0;
  // An empty series gives -1 for both ends. The variables start at 0, so the call must have
  // written them.
  series.CalcPageRange(first, last);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  AddXs(10);
  series.CalcPageRange(first, last);
  EXPECT_EQ(last, 9);
  // Ten points at four to a page make the pages 0..3, 4..7 and a short last one, 8..9. Asking for
  // page 5 gives the last page again.
  chart.SetMaxPointsPerPage(4);
  struct Case {
    int page, first, last;
  };
  // The chart keeps its page within its three pages.
  for (const Case& c : {Case{1, 0, 3}, Case{2, 4, 7}, Case{3, 8, 9}, Case{5, 8, 9}}) {
    chart.SetPage(c.page);
    series.CalcPageRange(first, last);
    EXPECT_EQ(first, c.first) << c.page;
    EXPECT_EQ(last, c.last) << c.page;
  }
}

TEST_F(SeriesDrawingTest, PercentAndMarkTexts) {
  // The percentages are shares of the sum of absolute values, 10 + 30 + 60 = 100, so the negative
  // point adds to the total.
  series.Add(10);
  series.Add(-30, "South");
  series.Add(60);
  series.Marks().SetStyle(smsPercent);
  EXPECT_EQ(series.GetMarkText(0), "10 %");
  EXPECT_EQ(series.GetMarkText(1), "30 %");
  EXPECT_EQ(series.GetMarkText(2), "60 %");
  // The legend keeps the sign of a negative value, while the mark above shows the same share as 30
  // %.
  EXPECT_EQ(series.GetLegendItemText(1, ltsPercent), "-30 %");

  struct Case {
    TSeriesMarksStyle style;
    bool multiLine;
    int index;
    std::string text;
  };
  // The parts of a text are joined by a space, or by a carriage return when multi-line is on. A
  // point without a label shows its value in the label's place, so point 0 reads "10 10 % of 100".
  const Case cases[] = {
      {smsValue, false, 1, "-30"},
      {smsLabel, false, 0, "10"},
      {smsLabel, false, 1, "South"},
      {smsLabelPercent, false, 1, "South 30 %"},
      {smsLabelValue, true, 1, "South\r-30"},
      {smsPercentTotal, false, 2, "60 % of 100"},
      {smsPercentTotal, true, 2, "60 %\rof 100"},
      {smsLabelPercentTotal, false, 0, "10 10 % of 100"},
      {smsXValue, false, 2, "2"},
      {smsXY, false, 2, "2 60"},
      {smsLegend, false, 0, ""},
  };
  for (const Case& c : cases) {
    series.Marks().SetStyle(c.style);
    series.Marks().SetMultiLine(c.multiLine);
    EXPECT_EQ(series.GetMarkText(c.index), c.text) << c.style;
  }
  series.Marks().SetStyle(smsValue);
  // The handler receives the finished text by reference, so what it appends ends up in the mark.
  series.OnGetMarkText = [](TChartSeries*, int index, std::string& text) { text += "/" + std::to_string(index); };
  EXPECT_EQ(series.GetMarkText(2), "60/2");
}

TEST_F(SeriesDrawingTest, MarkTextsOfTheEdgeCases) {
  series.Add(1234.5, "North");
  series.Add(1234.5);
  series.Marks().SetStyle(smsLabelValue);
  EXPECT_EQ(series.GetMarkText(0), "North 1,234.5");
  EXPECT_EQ(series.GetMarkText(1), "1,234.5 1,234.5");

  TRecordingSeries quarter;
  quarter.Add(25);
  quarter.Add(175);
  quarter.Marks().SetStyle(smsPercentTotal);
  EXPECT_EQ(quarter.GetMarkText(0), "12.5 % of 200");

  // The sum is zero here, so a share cannot be divided out; marks and legend both show 100 %.
  TRecordingSeries zeros;
  zeros.Add(0);
  zeros.Add(0);
  zeros.Marks().SetStyle(smsPercent);
  EXPECT_EQ(zeros.GetMarkText(1), "100 %");
  EXPECT_EQ(zeros.GetLegendItemText(0, ltsPercent), "100 %");
}

TEST_F(SeriesDrawingTest, LegendTexts) {
  // The absolute sum is 1236.5, so the first share is 1234.5 / 1236.5 = 99.84 % and the second -2
  // / 1236.5 = -0.16 %.
  series.Add(1234.5, "North");
  series.Add(-2);
  // The break character parts the legend's columns. An item without a label has a single column in
  // the left and right styles, and so no break.
  const std::string b(1, LabelColumnBreak);
  struct Case {
    TLegendTextStyle style;
    int item;
    std::string text;
  };
  const Case cases[] = {
      {ltsPlain, 0, "North"},
      {ltsLeftValue, 0, "1,234.5" + b + "North"},
      {ltsRightValue, 0, "North" + b + "1,234.5"},
      {ltsLeftValue, 1, "-2"},
      {ltsRightValue, 1, "-2"},
      {ltsLeftPercent, 0, "99.84 %" + b + "North"},
      {ltsRightPercent, 1, "-0.16 %"},
      {ltsXValue, 1, "1"},
      {ltsValue, 0, "1,234.5"},
      {ltsXAndValue, 0, "0" + b + "1,234.5"},
      {ltsXAndPercent, 1, "1" + b + "-0.16 %"},
  };
  for (const Case& c : cases) EXPECT_EQ(series.GetLegendItemText(c.item, c.style), c.text) << c.style;

  TChartSeries dates;
  dates.YValues().SetDateTime(true);
  dates.Add(36526);  // 2000-01-01, midnight
  EXPECT_EQ(dates.GetLegendItemText(0, ltsValue), FormatDateTime(DateTimeFormatForStep(36526), 36526));
}

TEST_F(SeriesDrawingTest, LegendSymbols) {
  auto* canvas = dynamic_cast<TRecordingCanvas*>(&chart.Canvas());
  ASSERT_NE(canvas, nullptr);
  series.SetSeriesColor(0x0000FF);
  series.Add(1, "", 0x00FF00);
  series.Add(2, "", clNone);
  canvas->Clear();
  // Index -1 asks for the symbol of the series as a whole, drawn in the series colour; an index
  // from 0 up uses that point's colour.
  series.DrawLegendSymbol(-1, TRect{1, 2, 11, 12});
  auto rects = canvas->CallsNamed("Rectangle");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].Brush.Color, 0x0000FFu);
  EXPECT_EQ(rects[0].Arg(2), 11);
  canvas->Clear();
  series.DrawLegendSymbol(0, TRect{1, 2, 11, 12});
  rects = canvas->CallsNamed("Rectangle");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].Brush.Color, 0x00FF00u);
  canvas->Clear();
  series.DrawLegendSymbol(1, TRect{1, 2, 11, 12});  // a null point: no symbol
  EXPECT_EQ(canvas->Count("Rectangle"), 0);
  // When each point has its own colour, no single colour stands for the series, so nothing is
  // drawn for -1.
  series.SetColorEachPoint(true);
  series.DrawLegendSymbol(-1, TRect{1, 2, 11, 12});
  EXPECT_EQ(canvas->Count("Rectangle"), 0);
  // Drawing a symbol must leave this flag on, or later changes would not repaint the chart.
  EXPECT_TRUE(chart.RepaintOnChange());

  // A symbol in the legend's own colour is outlined again without fill.
  series.SetColorEachPoint(false);
  chart.SetLegendColor(0x0000FF);
  canvas->Clear();
  series.DrawLegendSymbol(-1, TRect{1, 2, 11, 12});
  rects = canvas->CallsNamed("Rectangle");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[1].Brush.Style, bsClear);
}

TEST_F(SeriesDrawingTest, SampleValues) {
  TRecordingSeries samples;
  samples.Add(7);
  try {
    samples.FillRandomSamples(-1);
    ADD_FAILURE() << "not refused";
  } catch (const ChartException& e) {
    EXPECT_EQ(std::string(e.what()), "FillSampleValues NumValues must be > 0");
  }
  EXPECT_EQ(samples.Count(), 1);
  samples.SetManualData(true);
  // Zero asks for the default number of samples, 25. They replace the old point and clear the
  // manual data flag.
  samples.FillRandomSamples(0);
  EXPECT_EQ(samples.Count(), 25);
  EXPECT_FALSE(samples.ManualData());
  for (int i = 0; i < samples.Count(); ++i) {
    EXPECT_EQ(samples.XValueAt(i), i);
    EXPECT_GE(samples.YValueAt(i), 0);
    EXPECT_LE(samples.YValueAt(i), 2000);
  }
  std::vector<std::string> styles;
  samples.ListGalleryStyles([&](const std::string& name) { styles.push_back(name); });
  EXPECT_EQ(styles, (std::vector<std::string>{"Normal"}));
  samples.PrepareForGallery(false);
  EXPECT_EQ(samples.Count(), 4);
  EXPECT_EQ(samples.SeriesColor(), 0xC0C0C0u);
  EXPECT_FALSE(samples.AllowsRandomSamples());
}

}  // namespace
}  // namespace plotvane::testing
