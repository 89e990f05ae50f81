#pragma once
// TCustomAxisPanel: the chart panel that owns the series and the axes. It
// holds the series list, the list of all axes (the six standard ones, then
// the custom axes), the 3D depth settings and the paging of points, and it
// runs the whole drawing of a chart in DrawContents: background, titles and
// legend, depth slots, axis layout and ranges, projection, walls, axes,
// series in depth order, what faces the viewer and the after-draw step.
//
// The axes ask the panel about their series through TAxisPanelHooks, which
// this class is.
//
// Series ownership: a series handed over with AddSeries(unique_ptr) or made
// with CreateSeries belongs to the chart, which frees it when the chart is
// freed (or with FreeAllSeries while it is listed). A series joined by
// pointer stays its creator's: freed, it leaves its chart first; a chart
// freed first only detaches it.
//
// Calls into the chart class, the legend and the marks are virtual hooks
// here with neutral answers (no walls, no titles or legend, no marks).

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/axis/axis.h"
#include "engine/axis/axis_hooks.h"
#include "engine/series/chart_element.h"
#include "engine/panel/panel_events.h"
#include "engine/panel/panel_extended.h"

namespace plotvane {

class TChartSeries;
class TCustomChartSeries;
class TCustomAxisPanel;

// What happened to a series of the chart.
enum TDezSeriesEventKind : int {
  seAdd = 0,
  seRemove = 1,
  seChangeTitle = 2,
  seChangeColor = 3,
  seChangeActive = 5,
  seDataChanged = 6,
};

class TDezSeriesEvent : public TDezEvent {
 public:
  TDezSeriesEventKind Event = seAdd;
  TCustomChartSeries* Series = nullptr;
};

// Page or MaxPointsPerPage changed.
class TChartChangePage : public TDezEvent {};

// Stages at which the chart tells its tools.
enum TChartToolEvent : int {
  cteAfterDraw = 0,
  cteBeforeDrawSeries = 1,
  cteAfterDrawBackground = 2,
  cteBeforeDrawAxes = 3,
  cteAfterDrawSeries = 4,
  cteMouseLeave = 5,
};

// A chart tool: an element told of the drawing stages while it is active.
// The engine itself defines none.
class TChartTool : public TCustomChartElement {
 public:
  explicit TChartTool(TComponent* Owner = nullptr) : TCustomChartElement(Owner) {}
  virtual void ChartEvent(TChartToolEvent Stage) { (void)Stage; }
};

// The chart's tools; it owns them.
class TChartTools {
 public:
  explicit TChartTools(TCustomAxisPanel* Chart) : chart_(Chart) {}
  ~TChartTools();
  TChartTools(const TChartTools&) = delete;
  TChartTools& operator=(const TChartTools&) = delete;
  int Count() const { return static_cast<int>(items_.size()); }
  TChartTool* Items(int Index) const { return items_.at(static_cast<std::size_t>(Index)).get(); }
  // The tool joins the chart.
  TChartTool* Add(std::unique_ptr<TChartTool> Tool);
  // Every tool loses its chart link, then they are freed.
  void Clear();

 private:
  TCustomAxisPanel* chart_;
  std::vector<std::unique_ptr<TChartTool>> items_;
};

// Every axis of a chart in order: the six standard axes (Bottom, Top, Left,
// Right, Depth, DepthTop), then the custom axes in creation order. The list
// owns the axes it was handed; clearing it frees them, and a freed axis
// leaves the list.
class TChartAxes {
 public:
  explicit TChartAxes(TCustomAxisPanel* Chart) : chart_(Chart) {}
  ~TChartAxes() { Clear(); }
  TChartAxes(const TChartAxes&) = delete;
  TChartAxes& operator=(const TChartAxes&) = delete;

  TCustomAxisPanel* Chart() const { return chart_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TChartAxis* Items(int Index) const { return items_.at(static_cast<std::size_t>(Index)); }
  int IndexOf(const TChartAxis* Axis) const;
  const std::vector<TChartAxis*>& List() const { return items_; }
  // Frees every owned axis.
  void Clear();

  // A new axis appends itself; a freed one is taken out.
  void Append(TChartAxis* Axis) { items_.push_back(Axis); }
  void Remove(const TChartAxis* Axis);
  // The list takes ownership of an axis already listed.
  TChartAxis* Adopt(std::unique_ptr<TChartAxis> Axis);
  // Frees an owned axis (it leaves the list); nothing for others.
  void Free(TChartAxis* Axis);

 private:
  TCustomAxisPanel* chart_;
  std::vector<TChartAxis*> items_;
  std::vector<std::unique_ptr<TChartAxis>> owned_;
};

// The chart's further axes: every axis made after the six standard ones.
// The axes themselves belong to the chart's axes list.
class TChartCustomAxes {
 public:
  explicit TChartCustomAxes(TCustomAxisPanel& Chart) : chart_(&Chart) {}
  TChartCustomAxes(const TChartCustomAxes&) = delete;
  TChartCustomAxes& operator=(const TChartCustomAxes&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TChartAxis* Items(int Index) const { return items_.at(static_cast<std::size_t>(Index)); }
  int IndexOf(const TChartAxis* Axis) const;
  // A new custom axis of the chart.
  TChartAxis& Add();
  // Frees the axis at Index (out of range: std::out_of_range).
  void Delete(int Index);
  void Clear();
  // As many axes as Source, each a copy of Source's.
  void Assign(const TChartCustomAxes& Source);

  void Append(TChartAxis* Axis) { items_.push_back(Axis); }
  void Remove(const TChartAxis* Axis);

 private:
  TCustomAxisPanel* chart_;
  std::vector<TChartAxis*> items_;
};

// May change the text of an axis label (Series null and ValueIndex -1 for
// a value label).
using TAxisOnGetLabel =
    std::function<void(TChartAxis* Sender, TChartSeries* Series, int ValueIndex, std::string& LabelText)>;
// May give the next value label (or Stop).
using TAxisOnGetNextLabel = std::function<void(TChartAxis* Sender, int LabelIndex, double& LabelValue, bool& Stop)>;

class TCustomAxisPanel : public TCustomDezPanelExtended, public TAxisPanelHooks {
 public:
  static constexpr int DefaultChart3DPercent = 15;

  explicit TCustomAxisPanel(TComponent* Owner = nullptr);
  ~TCustomAxisPanel() override;

  // ---- virtual operations, in slot order ----
  // Shrinks the chart rectangle for the walls and computes the 3D sizes.
  // Hook for the chart class: here the walls take no room, so only
  // CalcSize3D runs.
  virtual void AdjustRectForWalls();
  // GetAxisWallSize (a hook of TAxisPanelHooks): the wall behind an axis;
  // 0 here (the chart class draws walls).
  int GetAxisWallSize(const TChartAxis* Axis) const override;
  virtual void DoAfterDraw();
  virtual void DoBeforeDrawAxes();
  virtual void DoBeforeDrawChart();
  virtual void DoBeforeDrawSeries();
  // Hook for the chart class: the titles and legend, before the plot is
  // laid out (BeforeSeries) or over it. Nothing here.
  virtual void DrawTitlesAndLegend(bool BeforeSeries);
  // The plane at depth Z is seen from behind (False for the front view).
  virtual bool IsDepthFaceVisible(int Z) const;
  // A plain legend symbol in Rect with the canvas' brush and pen; a symbol
  // in the legend's own colour is outlined again without fill (white on a
  // black symbol) so that it shows.
  virtual void PaintLegendSymbol(const TRect& Rect);
  // Hook for the chart class: the walls. Nothing here.
  virtual void DrawWalls();
  // Reloads a series' values from its data source, unless the series is
  // being loaded from a stream: a source series through the series'
  // LoadFromSeries, a data-source component by its Refresh.
  virtual void RefreshSeriesData(TChartSeries* Series);
  // Hook for the chart class: the legend text of a point. Empty here.
  virtual std::string GetLegendText(TChartSeries& Series, int ValueIndex) const;
  // Hook for the chart class: whether no other series shows Colour (and,
  // with CheckBackground, it differs from the background). Every colour is
  // free here.
  virtual bool IsFreeSeriesColor(TColor Colour, bool CheckBackground, const TChartSeries* Series) const;
  // Hooks for the data sources: a component left the series' sources (a
  // source component that fed the series stops feeding it); whether a
  // component may feed the series (another series the series takes as a
  // source, or a source component available to this chart).
  virtual void DataSourceRemoved(TChartSeries* Series, TComponent* Component);
  virtual bool AcceptsDataSource(TChartSeries* Series, TComponent* Component) const;
  // Raises ChartException "Circular Series dependences are not allowed"
  // when Source is Dest or is fed from Dest, directly or through any source
  // of the series on the way. Nothing with no Source.
  void CheckSourceLoop(const TChartSeries* Dest, const TChartSeries* Source) const;
  // 1 without paging or series; else the page count along the first
  // series' position axes.
  virtual int CountPages() const;

  // ---- series list ----
  int SeriesCount() const { return static_cast<int>(seriesList_.size()); }
  // No range check beyond the vector's own.
  TChartSeries* Series(int Index) const { return seriesList_[static_cast<std::size_t>(Index)]; }
  const std::vector<TChartSeries*>& SeriesList() const { return seriesList_; }
  int IndexOfSeries(const TChartSeries* Series) const;
  // The series' ParentChart becomes this chart (it leaves its old chart);
  // returns the series.
  TChartSeries* AddSeries(TChartSeries* Series);
  // The same, and the chart owns the series from now on.
  TChartSeries* AddSeries(std::unique_ptr<TChartSeries> Series);
  // A new series of class T owned by the chart and added to it.
  template <class T, class... Args>
  T* CreateSeries(Args&&... args) {
    static_assert(std::is_base_of_v<TChartSeries, T>);
    auto series = std::make_unique<T>(Owner(), std::forward<Args>(args)...);
    T* raw = series.get();
    AddSeries(std::unique_ptr<TChartSeries>(std::move(series)));
    return raw;
  }
  // Nothing when listed already; else the parent link, AddedToChart, the
  // series appended, seAdd broadcast and a repaint.
  void InsertSeries(TChartSeries* Series);
  void RemoveSeries(TChartSeries* Series);
  // Nothing for a negative index; else seRemove broadcast, RemovedFromChart,
  // the series taken out of the list and a repaint.
  void RemoveSeriesAt(int Index);
  // Every listed series of the class (every series when IsOfClass is
  // empty) leaves the chart and is freed when the chart owns it.
  void FreeAllSeries(const std::function<bool(const TChartSeries&)>& IsOfClass = {});
  template <class T>
  void FreeAllSeriesOf() {
    FreeAllSeries([](const TChartSeries& S) { return dynamic_cast<const T*>(&S) != nullptr; });
  }
  // Whether the chart owns the series.
  bool OwnsSeries(const TChartSeries* Series) const;
  int CountActiveSeries() const;
  // The most points of an active series; 0 without one.
  int MaxActiveSeriesPoints() const;

  // ---- colours ----
  // The chart's palette colour Index modulo the palette's length; the
  // default colour table's while the chart has no palette.
  virtual TColor PaletteColor(int Index) const;
  // The chart's own palette; empty means the default colour table.
  const std::vector<TColor>& PaletteColors() const { return paletteColors_; }
  void SetPaletteColors(std::vector<TColor> Value) { paletteColors_ = std::move(Value); }
  // The number of the palette last applied; 0 at creation. Published by
  // the chart class.
  int ColorPaletteIndex() const { return colorPaletteIndex_; }
  void SetColorPaletteIndex(int Value) { colorPaletteIndex_ = Value; }
  // The first palette colour that is free; the last candidate when none is.
  TColor FreeSeriesColor(bool CheckBackground, const TChartSeries* Series) const;
  // Every series whose colour is the default takes a free palette colour.
  void AssignFreeColors();

  // ---- axes ----
  TChartAxis* BottomAxis() const { return standard_[0]; }
  TChartAxis* TopAxis() const { return standard_[1]; }
  TChartAxis* LeftAxis() const { return standard_[2]; }
  TChartAxis* RightAxis() const { return standard_[3]; }
  TChartAxis* DepthAxis() const { return standard_[4]; }
  TChartAxis* DepthTopAxis() const { return standard_[5]; }
  // The setters copy into the owned axes.
  void SetBottomAxis(const TChartAxis& Value) { standard_[0]->Assign(Value); }
  void SetTopAxis(const TChartAxis& Value) { standard_[1]->Assign(Value); }
  void SetLeftAxis(const TChartAxis& Value) { standard_[2]->Assign(Value); }
  void SetRightAxis(const TChartAxis& Value) { standard_[3]->Assign(Value); }
  void SetDepthAxis(const TChartAxis& Value) { standard_[4]->Assign(Value); }
  void SetDepthTopAxis(const TChartAxis& Value) { standard_[5]->Assign(Value); }
  const TChartAxes& Axes() const { return *allAxes_; }
  TChartAxes& Axes() { return *allAxes_; }
  TChartCustomAxes& CustomAxes() const { return *customAxes_; }
  void SetCustomAxes(const TChartCustomAxes& Value) { customAxes_->Assign(Value); }
  bool IsCustomAxesStored() const { return customAxes_->Count() > 0; }

  // The visibility LayoutAxes stored in the axis for this drawing.
  bool IsAxisVisible(const TChartAxis& Axis) const { return Axis.ShownNow(); }
  // AxisVisible, the axis' Visible, and View3D for a depth axis or
  // AxisHasSeries for the others.
  bool CalcIsAxisVisible(const TChartAxis& Axis) const;
  // The first active series in list order decides: one without axes hides
  // the axis, one using it shows it; with no active series at all the
  // axis shows.
  bool AxisHasSeries(const TChartAxis& Axis) const;
  bool NoActiveSeriesOnAxis(const TChartAxis& Axis) const;
  // The first series using the axis that is active (any, when no active
  // series uses it); null when none.
  TChartSeries* FirstSeriesOfAxis(const TChartAxis& Axis) const;
  // Among the same candidates the one with the most points (earliest on
  // ties); null when none.
  TChartSeries* LargestSeriesOfAxis(const TChartAxis& Axis) const;
  double SeriesMinX(const TChartAxis& Axis) const { return CalcSeriesMinMax(Axis, true, true); }
  double SeriesMaxX(const TChartAxis& Axis) const { return CalcSeriesMinMax(Axis, false, true); }
  double SeriesMinY(const TChartAxis& Axis) const { return CalcSeriesMinMax(Axis, true, false); }
  double SeriesMaxY(const TChartAxis& Axis) const { return CalcSeriesMinMax(Axis, false, false); }
  // The widest line of Text (split at LabelLineBreak) in the canvas font;
  // LineCount counts the lines, a final empty one not counted.
  int MultiLineTextWidth(const std::string& Text, int& LineCount) const;

  // ---- TAxisPanelHooks ----
  void AxisCreated(TChartAxis& Axis) override;
  void AxisDestroyed(TChartAxis& Axis) override;
  int AxisIndex(const TChartAxis& Axis) const override { return allAxes_->IndexOf(&Axis); }
  TChartAxis* StandardAxis(TStandardAxis Which) const override;
  double CalcSeriesMinMax(const TChartAxis& Axis, bool IsMinimum, bool IsHorizontal) const override;
  bool IsDateTimeAxis(const TChartAxis& Axis) const override;
  bool PointsFitLabels(const TChartAxis& Axis, int MaxLabels) const override;
  TAxisLabelStyle AutoLabelStyle(const TChartAxis& Axis) const override;
  bool SeriesSpanDepth() const override;
  bool HasActiveSeries() const override { return CountActiveSeries() > 0; }
  bool VisiblePointRange(const TChartAxis& Axis, int& First, int& Last) const override;
  bool PointLabelAt(const TChartAxis& Axis, TAxisLabelStyle Style, int Index, double& Value,
                    std::string& Text) const override;
  std::string LegendSeriesTitle(int Index, bool OnlyActive) const override;
  // The widest visible mark of the active series.
  int MaxSeriesMarkWidth() const override;
  // The widest point label of every series, active or not.
  int MaxSeriesLabelWidth() const override;
  bool HasGetAxisLabel() const override { return OnGetAxisLabel && getAxisLabelHeld_ == 0; }
  void GetAxisLabel(TChartAxis& Axis, TChartSeries* Series, int Index, std::string& Text) const override;
  void HoldGetAxisLabel(bool Hold) override { getAxisLabelHeld_ += Hold ? 1 : -1; }
  bool HasGetNextAxisLabel() const override { return static_cast<bool>(OnGetNextAxisLabel); }
  void GetNextAxisLabel(TChartAxis& Axis, int LabelIndex, double& LabelValue, bool& Stop) const override;
  bool AxisBehind() const override { return axisBehind_; }

  // ---- legend look-ups ----
  // The Index-th series shown in the legend (active ones only when
  // OnlyActive); null when there are fewer.
  TChartSeries* LegendSeries(int Index, bool OnlyActive) const;
  // The legend's colour, stored by the legend when it draws; clDefault
  // until then.
  TColor LegendColor() const { return legendColor_; }
  void SetLegendColor(TColor Value) { legendColor_ = Value; }
  // Hook for the legend: the pen legend symbols are outlined with, or none
  // to keep the series' pen. None here.
  virtual const TChartPen* LegendSymbolPen() const { return nullptr; }

  // ---- properties ----
  int Chart3DPercent() const { return chart3DPercent_; }
  // Outside 1..100 raises Exception "3D effect percent must be between 1
  // and 100"; the old value stays.
  void SetChart3DPercent(int Value);
  void SetAxisBehind(bool Value) { ChangeBoolean(axisBehind_, Value); }
  bool AxisVisible() const { return axisVisible_; }
  void SetAxisVisible(bool Value) { ChangeBoolean(axisVisible_, Value); }
  bool ClipPoints() const { return clipPoints_; }
  void SetClipPoints(bool Value) { ChangeBoolean(clipPoints_, Value); }
  bool View3DWalls() const { return view3DWalls_; }
  void SetView3DWalls(bool Value) { ChangeBoolean(view3DWalls_, Value); }
  int Page() const { return page_; }
  // Limited to 1..CountPages; a change repaints, broadcasts
  // TChartChangePage and fires OnPageChange.
  void SetPage(int Value);
  int MaxPointsPerPage() const { return maxPointsPerPage_; }
  // A negative value raises ChartException; the page follows when it is
  // beyond the new count.
  void SetMaxPointsPerPage(int Value);
  bool ScaleLastPage() const { return scaleLastPage_; }
  void SetScaleLastPage(bool Value) { ChangeBoolean(scaleLastPage_, Value); }
  // The pages of points along an axis.
  int AxisPageCount(const TChartAxis& Axis) const;
  TChartTools& Tools() const { return *tools_; }

  // ---- drawing state (rebuilt by every drawing) ----
  bool ReversedView() const { return reversedView_; }
  // The highest depth slot in use; the series raise it while they take
  // their slots.
  int LastDepthSlot() const { return lastDepthSlot_; }
  void SetLastDepthSlot(int Value) { lastDepthSlot_ = Value; }
  // Pixels of depth and of rise of one depth slot.
  int SeriesDepth() const { return seriesDepth_; }
  int SeriesRise() const { return seriesRise_; }

  // ---- steps of the drawing ----
  void DrawContents(const TRect& Rect) override;
  void CalcReversedView();
  void CalcSeriesZOrder();
  // FSeriesDepth, FSeriesRise and the total 3D depth and height.
  void CalcSize3D();
  void LayoutAxes();
  void CalcSeriesZPositions();
  void ApplySeriesMargins();
  // The series' margins and the offsets of one axis, and its widening.
  void ApplyAxisMargins(TChartAxis& Axis);
  void DrawAxes();
  void DrawAllSeries();
  // SlotMates: another active series has the same depth slot.
  void DrawSeries(TChartSeries& Series, bool SlotMates);
  void DrawPointAcross(TChartSeries& Series, int ValueIndex);
  // The marks of a series, clipped when the marks ask for it.
  void DrawSeriesMarks(TChartSeries& Series);
  // Clips to the chart rectangle (one pixel more at the bottom) through the
  // depth, when the panel allows clipping.
  void ClipToChart();
  void UnclipChart();

  // ---- the series' marks ----
  // The series' marks are shown / clipped to the chart; draws them.
  virtual bool SeriesMarksVisible(const TChartSeries& Series) const;
  virtual bool SeriesMarksClip(const TChartSeries& Series) const;
  virtual void DrawSeriesMarkTexts(TChartSeries& Series);

  // ---- notifications ----
  // The mouse left the panel: the tools are told.
  void MouseLeft() { NotifyTools(cteMouseLeave); }
  // The stage handler of every active tool.
  void NotifyTools(TChartToolEvent Stage);
  // Broadcasts a TDezSeriesEvent of that kind to the panel's listeners.
  void BroadcastSeriesEvent(TCustomChartSeries* Series, TDezSeriesEventKind Kind);
  template <class TEvent>
  void BroadcastPanelEvent() {
    TEvent event;
    BroadcastEvent(event);
  }

  // ---- events ----
  TAxisOnGetLabel OnGetAxisLabel;
  TAxisOnGetNextLabel OnGetNextAxisLabel;
  TNotifyEvent OnPageChange;
  TNotifyEvent OnBeforeDrawChart;
  TNotifyEvent OnBeforeDrawAxes;
  TNotifyEvent OnBeforeDrawSeries;

  // From another axis panel: its settings, axes and palette; then the
  // inherited settings.
  void Assign(const TPersistent& Source) override;

 private:
  bool SeriesOnAxisCounts(const TChartSeries& S, const TChartAxis& Axis, bool NoActive) const;
  bool IsPagedAxis(const TChartAxis& Axis) const;
  double PagedMinMax(const TChartAxis& Axis, bool IsMinimum) const;
  // The active series on the axis, in chart order.
  std::vector<TChartSeries*> ActiveSeriesOfAxis(const TChartAxis& Axis) const;
  // Series of the depth slot of S from S on: active, same EffectiveZOrder.
  bool InSlotOf(const TChartSeries& Member, const TChartSeries& S) const;
  void ReleaseAxisFromSeries(const TChartAxis& Axis);

  int chart3DPercent_ = DefaultChart3DPercent;
  bool axisBehind_ = true;
  bool axisVisible_ = true;
  bool clipPoints_ = true;
  bool view3DWalls_ = true;
  int page_ = 1;
  int maxPointsPerPage_ = 0;
  bool scaleLastPage_ = true;

  std::unique_ptr<TChartTools> tools_;
  std::vector<TChartSeries*> seriesList_;
  std::vector<std::unique_ptr<TChartSeries>> ownedSeries_;
  std::unique_ptr<TChartAxes> allAxes_;
  std::unique_ptr<TChartCustomAxes> customAxes_;
  TChartAxis* standard_[6] = {};

  int lastDepthSlot_ = 0;
  int seriesDepth_ = 0;
  int seriesRise_ = 0;
  bool reversedView_ = false;
  bool clipped_ = false;
  int getAxisLabelHeld_ = 0;
  TColor legendColor_ = clDefault;
  std::vector<TColor> paletteColors_;
  int colorPaletteIndex_ = 0;
};

}  // namespace plotvane
