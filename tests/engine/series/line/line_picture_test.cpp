// Whole line and area charts drawn on the raster canvas, compared with
// stored pictures within a small tolerance (font smoothing may differ by a
// few levels between library versions). The two pictures were looked at:
// a 2D line with square pointers, a gap at the null point and a stretch of
// stairs; three stacked areas in 3D inside the chart's box.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "canvas/DezConst.h"
#include "canvas/canvas_unit.h"
#include "engine/DezProcs.h"
#include "engine/Chart.h"
#include "engine/Series.h"
#include "tests/support/picture_compare.h"

namespace plotvane::testing {
namespace {

std::unique_ptr<TBitmap> Draw(int Width, int Height, const std::function<void(TChart&)>& Fill) {
  DezConstInitialize();
  DezProcsInitialize();
  DezCanvasInitialize();
  std::unique_ptr<TBitmap> picture;
  {
    TChart chart;
    chart.SetBounds(0, 0, Width, Height);
    Fill(chart);
    picture = chart.PaintToNewBitmap(clWhite, TRect{0, 0, Width, Height}, pf24bit);
  }
  DezCanvasFinalize();
  DezProcsFinalize();
  DezConstFinalize();
  return picture;
}

void Compare(const char* Name, const TBitmap& Actual) {
  const std::filesystem::path reference =
      std::filesystem::path(PV_SOURCE_DIR) / "tests/engine/series/line/pictures" / (std::string(Name) + ".bmp");
  if (std::getenv("PV_UPDATE_PICTURES")) Actual.SaveToFile(reference.string());
  TBitmap expected;
  expected.LoadFromFile(reference.string());
  EXPECT_TRUE(PicturesMatch(Name, expected, Actual, 32, 40));
}

TEST(LinePicture, LineWithPointersGapAndStairs) {
  const auto actual = Draw(200, 140, [](TChart& chart) {
    chart.SetView3D(false);
    auto* line = chart.CreateSeries<TLineSeries>();
    line->SetSeriesColor(0x3050C0);
    line->LinePen().SetWidth(2);
    line->Pointer().SetVisible(true);
    line->Pointer().SetHorizSize(3);
    line->Pointer().SetVertSize(3);
    line->Marks().SetVisible(false);
    for (double v : {3.0, 6.0, 4.0}) line->Add(v);
    line->AddNullPoint();
    for (double v : {5.0, 8.0, 7.0}) line->Add(v);
    auto* stairs = chart.CreateSeries<TLineSeries>();
    stairs->SetSeriesColor(0x40A040);
    stairs->SetStairs(true);
    stairs->Marks().SetVisible(false);
    for (double v : {1.0, 2.0, 2.0, 4.0, 3.0, 5.0, 2.0}) stairs->Add(v);
  });
  Compare("line_pointers_gap_stairs", *actual);
}

TEST(LinePicture, StackedAreasIn3D) {
  const auto actual = Draw(200, 140, [](TChart& chart) {
    chart.SetView3D(true);
    chart.SetChart3DPercent(100);
    const double figures[3][5] = {{2, 3, 2, 4, 3}, {1, 2, 3, 2, 2}, {3, 1, 2, 1, 3}};
    const TColor colours[3] = {0x3050C0, 0x40A040, 0xC08030};
    for (int s = 0; s < 3; ++s) {
      auto* area = chart.CreateSeries<TAreaSeries>();
      area->SetSeriesColor(colours[s]);
      area->Marks().SetVisible(false);
      for (double v : figures[s]) area->Add(v);
    }
    static_cast<TAreaSeries*>(chart.Series(0))->SetMultiArea(maStacked);
  });
  Compare("areas_stacked_3d", *actual);
}

// Charts of many series, as a page adding one series per data row makes
// them: 3D lines, areas and points with room in depth, and past it, where
// the plot's box is a thin strip across the picture; many 2D lines. Each
// series draws only what its clip lets show, and nothing else changes.
TEST(LinePicture, ManySeries) {
  struct Case {
    const char* name;
    int kind;  // 0 line, 1 area, 2 point
    int series;
    bool view3D;
    int percent3D;
  } cases[] = {
      {"many_lines_3d", 0, 8, true, 30},
      {"many_lines_3d_no_room", 0, 60, true, 30},
      {"many_areas_3d_deep", 1, 5, true, 60},
      {"many_points_3d", 2, 24, true, 15},
      {"many_lines_2d", 0, 300, false, 0},
  };
  for (const Case& c : cases) {
    const auto actual = Draw(160, 120, [&](TChart& chart) {
      chart.SetView3D(c.view3D);
      if (c.view3D) chart.SetChart3DPercent(c.percent3D);
      chart.Legend().SetVisible(false);
      for (int s = 0; s < c.series; ++s) {
        TChartSeries* series = c.kind == 0   ? static_cast<TChartSeries*>(chart.CreateSeries<TLineSeries>())
                               : c.kind == 1 ? static_cast<TChartSeries*>(chart.CreateSeries<TAreaSeries>())
                                             : static_cast<TChartSeries*>(chart.CreateSeries<TPointSeries>());
        series->SetSeriesColor(static_cast<TColor>(0x305000 + s * 0x0B0717));
        series->Marks().SetVisible(false);
        series->Add(2 + (s * 7) % 9);
        series->Add(3 + (s * 5) % 8);
      }
    });
    Compare(c.name, *actual);
  }
}

}  // namespace
}  // namespace plotvane::testing
