// The component's picture encoders, each alone on a chart-like bitmap,
// beside the libraries called directly with the same settings on rows
// prepared in advance: libjpeg here (RGB, defaults, quality with baseline
// tables, simple progression, into memory); libpng alone is
// BM_PngEncodeLibpngAlone in png_bench.cpp. GIF has no library under it
// (our own writer); BMP is the bitmap's own file form.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <cstdint>
#include <vector>

#include "bench/chart_picture.h"
#include "server/output/picture_output.h"

namespace {

using namespace plotvane;

constexpr int kQuality = 90;

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({320, 240})->Args({1280, 960})->Unit(benchmark::kMillisecond);
}

template <std::vector<std::uint8_t> (*Encode)(const TBitmap&)>
void EncodeAlone(benchmark::State& state) {
  const TBitmap chart = bench::ChartPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> file = Encode(chart);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

std::vector<std::uint8_t> JpegAtQuality(const TBitmap& bitmap) { return BitmapToJpeg(bitmap, kQuality); }

void BM_BitmapToJpeg(benchmark::State& state) { EncodeAlone<&JpegAtQuality>(state); }
BENCHMARK(BM_BitmapToJpeg)->Apply(Sizes);
void BM_BitmapToPng(benchmark::State& state) { EncodeAlone<&BitmapToPng>(state); }
BENCHMARK(BM_BitmapToPng)->Apply(Sizes);
void BM_BitmapToGif(benchmark::State& state) { EncodeAlone<&BitmapToGif>(state); }
BENCHMARK(BM_BitmapToGif)->Apply(Sizes);
void BM_BitmapToBmp(benchmark::State& state) { EncodeAlone<&BitmapToBmp>(state); }
BENCHMARK(BM_BitmapToBmp)->Apply(Sizes);

// The page road after rendering: encode, then the bytes into a byte-array
// variant (the copy a response's binary write receives).
void BM_JpegToByteArray(benchmark::State& state) {
  const TBitmap chart = bench::ChartPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    const platform::com::Variant v = BytesToVariant(BitmapToJpeg(chart, kQuality));
    benchmark::DoNotOptimize(v.Get());
  }
}
BENCHMARK(BM_JpegToByteArray)->Apply(Sizes);

// libjpeg with the component's settings and nothing around it. Errors would
// end the benchmark program (the library's default handler): acceptable
// for a benchmark that only feeds it valid rows.
void BM_JpegLibjpegAlone(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const TBitmap chart = bench::ChartPicture(width, height);
  std::vector<JSAMPLE> pixels(static_cast<std::size_t>(width) * height * 3);
  std::vector<JSAMPROW> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    JSAMPROW row = pixels.data() + static_cast<std::size_t>(y) * width * 3;
    rows[static_cast<std::size_t>(y)] = row;
    for (int x = 0; x < width; ++x) {
      const TBitmapPixel& p = chart.ScanLine(y)[x];
      row[3 * x] = p.R;
      row[3 * x + 1] = p.G;
      row[3 * x + 2] = p.B;
    }
  }
  unsigned long size = 0;
  for (auto _ : state) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_scanlines(&cinfo, rows.data(), static_cast<JDIMENSION>(height));
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_JpegLibjpegAlone)->Apply(Sizes);

}  // namespace
