// The object's own lifecycle: making and releasing the chart with its host
// window, emptying the chart, the series slots and the picture size.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "engine/chart/custom_chart.h"
#include "engine/series/series_data.h"
#include "platform/base/exception.h"
#include "platform/controls/controls.h"
#include "server/U_Chart.h"

namespace plotvane {

TPlotvaneObject::TPlotvaneObject() : FRandom(NewObjectRandomGenerator()) {}

TPlotvaneObject::~TPlotvaneObject() { ReleaseChart(); }

// The reference holds only until ReleaseChart runs, so it must not be kept across Close or
// CreateObject.
TChart& TPlotvaneObject::RequireChart() const {
  if (!FChart) throw Exception("There is no chart: call CreateObject first");
  return *FChart;
}

// Returns the slot itself, so that callers can replace the pointer in it. The cases are generated
// from the list of series kinds, one for each entry.
TChartSeries*& TPlotvaneObject::SlotRef(std::uint8_t kind) {
  switch (kind) {
#define PV_SERIES_SLOT_CASE(Number, Name, Slot, Class, Members) \
  case Number: return Slot;
    PV_SERIES_KINDS(PV_SERIES_SLOT_CASE)
#undef PV_SERIES_SLOT_CASE
    default: break;
  }
  throw Exception("Unknown series kind " + std::to_string(kind));
}

// The kind is checked first because SlotRef raises on an unknown one, while this lookup answers
// null. The const_cast only serves to read the slot.
TChartSeries* TPlotvaneObject::SeriesSlot(std::uint8_t kind) const {
  if (!FindSeriesKind(kind)) return nullptr;
  return const_cast<TPlotvaneObject*>(this)->SlotRef(kind);
}

// The corrected kind is stored back, so the object and the slot agree afterwards: the 0 that Clear
// leaves becomes 1 here.
TChartSeries& TPlotvaneObject::CurrentSeries() {
  FSeriesType = NormalizeSeriesType(FSeriesType);
  TChartSeries* series = SlotRef(FSeriesType);
  if (!series) throw Exception("There is no series of kind " + std::to_string(FSeriesType) + ": call AddSeries first");
  return *series;
}

// FOwnedSeries owns the series, while the chart and the slots only refer to them. A series is
// destroyed here once neither refers to it, so the caller must not use the pointer afterwards.
void TPlotvaneObject::DropIfUnreferenced(TChartSeries* series) {
  if (!series) return;
  if (FChart && FChart->IndexOfSeries(series) >= 0) return;
  for (std::uint8_t kind = 1; kind <= kSeriesKindCount; ++kind)
    if (SlotRef(kind) == series) return;
  std::erase_if(FOwnedSeries, [series](const std::unique_ptr<TChartSeries>& kept) { return kept.get() == series; });
}

TChartSeries& TPlotvaneObject::PutSeriesInSlot(std::uint8_t kind, std::unique_ptr<TChartSeries> series) {
  if (!series) throw Exception("No series to keep");
  TChartSeries*& slot = SlotRef(kind);
  // Room is made before anything changes: if memory runs out, the slot still holds its earlier
  // series.
  FOwnedSeries.reserve(FOwnedSeries.size() + 1);
  TChartSeries* previous = slot;
  FOwnedSeries.push_back(std::move(series));
  slot = FOwnedSeries.back().get();
  // This must follow the slot's new assignment; before it, the slot would still count as a
  // reference and the old series would be kept.
  DropIfUnreferenced(previous);
  return *slot;
}

void TPlotvaneObject::ReleaseChart() noexcept {
  // Every step goes on even when an earlier one raised: the object must end
  // up referring to nothing released.
  auto release = [this](TChartSeries*& slot) {
    TChartSeries* series = slot;
    // The slot is emptied before its series is destroyed, so it never points at a dead one.
    slot = nullptr;
    if (!series) return;
    try {
      std::erase_if(FOwnedSeries, [series](const std::unique_ptr<TChartSeries>& kept) { return kept.get() == series; });
    } catch (...) {
    }
  };
  // SlotRef is called outside the try blocks of a noexcept function, so kSeriesReleaseOrder may
  // hold known kinds only; an unknown one would end the process.
  for (const std::uint8_t kind : kSeriesReleaseOrder) release(SlotRef(kind));
  try {
    // The chart goes before FForm, the window that CreateObject made its parent.
    FChart.reset();
  } catch (...) {
  }
  try {
    FOwnedSeries.clear();
  } catch (...) {
  }
  // The object can get a new chart later, so these settings return to fixed values and are not
  // carried over to it.
  FSeriesColor = "000080";
  FTextOut.clear();
  FHue = 0;
  FSaturation = 0;
  FBrightness = 0;
  try {
    FForm.reset();
  } catch (...) {
  }
  FGray = false;
  FValueColorEach = false;
  FSeriesColorEach = false;
}

void TPlotvaneObject::Close() { ReleaseChart(); }

void TPlotvaneObject::CreateObject() {
  // A second CreateObject releases the earlier chart first, so that no slot
  // refers to a series of a released chart.
  if (FChart || FForm || !FOwnedSeries.empty()) ReleaseChart();
  // Window and chart are built in locals, so a failure up to the moves leaves the members empty
  // and frees the chart before its parent.
  auto form = std::make_unique<TWinControl>();
  form->SetVisible(false);
  form->SetBounds(0, 0, 0, 0);
  auto chart = std::make_unique<TChart>();
  chart->SetParent(form.get());
  chart->SetAnimatedZoom(false);
  chart->SetAllowZoom(false);
  chart->SetWidth(kDefaultChartWidth);
  chart->SetHeight(kDefaultChartHeight);
  FForm = std::move(form);
  FChart = std::move(chart);
  // ApplyLook reaches the chart through FChart, so it can run only after the moves.
  ApplyLook(1);
  PerPageReset();
}

void TPlotvaneObject::Clear() {
  TChart& chart = RequireChart();
  FSeriesType = 0;
  while (chart.SeriesCount() > 0) chart.RemoveSeriesAt(chart.SeriesCount() - 1);
  // Series that were listed only by the chart, and no longer in a slot, are
  // referred to by nothing now.
  std::vector<TChartSeries*> kept;
  // The pointers are copied because DropIfUnreferenced erases from FOwnedSeries, which would
  // invalidate a loop running over it. A series still in a slot survives Clear, though the chart
  // no longer lists it.
  kept.reserve(FOwnedSeries.size());
  for (const auto& series : FOwnedSeries) kept.push_back(series.get());
  for (TChartSeries* series : kept) DropIfUnreferenced(series);
  PerPageReset();
}

namespace {

// Refuses a size beyond the caps; the chart keeps its size.
void CheckPictureSize(std::int64_t width, std::int64_t height) {
  // The 64-bit parameters keep the product of two 32-bit sides from overflowing.
  if (width > kMaxChartSide || height > kMaxChartSide || width * height > kMaxChartPixels)
    throw Exception("The picture size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is too large: at most " + std::to_string(kMaxChartSide) + " pixels per side and " +
                    std::to_string(kMaxChartPixels) + " pixels in all");
}

}  // namespace

std::int32_t TPlotvaneObject::Width() { return RequireChart().Width(); }

std::int32_t TPlotvaneObject::Height() { return RequireChart().Height(); }

// A value below 1 restores the default width, one above the default is taken, and one from 1 up to
// the default leaves the width unchanged.
void TPlotvaneObject::SetWidth(std::int32_t Value) {
  TChart& chart = RequireChart();
  if (Value < 1) {
    // Even the default can be refused, since a tall chart may push the product over the pixel cap.
    CheckPictureSize(kDefaultChartWidth, chart.Height());
    chart.SetWidth(kDefaultChartWidth);
  } else if (Value > kDefaultChartWidth) {
    CheckPictureSize(Value, chart.Height());
    chart.SetWidth(Value);
  }
}

// Follows the rule of SetWidth, checked against the current width. Going from a very wide picture
// to a very tall one may therefore need the width reset first.
void TPlotvaneObject::SetHeight(std::int32_t Value) {
  TChart& chart = RequireChart();
  if (Value < 1) {
    CheckPictureSize(chart.Width(), kDefaultChartHeight);
    chart.SetHeight(kDefaultChartHeight);
  } else if (Value > kDefaultChartHeight) {
    CheckPictureSize(chart.Width(), Value);
    chart.SetHeight(Value);
  }
}

}  // namespace plotvane
