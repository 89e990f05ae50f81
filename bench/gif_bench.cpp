// GIF output: colour reduction to 256 colours and the whole encoding of a
// chart-like picture (a gradient background, flat bars, grid lines and
// text-like detail in a few grey levels); and reading it back.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "server/PvGIF.h"
#include "server/PvGraph.h"

namespace {

using namespace plotvane;

TBitmap ChartLikePicture(int width, int height) {
  TBitmap bitmap(width, height);
  // Background: a vertical gradient, light blue to white.
  for (int y = 0; y < height; ++y) {
    const int t = y * 255 / std::max(1, height - 1);
    bitmap.FillRect(TRect{0, y, width, y + 1},
                    static_cast<TColor>((180 + t * 75 / 255) | (200 + t * 55 / 255) << 8 | 255 << 16));
  }
  // Plot area with grid lines and bars.
  const TRect plot{width / 10, height / 10, width * 9 / 10, height * 8 / 10};
  bitmap.FillRect(plot, clWhite);
  for (int y = plot.Top; y < plot.Bottom; y += height / 12) bitmap.FillRect(TRect{plot.Left, y, plot.Right, y + 1}, clSilver);
  const TColor bars[3] = {0x0000C0, 0x00A000, 0xC06000};
  const int slots = 36;
  const int slot = (plot.Right - plot.Left) / slots;
  for (int i = 0; i < slots; ++i) {
    const int top = plot.Bottom - (plot.Bottom - plot.Top) * ((i * 37) % 90 + 5) / 100;
    const int left = plot.Left + i * slot + slot / 6;
    bitmap.FillRect(TRect{left, top, left + slot * 2 / 3, plot.Bottom}, bars[i % 3]);
    bitmap.FillRect(TRect{left + slot * 2 / 3, top + 2, left + slot * 2 / 3 + 2, plot.Bottom}, 0x404040);  // shadow
  }
  // Text-like detail: short strokes in a few grey levels, as anti-aliased
  // glyphs leave them, along the axes and in a title.
  std::mt19937 random(5);
  const TColor greys[4] = {0x000000, 0x404040, 0x808080, 0xC0C0C0};
  auto text = [&](int x0, int y0, int chars) {
    for (int c = 0; c < chars; ++c) {
      for (int i = 0; i < 14; ++i) {
        const int x = x0 + c * 7 + static_cast<int>(random() % 6);
        const int y = y0 + static_cast<int>(random() % 10);
        if (x < width && y < height) bitmap.SetPixel(x, y, greys[random() % 4]);
      }
    }
  };
  text(width / 3, height / 30, 20);
  for (int i = 0; i < 12; ++i) text(2, plot.Top + i * (plot.Bottom - plot.Top) / 12, 4);
  for (int i = 0; i < slots; i += 3) text(plot.Left + i * slot, plot.Bottom + 4, 3);
  return bitmap;
}

void SizeArgs(benchmark::internal::Benchmark* b) {
  b->Args({320, 240})->Args({1280, 960})->Unit(benchmark::kMicrosecond);
}

void BM_GifColorReduction(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const TBitmap bitmap = ChartLikePicture(w, h);
  for (auto _ : state) benchmark::DoNotOptimize(ReduceBitmapColors(bitmap, pf8bit, rmHistogram));
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_GifColorReduction)->Apply(SizeArgs);

// The component's road: a new image takes the bitmap and is saved.
void BM_GifEncode(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const TBitmap bitmap = ChartLikePicture(w, h);
  std::size_t bytes = 0;
  for (auto _ : state) {
    TGIFImage image;
    image.ClearImage();
    image.SetTransparent(false);
    image.Assign(bitmap);
    TMemoryStream stream;
    image.SaveToStream(stream);
    bytes = static_cast<std::size_t>(stream.Size());
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GifEncode)->Apply(SizeArgs);

// The same with the drawn bitmap handed over instead of copied.
void BM_GifEncodeHandedOver(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const TBitmap bitmap = ChartLikePicture(w, h);
  for (auto _ : state) {
    state.PauseTiming();
    auto drawn = std::make_unique<TBitmap>(bitmap);
    state.ResumeTiming();
    TGIFImage image;
    image.SetTransparent(false);
    image.AssignBitmap(std::move(drawn));
    TMemoryStream stream;
    image.SaveToStream(stream);
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_GifEncodeHandedOver)->Apply(SizeArgs);

void BM_GifDecode(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TGIFImage written;
  written.Assign(ChartLikePicture(w, h));
  const std::vector<std::uint8_t> file = written.SaveToBytes();
  for (auto _ : state) {
    TGIFImage image;
    image.LoadFromBytes(file.data(), file.size());
    benchmark::DoNotOptimize(image.Width());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_GifDecode)->Apply(SizeArgs);

}  // namespace
