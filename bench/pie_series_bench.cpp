// Pies through the interface: one pie of 10,000 slices with its marks
// (shown by default, pushed apart round the rim), and 30 pies of a dozen
// slices in one chart. The marks' push-apart alone on boxes crowding a
// pie's rim is with the other marks cases (series_marks_bench.cpp).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/DezEngine.h"
#include "platform/com/bstr.h"
#include "platform/gdi/bitmap.h"
#include "server/U_Chart.h"
#include "server/com/library_startup.h"
#include "server/com/plotvane_com_object.h"
#include "server/output/render_chart.h"

namespace plotvane {
namespace {

// One object with pies made through the interface.
class TPieObject {
 public:
  TPieObject(int Pies, int Slices, int Width, int Height) {
    LibraryStartup();
    TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, object_.PutVoid());
    IPlotvaneObject* o = object_.Get();
    o->CreateObject();
    o->put_Width(Width);
    o->put_Height(Height);
    const char* colours[] = {"CE2622", "2A7F3A", "2449A2", "E0B020", "8040A0"};
    for (int p = 0; p < Pies; ++p) {
      o->AddSeries(4, com::BStr(("Pie " + std::to_string(p + 1)).c_str()).Get(), com::BStr("").Get());
      for (int i = 0; i < Slices; ++i)
        o->AddValue(1 + (i * 37 + p * 11) % 90, com::BStr(("s" + std::to_string(i)).c_str()).Get(),
                    com::BStr(colours[i % 5]).Get());
    }
  }
  ~TPieObject() {
    object_->Close();
    object_.Reset();
    LibraryShutdown();
  }
  TPlotvaneObject& Impl() { return static_cast<TPlotvaneComObject*>(object_.Get())->Object(); }

 private:
  com::InterfacePtr<IPlotvaneObject> object_;
};

void BM_Pie10000SlicesWithMarks(benchmark::State& state) {
  TPieObject object(1, 10000, 1280, 960);
  for (auto _ : state) {
    auto bitmap = RenderChart(object.Impl());
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Pie10000SlicesWithMarks)->Unit(benchmark::kMillisecond);

void BM_Pie30PiesInOneChart(benchmark::State& state) {
  TPieObject object(30, 12, 1280, 960);
  for (auto _ : state) {
    auto bitmap = RenderChart(object.Impl());
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_Pie30PiesInOneChart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plotvane
