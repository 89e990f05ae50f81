#pragma once
// The device context: drawing state and drawing operations on one bitmap.
// It plays the part of the platform's device context for the raster canvas:
// selected pen, brush and font, raster operation, background mode and
// colour, text colour and alignment, extra character spacing, current
// position, arc direction, one path and one clip region.
//
// Pixel rules (the engine's +1/-1 adjustments rely on them):
//  - filled rectangles cover Left..Right-1 and Top..Bottom-1;
//  - a line leaves out its last pixel;
//  - a figure drawn with a null pen fills one pixel less to the right and
//    bottom than its box (Rectangle(0,0,10,10) fills 0..8);
//  - axis-aligned lines and edges land on whole pixels; curves, slanted
//    lines and text are anti-aliased;
//  - coordinates up to +-0x3FFFFFF (and beyond) draw correctly.
// One device context is used by one thread at a time; any number of them
// may draw at once on different bitmaps.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/device_types.h"
#include "platform/gdi/region.h"

namespace plotvane {
class TBitmap;
struct TBitmapPixel;
}

namespace plotvane::platform::gdi {

class DeviceContextImpl;

// Options of ExtTextOut.
namespace TextOutOption {
inline constexpr unsigned Opaque = 2;   // fill the rectangle with the background colour first
inline constexpr unsigned Clipped = 4;  // clip the text to the rectangle
}  // namespace TextOutOption

class DeviceContext {
 public:
  // The bitmap must outlive the device context and keep its size while the
  // context exists (TBitmap drops its canvas' context when it is resized).
  explicit DeviceContext(TBitmap& target);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  TBitmap& Target() const;

  // --- selected objects and modes (each setter returns the previous value)
  ExtPen SelectPen(const ExtPen& pen);
  const ExtPen& Pen() const;
  LogBrush SelectBrush(const LogBrush& brush);
  const LogBrush& Brush() const;
  LogFont SelectFont(const LogFont& font);
  const LogFont& Font() const;

  RasterOp SetRop2(RasterOp op);
  RasterOp Rop2() const;
  TColor SetTextColor(TColor color);  // system colours are resolved
  TColor TextColor() const;
  TColor SetBkColor(TColor color);  // system colours are resolved
  TColor BkColor() const;
  BackgroundMode SetBkMode(BackgroundMode mode);
  BackgroundMode BkMode() const;
  unsigned SetTextAlign(unsigned flags);
  unsigned GetTextAlign() const;
  int SetTextCharacterExtra(int extra);
  int TextCharacterExtra() const;
  ArcDirection SetArcDirection(ArcDirection dir);
  ArcDirection GetArcDirection() const;
  PolyFillMode SetPolyFillMode(PolyFillMode mode);
  PolyFillMode GetPolyFillMode() const;

  // --- current position
  TPoint MoveTo(int x, int y);  // returns the old position
  TPoint CurrentPosition() const;

  // --- lines and figures with the selected pen (and brush for closed ones)
  void LineTo(int x, int y);
  void Polyline(const TPoint* points, std::size_t count);
  void PolylineTo(const TPoint* points, std::size_t count);
  // 3n+1 points: a start point and n cubic segments.
  void PolyBezier(const TPoint* points, std::size_t count);
  void PolyBezierTo(const TPoint* points, std::size_t count);  // 3n points
  void Polygon(const TPoint* points, std::size_t count);
  void Rectangle(int left, int top, int right, int bottom);
  void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
  void Ellipse(int left, int top, int right, int bottom);
  // Box (left, top, right, bottom); the figure runs in the arc direction
  // from the ray towards (xStart, yStart) to the ray towards (xEnd, yEnd).
  // Equal rays give the whole ellipse.
  void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  // As Arc, and first a line from the current position to the arc's start;
  // the current position ends at the arc's end.
  void ArcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  void Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  void Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

  // --- fills without outline
  void FillRect(const TRect& rect, const LogBrush& brush);
  void FillRect(const TRect& rect);  // with the selected brush
  void FillSolidRect(const TRect& rect, TColor color);  // fast path, ignores the raster op
  // Every row of rect takes colors[0 .. width-1] from its left edge on (a
  // gradient across): whole-row copies, clip honoured, raster op ignored.
  void FillRowPattern(const TRect& rect, const TColor* colors);
  // Pictures whose rows differ (gradients from a corner or the centre,
  // diagonals) painted straight into the surface, one pass, clip honoured,
  // raster op ignored: paint(y, left, right, out) writes the pixels of
  // columns left .. right - 1 of row y to out[0 ..], for every visible
  // stretch of rect, top to bottom.
  using RowPainter = std::function<void(int y, int left, int right, TBitmapPixel* out)>;
  void FillRows(const TRect& rect, const RowPainter& paint);
  // The pixel a colour paints (system colours resolved).
  static TBitmapPixel PixelOfColor(TColor color);
  void FrameRect(const TRect& rect, const LogBrush& brush);  // one-pixel frame inside rect
  void FillRegion(const Region& region, const LogBrush& brush);
  void InvertRect(const TRect& rect);

  // --- text (UTF-8) in the selected font, text colour and alignment
  void TextOut(int x, int y, std::string_view text);
  // rect may be null. Options: TextOutOption::Opaque / Clipped.
  void ExtTextOut(int x, int y, unsigned options, const TRect* rect, std::string_view text);
  // Width (with extra character spacing) and height of the text's line,
  // unrotated.
  TSize GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const;

  // --- paths. Between BeginPath and EndPath the figure operations above
  // (lines, curves, figures, TextOut) record outlines instead of drawing.
  void BeginPath();
  void EndPath();
  void AbortPath();
  void CloseFigure();
  bool InPath() const;      // recording
  bool HasPath() const;     // a finished path is waiting
  void StrokePath();        // outline with the pen; clears the path
  void FillPath();          // fill with the brush; closes open figures; clears the path
  void StrokeAndFillPath(); // both, fill first; clears the path
  void FlattenPath();
  // Replaces the path by the area its stroke with the selected pen covers.
  void WidenPath();
  // Makes the path's area (by the fill mode) the clip, combined with the
  // current clip by mode; clears the path.
  void SelectClipPath(RegionCombine mode);

  // --- clip region (device coordinates)
  // Copy mode with null removes the clip. Returns false when the result
  // is empty.
  bool ExtSelectClipRgn(const Region* region, RegionCombine mode);
  bool SelectClipRgn(const Region* region) { return ExtSelectClipRgn(region, RegionCombine::Copy); }
  bool IntersectClipRect(const TRect& rect);
  bool ExcludeClipRect(const TRect& rect);
  // True and the region when a clip is selected; false when none.
  bool GetClipRgn(Region& out) const;
  TRect GetClipBox() const;  // the clip's bounds within the surface

  // --- pixels
  TColor GetPixel(int x, int y) const;  // ClrInvalid outside the surface or clip
  TColor SetPixel(int x, int y, TColor color);  // returns the colour set, ClrInvalid outside

  // --- blocks between surfaces (plain copy, clipped to both surfaces and
  // to this context's clip)
  void BitBlt(int x, int y, int width, int height, const TBitmap& source, int srcX, int srcY);
  // Scales the source block into the destination block (smooth filter when
  // shrinking or enlarging, exact copy at 1:1).
  void StretchBlt(const TRect& dest, const TBitmap& source, const TRect& src);
  // Constant-alpha blend: dest = src * alpha/255 + dest * (255-alpha)/255.
  void AlphaBlend(const TRect& dest, const TBitmap& source, const TRect& src, std::uint8_t alpha);

  // Forgets cached surface state after the bitmap's pixels were written
  // directly (nothing to do today, kept for callers that need to be sure).
  void Flush();

 private:
  std::unique_ptr<DeviceContextImpl> impl_;
};

}  // namespace plotvane::platform::gdi
