// The data side of a series: adding and inserting in X order, deleting and
// clearing with the cached statistics after each step, labels and colours
// kept with their points, the colour rules, the refusals, joining and
// leaving a chart, and the update bracket.

#include "engine/series/series_data.h"

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/random.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// Copying the raw buffer into a vector lets one EXPECT_EQ compare the length, the order and each
// value, and print both sides on a mismatch.
std::vector<double> Values(const TChartValueList& list) {
  return std::vector<double>(list.Data(), list.Data() + list.Count());
}

// Equality is exact, without a tolerance. That holds here because the tests feed in small whole
// numbers, whose sums a double represents exactly.
struct Stats {
  double min, max, total, totalAbs;
  bool operator==(const Stats&) const = default;
};
// Goes through the list's own accessors instead of summing the data again, so a cached figure that
// was not brought up to date after a change shows up as a mismatch.
Stats StatsOf(const TChartValueList& l) { return {l.MinValue(), l.MaxValue(), l.Total(), l.TotalAbs()}; }
// GoogleTest finds this operator by argument lookup and prints the four figures with it; without
// it a failed comparison would show only raw bytes.
std::ostream& operator<<(std::ostream& os, const Stats& s) {
  return os << "{" << s.min << ", " << s.max << ", " << s.total << ", " << s.totalAbs << "}";
}

using SeriesDataTest = SeriesTest;

// Pins the state other code may rely on before any setter is called. X comes first in the list
// collection and is kept ascending, while Y has no order and is the main list. Neither a colour
// store nor labels exist until a point needs them.
TEST_F(SeriesDataTest, NewSeriesDefaults) {
  TChartSeries s;
  EXPECT_EQ(s.ValueLists().Count(), 2);
  EXPECT_EQ(&s.ValueLists()[0], &s.XValues());
  EXPECT_EQ(s.XValues().Name(), "X");
  EXPECT_EQ(s.XValues().Order(), loAscending);
  EXPECT_EQ(s.YValues().Name(), "Y");
  EXPECT_EQ(s.YValues().Order(), loNone);
  EXPECT_EQ(&s.MainValues(), &s.YValues());
  EXPECT_EQ(&s.PositionValues(), &s.XValues());
  EXPECT_TRUE(s.MainIsY());
  EXPECT_EQ(s.ValueFormat(), "#,##0.###");
  EXPECT_EQ(s.PercentFormat(), "##0.## %");
  EXPECT_FALSE(s.IsValueFormatStored());
  EXPECT_EQ(s.SeriesColorValue(), clDefault);
  EXPECT_EQ(s.InternalColor(), clDefault);
  EXPECT_FALSE(s.IsSeriesColorStored());
  EXPECT_EQ(s.ZOrder(), -1);
  EXPECT_EQ(s.Depth(), -1);
  EXPECT_EQ(s.HorizAxis(), aBottomAxis);
  EXPECT_EQ(s.VertAxis(), aLeftAxis);
  EXPECT_EQ(s.RecalcOptions(), 15);
  EXPECT_EQ(s.FirstVisibleIndex(), -1);
  EXPECT_EQ(s.LastVisibleIndex(), -1);
  EXPECT_TRUE(s.Active());
  EXPECT_TRUE(s.ShowInLegend());
  EXPECT_TRUE(s.ShowInEditor());
  EXPECT_TRUE(s.AllowSinglePoint());
  EXPECT_TRUE(s.CalcVisiblePoints());
  EXPECT_FALSE(s.IncludeOuterPoint());
  EXPECT_TRUE(s.HasXValuesOption());
  EXPECT_EQ(s.Colors(), nullptr);
  EXPECT_EQ(s.Labels().Count(), 0);
}

TEST_F(SeriesDataTest, AddAppendsAtRunningPositionsWithStatisticsAfterEach) {
  TChartSeries s;
  struct Step {
    double value;
    Stats y;
  };
  // Each row adds one value to the same series, so the figures accumulate. After 5, 7 and 3 the
  // total is 15; adding -4 gives a total of 11 but an absolute total of 15 + 4 = 19, and the
  // minimum falls to -4.
  const Step steps[] = {{5, {5, 5, 5, 5}}, {7, {5, 7, 12, 12}}, {3, {3, 7, 15, 15}}, {-4, {-4, 7, 11, 19}}};
  int expected = 0;
  for (const Step& st : steps) {
    EXPECT_EQ(s.Add(st.value), expected);
    EXPECT_EQ(StatsOf(s.YValues()), st.y) << st.value;
    // Positions count up from 0, so the largest X after each step equals the index just returned.
    EXPECT_EQ(s.XValues().MaxValue(), expected);
    ++expected;
  }
  EXPECT_EQ(Values(s.XValues()), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(Values(s.YValues()), (std::vector<double>{5, 7, 3, -4}));
  EXPECT_EQ(s.Colors(), nullptr);
  EXPECT_EQ(s.Labels().Count(), 0);
}

TEST_F(SeriesDataTest, AddXYInsertsInXOrderAfterEqualX) {
  TChartSeries s;
  EXPECT_EQ(s.AddXY(2, 10), 0);
  // X 1 sorts before the X 2 already there, so the new point takes index 0 and moves the older one
  // to index 1.
  EXPECT_EQ(s.AddXY(1, 20), 0);
  EXPECT_EQ(StatsOf(s.YValues()), (Stats{10, 20, 30, 30}));
  // Among equal X the newcomer goes last: with X at 1, 2 the second 2 lands at index 2, behind the
  // older point whose Y is 10.
  EXPECT_EQ(s.AddXY(2, 30), 2);
  EXPECT_EQ(Values(s.XValues()), (std::vector<double>{1, 2, 2}));
  EXPECT_EQ(Values(s.YValues()), (std::vector<double>{20, 10, 30}));
  EXPECT_EQ(StatsOf(s.XValues()), (Stats{1, 2, 5, 5}));
  EXPECT_EQ(StatsOf(s.YValues()), (Stats{10, 30, 60, 60}));

  TChartSeries unordered;
  // With no order on the X list AddXY appends, so X 1 stays behind X 2 and gets index 1.
  unordered.XValues().SetOrder(loNone);
  unordered.AddXY(2, 1);
  EXPECT_EQ(unordered.AddXY(1, 2), 1);
}

TEST_F(SeriesDataTest, HorizontalSeriesAddsAlongY) {
  class THorizontal : public TChartSeries {
   public:
    // SetHorizontal swaps the roles of the two lists: the value given to Add goes to X, and the
    // running position 0, 1, ... goes to Y.
    THorizontal() { SetHorizontal(); }
  } s;
  s.Add(5);
  s.Add(7);
  EXPECT_EQ(Values(s.XValues()), (std::vector<double>{5, 7}));
  EXPECT_EQ(Values(s.YValues()), (std::vector<double>{0, 1}));
  EXPECT_EQ(&s.MainValues(), &s.XValues());
  // GetPointValue reads the main list, which is X here, so it gives 7 and not the position 1.
  EXPECT_EQ(s.GetPointValue(1), 7);
}

TEST_F(SeriesDataTest, RefusedPointChangesNothing) {
  TChartSeries s;
  // This point goes in before the handler is set and carries both a label and a colour. Both
  // stores therefore exist, and a refused add that left an entry behind in either would change the
  // counts checked below.
  s.Add(1, "a", 0x0000FF);
  int asked = 0;
  s.OnBeforeAdd = [&](TChartSeries* sender) {
    EXPECT_EQ(sender, &s);
    ++asked;
    // Returning false refuses the point: the add gives -1 and OnAfterAdd is not called.
    return false;
  };
  int added = 0;
  s.OnAfterAdd = [&](TChartSeries*, int) { ++added; };
  EXPECT_EQ(s.AddXY(0.5, 9, "b", 0x00FF00), -1);
  EXPECT_EQ(s.Add(2), -1);
  // Add and AddXY both ask the handler, once for each attempt.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.Labels().Count(), 1);
  EXPECT_EQ(s.Colors()->size(), 1u);
  EXPECT_EQ(s.YValues().Total(), 1);
}

TEST_F(SeriesDataTest, ColoursAppearWithTheFirstOwnColour) {
  TChartSeries s;
  s.SetSeriesColor(0x123456);
  for (int i = 0; i < 3; ++i) s.Add(i);
  EXPECT_EQ(s.Colors(), nullptr);
  s.Add(3, "", 0x0000FF);
  ASSERT_NE(s.Colors(), nullptr);
  // The first colour of a point's own creates an entry for the earlier points too, filled with
  // clDefault, so that entry i belongs to point i.
  EXPECT_EQ(*s.Colors(), (std::vector<TColor>{clDefault, clDefault, clDefault, 0x0000FF}));
  // PointColor resolves a clDefault entry to the series colour, whereas ValueColor, used further
  // down, returns the entry as stored.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.PointColor(i), 0x123456u);
  EXPECT_EQ(s.PointColor(3), 0x0000FFu);
  s.Add(4);  // once present, every point has an entry
  EXPECT_EQ(s.Colors()->size(), 5u);
  EXPECT_EQ(s.ValueColor(4), clDefault);
  // An index past the end is answered with clDefault, not with an exception.
  EXPECT_EQ(s.ValueColor(99), clDefault);
}

TEST_F(SeriesDataTest, LabelsAppearWithTheFirstLabel) {
  TChartSeries s;
  s.Add(1);
  s.Add(2);
  EXPECT_EQ(s.Labels().Count(), 0);
  s.Add(3, "third");
  // The first label given fills the store up to its point: the count jumps from 0 to 3, with empty
  // texts for points 0 and 1.
  EXPECT_EQ(s.Labels().Count(), 3);
  EXPECT_EQ(s.Labels().GetLabel(0), "");
  EXPECT_EQ(s.Labels().GetLabel(2), "third");
  s.Add(4);
  EXPECT_EQ(s.Labels().Count(), 4);
  // Asking for a label beyond the last point yields an empty text.
  EXPECT_EQ(s.Labels().GetLabel(9), "");
}

TEST_F(SeriesDataTest, NullPoints) {
  TChartSeries s;
  s.Add(5);
  // A null point takes its place in the series like any other: it gets the next index, a position
  // and a label. Its value reads 0 and its colour is clNone.
  EXPECT_EQ(s.AddNullPoint("Q3"), 1);
  EXPECT_EQ(s.YValueAt(1), 0);
  EXPECT_EQ(s.Labels().GetLabel(1), "Q3");
  EXPECT_TRUE(s.IsNullPoint(1));
  EXPECT_FALSE(s.IsNullPoint(0));
  EXPECT_EQ(s.PointColor(1), clNone);
  s.SetColorEachPoint(true);
  EXPECT_EQ(s.PointColor(1), clNone);  // its own colour wins over the palette
  // X 0.5 falls between positions 0 and 1, so this point takes index 1 and the one labelled Q3
  // moves to index 2. It counts as null although the value passed is 8.
  EXPECT_EQ(s.AddNullPointXY(0.5, 8), 1);
  EXPECT_TRUE(s.IsNullPoint(1));
}

TEST_F(SeriesDataTest, ColorEachPointTakesPaletteColours) {
  TChartSeries s;
  for (int i = 0; i < 23; ++i) s.Add(i);
  s.SetColorEachPoint(true);
  // The palette has 20 entries and repeats: point 20 takes entry 0 again and point 22 takes entry
  // 2. The indices chosen lie at both ends of the palette and just past the wrap.
  for (int i : {0, 1, 19, 20, 22}) EXPECT_EQ(s.PointColor(i), BuiltInDefaultColors[static_cast<std::size_t>(i % 20)]);
  TTestChart chart;
  chart.AddSeries(&s);
  // Once the series is in a chart, the chart's palette decides the point colours.
  EXPECT_EQ(s.PointColor(21), chart.PaletteColor(21));
}

TEST_F(SeriesDataTest, SeriesColourRules) {
  TTestChart chart;
  TChartSeries own;
  own.SetSeriesColor(0x00FF00);
  chart.AddSeries(&own);
  EXPECT_EQ(own.SeriesColor(), 0x00FF00u);
  EXPECT_TRUE(own.IsSeriesColorStored());

  TChartSeries plain;
  // Clearing the log here drops the events of the first series, so the list checked below holds
  // only what adding this one caused.
  chart.log.entries.clear();
  chart.AddSeries(&plain);
  EXPECT_EQ(plain.SeriesColor(), chart.FreeSeriesColor(true, nullptr));
  EXPECT_EQ(plain.SeriesColor(), BuiltInDefaultColors[0]);
  EXPECT_EQ(plain.SeriesColorValue(), clDefault);  // the chart's colour is not the user's
  EXPECT_FALSE(plain.IsSeriesColorStored());
  // The colour is handed out before the add is announced, so a listener that hears of the new
  // series already finds it coloured.
  EXPECT_EQ(chart.log.Kinds(), (std::vector<TDezSeriesEventKind>{seChangeColor, seAdd}));

  // Setting the colour the chart gave changes nothing.
  chart.log.entries.clear();
  // The value equals the colour in use, so it is not recorded as the user's choice and no event
  // goes out.
  plain.SetSeriesColor(BuiltInDefaultColors[0]);
  EXPECT_EQ(plain.SeriesColorValue(), clDefault);
  EXPECT_TRUE(chart.log.entries.empty());
  plain.SetSeriesColor(0x808080);
  EXPECT_EQ(plain.SeriesColorValue(), 0x808080u);
  EXPECT_EQ(plain.InternalColor(), 0x808080u);
  EXPECT_EQ(chart.log.Kinds(), (std::vector<TDezSeriesEventKind>{seChangeColor}));
}

// One series runs through all the steps, and each expectation builds on the state the step before
// it left; reordering or dropping a step changes the ones after it.
TEST_F(SeriesDataTest, DeleteAndClearWithStatisticsAfterEach) {
  TChartSeries s;
  for (double v : {4.0, -6.0, 8.0, 1.0, 3.0}) s.Add(v);
  struct Step {
    const char* what;
    std::function<void(TChartSeries&)> change;
    std::vector<double> x, y;
    Stats yStats;
  };
  // The second argument of DeletePoints is a quantity, not an end index. Deleting point 1 of X
  // 0..4 leaves the gap 0, 2, 3, 4, and DeletePoints(1, 2) then leaves 0, 4, which gives X 2 a
  // place between them. With the third argument true the remaining X 2, 4 are renumbered to 0, 1.
  // After Clear all four statistics are 0 and positions start at 0 again.
  const Step steps[] = {
      {"delete point 1", [](TChartSeries& t) { t.DeletePoint(1); }, {0, 2, 3, 4}, {4, 8, 1, 3}, {1, 8, 16, 16}},
      {"delete points 1..2", [](TChartSeries& t) { t.DeletePoints(1, 2); }, {0, 4}, {4, 3}, {3, 4, 7, 7}},
      {"insert between", [](TChartSeries& t) { t.AddXY(2, -10); }, {0, 2, 4}, {4, -10, 3}, {-10, 4, -3, 17}},
      {"delete with gap removed", [](TChartSeries& t) { t.DeletePoints(0, 1, true); }, {0, 1}, {-10, 3}, {-10, 3, -7, 13}},
      {"clear", [](TChartSeries& t) { t.Clear(); }, {}, {}, {0, 0, 0, 0}},
      {"add after clear", [](TChartSeries& t) { t.Add(2); }, {0}, {2}, {2, 2, 2, 2}},
  };
  for (const Step& st : steps) {
    st.change(s);
    EXPECT_EQ(Values(s.XValues()), st.x) << st.what;
    EXPECT_EQ(Values(s.YValues()), st.y) << st.what;
    EXPECT_EQ(StatsOf(s.YValues()), st.yStats) << st.what;
    EXPECT_EQ(s.Count(), static_cast<int>(st.x.size())) << st.what;
  }
}

TEST_F(SeriesDataTest, DeletePointsRenumbersPositions) {
  TChartSeries s;
  for (int i = 0; i < 5; ++i) s.Add(10 * i);
  // Removes the values 10 and 20. The X left over would be 0, 3, 4, and the third argument closes
  // them up to 0, 1, 2.
  s.DeletePoints(1, 2, true);
  EXPECT_EQ(Values(s.XValues()), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(Values(s.YValues()), (std::vector<double>{0, 30, 40}));
}

// A refusal must come before anything is touched: each bad call has to throw its exact message and
// leave values, labels, colours and the cached statistics as they were.
TEST_F(SeriesDataTest, RefusedDeletionsAndExchangesKeepEveryPoint) {
  struct Case {
    const char* what;
    std::function<void(TChartSeries&)> call;
    std::string message;
  };
  const std::string range = "Quantity of data to delete must be less than Count. (DezEngine)";
  const std::string quantity = "Quantity of data points to delete must be greater than zero. (DezEngine)";
  // The series has three points, so valid indices are 0 to 2. The rows with INT_MAX and INT_MIN
  // matter because start plus quantity does not fit an int there: 1 + INT_MAX would wrap to a
  // negative number and pass a plain comparison with Count.
  const Case cases[] = {
      {"point at Count", [](TChartSeries& t) { t.DeletePoint(3); }, "Series Delete: ValueIndex 3 out of bounds (0 to 2)."},
      {"point -1", [](TChartSeries& t) { t.DeletePoint(-1); }, "Series Delete: ValueIndex -1 out of bounds (0 to 2)."},
      {"point INT_MAX", [](TChartSeries& t) { t.DeletePoint(INT_MAX); },
       "Series Delete: ValueIndex 2147483647 out of bounds (0 to 2)."},
      {"quantity 0", [](TChartSeries& t) { t.DeletePoints(0, 0); }, quantity},
      {"quantity -1", [](TChartSeries& t) { t.DeletePoints(0, -1); }, quantity},
      {"past the end", [](TChartSeries& t) { t.DeletePoints(2, 2); }, range},
      {"negative start", [](TChartSeries& t) { t.DeletePoints(-1, 2); }, range},
      {"end wraps", [](TChartSeries& t) { t.DeletePoints(INT_MAX, 2); }, range},
      {"quantity wraps", [](TChartSeries& t) { t.DeletePoints(1, INT_MAX); }, range},
      {"both at the limit", [](TChartSeries& t) { t.DeletePoints(INT_MAX, INT_MAX); }, range},
      {"start far below", [](TChartSeries& t) { t.DeletePoints(INT_MIN, INT_MAX); }, range},
      {"swap at Count", [](TChartSeries& t) { t.SwapPoints(0, 3); }, "List index out of bounds (3)"},
      {"swap far past the end", [](TChartSeries& t) { t.SwapPoints(1000000, 1); }, "List index out of bounds (1000000)"},
      {"swap -1", [](TChartSeries& t) { t.SwapPoints(2, -1); }, "List index out of bounds (-1)"},
      {"swap INT_MIN", [](TChartSeries& t) { t.SwapPoints(INT_MIN, 0); }, "List index out of bounds (-2147483648)"},
      {"exchange at Count", [](TChartSeries& t) { t.YValues().Exchange(3, 0); }, "List index out of bounds (3)"},
      {"exchange INT_MAX", [](TChartSeries& t) { t.XValues().Exchange(1, INT_MAX); },
       "List index out of bounds (2147483647)"},
  };
  for (const Case& c : cases) {
    // Every case gets a fresh series, so one that did damage could not hide or cause a failure in
    // the next. Reading Total at the end of the setup brings the cached statistics up to date,
    // which the Modified check below depends on.
    TChartSeries s;
    s.Add(1, "a");
    s.Add(2, "b", 0x0000FF);
    s.Add(3, "c");
    (void)s.YValues().Total();
    try {
      c.call(s);
      // Reached only if the call returned without throwing. It records a failure and continues, so
      // the state checks still run for this case.
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
      const bool isChart = dynamic_cast<const ChartException*>(&e) != nullptr;
      // The exception type is part of the contract: a bad index to DeletePoint raises
      // ChartException, while the quantity, range and list index errors raise an Exception that is
      // not one.
      EXPECT_EQ(isChart, c.message.rfind("Series Delete", 0) == 0) << c.what;
    }
    EXPECT_EQ(Values(s.XValues()), (std::vector<double>{0, 1, 2})) << c.what;
    EXPECT_EQ(Values(s.YValues()), (std::vector<double>{1, 2, 3})) << c.what;
    EXPECT_EQ(s.Labels().GetLabel(2), "c") << c.what;
    EXPECT_EQ(s.ValueColor(1), 0x0000FFu) << c.what;
    // Still unmodified means the refused call did not even mark the list for recalculation.
    EXPECT_FALSE(s.YValues().Modified()) << c.what;
  }
}

// Random inserts and deletes against a plain model: every point keeps its
// values, label and colour, in X order after equal X.
TEST_F(SeriesDataTest, LabelsAndColoursStayWithTheirPoints) {
  // Everything the series keeps for one point, gathered so that a single comparison shows whether
  // any part was separated from the rest.
  struct Point {
    double x, y, extra;
    std::string label;
    TColor colour;
    bool operator==(const Point&) const = default;
  };
  class TThreeLists : public TChartSeries {
   public:
    // The series takes ownership of the third list; the plain pointer only gives the test access
    // to it and is good for as long as the series lives.
    TThreeLists() { extra = &AddValueList(std::make_unique<TChartValueList>(this, "Pie")); }
    TChartValueList* extra;
  } s;
  std::vector<Point> model;
  // The fixed seed makes each run follow the same sequence, so a failure comes back at the same
  // step number.
  RandomGenerator random(11);
  bool anyLabel = false, anyColour = false;
  // An ASSERT in here ends only this lambda, not the test, so the loop has to look for a fatal
  // failure itself after each call.
  auto check = [&](int step) {
    ASSERT_EQ(s.Count(), static_cast<int>(model.size())) << step;
    for (std::size_t i = 0; i < model.size(); ++i) {
      const int k = static_cast<int>(i);
      const Point got{s.XValueAt(k), s.YValueAt(k), s.extra->Value(k), s.Labels().GetLabel(k), s.ValueColor(k)};
      ASSERT_EQ(got, model[i]) << "step " << step << " point " << i;
    }
    // Labels are all or nothing: the count is either 0 or the number of points, never something
    // between.
    EXPECT_EQ(s.Labels().Count(), anyLabel && !model.empty() ? static_cast<int>(model.size()) : 0) << step;
    if (s.Colors()) {
      EXPECT_EQ(s.Colors()->size(), model.size()) << step;
    }
    double total = 0;
    for (const Point& p : model) total += p.y;
    EXPECT_DOUBLE_EQ(s.YValues().Total(), total) << step;
  };
  for (int step = 0; step < 600; ++step) {
    // Values below 6 insert, 6 and 7 delete one point, and 8 and 9 delete a run of one to three.
    // Inserts and deletes nearly balance, so the series keeps growing and shrinking; when it is
    // empty an insert is forced, as there is nothing to delete.
    const int op = random.Next(10);
    if (op < 6 || model.empty()) {
      // X is drawn from only eight values, so equal X come up often and the rule for ties is
      // tested hard. The step number serves as the extra value and gives each point a tag of its
      // own, even when X, Y, label and colour repeat.
      Point p{static_cast<double>(random.Next(8)), static_cast<double>(random.Next(100) - 50),
              static_cast<double>(step), "", clDefault};
      if (random.Next(3) == 0) p.label = "L" + std::to_string(step);
      if (random.Next(4) == 0) p.colour = static_cast<TColor>(random.Next(0xFFFFFF));
      // AddXY takes only X and Y; the value for a further list is left in that list's TempValue
      // beforehand, and the add stores it from there.
      s.extra->TempValue = p.extra;
      const int index = s.AddXY(p.x, p.y, p.label, p.colour);
      // The model finds the first place after all equal X, the same rule AddXY follows. With X at
      // 1, 2, 2, 5 a new 2 goes to index 3.
      auto at = std::upper_bound(model.begin(), model.end(), p.x, [](double x, const Point& q) { return x < q.x; });
      ASSERT_EQ(index, at - model.begin()) << step;
      model.insert(at, p);
      anyLabel = anyLabel || !p.label.empty();
      anyColour = anyColour || p.colour != clDefault;
    } else if (op < 8) {
      const int index = random.Next(static_cast<int>(model.size()));
      s.DeletePoint(index);
      model.erase(model.begin() + index);
    } else {
      const int start = random.Next(static_cast<int>(model.size()));
      // The quantity is capped by what follows the start, so the call is never refused: with 5
      // points and start 4 only 1 can be taken.
      const int quantity = 1 + random.Next(std::min(3, static_cast<int>(model.size()) - start));
      s.DeletePoints(start, quantity);
      model.erase(model.begin() + start, model.begin() + start + quantity);
      // Emptying the series through DeletePoints drops its labels as well, so the check expects a
      // count of 0 until a labelled point is added again.
      if (model.empty()) anyLabel = false;
    }
    check(step);
    if (::testing::Test::HasFatalFailure()) return;
  }
  (void)anyColour;
}

TEST_F(SeriesDataTest, SortMovesWholePoints) {
  TChartSeries s;
  s.XValues().SetOrder(loNone);
  const double ys[] = {5, 1, 4, 1, 3};
  // X carries the original index as 10 + i, and label and colour repeat it, so each point can be
  // recognised after the sort.
  for (int i = 0; i < 5; ++i) s.AddXY(10 + i, ys[i], "p" + std::to_string(i), static_cast<TColor>(i));
  s.YValues().SetOrder(loAscending);
  // Sorting one list has to move the X values, labels and colours along with it; otherwise the
  // points would be torn apart.
  s.YValues().Sort();
  EXPECT_EQ(Values(s.YValues()), (std::vector<double>{1, 1, 3, 4, 5}));
  for (int i = 0; i < 5; ++i) {
    // X 11 means original point 1. Looking the origin up this way leaves open which of the two
    // points with value 1 comes first.
    const int original = static_cast<int>(s.XValueAt(i)) - 10;
    EXPECT_EQ(s.Labels().GetLabel(i), "p" + std::to_string(original));
    EXPECT_EQ(s.ValueColor(i), static_cast<TColor>(original));
    EXPECT_EQ(s.YValueAt(i), ys[original]);
  }
}

TEST_F(SeriesDataTest, ClearFreesColoursAndResetsTheVisibleRange) {
  int cleared = 0;  // outlives the series: freeing it clears it once more
  TChartSeries s;
  s.Add(1, "x", 0x0000FF);
  s.OnClearValues = [&](TChartSeries* sender) {
    EXPECT_EQ(sender, &s);
    ++cleared;
  };
  s.RemoveAllPoints();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(s.Colors(), nullptr);
  EXPECT_EQ(s.Labels().Count(), 0);
  EXPECT_EQ(s.Count(), 0);
  // The buffer itself is given back, not just emptied.
  EXPECT_EQ(s.XValues().Capacity(), 0);
  EXPECT_EQ(s.FirstVisibleIndex(), -1);
  EXPECT_EQ(s.LastVisibleIndex(), -1);
}

TEST_F(SeriesDataTest, ValueListByName) {
  TChartSeries plain;
  EXPECT_EQ(&plain.ValueListByName("y"), &plain.YValues());
  // The match on "y" above proves little by itself, as Y is also the answer when no name fits;
  // asking for X and getting Y shows the fallback.
  EXPECT_EQ(&plain.ValueListByName("X"), &plain.YValues());  // X and Y are never matched by name
  class TPieLike : public TChartSeries {
   public:
    TPieLike() { AddValueList(std::make_unique<TChartValueList>(this, "Pie")); }
  } pie;
  // Names are compared without regard to case, and the added list stands at index 2, after X and
  // Y.
  EXPECT_EQ(&pie.ValueListByName("PIE"), &pie.ValueLists()[2]);
  EXPECT_EQ(&pie.ValueListByName("Bar"), &pie.YValues());
}

TEST_F(SeriesDataTest, UpdateBracketHoldsNotifications) {
  TTestChart chart;
  TChartSeries s;
  chart.AddSeries(&s);
  int added = 0;
  s.OnAfterAdd = [&](TChartSeries*, int) { ++added; };
  chart.log.entries.clear();
  s.BeginUpdate();
  s.BeginUpdate();
  for (int i = 0; i < 10; ++i) s.Add(i);
  // Brackets nest: this closes the inner one and the count drops from 2 to 1, so everything stays
  // silent.
  s.EndUpdate();
  EXPECT_EQ(added, 0);
  EXPECT_TRUE(chart.log.entries.empty());
  s.EndUpdate();
  // Ten adds are summed up in one event when the outer bracket closes. OnAfterAdd is not called
  // for them afterwards, which is why the counter reads only 1 after the add that follows the
  // brackets.
  EXPECT_EQ(chart.log.Kinds(), (std::vector<TDezSeriesEventKind>{seDataChanged}));
  s.EndUpdate();  // unbalanced: nothing
  EXPECT_EQ(s.UpdateCount(), 0);
  EXPECT_EQ(chart.log.entries.size(), 1u);
  s.Add(10);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(s.Count(), 11);
}

TEST_F(SeriesDataTest, JoiningAndLeavingCharts) {
  TTestChart a;
  TTestChart b;
  TChartSeries s;
  s.SetCursor(crHandPoint);
  EXPECT_EQ(a.AddSeries(&s), &s);
  EXPECT_EQ(s.ParentChart(), &a);
  EXPECT_EQ(a.SeriesCount(), 1);
  a.AddSeries(&s);  // already there
  EXPECT_EQ(a.SeriesCount(), 1);

  // Puts the chart in the state it has while the mouse is over the series, so that leaving has a
  // cursor to undo.
  a.SetCursor(crHandPoint);
  a.log.entries.clear();
  // Setting another parent does the whole move: the series leaves the old chart, which logs only
  // the removal, and joins the new one, which gives it a colour and then announces it.
  s.SetParentChart(&b);
  EXPECT_EQ(a.SeriesCount(), 0);
  EXPECT_EQ(a.Cursor(), a.SavedCursor());  // the series' cursor is gone with it
  EXPECT_EQ(b.Series(0), &s);
  EXPECT_EQ(s.ParentChart(), &b);
  EXPECT_EQ(a.log.Kinds(), (std::vector<TDezSeriesEventKind>{seRemove}));
  EXPECT_EQ(b.log.Kinds(), (std::vector<TDezSeriesEventKind>{seChangeColor, seAdd}));

  b.log.entries.clear();
  s.SetTitle("Sales");
  s.SetTitle("Sales");
  s.SetActive(false);
  // Setting the same title twice gives one event, because a setter that changes nothing stays
  // quiet.
  EXPECT_EQ(b.log.Kinds(), (std::vector<TDezSeriesEventKind>{seChangeTitle, seChangeActive}));

  {
    // Going out of scope takes the series out of its chart, so the chart is not left holding a
    // pointer to a dead object.
    TChartSeries shortLived;
    b.AddSeries(&shortLived);
    EXPECT_EQ(b.SeriesCount(), 2);
  }
  EXPECT_EQ(b.SeriesCount(), 1);

  auto chart = std::make_unique<TTestChart>();
  TChartSeries survivor;
  chart->AddSeries(&survivor);
  // A chart does not own the series added to it: freeing it clears their parent pointer and leaves
  // them alive.
  chart.reset();
  EXPECT_EQ(survivor.ParentChart(), nullptr);
  survivor.Add(1);  // still usable without a chart
  EXPECT_EQ(survivor.Count(), 1);
}

TEST_F(SeriesDataTest, ChangesRepaintTheChart) {
  TTestChart chart;
  TChartSeries s;
  chart.AddSeries(&s);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool repaints;
  };
  // The order matters, since the cases share one series: the repeated colour setting needs the one
  // before it, and the deletion needs the point added first. In the last case the deactivation
  // itself repaints, so the flag is cleared again between it and the add being measured.
  const Case cases[] = {
      {"add", [&] { s.Add(1); }, true},
      {"pen", [&] { s.Pen().SetWidth(3); }, true},
      {"brush", [&] { s.Brush().SetColor(0x00FF00); }, true},
      {"colour each point", [&] { s.SetColorEachPoint(true); }, true},
      {"same colour each point", [&] { s.SetColorEachPoint(true); }, false},
      {"date-time X", [&] { s.XValues().SetDateTime(true); }, true},
      {"delete", [&] { s.DeletePoint(0); }, true},
      {"inactive add", [&] { s.SetActive(false); chart.ClearDirty(); s.Add(2); }, false},
  };
  for (const Case& c : cases) {
    chart.ClearDirty();
    c.change();
    EXPECT_EQ(chart.Dirty(), c.repaints) << c.what;
  }
}

TEST_F(SeriesDataTest, SameClassFollowsTheClassTree) {
  class TBarLike : public TChartSeries {
   public:
    PV_SERIES_CLASS(TBarLike)
  };
  class TStackedBarLike : public TBarLike {
   public:
    PV_SERIES_CLASS(TStackedBarLike)
  };
  class TLineLike : public TChartSeries {
   public:
    PV_SERIES_CLASS(TLineLike)
  };
  TBarLike bar;
  TStackedBarLike stacked;
  TLineLike line;
  TChartSeries base;
  // The relation holds in both directions along a line of descent: a base matches its descendant
  // and the descendant its base.
  EXPECT_TRUE(bar.SameClass(stacked));
  EXPECT_TRUE(stacked.SameClass(bar));
  EXPECT_TRUE(bar.SameClass(bar));
  EXPECT_FALSE(bar.SameClass(line));
  // Siblings do not match, nor does a descendant of one sibling match the other, although they
  // share TChartSeries as a base.
  EXPECT_FALSE(line.SameClass(stacked));
  // The plain series is an ancestor of every series class, so it matches this one too.
  EXPECT_TRUE(base.SameClass(line));
}

TEST_F(SeriesDataTest, AxesWithoutAChartAreNone) {
  TChartSeries s;
  s.SetHorizAxis(aTopAxis);
  s.SetVertAxis(aRightAxis);
  // Without a chart there are no axis objects to return, even though a side has been chosen.
  EXPECT_EQ(s.HorizAxisObject(), nullptr);
  EXPECT_EQ(s.MainAxis(), nullptr);
  // A null custom axis puts the series back on the default side, so the top axis chosen above
  // becomes the bottom one.
  s.SetCustomHorizAxis(nullptr);
  EXPECT_EQ(s.HorizAxis(), aBottomAxis);
  s.SetCustomVertAxis(nullptr);
  EXPECT_EQ(s.VertAxis(), aLeftAxis);
}

}  // namespace
}  // namespace plotvane::testing
