#pragma once
// What an axis asks of the panel that owns it: the axes list, the series on
// the axis and their ranges, labels and widths, the chart's label events and
// the wall sizes. The axis panel (TCustomAxisPanel) is these hooks; the
// answers here are the neutral ones (no series, no events, no walls) for an
// axis on a panel without series, so that it draws as an axis with no data.

#include <string>

#include "canvas/canvas_unit.h"

namespace plotvane {

class TChartAxis;
class TChartSeries;

enum TAxisLabelStyle : int { talAuto, talNone, talValue, talMark, talText };

// The engine's largest drawing coordinate: positions beyond it are clamped.
// Taken from the canvas's platform flag (0x3FFFFFF, or 0x7FFF without it).
inline int EngineMaxDrawCoordinate() { return LargestDrawingCoordinate(CanvasPlatformFlag()); }

// The six axes every chart has, by role.
enum TStandardAxis : int { saLeft, saTop, saRight, saBottom, saDepth, saDepthTop };

class TAxisPanelHooks {
 public:
  virtual ~TAxisPanelHooks() = default;

  // ---- the axes list ----
  // A new axis appends itself (last step of its construction); a custom
  // axis also becomes an item of the chart's custom axes.
  virtual void AxisCreated(TChartAxis& Axis) { (void)Axis; }
  // A dying axis: series that used it as their custom axis go back to the
  // bottom or left axis, and it leaves the axes list.
  virtual void AxisDestroyed(TChartAxis& Axis) { (void)Axis; }
  // The axis' index in the axes list, -1 when it is not listed.
  virtual int AxisIndex(const TChartAxis& Axis) const {
    (void)Axis;
    return -1;
  }
  // One of the six standard axes, or null.
  virtual TChartAxis* StandardAxis(TStandardAxis Which) const {
    (void)Which;
    return nullptr;
  }

  // ---- series on the axis ----
  // The automatic range end of the axis: the smallest (IsMinimum) or
  // largest value of the series on it (0 with none).
  virtual double CalcSeriesMinMax(const TChartAxis& Axis, bool IsMinimum, bool IsHorizontal) const {
    (void)Axis, (void)IsMinimum, (void)IsHorizontal;
    return 0;
  }
  // The date-time flag of the value list that the first active series on
  // the axis keeps for it; False without one.
  virtual bool IsDateTimeAxis(const TChartAxis& Axis) const {
    (void)Axis;
    return false;
  }
  // Some active series lying along the axis and using it has no more than
  // MaxLabels points.
  virtual bool PointsFitLabels(const TChartAxis& Axis, int MaxLabels) const {
    (void)Axis, (void)MaxLabels;
    return false;
  }
  // The automatic label style of a side axis: talNone without active series
  // on the axis, talText when one along it has a point label, else talValue.
  virtual TAxisLabelStyle AutoLabelStyle(const TChartAxis& Axis) const {
    (void)Axis;
    return talNone;
  }
  // Some active series has different largest and smallest Z values.
  virtual bool SeriesSpanDepth() const { return false; }
  // The chart has an active series.
  virtual bool HasActiveSeries() const { return false; }
  // The union of the visible point ranges of the active series on the
  // axis; False when no point is visible.
  virtual bool VisiblePointRange(const TChartAxis& Axis, int& First, int& Last) const {
    (void)Axis, (void)First, (void)Last;
    return false;
  }
  // The point label (talText) or mark text (talMark) at Index of the first
  // series on the axis that has a non-empty one there, with the point's
  // value along the axis (OnGetAxisLabel applied).
  virtual bool PointLabelAt(const TChartAxis& Axis, TAxisLabelStyle Style, int Index, double& Value,
                            std::string& Text) const {
    (void)Axis, (void)Style, (void)Index, (void)Value, (void)Text;
    return false;
  }
  // The title of the Index-th series shown in the legend (only active ones
  // counted when OnlyActive), as the legend writes it.
  virtual std::string LegendSeriesTitle(int Index, bool OnlyActive) const {
    (void)Index, (void)OnlyActive;
    return {};
  }
  // Widest mark text and widest point label of the active series.
  virtual int MaxSeriesMarkWidth() const { return 0; }
  virtual int MaxSeriesLabelWidth() const { return 0; }

  // ---- the chart's label events ----
  // OnGetAxisLabel: may change the text of a label (Series null and Index
  // -1 for a value label). Nothing happens while the event is held off.
  virtual bool HasGetAxisLabel() const { return false; }
  virtual void GetAxisLabel(TChartAxis& Axis, TChartSeries* Series, int Index, std::string& Text) const {
    (void)Axis, (void)Series, (void)Index, (void)Text;
  }
  // Holds OnGetAxisLabel off (True) or lets it act again (False).
  virtual void HoldGetAxisLabel(bool Hold) { (void)Hold; }
  // OnGetNextAxisLabel.
  virtual bool HasGetNextAxisLabel() const { return false; }
  virtual void GetNextAxisLabel(TChartAxis& Axis, int LabelIndex, double& LabelValue, bool& Stop) const {
    (void)Axis, (void)LabelIndex, (void)LabelValue, (void)Stop;
  }

  // ---- walls ----
  // The thickness of the wall drawn along the axis (none without walls).
  virtual int GetAxisWallSize(const TChartAxis* Axis) const {
    (void)Axis;
    return 0;
  }
  // Axes and grids are drawn behind the series (the back wall in 3D).
  virtual bool AxisBehind() const { return true; }
};

// The neutral answers, for an axis whose panel has none of its own.
TAxisPanelHooks& NeutralAxisHooks();

}  // namespace plotvane
