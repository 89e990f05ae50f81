// Blending a captured background back over a chart-sized block, and the
// convex hull that 3D clipping runs on every box.

#include <benchmark/benchmark.h>

#include <vector>

#include "canvas/DezCanvas.h"
#include "platform/gdi/bitmap.h"

namespace plotvane {
namespace {

// Both blend paths over the same 400 x 300 pictures.
template <auto Blend>
void BM_Blend(benchmark::State& state) {
  DezCanvasInitialize();  // the constant-alpha path is there only after start-up
  TBitmap source(400, 300), dest(400, 300);
  source.Fill(0x336699);
  dest.Fill(0x996633);
  for (auto _ : state) {
    Blend(source, dest, TPoint{0, 0}, 50);
    benchmark::DoNotOptimize(dest.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 400 * 300);
}
BENCHMARK(BM_Blend<BlendBitmaps>)->Name("BM_BlendBitmaps");
BENCHMARK(BM_Blend<BlendBitmapsPerPixel>)->Name("BM_BlendBitmapsPerPixel");

void BM_ConvexHullOfABox(benchmark::State& state) {
  const std::vector<TPoint> box{{0, 200}, {30, 170}, {30, -30}, {330, -30}, {300, 0}, {300, 200}, {0, 0}, {330, 170}};
  for (auto _ : state) {
    std::vector<TPoint> p = box;
    benchmark::DoNotOptimize(TDezCanvas::ConvexHull(p));
  }
}
BENCHMARK(BM_ConvexHullOfABox);

}  // namespace
}  // namespace plotvane
