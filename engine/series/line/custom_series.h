#pragma once
// The series that connect their points: TCustomSeries, the base of the
// line, point and area series. One per-point painter draws, from the
// previous point to the current one, a flat line or stairs in 2D, a band of
// the series' depth in 3D (optionally with a front face), the filled area
// below it, and the pointers on top. Several series of one family stack;
// a drop shadow and an outline pass can run before the normal drawing.
//
// All of them are vertical series: their values run along the vertical
// axis.

#include <functional>
#include <memory>
#include <vector>

#include "canvas/gradient.h"
#include "canvas/shadow.h"
#include "engine/series/series_data.h"
#include "engine/series/series_pointer.h"

namespace plotvane {

class TChartHiddenPen;

enum TCustomSeriesStack : int { cssNone, cssOverlap, cssStack, cssStack100 };
enum TMultiArea : int { maNone, maStacked, maStacked100 };

class TCustomSeries;
using TSeriesClickPointerEvent = std::function<void(TCustomSeries* Sender, int ValueIndex, int X, int Y)>;
using TOnGetPointerStyle = std::function<TSeriesPointerStyle(TChartSeries* Sender, int ValueIndex)>;

// The series that join points with lines; adds nothing of its own.
class TCustomLineSeries : public TChartSeries {
 public:
  PV_SERIES_CLASS(TCustomLineSeries)
  explicit TCustomLineSeries(TComponent* Owner = nullptr) : TChartSeries(Owner) {}
};

class TCustomSeries : public TCustomLineSeries {
 public:
  PV_SERIES_CLASS(TCustomSeries)
  explicit TCustomSeries(TComponent* Owner = nullptr);
  ~TCustomSeries() override;

  // ---- properties ----
  TChartBrush& AreaChartBrush() const { return *areaChartBrush_; }
  void SetAreaChartBrush(const TChartBrush& Value);
  TBrushStyle AreaBrush() const;
  void SetAreaBrush(TBrushStyle Value);
  TColor AreaColor() const { return areaColor_; }
  void SetAreaColor(TColor Value) { ChangeValue(areaColor_, Value); }
  TChartPen& AreaLinesPen() const { return *areaLinesPen_; }
  void SetAreaLinesPen(const TChartPen& Value);
  bool ClickableLine() const { return clickableLine_; }
  void SetClickableLine(bool Value) { ChangeValue(clickableLine_, Value); }
  bool ColorEachLine() const { return colorEachLine_; }
  void SetColorEachLine(bool Value) { ChangeValue(colorEachLine_, Value); }
  bool Dark3D() const { return dark3D_; }
  void SetDark3D(bool Value) { ChangeValue(dark3D_, Value); }
  bool DrawArea() const { return drawArea_; }
  void SetDrawArea(bool Value) { ChangeValue(drawArea_, Value); }
  bool ShowsLine() const { return showsLine_; }
  void SetShowsLine(bool Value) { ChangeValue(showsLine_, Value); }
  bool InvertedStairs() const { return invertedStairs_; }
  void SetInvertedStairs(bool Value) { ChangeValue(invertedStairs_, Value); }
  int LineHeight() const { return lineHeight_; }
  void SetLineHeight(int Value) { ChangeValue(lineHeight_, Value); }
  TChartHiddenPen& OutLine() const { return *outLine_; }
  void SetOutLine(const TChartPen& Value);
  TSeriesPointer& Pointer() const { return *pointer_; }
  void SetPointer(const TSeriesPointer& Value);
  TDezShadow& Shadow() const { return *shadow_; }
  void SetShadow(const TDezShadow& Value);
  TCustomSeriesStack Stacked() const { return stacked_; }
  // Stores, then gives the value to every series of the chart whose class
  // is this series' class or one of its ancestors.
  void SetStacked(TCustomSeriesStack Value);
  bool Stairs() const { return stairs_; }
  void SetStairs(bool Value) { ChangeValue(stairs_, Value); }
  TDezTransparency Transparency() const { return GetTransparency(); }
  TDezGradient& Gradient() const { return *gradient_; }
  void SetGradient(const TDezGradient& Value);
  // The series element's pen and the style of its brush.
  TChartPen& LinePen() const { return Pen(); }
  void SetLinePen(const TChartPen& Value) { SetPen(Value); }
  TBrushStyle LineBrush() const { return Brush().Style(); }
  void SetLineBrush(TBrushStyle Value);

  TSeriesClickPointerEvent OnClickPointer;
  TOnGetPointerStyle OnGetPointerStyle;

  // ---- drawing state ----
  int OriginPixel() const { return originPixel_; }
  int PrevOriginPixel() const { return prevOriginPixel_; }
  int PrevX() const { return prevX_; }
  int PrevY() const { return prevY_; }
  TColor PrevColor() const { return prevColor_; }
  double DarkSlope() const { return darkSlope_; }

  // ---- operations, in slot order ----
  std::string GetEditorFormName() const override { return "TCustomSeriesEditor"; }
  void SetParentChart(TCustomAxisPanel* Value) override;
  void ExtraHorizMargins(int& Left, int& Right) const override;
  void ExtraVertMargins(int& Top, int& Bottom) const override;
  void CalcZOrder() override;
  void DrawVisibleValues() override;
  void PaintLegendShape(int ValueIndex, const TRect& Rect) override;
  void DrawPointMark(int ValueIndex, const std::string& Text, TSeriesMarkPosition* Position) override;
  void DrawValue(int ValueIndex) override;
  double GetMaxX() const override { return TChartSeries::GetMaxX(); }
  double GetMaxY() const override;
  double GetMinX() const override { return TChartSeries::GetMinX(); }
  double GetMinY() const override;
  int XScreenPos(int ValueIndex) const override { return TChartSeries::XScreenPos(ValueIndex); }
  int YScreenPos(int ValueIndex) const override;
  int PointIndexAt(int X, int Y) const override;
  virtual int GetMarkDistance() const;
  virtual bool PointerContains(int ValueIndex, int X, int Y) const;
  virtual TDezGradient& GetGradient() const { return *gradient_; }
  virtual TDezTransparency GetTransparency() const { return transparency_; }
  virtual void SetTransparency(TDezTransparency Value) { ChangeValue(transparency_, Value); }
  // Called before a pointer hit test; nothing here.
  virtual void PreparePointer(int ValueIndex) const { (void)ValueIndex; }
  virtual int GetOriginPos(int ValueIndex) const;
  virtual void DrawPointerAt(int X, int Y, int ValueIndex, TColor Colour);

  void PrepareToDraw() override;
  void DoBeforeDrawValues() override;
  void DoAfterDrawValues() override;
  void NotifyLinkedSeries(TLinkedSeriesChange Kind, int Index) override;

  // ---- helpers ----
  // OnGetPointerStyle when assigned, else Pointer.Style.
  TSeriesPointerStyle PointerStyleOf(int ValueIndex);
  // Colour when ColorEachPoint is on or AreaColor is clDefault; else
  // AreaColor.
  TColor AreaColorOf(TColor Colour) const;
  // The canvas pen (and in 3D the brush) for a line in Colour.
  void PrepareLinePen(TCanvas3D& Canvas, TColor Colour);
  // A hatch style by N mod 6.
  static TBrushStyle PatternForIndex(int N);
  // A pointer as a legend symbol, centred in R; also used by the polar
  // series.
  static void DrawLegendPointer(TSeriesPointer& Pointer, TColor Colour, const TRect& R, bool WithLine);

  // The sum of the stacking values at Index of the active series of this
  // family that have the point, up to this series (or all of them with
  // All); only values of the sign of this series' value at Index.
  double StackSum(int Index, bool All) const;
  // The pixel of Value stacked on the series before this one at Index.
  int StackedPixel(int Index, double Value) const;
  // The pixel of the value between point N and point Current at the
  // horizontal value V, interpolated along the plotted (stacked) values.
  int InterpolateValuePixel(int N, int Current, double V) const;

  void Assign(const TPersistent& Source) override;

 protected:
  void SetShowsLineDefault(bool Value) { showsLine_ = Value; }
  void SetDrawAreaDefault(bool Value) { drawArea_ = Value; }
  void SetClickableLineDefault(bool Value) { clickableLine_ = Value; }
  // The line between points for the legend: a rectangle or a centre line.
  void DrawLegendLine(TColor Colour, const TRect& R, bool AsRectangle);
  TChartAxis* ValueAxis() const { return VertAxisObject(); }

 private:
  friend class TSeriesPassGuard;
  void ResetDrawingState();
  void DrawAllPoints();
  void DrawSegment(int ValueIndex, int X, int Y, TColor Colour, bool IsLast, bool WithPointers);
  // Solid 2D lines of one colour that join end to start are drawn as one
  // polyline: one stroke instead of one per point. Anything else the series
  // draws flushes the run first, so the order of what shows is kept.
  bool JoinsLineRuns(const TCanvas3D& Canvas) const;
  void FlushLineRun();
  void DrawSegmentPointers(int ValueIndex, int X, int Y, TColor Colour, bool IsLast, bool WithPointers);
  void FillAreaSegment(int X, int Y, TColor AreaColour, bool IsLast);
  // The value plotted at Index: stacked, or in percent of the stack.
  double PlottedValue(int Index) const;
  // The pixel of a plotted value (the stacking rules at the axis end).
  int PlottedPixel(double Value) const;
  // Sums below each point and stack totals, built once per drawing.
  struct TStackCache {
    std::vector<double> Below;     // the sum of the earlier series
    std::vector<double> Total;     // the sum of all series (stack 100)
    bool Valid = false;
  };
  const TStackCache& Stack() const;
  void CloseStackCache();
  bool SegmentHit(int ValueIndex, const TPoint& P) const;

  std::unique_ptr<TChartBrush> areaChartBrush_;
  TColor areaColor_ = clDefault;
  std::unique_ptr<TChartPen> areaLinesPen_;
  bool clickableLine_ = true;
  bool colorEachLine_ = true;
  bool dark3D_ = true;
  bool drawArea_ = false;
  bool showsLine_ = false;
  bool invertedStairs_ = false;
  int lineHeight_ = 0;
  std::unique_ptr<TChartHiddenPen> outLine_;
  std::unique_ptr<TSeriesPointer> pointer_;
  std::unique_ptr<TDezShadow> shadow_;
  TCustomSeriesStack stacked_ = cssNone;
  bool stairs_ = false;
  TDezTransparency transparency_ = 0;
  std::unique_ptr<TDezGradient> gradient_;

  int originPixel_ = 0;
  int prevOriginPixel_ = 0;
  int prevX_ = 0;
  int prevY_ = 0;
  int prevIndex_ = -1;
  TColor prevColor_ = clNone;
  double darkSlope_ = 0;

  std::vector<TPoint> lineRun_;
  TColor lineRunColor_ = clNone;
  mutable TStackCache stack_;
  bool stackCacheOpen_ = false;
};

}  // namespace plotvane
