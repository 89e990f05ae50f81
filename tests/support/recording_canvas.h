#pragma once
// A 3D canvas for tests that draws nothing and records every call of the
// canvas contract: its name, its arguments, and the pen, brush, font, clip
// and background state at the time of the call. Engine geometry is tested
// on it without fonts or pixels.
//
// Text metrics are fixed so that layouts are predictable:
//   character width  = max(1, (|Font.Height| + 1) / 2) pixels per code point
//   text height      = |Font.Height| + 2 pixels (one line)
//   (8 points: Height -11, so 6 pixels per character and 13 pixels high)
// plus, as on every canvas, the current chart font's shadow size.
//
// The projection is the raster canvas's own (TProjection): flat in 2D,
// oblique (orthogonal) or rotated with tilt, perspective and zoom in 3D,
// set up by BeginDraw and CalcProjection. BeginDraw returns its rectangle unchanged
// (the canvas is not buffered) and never attaches the given TCanvas: the
// recorded pen, brush and font are the canvas's own.
//
// A TCanvas attached with AttachCanvas lends its pen, brush, font and
// device context: the contract's own operations (pens, brushes, fonts,
// clips, blends) then reach real pixels, while the drawing operations are
// still only recorded.
//
// Recorded arguments: numbers in the order of the call (Booleans as 0/1,
// colours as their values); point arrays and TPoint arguments in Points;
// text in Text. Measuring (TextWidth, TextHeight) is not recorded.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas/DezCanvas.h"
#include "canvas/projection.h"

namespace plotvane::testing {

struct TPenState {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  // The device pen set by ApplyPenColor for chart pens (wide, dotted), if any.
  std::optional<platform::gdi::ExtPen> DevicePen;
  // Draws anything at all (style not psClear, or a device pen).
  bool Visible() const { return Style != psClear || (DevicePen && DevicePen->Style != platform::gdi::PenLineStyle::Null); }
};

struct TBrushState {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  bool HasPattern = false;
};

struct TFontState {
  std::string Name;
  int Size = 0;
  int Height = 0;
  TColor Color = clBlack;
  TFontStyles Style;
  int InterCharSize = 0;  // of the current chart font, 0 without one
};

struct TRecordedCall {
  std::string Name;
  std::vector<double> Args;
  std::vector<TPoint> Points;
  std::string Text;

  TPenState Pen;
  TBrushState Brush;
  TFontState Font;
  int ClipDepth = 0;               // clips in force (ClipTo... minus RemoveClip)
  std::optional<TRect> ClipBox;    // bounds of the clips in force, none without clip
  TColor BackgroundColor = clWhite;
  int BackgroundMode = cbmTransparent;
  int TextAlign = 0;
  int Transparency = 0;            // of the blend begun last

  // Argument i as an int (0 when missing).
  int Arg(std::size_t i) const { return i < Args.size() ? static_cast<int>(Args[i]) : 0; }
  double ArgD(std::size_t i) const { return i < Args.size() ? Args[i] : 0.0; }
  // "Name(arg, arg, ...) [points] "text"" for messages.
  std::string ToString() const;
};

class TRecordingCanvas : public TCanvas3D {
 public:
  TRecordingCanvas();

  // ---- queries ----
  const std::vector<TRecordedCall>& Calls() const { return calls_; }
  std::vector<TRecordedCall> CallsNamed(std::string_view Name) const;
  int Count(std::string_view Name) const;
  // The last call (of that name), or null.
  const TRecordedCall* Last(std::string_view Name = {}) const;
  // The names of all calls in order.
  std::vector<std::string> Names() const;
  // One line per call.
  std::string Dump() const;
  void Clear() { calls_.clear(); }

  // The fixed metrics.
  static int CharWidth(const TFont& Font);
  static int LineHeight(const TFont& Font);
  static int Utf8Length(std::string_view Text);

  // Pixels set with SetPixel/SetPixel3D; others read as white.
  TColor StoredPixel(int X, int Y) const;

  // ---- TDezCanvas ----
  TColor GetBackgroundColor() const override { return backgroundColor_; }
  int GetBackgroundMode() const override { return backgroundMode_; }
  platform::gdi::DeviceContext* GetHandle() const override;
  bool GetMonochrome() const override { return monochrome_; }
  TColor GetPixel(int X, int Y) const override { return StoredPixel(X, Y); }
  bool RendersFull3D() const override { return false; }
  int GetTextAlign() const override { return textAlign_; }
  bool GetBuffered() const override { return buffered_; }
  void SetBackgroundColor(TColor Color) override { backgroundColor_ = Color; }
  void SetBackgroundMode(int Mode) override { backgroundMode_ = Mode; }
  void SetMonochrome(bool Value) override { monochrome_ = Value; }
  void SetPixel(int X, int Y, TColor Color) override;
  void SetTextAlign(int Flags) override { textAlign_ = Flags; }
  void SetBuffered(bool Value) override { buffered_ = Value; }
  void ApplyPenColor(const TPen& Pen, TColor Color) override;
  std::unique_ptr<TDezBlend> BeginBlend(const TRect& Rect, int Transparency) override;
  void EndBlend(std::unique_ptr<TDezBlend> Blend) override;
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void DonutSlice(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle, double EndAngle,
                  double HolePercent) override;
  void DrawGraphic(int X, int Y, const TGraphic* Graphic) override;
  void Ellipse(int X0, int Y0, int X1, int Y1) override;
  void FillRect(const TRect& Rect) override;
  void DrawFrame3D(TRect& Rect, TColor TopColor, TColor BottomColor, int Width) override;
  void LineTo(int X, int Y) override;
  void MoveTo(int X, int Y) override;
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Rectangle(int X0, int Y0, int X1, int Y1) override;
  void RoundRect(int X0, int Y0, int X1, int Y1, int CornerWidth, int CornerHeight) override;
  void StretchDrawGraphic(const TRect& Rect, const TGraphic* Graphic) override;
  void TextOut(int X, int Y, const std::string& Text) override;
  int TextWidth(const std::string& Text) override;
  int TextHeight(const std::string& Text) override;
  void ClipToRect(const TRect& Rect) override;
  void ClipToRoundRect(const TRect& Rect, int CornerSize) override;
  void ClipToEllipse(const TRect& Rect, bool Exclusive) override;
  void ClipToPolygon(std::span<const TPoint> Points, int NumPoints) override;
  void HorizontalLine(int X0, int X1, int Y) override;
  void VerticalLine(int X, int Y0, int Y1) override;
  void FillBackground(const TRect& Rect) override;
  void FillGradient(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                    int Balance) override;
  void Invalidate() override;
  void DrawLine(int X0, int Y0, int X1, int Y1) override;
  void Polyline(std::span<const TPoint> Points) override;
  void Polygon(std::span<const TPoint> Points) override;
  void RotatedTextOut(int X, int Y, const std::string& Text, double Angle) override;
  void RemoveClip() override;

  // ---- TCanvas3D ----
  TColor GetPixel3D(int X, int Y, int Z) const override;
  bool DrawsText3D() const override { return false; }
  void SetPixel3D(int X, int Y, int Z, TColor Color) override;
  void UnprojectPoint(int& X, int& Y, int Z) const override;
  TPoint ProjectPoint(int X, int Y, int Z) const override;
  TRect BeginDraw(TCanvas* Canvas, TView3DOptions* Options, TColor PanelColor, bool Is3D,
                  const TRect& Rect) override;
  void CalcProjection(int MaxDepth, const TRect& Bounds, const TRect& ChartRect) override;
  void EndDraw(TCanvas* Destination, TCanvas* Restore, const TRect& Rect) override;
  bool RepaintFromBuffer() override;
  void DrawArrowEx(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint, int HeadWidth, int HeadHeight,
                   int Z, double BodyPercent) override;
  void ClipToBox(const TRect& Rect, int Z0, int Z1) override;
  void Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides,
            int ConePercent) override;
  void Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides) override;
  void Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides) override;
  void SuspendRotation() override;
  void Ellipse3D(int X0, int Y0, int X1, int Y1, int Z) override;
  void ResumeRotation() override;
  void HorizontalLine3D(int X0, int X1, int Y, int Z) override;
  void VerticalLine3D(int X, int Y0, int Y1, int Z) override;
  void DepthLine(int X, int Y, int Z0, int Z1) override;
  void BeginNoRotation() override;
  void EndNoRotation() override;
  void Line3D(int X0, int Y0, int X1, int Y1, int Z) override;
  void MoveTo3D(int X, int Y, int Z) override;
  void LineTo3D(int X, int Y, int Z) override;
  void Pie3D(int XCenter, int YCenter, int XRadius, int YRadius, int Z0, int Z1, double StartAngle, double EndAngle,
             bool DarkSides, bool DrawSides, int DonutPercent, const TCustomDezGradient* Gradient) override;
  void PlaneAlongDepth(const TPoint& P0, const TPoint& P1, int Z0, int Z1) override;
  void Plane3D(const TPoint& P0, const TPoint& P1, const TPoint& P2, const TPoint& P3, int Z) override;
  void PlaneTwoDepths(const TFourPoints& Points, int Z0, int Z1) override;
  void Polygon3D(std::span<const TPoint> Points, int Z) override;
  void Polyline3D(std::span<const TPoint> Points, int Z) override;
  void Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides) override;
  void TruncatedPyramid(const TRect& Rect, int StartZ, int EndZ, int TruncX, int TruncZ) override;
  void Rectangle3D(const TRect& Rect, int Z) override;
  void RectangleAtY(int Left, int Y, int Right, int Z0, int Z1) override;
  void RectangleAtX(int X, int Top, int Bottom, int Z0, int Z1) override;
  void RotatedTextOut3D(int X, int Y, int Z, const std::string& Text, double Angle) override;
  void Sphere(int X, int Y, int Z, double Radius) override;
  void ReservedOperation() override;
  void TextOut3D(int X, int Y, int Z, const std::string& Text) override;
  void Triangle3D(const TTrianglePoints3D& Points, const TTriangleColors3D& Colors) override;
  void TriangleAtDepth(const TPoint& P0, const TPoint& P1, const TPoint& P2, int Z) override;

  // Current position of MoveTo/LineTo.
  TPoint PenPos() const { return penPos_; }
  bool Is3D() const { return projection_.Is3D(); }
  const TProjection& Projection() const { return projection_; }

 private:
  TRecordedCall& Record(std::string Name, std::vector<double> Args = {}, std::vector<TPoint> Points = {},
                        std::string Text = {});
  void PushClip(const TRect& Bounds);

  std::vector<TRecordedCall> calls_;
  std::vector<TRect> clips_;
  std::map<std::pair<int, int>, TColor> pixels_;
  TColor backgroundColor_ = clWhite;
  int backgroundMode_ = cbmTransparent;
  int textAlign_ = 0;
  bool monochrome_ = false;
  bool buffered_ = false;
  TPoint penPos_{};

  // The same projection as every 3D canvas.
  TProjection projection_;
};

}  // namespace plotvane::testing
