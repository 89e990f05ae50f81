// Marks whose text format is HTML: the box takes the formatted text's
// extent, and the lines are drawn with their tags, centred on the box.
#include <gtest/gtest.h>

#include <string>

#include "canvas/DezHtml.h"
#include "engine/series/series_marks.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

class HtmlMarksTest : public SeriesTest {
 protected:
  HtmlMarksTest() {
    chart.SetChartRect(TRect{100, 50, 200, 150});
    chart.SetView3D(false);
    chart.RecalcChartRect();
    for (TChartAxis* axis : {chart.BottomAxis(), chart.LeftAxis()}) {
      axis->SetMinMax(0, 10);
      axis->ApplyAutoRange();
      axis->RecalcPositions();
    }
    series.SetParentChart(&chart);
    series.Marks().SetVisible(true);
    series.Marks().Font().SetSize(8);  // 6 pixels a character, 13 a line
    before_ = HtmlTextDrawer();
    SetHtmlTextDrawer(&DrawHtmlText);
  }
  ~HtmlMarksTest() override { SetHtmlTextDrawer(before_); }
  TRecordingCanvas& canvas() { return static_cast<TRecordingCanvas&>(chart.Canvas()); }
  void Draw() {
    canvas().Clear();
    series.CalcVisibleRange();
    series.DrawAllMarks();
  }

  TTestChart chart;
  TChartSeries series;
  THtmlTextDrawer before_ = nullptr;
};

TEST_F(HtmlMarksTest, BoxTakesTheFormattedExtent) {
  series.Add(5, std::string("<B>North</B>") + LabelLineBreak + "1&lt;2");
  series.Marks().SetTextFormat(ttfHtml);
  Draw();
  const TSeriesMarkPosition* p = series.Marks().Positions().Get(0);
  ASSERT_NE(p, nullptr);
  // Two lines of 13, the wider "North" (30) plus "W" (6), and the pen: as
  // the same text without markup, not the 72 pixels of its tags.
  EXPECT_EQ(p->Height, 2 * 13 + 2);
  EXPECT_EQ(p->Width, 30 + 6 + 2);
  const auto lines = canvas().CallsNamed("TextOut");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Text, "North");
  EXPECT_TRUE(lines[0].Font.Style.Contains(fsBold));
  EXPECT_EQ(lines[1].Text, "1<2");
  EXPECT_EQ(lines[1].Arg(1) - lines[0].Arg(1), 13);
  // Each line centred on the box's middle, as plain marks are.
  const int middle = lines[0].Arg(0) + 15;
  EXPECT_EQ(lines[1].Arg(0) + 9, middle);
  EXPECT_GE(lines[0].Arg(0), p->LeftTop.X);
  EXPECT_LE(lines[0].Arg(0) + 30, p->LeftTop.X + p->Width);
  EXPECT_EQ(canvas().GetTextAlign(), ta_Center | ta_Top);
}

}  // namespace
}  // namespace plotvane::testing
