// Radar charts as a page makes them: the component object, AddSeries(7)
// and one AddValue per point through the interface, then the picture
// rendered into a bitmap (no encoder). 1,000 and 100,000 points; the web
// of radius circles costs circles x points, so the radius axis' label step
// decides how many webs are drawn. Beside them, the same radar with a
// filled, half transparent polygon: every sector blends only its own
// bounds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/com/bstr.h"
#include "platform/gdi/bitmap.h"
#include "server/U_Chart.h"
#include "server/com/library_startup.h"
#include "server/com/plotvane_com_object.h"
#include "engine/DezPolar.h"
#include "server/output/render_chart.h"

namespace plotvane {
namespace {

namespace com = platform::com;

void RadarChart(benchmark::State& state, bool filled) {
  LibraryStartup();
  const int points = static_cast<int>(state.range(0));
  for (auto _ : state) {
    com::InterfacePtr<IPlotvaneObject> o;
    TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, o.PutVoid());
    o->CreateObject();
    o->put_Width(640);
    o->put_Height(480);
    o->AddSeries(7, com::BStr("readings").Get(), com::BStr("2449A2").Get());
    o->SetPointStyle(1, 0, 0);
    const com::BStr label(""), colour("2449A2");
    for (int i = 0; i < points; ++i) o->AddValue(50 + 40 * std::sin(i * 0.05), label.Get(), colour.Get());
    TPlotvaneObject& impl = static_cast<TPlotvaneComObject*>(o.Get())->Object();
    if (filled) {
      auto* radar = dynamic_cast<TCustomPolarSeries*>(impl.SeriesSlot(7));
      radar->Brush().SetStyle(bsSolid);
      radar->SetTransparency(50);
    }
    std::unique_ptr<TBitmap> picture = RenderChart(impl);
    benchmark::DoNotOptimize(picture.get());
    o->Close();
  }
  state.SetItemsProcessed(state.iterations() * points);
  LibraryShutdown();
}

void BM_RadarChart(benchmark::State& state) { RadarChart(state, false); }
void BM_RadarChartFilledTransparent(benchmark::State& state) { RadarChart(state, true); }

BENCHMARK(BM_RadarChart)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadarChartFilledTransparent)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plotvane
