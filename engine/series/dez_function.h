#pragma once
// TDezFunction: the base of calculated series. A function belongs to the
// series whose points it calculates (its ParentSeries, which owns it) and
// turns the points of one or more source series into points of that series,
// over the whole source at once or period by period.
//
// The base calculates 0 everywhere: derived functions supply Calculate and
// CalculateOverSources.

#include <string>

#include "platform/controls/controls.h"

namespace plotvane {

class TChartSeries;
class TChartValueList;
class TCustomAxisPanel;
class TDataSourcesList;

// Whether Period counts points or spans a range of position values.
enum TFunctionPeriodStyle : int { psNumPoints, psRange };
// Where a period's result is placed: at its first position, its middle or
// its last position.
enum TFunctionPeriodAlign : int { paFirst, paCenter, paLast };

class TDezFunction : public TComponent {
 public:
  explicit TDezFunction(TComponent* Owner = nullptr);

  // ---- virtual operations, in slot order ----
  // AddResult of Calculate(Source, First, Last) at Position.
  virtual void AddFunctionXY(const TChartSeries& Source, int First, int Last, double Position);
  // One calculation over the whole source: one point in the middle of the
  // positions, or (for series that take no single point) two points
  // carrying the result from the first to the last position.
  virtual void CalculateAllPoints(const TChartSeries& Source, const TChartValueList& Positions);
  // One result per period of Period points or of a Period-wide range of
  // positions.
  virtual void CalculateByPeriod(const TChartSeries& Source, const TChartValueList& Positions);
  // CalculateByPeriod when Period is not 0, else CalculateAllPoints.
  virtual void CalculateAll(const TChartSeries& Source, const TChartValueList& Positions);
  virtual std::string GetEditorFormName() const { return "TDezFunctionEditor"; }
  // Every series of the chart takes its small preview look.
  virtual void PrepareChartForGallery(TCustomAxisPanel& Chart);
  // The function's value over the source points First..Last (-1, -1: all).
  virtual double Calculate(const TChartSeries& Source, int First, int Last);
  // The function's value over point Index of several sources.
  virtual double CalculateOverSources(const TDataSourcesList& Sources, int Index);

  // The parent series was emptied.
  virtual void Clear() {}
  // Whether the function takes Series as a source.
  virtual bool IsValidSource(const TChartSeries& Series) const;
  // Calculates the parent's points from Source (nothing while Updating or
  // without a source; several sources of the parent are combined point by
  // point).
  virtual void AddPoints(const TChartSeries* Source);

  // ---- other operations ----
  // Unless Updating, the parent series refreshes its data.
  void RequestRecalculation();
  // For a vertical source the parent gets the point (Position, Value), for
  // a horizontal one (Value, Position).
  void AddResult(bool Vertical, double Value, double Position);
  // Copies Period, PeriodStyle and PeriodAlign of another function; any
  // other source is ignored.
  void Assign(const TPersistent& Source) override;

  // ---- properties ----
  double Period() const { return period_; }
  // A value below 0, or not a number, raises ChartException "Function
  // Period should be >= 0" and keeps the period.
  void SetPeriod(double Value);
  TFunctionPeriodStyle PeriodStyle() const { return periodStyle_; }
  void SetPeriodStyle(TFunctionPeriodStyle Value);
  TFunctionPeriodAlign PeriodAlign() const { return periodAlign_; }
  void SetPeriodAlign(TFunctionPeriodAlign Value);
  TChartSeries* ParentSeries() const { return parentSeries_; }
  // Moves the function from the series that owns it to Series, which then
  // owns it (the old parent forgets it). A function that no series owns
  // yet joins one through the series' SetDezFunction.
  void SetParentSeries(TChartSeries* Series);
  bool Updating() const { return updating_; }
  void SetUpdating(bool Value) { updating_ = Value; }
  bool CanUsePeriod() const { return canUsePeriod_; }
  bool NeedsNoSource() const { return needsNoSource_; }

 protected:
  void SetCanUsePeriod(bool Value) { canUsePeriod_ = Value; }
  void SetNeedsNoSource(bool Value) { needsNoSource_ = Value; }

 private:
  friend class TChartSeries;  // keeps ParentSeries in step with ownership
  // Several data sources: one result per point of the longest source.
  void CalculateFromMany(const TChartSeries& Source);
  // The range value after R on the parent's horizontal axis.
  double NextRangeValue(double R) const;

  double period_ = 0;
  TFunctionPeriodStyle periodStyle_ = psNumPoints;
  TFunctionPeriodAlign periodAlign_ = paCenter;
  TChartSeries* parentSeries_ = nullptr;
  bool updating_ = false;
  bool canUsePeriod_ = true;
  bool needsNoSource_ = false;
};

}  // namespace plotvane
