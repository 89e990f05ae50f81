/*
 * Holds the settings of a gradient and turns them into fills on a canvas. Draw picks the route:
 * rings for the radial direction, two half fills when a middle colour applies, otherwise one fill.
 * DrawQuad clips to a polygon and then goes through Draw, and DrawQuad3D projects its points
 * before calling DrawQuad. Clips and pen or brush changes are undone through scope guards.
 * Property setters notify only on a real change, while Assign copies silently and leaves notifying
 * to the owner.
 */
#include "canvas/gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "canvas/canvas_contract.h"
#include "canvas/colors.h"
#include "canvas/geometry.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

TCustomDezGradient::TCustomDezGradient(TNotifyEvent ChangeHandler)
    : changeHandler_(std::move(ChangeHandler)) {}

void TCustomDezGradient::Changed() {
  if (changeHandler_) changeHandler_(this);
}

void TCustomDezGradient::SetBalance(int Value) {
  if (Value == balance_) return;
  balance_ = Value;
  Changed();
}

void TCustomDezGradient::SetDirection(TGradientDirection Value) {
  if (Value == direction_) return;
  direction_ = Value;
  Changed();
}

void TCustomDezGradient::SetEndColor(TColor Value) {
  if (Value == endColor_) return;
  endColor_ = Value;
  Changed();
}

void TCustomDezGradient::SetMidColor(TColor Value) {
  // clNone acts as a switch and is never stored in midColor_, so the previous colour survives in
  // the field.
  if (Value == clNone) {
    if (!useMidColor_) return;
    useMidColor_ = false;  // the stored colour is kept
    Changed();
    return;
  }
  // The flag is part of the test: after clNone, setting the very same colour again still has to
  // switch it on and notify.
  if (useMidColor_ && Value == midColor_) return;
  midColor_ = Value;
  useMidColor_ = true;
  Changed();
}

void TCustomDezGradient::SetRadialX(int Value) {
  if (Value == radialX_) return;
  radialX_ = Value;
  Changed();
}

void TCustomDezGradient::SetRadialY(int Value) {
  if (Value == radialY_) return;
  radialY_ = Value;
  Changed();
}

void TCustomDezGradient::SetStartColor(TColor Value) {
  if (Value == startColor_) return;
  startColor_ = Value;
  Changed();
}

void TCustomDezGradient::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  Changed();
}

void TCustomDezGradient::Assign(const TPersistent& Source) {
  if (const auto* g = dynamic_cast<const TCustomDezGradient*>(&Source)) {
    // changeHandler_ is left out on purpose of the copy: each gradient goes on reporting to its
    // own owner.
    balance_ = g->balance_;
    direction_ = g->direction_;
    endColor_ = g->endColor_;
    midColor_ = g->midColor_;
    radialX_ = g->radialX_;
    radialY_ = g->radialY_;
    startColor_ = g->startColor_;
    visible_ = g->visible_;
    useMidColor_ = g->useMidColor_;
    return;
  }
  TPersistent::Assign(Source);
}

void TCustomDezGradient::Draw(TDezCanvas& Canvas, const TRect& Rect, int RoundSize) const {
  TColor start = startColor_;
  TColor end = endColor_;
  TColor mid = MidColor();
  // The greys go into local copies, so drawing leaves the stored colours untouched.
  if (Canvas.GetMonochrome()) {
    start = GrayColor(start);
    end = GrayColor(end);
    if (mid != clNone) mid = GrayColor(mid);
  }
  // The rounded clip is taken off on every path, an exception included.
  bool clipped = false;
  TScopeExit unclip([&] {
    if (clipped) Canvas.RemoveClip();
  });
  if (RoundSize > 0) {
    Canvas.ClipToRoundRect(Rect, RoundSize);
    // Set only once the clip call has returned; if that call throws, the guard does not remove a
    // clip that was never reported as set.
    clipped = true;
  }
  if (direction_ == gdRadial) {
    DrawRadial(Canvas, Rect);
  } else if (mid != clNone && direction_ != gdDiagonalUp && direction_ != gdDiagonalDown) {
    // The sum is taken in 64 bits. Both halves use the same middle coordinate, so they share an
    // edge with no gap: Top 10 and Bottom 30 split at 20.
    const int midY = static_cast<int>((static_cast<long long>(Rect.Top) + Rect.Bottom) / 2);
    const int midX = static_cast<int>((static_cast<long long>(Rect.Left) + Rect.Right) / 2);
    const TRect upper{Rect.Left, Rect.Top, Rect.Right, midY};
    const TRect lower{Rect.Left, midY, Rect.Right, Rect.Bottom};
    const TRect left{Rect.Left, Rect.Top, midX, Rect.Bottom};
    const TRect right{midX, Rect.Top, Rect.Right, Rect.Bottom};
    switch (direction_) {
      case gdTopBottom:
        // Each half has mid as one of its two colours. Here the upper half runs between mid and
        // end and the lower between start and mid; gdBottomTop exchanges the pairs, and the
        // horizontal directions do the same with left and right. The halves use a fixed balance of
        // 50, not balance_.
        Canvas.FillGradient(upper, mid, end, direction_, 50);
        Canvas.FillGradient(lower, start, mid, direction_, 50);
        break;
      case gdBottomTop:
        Canvas.FillGradient(upper, start, mid, direction_, 50);
        Canvas.FillGradient(lower, mid, end, direction_, 50);
        break;
      case gdLeftRight:
        Canvas.FillGradient(left, mid, end, direction_, 50);
        Canvas.FillGradient(right, start, mid, direction_, 50);
        break;
      case gdRightLeft:
        Canvas.FillGradient(left, start, mid, direction_, 50);
        Canvas.FillGradient(right, mid, end, direction_, 50);
        break;
      default:  // the middle colour has no place in these fills
        Canvas.FillGradient(Rect, start, end, direction_, 50);
        break;
    }
  } else {
    // Diagonal directions come here even with a middle colour set, which they ignore. This is the
    // fill that uses balance_.
    Canvas.FillGradient(Rect, start, end, direction_, balance_);
  }
  unclip.Finish();
}

namespace {

// Start plus the rounded offset, kept within a channel.
int ClampChannel(int start, double offset) {
  const int r = start + Round(offset);
  return r < 0 ? 0 : (r > 255 ? 255 : r);
}

// ((K + 1) / (N + 1)) ^ (Balance * 0.015 + 0.5)
double BalanceFactor(std::int64_t k, std::int64_t n, int balance) {
  // The exponent grows with Balance: 0 gives 0.5, 50 gives 1.25, 100 gives 2. With k = 0, n = 3
  // and balance 100 the factor is (1/4)^2 = 0.0625, so the colour stays near the start for longer.
  // At k = n it is 1. Since 50 does not yield an exponent of 1, callers handle the linear case
  // separately.
  return std::pow(static_cast<double>(k + 1) / static_cast<double>(n + 1), balance * 0.015 + 0.5);
}

}  // namespace

void TCustomDezGradient::DrawRadial(TDezCanvas& Canvas, const TRect& Rect) const {
  const TRect r = NormalizeRect(Rect);
  long long wide = static_cast<long long>(r.Right) - r.Left;
  long long high = static_cast<long long>(r.Bottom) - r.Top;
  // No area, no rings: an empty rectangle never reaches the division
  // below.
  if (wide <= 0 || high <= 0) return;
  Canvas.ClipToRect(r);
  TScopeExit unclip([&] { Canvas.RemoveClip(); });
  const double W = static_cast<double>(wide), H = static_cast<double>(high);
  // One ring for each pixel of the longer side, at most 255. Both sides are positive here, so n is
  // at least 1 and the division below is defined.
  int n = static_cast<int>(std::min<long long>(255, std::max(wide, high)));
  const double D = 1.0 / n;

  const TColor s = ColorToRGB(startColor_), e = ColorToRGB(endColor_);
  const int sr = GetRValue(s), sg = GetGValue(s), sb = GetBValue(s);
  const int dr = GetRValue(e) - sr, dg = GetGValue(e) - sg, db = GetBValue(e) - sb;
  const bool linear = balance_ == 50;

  TPen& pen = Canvas.Pen();
  TBrush& brush = Canvas.Brush();
  // The pen and brush belong to the canvas, so their settings are saved and put back for whoever
  // draws next.
  const TPenStyle oldPenStyle = pen.Style();
  const TColor oldBrushColor = brush.Color();
  TScopeExit restore([&] {
    brush.SetColor(oldBrushColor);
    pen.SetStyle(oldPenStyle);
  });
  pen.SetStyle(psClear);
  brush.SetColor(e);
  // The end colour covers the whole rectangle first, because the ellipses leave the corners
  // uncovered.
  Canvas.FillRect(r);

  // D keeps the count from before this step. For 101 by 50, D is 1/101 and n becomes 100, so the
  // outermost ring has a half width of 100 / 101 * 101 / 2 = 50. With n = 1 it drops to 0 and the
  // loops still run once.
  if ((wide % 2) != 0 || (high % 2) != 0) --n;
  const double cx = radialX_ + 1 + (static_cast<double>(r.Left) + r.Right) * 0.5;
  const double cy = radialY_ + 1 + (static_cast<double>(r.Top) + r.Bottom) * 0.5;
  // n is at most 255: the ring colours fit a fixed table.
  std::array<TColor, 256> colors{};
  for (int k = 0; k <= n; ++k) {
    if (linear) {
      colors[k] = RGBColor(ClampChannel(sr, dr * D * k), ClampChannel(sg, dg * D * k), ClampChannel(sb, db * D * k));
    } else {
      const double f = BalanceFactor(k, n, balance_);
      colors[k] = RGBColor(ClampChannel(sr, dr * f), ClampChannel(sg, dg * f), ClampChannel(sb, db * f));
    }
  }
  const std::span<const TColor> rings(colors.data(), static_cast<std::size_t>(std::max(n + 1, 0)));
  // A False result means the canvas has not drawn the rings, and they are painted here as filled
  // ellipses. The order runs from largest to smallest because each ellipse covers the middle of
  // the one before; counting upwards would leave only the largest visible.
  if (!Canvas.FillRadialRings(r, cx, cy, D, rings, e)) {
    for (int k = n; k >= 0; --k) {
      brush.SetColor(colors[k]);
      const double hx = k * D * W / 2, hy = k * D * H / 2;
      Canvas.Ellipse(Round(cx - hx), Round(cy - hy), Round(cx + hx), Round(cy + hy));
    }
  }
  restore.Finish();
  unclip.Finish();
}

void TCustomDezGradient::DrawQuad(TDezCanvas& Canvas, const TFourPoints& Points) const {
  Canvas.ClipToPolygon(Points, 4);
  TScopeExit unclip([&] { Canvas.RemoveClip(); });
  // The blend spans the bounding box of the points, not the slanted edges; the polygon clip trims
  // it. RoundSize is 0 because the shape is already clipped.
  Draw(Canvas, BoundsOfPoints(Points), 0);
  unclip.Finish();
}

void TDezGradient::DrawQuad3D(TCanvas3D& Canvas, const TFourPoints& Points, int Z) const {
  TFourPoints projected;
  for (std::size_t i = 0; i < Points.size(); ++i) projected[i] = Canvas.ProjectTPoint(Points[i], Z);
  DrawQuad(Canvas, projected);
}

void TDezFontGradient::SetOutline(bool Value) {
  if (Value == outline_) return;
  outline_ = Value;
  Changed();
}

void TDezFontGradient::Assign(const TPersistent& Source) {
  // A source that is a plain gradient has no outline flag, so the current one is kept while the
  // base class copies the shared fields.
  if (const auto* g = dynamic_cast<const TDezFontGradient*>(&Source)) outline_ = g->outline_;
  TCustomDezGradient::Assign(Source);
}

int GradientChannel(int Start, int Delta, std::int64_t Index, std::int64_t Steps, int Balance) {
  std::int64_t v;
  if (Balance == 50) {
    // Integer division truncates towards zero: Start 0, Delta 255, Index 1 of Steps 2 gives 127.
    // Steps of 0 gives Start, whereas the bent form below gives Start + Delta for Index 0 of 0.
    v = Steps > 0 ? Start + Index * Delta / Steps : Start;
  } else {
    v = Start + static_cast<std::int64_t>(Round(Delta * BalanceFactor(Index, Steps, Balance)));
  }
  return static_cast<int>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

TColor GradientStepColor(TColor Start, TColor End, std::int64_t Index, std::int64_t Steps, int Balance) {
  // System colours are resolved before the channels are split, since their raw values hold no RGB
  // channels.
  const TColor s = ColorToRGB(Start), e = ColorToRGB(End);
  return RGBColor(GradientChannel(GetRValue(s), GetRValue(e) - GetRValue(s), Index, Steps, Balance),
                  GradientChannel(GetGValue(s), GetGValue(e) - GetGValue(s), Index, Steps, Balance),
                  GradientChannel(GetBValue(s), GetBValue(e) - GetBValue(s), Index, Steps, Balance));
}

}  // namespace plotvane
