// A whole bar chart with marks drawn on the raster canvas, compared with a
// stored picture within a small tolerance (font smoothing may differ by a
// few levels between library versions).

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

std::unique_ptr<TBitmap> DrawBarChart() {
  TCustomAxisPanel chart;
  chart.SetBounds(0, 0, 160, 120);
  chart.SetView3D(false);
  const double figures[2][3] = {{4, 7, 5}, {2, 3, 6}};
  const TColor colours[2] = {0x3050C0, 0x40A040};
  for (int s = 0; s < 2; ++s) {
    auto* series = chart.CreateSeries<TBarSeries>();
    series->SetSeriesColor(colours[s]);
    series->Marks().SetStyle(smsValue);
    series->Marks().SetArrowLength(6);
    series->Marks().Font().SetSize(7);
    for (double v : figures[s]) series->Add(v);
  }
  return chart.PaintToNewBitmap(clWhite, TRect{0, 0, 160, 120}, pf24bit);
}

TEST(BarPicture, BarChartWithMarksMatchesItsReference) {
  DezConstInitialize();
  DezProcsInitialize();
  DezCanvasInitialize();
  const auto actual = DrawBarChart();
  DezCanvasFinalize();
  DezProcsFinalize();
  DezConstFinalize();
  const std::filesystem::path reference =
      std::filesystem::path(PV_SOURCE_DIR) / "tests/engine/series/pictures/bar_chart_marks.bmp";
  if (std::getenv("PV_UPDATE_PICTURES")) actual->SaveToFile(reference.string());
  TBitmap expected;
  expected.LoadFromFile(reference.string());
  EXPECT_TRUE(PicturesMatch("bar_chart_marks", expected, *actual, 32, 40));
}

}  // namespace
}  // namespace plotvane::testing
