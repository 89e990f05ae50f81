#pragma once
// TCustomAxisPanel: the chart panel that holds the series and the axes.
//
// For now it holds only what series need of their chart: the series list
// with joining and leaving, the series events, the palette and free
// colours, the data refresh and the four standard axes. The axes, the axis
// ranges, the drawing sequence, paging and 3D depth come with the full axis
// panel; the virtual operations marked "filled later" answer neutrally
// until then (no axes, every colour free).
//
// The series list does not own its series: whoever created a series frees
// it; a series that is freed leaves its chart first, and a chart that is
// freed first detaches the series it still holds.

#include <string>
#include <utility>
#include <vector>

#include "engine/panel_events.h"
#include "engine/panel_extended.h"

namespace plotvane {

class TChartAxis;
class TChartSeries;
class TCustomChartSeries;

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

class TCustomAxisPanel : public TCustomDezPanelExtended {
 public:
  explicit TCustomAxisPanel(TComponent* Owner = nullptr);
  ~TCustomAxisPanel() override;

  // ---- series list ----
  int SeriesCount() const { return static_cast<int>(seriesList_.size()); }
  // No range check beyond the vector's own.
  TChartSeries* Series(int Index) const { return seriesList_[static_cast<std::size_t>(Index)]; }
  const std::vector<TChartSeries*>& SeriesList() const { return seriesList_; }
  int IndexOfSeries(const TChartSeries* Series) const;
  // The series' ParentChart becomes this chart (it leaves its old chart);
  // returns the series.
  TChartSeries* AddSeries(TChartSeries* Series);
  // Nothing when listed already; else the parent link, AddedToChart, the
  // series appended, seAdd broadcast and a repaint.
  void InsertSeries(TChartSeries* Series);
  void RemoveSeries(TChartSeries* Series);
  // Nothing for a negative index; else seRemove broadcast, RemovedFromChart,
  // the series taken out of the list and a repaint.
  void RemoveSeriesAt(int Index);

  // ---- colours ----
  // The chart's palette colour Index modulo the palette's length; the
  // default colour table's while the chart has no palette.
  virtual TColor PaletteColor(int Index) const;
  // The chart's own palette; empty means the default colour table.
  const std::vector<TColor>& PaletteColors() const { return paletteColors_; }
  void SetPaletteColors(std::vector<TColor> Value) { paletteColors_ = std::move(Value); }
  // Every series whose colour is the default takes a free palette colour.
  void AssignFreeColors();
  // The number of the palette last applied; 0 at creation. Published by
  // the chart class.
  int ColorPaletteIndex() const { return colorPaletteIndex_; }
  void SetColorPaletteIndex(int Value) { colorPaletteIndex_ = Value; }
  // Filled later (the chart class): whether no other series shows Colour
  // (and, with CheckBackground, it differs from the background). Every
  // colour is free here.
  virtual bool IsFreeSeriesColor(TColor Colour, bool CheckBackground, const TChartSeries* Series) const;
  // The first palette colour that is free; the last candidate when none is.
  TColor FreeSeriesColor(bool CheckBackground, const TChartSeries* Series) const;

  // ---- data ----
  // Reloads a series' values from its data source, unless the series is
  // being loaded from a stream: a source series through the series'
  // LoadFromSeries, a data-source component by its Refresh.
  virtual void RefreshSeriesData(TChartSeries* Series);

  // ---- axes ----
  // Filled later (the axes): the standard axes; none here.
  virtual TChartAxis* BottomAxis() const { return nullptr; }
  virtual TChartAxis* TopAxis() const { return nullptr; }
  virtual TChartAxis* LeftAxis() const { return nullptr; }
  virtual TChartAxis* RightAxis() const { return nullptr; }
  // Filled later (the axes): whether an axis of this chart runs
  // horizontally (the axis' own Horizontal); here the bottom and top axes.
  virtual bool AxisIsHorizontal(const TChartAxis& Axis) const;

  // Filled later (the axes): the axis' value-to-pixel conversion and back,
  // its Inverted flag and its label text for a value. Here an axis maps
  // everything to pixel 0 and back to 0, is not inverted, and writes
  // values in the default axis format.
  virtual int AxisValueToPixel(const TChartAxis& Axis, double Value) const;
  virtual double AxisPixelToValue(const TChartAxis& Axis, int Pixel) const;
  virtual bool AxisInverted(const TChartAxis& Axis) const;
  // Filled later (the axes): the axis steps its date-time values by the
  // calendar (ExactDateTime on a date-time axis). Never here.
  virtual bool AxisCalendarSteps(const TChartAxis& Axis) const {
    (void)Axis;
    return false;
  }
  virtual std::string AxisFormatLabelValue(TChartAxis& Axis, double Value) const;
  // Filled later (the axis ranges): the smallest (IsMinimum) or largest
  // value of the series on the axis; 0 here.
  virtual double CalcSeriesMinMax(const TChartAxis& Axis, bool IsMinimum, bool IsHorizontal) const;

  // ---- drawing state of the series ----
  // Filled later (the drawing sequence): the view is turned so that points
  // and depth slots are drawn backwards. Never here.
  virtual bool ReversedView() const { return false; }
  // The highest depth slot in use; the series raise it while they take
  // their slots. The drawing sequence resets it before each drawing.
  int LastDepthSlot() const { return lastDepthSlot_; }
  void SetLastDepthSlot(int Value) { lastDepthSlot_ = Value; }
  // Filled later (3D sizes): pixels of depth of one depth slot; 0 here.
  virtual int SeriesDepth() const { return 0; }
  // Filled later (paging): points per page (0: no paging) and the page
  // shown.
  virtual int MaxPointsPerPage() const { return 0; }
  virtual int Page() const { return 1; }

  // ---- legend ----
  // The legend's colour, stored by the legend when it draws; clDefault
  // until then.
  TColor LegendColor() const { return legendColor_; }
  void SetLegendColor(TColor Value) { legendColor_ = Value; }
  // Filled later (the legend): the pen legend symbols are outlined with,
  // or none to keep the series' pen. None here.
  virtual const TChartPen* LegendSymbolPen() const { return nullptr; }
  // A plain legend symbol in Rect with the canvas' brush and pen; a symbol
  // in the legend's own colour is outlined again without fill (white on a
  // black symbol) so that it shows.
  virtual void PaintLegendSymbol(const TRect& Rect);
  // Filled later (the chart class): the legend text of a point. Empty here.
  virtual std::string GetLegendText(TChartSeries& Series, int ValueIndex) const;

  // ---- events ----
  // Broadcasts a TDezSeriesEvent of that kind to the panel's listeners.
  void BroadcastSeriesEvent(TCustomChartSeries* Series, TDezSeriesEventKind Kind);

 private:
  std::vector<TChartSeries*> seriesList_;
  int lastDepthSlot_ = 0;
  TColor legendColor_ = clDefault;
  std::vector<TColor> paletteColors_;
  int colorPaletteIndex_ = 0;
};

}  // namespace plotvane
