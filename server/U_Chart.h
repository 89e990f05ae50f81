#pragma once
// TPlotvaneObject: the component's one creatable class. This class holds the
// object's state and one plain C++ method per interface member (declared
// from the member list: strings are UTF-8, Booleans bool, failures are
// exceptions). The COM shell around it (plotvane_com_object.h) converts
// arguments, runs every member under the guard that turns an exception into
// a failing HRESULT with error information, and serves dispatch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/asp/scripting_context.h"
#include "platform/com/interface_ptr.h"
#include "server/component/argument_conversions.h"
#include "server/component/series_kinds.h"
#include "server/plotvane_interface.h"

namespace plotvane {

class TChart;
class TChartSeries;
class TWinControl;

// Largest picture a page may ask for: per side and in area. No real page
// comes near; beyond them Width and Height refuse the size.
inline constexpr std::int32_t kMaxChartSide = 16384;
inline constexpr std::int64_t kMaxChartPixels = std::int64_t{64} * 1024 * 1024;
// The size of a new chart, and what Width and Height take below 1.
inline constexpr std::int32_t kDefaultChartWidth = 320;
inline constexpr std::int32_t kDefaultChartHeight = 240;

// Texts of the fixed-text getters.
inline constexpr const char* kPlotvaneAuthor = "Orrel Tamsk";
inline constexpr const char* kPlotvaneSoftware = "Plotvane";
inline constexpr const char* kPlotvaneVersion = "v5.0 ( build 20070808 )";
inline constexpr const char* kPlotvaneWebsite = "www.plotvane.example";

class TPlotvaneObject {
 public:
  TPlotvaneObject();
  // Releases the chart, the host window and every series the object made.
  ~TPlotvaneObject();
  TPlotvaneObject(const TPlotvaneObject&) = delete;
  TPlotvaneObject& operator=(const TPlotvaneObject&) = delete;

  // One method per interface member, in slot order: a put of Foo is
  // SetFoo, a get of Foo is Foo().
#define PV_DECLARE_PLAIN_MEMBER(Name, Id, Kind, ResultKind, ...) \
  PV_PLAIN_DECLARATION(Name, Kind, ResultKind, __VA_ARGS__);
  PV_PLOTVANE_MEMBERS(PV_DECLARE_PLAIN_MEMBER)
#undef PV_DECLARE_PLAIN_MEMBER

  // The per-page state, read by the members of the other files and by tests.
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

  // ---- the chart and the series, for the members of every area ----
  // The chart made by CreateObject; null before it and after Close.
  TChart* Chart() const { return FChart.get(); }
  TWinControl* HostWindow() const { return FForm.get(); }
  // The chart, or a failure saying that CreateObject has not been called.
  TChart& RequireChart() const;
  // The slot of a series kind 1..7 (1 bar, 2 horizontal bar, 3 line,
  // 4 pie, 5 point, 6 area, 7 radar); null when empty. Any other kind has
  // no slot: null.
  TChartSeries* SeriesSlot(std::uint8_t kind) const;
  // The current series: FSeriesType normalised (and stored back), and its
  // slot; a failure when that slot is empty.
  TChartSeries& CurrentSeries();
  // Takes a new series of a kind 1..7 into the object's keeping and its
  // slot. The series it pushes out stays with the object while the chart
  // still lists it (it is still drawn) and is released at once otherwise.
  // Answers the series. The caller adds it to the chart.
  TChartSeries& PutSeriesInSlot(std::uint8_t kind, std::unique_ptr<TChartSeries> series);
  // Number of series the object keeps (slots and pushed-out ones).
  std::size_t KeptSeriesCount() const { return FOwnedSeries.size(); }
  void SetSeriesType(std::uint8_t kind) { FSeriesType = kind; }
  // The object's own generator of random colours, seeded once when the
  // object was made.
  RandomGenerator& Random() { return FRandom; }
  // The text-out list and the filters, for the render step.
  void SetTextOutList(std::string value) { FTextOut = std::move(value); }

 private:
  // The per-page reset of OnStartPage, CreateObject, Clear and Close.
  void PerPageReset();
  // The steps of Close; never raises.
  void ReleaseChart() noexcept;
  // The look of a new chart, or of a skin: preset 1..8.
  void ApplyLook(int preset);
  TChartSeries*& SlotRef(std::uint8_t kind);
  // Releases a kept series that neither a slot nor the chart refers to.
  void DropIfUnreferenced(TChartSeries* series);

  // A new object starts with every field zero, null, empty or false.
  // The host window is declared before the chart, and both before the
  // series, so that on destruction the series go first (each leaves the
  // chart), then the chart, then its host.
  std::unique_ptr<TWinControl> FForm;
  std::unique_ptr<TChart> FChart;
  std::uint8_t FSeriesType = 0;
  // The slots: the most recent series of each kind; the series themselves
  // are kept in FOwnedSeries. One field per entry of the series kinds'
  // list, named there (FBarSeries ... FRadarSeries).
#define PV_DECLARE_SERIES_SLOT(Number, Name, Slot, Class, Members) TChartSeries* Slot = nullptr;
  PV_SERIES_KINDS(PV_DECLARE_SERIES_SLOT)
#undef PV_DECLARE_SERIES_SLOT
  std::vector<std::unique_ptr<TChartSeries>> FOwnedSeries;
  std::int32_t FHue = 0;
  std::int32_t FSaturation = 0;
  std::int32_t FBrightness = 0;
  std::string FSeriesColor;
  std::string FTextOut;
  bool FGray = false;
  bool FSeriesColorEach = false;
  bool FValueColorEach = false;
  com::InterfacePtr<platform::asp::IScriptingContext> FScriptingContext;
  // One generator per object, seeded once from the system's entropy.
  RandomGenerator FRandom;
};

// The component unit's start-up and finalisation: register and drop the
// class factory of TPlotvaneObject.
void ComponentUnitInitialize();
void ComponentUnitFinalize();

}  // namespace plotvane
