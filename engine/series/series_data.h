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
//
// What a series kind overrides (engine/series/bar/ is a complete example):
// - always DrawValue, which draws one point; the base draws nothing;
// - PointIndexAt, which finds the point under a pixel (-1 here), and
//   GetMinX/GetMaxX/GetMinY/GetMaxY when its shapes reach beyond its values
//   (stacks, origins);
// - as its shapes need: PrepareToDraw (layout shared by a drawing),
//   ExtraHorizMargins/ExtraVertMargins (room for shapes and marks at the
//   chart's edges), XScreenPos/YScreenPos, DrawPointMark (moving a mark off
//   its shape), the legend's PaintLegendShape/PrepareLegendBrush/
//   DrawLegendSymbol, the depth and order rules CalcZOrder/CalcZPositions/
//   SharesZOrder/DrawSeriesForward/CalcVisibleRange, and HasAxes and the
//   legend item hooks for a kind drawn without axes;
// - Assign for the settings it adds.
// The rest keep their base behaviour in every kind.
//
// Hooks that serve only a design-time editor or a gallery of series styles,
// which this system does not have; nothing in the system calls them, and a
// new kind need not override them: GetEditorFormName, ListGalleryStyles,
// ApplyGalleryStyle, PrepareForGallery, and the sample values they use
// (AddRandomValues, FillRandomSamples, DefaultSampleCount).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/series/chart_element.h"
#include "engine/series/labels_list.h"
#include "engine/series/value_list.h"
#include "platform/base/random.h"

namespace plotvane {

class TChartAxis;
class TCustomAxisPanel;
class TDataSourcesList;
class TDezFunction;
class TDezSeriesSource;
class TSeriesMarkPosition;
class TSeriesMarks;
class TStream;

enum THorizAxis : int { aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis };
enum TVertAxis : int { aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis };

// Kinds of change a series reports to the series it feeds.
enum TLinkedSeriesChange : int { lscCleared = 0, lscInserted = 1, lscDeleted = 2, lscReload = 3, lscModified = 4 };

// Which texts a legend item shows.
enum TLegendTextStyle : int {
  ltsPlain,
  ltsLeftValue,
  ltsRightValue,
  ltsLeftPercent,
  ltsRightPercent,
  ltsXValue,
  ltsValue,
  ltsPercent,
  ltsXAndValue,
  ltsXAndPercent,
};

// Which text a point's mark shows.
enum TSeriesMarksStyle : int {
  smsValue,
  smsPercent,
  smsLabel,
  smsLabelPercent,
  smsLabelValue,
  smsLegend,
  smsPercentTotal,
  smsLabelPercentTotal,
  smsXValue,
  smsXY,
};

// One stored mark position of the "Data" stream property, field by field.
struct TStoredMarkPosition {
  std::int32_t ArrowFromX = 0;
  std::int32_t ArrowFromY = 0;
  bool ArrowFixed = false;
  std::int32_t ArrowToX = 0;
  std::int32_t ArrowToY = 0;
  bool Custom = false;
  std::int32_t Height = 0;
  std::int32_t LeftTopX = 0;
  std::int32_t LeftTopY = 0;
  std::int32_t Width = 0;
};

// Sample values fill series only when this is set (nothing sets it) or in
// a designer (never in this system).
inline constexpr bool RandomSamplesAtRunTime = false;

// Receives the names of a series class's gallery styles.
using TGalleryStyleAdder = std::function<void(const std::string& Name)>;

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
  // Tells the series fed by this one of a change, as their RecalcOptions
  // ask. Nothing while updating; never reentered for one series.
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
  // series', the parent link cleared. Its links to other series stay.
  virtual void RemovedFromChart();
  // Exchanges two points in every value list, Colors and Labels; the fed
  // series are told once, after all have moved. An index outside
  // 0..Count-1 raises the value lists' index error and nothing changes.
  virtual void SwapPoints(int Index1, int Index2);

  // ---- virtual operations (drawing side) ----
  // The points to draw: all of them, or those whose positions lie within
  // the chart rectangle on the position axis (keeping the first beyond the
  // end edge with IncludeOuterPoint). -1..-1 without points.
  virtual void CalcVisibleRange();
  // The series' depth slot: a new slot of the chart in 3D when ZOrder is
  // automatic, 0 in 2D; an explicit ZOrder raises the chart's last slot.
  virtual void CalcZOrder();
  // StartZ, EndZ and MiddleZ from the slot and the chart's per-series depth.
  virtual void CalcZPositions();
  // Reports "Normal", the one style of the base class.
  virtual void ListGalleryStyles(const TGalleryStyleAdder& Adder) const;
  virtual void DoAfterDrawValues();
  virtual void DoBeforeDrawValues();
  // DrawValue for every visible point, in drawing direction.
  virtual void DrawVisibleValues();
  // A plain legend symbol painted by the chart.
  virtual void PaintLegendShape(int ValueIndex, const TRect& Rect);
  // The marks draw the mark of a point in its PointColor. Series classes
  // move Position away from their shape first.
  virtual void DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position);
  // Each series class draws its point; nothing here.
  virtual void DrawValue(int ValueIndex) { (void)ValueIndex; }
  // Another active series of the chart is in the same depth slot. A series
  // class may only narrow this (the panel does not ask a series alone in
  // its slot).
  virtual bool SharesZOrder() const;
  // Series classes may change the legend symbol's background and brush.
  virtual void PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
    (void)ValueIndex, (void)BackColor, (void)BrushStyle;
  }
  virtual void ApplyGalleryStyle(int Index) { (void)Index; }
  virtual int LegendItemCount() const { return Count(); }
  virtual int LegendItemToValueIndex(int Item) const { return Item; }
  virtual TColor LegendItemColor(int Index) const { return PointColor(Index); }
  virtual std::string GetLegendItemText(int Item, TLegendTextStyle TextStyle) const;
  virtual double GetMaxX() const { return xValues_->MaxValue(); }
  virtual double GetMaxY() const { return yValues_->MaxValue(); }
  virtual double GetMaxZ() const { return EffectiveZOrder(); }
  virtual double GetMinX() const { return xValues_->MinValue(); }
  virtual double GetMinY() const { return yValues_->MinValue(); }
  virtual double GetMinZ() const { return EffectiveZOrder(); }
  // Pixel positions of a point on the series' axes (0 without the axis).
  virtual int XScreenPos(int ValueIndex) const { return CalcXPos(xValues_->Value(ValueIndex)); }
  virtual int YScreenPos(int ValueIndex) const { return CalcYPos(yValues_->Value(ValueIndex)); }
  // The point under a pixel; -1 here (series classes hit-test their shapes).
  virtual int PointIndexAt(int X, int Y) const {
    (void)X, (void)Y;
    return -1;
  }
  // Points are drawn first to last (else last to first).
  virtual bool DrawForward() const;
  // Series of one depth slot are drawn in list order at point ValueIndex.
  virtual bool DrawSeriesForward(int ValueIndex) const;
  // The legend symbol of point Index, or of the whole series for -1.
  virtual void DrawLegendSymbol(int Index, const TRect& Rect);

  // ---- sample values ----
  // Count random points (see SampleRange); OnlyMain appends with Add.
  virtual void AddRandomValues(int Count, bool OnlyMain);
  // Empties the series and fills it with Count random points (0: the
  // default count); a negative count raises ChartException.
  virtual void FillRandomSamples(int Count);
  virtual int DefaultSampleCount() const { return 25; }
  // Sorts by the main values when they are ordered, then numbers the
  // positions unless they come from a source.
  virtual void SortValuesByOrder();
  // A small preview look with four sample points.
  virtual void PrepareForGallery(bool Enabled);
  // Only when RandomSamplesAtRunTime is set: never in this system.
  bool AllowsRandomSamples() const { return RandomSamplesAtRunTime; }

  // ---- stored data ----
  // Writes the "Data" stream property (flags, count, the points).
  virtual void SaveValuesToStream(TStream& Stream) const;
  // Reads a "Data" stream property: the series is refilled with its points.
  // Data that is cut short or inconsistent raises EReadError and leaves the
  // series as it was.
  void ReadValuesFromStream(TStream& Stream);
  // "Data" is stored with ForceSaveData, or with ManualData unless
  // DontSaveData.
  bool IsDataStored() const { return forceSaveData_ || (manualData_ && !dontSaveData_); }
  bool IsIdentifierStored() const { return !Identifier().empty(); }
  bool IsStyleStored() const { return Style() != 0; }

  // ---- drawing helpers ----
  // FirstVisibleIndex when DrawForward, else LastVisibleIndex.
  int FirstIndexInDrawOrder() const { return DrawForward() ? firstVisibleIndex_ : lastVisibleIndex_; }
  // The points of the chart's current page; -1, -1 without points.
  void CalcPageRange(int& First, int& Last) const;
  // ZOrder, or AutoZOrder when ZOrder is automatic.
  int EffectiveZOrder() const { return zOrder_ == -1 ? autoZOrder_ : zOrder_; }
  // Active and no active series before it in the chart shares its slot.
  bool IsFirstOfZOrder() const;
  // A value as a pixel on the horizontal / vertical axis; 0 without it.
  int CalcXPos(double Value) const;
  int CalcYPos(double Value) const;
  // CalcYPos for vertical series, CalcXPos for horizontal ones.
  int CalcMainPos(double Value) const { return mainIsY_ ? CalcYPos(Value) : CalcXPos(Value); }
  // The text of a point's mark, by the marks' style; OnGetMarkText last.
  std::string GetMarkText(int ValueIndex);
  // PercentFormat applied to the point's share of TotalAbs (100 when that
  // is 0); WithTotal adds " of " and the total.
  std::string PercentText(int ValueIndex, bool WithTotal) const;

  // ---- marks ----
  // The marks of the series (owned); Assign copies into them.
  TSeriesMarks& Marks() const { return *marks_; }
  void SetMarks(const TSeriesMarks& Value);
  // The mark of every visible point that has one, in index order.
  void DrawAllMarks();
  // The widest mark text over the points whose mark look is visible, in the
  // marks' font.
  int MaxMarkWidth();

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

  // ---- data sources and linked series ----
  // A series takes its points from its sources (other series, or data-source
  // components) when it has any: the first source is its DataSource. A source
  // series lists the series it feeds in LinkedSeries, and the two lists always
  // agree: a series listed as a source lists the fed series once, and the fed
  // series is listed by no series it does not take as a source. Loops among
  // sources are refused with "Circular Series dependences are not allowed".
  // A source may belong to another chart: linked series of two charts are
  // changed and drawn from one thread, like everything of one chart.

  // Unless updating, the chart refreshes the series' data.
  void CheckDataSource();
  // The series' sources in order (other series or data-source components);
  // the first is its DataSource.
  TDataSourcesList& DataSources() const { return *dataSources_; }
  // The first entry of DataSources, or none.
  TComponent* DataSource() const;
  // Makes Component the series' only source (a series or a data-source
  // component): without a chart raises ChartException "No ParentChart to
  // validate DataSource", a component the chart does not accept "No valid
  // DataSource: %s", a loop the circular-dependence error; the sources stay as
  // they were then. The main source already: nothing. Otherwise the old
  // sources leave (while the series is loaded from a stream they stay), then
  // the data are refreshed. None detaches every source.
  void SetDataSource(TComponent* Component);
  // Appends a source, once: a series is refused when it is this one or is fed
  // from it (the circular-dependence error), a component that is neither a
  // series nor a data-source component with "No valid DataSource: %s". A
  // data-source component moves from the series it fed to this one.
  // ManualData becomes False.
  void AddDataSource(TComponent* Component);
  // Removes a source: the main one takes every source with it (the points go
  // too unless ManualData); another leaves alone. Then the data are
  // refreshed. Nothing while the series is being destroyed.
  void RemoveDataSource(TComponent* Component);
  // The series leaves the LinkedSeries of every series among its sources.
  void UnlinkFromSources();
  // The series that take this one as a source, in the order they linked.
  // While they are told of a change, one that leaves is a null slot until the
  // telling ends.
  const std::vector<TChartSeries*>& LinkedSeries() const { return linkedSeries_; }
  // Refills the series from a source series: emptied, then the source's
  // points (or, with a function, the function's results over them). A series
  // never loads from itself, and a reload that meets a loop among sources
  // ends there.
  virtual void LoadFromSeries(TChartSeries* Source);
  // Inserts the values of point Index of Source where XValues' order puts
  // them (X and Y exchanged between vertical and horizontal series; extra
  // lists by position, 0 where Source has none); the colour and label of the
  // new point are left default. Returns the new index.
  virtual int AddValuesFrom(const TChartSeries& Source, int Index);
  // AddValuesFrom, then the source point's colour and label, then PointAdded.
  virtual int AddPointFrom(const TChartSeries& Source, int Index);
  // Point Index of a source series was deleted (-1: a range): the point goes
  // too, or the series reloads from Source when it holds no such point.
  virtual void SourcePointDeleted(TChartSeries* Source, int Index);
  // Whether this series may feed Target: any series but itself.
  virtual bool CanFeedSeries(const TChartSeries& Target) const { return &Target != this; }
  // Always, unless the series' function refuses the source.
  virtual bool AcceptsSourceSeries(const TChartSeries& Source) const;
  // Data-source components told when this series is freed.
  void WatchSource(TDezSeriesSource* Source);
  void UnwatchSource(TDezSeriesSource* Source);
  // Notices of modified points wait while held; the outermost release sends
  // one. Sorting holds them, so that a sort reloads the fed series once.
  void HoldModifiedNotices() { ++noticesHeld_; }
  // Send: the notice that waited goes out now (else it is dropped).
  void ReleaseModifiedNotices(bool Send = true);

  // ---- copying ----
  // From another series: the element and series settings, then AssignValues.
  // Series classes check the copy with RefuseAssignLoop, copy their own
  // settings and end with this. Another object raises EConvertError
  // "Cannot assign".
  void Assign(const TPersistent& Source) override;
  // Raises the circular-dependence error when copying Source (a series
  // other than this one) would make this series take a source that it
  // feeds; nothing for any other Source. Called before anything changes,
  // so that a refused copy leaves this series as it was.
  void RefuseAssignLoop(const TPersistent& Source) const;
  // The settings of the value lists (X and Y exchanged between vertical and
  // horizontal series), marks, colours, formats, axes (custom axes only from
  // a series of the same chart), then the function (moved from Source when
  // this series has none) and the data: Source's points, or its sources,
  // which replace this series' sources.
  void AssignValues(const TChartSeries& Source);

  // ---- calculating function ----
  TDezFunction* DezFunction() const { return dezFunction_.get(); }
  // Replaces the function: the old one is freed; the new one gets this
  // series as its parent and ManualData becomes False; then CheckDataSource.
  virtual void SetDezFunction(std::unique_ptr<TDezFunction> Function);
  // The series forgets its function without freeing it (to move it to
  // another series).
  std::unique_ptr<TDezFunction> ReleaseDezFunction();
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

  // Hands an error text to the engine's error reporting (the obsolete
  // "Multiplier" property); the caller goes on.
  virtual void ShowErrorMessage(const std::string& Text) const;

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

  // The series' function learns that its data were cleared.
  virtual void FunctionDataCleared();

  // For a drawing pass that paints the series in another colour for a
  // moment: the two colour fields read and stored as they are, without a
  // repaint or a colour-change event.
  std::pair<TColor, TColor> ColorFields() const { return {seriesColorValue_, internalColor_}; }
  void StoreColorFields(std::pair<TColor, TColor> Value) {
    seriesColorValue_ = Value.first;
    internalColor_ = Value.second;
  }

 private:
  void RepaintIfActive();
  // Position start and step, smallest value and value span of sample
  // points.
  struct TSampleRange {
    double Position, Step, Value, Span;
  };
  TSampleRange SampleRange(int Count) const;
  // The text of a value in ValueFormat; DateTime lists as date and time.
  std::string ValueText(const TChartValueList& List, int ValueIndex, bool AllowDateTime) const;
  // The X text of a point: the horizontal axis' label text, else
  // ValueFormat.
  std::string XText(const TChartValueList& List, int ValueIndex) const;
  TChartAxis* PositionAxis() const { return mainIsY_ ? horizAxisObject_ : vertAxisObject_; }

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
  std::unique_ptr<TSeriesMarks> marks_;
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
  RandomGenerator random_;
  std::unique_ptr<TDataSourcesList> dataSources_;
  std::unique_ptr<TDezFunction> dezFunction_;
  std::vector<TDezSeriesSource*> watchingSources_;

  // ---- links ----
  friend class TDataSourcesList;
  // Entry Component has left DataSources: the chart is told, and a source
  // series no longer listed loses this series from its LinkedSeries.
  void DataSourceDeleted(TComponent* Component);
  // Source is being freed: every entry of it leaves DataSources (the main
  // one takes the others with it).
  void SourceFreed(TChartSeries& Source);
  void LinkSeries(TChartSeries& Fed);
  void UnlinkSeries(const TChartSeries& Fed);
  // Raises the circular-dependence error when Source is this series or is
  // fed from it, directly or through any of its sources.
  void CheckNoLoop(const TChartSeries& Source) const;
  // The settings part of Assign, before the data.
  void AssignSettings(const TChartSeries& Source);

  std::vector<TChartSeries*> linkedSeries_;
  // While the linked series are told of a change, one leaving blanks its
  // slot (compacted after the walk) so that the walk stays valid.
  bool notifying_ = false;
  bool linkedHasBlanks_ = false;
  // A reload from a source is running (a loop among sources ends here).
  bool loadingFromSource_ = false;
  // DataSources is being cleared: the sources were unlinked at once.
  bool clearingSources_ = false;
  int noticesHeld_ = 0;
  bool modifiedNoticeHeld_ = false;
};

// True when Source is Dest or is fed from Dest, directly or through any of
// the sources of the series on the way.
bool SourceChainReaches(const TChartSeries& Source, const TChartSeries& Dest);

// The flags of a series' stored data: positions other than 0, 1, 2 ...
// (looking at the first 10,001), own colours other than the series colour
// (the first 10,001 points), labels (the first 101).
bool HasXValues(const TChartSeries& Series);
bool HasColors(const TChartSeries& Series);
bool HasLabels(const TChartSeries& Series);

}  // namespace plotvane
