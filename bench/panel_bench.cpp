// The chart panel's drawing road and the JPEG reader for background images.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/chart_titles.h"
#include "engine/panel_extended.h"
#include "platform/picture/jpeg_image.h"

namespace {

using namespace plotvane;

// A 320 x 240 panel with a gradient background, a bevel and two titles.
class TBenchPanel : public TCustomDezPanelExtended {
 public:
  TBenchPanel() : title(this), foot(this) {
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

void BM_PanelPaintToNewBitmap(benchmark::State& state) {
  TBenchPanel panel;
  for (auto _ : state) {
    auto bitmap = panel.PaintToNewBitmap(clWhite, TRect{0, 0, 320, 240}, pf24bit);
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_PanelPaintToNewBitmap);

void BM_TiledBackImage(benchmark::State& state) {
  TBenchPanel panel;
  auto tile = std::make_unique<TBitmap>(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  tile->Fill(clTeal);
  panel.BackImage().SetGraphic(std::move(tile));
  panel.BackImage().SetMode(pbmTile);
  for (auto _ : state) {
    auto bitmap = panel.PaintToNewBitmap(clWhite, TRect{0, 0, 320, 240}, pf24bit);
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_TiledBackImage)->Arg(1)->Arg(16)->Arg(64);

void BM_DecodeJpeg(benchmark::State& state) {
  TBitmap source(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) source.SetPixel(x, y, static_cast<TColor>(x | (y << 8) | ((x ^ y) << 16)));
  const std::vector<std::uint8_t> bytes = EncodeJpeg(source, 85, false);
  for (auto _ : state) {
    auto bitmap = DecodeJpeg(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.SetItemsProcessed(state.iterations() * 320 * 240);
}
BENCHMARK(BM_DecodeJpeg);

}  // namespace
