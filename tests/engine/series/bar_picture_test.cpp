// Whole bar charts with marks drawn on the raster canvas, vertical and
// horizontal, compared with stored pictures within a small tolerance (font
// smoothing may differ by a few levels between library versions).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "canvas/DezConst.h"
#include "canvas/canvas_unit.h"
#include "engine/DezProcs.h"
#include "engine/Series.h"
#include "tests/support/picture_compare.h"

namespace plotvane::testing {
namespace {

template <class Bars>
std::unique_ptr<TBitmap> DrawBarChart() {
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
  return chart.PaintToNewBitmap(clWhite, TRect{0, 0, 160, 120}, pf24bit);
}

// Draws the chart of Bars and compares it with tests/engine/series/pictures/<name>.bmp;
// PV_UPDATE_PICTURES writes the drawing there instead.
template <class Bars>
void ExpectBarChartMatches(const std::string& name) {
  DezConstInitialize();
  DezProcsInitialize();
  DezCanvasInitialize();
  const auto actual = DrawBarChart<Bars>();
  DezCanvasFinalize();
  DezProcsFinalize();
  DezConstFinalize();
  const std::filesystem::path reference =
      std::filesystem::path(PV_SOURCE_DIR) / ("tests/engine/series/pictures/" + name + ".bmp");
  if (std::getenv("PV_UPDATE_PICTURES")) actual->SaveToFile(reference.string());
  TBitmap expected;
  expected.LoadFromFile(reference.string());
  EXPECT_TRUE(PicturesMatch(name, expected, *actual, 32, 40));
}

TEST(BarPicture, BarChartWithMarksMatchesItsReference) { ExpectBarChartMatches<TBarSeries>("bar_chart_marks"); }

TEST(BarPicture, HorizontalBarChartWithMarksMatchesItsReference) {
  ExpectBarChartMatches<THorizBarSeries>("horiz_bar_chart_marks");
}

}  // namespace
}  // namespace plotvane::testing
