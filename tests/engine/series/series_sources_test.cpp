// Data-source components and the list of a series' sources, series groups,
// the display name of a series, the error reports and the engine's start-up.

#include "engine/series/series_source.h"

#include <memory>
#include <string>
#include <vector>

#include "canvas/canvas_unit.h"
#include "engine/series/engine_unit.h"
#include "engine/series/series_groups.h"
#include "engine/series/series_routines.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// Loads three points into the series it feeds.
class TThreePointSource : public TDezSeriesSource {
 public:
  using TDezSeriesSource::TDezSeriesSource;
  void Load() override {
    ++loads;
    if (!Series()) return;
    for (int i = 0; i < 3; ++i) Series()->Add(i);
  }
  int loads = 0;
};

class TOtherSource : public TDezSeriesSource {};

// Records the sources that leave the lists of its series.
class TSourceLogChart : public TTestChart {
 public:
  void DataSourceRemoved(TChartSeries* Series, TComponent* Component) override {
    removed.push_back(Component);
    TTestChart::DataSourceRemoved(Series, Component);
  }
  std::vector<TComponent*> removed;
};

using SeriesSourcesTest = SeriesTest;

TEST_F(SeriesSourcesTest, SourceOpensClosesAndKeepsData) {
  TTestChart chart;
  TChartSeries s;
  s.SetParentChart(&chart);
  TThreePointSource source;
  EXPECT_FALSE(source.Active());
  EXPECT_TRUE(source.Available(nullptr));
  EXPECT_FALSE(source.CanCreateNew());
  EXPECT_TRUE(source.Description().empty());
  source.SetSeries(&s);
  EXPECT_EQ(source.Series(), &s);
  source.Open();
  EXPECT_TRUE(source.Active());
  EXPECT_EQ(s.Count(), 3);
  source.Open();  // unchanged: no second load
  EXPECT_EQ(source.loads, 1);
  source.Refresh();
  EXPECT_EQ(s.Count(), 6);
  source.Close();
  EXPECT_FALSE(source.Active());
  EXPECT_EQ(s.Count(), 0);

  source.SetKeepDataOnClose(true);
  source.Open();
  source.Close();
  EXPECT_EQ(s.Count(), 3);
  source.Refresh();  // inactive: nothing
  EXPECT_EQ(s.Count(), 3);
}

TEST_F(SeriesSourcesTest, LoadingFromAStreamWaitsForTheEnd) {
  TTestChart chart;
  TChartSeries s;
  s.SetParentChart(&chart);
  TThreePointSource source;
  source.SetSeries(&s);
  source.BeginLoading();
  source.SetActive(true);
  source.Close();  // ignored while loading
  EXPECT_TRUE(source.Active());
  EXPECT_EQ(source.loads, 0);
  source.EndLoading();
  EXPECT_EQ(source.loads, 1);
  EXPECT_EQ(s.Count(), 3);
}

TEST_F(SeriesSourcesTest, SeriesAndSourceForgetEachOtherWhenFreed) {
  TTestChart chart;
  TThreePointSource source;
  {
    TChartSeries s;
    s.SetParentChart(&chart);
    source.SetSeries(&s);
    source.Open();
  }
  EXPECT_EQ(source.Series(), nullptr);
  source.Close();  // no series: nothing to empty

  TChartSeries s;
  s.SetParentChart(&chart);
  {
    TThreePointSource dying;
    dying.SetSeries(&s);
    EXPECT_EQ(s.DataSource(), &dying);
    EXPECT_TRUE(dying.HasSeries(s));
    EXPECT_FALSE(TOtherSource().HasSeries(s));
    dying.Open();
    EXPECT_EQ(s.Count(), 3);
  }
  EXPECT_EQ(s.DataSources().Count(), 0);
  EXPECT_EQ(s.Count(), 0);  // the main source takes the points it gave
}

TEST_F(SeriesSourcesTest, ChangingSeriesClosesAndMoves) {
  TTestChart chart;
  TChartSeries a, b, alone;
  a.SetParentChart(&chart);
  b.SetParentChart(&chart);
  TThreePointSource source;
  source.SetSeries(&a);
  source.Open();
  source.SetSeries(&b);
  EXPECT_FALSE(source.Active());
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.DataSources().Count(), 0);  // the old series no longer lists it
  EXPECT_EQ(b.DataSource(), &source);
  source.Open();
  EXPECT_EQ(b.Count(), 3);

  // A series without a chart refuses the source: nothing moves.
  try {
    source.SetSeries(&alone);
    ADD_FAILURE();
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "No ParentChart to validate DataSource");
  }
  EXPECT_EQ(source.Series(), &b);
  EXPECT_TRUE(source.Active());
  EXPECT_EQ(b.DataSource(), &source);
  EXPECT_EQ(b.Count(), 3);

  source.SetSeries(nullptr);
  EXPECT_EQ(source.Series(), nullptr);
  EXPECT_EQ(b.DataSources().Count(), 0);
}

TEST_F(SeriesSourcesTest, SourcesListRemovesAndClears) {
  TSourceLogChart chart;
  TChartSeries a, b, c;
  TChartSeries s;
  s.SetParentChart(&chart);
  s.DataSources().Add(&a);
  s.DataSources().Add(&b);
  s.DataSources().Add(&c);
  EXPECT_EQ(s.DataSource(), &a);
  EXPECT_EQ(b.LinkedSeries(), (std::vector<TChartSeries*>{&s}));
  s.DataSources().Remove(&b);
  s.DataSources().Remove(&b);  // gone already
  EXPECT_EQ(chart.removed, (std::vector<TComponent*>{&b}));
  EXPECT_TRUE(b.LinkedSeries().empty());
  s.Add(1);
  s.SetManualData(true);
  s.DataSources().Clear();
  EXPECT_EQ(chart.removed, (std::vector<TComponent*>{&b, &c, &a}));
  EXPECT_EQ(s.DataSource(), nullptr);
  EXPECT_TRUE(a.LinkedSeries().empty() && c.LinkedSeries().empty());
  EXPECT_EQ(s.Count(), 1);  // manual data stay
  s.DataSources().Add(&a);
  s.SetManualData(false);
  s.DataSources().Clear();
  EXPECT_EQ(s.Count(), 0);
  s.SetParentChart(nullptr);
}

TEST_F(SeriesSourcesTest, ChartRefreshesASourceComponent) {
  TTestChart chart;
  TChartSeries s;
  TThreePointSource source;
  s.SetParentChart(&chart);
  s.DataSources().Add(&source);
  source.SetSeries(&s);
  source.Open();
  s.CheckDataSource();  // the chart refreshes the source: three more points
  EXPECT_EQ(s.Count(), 6);
  s.BeginUpdate();
  s.CheckDataSource();  // nothing while updating
  EXPECT_EQ(s.Count(), 6);
  s.SetParentChart(nullptr);
}

TEST_F(SeriesSourcesTest, GroupsSwitchTheirMembers) {
  TTestChart chart;
  TChartSeries a, b, c;
  TSeriesGroups groups(&chart);
  TSeriesGroup& group = groups.Add();
  group.SetName("G");
  EXPECT_EQ(group.Active(), gaYes);  // no members
  EXPECT_FALSE(group.IsSeriesStored());
  for (TChartSeries* s : {&a, &b, &c}) group.Series().Add(s);
  EXPECT_EQ(group.Series().Owner(), &chart);
  b.SetActive(false);
  EXPECT_EQ(group.Active(), gaSome);
  group.SetActive(gaSome);
  EXPECT_FALSE(b.Active());
  EXPECT_TRUE(a.Active());
  group.SetActive(gaNo);
  EXPECT_EQ(group.Active(), gaNo);
  EXPECT_FALSE(a.Active() || b.Active() || c.Active());
  group.SetActive(gaYes);
  EXPECT_TRUE(a.Active() && b.Active() && c.Active());

  TSeriesGroup& copy = groups.Add();
  copy.SetSeries(group.Series());
  EXPECT_EQ(copy.Series().List(), group.Series().List());
  groups.Delete(0);
  EXPECT_EQ(groups.Count(), 1);
}

TEST_F(SeriesSourcesTest, DisplayNameOfASeries) {
  TTestChart chart;
  TChartSeries a, b, c;
  for (TChartSeries* s : {&a, &b, &c}) s->SetParentChart(&chart);
  EXPECT_EQ(SeriesTitleOrName(c), "Series3");
  c.SetName("Turnover");
  EXPECT_EQ(SeriesTitleOrName(c), "Turnover");
  c.SetTitle(std::string("Q1") + LabelColumnBreak + "2004");
  EXPECT_EQ(SeriesTitleOrName(c), "Q1 2004");
  TChartSeries alone;
  EXPECT_EQ(SeriesTitleOrName(alone), "");
  for (TChartSeries* s : {&a, &b, &c}) s->SetParentChart(nullptr);
}

TEST_F(SeriesSourcesTest, ErrorMessagesGoToTheReportingHookAndLoadingGoesOn) {
  TChartSeries s;
  s.XValues().ReadMultiplier(3);  // silent by default
  std::vector<std::string> reports;
  const TErrorMessageHandler previous =
      SetErrorMessageHandler([&reports](const std::string& Text) { reports.push_back(Text); });
  s.XValues().ReadMultiplier(1);  // the neutral value: no report
  s.YValues().ReadMultiplier(2);
  SetErrorMessageHandler(previous);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Error: Multiplier property is obsolete.\rModify DezDefs (enable Multiplier) and recompile.");
  s.Add(4);  // the series is unharmed
  EXPECT_EQ(s.Count(), 1);
}

TEST(EngineUnit, StartUpTakesTheLargestDrawingCoordinateFromTheCanvas) {
  DezConstInitialize();
  DezProcsInitialize();
  DezCanvasInitialize();
  DezEngineInitialize();
  DezEngineInitialize();  // nested: counted
  EXPECT_EQ(MaxDrawCoordinate(), CanvasPlatformFlag() ? 67108863 : 32767);
  EXPECT_EQ(MaxDrawCoordinate(), 67108863);  // this platform has the flag
  DezEngineFinalize();
  EXPECT_EQ(MaxDrawCoordinate(), 67108863);
  DezEngineFinalize();
  EXPECT_EQ(MaxDrawCoordinate(), 32767);
  DezCanvasFinalize();
  DezProcsFinalize();
  DezConstFinalize();
}

}  // namespace
}  // namespace plotvane::testing
