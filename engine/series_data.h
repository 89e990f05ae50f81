#pragma once
// TChartSeries, the data side: the value lists, labels and per-point
// colours of a series, how points are added, inserted in X order, deleted
// and cleared, the colour rules (series colour, colour per point, palette,
// null points), activation, joining and leaving a chart, and the axes a
// series is bound to.
//
// Points of a series: point i is value i of every value list, label i of
// Labels (when any point has a label) and entry i of Colors (when any point
// has its own colour).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/chart_element.h"
#include "engine/labels_list.h"
#include "engine/value_list.h"

namespace plotvane {

class TChartAxis;
class TCustomAxisPanel;

enum THorizAxis : int { aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis };
enum TVertAxis : int { aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis };

// Kinds of change a series reports to the series it feeds.
enum TLinkedSeriesChange : int { lscCleared = 0, lscInserted = 1, lscDeleted = 2, lscReload = 3, lscModified = 4 };

// Bits of RecalcOptions: which changes linked series follow.
inline constexpr int RecalcOnDelete = 1;
inline constexpr int RecalcOnModify = 2;
inline constexpr int RecalcOnInsert = 4;
inline constexpr int RecalcOnClear = 8;
inline constexpr int RecalcOnAll = 15;

class TChartSeries;

using TSeriesOnAfterAdd = std::function<void(TChartSeries* Sender, int ValueIndex)>;
// False refuses the point.
using TSeriesOnBeforeAdd = std::function<bool(TChartSeries* Sender)>;
using TSeriesOnClear = std::function<void(TChartSeries* Sender)>;
using TSeriesClick =
    std::function<void(TChartSeries* Sender, int ValueIndex, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TSeriesOnGetMarkText = std::function<void(TChartSeries* Sender, int ValueIndex, std::string& MarkText)>;

// Gives a series class its identity for SameClass; every series class puts
// it in its public section.
#define PV_SERIES_CLASS(ClassName)                                  \
  bool IsClassOf(const ::plotvane::TChartSeries& Other) const override { \
    return dynamic_cast<const ClassName*>(&Other) != nullptr;       \
  }

class TChartSeries : public TCustomChartSeries {
 public:
  explicit TChartSeries(TComponent* Owner = nullptr);
  // Leaves its chart first, then frees its points and lists.
  ~TChartSeries() override;

  // True when Other is an instance of this series' class or of a class
  // derived from it (see PV_SERIES_CLASS).
  virtual bool IsClassOf(const TChartSeries& Other) const;
  // True when either series' class descends from the other's.
  bool SameClass(const TChartSeries& Other) const { return IsClassOf(Other) || Other.IsClassOf(*this); }

  // ---- element overrides ----
  // Compare, store, repaint; then the chart broadcasts seChangeActive.
  void SetActive(bool Value) override;
  // Leaves the old chart's list and joins the new chart's.
  void SetParentChart(TCustomAxisPanel* Value) override;

  // ---- virtual operations (data side), in slot order ----
  // Empties every value list, frees Colors, clears Labels and the marks'
  // per-point data.
  virtual void EmptyLists();
  // The point's own colour unless clDefault; else the series colour, or
  // with ColorEachPoint the palette colour for Index.
  virtual TColor PointColor(int Index) const;
  // No range check.
  virtual double XValueAt(int Index) const { return xValues_->Value(Index); }
  virtual double YValueAt(int Index) const { return yValues_->Value(Index); }
  // OnAfterAdd, the linked series told, a repaint when Active.
  virtual void PointAdded(TChartSeries* Sender, int Index);
  // Tells the series fed by this one of a change. Nothing while updating.
  // Hook: no series is fed by another yet, so nobody is told.
  virtual void NotifyLinkedSeries(TLinkedSeriesChange Kind, int Index);
  virtual void SetColorEachPoint(bool Value) { ChangeValue(colorEachPoint_, Value); }
  virtual void SetSeriesColor(TColor Value);
  // XValues for a horizontal axis, YValues for a vertical one; null when
  // the series does not use the axis.
  virtual TChartValueList* AxisValueList(const TChartAxis& Axis) const;
  // Appends a point at the next position; returns its index, or -1 when
  // OnBeforeAdd refused it.
  virtual int Add(double Value, const std::string& Label = {}, TColor Colour = clDefault);
  virtual int AddNullPoint(const std::string& Label = {});
  virtual int AddNullPointXY(double X, double Y, const std::string& Label = {});
  // Inserts a point where XValues' order puts it; returns its index, or -1
  // when OnBeforeAdd refused it. Extra value lists insert their TempValue.
  virtual int AddXY(double X, double Y, const std::string& Label = {}, TColor Colour = clDefault);
  virtual bool UsesAxis(const TChartAxis& Axis) const;
  // Clear: the visible range, every list, OnClearValues, the linked series,
  // a repaint.
  virtual void RemoveAllPoints();
  void Clear() { RemoveAllPoints(); }
  // Index outside 0..Count-1 raises ChartException "Series Delete:
  // ValueIndex %d out of bounds (0 to %d)." and changes nothing.
  virtual void DeletePoint(int Index);
  // Quantity <= 0 or a range not inside 0..Count-1 raises an assertion
  // failure and changes nothing. RemoveGap renumbers the positions 0, 1, 2...
  virtual void DeletePoints(int Start, int Quantity, bool RemoveGap = false);
  // The first extra list named Name (case ignored); YValues when none.
  virtual TChartValueList& ValueListByName(const std::string& Name) const;
  virtual double GetStackingValue(int Index) const { return GetPointValue(Index); }
  virtual double GetPointValue(int Index) const { return mainValues_->Value(Index); }
  // False for series drawn without axes.
  virtual bool HasAxes() const { return true; }
  // The series joined a chart's list: a free colour when it has none of its
  // own, its axes resolved, its data source checked.
  virtual void AddedToChart();
  // The series left its chart: the chart's cursor restored when it was the
  // series', sources unlinked, the parent link cleared.
  virtual void RemovedFromChart();
  // Exchanges two points in every value list, Colors and Labels.
  virtual void SwapPoints(int Index1, int Index2);

  // ---- points ----
  int Count() const { return xValues_->Count(); }
  bool IsNullPoint(int Index) const { return PointColor(Index) == clNone; }
  // The point's own colour: clDefault without Colors or past its end.
  TColor ValueColor(int Index) const;
  // The per-point colours, or null while no point has its own.
  const std::vector<TColor>* Colors() const { return colors_.get(); }
  TLabelsList& Labels() const { return *labels_; }

  // ---- value lists ----
  const TChartValueLists& ValueLists() const { return valueLists_; }
  // Lists the new list after the others (a series class's extra list).
  TChartValueList& AddValueList(std::unique_ptr<TChartValueList> List);
  TChartValueList& XValues() const { return *xValues_; }
  TChartValueList& YValues() const { return *yValues_; }
  // The settings of another list (Assign), then a repaint.
  void SetXValues(const TChartValueList& Value);
  void SetYValues(const TChartValueList& Value);
  // The measured value (YValues, or XValues for horizontal series) and the
  // other list.
  TChartValueList& MainValues() const { return *mainValues_; }
  TChartValueList& PositionValues() const { return *positionValues_; }
  bool MainIsY() const { return mainIsY_; }

  // ---- colours ----
  TColor SeriesColor() const { return GetSeriesColor(); }
  // SeriesColorValue, or InternalColor when that is clDefault.
  TColor GetSeriesColor() const { return seriesColorValue_ == clDefault ? internalColor_ : seriesColorValue_; }
  TColor SeriesColorValue() const { return seriesColorValue_; }
  TColor InternalColor() const { return internalColor_; }
  bool IsSeriesColorStored() const { return seriesColorValue_ != clDefault; }
  // The colour the chart gives a series without its own.
  void AssignInternalColor(TColor Value);
  // The chart broadcasts seChangeColor.
  void BroadcastColorChange();
  bool ColorEachPoint() const { return colorEachPoint_; }

  // ---- updates ----
  void BeginUpdate() { ++updateCount_; }
  // At the outermost end: RefreshSeries.
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }
  // The linked series reload and the chart broadcasts seDataChanged.
  void RefreshSeries();

  // ---- axes ----
  THorizAxis HorizAxis() const { return horizAxis_; }
  void SetHorizAxis(THorizAxis Value);
  TVertAxis VertAxis() const { return vertAxis_; }
  void SetVertAxis(TVertAxis Value);
  TChartAxis* CustomHorizAxis() const { return customHorizAxis_; }
  TChartAxis* CustomVertAxis() const { return customVertAxis_; }
  // Stores the axis and switches HorizAxis to aCustomHorizAxis (back to
  // aBottomAxis for none), resolves and repaints.
  void SetCustomHorizAxis(TChartAxis* Axis);
  void SetCustomVertAxis(TChartAxis* Axis);
  TChartAxis* HorizAxisObject() const { return horizAxisObject_; }
  TChartAxis* VertAxisObject() const { return vertAxisObject_; }
  // The vertical axis for vertical series, else the horizontal one.
  TChartAxis* MainAxis() const { return mainIsY_ ? vertAxisObject_ : horizAxisObject_; }
  // The chart's axes for HorizAxis and VertAxis; none without a chart.
  void ResolveAxes();

  // ---- data sources ----
  // Unless updating, the chart refreshes the series' data.
  void CheckDataSource();
  const std::string& ColorSource() const { return colorSource_; }
  void SetColorSource(const std::string& Value);
  const std::string& XLabelsSource() const { return xLabelsSource_; }
  void SetXLabelsSource(const std::string& Value);

  // ---- other properties ----
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value) { cursor_ = Value; }
  int Depth() const { return depth_; }
  void SetDepth(int Value) { ChangeValue(depth_, Value); }
  int ZOrder() const { return zOrder_; }
  void SetZOrder(int Value) { ChangeValue(zOrder_, Value); }
  const std::string& ValueFormat() const { return valueFormat_; }
  void SetValueFormat(const std::string& Value) { ChangeValue(valueFormat_, Value); }
  bool IsValueFormatStored() const;
  const std::string& PercentFormat() const { return percentFormat_; }
  void SetPercentFormat(const std::string& Value) { ChangeValue(percentFormat_, Value); }
  bool IsPercentFormatStored() const;
  int RecalcOptions() const { return recalcOptions_; }
  void SetRecalcOptions(int Value) { recalcOptions_ = Value & RecalcOnAll; }
  bool DontSaveData() const { return dontSaveData_; }
  void SetDontSaveData(bool Value) { dontSaveData_ = Value; }
  bool ForceSaveData() const { return forceSaveData_; }
  void SetForceSaveData(bool Value) { forceSaveData_ = Value; }
  bool ManualData() const { return manualData_; }
  void SetManualData(bool Value) { manualData_ = Value; }

  // ---- drawing state (computed when the chart draws) ----
  int FirstVisibleIndex() const { return firstVisibleIndex_; }
  int LastVisibleIndex() const { return lastVisibleIndex_; }
  int AutoZOrder() const { return autoZOrder_; }
  void SetAutoZOrder(int Value) { autoZOrder_ = Value; }
  int StartZ() const { return startZ_; }
  int MiddleZ() const { return middleZ_; }
  int EndZ() const { return endZ_; }

  // ---- behaviour options of the series class ----
  bool AllowSinglePoint() const { return allowSinglePoint_; }
  bool CalcVisiblePoints() const { return calcVisiblePoints_; }
  bool IncludeOuterPoint() const { return includeOuterPoint_; }
  bool HasXValuesOption() const { return hasXValuesOption_; }

  // ---- events ----
  TNotifyEvent AfterDrawValues;
  TNotifyEvent BeforeDrawValues;
  TSeriesOnAfterAdd OnAfterAdd;
  TSeriesOnBeforeAdd OnBeforeAdd;
  TSeriesOnClear OnClearValues;
  TSeriesClick OnClick;
  TSeriesClick OnDblClick;
  TSeriesOnGetMarkText OnGetMarkText;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Hook: shows an error text to the user (the obsolete "Multiplier"
  // property). Nothing here: a server has no one to show it to.
  virtual void ShowErrorMessage(const std::string& Text) const { (void)Text; }

 protected:
  // For horizontal series classes: XValues becomes the main list.
  void SetHorizontal();
  void SetAllowSinglePoint(bool Value) { allowSinglePoint_ = Value; }
  void SetCalcVisiblePoints(bool Value) { calcVisiblePoints_ = Value; }
  void SetIncludeOuterPoint(bool Value) { includeOuterPoint_ = Value; }
  void SetHasXValuesOption(bool Value) { hasXValuesOption_ = Value; }
  void SetVisibleRange(int First, int Last) {
    firstVisibleIndex_ = First;
    lastVisibleIndex_ = Last;
  }
  void SetZPositions(int Start, int Middle, int End) {
    startZ_ = Start;
    middleZ_ = Middle;
    endZ_ = End;
  }

  // ---- hooks for the marks (none yet) ----
  // The marks forget point Index (its stored position and its own item).
  virtual void MarksPointDeleted(int Index) { (void)Index; }
  // The marks forget the stored positions of Start..Start+Quantity-1.
  virtual void MarksPointsDeleted(int Start, int Quantity) {
    (void)Start;
    (void)Quantity;
  }
  // The marks forget their stored positions and per-point items.
  virtual void MarksCleared() {}
  // The marks take the new chart as their panel.
  virtual void MarksChartChanged() {}
  // ---- hooks for data sources and functions (none yet) ----
  // The series stops feeding on its sources.
  virtual void UnlinkFromSources() {}
  // The series' function learns that its data were cleared.
  virtual void FunctionDataCleared() {}

 private:
  void RepaintIfActive();

  TColor seriesColorValue_ = clDefault;
  bool colorEachPoint_ = false;
  std::unique_ptr<std::vector<TColor>> colors_;
  std::string colorSource_;
  TCursor cursor_ = 0;
  int depth_ = -1;
  TChartAxis* horizAxisObject_ = nullptr;
  TChartAxis* vertAxisObject_ = nullptr;
  std::string xLabelsSource_;
  std::string percentFormat_;
  std::string valueFormat_;
  TChartValueLists valueLists_;
  TChartValueList* xValues_ = nullptr;
  std::unique_ptr<TLabelsList> labels_;
  TChartValueList* yValues_ = nullptr;
  THorizAxis horizAxis_ = aBottomAxis;
  TChartAxis* customHorizAxis_ = nullptr;
  TChartAxis* customVertAxis_ = nullptr;
  int zOrder_ = -1;
  TVertAxis vertAxis_ = aLeftAxis;
  int recalcOptions_ = RecalcOnAll;
  TColor internalColor_ = clDefault;
  bool dontSaveData_ = false;
  bool forceSaveData_ = false;
  bool manualData_ = false;
  int firstVisibleIndex_ = -1;
  int lastVisibleIndex_ = -1;
  int updateCount_ = 0;
  int autoZOrder_ = 0;
  int startZ_ = 0;
  int middleZ_ = 0;
  int endZ_ = 0;
  bool allowSinglePoint_ = true;
  bool calcVisiblePoints_ = true;
  bool includeOuterPoint_ = false;
  bool hasXValuesOption_ = true;
  TChartValueList* mainValues_ = nullptr;
  TChartValueList* positionValues_ = nullptr;
  bool mainIsY_ = true;
};

}  // namespace plotvane
