#pragma once
// TVMLCanvas: the canvas that writes Vector Markup Language instead of
// pixels, one text line per element part, into a string list it is given.
// It keeps the raster canvas's projection, text measurement and 3D
// solids (which reach it as planes, lines and polygons) and replaces every
// drawing operation with the text of one element. Pictures, clipping and
// the device-only fills contribute nothing.
//
// Text that reaches the markup (titles, labels, marks, legend texts) is
// escaped, and font names keep only the characters a font family needs, so
// a page that shows the VML cannot be made to run script by a chart's text.

#include <memory>
#include <span>
#include <string>

#include "canvas/raster_canvas.h"
#include "platform/base/string_list.h"

namespace plotvane {

class TVMLCanvas : public TDezCanvas3D {
 public:
  // Not buffered; writes the namespace and behaviour lines to Lines, which
  // it does not own and which must outlive it.
  explicit TVMLCanvas(TStringList& Lines);
  ~TVMLCanvas() override;

  TStringList& Lines() const { return *lines_; }
  void AddLine(std::string Text);

  // ---- TDezCanvas ----
  TColor GetBackgroundColor() const override { return backgroundColor_; }
  int GetBackgroundMode() const override { return backgroundMode_; }
  bool GetMonochrome() const override { return false; }
  int GetTextAlign() const override { return textAlign_; }
  void SetBackgroundColor(TColor Color) override { backgroundColor_ = Color; }
  void SetBackgroundMode(int Mode) override { backgroundMode_ = Mode; }
  void SetMonochrome(bool Value) override { (void)Value; }
  void SetPixel(int X, int Y, TColor Color) override;
  void SetTextAlign(int Flags) override { textAlign_ = Flags; }
  void ApplyPenColor(const TPen& Pen, TColor Color) override;
  // Only keeps the transparency for the opacity of later elements.
  std::unique_ptr<TDezBlend> BeginBlend(const TRect& Rect, int Transparency) override;
  void EndBlend(std::unique_ptr<TDezBlend> Blend) override;
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void DonutSlice(int XCenter, int YCenter, int XRadius, int YRadius, double StartAngle, double EndAngle,
                  double HolePercent) override;
  void DrawGraphic(int X, int Y, const TGraphic* Graphic) override;
  void Ellipse(int X0, int Y0, int X1, int Y1) override { Ellipse3D(X0, Y0, X1, Y1, 0); }
  void FillRect(const TRect& Rect) override;
  void LineTo(int X, int Y) override;
  void MoveTo(int X, int Y) override;
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Rectangle(int X0, int Y0, int X1, int Y1) override;
  void RoundRect(int X0, int Y0, int X1, int Y1, int CornerWidth, int CornerHeight) override;
  void StretchDrawGraphic(const TRect& Rect, const TGraphic* Graphic) override;
  void TextOut(int X, int Y, const std::string& Text) override { TextOut3D(X, Y, 0, Text); }
  void ClipToRect(const TRect& Rect) override;
  void ClipToRoundRect(const TRect& Rect, int CornerSize) override;
  void ClipToEllipse(const TRect& Rect, bool Exclusive) override;
  void ClipToPolygon(std::span<const TPoint> Points, int NumPoints) override;
  void HorizontalLine(int X0, int X1, int Y) override;
  void VerticalLine(int X, int Y0, int Y1) override;
  void FillGradient(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                    int Balance) override;
  // Radial gradients come as their rings of ellipses.
  bool FillRadialRings(const TRect& Rect, double CX, double CY, double D, std::span<const TColor> Colors,
                       TColor Outside) override;
  void DrawLine(int X0, int Y0, int X1, int Y1) override;
  void Polyline(std::span<const TPoint> Points) override;
  void Polygon(std::span<const TPoint> Points) override;
  // The text is written unrotated.
  void RotatedTextOut(int X, int Y, const std::string& Text, double Angle) override {
    RotatedTextOut3D(X, Y, 0, Text, Angle);
  }
  void RemoveClip() override {}

  // ---- TCanvas3D ----
  void SetPixel3D(int X, int Y, int Z, TColor Color) override;
  // The raster set-up (bounds, projection), then the group's opening line.
  TRect BeginDraw(TCanvas* Canvas, TView3DOptions* Options, TColor PanelColor, bool Is3D,
                  const TRect& Rect) override;
  // The group's closing line.
  void EndDraw(TCanvas* Destination, TCanvas* Restore, const TRect& Rect) override;
  void ClipToBox(const TRect& Rect, int Z0, int Z1) override;
  void Ellipse3D(int X0, int Y0, int X1, int Y1, int Z) override;
  void HorizontalLine3D(int X0, int X1, int Y, int Z) override;
  void VerticalLine3D(int X, int Y0, int Y1, int Z) override;
  void DepthLine(int X, int Y, int Z0, int Z1) override;
  void Line3D(int X0, int Y0, int X1, int Y1, int Z) override;
  void MoveTo3D(int X, int Y, int Z) override;
  void LineTo3D(int X, int Y, int Z) override;
  void RotatedTextOut3D(int X, int Y, int Z, const std::string& Text, double Angle) override;
  void TextOut3D(int X, int Y, int Z, const std::string& Text) override;

  // ---- TDezCanvas3D ----
  void DrawQuadBuffer() override;
  // The pen of a freed buffer is never left hooked.
  void ReleaseBuffer() override;

  // ---- state ----
  TPoint CurrentPosition() const { return TPoint{currentX_, currentY_}; }
  // The pen style and width the stroke attributes are written from.
  TPenStyle CachedPenStyle() const { return cachedPenStyle_; }
  int CachedPenWidth() const { return cachedPenWidth_; }
  bool PenHooked() const { return hookedPen_ != nullptr; }

 private:
  // Follows the canvas pen while drawing.
  void PenChanged();
  void HookPen();
  void UnhookPen();

  // The part after the stroke colour: a stroke child for dashed and dotted
  // pens, else the weight and the short end tag.
  std::string VmlStrokeTail(std::string_view Name) const;
  // " strokecolor=" + colour + the stroke tail.
  std::string VmlStroke(std::string_view Name) const;
  // Empty when opaque, else the opacity attribute.
  std::string VmlOpacity() const;
  void VmlRectElement(std::string_view Kind, int X0, int Y0, int X1, int Y1, bool Stroked);
  std::string VmlShapeHeader() const;
  // A text line far wider than the picture keeps only what lies within a
  // picture's width of it (whole characters; X moves past what is cut in
  // front), so that its box costs no more than the picture shows.
  std::string TrimToPicture(std::int64_t& X, const std::string& Text, std::int64_t Width);
  // One text box: opening line, the escaped text, closing line.
  void VmlTextBox(std::int64_t X, std::int64_t Y, TColor Color, const std::string& Text);
  // The points as "m P0 l P1 P2 ... " for polygons and polylines.
  std::string VmlPathPoints(std::span<const TPoint> Points) const;
  // True when the box from (Left, Top) to (Right, Bottom), in any order and
  // widened by the pen, lies wholly outside the picture: such an element
  // is not written, so that text and shapes far outside (a label of many
  // thousand lines) cost nothing. Nothing is outside before BeginDraw.
  bool OutsidePicture(std::int64_t Left, std::int64_t Top, std::int64_t Right, std::int64_t Bottom) const;
  bool OutsidePicture(std::span<const TPoint> Points) const;
  bool PenClear() const { return Pen().Style() == psClear; }
  bool BrushClear() const { return Brush().Style() == bsClear; }

  TStringList* lines_;
  TColor backgroundColor_ = clWhite;
  int backgroundMode_ = cbmTransparent;
  int textAlign_ = ta_Left;
  int currentX_ = 0;
  int currentY_ = 0;
  TPenStyle cachedPenStyle_ = psSolid;
  int cachedPenWidth_ = 1;
  bool cachedSmallDots_ = false;
  // The canvas pen whose change handler is ours, and the handler it had.
  TPen* hookedPen_ = nullptr;
  TNotifyEvent previousPenHandler_;
};

}  // namespace plotvane
