#pragma once
// The polar family, drawn inside the disc of the circled base: a polar
// series places each point by an angle (the X values, "Angle") and a
// radius (the Y values, "Radius", in units of the vertical axis), joins the
// points round the centre, can fill the sector between the centre and each
// segment, and marks the points with a pointer. The first active series of
// a class in a chart draws the disc background and, behind the values, the
// grid (spokes with angle labels, radius circles, radial axes); otherwise
// the last one draws the grid in front.
//
// TRadarSeries takes its angles from the point order (one spoke per point,
// labelled with the point labels) and draws its circles as a web;
// TPolarBarSeries draws each point as a line from the centre.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/chart_pen.h"
#include "canvas/dez_font.h"
#include "engine/series/pie/circled_series.h"
#include "engine/series/series_pointer.h"

namespace plotvane {

class TChartAxis;

using TPolarOnGetPointerStyle = std::function<TSeriesPointerStyle(TChartSeries* Sender, int ValueIndex)>;

class TCustomPolarSeries : public TCircledSeries {
 public:
  PV_SERIES_CLASS(TCustomPolarSeries)
  explicit TCustomPolarSeries(TComponent* Owner = nullptr);
  ~TCustomPolarSeries() override;

  // ---- properties ----
  // The spoke step in degrees: the horizontal axis' Increment, 10 when that
  // is 0 or there is no chart. Writing sets the axis' Increment.
  double AngleIncrement() const;
  void SetAngleIncrement(double Value);
  TChartValueList& AngleValues() const { return XValues(); }
  void SetAngleValues(const TChartValueList& Value) { SetXValues(Value); }
  TChartValueList& RadiusValues() const { return YValues(); }
  void SetRadiusValues(const TChartValueList& Value) { SetYValues(Value); }
  // The vertical axis' Increment (0 without a chart).
  double RadiusIncrement() const;
  void SetRadiusIncrement(double Value);
  bool CircleLabels() const { return circleLabels_; }
  void SetCircleLabels(bool Value) { ChangeValue(circleLabels_, Value); }
  TDezFont& CircleLabelsFont() const { return *circleLabelsFont_; }
  void SetCircleLabelsFont(const TDezFont& Value) { circleLabelsFont_->Assign(Value); }
  bool CircleLabelsInside() const { return circleLabelsInside_; }
  void SetCircleLabelsInside(bool Value) { ChangeValue(circleLabelsInside_, Value); }
  bool CircleLabelsRotated() const { return circleLabelsRotated_; }
  void SetCircleLabelsRotated(bool Value) { ChangeValue(circleLabelsRotated_, Value); }
  TChartPen& CirclePen() const { return *circlePen_; }
  void SetCirclePen(const TChartPen& Value) { circlePen_->Assign(Value); }
  bool ClockWiseLabels() const { return clockWiseLabels_; }
  void SetClockWiseLabels(bool Value) { ChangeValue(clockWiseLabels_, Value); }
  bool CloseCircle() const { return closeCircle_; }
  void SetCloseCircle(bool Value) { ChangeValue(closeCircle_, Value); }
  int LabelsMargin() const { return labelsMargin_; }
  void SetLabelsMargin(int Value) { ChangeValue(labelsMargin_, Value); }
  TSeriesPointer& Pointer() const { return *pointer_; }
  void SetPointer(const TSeriesPointer& Value) { pointer_->Assign(Value); }
  TDezTransparency Transparency() const { return transparency_; }
  void SetTransparency(TDezTransparency Value) { ChangeValue(transparency_, Value); }
  TPolarOnGetPointerStyle OnGetPointerStyle;

  // ---- drawing state ----
  // 0 for polar and polar bar series; a radar's number of spokes.
  int SpokeCount() const { return spokeCount_; }
  int LastPointX() const { return lastPointX_; }
  int LastPointY() const { return lastPointY_; }

  // ---- operations ----
  void SetParentChart(TCustomAxisPanel* Value) override;
  // Leaving the chart, or no longer drawing in it, gives the chart's axes
  // back what the family wrote on them to draw (see WriteAxisSetting).
  void SetActive(bool Value) override;
  void RemovedFromChart() override;
  void DoBeforeDrawValues() override;
  void DoAfterDrawValues() override;
  void DrawVisibleValues() override;
  void DrawValue(int ValueIndex) override;
  void DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) override;
  void PaintLegendShape(int ValueIndex, const TRect& Rect) override;
  // With a clear brush the pen takes the colour too.
  void SetSeriesColor(TColor Value) override;
  int XScreenPos(int ValueIndex) const override;
  int YScreenPos(int ValueIndex) const override;
  int PointIndexAt(int X, int Y) const override;
  bool DrawForward() const override { return true; }
  void DrawCircleBackground() override;
  void Assign(const TPersistent& Source) override;

  // Introduced here, in slot order.
  // The text of the angle label at spoke Index, angle Angle (degrees).
  virtual std::string FormatAngleLabel(int Index, double Angle) const;
  // Joins the last point to (X, Y), filling the sector toward the centre.
  virtual void DrawPolarSegment(int ValueIndex, int X, int Y);

  // The pixel of a radius value at Angle (degrees), on the full-scale
  // radii RX, RY of the vertical axis' range: the centre for a value at or
  // below the range's start, an empty range, or (logarithmic) a value or
  // minimum at or below 0. A value beyond the range's end lies on its
  // spoke, no farther out than the device takes.
  TPoint ValueToPolarPoint(double Angle, double Value, int RX, int RY) const;
  // A visible point lies beyond the far end of the radius axis.
  bool AnyPointBeyondRange() const;
  // The grid and background are drawn behind the values: the chart's
  // AxisBehind, turned round when a perspective view sees the back face.
  bool GridBehindValues() const;

  // Editor and gallery support (nothing in this system calls these).
  void ListGalleryStyles(const TGalleryStyleAdder& Adder) const override;
  void ApplyGalleryStyle(int Index) override;
  void PrepareForGallery(bool Enabled) override;
  void AddRandomValues(int Count, bool OnlyMain) override;

 protected:
  void SetSpokeCount(int Value) { spokeCount_ = Value; }
  // Sample values only.
  RandomGenerator& SampleRandom() { return random_; }
  // The canvas pen for point ValueIndex (-1: the series), or clear.
  void ApplyPolarPen(int ValueIndex);
  // The outer circle or web of radii RX, RY at depth Z.
  void DrawPolarCircle(int RX, int RY, int Z);
  // Fills the triangle A, B, centre with the canvas brush, pen clear.
  void FillCentreTriangle(const TPoint& A, const TPoint& B, int Z);
  void FillSegmentSector(int ValueIndex, const TPoint& From, const TPoint& To);
  void DrawPolarBackground();
  void DrawPolarGrid();
  void DrawAngleGrid();
  void DrawRadiusGrid();
  void DrawRadialAxes();
  void DrawCircleLabel(int Index, double Angle);
  // True when this series is the first active series of its class in the
  // chart's list (it draws the background).
  bool IsFirstOfClass() const;
  // True when an active series after this one is of its class.
  bool HasLaterOfClass() const;
  // The radii of radius value V on the axis' range.
  void ValueToRadii(double V, int& RX, int& RY) const;

  // The series' vertical axis (radii) and horizontal axis (angles); none
  // without a chart.
  TChartAxis* RadiusAxis() const;
  TChartAxis* AngleAxis() const;

  // A chart axis setting the family writes to draw: a radar's spoke step,
  // the right axis' direction, a radial axis' scale.
  enum class TAxisSetting { Increment, Inverted, Logarithmic };
  // Writes Value into the setting and keeps the value the chart had
  // without the family (the one before the first write, or one that
  // someone else set since), for GiveAxesBack.
  void WriteAxisSetting(TChartAxis& Axis, TAxisSetting Setting, double Value);
  // When this series keeps the written settings: another active series
  // of the family in the chart takes them over, or, when there is none,
  // every setting still as written gets its value back.
  void GiveAxesBack();

 private:
  struct TAxisChange {
    TChartAxis* Axis;
    TAxisSetting Setting;
    double Before;
    double Written;
  };
  // The series of the chart that keeps the written settings; this one
  // when none does.
  TCustomPolarSeries& AxisChangesKeeper();
  static double ReadAxisSetting(const TChartAxis& Axis, TAxisSetting Setting);
  static void SetAxisSetting(TChartAxis& Axis, TAxisSetting Setting, double Value);

  TPoint PointOf(int ValueIndex) const;

  std::unique_ptr<TSeriesPointer> pointer_;
  std::unique_ptr<TDezFont> circleLabelsFont_;
  std::unique_ptr<TChartPen> circlePen_;
  bool circleLabels_ = false;
  bool circleLabelsInside_ = false;
  bool circleLabelsRotated_ = false;
  bool clockWiseLabels_ = false;
  bool closeCircle_ = true;
  int labelsMargin_ = 3;
  TDezTransparency transparency_ = 0;
  int spokeCount_ = 0;
  int lastPointX_ = 0;
  int lastPointY_ = 0;
  RandomGenerator random_;
  // The corners of a web, kept from circle to circle.
  std::vector<TPoint> webPoints_;
  // Kept by one series of the chart at a time.
  std::vector<TAxisChange> axisChanges_;
};

class TPolarSeries : public TCustomPolarSeries {
 public:
  PV_SERIES_CLASS(TPolarSeries)
  explicit TPolarSeries(TComponent* Owner = nullptr) : TCustomPolarSeries(Owner) {}
};

class TRadarSeries : public TCustomPolarSeries {
 public:
  PV_SERIES_CLASS(TRadarSeries)
  explicit TRadarSeries(TComponent* Owner = nullptr) : TCustomPolarSeries(Owner) {}

  // Rotation 90 (angle 0 up), one spoke per point of the longest active
  // series, and that step as the horizontal axis' Increment.
  void PrepareToDraw() override;
  // The spoke of point Index (mirrored with ClockWiseLabels).
  double XValueAt(int Index) const override;
  // The point's label, or its (mirrored) index.
  std::string FormatAngleLabel(int Index, double Angle) const override;
  void AddRandomValues(int Count, bool OnlyMain) override;
  void PrepareForGallery(bool Enabled) override;
  int DefaultSampleCount() const override { return 5; }
};

class TPolarBarSeries : public TPolarSeries {
 public:
  PV_SERIES_CLASS(TPolarBarSeries)
  explicit TPolarBarSeries(TComponent* Owner = nullptr) : TPolarSeries(Owner) {}
  // A line from the centre to the point; nothing for a null point.
  void DrawPolarSegment(int ValueIndex, int X, int Y) override;
};

}  // namespace plotvane
