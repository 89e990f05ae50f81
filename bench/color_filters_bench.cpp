// The colour filters of the render step on a 1280 x 960 chart picture, and
// the hue filter on noise (every pixel a new colour: the conversions'
// own cost, with nothing to remember).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "bench/chart_picture.h"
#include "server/output/color_filters.h"

namespace {

using namespace plotvane;

// Times in-place colour filters: each benchmark passes a picture and a lambda to RunFilter, which
// overwrites one working copy from the source before each pass. Without that restore, a filter
// would run on its own output, so the saturation shift would pile up and the grey filter would see
// grey input. The chart is shared by four benchmarks and read through a const reference, while the
// noise benchmark builds its own picture.
template <typename Filter>
void RunFilter(benchmark::State& state, const TBitmap& source, Filter filter) {
  TBitmap work = source;
  const std::size_t bytes = static_cast<std::size_t>(source.Height()) * static_cast<std::size_t>(source.Stride());
  for (auto _ : state) {
    // The copy is kept off the clock, so the time reported is the filter's and not memcpy's.
    state.PauseTiming();
    std::memcpy(work.Bits(), source.Bits(), bytes);
    state.ResumeTiming();
    filter(work);
    benchmark::DoNotOptimize(work.Bits());
  }
  state.SetItemsProcessed(state.iterations() * source.Width() * source.Height());
}

const TBitmap& Chart() {
  static const TBitmap chart = bench::ChartPicture(1280, 960);
  return chart;
}

void BM_FilterHue(benchmark::State& state) { RunFilter(state, Chart(), [](TBitmap& b) { ShiftHue(b, 60); }); }
BENCHMARK(BM_FilterHue)->Unit(benchmark::kMillisecond);

void BM_FilterSaturation(benchmark::State& state) {
  RunFilter(state, Chart(), [](TBitmap& b) { ShiftSaturation(b, -40); });
}
BENCHMARK(BM_FilterSaturation)->Unit(benchmark::kMillisecond);

void BM_FilterBrightness(benchmark::State& state) {
  RunFilter(state, Chart(), [](TBitmap& b) { ShiftBrightness(b, 25); });
}
BENCHMARK(BM_FilterBrightness)->Unit(benchmark::kMillisecond);

void BM_FilterGray(benchmark::State& state) { RunFilter(state, Chart(), [](TBitmap& b) { MakeGray(b); }); }
BENCHMARK(BM_FilterGray)->Unit(benchmark::kMillisecond);

void BM_FilterHueOnNoise(benchmark::State& state) {
  TBitmap noise(1280, 960);
  std::uint32_t seed = 1;
  for (int y = 0; y < noise.Height(); ++y)
    for (int x = 0; x < noise.Width(); ++x) {
      // The low byte of this generator repeats every 256 steps, so the channels come from the
      // upper three; the first seed, 0x3C88596C, gives 0x59, 0x88 and 0x3C.
      seed = seed * 1664525u + 1013904223u;
      noise.ScanLine(y)[x] = TBitmapPixel{static_cast<std::uint8_t>(seed >> 8), static_cast<std::uint8_t>(seed >> 16),
                                          static_cast<std::uint8_t>(seed >> 24), 0};
    }
  RunFilter(state, noise, [](TBitmap& b) { ShiftHue(b, 60); });
}
BENCHMARK(BM_FilterHueOnNoise)->Unit(benchmark::kMillisecond);

}  // namespace
