// Sample points: a series can fill itself with plausible random values.

#include <algorithm>
#include <chrono>
#include <cmath>

#include "canvas/DezConst.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/color_table.h"
#include "engine/panel/exceptions.h"
#include "engine/series/series_data.h"
#include "engine/series/series_marks.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

namespace {

// Today as a date (days since 1899-12-30), by the UTC calendar.
double Today() {
  // The floor goes to whole days, so the time of day is dropped. 25569 is the number of days from
  // 1899-12-30 to 1970-01-01, where the system clock starts counting.
  const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<double>(days.time_since_epoch().count()) + 25569.0;
}

// An empty range: min..2 x min, or the fallback when both ends are 0.
void WidenEmptyRange(double& Min, double& Max, double FallbackMin, double FallbackMax) {
  // NaN ends compare unequal and leave here unchanged; SampleRange deals with them when it works
  // out the span.
  if (Max != Min) return;
  if (Min == 0) {
    Min = FallbackMin;
    Max = FallbackMax;
  } else {
    // A single value of 5 becomes the range 5..10.
    Max = 2 * Min;
  }
}

}  // namespace

// Works out where the samples start and how far they spread. Without other points to go by, values
// span 0..1000 and positions run 0..Count - 1, or one day apart from today when the X values are
// dates.
TChartSeries::TSampleRange TChartSeries::SampleRange(int Count) const {
  double valueMin = 0, valueMax = 1000;
  double positionMin = 0, positionMax = Count - 1;
  if (xValues_->DateTime()) {
    positionMin = Today();
    positionMax = positionMin + Count - 1;
  }
  const TCustomAxisPanel* chart = ParentChart();
  const bool chartHasPoints =
      chart && std::any_of(chart->SeriesList().begin(), chart->SeriesList().end(),
                           [](const TChartSeries* s) { return s->Active() && s->Count() > 0; });
  // With points already on the chart, the samples take the ranges of this series' own two axes, so
  // that they land among the existing points.
  if (chartHasPoints && horizAxisObject_ && vertAxisObject_) {
    valueMin = chart->CalcSeriesMinMax(*vertAxisObject_, true, false);
    valueMax = chart->CalcSeriesMinMax(*vertAxisObject_, false, false);
    positionMin = chart->CalcSeriesMinMax(*horizAxisObject_, true, true);
    positionMax = chart->CalcSeriesMinMax(*horizAxisObject_, false, true);
    WidenEmptyRange(valueMin, valueMax, 0, 1000);
    WidenEmptyRange(positionMin, positionMax, 0, Count - 1);
    // The ranges were read by axis, vertical as values. A series whose main values are horizontal
    // needs them the other way round.
    if (!mainIsY_) {
      std::swap(valueMin, positionMin);
      std::swap(valueMax, positionMax);
    }
  }
  TSampleRange r{};
  r.Position = positionMin;
  r.Step = positionMax - positionMin;
  // Count points have Count - 1 gaps: 5 points over 0..100 are 25 apart. A single point keeps the
  // whole range as its step and avoids a division by zero.
  if (Count > 1) r.Step /= Count - 1;
  r.Span = std::clamp(valueMax - valueMin, -2147483647.0, 2147483647.0);
  // NaN ends (an axis with no finite range) give no span.
  if (std::isnan(r.Span)) r.Span = 0;
  // The first value is drawn from the span by AddRandomValues.
  r.Value = valueMin;
  return r;
}

void TChartSeries::AddRandomValues(int Count, bool OnlyMain) {
  const TSampleRange r = SampleRange(Count);
  double position = r.Position;
  double value = random_.Next(100) * r.Span / 100 + r.Value;
  for (int i = 0; i < Count; ++i) {
    // Each value is a random walk from the last: with a span of 1000, a draw of 80 adds 200 - 125
    // = 75 and a draw of 0 takes off 125. The absolute value turns a step below zero back up, so
    // 50 - 125 gives 75.
    value = std::fabs(value + r.Span / 4 * random_.Next(100) / 100 - r.Span / 8);
    if (OnlyMain)
      Add(value);
    else if (mainIsY_)
      AddXY(position, value);
    else
      AddXY(value, position);
    position += r.Step;
  }
}

void TChartSeries::FillRandomSamples(int Count) {
  if (Count < 0) throw ChartException(DezMsg(DezMessage::FillSampleValues));
  if (Count == 0) Count = DefaultSampleCount();
  // The old points go before AddRandomValues asks for the range, so the series does not count its
  // own former points as points on the chart.
  RemoveAllPoints();
  random_.SetSeed(static_cast<std::uint64_t>(random_.Next(7774444)));
  BeginUpdate();
  TScopeExit endUpdate([this] { EndUpdate(); });
  AddRandomValues(Count, false);
  SortValuesByOrder();
  endUpdate.Finish();
  // Generated points are not manual data, so TDataSourcesList::Clear may empty the series.
  manualData_ = false;
}

void TChartSeries::SortValuesByOrder() {
  if (mainValues_->Order() != loNone) mainValues_->Sort();
  if (positionValues_->ValueSource().empty()) positionValues_->FillSequence();
  RedrawChart();
}

void TChartSeries::PrepareForGallery(bool Enabled) {
  FillRandomSamples(4);
  // The preview look of the marks: hidden, small, short and sparse.
  marks_->SetVisible(false);
  marks_->Font().SetSize(7);
  marks_->SetArrowLength(4);
  marks_->SetDrawEvery(2);
  SetColorEachPoint(false);
  if (!Enabled) {
    SetSeriesColor(0xC0C0C0);
    return;
  }
  const TCustomAxisPanel* chart = ParentChart();
  // The first series on the chart takes palette entry 0 and later ones entry 3, so that they
  // differ in a preview. Without a chart, entry 3 of the default colours is used.
  const bool first = chart && chart->SeriesCount() > 0 && chart->Series(0) == this;
  const int index = first ? 0 : 3;
  SetSeriesColor(chart ? chart->PaletteColor(index) : DefaultColorAt(index));
}

}  // namespace plotvane
