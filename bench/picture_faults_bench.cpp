// Memory churn on the picture road: minor page faults and time per chart,
// warm, one chart after another through one object, as a page's script
// makes them (members called by name through GetIDsOfNames and Invoke),
// the picture saved to a file in tmpfs (road 0) or on the disk (road 1).
// A chart that faults in pages each time pays the kernel for memory the
// allocator gave back after the chart before.
//
// Charts: the large line chart (5 lines of 2,000 points at 1280 x 960) and
// the small bar chart (3 series of 12 bars at 320 x 240).
//
// Beside them the floor: raw cairo drawing the same lines into a bitmap
// kept from chart to chart, then libjpeg's progressive encoder (the same
// settings, a compressor made per chart as a plain program makes it) on the
// component's own picture, and the same whole-or-nothing file write.
//
// Also: the many-fonts case, charts whose texts take 600 different font
// names, drawn by 1 and by 6 threads with an object each; charts per second
// over all threads. Run it on free cores (taskset).
//
// Arguments: format (0 JPEG, 1 PNG, 2 GIF, 3 BMP), chart (0 small bar
// chart, 1 large line chart), road (0 tmpfs, 1 disk).

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <thread>

#include "bench/late_bound_chart.h"
#include "bench/line_chart_floor.h"
#include "platform/gdi/bitmap.h"
#include "server/output/picture_output.h"
#include "tests/platform/picture/libjpeg_files.h"
#include "server/output/render_chart.h"
#include "server/output/whole_file.h"

namespace plotvane {
namespace {

using bench::BuildChart;
using bench::Extension;
using bench::kLineHeight;
using bench::kLineWidth;
using bench::SaveChart;
using bench::TLateBound;
using bench::TLibrary;
enum Format { kJpeg = bench::kJpeg, kPng = bench::kPng, kGif = bench::kGif, kBmp = bench::kBmp };

constexpr int kWarmUp = 20;

std::string Folder(int road) {
  static const std::string tmpfs = [] {
    char dir[] = "/dev/shm/pv-faults-bench-XXXXXX";
    return std::string(mkdtemp(dir) ? dir : "/tmp");
  }();
  static const std::string disk = [] {
    char dir[] = "/var/tmp/pv-faults-bench-XXXXXX";
    return std::string(mkdtemp(dir) ? dir : "/tmp");
  }();
  return road == 0 ? tmpfs : disk;
}

std::atomic<int> nextFile{0};
std::string NewPath(int road, const char* ext) {
  return Folder(road) + "/chart-" + std::to_string(nextFile++) + "." + ext;
}

// With PV_BENCH_PICTURES set to a folder, the last picture of each case is
// copied there, to compare the bytes of two builds.
void KeepPicture(const std::string& path, const std::string& name) {
  const char* folder = std::getenv("PV_BENCH_PICTURES");
  if (!folder || !*folder) return;
  std::error_code ec;
  std::filesystem::copy_file(path, std::filesystem::path(folder) / name,
                             std::filesystem::copy_options::overwrite_existing, ec);
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Warm-up, then the timed charts; faults per chart as a counter.
template <class Chart>
void Measure(benchmark::State& state, Chart&& chart) {
  for (int i = 0; i < kWarmUp; ++i)
    if (!chart()) {
      state.SkipWithError("a chart failed");
      return;
    }
  const long faults = MinorFaults();
  for (auto _ : state)
    if (!chart()) {
      state.SkipWithError("a chart failed");
      break;
    }
  state.counters["faults"] = benchmark::Counter(
      static_cast<double>(MinorFaults() - faults) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())),
      benchmark::Counter::kAvgThreads);
}

// With several threads, each has its own object and file.
void BM_PictureFaults(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0)), chart = static_cast<int>(state.range(1));
  const int road = static_cast<int>(state.range(2));
  TLibrary library;
  TLateBound o;
  const std::string path = NewPath(road, Extension(format));
  Measure(state, [&] { return BuildChart(o, chart) && SaveChart(o, format, path); });
  if (state.thread_index() == 0) {
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    if (state.threads() == 1) KeepPicture(path, "chart" + std::to_string(chart) + "." + Extension(format));
  }
  std::filesystem::remove(path);
}

// Every format of both charts in turn through one object, as a server
// mixes them: faults per chart over the round.
void BM_PictureFaultsMixed(benchmark::State& state) {
  TLibrary library;
  TLateBound o;
  std::vector<std::string> paths;
  for (int format = kJpeg; format <= kBmp; ++format) paths.push_back(NewPath(0, Extension(format)));
  int turn = 0;
  Measure(state, [&] {
    const int format = turn % 4, chart = (turn / 4) % 2;
    ++turn;
    return BuildChart(o, chart) && SaveChart(o, format, paths[static_cast<std::size_t>(format)]);
  });
  for (const std::string& path : paths) std::filesystem::remove(path);
}
BENCHMARK(BM_PictureFaultsMixed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PictureFaults)
    ->ArgNames({"format", "chart", "disk"})
    ->Args({kJpeg, 1, 0})
    ->Args({kJpeg, 1, 1})
    ->Args({kPng, 1, 0})
    ->Args({kGif, 1, 0})
    ->Args({kBmp, 1, 0})
    ->Args({kJpeg, 0, 0})
    ->Args({kPng, 0, 0})
    ->Args({kGif, 0, 0})
    ->Args({kBmp, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The same at one thread per processor: the large line chart in JPEG, PNG
// and GIF and the small bar chart in every format; faults per chart of
// each thread. The threads' first charts settle which buffers the pool
// holds (a picture that finds none of its size takes a larger one or
// makes one); two seconds of charts after the warm-up keep such a late
// settling from standing for the steady state.
BENCHMARK(BM_PictureFaults)
    ->Name("BM_PictureFaultsEveryProcessor")
    ->ArgNames({"format", "chart", "disk"})
    ->Args({kJpeg, 1, 0})
    ->Args({kPng, 1, 0})
    ->Args({kGif, 1, 0})
    ->Args({kJpeg, 0, 0})
    ->Args({kPng, 0, 0})
    ->Args({kGif, 0, 0})
    ->Args({kBmp, 0, 0})
    ->Threads(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ------------------------------------------------------------------ the floor


void BM_PictureFaultsFloor(benchmark::State& state) {
  const int road = static_cast<int>(state.range(0));
  TLibrary library;
  std::unique_ptr<TBitmap> picture;
  {
    TLateBound o;
    if (!BuildChart(o, 1)) {
      state.SkipWithError("the chart failed");
      return;
    }
    picture = RenderChart(o.Impl());
  }
  TBitmap canvas(kLineWidth, kLineHeight);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(canvas.Bits(), CAIRO_FORMAT_RGB24, kLineWidth,
                                                                 kLineHeight, static_cast<int>(canvas.Stride()));
  const std::string path = NewPath(road, "jpg");
  Measure(state, [&] {
    cairo_t* cr = cairo_create(surface);
    bench::DrawLineChartFloor(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    WriteWholeFile(path, test_pictures::EncodeWithLibjpeg(*picture, {80, true}));
    return true;
  });
  cairo_surface_destroy(surface);
  std::filesystem::remove(path);
}
BENCHMARK(BM_PictureFaultsFloor)->ArgName("disk")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- many fonts

// Small bar charts whose title and legend take one of 600 font names, the
// threads each with an object and their own turn through the names
// (argument 1), or all with one name (argument 0).
constexpr int kFontNames = 600;

void BM_ManyFontsThreads(benchmark::State& state) {
  static TLibrary library;  // started once for every thread
  const bool many = state.range(0) != 0;
  int turn = state.thread_index() * 97;
  rusage before{};
  if (state.thread_index() == 0) getrusage(RUSAGE_SELF, &before);
  {
    TLateBound o;
    const std::string path = NewPath(0, "png");
    for (auto _ : state) {
      const std::string font = many ? "Plotvane Font " + std::to_string(turn++ % kFontNames) : "Arial";
      if (!BuildChart(o, 0, font) || !SaveChart(o, kPng, path)) {
        state.SkipWithError("a chart failed");
        break;
      }
    }
    std::filesystem::remove(path);
  }
  state.SetItemsProcessed(state.iterations());
  // Waits of the whole process (all threads), per chart of this thread.
  if (state.thread_index() == 0) {
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["waits"] = benchmark::Counter(
        static_cast<double>(after.ru_nvcsw - before.ru_nvcsw) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())));
  }
}
BENCHMARK(BM_ManyFontsThreads)
    ->ArgName("manyFonts")
    ->Arg(0)
    ->Arg(1)
    ->Threads(1)
    ->Threads(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace plotvane
