#pragma once
// TCanvas: the class library's canvas. It draws on a bitmap through a
// device context with its own Pen, Brush and Font, which it reads at each
// drawing call (a changed attribute object is selected anew; the device
// state set directly through Handle() stays until then).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/object.h"
#include "platform/base/types.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/graphics_objects.h"

namespace plotvane {

class TBitmap;
class TGraphic;

// The device pieces a TCanvas builds from its attribute objects.
platform::gdi::ExtPen PenToExtPen(const TPen& pen);
platform::gdi::RasterOp PenModeToRasterOp(TPenMode mode);
platform::gdi::LogBrush BrushToLogBrush(const TBrush& brush);
platform::gdi::LogFont FontToLogFont(const TFont& font);

class TCanvas : public TPersistent {
 public:
  // A canvas on bitmap; normally reached through TBitmap::Canvas().
  explicit TCanvas(TBitmap& bitmap);
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }
  const TPen& Pen() const { return pen_; }
  const TBrush& Brush() const { return brush_; }
  const TFont& Font() const { return font_; }

  TBitmap& Bitmap() const { return *bitmap_; }

  // The device context with the current pen, brush and font selected.
  platform::gdi::DeviceContext& Handle();
  // Drops the device context (the bitmap is being resized); the next
  // drawing call makes a new one with default device state.
  void ReleaseHandle();

  TPoint PenPos() const;
  void SetPenPos(const TPoint& value) { MoveTo(value.X, value.Y); }
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(const TPoint* points, std::size_t count);
  void Polyline(const std::vector<TPoint>& points) { Polyline(points.data(), points.size()); }
  void Polygon(const TPoint* points, std::size_t count);
  void Polygon(const std::vector<TPoint>& points) { Polygon(points.data(), points.size()); }
  void PolyBezier(const TPoint* points, std::size_t count);
  void PolyBezier(const std::vector<TPoint>& points) { PolyBezier(points.data(), points.size()); }
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

  void FillRect(const TRect& rect);   // brush, no outline
  void FrameRect(const TRect& rect);  // one-pixel frame in the brush colour
  // Fills the area of colour around (x, y) up to border colour
  // (fsBorder) or the area that has the colour (fsSurface).
  enum TFillStyle : int { fsSurface, fsBorder };
  void FloodFill(int x, int y, TColor color, TFillStyle fillStyle);

  // Text with the font, its colour and the device's alignment; the
  // background is filled with the brush colour unless the brush is clear
  // (as the class library does).
  void TextOut(int x, int y, const std::string& text);
  // Text clipped to rect, drawn at (x, y).
  void TextRect(const TRect& rect, int x, int y, const std::string& text);
  TSize TextExtent(const std::string& text);
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }

  // Pictures: at their own size, stretched, or a block of another canvas.
  void Draw(int x, int y, const TGraphic& graphic);
  void StretchDraw(const TRect& rect, const TGraphic& graphic);
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& src);

  TColor Pixel(int x, int y);
  void SetPixel(int x, int y, TColor color);

  // Clip bounds of the device (the whole bitmap when nothing clips).
  TRect ClipRect();

  TNotifyEvent OnChange;

 private:
  void RequiredState();  // selects changed attribute objects
  void Changed() { if (OnChange) OnChange(this); }

  TBitmap* bitmap_;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  std::unique_ptr<platform::gdi::DeviceContext> dc_;
  // What was selected last from the attribute objects.
  platform::gdi::ExtPen selectedPen_;
  platform::gdi::RasterOp selectedRop_ = platform::gdi::RasterOp::CopyPen;
  platform::gdi::LogBrush selectedBrush_;
  platform::gdi::LogFont selectedFont_;
  TColor selectedTextColor_ = 0;
  bool selectedValid_ = false;
  // The attribute objects' change counts at that selection.
  std::uint64_t penSeen_ = 0, brushSeen_ = 0, fontSeen_ = 0;
};

}  // namespace plotvane
