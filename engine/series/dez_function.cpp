/*
 * Turns points of source series into points of the parent series. AddPoints picks the path: when
 * the parent has more than one data source, CalculateFromMany combines them index by index;
 * otherwise CalculateAll produces results for the whole source or period by period. The
 * single-source path adds its points through AddResult, which orders the coordinates by
 * orientation. The period setters ask the parent to refresh unless updating_ is set.
 */
#include "engine/series/dez_function.h"

#include <cmath>
#include <cstdint>

#include "canvas/DezConst.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/date_steps.h"
#include "engine/panel/exceptions.h"
#include "engine/series/series_data.h"
#include "engine/series/series_source.h"
#include "platform/base/rounding.h"

namespace plotvane {

TDezFunction::TDezFunction(TComponent* Owner) : TComponent(Owner) {}

void TDezFunction::AddFunctionXY(const TChartSeries& Source, int First, int Last, double Position) {
  AddResult(Source.MainIsY(), Calculate(Source, First, Last), Position);
}

double TDezFunction::Calculate(const TChartSeries& Source, int First, int Last) {
  (void)Source, (void)First, (void)Last;
  return 0;
}

double TDezFunction::CalculateOverSources(const TDataSourcesList& Sources, int Index) {
  (void)Sources, (void)Index;
  return 0;
}

bool TDezFunction::IsValidSource(const TChartSeries& Series) const {
  (void)Series;
  return true;
}

void TDezFunction::AddResult(bool Vertical, double Value, double Position) {
  if (!parentSeries_) return;
  if (Vertical)
    parentSeries_->AddXY(Position, Value, {}, clDefault);
  else
    parentSeries_->AddXY(Value, Position, {}, clDefault);
}

void TDezFunction::CalculateAll(const TChartSeries& Source, const TChartValueList& Positions) {
  if (period_ != 0)
    CalculateByPeriod(Source, Positions);
  else
    CalculateAllPoints(Source, Positions);
}

void TDezFunction::CalculateAllPoints(const TChartSeries& Source, const TChartValueList& Positions) {
  if (!parentSeries_) return;
  const double value = Calculate(Source, -1, -1);
  if (parentSeries_->AllowSinglePoint()) {
    AddResult(parentSeries_->MainIsY(), value, Positions.MinValue() + Positions.Range() / 2);
  } else {
    AddResult(Source.MainIsY(), value, Positions.MinValue());
    AddResult(Source.MainIsY(), value, Positions.MaxValue());
  }
}

// R is a copy, so advancing it leaves the caller's range start alone. Calendar steps need both a
// period that maps to a step from dtHalfMonth up and an exact date-time horizontal axis on the
// parent.
double TDezFunction::NextRangeValue(double R) const {
  const int step = DateTimeStepIndex(period_);
  bool calendar = false;
  if (parentSeries_ && step >= dtHalfMonth && step < DateTimeStepCount) {
    // A date-time axis with exact steps walks the calendar.
    const TChartAxis* axis = parentSeries_->HorizAxisObject();
    calendar = parentSeries_->ParentChart() && axis && axis->IsDateTimeAxis() && axis->ExactDateTime();
  }
  AdvanceDateTime(calendar, true, R, step, period_);
  return R;
}

void TDezFunction::CalculateByPeriod(const TChartSeries& Source, const TChartValueList& Positions) {
  // Counted once: a source that is also the parent grows while results are
  // added, and must not feed the calculation its own results.
  const int n = Positions.Count();
  // An empty list must leave before positionAt(0) below reads its first position.
  if (n == 0 || std::isnan(period_)) return;
  const auto positionAt = [&](std::int64_t i) { return Positions.Value(static_cast<int>(i)); };
  // A period of less than half a point still takes one point, so that every
  // period moves on; a period longer than the source ends past its last
  // point (and so adds nothing) without overflowing the index arithmetic.
  const double rounded = RoundToEvenDouble(period_);
  // With n = 10, a period of 0.4 gives 1 point, 2.5 rounds to the even 2, and 50 gives 11, which
  // puts e at 10 and fails the e < n test.
  const std::int64_t points = rounded < 1 ? 1 : rounded > n ? std::int64_t{n} + 1 : static_cast<std::int64_t>(rounded);

  const bool vertical = Source.MainIsY();
  std::int64_t s = 0;
  double r = positionAt(0);
  while (s <= n - 1) {
    double startPosition = 0;
    double endPosition = 0;
    std::int64_t e = s;
    bool holdsPoints = true;
    if (periodStyle_ == psNumPoints) {
      // Only full periods count: with 10 points and a period of 4, the results cover 0..3 and
      // 4..7, while 8..11 runs past the end and adds nothing.
      e = s + points - 1;
      startPosition = positionAt(s);
      endPosition = e < n ? positionAt(e) : 0;
    } else {
      const double next = NextRangeValue(r);
      // A step lost to rounding (or not a number) never reaches the next
      // point: the remaining points cannot be split into periods.
      if (!(next > r)) return;
      startPosition = r;
      // The end stays a thousandth of the period short of the next range: from 0 with period 10 it
      // is 9.99, so paCenter gives 4.995.
      endPosition = next - period_ * 0.001;
      while (e + 1 < n && positionAt(e + 1) < next) ++e;
      // False for a gap: with positions 0 and 25 and period 10, the range 10..20 holds no point
      // and gets a result of 0.
      holdsPoints = positionAt(s) < next;
      r = next;
    }
    if (e < n) {
      double position = (startPosition + endPosition) * 0.5;
      if (periodAlign_ == paFirst) position = startPosition;
      if (periodAlign_ == paLast) position = endPosition;
      if (holdsPoints)
        AddFunctionXY(Source, static_cast<int>(s), static_cast<int>(e), position);
      else
        AddResult(vertical, 0, position);
    }
    // After an empty range s stays put, so the same point is tested against the next range, which
    // r already starts.
    if (holdsPoints) s = e + 1;
  }
}

void TDezFunction::AddPoints(const TChartSeries* Source) {
  if (updating_ || !Source) return;
  if (parentSeries_ && parentSeries_->DataSources().Count() > 1) {
    CalculateFromMany(*Source);
  } else if (Source->Count() > 0) {
    CalculateAll(*Source, Source->PositionValues());
  }
}

void TDezFunction::CalculateFromMany(const TChartSeries& Source) {
  const TDataSourcesList& sources = parentSeries_->DataSources();
  // The longest series supplies positions, labels and orientation; on a tie the earlier one stays,
  // beginning with Source.
  const TChartSeries* guide = &Source;
  for (int i = 0; i < sources.Count(); ++i) {
    const auto* series = dynamic_cast<const TChartSeries*>(sources.Items(i));
    if (series && series->Count() > guide->Count()) guide = series;
  }
  const int count = guide->Count();  // fixed before the parent grows
  for (int i = 0; i < count; ++i) {
    double position = guide->PositionValues().Value(i);
    // The index runs to the longest series' count, so an override must expect shorter sources that
    // have no point at i.
    double value = CalculateOverSources(sources, i);
    if (!guide->MainIsY()) std::swap(position, value);
    parentSeries_->AddXY(position, value, guide->Labels().GetLabel(i), clDefault);
  }
}

void TDezFunction::PrepareChartForGallery(TCustomAxisPanel& Chart) {
  for (int i = 0; i < Chart.SeriesCount(); ++i) Chart.Series(i)->PrepareForGallery(true);
}

void TDezFunction::RequestRecalculation() {
  if (!updating_ && parentSeries_) parentSeries_->CheckDataSource();
}

void TDezFunction::SetPeriod(double Value) {
  // Not a number is no period either: it would pass the sign test.
  if (Value < 0 || std::isnan(Value)) throw ChartException(DezMsg(DezMessage::FunctionPeriod));
  if (Value == period_) return;
  period_ = Value;
  RequestRecalculation();
}

void TDezFunction::SetPeriodStyle(TFunctionPeriodStyle Value) {
  if (Value == periodStyle_) return;
  periodStyle_ = Value;
  RequestRecalculation();
}

void TDezFunction::SetPeriodAlign(TFunctionPeriodAlign Value) {
  if (Value == periodAlign_) return;
  periodAlign_ = Value;
  RequestRecalculation();
}

void TDezFunction::SetParentSeries(TChartSeries* Series) {
  if (Series == parentSeries_) return;
  // Both ends must exist: a function without an owner cannot be moved this way, nor can one be
  // detached by passing null.
  EngineAssert(parentSeries_ && Series, "Function must move from one series to another");
  Series->SetDezFunction(parentSeries_->ReleaseDezFunction());
}

void TDezFunction::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TDezFunction*>(&Source);
  if (!other) return;
  // The fields are written directly, without the setters, so no recalculation follows; a caller
  // that needs fresh points must request it.
  period_ = other->period_;
  periodStyle_ = other->periodStyle_;
  periodAlign_ = other->periodAlign_;
}

}  // namespace plotvane
