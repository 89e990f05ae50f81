// PNG encoding of chart-sized pictures: the component's road (assign the
// bitmap to the PNG graphic, write it) beside libpng alone with the same
// settings (RGB, Adam7, gAMA 0.5, pHYs 3780, zlib level 5, rows given as
// blue-green-red) on rows prepared in advance.

#include <benchmark/benchmark.h>

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

#include "bench/chart_picture.h"
#include "server/PvPngGr.h"

namespace {

using namespace plotvane;

void BM_PngEncodeChart(benchmark::State& state) {
  const TBitmap chart = bench::ChartPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    TPngGraphic png;
    png.Assign(chart);
    const std::vector<std::uint8_t> file = png.SaveToBytes();
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncodeChart)->Args({320, 240})->Args({1280, 960})->Unit(benchmark::kMillisecond);

void AppendBytes(png_structp png, png_bytep data, size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// libpng with the component's settings, nothing around it. Returns false
// when libpng failed (it jumps back here; nothing with a destructor lives
// in this frame).
bool EncodeWithLibpngAlone(int width, int height, png_bytep* rows, std::vector<std::uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
  png_set_gAMA(png, info, 0.5);
  png_set_compression_level(png, 5);
  png_write_info(png, info);
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < height; ++y) png_write_row(png, rows[y]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

void BM_PngEncodeLibpngAlone(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const TBitmap chart = bench::ChartPicture(width, height);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      const TBitmapPixel& p = chart.ScanLine(y)[x];
      rows[static_cast<std::size_t>(y)][3 * x] = p.B;
      rows[static_cast<std::size_t>(y)][3 * x + 1] = p.G;
      rows[static_cast<std::size_t>(y)][3 * x + 2] = p.R;
    }
  }
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    if (!EncodeWithLibpngAlone(width, height, rows.data(), &out)) state.SkipWithError("libpng failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_PngEncodeLibpngAlone)->Args({320, 240})->Args({1280, 960})->Unit(benchmark::kMillisecond);

}  // namespace
