// Whole bar charts with marks drawn on the raster canvas, vertical and
// horizontal, compared with stored pictures within a small tolerance (font
// smoothing may differ by a few levels between library versions). The
// first drawing of a chart is already the one with room for the marks: a
// second drawing gives the same pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "canvas/DezConst.h"
#include "canvas/canvas_unit.h"
#include "engine/DezProcs.h"
#include "engine/Series.h"
#include "tests/support/picture_compare.h"

namespace plotvane::testing {
namespace {

// The first and the second drawing of one chart.
template <class Bars>
std::pair<std::unique_ptr<TBitmap>, std::unique_ptr<TBitmap>> DrawBarChartTwice() {
  TCustomAxisPanel chart;
  chart.SetBounds(0, 0, 160, 120);
  chart.SetView3D(false);
  const double figures[2][3] = {{4, 7, 5}, {2, 3, 6}};
  const TColor colours[2] = {0x3050C0, 0x40A040};
  for (int s = 0; s < 2; ++s) {
    auto* series = chart.CreateSeries<Bars>();
    series->SetSeriesColor(colours[s]);
    series->Marks().SetStyle(smsValue);
    series->Marks().SetArrowLength(6);
    series->Marks().Font().SetSize(7);
    for (double v : figures[s]) series->Add(v);
  }
  auto first = chart.PaintToNewBitmap(clWhite, TRect{0, 0, 160, 120}, pf24bit);
  return {std::move(first), chart.PaintToNewBitmap(clWhite, TRect{0, 0, 160, 120}, pf24bit)};
}

// Draws the chart of Bars and compares it with tests/engine/series/pictures/<name>.bmp;
// PV_UPDATE_PICTURES writes the drawing there instead.
template <class Bars>
void ExpectBarChartMatches(const std::string& name) {
  DezConstInitialize();
  DezProcsInitialize();
  DezCanvasInitialize();
  const auto [actual, again] = DrawBarChartTwice<Bars>();
  DezCanvasFinalize();
  DezProcsFinalize();
  DezConstFinalize();
  const std::filesystem::path reference =
      std::filesystem::path(PV_SOURCE_DIR) / ("tests/engine/series/pictures/" + name + ".bmp");
  if (std::getenv("PV_UPDATE_PICTURES")) actual->SaveToFile(reference.string());
  TBitmap expected;
  expected.LoadFromFile(reference.string());
  EXPECT_TRUE(PicturesMatch(name, expected, *actual, 32, 40));
  EXPECT_TRUE(PicturesMatch(name + "_again", *actual, *again, 0, 0));
}

TEST(BarPicture, BarChartWithMarksMatchesItsReference) { ExpectBarChartMatches<TBarSeries>("bar_chart_marks"); }

TEST(BarPicture, HorizontalBarChartWithMarksMatchesItsReference) {
  ExpectBarChartMatches<THorizBarSeries>("horiz_bar_chart_marks");
}

}  // namespace
}  // namespace plotvane::testing
