// VML output: a chart panel's page, and the element lines themselves.

#include <benchmark/benchmark.h>

#include <memory>

#include "canvas/DezCanvas.h"
#include "canvas/DezConst.h"
#include "engine/DezProcs.h"
#include "engine/chart_titles.h"
#include "engine/panel_extended.h"
#include "platform/gdi/bitmap.h"
#include "server/DezVMLCanvas.h"

namespace {

using namespace plotvane;

// A 320 x 240 panel with a gradient background and two titles.
class TVmlBenchPanel : public TCustomDezPanelExtended {
 public:
  TVmlBenchPanel() : title(this), foot(this) {
    SetBounds(0, 0, 320, 240);
    Gradient().SetStartColor(0xF7EBDE);
    Gradient().SetEndColor(0xE7AA7B);
    Gradient().SetVisible(true);
    title.Text().Add("Plotvane chart");
    foot.Text().Add("foot");
  }
  void DrawContents(const TRect& Bounds) override {
    PaintBackground(Bounds);
    title.DrawTitle();
    foot.DrawTitle();
  }
  TChartTitle title;
  TChartFootTitle foot;
};

void StartUnits() {
  static const bool started = [] {
    DezConstInitialize();
    DezProcsInitialize();
    DezCanvasInitialize();
    return true;
  }();
  (void)started;
}

void BM_VmlPanelPage(benchmark::State& state) {
  StartUnits();
  TVmlBenchPanel panel;
  for (auto _ : state) {
    TVMLExportFormat format;
    format.SetPanel(&panel);
    auto page = format.BuildVmlPage();
    benchmark::DoNotOptimize(page.get());
  }
}
BENCHMARK(BM_VmlPanelPage);

// A thousand each of rectangles, dashed lines and polygons of 8 points.
void BM_VmlElements(benchmark::State& state) {
  StartUnits();
  TBitmap target(4, 4);
  const TPoint points[] = {{0, 0}, {10, 0}, {20, 5}, {30, 10}, {30, 20}, {20, 30}, {10, 25}, {0, 10}};
  for (auto _ : state) {
    TStringList lines;
    TVMLCanvas canvas(lines);
    canvas.BeginDraw(&target.Canvas(), nullptr, clWhite, false, TRect{0, 0, 320, 240});
    canvas.Pen().SetStyle(psDash);
    for (int i = 0; i < 1000; ++i) {
      canvas.Rectangle(i, i, i + 50, i + 40);
      canvas.DrawLine(i, 0, 0, i);
      canvas.Polygon(points);
    }
    canvas.EndDraw(&target.Canvas(), &target.Canvas(), TRect{0, 0, 320, 240});
    benchmark::DoNotOptimize(lines.Count());
  }
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_VmlElements);

}  // namespace
