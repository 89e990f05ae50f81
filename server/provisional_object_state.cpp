// Provisional: the chart and series state until the lifecycle members land.
#include "engine/chart.h"
#include "engine/series_data.h"
#include "platform/base/exception.h"
#include "server/U_Chart.h"

namespace plotvane {

TPlotvaneObject::TPlotvaneObject() : FRandom(NewObjectRandomGenerator()) {}

// The series are destroyed while the chart still exists, so a series' destructor never runs after
// the chart's.
TPlotvaneObject::~TPlotvaneObject() {
  FOwnedSeries.clear();
  FChart.reset();
}

TChart& TPlotvaneObject::RequireChart() const {
  if (!FChart) throw Exception("The chart is not created: call CreateObject first");
  return *FChart;
}

// Out-of-range kinds answer null here, whereas CurrentSeries normalizes the kind first and throws
// on an empty slot.
TChartSeries* TPlotvaneObject::SeriesSlot(std::uint8_t kind) const {
  return kind >= 1 && kind <= 7 ? FSlots[kind - 1] : nullptr;
}

TChartSeries& TPlotvaneObject::CurrentSeries() {
  FSeriesType = NormalizeSeriesType(FSeriesType);
  TChartSeries* series = FSlots[FSeriesType - 1];
  if (!series) throw Exception("There is no series of the current kind: call AddSeries first");
  return *series;
}

// The series must not be null. FOwnedSeries owns it and the slot merely points to it, so a series
// replaced in its slot lives on until the owner list is cleared.
TChartSeries& TPlotvaneObject::PutSeriesInSlot(std::uint8_t kind, std::unique_ptr<TChartSeries> series) {
  TChartSeries& s = *series;
  FOwnedSeries.push_back(std::move(series));
  FSlots[NormalizeSeriesType(kind) - 1] = &s;
  return s;
}

void TPlotvaneObject::ProvisionalCreateChart() {
  FChart = std::make_unique<TChart>();
  FChart->SetBounds(0, 0, 320, 240);
}

}  // namespace plotvane
