#pragma once
// TSeriesPointer: the marker drawn at the points of line, point, area,
// polar and radar series, and the base of the marks' callout. A rectangle,
// circle, triangle, cross, diamond or dot of a half width and half height
// around the point's pixel: flat in 2D; in 3D a solid spanning the series'
// depth or a flat shape at its front depth. It also widens the axis margins
// so that markers at the ends of an axis are not cut off.

#include <memory>

#include "canvas/DezCanvas.h"
#include "engine/panel/custom_shape.h"

namespace plotvane {

class TChartSeries;

enum TSeriesPointerStyle : int {
  psRectangle,
  psCircle,
  psTriangle,
  psDownTriangle,
  psCross,
  psDiagCross,
  psStar,
  psDiamond,
  psSmallDot,
  psNothing,
  psLeftTriangle,
  psRightTriangle,
};

class TSeriesPointer : public TDezCustomShapeBrushPen {
 public:
  // With a series, the pointer draws on the series' chart and reads its
  // depths; without one it draws at depth 0.
  explicit TSeriesPointer(TChartSeries* Series);
  ~TSeriesPointer() override;

  bool Dark3D() const { return dark3D_; }
  void SetDark3D(bool Value) { ChangeBool(dark3D_, Value); }
  bool Draw3D() const { return draw3D_; }
  void SetDraw3D(bool Value) { ChangeBool(draw3D_, Value); }
  TDezGradient& Gradient() const { return *gradient_; }
  void SetGradient(const TDezGradient& Value) { gradient_->Assign(Value); }
  int HorizSize() const { return horizSize_; }
  // A size of 0 or below raises ChartException and keeps the old size.
  void SetHorizSize(int Value);
  int VertSize() const { return vertSize_; }
  void SetVertSize(int Value);
  bool InflateMargins() const { return inflateMargins_; }
  void SetInflateMargins(bool Value) { ChangeBool(inflateMargins_, Value); }
  TSeriesPointerStyle Style() const { return style_; }
  void SetStyle(TSeriesPointerStyle Value);
  TDezTransparency Transparency() const { return transparency_; }
  void SetTransparency(TDezTransparency Value) { ChangeInt(transparency_, Value); }
  // False: the gradient's end colour follows the point colour.
  bool KeepGradientColors() const { return keepGradientColors_; }
  TChartSeries* Series() const { return series_; }

  // Raises ChartException "Pointer size must be greater than zero" for a
  // value of 0 or below.
  static void ValidateSize(int Value);

  // Visible and InflateMargins: each side at least the half size + 1.
  void AddHorizMargins(int& Left, int& Right) const;
  void AddVertMargins(int& Top, int& Bottom) const;

  // Pen and brush of Canvas for a point of colour Colour (clDefault in the
  // pen or brush colour means the point colour).
  void ApplyToCanvas(TCanvas3D& Canvas, TColor Colour) const;
  // ApplyToCanvas on the chart canvas with the pointer's own brush colour.
  void ApplyOwnColor() const;
  void DrawAt(const TPoint& P) { DrawStyleAt(P.X, P.Y, style_, Brush().Color()); }
  // DrawPointer on the chart canvas, in 3D when the chart is.
  void DrawStyleAt(int X, int Y, TSeriesPointerStyle Style, TColor Colour);
  // One marker; the caller has set the canvas pen and brush.
  void DrawPointer(TCanvas3D& Canvas, bool Is3D, int X, int Y, int HorizSize, int VertSize, TColor Colour,
                   TSeriesPointerStyle Style);

  // Dark3D, Draw3D, Gradient, HorizSize, InflateMargins, Style,
  // Transparency, VertSize; then brush, pen and Visible.
  void Assign(const TPersistent& Source) override;

 protected:
  void SetKeepGradientColors(bool Value) { keepGradientColors_ = Value; }
  // The owning series' front, middle and back depths (0 without series).
  void Depths(int& Front, int& Middle, int& Back) const;

 private:
  void FillPointerGradient(TCanvas3D& Canvas, bool Is3D, int L, int T, int R, int B, int X, int Y, TColor Colour,
                           TSeriesPointerStyle Style);

  bool dark3D_ = true;
  bool draw3D_ = true;
  std::unique_ptr<TDezGradient> gradient_;
  int horizSize_ = 4;
  bool inflateMargins_ = true;
  TChartSeries* series_;
  TSeriesPointerStyle style_ = psRectangle;
  TDezTransparency transparency_ = 0;
  int vertSize_ = 4;
  bool keepGradientColors_ = false;
};

}  // namespace plotvane
