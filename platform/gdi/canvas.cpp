// TCanvas: the class library's canvas over a device context.

#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"

namespace plotvane {

using platform::gdi::BrushKind;
using platform::gdi::ColorToRGB;
using platform::gdi::ExtPen;
using platform::gdi::HatchStyle;
using platform::gdi::LogBrush;
using platform::gdi::LogFont;
using platform::gdi::PenEndCap;
using platform::gdi::PenJoin;
using platform::gdi::PenLineStyle;
using platform::gdi::RasterOp;

// Carries the canvas's pen, brush and font over to a device context and sends every drawing call
// through it. Four converters turn the attribute objects into plain values with system colours
// resolved. RequiredState creates the context on first need and selects only the values that
// differ from those selected last. Drawing methods get the context from Handle, which runs
// RequiredState first, and call Changed once the pixels are done. ReleaseHandle drops the context,
// and the next Handle call builds and fills a new one.
ExtPen PenToExtPen(const TPen& pen) {
  if (pen.Handle()) {
    // A pen with a handle is taken from it whole: Width and Style of the pen are not consulted,
    // and only the colour is resolved.
    ExtPen e = *pen.Handle();
    e.Color = ColorToRGB(e.Color);
    return e;
  }
  ExtPen e;
  e.Color = ColorToRGB(pen.Color());
  // Width 1 and below gives a non-geometric pen of width 1, so 0 or a negative width still draws.
  // A psDash pen of width 3 becomes geometric, 3 wide and solid.
  const bool wide = pen.Width() > 1;
  e.Geometric = wide;
  e.Width = std::max(1, pen.Width());
  // Wide pens of the class library have round ends and joins, and only the
  // solid, clear and inside-frame styles.
  e.EndCap = PenEndCap::Round;
  e.Join = PenJoin::Round;
  switch (pen.Style()) {
    case psSolid: e.Style = PenLineStyle::Solid; break;
    case psDash: e.Style = wide ? PenLineStyle::Solid : PenLineStyle::Dash; break;
    case psDot: e.Style = wide ? PenLineStyle::Solid : PenLineStyle::Dot; break;
    case psDashDot: e.Style = wide ? PenLineStyle::Solid : PenLineStyle::DashDot; break;
    case psDashDotDot: e.Style = wide ? PenLineStyle::Solid : PenLineStyle::DashDotDot; break;
    case psClear: e.Style = PenLineStyle::Null; break;
    case psInsideFrame: e.Style = PenLineStyle::InsideFrame; break;
  }
  return e;
}

RasterOp PenModeToRasterOp(TPenMode mode) {
  switch (mode) {
    case pmBlack: return RasterOp::Black;
    case pmWhite: return RasterOp::White;
    case pmNop: return RasterOp::Nop;
    case pmNot: return RasterOp::Not;
    case pmCopy: return RasterOp::CopyPen;
    case pmNotCopy: return RasterOp::NotCopyPen;
    case pmMergePenNot: return RasterOp::MergePenNot;
    case pmMaskPenNot: return RasterOp::MaskPenNot;
    case pmMergeNotPen: return RasterOp::MergeNotPen;
    case pmMaskNotPen: return RasterOp::MaskNotPen;
    case pmMerge: return RasterOp::MergePen;
    case pmNotMerge: return RasterOp::NotMergePen;
    case pmMask: return RasterOp::MaskPen;
    case pmNotMask: return RasterOp::NotMaskPen;
    case pmXor: return RasterOp::XorPen;
    case pmNotXor: return RasterOp::NotXorPen;
  }
  // Reached only by a value outside the enumeration, which then draws as pmCopy.
  return RasterOp::CopyPen;
}

LogBrush BrushToLogBrush(const TBrush& brush) {
  LogBrush b;
  b.Color = ColorToRGB(brush.Color());
  // A non-empty bitmap wins over the style; an empty one is ignored and the style decides.
  if (brush.Bitmap() && !brush.Bitmap()->Empty()) {
    b.Kind = BrushKind::Pattern;
    b.Pattern = brush.Bitmap();
    return b;
  }
  switch (brush.Style()) {
    case bsSolid: b.Kind = BrushKind::Solid; break;
    case bsClear: b.Kind = BrushKind::Null; break;
    case bsHorizontal: b.Kind = BrushKind::Hatched; b.Hatch = HatchStyle::Horizontal; break;
    case bsVertical: b.Kind = BrushKind::Hatched; b.Hatch = HatchStyle::Vertical; break;
    case bsFDiagonal: b.Kind = BrushKind::Hatched; b.Hatch = HatchStyle::FDiagonal; break;
    case bsBDiagonal: b.Kind = BrushKind::Hatched; b.Hatch = HatchStyle::BDiagonal; break;
    case bsCross: b.Kind = BrushKind::Hatched; b.Hatch = HatchStyle::Cross; break;
    case bsDiagCross: b.Kind = BrushKind::Hatched; b.Hatch = HatchStyle::DiagCross; break;
  }
  return b;
}

LogFont FontToLogFont(const TFont& font) {
  LogFont f;
  f.Height = font.Height();
  // Both angles come from the one Orientation, so the characters turn together with their line of
  // text.
  f.Escapement = font.Orientation();
  f.Orientation = font.Orientation();
  f.Weight = font.Style().Contains(fsBold) ? platform::gdi::FwBold : platform::gdi::FwNormal;
  f.Italic = font.Style().Contains(fsItalic);
  f.Underline = font.Style().Contains(fsUnderline);
  f.StrikeOut = font.Style().Contains(fsStrikeOut);
  f.Charset = font.Charset();
  f.FixedPitch = font.Pitch() == fpFixed;
  f.FaceName = font.Name();
  return f;
}

namespace {

// a + b held in int range (outside coordinates may sit at the extremes).
int AddClamped(int a, int b) {
  // The sum is made in 64 bits because int overflow is undefined: 2147483647 + 10 stays 2147483647
  // instead of wrapping to a negative edge.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT32_MIN, INT32_MAX));
}

}  // namespace

// Only the address is kept, so the bitmap must outlive the canvas. No context exists until the
// first Handle call.
TCanvas::TCanvas(TBitmap& bitmap) : bitmap_(&bitmap) {}
TCanvas::~TCanvas() = default;

// The pen, brush and font survive in the canvas, but the current position lives in the context and
// is lost with it.
void TCanvas::ReleaseHandle() {
  dc_.reset();
  selectedValid_ = false;
}

// The reference dies with ReleaseHandle, and later attribute changes reach the context only
// through another Handle call.
platform::gdi::DeviceContext& TCanvas::Handle() {
  RequiredState();
  return *dc_;
}

void TCanvas::RequiredState() {
  if (!dc_) {
    dc_ = std::make_unique<platform::gdi::DeviceContext>(*bitmap_);
    // A new context knows none of the recorded selections, so everything must be selected again.
    selectedValid_ = false;
  }
  // Unchanged attribute objects since the last selection: nothing to do.
  if (selectedValid_ && pen_.ChangeCount() == penSeen_ && brush_.ChangeCount() == brushSeen_ &&
      font_.ChangeCount() == fontSeen_) {
    return;
  }
  const ExtPen pen = PenToExtPen(pen_);
  const RasterOp rop = PenModeToRasterOp(pen_.Mode());
  const LogBrush brush = BrushToLogBrush(brush_);
  const LogFont font = FontToLogFont(font_);
  const TColor textColor = ColorToRGB(font_.Color());
  // A moved counter does not prove a different value, so each one is compared and equal ones are
  // not selected again.
  if (!selectedValid_ || !(pen == selectedPen_)) dc_->SelectPen(pen);
  if (!selectedValid_ || rop != selectedRop_) dc_->SetRop2(rop);
  if (!selectedValid_ || !(brush == selectedBrush_)) dc_->SelectBrush(brush);
  if (!selectedValid_ || !(font == selectedFont_)) dc_->SelectFont(font);
  if (!selectedValid_ || textColor != selectedTextColor_) dc_->SetTextColor(textColor);
  selectedPen_ = pen;
  selectedRop_ = rop;
  selectedBrush_ = brush;
  selectedFont_ = font;
  selectedTextColor_ = textColor;
  // The counters are stored after the selections: if one of those throws, the counts still differ
  // or selectedValid_ is still false, and the next call tries again.
  penSeen_ = pen_.ChangeCount();
  brushSeen_ = brush_.ChangeCount();
  fontSeen_ = font_.ChangeCount();
  selectedValid_ = true;
}

// Asking for the position creates no context; without one the answer is a default TPoint.
TPoint TCanvas::PenPos() const { return dc_ ? dc_->CurrentPosition() : TPoint{}; }

// No Changed here, since only the position moves and no pixel does.
void TCanvas::MoveTo(int x, int y) { Handle().MoveTo(x, y); }

void TCanvas::LineTo(int x, int y) {
  Handle().LineTo(x, y);
  Changed();
}

void TCanvas::Polyline(const TPoint* points, std::size_t count) {
  Handle().Polyline(points, count);
  Changed();
}

void TCanvas::Polygon(const TPoint* points, std::size_t count) {
  Handle().Polygon(points, count);
  Changed();
}

void TCanvas::PolyBezier(const TPoint* points, std::size_t count) {
  Handle().PolyBezier(points, count);
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Handle().Rectangle(x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Handle().RoundRect(x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Handle().Ellipse(x1, y1, x2, y2);
  Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Handle().Arc(x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Handle().Pie(x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Handle().Chord(x1, y1, x2, y2, x3, y3, x4, y4);
  Changed();
}

void TCanvas::FillRect(const TRect& rect) {
  Handle().FillRect(rect);
  Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
  platform::gdi::DeviceContext& dc = Handle();
  // Handle has already selected brush_, so dc.Brush() is the canvas's current brush.
  dc.FrameRect(rect, dc.Brush());
  Changed();
}

// Fills run by run with an explicit stack instead of recursion. fsSurface spreads over pixels
// equal to color; any other style spreads until it meets color as a border.
void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle fillStyle) {
  platform::gdi::DeviceContext& dc = Handle();
  TBitmap& bmp = *bitmap_;
  if (dc.GetPixel(x, y) == platform::gdi::ClrInvalid) return;
  const TColor target = ColorToRGB(color);
  const TColor fill = dc.Brush().Color;
  // Pixels that belong to the area.
  auto inside = [&](int px, int py) {
    const TColor c = dc.GetPixel(px, py);
    if (c == platform::gdi::ClrInvalid) return false;
    return fillStyle == fsSurface ? c == target : c != target;
  };
  // A surface already in the fill colour is left alone, and Changed is not called.
  if (!inside(x, y) || (fillStyle == fsSurface && fill == target)) return;
  // Colour alone cannot tell finished pixels: filling blue up to a red border, a blue pixel still
  // counts as inside and would be visited forever.
  std::vector<bool> done(static_cast<std::size_t>(bmp.Width()) * bmp.Height(), false);
  std::vector<TPoint> stack{TPoint{x, y}};
  while (!stack.empty()) {
    TPoint p = stack.back();
    stack.pop_back();
    int l = p.X;
    // The index is unchecked, so callers test the bounds before asking.
    auto seen = [&](int px, int py) { return done[static_cast<std::size_t>(py) * bmp.Width() + px]; };
    // Every pixel of a run may push its neighbours, so many seeds lie in a run that an earlier
    // seed has already filled; they are dropped here.
    if (seen(p.X, p.Y) || !inside(p.X, p.Y)) continue;
    while (l > 0 && !seen(l - 1, p.Y) && inside(l - 1, p.Y)) --l;
    int r = p.X;
    while (r + 1 < bmp.Width() && !seen(r + 1, p.Y) && inside(r + 1, p.Y)) ++r;
    for (int i = l; i <= r; ++i) {
      done[static_cast<std::size_t>(p.Y) * bmp.Width() + i] = true;
      for (int dy : {-1, 1}) {
        const int ny = p.Y + dy;
        if (ny >= 0 && ny < bmp.Height() && !seen(i, ny) && inside(i, ny)) stack.push_back(TPoint{i, ny});
      }
    }
    // Right and bottom are exclusive: pixels 3 to 7 of row 2 give the rectangle 3, 2, 8, 3.
    dc.FillRect(TRect{l, p.Y, r + 1, p.Y + 1});
  }
  Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  platform::gdi::DeviceContext& dc = Handle();
  // As the class library: a solid brush gives the text an opaque
  // background of the brush colour, any other brush a transparent one.
  if (brush_.Style() == bsSolid && !brush_.Bitmap()) {
    // The background mode stays in the context and RequiredState does not track it, so each text
    // call sets it anew.
    dc.SetBkMode(platform::gdi::BackgroundMode::Opaque);
    dc.SetBkColor(brush_.Color());
  } else {
    dc.SetBkMode(platform::gdi::BackgroundMode::Transparent);
  }
  dc.TextOut(x, y, text);
  // Under UpdateCP the context advances the position itself. Otherwise it is put at the text's
  // right end: x 10 with a width of 45 gives 55.
  if ((dc.GetTextAlign() & platform::gdi::TextAlign::UpdateCP) == 0) {
    dc.MoveTo(AddClamped(x, dc.GetTextExtent(text).cx), y);
  }
  Changed();
}

// Background rules match TextOut, but the opaque option covers the whole rectangle, text is
// clipped to it, and no MoveTo follows.
void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text) {
  platform::gdi::DeviceContext& dc = Handle();
  unsigned options = platform::gdi::TextOutOption::Clipped;
  if (brush_.Style() == bsSolid && !brush_.Bitmap()) {
    options |= platform::gdi::TextOutOption::Opaque;
    dc.SetBkColor(brush_.Color());
    dc.SetBkMode(platform::gdi::BackgroundMode::Opaque);
  } else {
    dc.SetBkMode(platform::gdi::BackgroundMode::Transparent);
  }
  dc.ExtTextOut(x, y, options, &rect, text);
  Changed();
}

// Going through Handle makes sure the text is measured in the current font.
TSize TCanvas::TextExtent(const std::string& text) { return Handle().GetTextExtent(text); }

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  // An empty graphic draws nothing and raises no Changed.
  if (graphic.Empty()) return;
  graphic.Draw(*this, TRect{x, y, AddClamped(x, graphic.Width()), AddClamped(y, graphic.Height())});
  Changed();
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
  if (graphic.Empty()) return;
  graphic.Draw(*this, rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& src) {
  // Pixels come straight from the source's bitmap, so its pen, brush and context play no part.
  Handle().StretchBlt(dest, source.Bitmap(), src);
  Changed();
}

TColor TCanvas::Pixel(int x, int y) { return Handle().GetPixel(x, y); }

void TCanvas::SetPixel(int x, int y, TColor color) {
  Handle().SetPixel(x, y, color);
  Changed();
}

TRect TCanvas::ClipRect() { return Handle().GetClipBox(); }

}  // namespace plotvane
