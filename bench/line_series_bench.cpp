// Line and area charts.
//
// The large line chart as a page script makes it: through the late-bound
// interface (names looked up, arguments as variants), 5 line series of
// 2,000 points at 1280 x 960, each AddValue with a label and a colour, then
// SaveJpgToFile or SavePngToFile. Beside it, its floor: raw cairo drawing
// the same picture (background, grid, axes, labels, one polyline per
// series) into a bitmap, then the same encoder and the same file write.
// BM_LineChartDrawing is the members and the render without the encoder;
// BM_LineChartFloorDrawing is cairo's drawing alone.
//
// Also: 5 stacked areas of 2,000 points, and the widest line pens the
// members allow, flat and in 3D, with and without stairs.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/line_chart_floor.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "platform/gdi/bitmap.h"
#include "server/U_Chart.h"
#include "server/com/library_startup.h"
#include "server/com/plotvane_com_object.h"
#include "server/output/picture_output.h"
#include "server/output/render_chart.h"

namespace plotvane {
namespace {

namespace com = platform::com;

constexpr int kWidth = bench::kLineWidth, kHeight = bench::kLineHeight, kSeries = bench::kLineSeries,
              kPoints = bench::kLinePoints;
const char* const* const kColours = bench::kLineColours;

double PointValue(int s, int i) { return bench::LineValue(s, i); }

std::string OutputPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("pv-bench-") + name)).string();
}

// A late-bound client of one object: members called by name with variant
// arguments, as a page's script calls them. Names are looked up once each.
class TLateBound {
 public:
  TLateBound() {
    LibraryStartup();
    TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, object_.PutVoid());
  }
  ~TLateBound() {
    Call("Close", {});
    object_.Reset();
    LibraryShutdown();
  }
  TLateBound(const TLateBound&) = delete;
  TLateBound& operator=(const TLateBound&) = delete;

  com::HRESULT Call(const char* name, std::vector<com::Variant> args, com::Variant* result = nullptr) {
    return Invoke(name, com::DISPATCH_METHOD | com::DISPATCH_PROPERTYGET, std::move(args), false, result);
  }
  com::HRESULT Put(const char* name, com::Variant value) {
    std::vector<com::Variant> args;
    args.push_back(std::move(value));
    return Invoke(name, com::DISPATCH_PROPERTYPUT, std::move(args), true, nullptr);
  }
  TPlotvaneObject& Impl() { return static_cast<TPlotvaneComObject*>(object_.Get())->Object(); }

 private:
  com::HRESULT Invoke(const char* name, com::WORD flags, std::vector<com::Variant> args, bool put,
                      com::Variant* result) {
    com::DISPID& id = ids_[name];
    if (id == 0) {
      const com::BStr wide(name);
      com::LPOLESTR names[] = {wide.Get()};
      if (com::FAILED(object_->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id))) return -1;
    }
    // rgvarg holds the arguments last first.
    std::vector<com::VARIANT> rgvarg;
    for (auto it = args.rbegin(); it != args.rend(); ++it) rgvarg.push_back(*it->Get());
    com::DISPID named = com::DISPID_PROPERTYPUT;
    com::DISPPARAMS params{rgvarg.data(), put ? &named : nullptr, static_cast<com::UINT>(rgvarg.size()),
                           put ? 1u : 0u};
    com::EXCEPINFO excep{};
    com::UINT argErr = 0;
    return object_->Invoke(id, com::IID_NULL, 0, flags, &params, result ? result->Get() : nullptr, &excep, &argErr);
  }

  com::InterfacePtr<IPlotvaneObject> object_;
  std::map<std::string, com::DISPID> ids_;
};

// The members of the large line chart.
// Width, when not 0, goes to every series by LineWidth, with Stairs.
void BuildLineChart(TLateBound& o, int Kind = 3, int Stacking = 0, int Width = 0, bool Stairs = false) {
  o.Call("CreateObject", {});
  o.Put("Width", com::Variant::I4(kWidth));
  o.Put("Height", com::Variant::I4(kHeight));
  o.Put("Title", com::Variant::String("Hourly readings"));
  std::vector<com::Variant> labels;
  for (int i = 0; i < kPoints; ++i) labels.push_back(com::Variant::String(std::to_string(i)));
  for (int s = 0; s < kSeries; ++s) {
    o.Call("AddSeries", {com::Variant::I4(Kind), com::Variant::String("Sensor " + std::to_string(s + 1)),
                         com::Variant::String(kColours[s])});
    if (Stacking) o.Call("SetMultipleStyle", {com::Variant::I4(Stacking)});
    if (Width) {
      o.Put("ViewStairs", com::Variant::Bool(Stairs));
      if (o.Put("LineWidth", com::Variant::I4(Width)) != 0) throw std::runtime_error("LineWidth failed");
    }
    const com::Variant colour = com::Variant::String(kColours[s]);
    for (int i = 0; i < kPoints; ++i) o.Call("AddValue", {com::Variant::R8(PointValue(s, i)), labels[i], colour});
  }
}

enum Format { kJpeg, kPng };

void BM_LineChartRoad(benchmark::State& state) {
  const bool jpeg = state.range(0) == kJpeg;
  const std::string path = OutputPath(jpeg ? "line.jpg" : "line.png");
  for (auto _ : state) {
    TLateBound o;
    BuildLineChart(o);
    com::Variant ok;
    if (jpeg) o.Call("SaveJpgToFile", {com::Variant::String(path), com::Variant::I4(80)}, &ok);
    else o.Call("SavePngToFile", {com::Variant::String(path)}, &ok);
    benchmark::DoNotOptimize(ok.Get());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LineChartRoad)->Arg(kJpeg)->Arg(kPng)->Unit(benchmark::kMillisecond);

// The members and the render into the bitmap, without the encoder.
void BM_LineChartDrawing(benchmark::State& state) {
  for (auto _ : state) {
    TLateBound o;
    BuildLineChart(o);
    const std::unique_ptr<TBitmap> bitmap = RenderChart(o.Impl());
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_LineChartDrawing)->Unit(benchmark::kMillisecond);

// The render alone, the members done once.
void BM_LineChartRender(benchmark::State& state) {
  TLateBound o;
  BuildLineChart(o);
  for (auto _ : state) {
    const std::unique_ptr<TBitmap> bitmap = RenderChart(o.Impl());
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_LineChartRender)->Unit(benchmark::kMillisecond);

// Raw cairo drawing the same picture into a bitmap's pixels: background,
// title, grid, axes and their labels, a legend, and one polyline per series.
void DrawFloor(TBitmap& bitmap) {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.ScanLine(0)), CAIRO_FORMAT_RGB24,
                                          kWidth, kHeight, kWidth * 4);
  cairo_t* cr = cairo_create(surface);
  bench::DrawLineChartFloor(cr);
  cairo_surface_flush(surface);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void BM_LineChartFloorDrawing(benchmark::State& state) {
  for (auto _ : state) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(kWidth, kHeight);
    DrawFloor(*bitmap);
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_LineChartFloorDrawing)->Unit(benchmark::kMillisecond);

void BM_LineChartFloor(benchmark::State& state) {
  const bool jpeg = state.range(0) == kJpeg;
  const std::string path = OutputPath(jpeg ? "floor.jpg" : "floor.png");
  for (auto _ : state) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(kWidth, kHeight);
    DrawFloor(*bitmap);
    const bool ok = (jpeg ? TPictureEncoder::Jpeg(std::move(bitmap), 80) : TPictureEncoder::Png(std::move(bitmap)))
                        .SaveToFile(path);
    benchmark::DoNotOptimize(ok);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LineChartFloor)->Arg(kJpeg)->Arg(kPng)->Unit(benchmark::kMillisecond);

// 5 stacked areas of 2,000 points: the stack sums are built once per
// drawing, so the render stays near that of unstacked areas (argument 1
// stacked, 0 not).
void BM_StackedAreasRender(benchmark::State& state) {
  TLateBound o;
  BuildLineChart(o, 6, state.range(0) ? 3 : 1);
  for (auto _ : state) {
    const std::unique_ptr<TBitmap> bitmap = RenderChart(o.Impl());
    benchmark::DoNotOptimize(bitmap.get());
  }
}
BENCHMARK(BM_StackedAreasRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The widest line pens LineWidth allows: arguments width, stairs, 3D,
// large chart (else 10 points at 320 x 240).
void BM_WideLinePen(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const bool stairs = state.range(1) != 0;
  TLateBound o;
  if (state.range(3) != 0) {
    BuildLineChart(o, 3, 0, width, stairs);
  } else {
    o.Call("CreateObject", {});
    o.Call("AddSeries", {com::Variant::I4(3), com::Variant::String("wide"), com::Variant::String("CE2622")});
    o.Put("ViewStairs", com::Variant::Bool(stairs));
    if (o.Put("LineWidth", com::Variant::I4(width)) != 0) state.SkipWithError("LineWidth failed");
    for (int i = 0; i < 10; ++i)
      o.Call("AddValue", {com::Variant::R8(PointValue(0, i * 50)), com::Variant::String("x"),
                          com::Variant::String("CE2622")});
  }
  o.Put("View3D", com::Variant::Bool(state.range(2) != 0));
  for (auto _ : state) {
    const std::unique_ptr<TBitmap> bitmap = RenderChart(o.Impl());
    benchmark::DoNotOptimize(bitmap.get());
  }
}
void WideCases(benchmark::internal::Benchmark* b) {
  for (int large : {0, 1})
    for (int width : {16384, -16384})
      for (int stairs : {0, 1})
        for (int view3D : {0, 1}) b->Args({width, stairs, view3D, large});
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(BM_WideLinePen)->Apply(WideCases);

}  // namespace
}  // namespace plotvane
