// TDezCanvas3D: 2D shapes, lines, pictures, ring slices and gradient fills.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "canvas/canvas_unit.h"
#include "canvas/colors.h"
#include "canvas/geometry.h"
#include "canvas/gradient.h"
#include "canvas/raster_canvas.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/device_context.h"

namespace plotvane {

namespace gdi = platform::gdi;

namespace {

int SatAdd(int a, std::int64_t b) {
  const std::int64_t v = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return TRect{};
  return r;
}

// Where a pixel's centre lies against the device's figure coordinates.
constexpr double kRingPixelOffset = -0.5;

bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

}  // namespace

// ---------------------------------------------------------------- straight to the surface

void TDezCanvas3D::MoveTo(int X, int Y) {
  if (TCanvas* c = TargetCanvas()) c->MoveTo(X, Y);
}

void TDezCanvas3D::LineTo(int X, int Y) {
  if (TCanvas* c = TargetCanvas()) c->LineTo(X, Y);
}

void TDezCanvas3D::DrawLine(int X0, int Y0, int X1, int Y1) {
  MoveTo(X0, Y0);
  LineTo(X1, Y1);
}

void TDezCanvas3D::HorizontalLine(int X0, int X1, int Y) {
  MoveTo(X0, Y);
  LineTo(X1, Y);
}

void TDezCanvas3D::VerticalLine(int X, int Y0, int Y1) {
  MoveTo(X, Y0);
  LineTo(X, Y1);
}

void TDezCanvas3D::Rectangle(int X0, int Y0, int X1, int Y1) {
  if (TCanvas* c = TargetCanvas()) c->Rectangle(X0, Y0, X1, Y1);
}

void TDezCanvas3D::RoundRect(int X0, int Y0, int X1, int Y1, int CornerWidth, int CornerHeight) {
  if (TCanvas* c = TargetCanvas()) c->RoundRect(X0, Y0, X1, Y1, CornerWidth, CornerHeight);
}

void TDezCanvas3D::Ellipse(int X0, int Y0, int X1, int Y1) {
  if (TCanvas* c = TargetCanvas()) c->Ellipse(X0, Y0, X1, Y1);
}

void TDezCanvas3D::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  if (TCanvas* c = TargetCanvas()) c->Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TDezCanvas3D::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  if (TCanvas* c = TargetCanvas()) c->Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TDezCanvas3D::Polyline(std::span<const TPoint> Points) {
  if (Points.empty()) return;
  if (TCanvas* c = TargetCanvas()) c->Polyline(Points.data(), Points.size());
}

void TDezCanvas3D::Polygon(std::span<const TPoint> Points) {
  if (Points.empty()) return;
  if (TCanvas* c = TargetCanvas()) c->Polygon(Points.data(), Points.size());
}

void TDezCanvas3D::FillRect(const TRect& Rect) {
  if (TCanvas* c = TargetCanvas()) c->FillRect(Rect);
}

void TDezCanvas3D::DrawGraphic(int X, int Y, const TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  if (TCanvas* c = TargetCanvas()) c->Draw(X, Y, *Graphic);
}

void TDezCanvas3D::StretchDrawGraphic(const TRect& Rect, const TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  if (TCanvas* c = TargetCanvas()) c->StretchDraw(Rect, *Graphic);
}

// ---------------------------------------------------------------- ring slice

void TDezCanvas3D::DonutSlice(int XC, int YC, int XR, int YR, double StartAngle, double EndAngle,
                              double HolePercent) {
  gdi::DeviceContext* dc = GetHandle();
  if (!dc) return;
  if (!std::isfinite(StartAngle) || !std::isfinite(EndAngle) || !std::isfinite(HolePercent)) return;
  const double ixr = XR * HolePercent * 0.01;
  const double iyr = YR * HolePercent * 0.01;
  auto outer = [&](double a) { return TPoint{SatAdd(XC, Round(XR * std::cos(a))), SatAdd(YC, -static_cast<std::int64_t>(Round(YR * std::sin(a))))}; };
  auto inner = [&](double a) { return TPoint{SatAdd(XC, Round(std::cos(a) * ixr)), SatAdd(YC, -static_cast<std::int64_t>(Round(std::sin(a) * iyr)))}; };
  const TPoint outerStart = outer(StartAngle), outerEnd = outer(EndAngle);
  const TPoint innerStart = inner(StartAngle), innerEnd = inner(EndAngle);

  dc->BeginPath();
  dc->MoveTo(outerStart.X, outerStart.Y);
  dc->SetArcDirection(gdi::ArcDirection::CounterClockwise);
  dc->ArcTo(SatAdd(XC, -static_cast<std::int64_t>(XR)), SatAdd(YC, -static_cast<std::int64_t>(YR)), SatAdd(XC, XR),
            SatAdd(YC, YR), outerStart.X, outerStart.Y, outerEnd.X, outerEnd.Y);
  dc->LineTo(innerEnd.X, innerEnd.Y);
  if (innerEnd != innerStart) {
    const int rx = Round(ixr), ry = Round(iyr);
    dc->SetArcDirection(gdi::ArcDirection::Clockwise);
    dc->ArcTo(SatAdd(XC, -static_cast<std::int64_t>(rx)), SatAdd(YC, -static_cast<std::int64_t>(ry)), SatAdd(XC, rx),
              SatAdd(YC, ry), innerEnd.X, innerEnd.Y, innerStart.X, innerStart.Y);
    dc->SetArcDirection(gdi::ArcDirection::CounterClockwise);
  }
  dc->LineTo(outerStart.X, outerStart.Y);
  dc->CloseFigure();
  dc->EndPath();
  dc->StrokeAndFillPath();
}

// ---------------------------------------------------------------- gradients

namespace {

// Gradients from a corner or the centre whose steps number more than this
// are painted strip by strip (no table of colours that large).
constexpr std::int64_t kMaxGradientTable = std::int64_t{1} << 16;

}  // namespace

TRect TDezCanvas3D::VisiblePart(const TRect& R) const {
  gdi::DeviceContext* dc = GetHandle();
  if (!dc) return TRect{};
  return Intersect(R, dc->GetClipBox());
}

void TDezCanvas3D::FillBand(const TRect& R, TColor Color) {
  if (IsEmpty(R)) return;
  if (CanvasHasDCBrushColor()) {
    // One device brush whose colour changes: no brush objects per band.
    if (gdi::DeviceContext* dc = bandDC_ ? bandDC_ : GetHandle()) {
      gdi::LogBrush brush;
      brush.Kind = gdi::BrushKind::Solid;
      brush.Color = Color;
      dc->FillRect(R, brush);
    }
  } else {
    // A solid brush per colour, as on devices without that facility.
    TBrush& brush = Brush();
    if (brush.Bitmap()) brush.SetBitmap(nullptr);
    brush.SetStyle(bsSolid);
    brush.SetColor(Color);
    if (TCanvas* c = TargetCanvas()) c->FillRect(R);
  }
}

void TDezCanvas3D::FillGradient(const TRect& Rect, TColor StartColor, TColor EndColor, TGradientDirection Direction,
                                int Balance) {
  const TRect r = NormalizeRect(Rect);
  if (Direction == gdRadial) {
    TCustomDezGradient radial;
    radial.SetDirection(gdRadial);
    radial.SetStartColor(StartColor);
    radial.SetEndColor(EndColor);
    radial.Draw(*this, r, 0);
    return;
  }
  if (!GetHandle()) return;
  TColor first = StartColor, second = EndColor;
  if (Direction != gdTopBottom && Direction != gdLeftRight && Direction != gdDiagonalUp &&
      Direction != gdDiagonalDown) {
    std::swap(first, second);
  }
  first = ColorToRGB(first);
  second = ColorToRGB(second);

  // The fallback path changes the canvas brush; it is put back afterwards.
  TBrush& brush = Brush();
  const TColor oldColor = brush.Color();
  const TBrushStyle oldStyle = brush.Style();
  const auto oldPattern = brush.Bitmap();

  bandDC_ = GetHandle();
  TScopeExit restore([&] {
    bandDC_ = nullptr;
    if (!CanvasHasDCBrushColor()) {
      if (oldPattern) brush.SetBitmap(oldPattern);
      brush.SetColor(oldColor);
      brush.SetStyle(oldStyle);
    }
  });
  switch (Direction) {
    case gdTopBottom:
    case gdBottomTop:
    case gdLeftRight:
    case gdRightLeft:
      FillGradientBands(r, first, second, Direction, Balance);
      break;
    case gdFromCenter:
      FillGradientCenter(r, first, second, Balance);
      break;
    case gdFromTopLeft:
    case gdFromBottomLeft:
      FillGradientCorner(r, first, second, Direction == gdFromTopLeft, Balance);
      break;
    case gdDiagonalUp:
    case gdDiagonalDown:
      FillGradientDiagonal(r, first, second, Direction == gdDiagonalUp, Balance);
      break;
    case gdRadial:
      break;
  }
  restore.Finish();
}

void TDezCanvas3D::FillGradientBands(const TRect& R, TColor First, TColor Second, TGradientDirection Direction,
                                     int Balance) {
  const bool vertical = Direction == gdTopBottom || Direction == gdBottomTop;
  const std::int64_t size = vertical ? static_cast<std::int64_t>(R.Bottom) - R.Top
                                     : static_cast<std::int64_t>(R.Right) - R.Left;
  const int steps = static_cast<int>(std::min<std::int64_t>(size, 256));
  const int n = steps - 1;
  if (n <= 0) return;
  // Step 0 lies at the bottom (right) edge; bands of equal colour are
  // painted together.
  std::int64_t b = 0;
  std::int64_t runStart = 0;
  TColor runColor = GradientStepColor(First, Second, 0, n, Balance);
  // Bands across the picture are narrow columns: on a device with one
  // changing brush colour they go in as one row of colours copied down the
  // visible rows, the same pixels in whole-row copies.
  gdi::DeviceContext* dc = bandDC_ ? bandDC_ : GetHandle();
  const TRect v = vertical || !CanvasHasDCBrushColor() ? TRect{} : VisiblePart(R);
  std::vector<TColor> row;
  if (dc && !IsEmpty(v)) row.resize(static_cast<std::size_t>(v.Right - v.Left));
  auto paint = [&](std::int64_t from, std::int64_t to, TColor color) {
    if (to <= from) return;
    if (vertical) {
      FillBand(TRect{R.Left, SatAdd(R.Bottom, -to), R.Right, SatAdd(R.Bottom, -from)}, color);
    } else if (!row.empty()) {
      const int l = std::max(SatAdd(R.Right, -to), v.Left), r = std::min(SatAdd(R.Right, -from), v.Right);
      if (l < r) std::fill(row.begin() + (l - v.Left), row.begin() + (r - v.Left), color);
    } else {
      FillBand(TRect{SatAdd(R.Right, -to), R.Top, SatAdd(R.Right, -from), R.Bottom}, color);
    }
  };
  for (int i = 0; i < steps; ++i) {
    const std::int64_t d = (static_cast<std::int64_t>(i) + 1) * size / steps;
    const TColor c = GradientStepColor(First, Second, i, n, Balance);
    if (c != runColor) {
      paint(runStart, b, runColor);
      runStart = b;
      runColor = c;
    }
    b = d;
  }
  paint(runStart, b, runColor);
  // The bands cover every column of the rectangle, so the row is whole.
  if (!row.empty()) dc->FillRowPattern(v, row.data());
}

void TDezCanvas3D::FillGradientCenter(const TRect& R, TColor First, TColor Second, int Balance) {
  const std::int64_t w = static_cast<std::int64_t>(R.Right) - R.Left;
  const std::int64_t h = static_cast<std::int64_t>(R.Bottom) - R.Top;
  const TRect v = VisiblePart(R);
  if (w <= 0 || h <= 0 || IsEmpty(v)) return;
  const std::int64_t hw = w / 2, hh = h / 2;
  const int n = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(hw + hh, INT32_MAX)));
  // Ring k is the one-pixel border of the rectangle inset by
  // (min(k, hw), min(k, hh)); once one inset runs out, the rings go on
  // along the other axis as shrinking lines, and the last ring, at both
  // limits, is the centre line. Only the rings that reach the visible part
  // are painted: while the visible part lies strictly inside a ring
  // nothing of it shows, and once the box holding a ring's strips misses
  // it, the later (nested) ones miss it too.
  const std::int64_t last = std::max(hw, hh);
  gdi::DeviceContext* dc = bandDC_ ? bandDC_ : GetHandle();
  if (dc && CanvasHasDCBrushColor() && last < kMaxGradientTable) {
    // The last ring painted over a pixel, from its distances dx, dy to the
    // nearest side and to the nearest top or bottom. Ring k's sides lie at
    // dx = min(k, hw) and its top and bottom at dy = min(k, hh); below hw
    // (hh) that bounds the ring by dx (dy), at the centre line it is
    // unbounded (last). On an even height the rings past hh have no sides
    // and paint their top and bottom over the two centre rows (dy = hh - 1)
    // from dx = min(k, hw) on; the same holds for the columns on an even
    // width. The same pixels as the rings, in one pass, row by row.
    std::vector<TBitmapPixel> ring(static_cast<std::size_t>(last) + 1);
    for (std::int64_t k = 0; k <= last; ++k) {
      const std::int64_t j = std::min(k, hw), i = std::min(k, hh);
      ring[static_cast<std::size_t>(k)] =
          gdi::DeviceContext::PixelOfColor(GradientStepColor(First, Second, std::min<std::int64_t>(i + j, n), n, Balance));
    }
    const std::vector<TBitmapPixel> reversed(ring.rbegin(), ring.rend());
    const bool evenW = w % 2 == 0, evenH = h % 2 == 0;
    auto ringAt = [&](std::int64_t dx, std::int64_t dy) {
      std::int64_t k = std::min(dx < hw ? dx : last, dy < hh ? dy : last);
      if (evenH && dy == hh - 1) k = std::max(k, dx >= hw ? last : (dx >= hh ? dx : -1));
      if (evenW && dx == hw - 1) k = std::max(k, dy >= hh ? last : (dy >= hw ? dy : -1));
      return k;
    };
    dc->FillRows(v, [&](int y, int left, int right, TBitmapPixel* out) {
      const std::int64_t dy = std::min(y - static_cast<std::int64_t>(R.Top), R.Bottom - 1 - static_cast<std::int64_t>(y));
      auto exact = [&](std::int64_t x) {
        const std::int64_t dx = std::min(x - R.Left, R.Right - 1 - x);
        out[x - left] = ring[static_cast<std::size_t>(ringAt(dx, dy))];
      };
      if (evenH && dy == hh - 1) {
        for (std::int64_t x = left; x < right; ++x) exact(x);
        return;
      }
      // Away from the centre columns the ring is min(dx, bound): the ring
      // table itself rising to the bound on the left, flat in the middle,
      // the table backwards on the right.
      const std::int64_t bound = dy < hh ? dy : last;
      const std::int64_t sum = static_cast<std::int64_t>(R.Left) + R.Right - 1;
      const std::int64_t mid = sum >= 0 ? sum / 2 : -((-sum + 1) / 2);  // last x nearer the left side
      const std::int64_t leftEnd = std::min<std::int64_t>(right, mid + 1);
      TBitmapPixel* o = out;
      if (left < leftEnd) {
        const std::int64_t d0 = left - static_cast<std::int64_t>(R.Left), d1 = leftEnd - R.Left;  // dx d0 .. d1 - 1
        const std::int64_t rise = std::clamp(bound, d0, d1);
        o = std::copy(ring.begin() + d0, ring.begin() + rise, o);
        if (d1 > rise) TBitmap::FillPixels(o, static_cast<std::size_t>(d1 - rise), ring[static_cast<std::size_t>(bound)]);
        o += d1 - rise;
      }
      const std::int64_t rightStart = std::max<std::int64_t>(left, mid + 1);
      if (rightStart < right) {
        const std::int64_t d0 = R.Right - 1 - rightStart, d1 = static_cast<std::int64_t>(R.Right) - right;  // d0 down to d1
        const std::int64_t fall = std::clamp(bound, d1, d0 + 1);
        if (d0 + 1 > fall) TBitmap::FillPixels(o, static_cast<std::size_t>(d0 + 1 - fall), ring[static_cast<std::size_t>(bound)]);
        o += d0 + 1 - fall;
        // ring[fall - 1] down to ring[d1], read forwards from the reversed table.
        std::copy(reversed.begin() + (last - (fall - 1)), reversed.begin() + (last - d1 + 1), o);
      }
      // The centre columns (dx from hw - 1 on) as the rings paint them.
      for (std::int64_t x = std::max<std::int64_t>(left, R.Left + hw - 1);
           x < std::min<std::int64_t>(right, R.Right - hw + 1); ++x)
        exact(x);
    });
    return;
  }
  const std::int64_t dl = v.Left - static_cast<std::int64_t>(R.Left);
  const std::int64_t dr = static_cast<std::int64_t>(R.Right) - v.Right;
  const std::int64_t dt = v.Top - static_cast<std::int64_t>(R.Top);
  const std::int64_t db = static_cast<std::int64_t>(R.Bottom) - v.Bottom;
  const std::int64_t first = std::min({dl, dr, dt, db});
  for (std::int64_t k = first; k <= last; ++k) {
    const std::int64_t j = std::min(k, hw), i = std::min(k, hh);
    const TRect inset{SatAdd(R.Left, j), SatAdd(R.Top, i), SatAdd(R.Right, -j), SatAdd(R.Bottom, -i)};
    const TRect reach{SatAdd(inset.Left, -1), SatAdd(inset.Top, -1), inset.Right, inset.Bottom};
    if (IsEmpty(Intersect(reach, v))) break;
    const TColor c = GradientStepColor(First, Second, std::min<std::int64_t>(i + j, n), n, Balance);
    const int hgt = SatAdd(inset.Bottom, -static_cast<std::int64_t>(inset.Top));
    const int wid = SatAdd(inset.Right, -static_cast<std::int64_t>(inset.Left));
    if (hgt > 0) {
      FillBand(Intersect(TRect{inset.Left, inset.Top, inset.Left + 1, inset.Bottom}, v), c);
      FillBand(Intersect(TRect{inset.Right - 1, inset.Top, inset.Right, inset.Bottom}, v), c);
    }
    if (wid > 0) {
      FillBand(Intersect(TRect{inset.Left, inset.Top, inset.Right, inset.Top + 1}, v), c);
      FillBand(Intersect(TRect{inset.Left, inset.Bottom - 1, inset.Right, inset.Bottom}, v), c);
    }
    if (i == hh && j == hw) break;
  }
}

void TDezCanvas3D::FillGradientCorner(const TRect& R, TColor First, TColor Second, bool FromTop, int Balance) {
  const std::int64_t w = static_cast<std::int64_t>(R.Right) - R.Left;
  const std::int64_t h = static_cast<std::int64_t>(R.Bottom) - R.Top;
  const TRect v = VisiblePart(R);
  if (w <= 0 || h <= 0 || IsEmpty(v)) return;
  const int n = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(w + h, INT32_MAX)));
  // Iteration k paints, in the colour of step min(k, H) + min(k, W), the
  // column x = Left + min(k, W) from the start row to the current row, and
  // (while rows remain) the next row from Left, min(k, W) + 1 wide. The
  // start corner has step 0. Only iterations whose column or row can reach
  // the visible part are run: the columns of [fromX, toX) and the rows of
  // [fromY, toY).
  const std::int64_t fromX = v.Left - static_cast<std::int64_t>(R.Left);
  const std::int64_t toX = v.Right - static_cast<std::int64_t>(R.Left);
  const std::int64_t fromY = FromTop ? v.Top - static_cast<std::int64_t>(R.Top)
                                     : static_cast<std::int64_t>(R.Bottom) - v.Bottom;
  const std::int64_t toY = FromTop ? v.Bottom - static_cast<std::int64_t>(R.Top)
                                   : static_cast<std::int64_t>(R.Bottom) - v.Top;
  const std::int64_t kEnd = std::max(w, h);
  gdi::DeviceContext* dc = bandDC_ ? bandDC_ : GetHandle();
  if (dc && CanvasHasDCBrushColor() && kEnd <= kMaxGradientTable) {
    // The last iteration painting a pixel a columns from the left and b
    // rows from the start row is max(a, b): its column when a > b, its row
    // otherwise. So a row is the colour of b up to column b, then the
    // colours of the columns: one line of colours serves every row.
    std::vector<TBitmapPixel> line(static_cast<std::size_t>(kEnd));
    for (std::int64_t k = 0; k < kEnd; ++k) {
      const std::int64_t i = std::min(k, h), j = std::min(k, w);
      line[static_cast<std::size_t>(k)] =
          gdi::DeviceContext::PixelOfColor(GradientStepColor(First, Second, std::min<std::int64_t>(i + j, n), n, Balance));
    }
    dc->FillRows(v, [&](int y, int left, int right, TBitmapPixel* out) {
      const std::int64_t b = FromTop ? y - static_cast<std::int64_t>(R.Top) : R.Bottom - 1 - static_cast<std::int64_t>(y);
      const std::int64_t a0 = left - static_cast<std::int64_t>(R.Left), width = right - left;
      const std::int64_t flat = std::clamp<std::int64_t>(b - a0, 0, width);  // columns with a < b
      if (flat > 0) TBitmap::FillPixels(out, static_cast<std::size_t>(flat), line[static_cast<std::size_t>(b)]);
      std::copy(line.begin() + (a0 + flat), line.begin() + (a0 + width), out + flat);
    });
    return;
  }
  auto run = [&](std::int64_t kFrom, std::int64_t kTo) {
    for (std::int64_t k = std::max<std::int64_t>(0, kFrom); k < std::min(kTo, kEnd); ++k) {
      const std::int64_t i = std::min(k, h), j = std::min(k, w);
      const TColor c = GradientStepColor(First, Second, std::min<std::int64_t>(i + j, n), n, Balance);
      const int x = SatAdd(R.Left, j);
      if (FromTop) {
        const int y = SatAdd(R.Top, i);
        FillBand(Intersect(TRect{x, R.Top, SatAdd(x, 1), y}, v), c);
        if (i < h) FillBand(Intersect(TRect{R.Left, y, SatAdd(x, 1), SatAdd(y, 1)}, v), c);
      } else {
        const int y = SatAdd(R.Bottom, -i);
        FillBand(Intersect(TRect{x, y, SatAdd(x, 1), R.Bottom}, v), c);
        if (i < h) FillBand(Intersect(TRect{R.Left, SatAdd(y, -1), SatAdd(x, 1), y}, v), c);
      }
    }
  };
  // In iteration order, so that a later iteration still paints over an
  // earlier one.
  if (fromY <= toX && fromX <= toY) {
    run(std::min(fromX, fromY), std::max(toX, toY));
  } else if (fromX < fromY) {
    run(fromX, toX);
    run(fromY, toY);
  } else {
    run(fromY, toY);
    run(fromX, toX);
  }
}

void TDezCanvas3D::FillGradientDiagonal(const TRect& R, TColor First, TColor Second, bool Up, int Balance) {
  const std::int64_t w = static_cast<std::int64_t>(R.Right) - R.Left;
  const std::int64_t h = static_cast<std::int64_t>(R.Bottom) - R.Top;
  const TRect v = VisiblePart(R);
  if (w <= 0 || h <= 0 || IsEmpty(v)) return;
  const std::int64_t t = w + h;
  const std::int64_t n = std::max<std::int64_t>(1, std::min<std::int64_t>(255, t - 1));
  std::array<TColor, 256> colors;
  for (std::int64_t i = 0; i <= n; ++i) {
    colors[static_cast<std::size_t>(i)] = GradientStepColor(First, Second, i, n, Balance);
  }
  // Line s runs at 45 degrees through the pixels s steps from the start
  // corner: (x - Left) + (y - Top) = s going down, (x - Left) + (Bottom -
  // y) = s going up (that corner lies on the edge line below the last
  // row, so line 0 covers no pixel there), and takes the colour of step
  // N * s div T. Those
  // pixels are painted exactly, row by row in runs of one colour, which is
  // what one-pixel lines at 45 degrees cover, without the cost of drawing
  // each line.
  gdi::DeviceContext* dc = bandDC_ ? bandDC_ : GetHandle();
  if (dc && CanvasHasDCBrushColor()) {
    // Each row is the row above moved by one pixel, so one line of colours
    // along s serves every row, each copied in whole.
    auto firstS = [&](int y) {
      return (static_cast<std::int64_t>(v.Left) - R.Left) +
             (Up ? static_cast<std::int64_t>(R.Bottom) - y : static_cast<std::int64_t>(y) - R.Top);
    };
    const std::int64_t width = static_cast<std::int64_t>(v.Right) - v.Left;
    const std::int64_t sLow = std::min(firstS(v.Top), firstS(v.Bottom - 1));
    const std::int64_t sHigh = std::max(firstS(v.Top), firstS(v.Bottom - 1)) + width - 1;
    std::array<TBitmapPixel, 256> pixels;
    for (std::int64_t i = 0; i <= n; ++i) {
      pixels[static_cast<std::size_t>(i)] = gdi::DeviceContext::PixelOfColor(colors[static_cast<std::size_t>(i)]);
    }
    std::vector<TBitmapPixel> line(static_cast<std::size_t>(sHigh - sLow + 1));
    for (std::int64_t s = sLow; s <= sHigh; ++s) {
      line[static_cast<std::size_t>(s - sLow)] = pixels[static_cast<std::size_t>(std::min<std::int64_t>(n * s / t, n))];
    }
    dc->FillRows(v, [&](int y, int left, int right, TBitmapPixel* out) {
      const TBitmapPixel* from = line.data() + (firstS(y) - sLow) + (left - v.Left);
      std::copy(from, from + (right - left), out);
    });
    return;
  }
  for (int y = v.Top; y < v.Bottom; ++y) {
    std::int64_t s = (static_cast<std::int64_t>(v.Left) - R.Left) +
                     (Up ? static_cast<std::int64_t>(R.Bottom) - y : static_cast<std::int64_t>(y) - R.Top);
    int x = v.Left;
    while (x < v.Right) {
      const std::int64_t index = n * s / t;
      // The first s of the next step.
      const std::int64_t next = ((index + 1) * t + n - 1) / n;
      const int len = static_cast<int>(std::min<std::int64_t>(next - s, static_cast<std::int64_t>(v.Right) - x));
      FillBand(TRect{x, y, x + len, y + 1}, colors[static_cast<std::size_t>(std::min<std::int64_t>(index, n))]);
      x += len;
      s += len;
    }
  }
}

// ---------------------------------------------------------------- radial rings

bool TDezCanvas3D::FillRadialRings(const TRect& Rect, double CX, double CY, double D,
                                   std::span<const TColor> Colors, TColor Outside) {
  gdi::DeviceContext* dc = GetHandle();
  // A picture recorded as a metafile keeps the rings as figures.
  if (!dc || Colors.empty() || Metafiling()) return false;
  const TRect v = VisiblePart(Rect);
  if (IsEmpty(v)) return true;
  const double halfW = (static_cast<double>(Rect.Right) - Rect.Left) / 2;
  const double halfH = (static_cast<double>(Rect.Bottom) - Rect.Top) / 2;
  const int n = static_cast<int>(Colors.size()) - 1;
  // Ring k's ellipse as the device fills it: the rounded box, less its
  // last column and row, pixels whose centres lie inside.
  struct Ring {
    double cx, cy, ix, iy;  // centre and inverse radii
    bool solid;             // has an area at all
  };
  std::array<Ring, 256> rings{};
  const int count = std::min(n, 255);
  for (int k = 0; k <= count; ++k) {
    const double hx = k * D * halfW, hy = k * D * halfH;
    const double l = Round(CX - hx), t = Round(CY - hy);
    const double r = Round(CX + hx) - 1.0, b = Round(CY + hy) - 1.0;
    Ring& ring = rings[static_cast<std::size_t>(k)];
    // A flat or empty ellipse has no area to fill.
    ring.solid = r > l && b > t;
    ring.cx = (l + r) / 2 + kRingPixelOffset;
    ring.cy = (t + b) / 2 + kRingPixelOffset;
    ring.ix = ring.solid ? 2 / (r - l) : 0;
    ring.iy = ring.solid ? 2 / (b - t) : 0;
  }
  // How much of the pixel at x, y ring k covers (0 to 1): the device
  // smooths the ellipses' edges, so a pixel on an edge mixes the ring's
  // colour with what lies under it.
  auto coverage = [&](int k, double x, double y) {
    const Ring& ring = rings[static_cast<std::size_t>(k)];
    if (!ring.solid) return 0.0;
    const double ex = (x - ring.cx) * ring.ix, ey = (y - ring.cy) * ring.iy;
    const double q2 = ex * ex + ey * ey;
    if (q2 == 0) return 1.0;
    const double gx = ex * ring.ix, gy = ey * ring.iy;
    // Distance to the edge in pixels, outside positive.
    const double q = std::sqrt(q2);
    const double dist = (q - 1) * q / std::sqrt(gx * gx + gy * gy);
    return std::clamp(0.5 - dist, 0.0, 1.0);
  };
  // Covered whole: inside the ellipse (q < 1) and half a pixel in.
  auto full = [&](int k, double x, double y) {
    const Ring& ring = rings[static_cast<std::size_t>(k)];
    if (!ring.solid) return false;
    const double ex = (x - ring.cx) * ring.ix, ey = (y - ring.cy) * ring.iy;
    const double q2 = ex * ex + ey * ey;
    if (q2 >= 1) return false;
    return coverage(k, x, y) >= 1.0;
  };
  struct Channels {
    double r, g, b;
  };
  std::array<Channels, 256> channels{};
  for (int k = 0; k <= count; ++k) {
    const TColor c = Colors[static_cast<std::size_t>(k)];
    channels[static_cast<std::size_t>(k)] = Channels{double(GetRValue(c)), double(GetGValue(c)), double(GetBValue(c))};
  }
  const Channels outside{double(GetRValue(Outside)), double(GetGValue(Outside)), double(GetBValue(Outside))};
  const int w = v.Right - v.Left, h = v.Bottom - v.Top;
  TBitmap scratch(w, h);
  int k = count;
  for (int y = 0; y < h; ++y) {
    TBitmapPixel* row = scratch.ScanLine(y);
    const double py = v.Top + y;
    for (int x = 0; x < w; ++x) {
      const double px = v.Left + x;
      // The smallest ring covering the pixel whole, searched from that of
      // the pixel before: neighbours lie on the same or the next rings.
      k = std::min(k, count);
      if (k <= count && full(k, px, py)) {
        while (k > 0 && full(k - 1, px, py)) --k;
      } else {
        while (k <= count && !full(k, px, py)) ++k;
      }
      // The smallest ring covering the pixel whole, then the smaller rings
      // whose edges cross it, each over what lies under it.
      Channels c = k <= count ? channels[static_cast<std::size_t>(k)] : outside;
      for (int j = std::min(k, count + 1) - 1; j >= 0; --j) {
        const double a = coverage(j, px, py);
        if (a <= 0) break;
        const Channels& ring = channels[static_cast<std::size_t>(j)];
        c = Channels{c.r + (ring.r - c.r) * a, c.g + (ring.g - c.g) * a, c.b + (ring.b - c.b) * a};
      }
      row[x] = TBitmapPixel{static_cast<std::uint8_t>(c.b + 0.5), static_cast<std::uint8_t>(c.g + 0.5),
                            static_cast<std::uint8_t>(c.r + 0.5), 0};
    }
  }
  dc->Flush();
  dc->BitBlt(v.Left, v.Top, w, h, scratch, 0, 0);
  return true;
}

}  // namespace plotvane
