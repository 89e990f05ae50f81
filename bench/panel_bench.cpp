// The chart panel's drawing road and the JPEG reader for background images.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/chart_bench.h"
#include "platform/picture/jpeg_image.h"

namespace {

using namespace plotvane;
using bench::TTitledBenchPanel;

// The panel is built once, before the loop, so each timed pass covers painting plus allocating and
// freeing one bitmap.
void BM_PanelPaintToNewBitmap(benchmark::State& state) {
  bench::StartChartUnits();
  TTitledBenchPanel panel;
  for (auto _ : state) {
    auto bitmap = panel.PaintToNewBitmap(clWhite, TRect{0, 0, 320, 240}, pf24bit);
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_PanelPaintToNewBitmap);

void BM_TiledBackImage(benchmark::State& state) {
  bench::StartChartUnits();
  TTitledBenchPanel panel;
  // The argument is the tile's side: covering 320 x 240 takes 76,800 tiles of side 1, 300 of side
  // 16 or 20 of side 64.
  auto tile = std::make_unique<TBitmap>(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  tile->Fill(clTeal);
  // The move leaves tile null, so it has to be filled before this.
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
  // Colours vary from pixel to pixel, so the JPEG is not one flat area: x 5, y 3 gives 0x060305.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) source.SetPixel(x, y, static_cast<TColor>(x | (y << 8) | ((x ^ y) << 16)));
  // Encoded once outside the loop, which leaves only decoding in the timing.
  const std::vector<std::uint8_t> bytes = EncodeJpeg(source, 85, false);
  for (auto _ : state) {
    auto bitmap = DecodeJpeg(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(bitmap.get());
  }
  // Counts pixels, 76,800 per pass, so the reported rate is pixels per second.
  state.SetItemsProcessed(state.iterations() * 320 * 240);
}
BENCHMARK(BM_DecodeJpeg);

}  // namespace
