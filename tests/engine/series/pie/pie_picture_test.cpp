// Whole pies drawn on the raster canvas, compared with stored pictures
// within a small tolerance (font smoothing may differ by a few levels
// between library versions): a flat pie with its marks, and a 3D pie with
// an exploded slice.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "canvas/DezConst.h"
#include "canvas/canvas_unit.h"
#include "engine/DezProcs.h"
#include "engine/Series.h"
#include "tests/support/picture_compare.h"

namespace plotvane::testing {
namespace {

std::unique_ptr<TBitmap> DrawPie(bool View3D) {
  TCustomAxisPanel chart;
  chart.SetBounds(0, 0, 200, 150);
  chart.SetView3D(View3D);
  auto* pie = chart.CreateSeries<TPieSeries>();
  const double values[] = {40, 25, 20, 15};
  const TColor colours[] = {0x3050C0, 0x40A040, 0xC07030, 0x20B0E0};
  for (int i = 0; i < 4; ++i) pie->Add(values[i], "", colours[i]);
  pie->Marks().SetStyle(smsValue);
  pie->Marks().Font().SetSize(7);
  if (View3D) {
    pie->Marks().SetVisible(false);
    pie->SliceExplode().SetValue(0, 25);
  }
  return chart.PaintToNewBitmap(clWhite, TRect{0, 0, 200, 150}, pf24bit);
}

void Compare(bool View3D, const char* Name) {
  DezConstInitialize();
  DezProcsInitialize();
  DezCanvasInitialize();
  const auto actual = DrawPie(View3D);
  DezCanvasFinalize();
  DezProcsFinalize();
  DezConstFinalize();
  const std::filesystem::path reference =
      std::filesystem::path(PV_SOURCE_DIR) / "tests/engine/series/pie/pictures" / (std::string(Name) + ".bmp");
  if (std::getenv("PV_UPDATE_PICTURES")) actual->SaveToFile(reference.string());
  TBitmap expected;
  expected.LoadFromFile(reference.string());
  EXPECT_TRUE(PicturesMatch(Name, expected, *actual, 32, 40));
}

TEST(PiePicture, FlatPieWithMarksMatchesItsReference) { Compare(false, "pie_marks"); }

TEST(PiePicture, ExplodedPieIn3DMatchesItsReference) { Compare(true, "pie_3d_exploded"); }

}  // namespace
}  // namespace plotvane::testing
