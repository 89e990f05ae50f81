// Calculated series: the function's placement of results over the whole
// source and period by period (points and ranges), its refusals, periods
// that could never advance, several sources, and how a function belongs to
// its series.

#include "engine/series/dez_function.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/series/series_source.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// Sums the source's main values First..Last (all for -1, -1); over several
// sources, Index x 10.
class TSumFunction : public TDezFunction {
 public:
  using TDezFunction::TDezFunction;
  double Calculate(const TChartSeries& Source, int First, int Last) override {
    if (First < 0) First = 0, Last = Source.Count() - 1;
    double sum = 0;
    for (int i = First; i <= Last; ++i) sum += Source.MainValues().Value(i);
    ranges.emplace_back(First, Last);
    return sum;
  }
  double CalculateOverSources(const TDataSourcesList& Sources, int Index) override {
    (void)Sources;
    return Index * 10.0;
  }
  void Clear() override { ++clears; }
  bool IsValidSource(const TChartSeries& Series) const override { return Series.Name() != "Refused"; }
  ~TSumFunction() override {
    if (freed) *freed = true;
  }
  std::vector<std::pair<int, int>> ranges;
  int clears = 0;
  bool* freed = nullptr;
};

class TLineLikeSeries : public TChartSeries {
 public:
  TLineLikeSeries() { SetAllowSinglePoint(false); }
};

class THorizontalSeries : public TChartSeries {
 public:
  THorizontalSeries() { SetHorizontal(); }
};

// Counts the data refreshes that the chart is asked for.
class TRefreshChart : public TTestChart {
 public:
  void RefreshSeriesData(TChartSeries* Series) override {
    ++refreshes;
    TTestChart::RefreshSeriesData(Series);
  }
  int refreshes = 0;
};

struct Point {
  double x, y;
  bool operator==(const Point&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Point& p) { return os << "(" << p.x << ", " << p.y << ")"; }

std::vector<Point> Points(const TChartSeries& s) {
  std::vector<Point> points;
  for (int i = 0; i < s.Count(); ++i) points.push_back({s.XValues().Value(i), s.YValues().Value(i)});
  return points;
}

class DezFunctionTest : public SeriesTest {
 protected:
  // A source with positions 0..count-1 and values 1, 2, 3 ...
  static void Fill(TChartSeries& s, int count) {
    for (int i = 0; i < count; ++i) s.Add(i + 1);
  }
  TSumFunction& Attach(TChartSeries& target) {
    auto f = std::make_unique<TSumFunction>();
    TSumFunction& ref = *f;
    target.SetDezFunction(std::move(f));
    return ref;
  }
  TChartSeries source;
  TChartSeries target;
};

TEST_F(DezFunctionTest, Defaults) {
  TSumFunction f;
  EXPECT_EQ(f.Period(), 0);
  EXPECT_EQ(f.PeriodStyle(), psNumPoints);
  EXPECT_EQ(f.PeriodAlign(), paCenter);
  EXPECT_TRUE(f.CanUsePeriod());
  EXPECT_FALSE(f.NeedsNoSource());
  EXPECT_FALSE(f.Updating());
  EXPECT_EQ(f.ParentSeries(), nullptr);
  EXPECT_EQ(f.GetEditorFormName(), "TDezFunctionEditor");
  TDezFunction base;
  EXPECT_EQ(base.Calculate(source, -1, -1), 0);
}

TEST_F(DezFunctionTest, ThreePointPeriodsOverSevenPoints) {
  Fill(source, 7);
  TSumFunction& f = Attach(target);
  f.SetPeriod(3);
  f.AddPoints(&source);
  // 0..2 and 3..5; 6..8 ends past the last point and adds nothing.
  EXPECT_EQ(f.ranges, (std::vector<std::pair<int, int>>{{0, 2}, {3, 5}}));
  EXPECT_EQ(Points(target), (std::vector<Point>{{1, 6}, {4, 15}}));
}

TEST_F(DezFunctionTest, PeriodAlignPlacesTheResult) {
  Fill(source, 6);
  const std::pair<TFunctionPeriodAlign, std::vector<Point>> cases[] = {
      {paFirst, {{0, 6}, {3, 15}}}, {paCenter, {{1, 6}, {4, 15}}}, {paLast, {{2, 6}, {5, 15}}}};
  for (const auto& [align, expected] : cases) {
    TChartSeries t;
    auto f = std::make_unique<TSumFunction>();
    f->SetPeriod(3);
    f->SetPeriodAlign(align);
    TSumFunction& ref = *f;
    t.SetDezFunction(std::move(f));
    ref.AddPoints(&source);
    EXPECT_EQ(Points(t), expected) << "align " << align;
  }
}

TEST_F(DezFunctionTest, PeriodZeroCalculatesOnceOverEverything) {
  for (int i = 0; i < 4; ++i) source.AddXY(2 + i * 2, i + 1);  // positions 2..8, sum 10
  TSumFunction& f = Attach(target);
  f.AddPoints(&source);
  EXPECT_EQ(Points(target), (std::vector<Point>{{5, 10}}));  // the middle of the positions

  TLineLikeSeries line;
  TSumFunction& g = Attach(line);
  g.AddPoints(&source);
  EXPECT_EQ(Points(line), (std::vector<Point>{{2, 10}, {8, 10}}));  // across the whole range
}

TEST_F(DezFunctionTest, HorizontalSourceAndParentExchangeTheCoordinates) {
  THorizontalSeries h;
  for (int i = 0; i < 4; ++i) h.Add(i + 1);  // XValues 1..4 (main), YValues 0..3
  TSumFunction& f = Attach(target);
  f.SetPeriod(2);
  f.AddPoints(&h);
  // Result (Value, Position) for a horizontal source.
  EXPECT_EQ(Points(target), (std::vector<Point>{{3, 0.5}, {7, 2.5}}));

  THorizontalSeries parent;
  TSumFunction& g = Attach(parent);
  g.AddPoints(&source);  // an empty source adds nothing
  g.AddPoints(nullptr);
  EXPECT_EQ(parent.Count(), 0);
  source.AddXY(2, 5);
  source.AddXY(4, 7);
  g.AddPoints(&source);
  EXPECT_EQ(Points(parent), (std::vector<Point>{{12, 3}}));  // a horizontal parent gets (Value, middle)
}

TEST_F(DezFunctionTest, RangePeriodsIncludingAnEmptyRange) {
  for (double x : {0.0, 1.0, 5.0, 6.0}) source.AddXY(x, x + 1);
  TSumFunction& f = Attach(target);
  f.SetPeriodStyle(psRange);
  f.SetPeriod(2);
  f.AddPoints(&source);
  // [0,2): 0 and 1; [2,4): empty, a 0 result; [4,6): 5; [6,8): 6.
  EXPECT_EQ(f.ranges, (std::vector<std::pair<int, int>>{{0, 1}, {2, 2}, {3, 3}}));
  // Centred between the range start and its end, 0.001 periods short.
  const auto mid = [](double r) { return (r + (r + 2 - 2 * 0.001)) * 0.5; };
  EXPECT_EQ(Points(target), (std::vector<Point>{{mid(0), 3}, {mid(2), 0}, {mid(4), 6}, {mid(6), 7}}));
}

TEST_F(DezFunctionTest, PeriodsThatCannotAdvanceEnd) {
  // Rounds to 0 points: each point is a period of its own.
  {
    TChartSeries s, t;
    Fill(s, 3);
    auto f = std::make_unique<TSumFunction>();
    f->SetPeriod(0.3);
    TSumFunction& ref = *f;
    t.SetDezFunction(std::move(f));
    ref.AddPoints(&s);
    EXPECT_EQ(Points(t), (std::vector<Point>{{0, 1}, {1, 2}, {2, 3}}));
  }
  // A range step lost to rounding: 1e20 + 1 == 1e20.
  {
    TChartSeries s, t;
    s.AddXY(1e20, 1);
    s.AddXY(2e20, 2);
    auto f = std::make_unique<TSumFunction>();
    f->SetPeriodStyle(psRange);
    f->SetPeriod(1);
    TSumFunction& ref = *f;
    t.SetDezFunction(std::move(f));
    ref.AddPoints(&s);
    EXPECT_EQ(t.Count(), 0);
  }
  // Huge and infinite periods: one period past the last point, nothing added.
  for (double period : {3e9, 1e300, std::numeric_limits<double>::infinity()}) {
    TChartSeries s, t;
    Fill(s, 7);
    auto f = std::make_unique<TSumFunction>();
    f->SetPeriod(period);
    TSumFunction& ref = *f;
    t.SetDezFunction(std::move(f));
    ref.AddPoints(&s);
    EXPECT_EQ(t.Count(), 0) << period;
  }
}

TEST_F(DezFunctionTest, NegativeOrNotANumberPeriodIsRefused) {
  TSumFunction f;
  f.SetPeriod(2);
  for (double bad : {-1.0, -1e-300, std::nan("")}) {
    try {
      f.SetPeriod(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const ChartException& e) {
      EXPECT_STREQ(e.what(), "Function Period should be >= 0");
    }
    EXPECT_EQ(f.Period(), 2);
  }
}

TEST_F(DezFunctionTest, ChangesAskForARecalculationUnlessUpdating) {
  TRefreshChart chart;
  target.SetParentChart(&chart);
  TSumFunction& f = Attach(target);
  int before = chart.refreshes;
  f.SetPeriod(2);
  f.SetPeriod(2);  // unchanged
  f.SetPeriodStyle(psRange);
  f.SetPeriodAlign(paLast);
  EXPECT_EQ(chart.refreshes - before, 3);
  f.SetUpdating(true);
  before = chart.refreshes;
  f.SetPeriod(4);
  EXPECT_EQ(chart.refreshes, before);
  // Nothing is calculated while updating.
  Fill(source, 4);
  f.AddPoints(&source);
  EXPECT_EQ(target.Count(), 0);
  target.SetParentChart(nullptr);
}

TEST_F(DezFunctionTest, SeveralSourcesFollowTheLongest) {
  TChartSeries a, b;
  a.Add(1);
  a.Add(2);
  b.AddXY(10, 1, "p");
  b.AddXY(20, 1, "q");
  b.AddXY(30, 1, "r");
  TSumFunction& f = Attach(target);
  target.DataSources().Add(&a);
  target.DataSources().Add(&b);
  f.AddPoints(&a);
  EXPECT_EQ(Points(target), (std::vector<Point>{{10, 0}, {20, 10}, {30, 20}}));
  EXPECT_EQ(target.Labels().GetLabel(2), "r");
  target.DataSources().Clear();
}

TEST_F(DezFunctionTest, TheSeriesOwnsItsFunction) {
  bool freed = false;
  {
    TChartSeries owner;
    TSumFunction& f = Attach(owner);
    f.freed = &freed;
    EXPECT_EQ(f.ParentSeries(), &owner);
    EXPECT_EQ(owner.DezFunction(), &f);
    EXPECT_FALSE(owner.ManualData());

    // Emptying the series tells the function.
    owner.Add(1);
    owner.RemoveAllPoints();
    EXPECT_EQ(f.clears, 1);

    // The function refuses a source through the series.
    TChartSeries refused;
    refused.SetName("Refused");
    EXPECT_FALSE(owner.AcceptsSourceSeries(refused));
    EXPECT_TRUE(owner.AcceptsSourceSeries(source));

    // Moving: the old parent forgets it.
    f.SetParentSeries(&target);
    EXPECT_EQ(owner.DezFunction(), nullptr);
    EXPECT_EQ(target.DezFunction(), &f);
    EXPECT_EQ(f.ParentSeries(), &target);
    EXPECT_TRUE(owner.AcceptsSourceSeries(refused));
    f.SetParentSeries(&owner);
  }
  EXPECT_TRUE(freed);

  // Replacing frees the old one.
  freed = false;
  TSumFunction& old = Attach(target);
  old.freed = &freed;
  Attach(target);
  EXPECT_TRUE(freed);
}

TEST_F(DezFunctionTest, AssignCopiesThePeriodSettingsOnly) {
  TSumFunction a, b;
  a.SetPeriod(5);
  a.SetPeriodStyle(psRange);
  a.SetPeriodAlign(paFirst);
  a.SetUpdating(true);
  b.Assign(a);
  EXPECT_EQ(b.Period(), 5);
  EXPECT_EQ(b.PeriodStyle(), psRange);
  EXPECT_EQ(b.PeriodAlign(), paFirst);
  EXPECT_FALSE(b.Updating());
  b.Assign(source.XValues());  // not a function: ignored
  EXPECT_EQ(b.Period(), 5);
}

}  // namespace
}  // namespace plotvane::testing
