// The chart class on the recording canvas: the titles and the legend take
// their room in order, the legend's events, background and free colours.
// Drawn into 400 x 300 with the chart rectangle at (10, 20, 390, 280).

#include "engine/chart/custom_chart.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

class TTestChartClass : public TChart {
 public:
  TTestChartClass() {
    ReplaceCanvas(std::make_unique<TRecordingCanvas>());
    // The frames are hidden so that the expected title heights hold text room without a frame. The
    // casts give the list a single pointer type, since Foot() and SubFoot() return a type derived
    // from TChartTitle.
    for (TChartTitle* t : {&Title(), &SubTitle(), static_cast<TChartTitle*>(&Foot()), static_cast<TChartTitle*>(&SubFoot())})
      t->Frame().SetVisible(false);
  }
  // Draws in two passes, as the tests need to tell them apart: the first, called with true, places
  // the parts that take room from the chart rectangle, and the second those with a custom
  // position. The rectangle is reset beforehand so that repeated drawings start alike, and copied
  // in between for the checks.
  void DrawContents(const TRect&) override {
    SetChartRect(TRect{10, 20, 390, 280});
    RecalcChartRect();
    DrawTitlesAndLegend(true);
    afterFirstPass = ChartRect();
    DrawTitlesAndLegend(false);
  }
  TRecordingCanvas& Rec() { return static_cast<TRecordingCanvas&>(Canvas()); }
  TRect afterFirstPass;
};

// Fixture for the complete chart class with its own titles and legend. The series are declared
// after the chart, so they are destroyed before it; the chart itself holds only the plain pointers
// passed to AddSeries.
class ChartTest : public SeriesTest {
 protected:
  TChartSeries& AddSeries(const std::string& Title, TColor Colour) {
    series.push_back(std::make_unique<TChartSeries>());
    TChartSeries& s = *series.back();
    s.SetTitle(Title);
    chart.AddSeries(&s);
    s.SetSeriesColor(Colour);
    return s;
  }
  void Draw() {
    chart.Rec().Clear();
    chart.Draw(target.Canvas(), TRect{0, 0, 400, 300});
  }
  // Recorded order is drawing order, so this list shows which title or legend item was drawn
  // first.
  std::vector<std::string> TextsInOrder() {
    std::vector<std::string> out;
    for (const TRecordedCall& c : chart.Rec().CallsNamed("TextOut")) out.push_back(c.Text);
    return out;
  }

  TTestChartClass chart;
  std::vector<std::unique_ptr<TChartSeries>> series;
  TBitmap target{4, 4};
};

TEST_F(ChartTest, PartsAndDefaults) {
  EXPECT_TRUE(chart.Title().AtTop());
  EXPECT_FALSE(chart.Foot().AtTop());
  EXPECT_FALSE(chart.SubFoot().AtTop());
  EXPECT_EQ(chart.ScrollMouseButton(), mbRight);
  EXPECT_EQ(chart.ColorPaletteIndex(), 0);
  // The pointers are compared, not the settings: the chart's frame is the back wall's own pen, so
  // a change to one shows in the other.
  EXPECT_EQ(chart.Frame(), &chart.BackWall().Pen());
  EXPECT_EQ(chart.Legend().ParentPanel(), &chart);
  EXPECT_TRUE(chart.ChartUsesAxes());  // no active series
  EXPECT_EQ(chart.FirstActiveSeries(), nullptr);
}

TEST_F(ChartTest, EachTitleTakesItsRoom) {
  struct Case {
    TChartTitle* (*pick)(TChart&);
    TRect expected;
  };
  const Case cases[] = {
      {[](TChart& c) { return &c.Title(); }, {10, 38, 390, 280}},
      {[](TChart& c) { return &c.SubTitle(); }, {10, 38, 390, 280}},
      {[](TChart& c) { return static_cast<TChartTitle*>(&c.Foot()); }, {10, 20, 390, 262}},
      {[](TChart& c) { return static_cast<TChartTitle*>(&c.SubFoot()); }, {10, 20, 390, 262}},
  };
  // One line of text takes 18 pixels: titles move the top from 20 to 38, footers the bottom from
  // 280 to 262. The chart is shared by the cases, so each text is cleared again, or its room would
  // add to the next case.
  for (const Case& c : cases) {
    TChartTitle* t = c.pick(chart);
    t->Text().Add("Hello");
    Draw();
    EXPECT_EQ(chart.afterFirstPass, c.expected);
    t->Text().Clear();
  }
  // Title, SubTitle, Foot, SubFoot in that order.
  chart.Title().Text().Add("T");
  chart.SubTitle().Text().Add("S");
  chart.Foot().Text().Add("F");
  chart.SubFoot().Text().Add("G");
  Draw();
  EXPECT_EQ(TextsInOrder(), (std::vector<std::string>{"T", "S", "F", "G"}));
  // Two lines at each end take 36 pixels: 20 + 36 = 56 and 280 - 36 = 244.
  EXPECT_EQ(chart.afterFirstPass, (TRect{10, 56, 390, 244}));
}

// A side legend spans the height and the titles fit beside it; a top or
// bottom legend sits inside the titles.
TEST_F(ChartTest, LegendAndTitlesInOrderForEachAlignment) {
  AddSeries("Alpha", clRed);
  AddSeries("Be", clGreen);
  chart.Title().Text().Add("Hello");
  chart.Foot().Text().Add("Bye");
  struct Case {
    TLegendAlignment align;
    const char* first;
    int legendTop;
  };
  // The legend's top shows what was placed before it. On the sides it stays at 30, as without
  // titles; on top it starts 2 below the title's 38; at the bottom the foot leaves 262, and 2
  // pixels and the box height of 15 give 245.
  for (const Case& c : {Case{laRight, "Alpha", 30}, Case{laLeft, "Alpha", 30}, Case{laTop, "Hello", 38 + 2},
                        Case{laBottom, "Hello", 262 - 2 - 15}}) {
    chart.Legend().SetAlignment(c.align);
    Draw();
    const auto texts = TextsInOrder();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], c.first) << c.align;
    EXPECT_EQ(chart.Legend().ShapeRect.Top, c.legendTop) << c.align;
  }
  // Beside a right legend the title is centred on what the legend left.
  chart.Legend().SetAlignment(laRight);
  Draw();
  // The legend leaves 10 to 313, so the centre is 161 after integer division, not the 200 of the
  // full width.
  const TRect& t = chart.Title().ShapeRect;
  EXPECT_EQ((t.Left + t.Right) / 2, (10 + 313) / 2);
}

TEST_F(ChartTest, CustomPositionsWaitForTheSecondPass) {
  AddSeries("Alpha", clRed);
  AddSeries("Be", clGreen);
  chart.Legend().SetLeft(40);
  chart.Legend().SetTop(50);
  chart.Title().Text().Add("Placed");
  chart.Title().SetCustomPosition(true);
  chart.Title().ShapeRect = TRect{5, 5, 100, 20};
  Draw();
  // Neither part takes room, so the rectangle is the same after both passes. Within the second
  // pass the legend still comes before the title.
  EXPECT_EQ(chart.afterFirstPass, (TRect{10, 20, 390, 280}));
  EXPECT_EQ(chart.ChartRect(), (TRect{10, 20, 390, 280}));
  EXPECT_EQ(TextsInOrder(), (std::vector<std::string>{"Alpha", "Be", "Placed"}));
  EXPECT_EQ(chart.Legend().ShapeRect.Left, 40);
}

TEST_F(ChartTest, LegendEventsChangeTextBoxAndPosition) {
  AddSeries("Alpha", clRed);
  AddSeries("Be", clGreen);
  std::vector<TLegendStyle> styles;
  // The handler receives the finished item text and may change it. Exactly two styles are expected
  // at the end, so it runs once for each item and not again between measuring and drawing.
  chart.OnGetLegendText = [&](TCustomAxisPanel* Sender, TLegendStyle Style, int Index, std::string& Text) {
    EXPECT_EQ(Sender, &chart);
    styles.push_back(Style);
    Text += "#" + std::to_string(Index);
  };
  chart.OnGetLegendRect = [](TCustomChart*, TRect& R) { R.Top += 100; R.Bottom += 100; };
  chart.OnGetLegendPos = [](TCustomChart*, int Index, int& X, int&, int&) { X += Index * 1000; };
  Draw();
  const auto calls = chart.Rec().CallsNamed("TextOut");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Text, "Alpha#0");
  EXPECT_EQ(calls[1].Text, "Be#1");
  EXPECT_EQ(styles, (std::vector<TLegendStyle>{lsSeries, lsSeries}));
  // The rectangle handler moves the box from 30 to 130 and the items follow, with the first text
  // one pixel below the top at 131. Both items share a column, so the 1000 between them comes from
  // the position handler alone.
  EXPECT_EQ(chart.Legend().ShapeRect.Top, 130);
  EXPECT_EQ(calls[1].Arg(0) - calls[0].Arg(0), 1000);
  EXPECT_EQ(calls[0].Arg(1), 131);
}

TEST_F(ChartTest, PointTextsComeFromTheLegend) {
  TChartSeries& s = AddSeries("Only", clRed);
  s.Add(5, "Apples");
  // Plain style leaves the label alone; no drawing is needed for the text, and an index of -1
  // gives an empty one.
  chart.Legend().SetTextStyle(ltsPlain);
  EXPECT_EQ(chart.GetLegendText(s, 0), "Apples");
  EXPECT_EQ(chart.GetLegendText(s, -1), "");
  EXPECT_EQ(chart.FirstActiveSeries(), &s);
}

TEST_F(ChartTest, BackgroundAndFreeColours) {
  chart.SetColor(clYellow);
  chart.BackWall().SetColor(clAqua);
  chart.BackWall().SetTransparent(true);
  EXPECT_EQ(chart.GetBackgroundColor(), clYellow);
  chart.BackWall().SetTransparent(false);
  EXPECT_EQ(chart.GetBackgroundColor(), clAqua);

  TChartSeries& a = AddSeries("A", clRed);
  struct Case {
    TColor colour;
    bool checkBackground;
    const TChartSeries* except;
    bool free;
  };
  // With the background check on, both the chart's yellow and the back wall's aqua count as taken;
  // with it off, aqua is free. Red is taken by series a unless that series is the one excepted.
  for (const Case& c : {Case{clRed, false, nullptr, false}, Case{clRed, false, &a, true},
                        Case{clGreen, false, nullptr, true}, Case{clYellow, true, nullptr, false},
                        Case{clAqua, true, nullptr, false}, Case{clAqua, false, nullptr, true}})
    EXPECT_EQ(chart.IsFreeSeriesColor(c.colour, c.checkBackground, c.except), c.free) << c.colour;
}

TEST_F(ChartTest, ValueSourceNamesComeFromTheFeedingSeries) {
  TChartSeries source, fed;
  std::vector<std::string> names;
  const auto collect = [&](const std::string& Name) { names.push_back(Name); };
  // The names come from the series that feeds the list's owner, so without a data source the
  // callback is never called. Once linked, the source's lists are named in their order, X before
  // Y.
  chart.ListValueSourceNames(fed.YValues(), collect);
  EXPECT_TRUE(names.empty());  // no source
  fed.DataSources().Add(&source);
  chart.ListValueSourceNames(fed.YValues(), collect);
  std::vector<std::string> expected;
  for (const auto& list : source.ValueLists()) expected.push_back(list->Name());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names, (std::vector<std::string>{source.XValues().Name(), source.YValues().Name()}));
  // The link is cut while both series still exist, before the locals are destroyed.
  fed.DataSources().Clear();
}

TEST_F(ChartTest, AssignCopiesTheParts) {
  TChart other;
  other.Title().Text().Add("Copied");
  other.Legend().SetAlignment(laTop);
  other.SetColorPaletteIndex(3);
  other.SetScrollMouseButton(mbLeft);
  other.LeftWall().SetSize(7);
  chart.Assign(other);
  EXPECT_EQ(chart.Title().Text().Count(), 1);
  EXPECT_EQ(chart.Legend().Alignment(), laTop);
  EXPECT_EQ(chart.ColorPaletteIndex(), 3);
  EXPECT_EQ(chart.ScrollMouseButton(), mbLeft);
  EXPECT_EQ(chart.LeftWall().Size(), 7);
}

}  // namespace
}  // namespace plotvane::testing
