// VML output: a chart panel's page, the element lines themselves, and a
// page's chart with a label of many lines as VML beside the same chart as
// PNG.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/chart_bench.h"
#include "canvas/DezCanvas.h"
#include "platform/gdi/bitmap.h"
#include "platform/asp/recording_response.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "server/DezVMLCanvas.h"
#include "server/com/library_startup.h"
#include "server/com/plotvane_com_object.h"

namespace {

using namespace plotvane;
using bench::StartChartUnits;

void BM_VmlPanelPage(benchmark::State& state) {
  StartChartUnits();
  bench::TTitledBenchPanel panel;
  for (auto _ : state) {
    TVMLExportFormat format;
    format.SetPanel(&panel);
    auto page = format.BuildVmlPage();
    benchmark::DoNotOptimize(page.get());
  }
}
BENCHMARK(BM_VmlPanelPage);

// A thousand each of rectangles, dashed lines and polygons of 8 points.
void BM_VmlElements(benchmark::State& state) {
  StartChartUnits();
  TBitmap target(4, 4);
  const TPoint points[] = {{0, 0}, {10, 0}, {20, 5}, {30, 10}, {30, 20}, {20, 30}, {10, 25}, {0, 10}};
  for (auto _ : state) {
    TStringList lines;
    TVMLCanvas canvas(lines);
    canvas.BeginDraw(&target.Canvas(), nullptr, clWhite, false, TRect{0, 0, 320, 240});
    canvas.Pen().SetStyle(psDash);
    for (int i = 0; i < 1000; ++i) {
      canvas.Rectangle(i, i, i + 50, i + 40);
      canvas.DrawLine(i, 0, 0, i);
      canvas.Polygon(points);
    }
    canvas.EndDraw(&target.Canvas(), &target.Canvas(), TRect{0, 0, 320, 240});
    benchmark::DoNotOptimize(lines.Count());
  }
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_VmlElements);

// A bar chart whose first value is named "a\r\n" 350,000 times (a million
// characters, a line each): the VML member (arg 1) and the PNG page member
// (arg 0) on the same object. The VML writes only the lines the picture
// shows, so its time stays near the picture's; "bytes" is the output size.
void BM_ManyLineLabel(benchmark::State& state) {
  namespace com = platform::com;
  LibraryStartup();
  com::InterfacePtr<IPlotvaneObject> object;
  TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, object.PutVoid());
  object->CreateObject();
  object->AddSeries(1, com::BStr("s").Get(), com::BStr("CE2622").Get());
  std::string name;
  for (int i = 0; i < 350000; ++i) name += "a\r\n";
  object->AddValue(5, com::BStr(name).Get(), com::BStr("2449A2").Get());
  object->AddValue(7, com::BStr("b").Get(), com::BStr("2C672D").Get());
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (state.range(0) == 1) {
      com::Variant v;
      object->get_VML(v.Get());
      bytes = v->vt == com::VT_BSTR ? com::BstrToUtf8(v->bstrVal).size() : 0;
    } else {
      const auto page = platform::asp::RecordingScriptingContext::Create();
      object->OnStartPage(page.Get());
      object->SavePngToPage();
      bytes = page->Recording()->Body().size();
      object->OnEndPage();
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  object->Close();
  object.Reset();
  LibraryShutdown();
}
BENCHMARK(BM_ManyLineLabel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
