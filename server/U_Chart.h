#pragma once
// TPlotvaneObject: the component's one creatable class. This class holds the
// object's state and one plain C++ method per interface member (declared
// from the member list: strings are UTF-8, Booleans bool, failures are
// exceptions). The COM shell around it (plotvane_com_object.h) converts
// arguments, runs every member under the guard that turns an exception into
// a failing HRESULT with error information, and serves dispatch.
//
// The members whose work arrives with later parts of the system are defined
// in plotvane_pending.cpp, where each answers E_NOTIMPL; implementing one
// means moving its definition into the file of its area.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/asp/scripting_context.h"
#include "platform/com/interface_ptr.h"
#include "server/argument_conversions.h"
#include "server/plotvane_interface.h"

namespace plotvane {

// ---- BEGIN provisional chart state (until the lifecycle members land) ----
class TChart;
class TChartSeries;
inline constexpr std::int32_t kMaxChartSide = 16384;
// ---- END provisional chart state ----

// Texts of the fixed-text getters.
inline constexpr const char* kPlotvaneAuthor = "Orrel Tamsk";
inline constexpr const char* kPlotvaneSoftware = "Plotvane";
inline constexpr const char* kPlotvaneVersion = "v5.0 ( build 20070808 )";
inline constexpr const char* kPlotvaneWebsite = "www.plotvane.example";

class TPlotvaneObject {
 public:
  TPlotvaneObject();
  ~TPlotvaneObject();
  TPlotvaneObject(const TPlotvaneObject&) = delete;
  TPlotvaneObject& operator=(const TPlotvaneObject&) = delete;

  // One method per interface member, in slot order: a put of Foo is
  // SetFoo, a get of Foo is Foo().
#define PV_DECLARE_PLAIN_MEMBER(Name, Id, Kind, ResultKind, ...) \
  PV_PLAIN_DECLARATION(Name, Kind, ResultKind, __VA_ARGS__);
  PV_PLOTVANE_MEMBERS(PV_DECLARE_PLAIN_MEMBER)
#undef PV_DECLARE_PLAIN_MEMBER

  // The per-page state, for the members of later parts and for tests.
  std::uint8_t SeriesType() const { return FSeriesType; }
  std::int32_t Hue() const { return FHue; }
  std::int32_t Saturation() const { return FSaturation; }
  std::int32_t Brightness() const { return FBrightness; }
  const std::string& SeriesColor() const { return FSeriesColor; }
  const std::string& TextOut() const { return FTextOut; }
  bool Gray() const { return FGray; }
  bool SeriesColorEach() const { return FSeriesColorEach; }
  bool ValueColorEach() const { return FValueColorEach; }
  // The page's scripting context kept by OnStartPage; null before it and
  // after OnEndPage.
  platform::asp::IScriptingContext* ScriptingContext() const { return FScriptingContext.Get(); }

  // ---- BEGIN provisional chart state (until the lifecycle members land) ----
  TChart* Chart() const { return FChart.get(); }
  TChart& RequireChart() const;
  TChartSeries* SeriesSlot(std::uint8_t kind) const;
  TChartSeries& CurrentSeries();
  TChartSeries& PutSeriesInSlot(std::uint8_t kind, std::unique_ptr<TChartSeries> series);
  void SetSeriesType(std::uint8_t kind) { FSeriesType = kind; }
  RandomGenerator& Random() { return FRandom; }
  // Test scaffolding: a chart of the default size without the default look.
  void ProvisionalCreateChart();
  // ---- END provisional chart state ----

 private:
  // ---- BEGIN provisional chart state ----
  std::unique_ptr<TChart> FChart;
  TChartSeries* FSlots[7] = {};
  std::vector<std::unique_ptr<TChartSeries>> FOwnedSeries;
  RandomGenerator FRandom;
  // ---- END provisional chart state ----
  // The per-page reset of OnStartPage, CreateObject, Clear and Close.
  void PerPageReset();

  // A new object starts with every field zero, null, empty or false.
  // The host window, the chart and the seven series slots join these
  // fields with the chart engine.
  std::uint8_t FSeriesType = 0;
  std::int32_t FHue = 0;
  std::int32_t FSaturation = 0;
  std::int32_t FBrightness = 0;
  std::string FSeriesColor;
  std::string FTextOut;
  bool FGray = false;
  bool FSeriesColorEach = false;
  bool FValueColorEach = false;
  com::InterfacePtr<platform::asp::IScriptingContext> FScriptingContext;
};

// The component unit's start-up and finalisation: register and drop the
// class factory of TPlotvaneObject.
void ComponentUnitInitialize();
void ComponentUnitFinalize();

// Thrown by the members whose work is not built yet: E_NOTIMPL.
[[noreturn]] void NotYetImplemented(const char* member);

}  // namespace plotvane
