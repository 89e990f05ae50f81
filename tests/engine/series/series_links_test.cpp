// Series that feed one another: change notices against RecalcOptions, the
// two sides of every link, loops among sources, lifetimes, and copying a
// series with Assign.

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/axis/axis.h"
#include "engine/series/bar/bar_series.h"
#include "engine/series/dez_function.h"
#include "engine/series/line/line_series.h"
#include "engine/series/pie/pie_series.h"
#include "engine/series/polar/polar_series.h"
#include "engine/series/series_marks.h"
#include "engine/series/series_source.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// Counts its reloads from a source.
class TCountingSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  // Counts the call before passing it on, so a load that throws is counted too.
  void LoadFromSeries(TChartSeries* Source) override {
    ++loads;
    TChartSeries::LoadFromSeries(Source);
  }
  int loads = 0;
};

// Adds one point to whichever series it belongs to when it is loaded, so the point counts show
// which series the component feeds at that moment.
class TLoggingSource : public TDezSeriesSource {
 public:
  using TDezSeriesSource::TDezSeriesSource;
  void Load() override {
    if (Series()) Series()->Add(42);
  }
};

// One point as a fed series sees it.
struct TPointCopy {
  double x, y;
  TColor colour;
  std::string label;
  // Lets whole lists of points be compared at once. The doubles must match exactly, which works
  // because a fed series copies values and does not recompute them.
  bool operator==(const TPointCopy&) const = default;
};

// Returns copies, so a list taken before a change can still be compared after it.
std::vector<TPointCopy> PointsOf(const TChartSeries& S) {
  std::vector<TPointCopy> points;
  for (int i = 0; i < S.Count(); ++i)
    points.push_back({S.XValues().Value(i), S.YValues().Value(i), S.ValueColor(i), S.Labels().GetLabel(i)});
  return points;
}

int Occurrences(const std::vector<TChartSeries*>& List, const TChartSeries* S) {
  return static_cast<int>(std::count(List.begin(), List.end(), S));
}

// Each side of every link lists the other exactly once, and the colour and
// label lists hold one slot per point (or none at all).
void ExpectLinksWhole(std::initializer_list<const TChartSeries*> All) {
  for (const TChartSeries* s : All) {
    SCOPED_TRACE(s->Name());
    for (const TComponent* c : s->DataSources().List()) {
      const auto* source = dynamic_cast<const TChartSeries*>(c);
      // A source may also be a component that is not a series. It has no list of fed series, so
      // there is no other side to check.
      if (!source) continue;
      EXPECT_EQ(std::count(s->DataSources().List().begin(), s->DataSources().List().end(), c), 1);
      EXPECT_EQ(Occurrences(source->LinkedSeries(), s), 1);
    }
    for (const TChartSeries* fed : s->LinkedSeries()) {
      // An ASSERT leaves this helper but not the calling test. It is needed here because the next
      // line follows the pointer.
      ASSERT_NE(fed, nullptr);
      EXPECT_EQ(fed->DataSources().IndexOf(s) >= 0, true);
      EXPECT_EQ(Occurrences(s->LinkedSeries(), fed), 1);
    }
    // No colour list at all is valid, as is an empty label list. Once a list exists, it needs a
    // slot for each point, or an index into the points would run past its end.
    if (s->Colors()) {
      EXPECT_EQ(static_cast<int>(s->Colors()->size()), s->Count());
    }
    if (s->Labels().Count() > 0) {
      EXPECT_EQ(s->Labels().Count(), s->Count());
    }
  }
}

class SeriesLinksTest : public SeriesTest {
 protected:
  void SetUp() override {
    source.SetName("Source");
    fed.SetName("Fed");
    source.SetParentChart(&chart);
    fed.SetParentChart(&chart);
    // Appending in the source's order, the fed series mirrors the source.
    fed.XValues().SetOrder(loNone);
    source.XValues().SetOrder(loNone);
    // The four points cover the combinations: label and colour, neither, label alone and colour
    // alone. A copy that drops or shifts either list no longer matches.
    source.AddXY(0, 10, "a", 0x0000FF);
    source.AddXY(1, 30);
    source.AddXY(2, 20, "c");
    source.AddXY(3, 40, "", 0x00FF00);
  }
  // Runs after the test body, when its local series are already destroyed, so it also checks that
  // none of them is still listed.
  void TearDown() override { ExpectLinksWhole({&source, &fed}); }

  bool Mirrors() const { return PointsOf(fed) == PointsOf(source); }

  TTestChart chart;
  TChartSeries source;
  TCountingSeries fed;
};

// ---- change notices against RecalcOptions ----

struct TChangeCase {
  const char* name;
  // The RecalcOptions bit that the fed series needs in order to follow this change.
  int bit;  // 0: followed whatever the options
  std::function<void(TChartSeries&)> change;
};

TEST_F(SeriesLinksTest, FedSeriesFollowsTheChangesItsOptionsAsk) {
  const std::vector<TChangeCase> cases = {
      {"add", RecalcOnInsert, [](TChartSeries& T) { T.Add(5, "e", 0xFF0000); }},
      {"delete one", RecalcOnDelete, [](TChartSeries& T) { T.DeletePoint(1); }},
      {"delete a range", RecalcOnDelete, [](TChartSeries& T) { T.DeletePoints(1, 2); }},
      {"clear", RecalcOnClear, [](TChartSeries& T) { T.RemoveAllPoints(); }},
      {"end of update", 0,
       [](TChartSeries& T) {
         // The notices in between are held back, and the end of the update reloads the fed series
         // whatever its options are.
         T.BeginUpdate();
         T.Add(7, "g");
         T.DeletePoint(0);
         T.EndUpdate();
       }},
      {"sort", RecalcOnModify,
       [](TChartSeries& T) {
         T.YValues().SetOrder(loDescending);
         T.YValues().Sort();
       }},
      {"swap", RecalcOnModify, [](TChartSeries& T) { T.SwapPoints(0, 2); }},
  };
  for (const TChangeCase& c : cases) {
    // Counting from 0 to RecalcOnAll goes through every combination of the option bits, so a
    // change must follow its own bit and ignore the others.
    for (int options = 0; options <= RecalcOnAll; ++options) {
      SCOPED_TRACE(std::string(c.name) + ", options " + std::to_string(options));
      // Each round changes the source for good, so it needs a new chart and new series.
      TTestChart chart2;
      TChartSeries t;
      TChartSeries s;
      t.SetParentChart(&chart2);
      s.SetParentChart(&chart2);
      t.XValues().SetOrder(loNone);
      s.XValues().SetOrder(loNone);
      t.AddXY(0, 10, "a", 0x0000FF);
      t.AddXY(1, 30);
      t.AddXY(2, 20, "c");
      t.AddXY(3, 40, "", 0x00FF00);
      s.SetRecalcOptions(options);
      // Linking loads the points at once, even with options 0. The check that follows makes sure
      // both series start out equal.
      s.SetDataSource(&t);
      ASSERT_EQ(PointsOf(s), PointsOf(t));
      const std::vector<TPointCopy> before = PointsOf(s);
      c.change(t);
      ExpectLinksWhole({&t, &s});
      // With options 0, for example, adding a point gives t five points while s stays at its four.
      // The links must be whole in either case.
      if (c.bit == 0 || (options & c.bit))
        EXPECT_EQ(PointsOf(s), PointsOf(t));
      else
        EXPECT_EQ(PointsOf(s), before);
    }
  }
}

TEST_F(SeriesLinksTest, SortingAndSwappingReloadOnceWithColoursAndLabelsMoved) {
  fed.SetDataSource(&source);
  // Linking was itself a load, so the count is reset to cover the swap alone.
  fed.loads = 0;
  // Points 0 and 3 change places, so label "a" and its colour are expected at index 3 in the fed
  // series as well.
  source.SwapPoints(0, 3);
  EXPECT_EQ(fed.loads, 1);
  EXPECT_TRUE(Mirrors());
  EXPECT_EQ(fed.ValueColor(3), 0x0000FFu);
  EXPECT_EQ(fed.Labels().GetLabel(3), "a");

  fed.loads = 0;
  // Setting the order and sorting cause one reload together. The values stand at 40, 30, 20, 10
  // after the swap, so the sort has points to move.
  source.YValues().SetOrder(loAscending);
  source.YValues().Sort();
  EXPECT_EQ(fed.loads, 1);
  EXPECT_TRUE(Mirrors());
  EXPECT_EQ(fed.Labels().GetLabel(0), "a");  // 10 sorts first

  fed.loads = 0;
  source.YValues().Sort();  // in order already: nothing moved, no reload
  EXPECT_EQ(fed.loads, 0);
}

TEST_F(SeriesLinksTest, ANoticeNeverThrowsAndReloadsWhatItCannotFollow) {
  fed.SetDataSource(&source);
  // With the delete option alone, the two inserts below pass unnoticed, and the fed series falls
  // two points behind.
  fed.SetRecalcOptions(RecalcOnDelete);
  source.Add(50);
  source.Add(60);
  EXPECT_EQ(fed.Count(), 4);  // inserts not followed
  // The source has six points and the fed series four, so index 5 cannot be deleted there. It
  // reloads instead, which also brings in the point 50 it had not followed.
  EXPECT_NO_THROW(source.DeletePoint(5));  // an index the fed series lacks
  EXPECT_TRUE(Mirrors());
  EXPECT_NO_THROW(source.DeletePoints(0, 2));
  EXPECT_TRUE(Mirrors());
  // A notice that could not be followed directly must still leave the update count balanced, or
  // later changes would be held back.
  EXPECT_EQ(fed.UpdateCount(), 0);
}

TEST_F(SeriesLinksTest, CopiedPointsKeepColourAndLabelListsWhole) {
  // The fed series has labels and colours of its own before a source
  // without any feeds it point by point.
  TChartSeries plain;
  plain.SetParentChart(&chart);
  plain.XValues().SetOrder(loNone);
  fed.SetDataSource(&plain);
  // With these options each Add below is passed on as a single point rather than as a full reload.
  fed.SetRecalcOptions(RecalcOnInsert | RecalcOnDelete);
  // The first point has neither label nor colour, the second has both and the third neither. The
  // lists thus start at the second point and must be filled up for the one before and the one
  // after.
  plain.Add(1);
  plain.Add(2, "two", 0x123456);
  plain.Add(3);
  ExpectLinksWhole({&plain, &fed});
  EXPECT_EQ(fed.Labels().GetLabel(1), "two");
  EXPECT_EQ(fed.ValueColor(1), 0x123456u);
  EXPECT_EQ(fed.ValueColor(2), clDefault);
  fed.SwapPoints(0, 2);  // safe: the lists are as long as the points
  ExpectLinksWhole({&plain, &fed});

  // Values go to the new point's place in an ordered series; the colour and
  // label go with them.
  TChartSeries ordered;
  ordered.SetParentChart(&chart);
  ordered.AddXY(5, 0, "five");
  ordered.AddXY(9, 0);
  // The new point has x 0 and goes before 5 and 9. Label "five" therefore moves to index 1, and
  // the colour and label of the new point take index 0.
  ordered.AddPointFrom(source, 0);  // x 0 goes first
  ExpectLinksWhole({&ordered});
  EXPECT_EQ(ordered.Labels().GetLabel(0), "a");
  EXPECT_EQ(ordered.ValueColor(0), 0x0000FFu);
  EXPECT_EQ(ordered.Labels().GetLabel(1), "five");
  EXPECT_EQ(ordered.AddPointFrom(source, 99), -1);  // no such point
  plain.SetParentChart(nullptr);
  ordered.SetParentChart(nullptr);
}

TEST_F(SeriesLinksTest, ExtraListsAndOrientationWhenCopyingPoints) {
  THorizBarSeries horiz;
  horiz.SetParentChart(&chart);
  // A horizontal series keeps its values in the X list and its positions in the Y list, the other
  // way round from a vertical one.
  horiz.AddXY(7, 0);  // value 7 at position 0
  horiz.AddXY(8, 1);
  TBarSeries bars;
  bars.SetParentChart(&chart);
  bars.SetDataSource(&horiz);
  // The checks below read index 1, so the test stops here unless both points have arrived.
  ASSERT_EQ(bars.Count(), 2);
  EXPECT_EQ(bars.XValues().Value(1), 1);  // exchanged: position along X
  EXPECT_EQ(bars.YValues().Value(1), 8);
  bars.SetParentChart(nullptr);
  horiz.SetParentChart(nullptr);
}

// ---- loops ----

class SeriesLoopsTest : public SeriesTest {
 protected:
  void SetUp() override {
    for (TChartSeries* s : {&a, &b, &c, &d}) s->SetParentChart(&chart);
    a.SetName("A");
    b.SetName("B");
    c.SetName("C");
    d.SetName("D");
    a.Add(1);
    a.Add(2);
  }
  void TearDown() override { ExpectLinksWhole({&a, &b, &c, &d}); }

  // Runs Step, which must be refused as a loop with every list unchanged.
  void ExpectLoopRefused(const std::function<void()>& Step, const char* Message) {
    // Copies of the lists, not references, so they still hold the old state after Step has run.
    const std::vector<std::vector<TComponent*>> sources = {a.DataSources().List(), b.DataSources().List(),
                                                           c.DataSources().List(), d.DataSources().List()};
    const std::vector<std::vector<TChartSeries*>> linked = {a.LinkedSeries(), b.LinkedSeries(), c.LinkedSeries(),
                                                            d.LinkedSeries()};
    // Step is expected to throw a ChartException. If it returns, the failure is recorded and the
    // list checks below still run; another kind of exception leaves the helper and fails the test.
    try {
      Step();
      ADD_FAILURE() << "not refused";
    } catch (const ChartException& e) {
      EXPECT_STREQ(e.what(), Message);
    }
    EXPECT_EQ(sources, (std::vector<std::vector<TComponent*>>{a.DataSources().List(), b.DataSources().List(),
                                                               c.DataSources().List(), d.DataSources().List()}));
    EXPECT_EQ(linked, (std::vector<std::vector<TChartSeries*>>{a.LinkedSeries(), b.LinkedSeries(),
                                                                c.LinkedSeries(), d.LinkedSeries()}));
    ExpectLinksWhole({&a, &b, &c, &d});
  }

  static constexpr const char* Circular = "Circular Series dependences are not allowed";
  TTestChart chart;
  TChartSeries a, b, c, d;
};

TEST_F(SeriesLoopsTest, EveryRoadToALoopIsRefused) {
  // Each case below builds on the links made before it, a refused step changing none of them.
  b.SetDataSource(&a);
  ExpectLoopRefused([&] { a.SetDataSource(&b); }, Circular);  // two series

  c.SetDataSource(&d);
  // Puts the way back to a behind the main source: c lists d first, which leads nowhere, and then
  // b, which a feeds. A check that looked at main sources alone would let the loop through.
  c.AddDataSource(&b);  // c: d first, then b
  ExpectLoopRefused([&] { a.SetDataSource(&c); }, Circular);  // through the second source
  ExpectLoopRefused([&] { a.AddDataSource(&c); }, Circular);

  TChartSeries e;
  e.SetParentChart(&chart);
  e.SetDataSource(&c);  // a -> b -> c -> e
  ExpectLoopRefused([&] { a.SetDataSource(&e); }, Circular);  // a chain of three

  // The same mistake is refused with different messages: AddDataSource reports a loop, while
  // SetDataSource calls the series an invalid source and names it.
  ExpectLoopRefused([&] { d.AddDataSource(&d); }, Circular);  // itself
  ExpectLoopRefused([&] { d.SetDataSource(&d); }, "No valid DataSource: D");

  // Copying a series takes its sources: a copy into a series that feeds
  // them is refused before anything changes.
  ExpectLoopRefused([&] { a.Assign(e); }, Circular);
  // The points of a are still there, so the refusal came before the copy cleared or replaced them.
  EXPECT_EQ(a.Count(), 2);
  e.SetParentChart(nullptr);
}

// A copy refused as a loop leaves the target of every kind as it was: the
// kind's own settings are not copied before the refusal.
TEST_F(SeriesLoopsTest, ARefusedCopyLeavesEveryKindAsItWas) {
  struct Kind {
    const char* name;
    std::function<std::unique_ptr<TChartSeries>()> make;
    // Changes the kind's own settings away from their defaults.
    std::function<void(TChartSeries&)> change;
    // The kind's own settings and the base ones, as text.
    std::function<std::string(const TChartSeries&)> settings;
  };
  // The base settings go into each text as well, so a title or points copied too early show up
  // along with the kind's own settings.
  const auto base = [](const TChartSeries& s) { return s.Title() + " " + std::to_string(s.Count()); };
  const Kind kinds[] = {
      {"bar", [] { return std::make_unique<TBarSeries>(); },
       [](TChartSeries& s) { dynamic_cast<TBarSeries&>(s).SetBarWidthPercent(40); },
       [&](const TChartSeries& s) {
         return base(s) + " " + std::to_string(dynamic_cast<const TBarSeries&>(s).BarWidthPercent());
       }},
      {"horizontal bar", [] { return std::make_unique<THorizBarSeries>(); },
       [](TChartSeries& s) { dynamic_cast<THorizBarSeries&>(s).SetYOrigin(5); },
       [&](const TChartSeries& s) {
         return base(s) + " " + std::to_string(dynamic_cast<const THorizBarSeries&>(s).YOrigin());
       }},
      {"line", [] { return std::make_unique<TLineSeries>(); },
       [](TChartSeries& s) { dynamic_cast<TLineSeries&>(s).SetStairs(true); },
       [&](const TChartSeries& s) { return base(s) + " " + std::to_string(dynamic_cast<const TLineSeries&>(s).Stairs()); }},
      {"area", [] { return std::make_unique<TAreaSeries>(); },
       [](TChartSeries& s) { dynamic_cast<TAreaSeries&>(s).SetStairs(true); },
       [&](const TChartSeries& s) { return base(s) + " " + std::to_string(dynamic_cast<const TAreaSeries&>(s).Stairs()); }},
      {"pie", [] { return std::make_unique<TPieSeries>(); },
       [](TChartSeries& s) {
         dynamic_cast<TPieSeries&>(s).SetExplodeBiggest(30);
         dynamic_cast<TPieSeries&>(s).SetRotationAngle(45);
       },
       [&](const TChartSeries& s) {
         const auto& pie = dynamic_cast<const TPieSeries&>(s);
         return base(s) + " " + std::to_string(pie.ExplodeBiggest()) + " " + std::to_string(pie.RotationAngle());
       }},
      {"radar", [] { return std::make_unique<TRadarSeries>(); },
       [](TChartSeries& s) { dynamic_cast<TRadarSeries&>(s).SetCircleLabels(true); },
       [&](const TChartSeries& s) {
         return base(s) + " " + std::to_string(dynamic_cast<const TRadarSeries&>(s).CircleLabels());
       }},
  };
  for (const Kind& k : kinds) {
    // target feeds b, b feeds source: the target taking source's sources
    // would feed itself.
    const std::unique_ptr<TChartSeries> target = k.make();
    // Both series are of the same kind, because a kind's own settings can be copied between two of
    // them.
    const std::unique_ptr<TChartSeries> source = k.make();
    target->SetParentChart(&chart);
    source->SetParentChart(&chart);
    target->SetTitle("target");
    target->Add(7);
    b.SetDataSource(target.get());
    source->SetDataSource(&b);
    source->SetTitle("source");
    // The source is changed and the target keeps its defaults, so a setting copied before the
    // refusal makes the two texts differ.
    k.change(*source);
    const std::string before = k.settings(*target);
    ExpectLoopRefused([&] { target->Assign(*source); }, Circular);
    EXPECT_EQ(k.settings(*target), before) << k.name;
    // The series b lives on into the next round, while target and source end with this one. Both
    // links are undone so that b starts the next round without sources.
    source->SetDataSource(nullptr);
    b.SetDataSource(nullptr);
    source->SetParentChart(nullptr);
    target->SetParentChart(nullptr);
  }
}

TEST_F(SeriesLoopsTest, AReloadThatMeetsALoopEnds) {
  // Lists made by hand can still hold a loop: notices and reloads end.
  b.DataSources().Add(&a);
  // Adding to the lists directly goes round the loop check of SetDataSource, so a and b now feed
  // each other.
  a.DataSources().Add(&b);
  // An insert, an update and a clear each send a notice round the loop. The test passes if the
  // calls return and both update counts are back at 0; the points are not checked.
  a.Add(3);
  a.BeginUpdate();
  a.Add(4);
  a.EndUpdate();
  a.RemoveAllPoints();
  EXPECT_EQ(a.UpdateCount(), 0);
  EXPECT_EQ(b.UpdateCount(), 0);
  // Takes the loop apart again, so that the check after the test finds no links left.
  a.DataSources().Clear();
  b.DataSources().Clear();
}

TEST_F(SeriesLoopsTest, ASeriesNeverLoadsFromOrCopiesItself) {
  a.SetTitle("T");
  // Loading empties a series before filling it, so loading from itself would lose its points. Both
  // calls must do nothing, and the two points remain.
  a.LoadFromSeries(&a);
  a.Assign(a);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(a.Title(), "T");
}

// ---- both sides of every link ----

TEST_F(SeriesLinksTest, AttachingAndDetachingKeepsBothSides) {
  TChartSeries other;
  other.SetName("Other");
  other.SetParentChart(&chart);
  other.Add(99);

  fed.SetDataSource(&source);
  fed.AddDataSource(&other);
  // A second call for the same source must not add another entry on either side, as the link
  // checks expect each one exactly once.
  fed.AddDataSource(&other);  // listed once
  EXPECT_EQ(fed.DataSources().List(), (std::vector<TComponent*>{&source, &other}));
  ExpectLinksWhole({&source, &fed, &other});

  // The second source made main: the old main one leaves.
  fed.SetDataSource(&other);
  EXPECT_EQ(fed.DataSources().List(), (std::vector<TComponent*>{&other}));
  EXPECT_TRUE(source.LinkedSeries().empty());
  EXPECT_EQ(PointsOf(fed), PointsOf(other));

  // A second source removed leaves alone; the main one takes the rest.
  fed.AddDataSource(&source);
  fed.RemoveDataSource(&source);
  EXPECT_TRUE(source.LinkedSeries().empty());
  EXPECT_EQ(fed.DataSource(), &other);
  fed.AddDataSource(&source);
  // Removing the main source clears the whole list: the second source leaves with it and the
  // points go too. Removing the second source above left the main one in place.
  fed.RemoveDataSource(&other);
  EXPECT_EQ(fed.DataSources().Count(), 0);
  EXPECT_EQ(fed.Count(), 0);
  ExpectLinksWhole({&source, &fed, &other});

  // None detaches.
  fed.SetDataSource(&source);
  fed.AddDataSource(&other);
  // Null detaches the main source and the second one together, and both drop the fed series from
  // their own lists.
  fed.SetDataSource(nullptr);
  EXPECT_EQ(fed.DataSources().Count(), 0);
  EXPECT_TRUE(source.LinkedSeries().empty() && other.LinkedSeries().empty());

  // Leaving the chart keeps the link whole; the source goes on feeding.
  fed.SetDataSource(&source);
  fed.SetParentChart(nullptr);
  ExpectLinksWhole({&source, &fed, &other});
  // The link does not depend on the chart, so this insert still reaches the fed series.
  source.Add(77);
  EXPECT_TRUE(Mirrors());
  fed.SetParentChart(&chart);
  other.SetParentChart(nullptr);
}

TEST_F(SeriesLinksTest, RefusedSourcesLeaveEverythingAsItWas) {
  fed.SetDataSource(&source);
  // This series has no chart, and a source can be accepted only with one, so even a valid series
  // is refused.
  TChartSeries alone;
  try {
    alone.SetDataSource(&source);
    ADD_FAILURE();
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "No ParentChart to validate DataSource");
  }
  // A plain component is neither a series nor a source component, so SetDataSource and
  // AddDataSource both refuse it.
  TComponent stranger;
  stranger.SetName("Stranger");
  try {
    fed.SetDataSource(&stranger);
    ADD_FAILURE();
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "No valid DataSource: Stranger");
  }
  EXPECT_THROW(fed.AddDataSource(&stranger), ChartException);
  // The refusals must come before the old link is dropped, so the first source is still in place
  // on both sides.
  EXPECT_EQ(fed.DataSources().List(), (std::vector<TComponent*>{&source}));
  EXPECT_EQ(source.LinkedSeries(), (std::vector<TChartSeries*>{&fed}));
}

TEST_F(SeriesLinksTest, ASeriesInAnotherChartFeeds) {
  TTestChart other;
  TChartSeries distant;
  distant.SetParentChart(&other);
  fed.SetDataSource(&source);
  distant.SetDataSource(&fed);
  // The point travels over two links, from source to fed and on to distant, and the second of them
  // crosses from one chart to another.
  source.Add(8);
  EXPECT_EQ(PointsOf(distant), PointsOf(source));
  ExpectLinksWhole({&source, &fed, &distant});
  distant.SetParentChart(nullptr);
}

TEST_F(SeriesLinksTest, ListsChangedDuringANoticeAreWalkedSafely) {
  auto second = std::make_unique<TChartSeries>();
  second->SetParentChart(&chart);
  second->SetDataSource(&source);
  auto third = std::make_unique<TChartSeries>();
  third->SetParentChart(&chart);
  third->SetDataSource(&source);
  // Fed is attached last, so the source tells second, then third, then fed. The one freed on the
  // way stands between the two that remain.
  fed.SetDataSource(&source);
  // The first fed series told frees another that is still to be told.
  bool freed = false;
  second->OnClearValues = [&](TChartSeries*) {
    // The event fires again on later reloads, so the flag lets third be freed just once.
    if (!freed && third) {
      freed = true;
      third.reset();
    }
  };
  source.RemoveAllPoints();
  EXPECT_TRUE(freed);
  // The freed series has left the list and the others keep their order. That fed is empty shows
  // that the walk went on past the gap.
  EXPECT_EQ(source.LinkedSeries(), (std::vector<TChartSeries*>{second.get(), &fed}));
  EXPECT_EQ(fed.Count(), 0);

  // A fed series that fails mid-reload puts its update count back, and the
  // next notice goes through.
  source.Add(1);
  source.Add(2);
  bool fail = true;
  // Set after the two points were added, so the handler first throws during the reload below.
  fed.OnAfterAdd = [&](TChartSeries*, int) {
    if (fail) throw ChartException("refused");
  };
  source.BeginUpdate();
  // The exception passes out through EndUpdate, so both the source and the fed series have to
  // restore their counts on the way; a count left above 0 would hold back the notices that follow.
  EXPECT_THROW(source.EndUpdate(), ChartException);
  EXPECT_EQ(source.UpdateCount(), 0);
  EXPECT_EQ(fed.UpdateCount(), 0);
  fail = false;
  // The failed reload left the fed series incomplete. An empty update is enough to load it again
  // in full.
  source.BeginUpdate();
  source.EndUpdate();
  EXPECT_TRUE(Mirrors());
  // The handler refers to a local variable of this test, but fed belongs to the fixture and
  // outlives it, so the handler must not stay set.
  fed.OnAfterAdd = nullptr;
  second->OnClearValues = nullptr;
  second.reset();
}

// ---- lifetimes ----

TEST_F(SeriesLinksTest, AFreedSourceEmptiesTheSeriesItFed) {
  auto dying = std::make_unique<TChartSeries>();
  dying->SetParentChart(&chart);
  dying->Add(5);
  fed.SetDataSource(dying.get());
  TChartSeries second;
  second.SetParentChart(&chart);
  second.SetDataSource(&source);
  // The dying series is the main source of fed but just the second source of this one, so its end
  // has a different effect on each.
  second.AddDataSource(dying.get());
  EXPECT_EQ(fed.Count(), 1);
  // Losing its main source unlinks fed and empties it.
  dying.reset();
  EXPECT_EQ(fed.DataSources().Count(), 0);
  EXPECT_EQ(fed.Count(), 0);
  EXPECT_EQ(second.DataSources().List(), (std::vector<TComponent*>{&source}));  // a second source just leaves
  ExpectLinksWhole({&source, &fed, &second});
  second.SetParentChart(nullptr);
}

TEST(SeriesLifetimes, RemovingAndFreeingInEveryOrder) {
  // This test does not use the fixture, so it starts the message table and the panel unit itself
  // and ends them in reverse order.
  DezConstInitialize();
  DezProcsInitialize();
  // A feeds B and C; B feeds C; each step is one of: a series leaves the
  // chart, or a series is freed. Every order of freeing the three, with a
  // chart that goes first or last.
  std::array<int, 3> order{0, 1, 2};
  // The array starts out sorted, so next_permutation goes through all six orders. With the chart
  // going first or last, that makes twelve rounds.
  do {
    for (int chartFirst = 0; chartFirst < 2; ++chartFirst) {
      auto chart = std::make_unique<TTestChart>();
      std::array<std::unique_ptr<TChartSeries>, 3> s;
      for (auto& p : s) {
        p = std::make_unique<TChartSeries>();
        p->SetParentChart(chart.get());
      }
      s[0]->Add(1);
      s[1]->SetDataSource(s[0].get());
      s[2]->SetDataSource(s[0].get());
      s[2]->AddDataSource(s[1].get());
      // The series that will be freed first leaves the chart before that, while its links stay in
      // place.
      s[order[0]]->SetParentChart(nullptr);
      // Here the chart is destroyed while two of the series are still in it, so they must go on
      // without it.
      if (chartFirst) chart.reset();
      for (int k : order) {
        s[static_cast<std::size_t>(k)].reset();
        for (const auto& p : s)
          if (p) ExpectLinksWhole({p.get()});
        for (const auto& p : s) {
          if (!p) continue;
          for (const TComponent* c : p->DataSources().List()) {
            // Compares addresses alone, without following them. Freed series are null in the
            // array, so a source that is still listed after its end matches none of the three.
            EXPECT_TRUE(std::any_of(s.begin(), s.end(), [c](const auto& q) { return q.get() == c; }));
          }
        }
      }
      // Does nothing if the chart went first; otherwise the chart ends here, after all of its
      // series.
      chart.reset();
    }
  } while (std::next_permutation(order.begin(), order.end()));
  DezProcsFinalize();
  DezConstFinalize();
}

TEST_F(SeriesLinksTest, ASourceComponentMovesAndDies) {
  auto component = std::make_unique<TLoggingSource>();
  auto first = std::make_unique<TChartSeries>();
  first->SetParentChart(&chart);
  component->SetSeries(first.get());
  component->Open();
  EXPECT_EQ(first->Count(), 1);
  // Taken by AddDataSource of another series: it leaves the first.
  fed.AddDataSource(component.get());
  EXPECT_EQ(component->Series(), &fed);
  EXPECT_EQ(first->DataSources().Count(), 0);
  // The component has moved on, so freeing its former series must not affect it. The next Open
  // still adds its point, now to fed.
  first.reset();
  component->Open();
  EXPECT_EQ(fed.Count(), 1);
  component.reset();
  EXPECT_EQ(fed.DataSources().Count(), 0);

  // Freed with the series first.
  component = std::make_unique<TLoggingSource>();
  auto host = std::make_unique<TChartSeries>();
  host->SetParentChart(&chart);
  component->SetSeries(host.get());
  // The series goes first this time. It must reset the component's pointer to it, or the component
  // would be left with the address of a freed series.
  host.reset();
  EXPECT_EQ(component->Series(), nullptr);
  component.reset();
}

// ---- copying ----

TEST_F(SeriesLinksTest, AssignCopiesSettingsAndData) {
  TChartSeries copy;
  copy.SetParentChart(&chart);
  source.SetTitle("Sales");
  source.SetTag(12);
  source.SetIdentifier("id");
  source.SetStyle(5);
  source.SetShowInLegend(false);
  source.Pen().SetWidth(3);
  source.SetValueFormat("0.0");
  source.SetPercentFormat("0 %");
  source.SetRecalcOptions(RecalcOnClear);
  source.SetDepth(4);
  source.SetCursor(7);
  source.SetColorEachPoint(true);
  source.SetSeriesColor(0x112233);
  source.Marks().SetVisible(true);
  source.YValues().SetDateTime(true);
  source.SetManualData(true);
  copy.Assign(source);
  EXPECT_EQ(copy.Title(), "Sales");
  EXPECT_EQ(copy.Tag(), 12);
  EXPECT_EQ(copy.Identifier(), "id");
  EXPECT_EQ(copy.Style(), 5);
  EXPECT_FALSE(copy.ShowInLegend());
  EXPECT_EQ(copy.Pen().Width(), 3);
  EXPECT_EQ(copy.ValueFormat(), "0.0");
  EXPECT_EQ(copy.PercentFormat(), "0 %");
  EXPECT_EQ(copy.RecalcOptions(), RecalcOnClear);
  EXPECT_EQ(copy.Depth(), 4);
  EXPECT_EQ(copy.Cursor(), 7);
  EXPECT_TRUE(copy.ColorEachPoint());
  EXPECT_EQ(copy.SeriesColor(), 0x112233u);
  EXPECT_TRUE(copy.Marks().Visible());
  EXPECT_TRUE(copy.YValues().DateTime());
  // The order of the list is copied along with its date setting, so the copy keeps its points in
  // the same sequence as the source.
  EXPECT_EQ(copy.XValues().Order(), loNone);
  EXPECT_TRUE(copy.ManualData());
  EXPECT_EQ(PointsOf(copy), PointsOf(source));
  ExpectLinksWhole({&copy});
  // A value list is not a series, so there is nothing to copy from and the conversion is refused.
  EXPECT_THROW(copy.Assign(source.XValues()), EConvertError);
  copy.SetParentChart(nullptr);
}

TEST_F(SeriesLinksTest, AssignReplacesSourcesAndMovesTheFunction) {
  TChartSeries own, copy;
  own.SetParentChart(&chart);
  copy.SetParentChart(&chart);
  // Gives the copy a source of its own first, to show that Assign drops it on both sides and does
  // not add to it.
  copy.SetDataSource(&own);
  fed.SetDataSource(&source);
  // The series owns its function through a unique pointer, so Assign moves it: the copy gets it
  // with its parent series updated, and fed is left without one. Sources are shared, so fed keeps
  // its own.
  fed.SetDezFunction(std::make_unique<TDezFunction>());
  copy.Assign(fed);
  EXPECT_EQ(copy.DataSources().List(), (std::vector<TComponent*>{&source}));
  EXPECT_TRUE(own.LinkedSeries().empty());
  EXPECT_NE(copy.DezFunction(), nullptr);
  EXPECT_EQ(copy.DezFunction()->ParentSeries(), &copy);
  EXPECT_EQ(fed.DezFunction(), nullptr);
  EXPECT_EQ(fed.DataSources().List(), (std::vector<TComponent*>{&source}));  // the copied series keeps its own
  ExpectLinksWhole({&source, &fed, &own, &copy});
  own.SetParentChart(nullptr);
  copy.SetParentChart(nullptr);
}

TEST_F(SeriesLinksTest, AssignTakesCustomAxesOnlyWithinOneChart) {
  TChartAxis& axis = chart.CustomAxes().Add();
  source.SetCustomVertAxis(&axis);
  TChartSeries nearby, distant;
  nearby.SetParentChart(&chart);
  nearby.Assign(source);
  EXPECT_EQ(nearby.CustomVertAxis(), &axis);
  EXPECT_EQ(nearby.VertAxis(), aCustomVertAxis);
  TTestChart other;
  distant.SetParentChart(&other);
  // The custom axis belongs to the first chart. A series in another chart must not point to it, so
  // it falls back to the left axis of its own chart.
  distant.Assign(source);
  EXPECT_EQ(distant.CustomVertAxis(), nullptr);
  EXPECT_EQ(distant.VertAxis(), aLeftAxis);
  EXPECT_EQ(distant.VertAxisObject(), other.LeftAxis());
  source.SetCustomVertAxis(nullptr);
  nearby.SetParentChart(nullptr);
  distant.SetParentChart(nullptr);
}

TEST_F(SeriesLinksTest, AssignBetweenKindsAndOrientations) {
  THorizBarSeries horiz;
  horiz.SetParentChart(&chart);
  horiz.SetBarStyle(bsPyramid);
  horiz.SetBarWidthPercent(40);
  horiz.SetMultiBar(mbStacked);
  horiz.SetYOrigin(2.5);
  // The custom height of a horizontal bar and the custom width of a vertical one are the same
  // measure across the bar, so 9 is carried over between the two.
  horiz.SetCustomBarHeight(9);
  horiz.YValues().SetDateTime(true);  // the position list of a horizontal series
  horiz.SetManualData(true);
  horiz.AddXY(7, 0, "p");
  horiz.AddXY(8, 1);
  TBarSeries bars;
  bars.SetParentChart(&chart);
  bars.Assign(horiz);
  EXPECT_EQ(bars.BarStyle(), bsPyramid);
  EXPECT_EQ(bars.BarWidthPercent(), 40);
  EXPECT_EQ(bars.MultiBar(), mbStacked);
  EXPECT_EQ(bars.YOrigin(), 2.5);
  EXPECT_EQ(bars.CustomBarWidth(), 9);
  // The list settings are exchanged, as are the values.
  EXPECT_TRUE(bars.XValues().DateTime());
  EXPECT_FALSE(bars.YValues().DateTime());
  // The ordered list is the one with the positions: Y in the horizontal series and X here. The
  // order moves over with the date setting.
  EXPECT_EQ(bars.XValues().Order(), loAscending);
  EXPECT_EQ(bars.YValues().Order(), loNone);
  ASSERT_EQ(bars.Count(), 2);
  // The point (8, 1) of the horizontal series becomes x 1 with value 8.
  EXPECT_EQ(bars.YValues().Value(1), 8);
  EXPECT_EQ(bars.Labels().GetLabel(0), "p");

  // A plain series copies the base; a bar copies the base from a plain one.
  TChartSeries plain;
  plain.Assign(horiz);
  EXPECT_EQ(plain.Count(), 2);
  EXPECT_EQ(plain.XValues().Value(1), 1);  // exchanged into a vertical series
  TBarSeries fromPlain;
  // A plain series has no bar settings to offer, so the new bar keeps its default style and takes
  // the points and base settings.
  fromPlain.Assign(source);
  EXPECT_EQ(PointsOf(fromPlain), PointsOf(source));
  EXPECT_EQ(fromPlain.BarStyle(), bsRectangle);

  // Copied into itself: nothing changes.
  bars.Assign(bars);
  EXPECT_EQ(bars.Count(), 2);
  EXPECT_EQ(bars.BarWidthPercent(), 40);
  bars.SetParentChart(nullptr);
  horiz.SetParentChart(nullptr);
}

TEST_F(SeriesLinksTest, EveryKindCopiesItsOwnSettingsThenTheBase) {
  TBarSeries bars;
  bars.SetTitle("Bars");
  bars.Add(3, "x");
  bars.Add(4);

  TLineSeries line;
  line.SetStairs(true);
  line.SetLineHeight(4);
  line.SetDrawArea(true);
  line.Pointer().SetVisible(true);
  line.Add(1);
  line.Add(2);
  TLineSeries lineCopy;
  lineCopy.Assign(line);
  EXPECT_TRUE(lineCopy.Stairs());
  EXPECT_EQ(lineCopy.LineHeight(), 4);
  EXPECT_FALSE(lineCopy.DrawArea());          // a line draws no area
  EXPECT_TRUE(lineCopy.Pointer().Visible());  // from another line: kept
  EXPECT_EQ(PointsOf(lineCopy), PointsOf(line));
  line.Assign(line);  // into itself: nothing changes
  // A copy into another line turns this off, as seen above. It is still on here, so the copy into
  // itself stopped before that step.
  EXPECT_TRUE(line.DrawArea());
  TLineSeries lineFromBars;
  lineFromBars.Assign(bars);
  EXPECT_EQ(lineFromBars.Title(), "Bars");
  EXPECT_EQ(PointsOf(lineFromBars), PointsOf(bars));

  TAreaSeries area;
  // The area takes stairs from the line but keeps its own way of drawing: the area stays on and
  // the pointer is hidden, although the line shows one.
  area.Assign(line);
  EXPECT_TRUE(area.Stairs());
  EXPECT_TRUE(area.DrawArea());
  EXPECT_FALSE(area.Pointer().Visible());  // from another kind: hidden
  area.SetUseYOrigin(true);
  area.SetYOrigin(3);
  TAreaSeries areaCopy;
  areaCopy.Assign(area);
  EXPECT_TRUE(areaCopy.UseYOrigin());
  EXPECT_EQ(areaCopy.YOrigin(), 3);

  TPointSeries points;
  // The point series is the opposite case: its pointer is visible, while the area and the line are
  // off. The line height is still copied.
  points.Assign(line);
  EXPECT_TRUE(points.Pointer().Visible());
  EXPECT_FALSE(points.DrawArea());
  EXPECT_FALSE(points.ShowsLine());
  EXPECT_EQ(points.LineHeight(), 4);

  TPieSeries pie;
  pie.SetAngleSize(180);
  pie.SetRotationAngle(30);
  pie.SetUsePatterns(true);
  pie.Add(5);
  pie.Add(6);
  TPieSeries pieCopy;
  pieCopy.Assign(pie);
  EXPECT_EQ(pieCopy.AngleSize(), 180);
  EXPECT_EQ(pieCopy.RotationAngle(), 30);
  EXPECT_TRUE(pieCopy.UsePatterns());
  EXPECT_EQ(pieCopy.Count(), 2);
  TPieSeries pieFromBars;
  // Turned off first, so the true result below must come from Assign.
  pieFromBars.SetColorEachPoint(false);
  pieFromBars.Assign(bars);
  EXPECT_TRUE(pieFromBars.ColorEachPoint());  // a pie colours each slice
  EXPECT_EQ(pieFromBars.Count(), 2);
  // Copying into itself must not switch the colours back on, as a copy from another kind does.
  pie.SetColorEachPoint(false);
  pie.Assign(pie);
  EXPECT_FALSE(pie.ColorEachPoint());

  TPolarSeries polar;
  polar.SetCircleLabels(true);
  polar.SetLabelsMargin(9);
  polar.SetRotationAngle(45);
  polar.AddXY(10, 1);
  polar.AddXY(20, 2);
  TRadarSeries radar;
  // Radar and polar share their label and rotation settings, so these come across along with the
  // points.
  radar.Assign(polar);
  EXPECT_TRUE(radar.CircleLabels());
  EXPECT_EQ(radar.LabelsMargin(), 9);
  EXPECT_EQ(radar.RotationAngle(), 45);
  EXPECT_EQ(PointsOf(radar), PointsOf(polar));
  TPolarSeries polarFromPie;
  polarFromPie.Assign(pie);
  // A pie and a polar series have just part of their settings in common. The rotation of 30 is
  // copied, while the circle labels keep their default.
  EXPECT_EQ(polarFromPie.RotationAngle(), 30);  // the circled settings
  EXPECT_FALSE(polarFromPie.CircleLabels());
  polar.Assign(polar);
  EXPECT_EQ(polar.LabelsMargin(), 9);
}

}  // namespace
}  // namespace plotvane::testing
