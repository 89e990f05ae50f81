// The legend on the recording canvas (8-point font: 13 pixels per line, 6
// pixels per character, a blank 6 wide). The chart is drawn into 400 x 300
// with its chart rectangle at (10, 20, 390, 280); the legend frame is 1
// pixel wide and its shadow 3.

#include "engine/legend/chart_legend.h"

#include "canvas/DezHtml.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// A chart whose drawing is the legend alone; its point texts come from the
// legend as the chart class gives them.
class TLegendChart : public TCustomAxisPanel {
 public:
  // The recording canvas goes in before anything is drawn, and Rec() depends on it: its
  // static_cast is valid only while this canvas stays in place.
  TLegendChart() { ReplaceCanvas(std::make_unique<TRecordingCanvas>()); }
  std::string GetLegendText(TChartSeries& Series, int ValueIndex) const override {
    std::string text;
    if (legend) legend->FormatPointText(Series, ValueIndex, text);
    return text;
  }
  // The chart rectangle goes back to its fixed size before the legend is drawn, because DrawLegend
  // takes the legend's room out of it. Without the reset, a second Draw in the same test would
  // start from the already reduced rectangle.
  void DrawContents(const TRect&) override {
    SetChartRect(TRect{10, 20, 390, 280});
    RecalcChartRect();
    if (legend) legend->DrawLegend();
  }
  TRecordingCanvas& Rec() { return static_cast<TRecordingCanvas&>(Canvas()); }
  // Not owned, and null until the LegendTest constructor sets it; while it is null the chart gives
  // empty point texts and draws no legend.
  TChartLegend* legend = nullptr;
};

TRect ArgsRect(const TRecordedCall& c) { return TRect{int(c.Arg(0)), int(c.Arg(1)), int(c.Arg(2)), int(c.Arg(3))}; }

// Fixture that draws one chart with one legend and reads the result back from the recorded calls.
// Member order matters: the legend takes the chart's address, so the chart is built first, and the
// series are destroyed before the legend and chart. Tests that loop over cases call series.clear()
// and rely on destroyed series no longer counting in the chart.
class LegendTest : public SeriesTest {
 protected:
  LegendTest() : legend(&chart) { chart.legend = &legend; }

  // The chart is handed a plain pointer, so each series has its own allocation and keeps its
  // address when the vector grows. The returned reference is good until series.clear().
  TChartSeries& AddSeries(const std::string& Title, TColor Colour, bool Active = true) {
    series.push_back(std::make_unique<TChartSeries>());
    TChartSeries& s = *series.back();
    s.SetTitle(Title);
    chart.AddSeries(&s);
    s.SetSeriesColor(Colour);
    s.SetActive(Active);
    return s;
  }
  // Items "I00", "I01"... (18 pixels wide) from the chart's text hook.
  void NumberedItems() {
    // The hook replaces the text the legend had with the item index modulo 100 in two digits: 5
    // gives "I05", 79 gives "I79". With three characters in each text, the column width does not
    // depend on which items are shown.
    legend.ItemTextHook = [](TCustomChartLegend&, int Index, std::string& Text) {
      Text = std::string("I") + char('0' + Index / 10 % 10) + char('0' + Index % 10);
    };
  }
  void Draw() {
    // Clearing first makes Texts() and Symbols() report the latest drawing only. The 4 x 4 target
    // is enough because the tests read recorded calls, not pixels.
    chart.Rec().Clear();
    chart.Draw(target.Canvas(), TRect{0, 0, 400, 300});
  }
  std::vector<TRecordedCall> Texts() { return chart.Rec().CallsNamed("TextOut"); }
  // The symbols: rectangles drawn in a series colour.
  std::vector<TRect> Symbols(TColor Colour) {
    std::vector<TRect> out;
    // Rectangles with another brush colour are skipped; series that share a colour land in the
    // same list, in drawing order.
    for (const TRecordedCall& c : chart.Rec().CallsNamed("Rectangle"))
      if (c.Brush.Color == Colour) out.push_back(ArgsRect(c));
    return out;
  }

  TLegendChart chart;
  TChartLegend legend;
  std::vector<std::unique_ptr<TChartSeries>> series;
  TBitmap target{4, 4};
};

TEST_F(LegendTest, DefaultsAndRefusedFirstValue) {
  EXPECT_EQ(legend.Alignment(), laRight);
  EXPECT_EQ(legend.LegendStyle(), lsAuto);
  EXPECT_EQ(legend.TextStyle(), ltsLeftValue);
  EXPECT_EQ(legend.MaxNumRows(), 10);
  EXPECT_EQ(legend.TopPos(), 10);
  EXPECT_EQ(legend.ColorWidth(), 20);
  EXPECT_EQ(legend.PositionUnits(), muPixels);
  EXPECT_TRUE(legend.ResizeChart());
  EXPECT_TRUE(legend.CurrentPage());
  EXPECT_FALSE(legend.DividingLines().Visible());
  EXPECT_EQ(legend.Color(), clWhite);
  EXPECT_EQ(legend.LastShown(), -1);
  EXPECT_TRUE(legend.Title().Transparent());
  EXPECT_TRUE(legend.Title().Font().Style().Contains(fsBold));
  EXPECT_EQ(legend.Title().Shadow().Color(), clSilver);
  EXPECT_EQ(legend.Title().Shadow().GetSize(), 2);
  const TDezGradient& g = legend.Gradient();
  EXPECT_NE(dynamic_cast<const TChartLegendGradient*>(&g), nullptr);
  EXPECT_EQ(g.Direction(), gdRightLeft);
  EXPECT_EQ(g.StartColor(), clSilver);
  EXPECT_EQ(g.EndColor(), clWhite);

  legend.SetFirstValue(3);
  // The refusal must arrive as an exception and leave the 3 set before in place. FAIL() ends the
  // test if the call returns normally. Zero, tried afterwards, is the lowest accepted value.
  try {
    legend.SetFirstValue(-1);
    FAIL() << "no exception";
  } catch (const LegendException& e) {
    EXPECT_STREQ(e.what(), "First Legend Value must be > 0");
  }
  EXPECT_EQ(legend.FirstValue(), 3);
  legend.SetFirstValue(0);
  EXPECT_EQ(legend.FirstValue(), 0);
}

TEST_F(LegendTest, StyleResolution) {
  struct Case {
    int active;
    bool checkBoxes;
    TLegendStyle style;
    TLegendStyle resolved;
  };
  // The automatic style becomes lsSeries with more than one active series or with check boxes on,
  // and lsValues otherwise, even with no series. A style set explicitly stays as it is, such as
  // lsValues with two series.
  for (const Case& c : {Case{1, false, lsAuto, lsValues}, Case{2, false, lsAuto, lsSeries},
                        Case{1, true, lsAuto, lsSeries}, Case{0, false, lsAuto, lsValues},
                        Case{2, false, lsValues, lsValues}, Case{1, false, lsLastValues, lsLastValues}}) {
    series.clear();
    for (int i = 0; i < c.active; ++i) AddSeries("S", clRed);
    legend.SetCheckBoxes(c.checkBoxes);
    legend.SetLegendStyle(c.style);
    legend.ResolveLegendStyle();
    EXPECT_EQ(legend.ResolvedStyle(), c.resolved) << c.active << c.checkBoxes << c.style;
    EXPECT_EQ(legend.IsToBeDrawn(), c.active > 0 || legend.ShowsCheckBoxes());
  }
}

// Two series "Alpha" and "Be": widest text 30, T = 2 x 6 - 1 + 30 = 41.
TEST_F(LegendTest, SideLegendLayoutSymbolsAndTexts) {
  AddSeries("Alpha", clRed);
  AddSeries("Be", clGreen);
  Draw();
  EXPECT_EQ(legend.ResolvedStyle(), lsSeries);
  EXPECT_EQ(legend.RowCount(), 2);
  EXPECT_EQ(legend.SymbolPixels(), 10);  // Round(51 x 20%)
  // The height of 28 is two rows of 13 and a frame pixel above and below. Across, the symbol
  // starts 6 pixels inside the box at 330, is 10 wide, and the text follows 4 pixels later at 344.
  EXPECT_EQ(legend.ShapeRect, (TRect{324, 30, 385, 58}));
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "Alpha");
  EXPECT_EQ(texts[0].Arg(0), 344);
  EXPECT_EQ(texts[0].Arg(1), 31);
  EXPECT_EQ(texts[0].TextAlign, ta_Left);
  EXPECT_EQ(texts[1].Text, "Be");
  EXPECT_EQ(texts[1].Arg(1), 44);
  // A symbol is inset by 2 pixels from the top and bottom of its row: the row from 31 to 44 gives
  // 33 to 42, and the next one lies 13 lower.
  EXPECT_EQ(Symbols(clRed), (std::vector<TRect>{{330, 33, 340, 42}}));
  EXPECT_EQ(Symbols(clGreen), (std::vector<TRect>{{330, 46, 340, 55}}));
  EXPECT_EQ(chart.LegendColor(), clWhite);
  // The room and a margin of 3% of 380.
  EXPECT_EQ(chart.ChartRect(), (TRect{10, 20, 313, 280}));
}

// Series items read each series' title or name: an untitled series
// without a name is "Series" and its position, and a column break in a
// title is a blank, not a second column.
TEST_F(LegendTest, SeriesItemsNameEverySeries) {
  AddSeries("Alpha", clRed);
  AddSeries("", clGreen);
  AddSeries(std::string("Be") + LabelColumnBreak + "ta", clBlue);
  legend.SetLegendStyle(lsSeries);
  // The names must not change when check boxes are switched on. The untitled series is at index 1
  // and reads "Series2", so positions in such names count from one.
  for (bool checkBoxes : {false, true}) {
    legend.SetCheckBoxes(checkBoxes);
    Draw();
    std::vector<std::string> texts;
    for (const TRecordedCall& c : Texts()) texts.push_back(c.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Alpha", "Series2", "Be ta"}));
  }
}

TEST_F(LegendTest, EachAlignmentTakesItsSide) {
  struct Case {
    TLegendAlignment align;
    TRect box;
    TRect chartRect;
  };
  // Top/bottom: symbol Round(41 x 20%) = 8, pitch 57 gives 2 columns in one
  // row; centred at 200, moved 10% of the free 280 to the right.
  for (const Case& c : {Case{laRight, {324, 30, 385, 58}, {10, 20, 313, 280}},
                        Case{laLeft, {12, 30, 73, 58}, {84, 20, 390, 280}},
                        Case{laTop, {168, 22, 288, 37}, {10, 47, 390, 280}},
                        Case{laBottom, {168, 263, 288, 278}, {10, 20, 390, 253}}}) {
    series.clear();
    AddSeries("Alpha", clRed);
    AddSeries("Be", clGreen);
    legend.SetAlignment(c.align);
    Draw();
    // Worked for the top: the box is 120 wide, centred it would start at 140, and 10% of the free
    // 280 adds 28, giving 168. On the sides the 3% margin is 11 pixels: 324 - 11 = 313 and 73 + 11
    // = 84.
    EXPECT_EQ(legend.ShapeRect, c.box) << c.align;
    EXPECT_EQ(chart.ChartRect(), c.chartRect) << c.align;
  }
  // The second item of a top legend sits one drawing pitch (41 + 8 + 6) on.
  legend.SetAlignment(laTop);
  Draw();
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // From the box's left edge at 168 come 6 pixels, the symbol of 8 and a gap of 4, which gives
  // 186. One pitch of 55 further is 241, with the green symbol ending 4 pixels before it.
  EXPECT_EQ(texts[0].Arg(0), 186);
  EXPECT_EQ(texts[1].Arg(0), 241);
  EXPECT_EQ(Symbols(clGreen), (std::vector<TRect>{{229, 25, 237, 34}}));
}

// "Inn" items: T = 29, symbol 6, a column counts 43: 370 / 43 = 8 columns;
// a side legend fits (260 - 2 - 30 + 20) / 13 = 19 rows.
TEST_F(LegendTest, FewAndManyItemsInColumnsAndRows) {
  struct Case {
    TLegendAlignment align;
    int items;
    int first;
    int columns, rows, lastShown;
    const char* firstText;
  };
  // A top or bottom legend fills up to 8 columns and then adds rows, at most MaxNumRows: 20 items
  // need 3 rows, while 100 would need 13, get 10, and stop at item 79. A side legend has one
  // column, so starting at item 5 its 19 rows end at 5 + 19 - 1 = 23. Starting at 25 of 30 leaves
  // 5 items, hence 5 columns.
  for (const Case& c : {Case{laTop, 3, 0, 3, 1, 2, "I00"}, Case{laTop, 20, 0, 8, 3, 19, "I00"},
                        Case{laBottom, 100, 0, 8, 10, 79, "I00"}, Case{laRight, 3, 0, 1, 3, 2, "I00"},
                        Case{laRight, 30, 0, 1, 19, 18, "I00"}, Case{laLeft, 30, 5, 1, 19, 23, "I05"},
                        Case{laTop, 30, 25, 5, 1, 29, "I25"}}) {
    series.clear();
    for (int i = 0; i < c.items; ++i) AddSeries("S", clRed);
    NumberedItems();
    legend.SetAlignment(c.align);
    legend.SetFirstValue(c.first);
    Draw();
    EXPECT_EQ(legend.ColumnCount(), c.columns) << c.items;
    EXPECT_EQ(legend.RowCount(), c.rows) << c.items;
    EXPECT_EQ(legend.LastShown(), c.lastShown) << c.items;
    const auto texts = Texts();
    // The numbered texts hold no column break, so there is one TextOut for each item from the
    // first to the last shown, both included.
    ASSERT_EQ(static_cast<int>(texts.size()), c.lastShown - c.first + 1) << c.items;
    EXPECT_EQ(texts[0].Text, c.firstText);
  }
}

TEST_F(LegendTest, NothingFitsNothingDrawn) {
  struct Case {
    TLegendAlignment align;
    int items;
  };
  // Two ways to end up with nothing: three items whose symbol is too wide for a single column, and
  // a side legend with no items at all.
  for (const Case& c : {Case{laTop, 3}, Case{laRight, 0}}) {
    series.clear();
    for (int i = 0; i < c.items; ++i) AddSeries("S", clRed);
    NumberedItems();
    legend.SetAlignment(c.align);
    // The legend is given its own symbol, so the setter has to cope with source and target being
    // the same object; the symbol is still used right after.
    legend.SetSymbol(legend.Symbol());
    legend.Symbol().SetWidthUnits(lcsPixels);
    legend.Symbol().SetWidth(400);  // no column fits in 370
    Draw();
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(chart.Rec().CallsNamed("Rectangle").empty());
    // A legend that is not drawn must not take room from the chart either.
    EXPECT_EQ(chart.ChartRect(), (TRect{10, 20, 390, 280}));
  }
}

TEST_F(LegendTest, InvertedPutsTheLastShownItemFirst) {
  for (TLegendAlignment a : {laRight, laTop}) {
    series.clear();
    for (int i = 0; i < 30; ++i) AddSeries("S", clRed);
    NumberedItems();
    legend.SetInverted(true);
    legend.SetAlignment(a);
    Draw();
    const auto texts = Texts();
    ASSERT_FALSE(texts.empty());
    // Only the shown items are reversed. On the right 19 rows fit, so I18 leads; on top 30 items
    // fit into 8 columns and 4 rows, so I29 does.
    EXPECT_EQ(texts[0].Text, a == laRight ? "I18" : "I29");
    EXPECT_EQ(texts.back().Text, "I00");
  }
}

TEST_F(LegendTest, ContinuousSymbolsTouchBetweenRows) {
  AddSeries("A", clRed);
  AddSeries("B", clGreen);
  AddSeries("C", clBlue);
  legend.Symbol().SetContinuous(true);
  Draw();
  // Rows at 31, 44, 57; symbols 14 high, inset only at the ends.
  EXPECT_EQ(Symbols(clRed)[0].Top, 33);
  // The lower edge of 45 is 31 + 14, one pixel past the next row's top at 44, so no gap is left
  // between the colours. The last symbol keeps its inset: 57 + 13 - 2 = 68.
  EXPECT_EQ(Symbols(clRed)[0].Bottom, 45);
  EXPECT_EQ(Symbols(clGreen)[0].Top, 44);
  EXPECT_EQ(Symbols(clGreen)[0].Bottom, 58);
  EXPECT_EQ(Symbols(clBlue)[0].Top, 57);
  EXPECT_EQ(Symbols(clBlue)[0].Bottom, 68);
}

TEST_F(LegendTest, SymbolWidths) {
  struct Case {
    TLegendSymbolSize units;
    int width;
    bool squared, visible;
    int base, expected;
  };
  // A percentage is taken of the base passed in, and 25% of 10, which is 2.5, must come out as 2.
  // Pixel widths ignore the base, a squared symbol ignores the 7 set here and gives 8, and a
  // hidden one has no width.
  for (const Case& c : {Case{lcsPercent, 20, false, true, 100, 20}, Case{lcsPercent, 25, false, true, 10, 2},
                        Case{lcsPixels, 7, false, true, 100, 7}, Case{lcsPixels, 7, true, true, 100, 8},
                        Case{lcsPixels, 7, false, false, 100, 0}}) {
    legend.Symbol().SetWidthUnits(c.units);
    legend.Symbol().SetWidth(c.width);
    legend.Symbol().SetSquared(c.squared);
    legend.Symbol().SetVisible(c.visible);
    // No Draw runs in this test, so the legend's font is put on the canvas by hand before a width
    // is asked for.
    chart.Canvas().ApplyFont(legend.Font());
    EXPECT_EQ(legend.Symbol().PixelWidth(c.base), c.expected) << c.width;
  }
}

// A point text "left<#6>right" under ltsLeftValue: the first column right-
// aligned, the second left-aligned after a blank; a series legend writes
// both left-aligned.
TEST_F(LegendTest, TextColumnsAlignByStyle) {
  AddSeries("Only", clRed);
  // The literal is split on purpose: c, d and e are hex digits, so "\x06cde" in one piece would be
  // read as a single escape. Unlike a break in a series title, one that comes from the hook does
  // split the text into columns.
  legend.ItemTextHook = [](TCustomChartLegend&, int, std::string& Text) { Text = "ab\x06" "cde"; };
  struct Case {
    TLegendStyle style;
    int align0;
    int x0, x1;
  };
  // Side legend: T = 11 + 12 + 18 = 41, symbol 10, text X 344.
  for (const Case& c : {Case{lsLastValues, ta_Right, 344 + 12, 344 + 12 + 6},
                        Case{lsSeries, ta_Left, 344, 344 + 12 + 6}}) {
    legend.SetLegendStyle(c.style);
    Draw();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, "ab");
    EXPECT_EQ(texts[0].TextAlign, c.align0);
    // For right-aligned text the recorded x is the column's right edge, 344 + 12 = 356;
    // left-aligned text records its start, 344.
    EXPECT_EQ(texts[0].Arg(0), c.x0);
    EXPECT_EQ(texts[1].Text, "cde");
    EXPECT_EQ(texts[1].TextAlign, ta_Left);
    EXPECT_EQ(texts[1].Arg(0), c.x1);
  }
}

TEST_F(LegendTest, PointsOfOneSeriesWithItsColours) {
  TChartSeries& s = AddSeries("Only", clRed);
  s.Add(5, "Apples", clBlue);
  s.Add(7, "Pears", clGreen);
  legend.SetFontSeriesColor(true);
  Draw();
  EXPECT_EQ(legend.ResolvedStyle(), lsValues);
  const auto texts = Texts();
  // Two points with two columns each, the value first and the label second. One active series
  // makes the automatic style list points, and the texts and symbols take each point's colour, not
  // the series' red.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].TextAlign, ta_Right);
  EXPECT_EQ(texts[1].Text, "Apples");
  EXPECT_EQ(texts[1].Font.Color, clBlue);
  EXPECT_EQ(texts[3].Text, "Pears");
  EXPECT_EQ(texts[3].Font.Color, clGreen);
  EXPECT_EQ(Symbols(clBlue).size(), 1u);
  EXPECT_EQ(Symbols(clGreen).size(), 1u);
}

TEST_F(LegendTest, TitleAboveTheItems) {
  AddSeries("Alpha", clRed);
  AddSeries("Be", clGreen);
  legend.Title().Text().Add("Key");
  Draw();
  EXPECT_TRUE(legend.ShowTitle());
  EXPECT_EQ(legend.Title().Height(), 13);
  // The title pushes the items down by its height and 2 more pixels, from 30 to 45. The first text
  // then sits one frame pixel lower, at 46, and the box grows by the same 15.
  EXPECT_EQ(legend.ItemsTop(), 30 + 13 + 2);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].Text, "Key");
  EXPECT_TRUE(texts[0].Font.Style.Contains(fsBold));
  EXPECT_EQ(texts[1].Text, "Alpha");
  EXPECT_EQ(texts[1].Arg(1), 46);
  EXPECT_FALSE(texts[1].Font.Style.Contains(fsBold));
  EXPECT_EQ(legend.ShapeRect.Bottom, 30 + 26 + 2 + 15);
}

TEST_F(LegendTest, CustomPositionKeepsTheChartRect) {
  AddSeries("Alpha", clRed);
  AddSeries("Be", clGreen);
  // Setting a coordinate is enough to switch to a custom position, and a legend placed that way
  // takes no room from the chart.
  legend.SetLeft(50);
  legend.SetTop(60);
  EXPECT_TRUE(legend.CustomPosition());
  Draw();
  EXPECT_EQ(legend.ShapeRect.Left, 50);
  EXPECT_EQ(legend.ShapeRect.Top, 60);
  EXPECT_EQ(chart.ChartRect(), (TRect{10, 20, 390, 280}));
  legend.SetPositionUnits(muPercent);
  legend.SetLeftPercent(50);
  legend.SetTopPercent(10);
  Draw();
  EXPECT_EQ(legend.ShapeRect.Left, Round(50 * chart.Width() * 0.01));
}

TEST_F(LegendTest, CheckBoxesListEverySeriesAndRadioKeepsOneActive) {
  TChartSeries& a = AddSeries("Alpha", clRed);
  TChartSeries& b = AddSeries("Be", clGreen);
  TChartSeries& c = AddSeries("Ce", clBlue, false);
  legend.SetCheckBoxes(true);
  Draw();
  EXPECT_TRUE(legend.ShowsCheckBoxes());
  // Check boxes raise the row height from 13 to 17. The inactive series is listed too, so that its
  // box can be ticked again.
  EXPECT_EQ(legend.ItemHeight(), 17);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2].Text, "Ce");
  // Right side: the box is 15 wider for the glyphs, the texts one lower.
  EXPECT_EQ(texts[0].Arg(1), 32);
  EXPECT_EQ(legend.ShapeRect.Right - legend.ShapeRect.Left, 61 + 15);
  // The change to radio buttons takes effect at once, without a Draw: the first active series
  // stays on and the others go off.
  legend.SetCheckBoxesStyle(cbsRadio);
  EXPECT_TRUE(a.Active());
  EXPECT_FALSE(b.Active());
  EXPECT_FALSE(c.Active());
}

TEST_F(LegendTest, AssignCopiesTheSettings) {
  TChartLegend other(nullptr);
  other.SetAlignment(laBottom);
  other.SetFirstValue(4);
  other.SetInverted(true);
  other.SetTopPos(33);
  other.Symbol().SetWidth(9);
  other.Title().Text().Add("T");
  other.SetCustomPosition(true);
  legend.Assign(other);
  EXPECT_EQ(legend.Alignment(), laBottom);
  EXPECT_EQ(legend.FirstValue(), 4);
  EXPECT_TRUE(legend.Inverted());
  EXPECT_EQ(legend.TopPos(), 33);
  // ColorWidth reads the symbol's width, so the 9 set through Symbol() shows up here.
  EXPECT_EQ(legend.ColorWidth(), 9);
  EXPECT_EQ(legend.Title().Text().Count(), 1);
  EXPECT_TRUE(legend.CustomPosition());
}

// Settings from outside at the ends of the integer range lay out without
// overflow: either nothing fits or the numbers saturate.
TEST_F(LegendTest, ExtremeSettingsStayInRange) {
  AddSeries("Alpha", clRed);
  AddSeries("Be", clGreen);
  legend.Title().Text().Add("Key");
  legend.Title().SetTransparent(false);
  for (int v : {INT_MAX, INT_MIN, -1}) {
    for (TLegendAlignment a : {laLeft, laRight, laTop, laBottom}) {
      legend.SetAlignment(a);
      legend.SetTopPos(v);
      legend.SetVertSpacing(v);
      legend.SetHorizMargin(v);
      legend.SetVertMargin(v);
      legend.Symbol().SetWidth(v);
      // INT_MIN is replaced by 1 for the frame width only; the other settings receive it as it is.
      legend.Frame().SetWidth(v == INT_MIN ? 1 : v);
      legend.Title().Shadow().SetVertSize(v);
      // A negative first value would throw, so only INT_MAX is passed on and the other rounds
      // start at item 0.
      legend.SetFirstValue(v == INT_MAX ? v : 0);
      Draw();
    }
  }
  SUCCEED();
}

TEST_F(LegendTest, HtmlItemsAreMeasuredAsTheyAreDrawn) {
  AddSeries("Only", clRed);
  legend.SetLegendStyle(lsLastValues);
  legend.ItemTextHook = [](TCustomChartLegend&, int, std::string& Text) { Text = "ab\x06" "cde"; };
  Draw();
  // Kept as a copy, because the next Draw lays out the same legend again.
  const TRect plainBox = legend.ShapeRect;

  // The HTML drawer is a global setting, so the previous one is saved here and put back right
  // after the drawing, before any check can end the test.
  const THtmlTextDrawer before = HtmlTextDrawer();
  SetHtmlTextDrawer(&DrawHtmlText);
  legend.SetTextFormat(ttfHtml);
  legend.ItemTextHook = [](TCustomChartLegend&, int, std::string& Text) { Text = "<B>ab</B>\x06" "c&amp;e"; };
  Draw();
  SetHtmlTextDrawer(before);
  // The columns are as wide as the formatted texts (12 and 18), not their
  // markup: the box is the plain one, and the right-aligned first column
  // still ends where the second begins less the blank.
  EXPECT_EQ(legend.ShapeRect, plainBox);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "ab");
  EXPECT_TRUE(texts[0].Font.Style.Contains(fsBold));
  // The formatted text is recorded by its left end: the column's right edge at 356 less the 12
  // pixels of "ab" is 344.
  EXPECT_EQ(texts[0].Arg(0), 344);
  EXPECT_EQ(texts[1].Text, "c&e");
  EXPECT_EQ(texts[1].Arg(0), 344 + 12 + 6);
  EXPECT_FALSE(texts[1].Font.Style.Contains(fsBold));
}

}  // namespace
}  // namespace plotvane::testing
