// The whole road of a page's picture: a configured object asked for its
// chart through the interface, from drawing to the encoded bytes written into
// the page's response. Beside it, the floor the road is measured against:
// the same encoder alone on a bitmap of the same chart, and raw cairo drawing
// the same kind of picture (gradient, bars, grid lines and the same number of
// texts). Road / (encoder + cairo) is the cost of everything in between.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/asp/recording_response.h"
#include "platform/com/bstr.h"
#include "server/U_Chart.h"
#include "server/com/library_startup.h"
#include "server/output/picture_output.h"
#include "server/com/plotvane_com_object.h"
#include "server/output/render_chart.h"

namespace plotvane {
namespace {

namespace asp = platform::asp;

enum Format { kJpeg, kPng, kGif, kBmp };

struct TRoadChart {
  int width, height, series, points;
};

constexpr TRoadChart kSmall{320, 240, 3, 12};
constexpr TRoadChart kLarge{1280, 960, 3, 2000};

const TRoadChart& ChartOf(const benchmark::State& state) { return state.range(1) == 0 ? kSmall : kLarge; }

// One object with the chart configured through the interface.
class TRoadObject {
 public:
  explicit TRoadObject(const TRoadChart& c) {
    LibraryStartup();
    TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, object_.PutVoid());
    IPlotvaneObject* o = object_.Get();
    o->CreateObject();
    o->put_Width(c.width);
    o->put_Height(c.height);
    o->put_Title(com::BStr("Quarterly output").Get());
    o->SetGradientColor(1, com::BStr("D7DCF0").Get(), com::BStr("8493D0").Get());
    const char* colours[] = {"CE2622", "2A7F3A", "2449A2"};
    for (int s = 0; s < c.series; ++s) {
      o->AddSeries(1, com::BStr(("Series " + std::to_string(s + 1)).c_str()).Get(), com::BStr(colours[s % 3]).Get());
      for (int i = 0; i < c.points; ++i)
        o->AddValue(10 + (i * 37 + s * 11) % 90, com::BStr(std::to_string(i).c_str()).Get(), com::BStr(colours[s % 3]).Get());
    }
  }
  ~TRoadObject() {
    object_->Close();
    object_.Reset();
    LibraryShutdown();
  }
  IPlotvaneObject* Get() { return object_.Get(); }
  TPlotvaneObject& Impl() { return static_cast<TPlotvaneComObject*>(object_.Get())->Object(); }

 private:
  com::InterfacePtr<IPlotvaneObject> object_;
};

std::vector<std::uint8_t> PageBody(TRoadObject& object, Format format) {
  const auto page = asp::RecordingScriptingContext::Create();
  object.Get()->OnStartPage(page.Get());
  switch (format) {
    case kJpeg: object.Get()->SaveJpgToPage(80); break;
    case kPng: object.Get()->SavePngToPage(); break;
    case kGif: object.Get()->SaveGifToPage(); break;
    default: object.Get()->SaveBmpToPage(); break;
  }
  object.Get()->OnEndPage();
  return page->Recording()->Body();
}

void BM_PictureRoad(benchmark::State& state) {
  const TRoadChart& c = ChartOf(state);
  TRoadObject object(c);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto page = asp::RecordingScriptingContext::Create();
    object.Get()->OnStartPage(page.Get());
    switch (state.range(0)) {
      case kJpeg: object.Get()->SaveJpgToPage(80); break;
      case kPng: object.Get()->SavePngToPage(); break;
      case kGif: object.Get()->SaveGifToPage(); break;
      default: object.Get()->SaveBmpToPage(); break;
    }
    bytes = page->Recording()->Body().size();
    object.Get()->OnEndPage();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The encoder alone on the chart's own bitmap.
void BM_PictureFloorEncoder(benchmark::State& state) {
  const TRoadChart& c = ChartOf(state);
  TRoadObject object(c);
  const std::unique_ptr<TBitmap> bitmap = RenderChart(object.Impl());
  for (auto _ : state) {
    std::vector<std::uint8_t> out;
    switch (state.range(0)) {
      case kJpeg: out = BitmapToJpeg(*bitmap, 80); break;
      case kPng: out = BitmapToPng(*bitmap); break;
      case kGif: out = BitmapToGif(*bitmap); break;
      default: out = BitmapToBmp(*bitmap); break;
    }
    benchmark::DoNotOptimize(out.data());
  }
}

// One object per thread, each writing the small chart as PNG into its own
// page: pictures per second over all threads, and every body byte for byte
// the single-threaded one.
void BM_PictureRoadThreads(benchmark::State& state) {
  static std::once_flag once;
  static std::vector<std::uint8_t> expected;
  TRoadObject object(kSmall);
  std::call_once(once, [&] { expected = PageBody(object, kPng); });
  for (auto _ : state) {
    if (PageBody(object, kPng) != expected) {
      state.SkipWithError("a thread's picture differs");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PictureRoadThreads)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

// 10,000 small BMP pictures through one object: the heap in use and the
// process's peak resident size after the first 1,000 and after all of
// them, in KiB. Flat means the later 9,000 add nothing.
void BM_PictureRoadMemory(benchmark::State& state) {
  TRoadObject object(kSmall);
  auto peakKiB = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
  };
  auto heapKiB = [] { return static_cast<double>(mallinfo2().uordblks) / 1024; };
  for (auto _ : state) {
    double heapAfter1000 = 0, peakAfter1000 = 0;
    for (int i = 1; i <= 10000; ++i) {
      benchmark::DoNotOptimize(PageBody(object, kBmp).size());
      if (i == 1000) heapAfter1000 = heapKiB(), peakAfter1000 = peakKiB();
    }
    state.counters["heap_growth_KiB"] = heapKiB() - heapAfter1000;
    state.counters["peak_growth_KiB"] = peakKiB() - peakAfter1000;
  }
}
BENCHMARK(BM_PictureRoadMemory)->Iterations(1)->Unit(benchmark::kSecond);

// The chart drawn into its bitmap alone: the road's drawing share.
void BM_PictureRender(benchmark::State& state) {
  const TRoadChart& c = ChartOf(state);
  TRoadObject object(c);
  for (auto _ : state) {
    const std::unique_ptr<TBitmap> bitmap = RenderChart(object.Impl());
    benchmark::DoNotOptimize(bitmap.get());
  }
}

// Raw cairo drawing a picture of the same elements: the gradient, every bar
// with its outline, the grid, and the titles and axis labels as text.
void BM_PictureFloorCairo(benchmark::State& state) {
  const TRoadChart& c = ChartOf(state);
  const int labels = 2 + std::min(c.points, 20) + 10;
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, c.width, c.height);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height);
    cairo_pattern_add_color_stop_rgb(g, 0, 0xD7 / 255.0, 0xDC / 255.0, 0xF0 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0x84 / 255.0, 0x93 / 255.0, 0xD0 / 255.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    const double left = 40, top = 30, right = c.width - 10.0, bottom = c.height - 30.0;
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0.65, 0.64, 0.72);
    for (int i = 0; i <= 10; ++i) {
      const double y = bottom - (bottom - top) * i / 10 + 0.5;
      cairo_move_to(cr, left, y);
      cairo_line_to(cr, right, y);
    }
    cairo_stroke(cr);
    const double slot = (right - left) / c.points, bar = slot / (c.series + 1);
    for (int s = 0; s < c.series; ++s) {
      for (int i = 0; i < c.points; ++i) {
        const double value = 10 + (i * 37 + s * 11) % 90;
        const double x = left + i * slot + s * bar, h = (bottom - top) * value / 100;
        cairo_rectangle(cr, x, bottom - h, bar, h);
        cairo_set_source_rgb(cr, 0.2 * s, 0.5, 0.8 - 0.2 * s);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
      }
    }
    cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (int t = 0; t < labels; ++t) {
      cairo_move_to(cr, 5 + (t * 53) % (c.width - 60), 12 + (t * 29) % (c.height - 20));
      cairo_show_text(cr, "Label 123");
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
}

// Arguments: format (0 JPEG, 1 PNG, 2 GIF, 3 BMP), chart (0 3x12 at
// 320x240, 1 3x2,000 at 1280x960).
void FormatsAndCharts(benchmark::internal::Benchmark* b) {
  for (int chart : {0, 1})
    for (int format : {kJpeg, kPng, kGif, kBmp}) b->Args({format, chart});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PictureRoad)->Apply(FormatsAndCharts);
BENCHMARK(BM_PictureFloorEncoder)->Apply(FormatsAndCharts);
BENCHMARK(BM_PictureRender)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFloorCairo)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plotvane
