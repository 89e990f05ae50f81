// Charts of many series, as a page makes them when it adds one series per
// data row: through the component's interface from CreateObject to the PNG
// bytes written into a recording page response, at 1280 x 960.
//
// BM_ManySeries3D: N series of one kind (3 line, 5 point, 6 area) with two
// values each, View3D on, at Percent3D 30 (the default look's) or 100.
// From a few hundred series the depth leaves the plot no room, and the
// chart draws its titles and legend only: the time then should grow with
// the series count no faster than the work each series does.
// BM_ManySeries2D: N line series with two values each, View3D off.
//
// Wall and CPU time per chart are the benchmark's own columns; faults is
// the minor page faults per chart (getrusage of the thread), bytes the
// picture's size.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "platform/asp/recording_response.h"
#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "server/com/library_startup.h"
#include "server/com/plotvane_com_object.h"
#include "server/plotvane_interface.h"

namespace plotvane {
namespace {

namespace com = platform::com;
namespace asp = platform::asp;

constexpr int kWidth = 1280, kHeight = 960;

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// One chart: a new object, CreateObject, the series, the PNG into a page
// response, Close. False when a member failed.
bool ManySeriesChart(int kind, int series, bool view3D, int percent3D, std::size_t* bytes) {
  com::InterfacePtr<IPlotvaneObject> o;
  if (com::FAILED(TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, o.PutVoid()))) return false;
  bool ok = com::SUCCEEDED(o->CreateObject());
  ok &= com::SUCCEEDED(o->put_Width(kWidth)) && com::SUCCEEDED(o->put_Height(kHeight));
  ok &= com::SUCCEEDED(o->put_View3D(view3D ? com::VARIANT_TRUE : com::VARIANT_FALSE));
  if (view3D) ok &= com::SUCCEEDED(o->put_Percent3D(percent3D));
  const com::BStr colour("2449A2"), first("A"), second("B");
  for (int s = 0; s < series; ++s) {
    const com::BStr name(("Row " + std::to_string(s + 1)).c_str());
    ok &= com::SUCCEEDED(o->AddSeries(kind, name.Get(), colour.Get()));
    ok &= com::SUCCEEDED(o->AddValue(10 + (s * 37) % 50, first.Get(), colour.Get()));
    ok &= com::SUCCEEDED(o->AddValue(20 + (s * 11) % 60, second.Get(), colour.Get()));
  }
  const auto page = asp::RecordingScriptingContext::Create();
  ok &= com::SUCCEEDED(o->OnStartPage(page.Get()));
  ok &= com::SUCCEEDED(o->SavePngToPage());
  ok &= com::SUCCEEDED(o->OnEndPage());
  *bytes = page->Recording()->Body().size();
  ok &= *bytes > 0;
  ok &= com::SUCCEEDED(o->Close());
  return ok;
}

void Measure(benchmark::State& state, int kind, int series, bool view3D, int percent3D) {
  LibraryStartup();
  std::size_t bytes = 0;
  if (!ManySeriesChart(kind, series, view3D, percent3D, &bytes)) {
    state.SkipWithError("a chart failed");
    LibraryShutdown();
    return;
  }
  const long faults = MinorFaults();
  for (auto _ : state) {
    if (!ManySeriesChart(kind, series, view3D, percent3D, &bytes)) {
      state.SkipWithError("a chart failed");
      break;
    }
  }
  state.counters["faults"] =
      static_cast<double>(MinorFaults() - faults) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["bytes"] = static_cast<double>(bytes);
  LibraryShutdown();
}

void BM_ManySeries3D(benchmark::State& state) {
  Measure(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true,
          static_cast<int>(state.range(2)));
}
BENCHMARK(BM_ManySeries3D)
    ->ArgNames({"kind", "series", "percent3D"})
    ->ArgsProduct({{3, 5, 6}, {100, 300, 1000}, {30}})
    ->Args({3, 300, 100})
    ->Args({3, 1000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_ManySeries2D(benchmark::State& state) {
  Measure(state, 3, static_cast<int>(state.range(0)), false, 0);
}
BENCHMARK(BM_ManySeries2D)
    ->ArgNames({"series"})
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace plotvane
