/*
 * Paints a shadow as an offset copy of a rectangle or ellipse, in a solid colour or as a fade.
 * Draw and DrawEllipse both open with PrepareDraw, which sets brush and pen and may keep a begun
 * blend in activeBlend_, and both close with FinishDraw, which hands that blend back to the
 * canvas. The setters report a value that really changed through Changed, so the owner hears
 * nothing when the same value is set again.
 */
#include "canvas/shadow.h"

#include <cstdint>
#include <utility>

#include "canvas/blend.h"
#include "canvas/canvas_contract.h"
#include "canvas/colors.h"
#include "canvas/geometry.h"
#include "canvas/gradient.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

TDezShadow::TDezShadow(TNotifyEvent ChangeHandler) : changeHandler_(std::move(ChangeHandler)) {}

// Defined here because the header only forward-declares TDezBlend, and destroying activeBlend_
// needs the complete type.
TDezShadow::~TDezShadow() = default;

void TDezShadow::Changed() {
  if (changeHandler_) changeHandler_(this);
}

void TDezShadow::SetColor(TColor Value) {
  if (Value == color_) return;
  color_ = Value;
  Changed();
}

void TDezShadow::SetHorizSize(int Value) {
  if (Value == horizSize_) return;
  horizSize_ = Value;
  Changed();
}

void TDezShadow::SetSmooth(bool Value) {
  if (Value == smooth_) return;
  smooth_ = Value;
  Changed();
}

void TDezShadow::SetTransparency(TDezTransparency Value) {
  if (Value == transparency_) return;
  transparency_ = Value;
  Changed();
}

void TDezShadow::SetVertSize(int Value) {
  if (Value == vertSize_) return;
  vertSize_ = Value;
  Changed();
}

// Each setter notifies for itself, so one call can run the change handler twice.
void TDezShadow::SetSize(int Value) {
  SetHorizSize(Value);
  SetVertSize(Value);
}

void TDezShadow::Assign(const TPersistent& Source) {
  if (const auto* s = dynamic_cast<const TDezShadow*>(&Source)) {
    // The copy is silent: Changed is not called. The factory values, the handler and a blend in
    // progress stay this object's own.
    color_ = s->color_;
    horizSize_ = s->horizSize_;
    smooth_ = s->smooth_;
    transparency_ = s->transparency_;
    vertSize_ = s->vertSize_;
    return;
  }
  TPersistent::Assign(Source);
}

// After true the caller owes a FinishDraw; after false the canvas is untouched and none is due.
// Neither method restores the brush and pen.
bool TDezShadow::PrepareDraw(TCanvas3D& Canvas, const TRect& Rect, int Z) {
  if (color_ == clNone || (horizSize_ == 0 && vertSize_ == 0)) return false;
  Canvas.Brush().SetBitmap(nullptr);
  Canvas.Brush().SetColor(color_);
  Canvas.Brush().SetStyle(bsSolid);
  Canvas.Pen().SetStyle(psClear);
  Canvas.Pen().ClearHandle();
  if (transparency_ > 0) {
    const TRect moved{Rect.Left + horizSize_, Rect.Top + vertSize_, Rect.Right + horizSize_,
                      Rect.Bottom + vertSize_};
    activeBlend_ = Canvas.BeginBlend(Canvas.ProjectRectBounds(moved, Z), transparency_);
  }
  return true;
}

void TDezShadow::FinishDraw(TCanvas3D& Canvas) {
  // The blend begun by PrepareDraw is ended even if the transparency was
  // changed in between, so it never leaks into a later drawing.
  if (transparency_ > 0 || activeBlend_) Canvas.EndBlend(std::move(activeBlend_));
}

void TDezShadow::DrawSmooth(TCanvas3D& Canvas, const TRect& Rect, int Z, bool Flat) {
  const int H = horizSize_;
  const int V = vertSize_;
  const TColorChannels ch = SplitColor(color_);
  const double average = (ch.Blue + ch.Green + ch.Red) / 3.0;
  TPen& pen = Canvas.Pen();
  pen.SetStyle(psSolid);
  if (V != 0) {
    // Each line is lighter by an equal step, heading for white after V lines: an average of 195
    // with V = 4 gives (255 - 195) / 4 = 15.
    const int step = Round((255 - average) / V);
    TColor c = color_;
    for (int i = 1; i <= V; ++i) {
      pen.SetColor(c);
      // Each row reaches one pixel further right than the last, which cuts the corner diagonally
      // for the vertical strip to meet. With Right = 100 and H = V = 4, x1 runs 100, 101, 102,
      // 103.
      const int x0 = Rect.Left + H, x1 = Rect.Right + H - V + i - 1, y = Rect.Bottom + i - 1;
      if (Flat) {
        Canvas.HorizontalLine(x0, x1, y);
      } else {
        Canvas.HorizontalLine3D(x0, x1, y, Z);
      }
      c = LightenColor(c, step);
    }
  }
  if (H != 0) {
    const int step = Round((255 - average) / H);
    TColor c = color_;
    for (int i = 1; i <= H; ++i) {
      pen.SetColor(c);
      const int x = Rect.Right + i - 1, y0 = Rect.Top + V, y1 = Rect.Bottom + V - H + i - 1;
      // One pixel left of and above the line's lower end; when H equals V, this is the end point
      // of the preceding bottom row, so the diagonal seam gets coloured.
      const int px = Rect.Right + i - 2, py = Rect.Bottom + V - H + i - 2;
      if (Flat) {
        Canvas.VerticalLine(x, y0, y1);
        Canvas.SetPixel(px, py, c);
      } else {
        Canvas.VerticalLine3D(x, y0, y1, Z);
        Canvas.SetPixel3D(px, py, Z, c);
      }
      c = LightenColor(c, step);
    }
  }
}

void TDezShadow::Draw(TCanvas3D& Canvas, const TRect& Rect, int Z) {
  if (!PrepareDraw(Canvas, Rect, Z)) return;
  // The blend PrepareDraw began ends on every path.
  TScopeExit finish([&] { FinishDraw(Canvas); });
  const int H = horizSize_;
  const int V = vertSize_;
  const bool flat = Canvas.NoRotationDepth() > 0;
  // Edges saturate: a shape at the end of the coordinate range keeps its
  // shadow at that end instead of wrapping round.
  const auto at = [](int A, std::int64_t B) { return ClampToInt(static_cast<std::int64_t>(A) + B); };
  // A fade needs at least two steps, so a larger size of 1 falls through to the solid strips.
  if (smooth_ && GetSize() >= 2) {
    DrawSmooth(Canvas, Rect, Z, flat);
  } else if (!flat) {
    Canvas.Rectangle3D(TRect{at(Rect.Left, H), Rect.Bottom, at(Rect.Right, H), at(Rect.Bottom, V)}, Z);
    Canvas.Rectangle3D(TRect{Rect.Right, at(Rect.Top, V), at(Rect.Right, H), at(Rect.Bottom, V)}, Z);
  } else {
    // Only the strips that show beyond the shape are filled. Rect (10, 10, 50, 30) with H = V = 4
    // gives (14, 30, 54, 35) below and (50, 14, 55, 35) at the right. The LL constants keep V + 1
    // and H + 1 from overflowing before the clamp.
    if (V > 0) {
      Canvas.Rectangle(at(Rect.Left, H), Rect.Bottom, at(Rect.Right, H), at(Rect.Bottom, V + 1LL));
    } else if (V < 0) {
      // A negative size puts the strip on the opposite side, here above the shape, with the edges
      // passed in descending order.
      Canvas.Rectangle(at(Rect.Left, H), at(Rect.Top, 1), at(Rect.Right, H), at(Rect.Top, V));
    }
    if (H > 0) {
      Canvas.Rectangle(Rect.Right, at(Rect.Top, V), at(Rect.Right, H + 1LL), at(Rect.Bottom, V + 1LL));
    } else if (H < 0) {
      Canvas.Rectangle(at(Rect.Left, 1), at(Rect.Top, V), at(Rect.Left, H), at(Rect.Bottom, V + 1LL));
    }
  }
  finish.Finish();
}

void TDezShadow::DrawEllipse(TCanvas3D& Canvas, const TRect& Rect, int Z) {
  if (!PrepareDraw(Canvas, Rect, Z)) return;
  TScopeExit finish([&] { FinishDraw(Canvas); });
  const int H = horizSize_;
  const int V = vertSize_;
  const auto at = [](int A, std::int64_t B) { return ClampToInt(static_cast<std::int64_t>(A) + B); };
  const TRect moved{at(Rect.Left, H), at(Rect.Top, V), at(Rect.Right, H), at(Rect.Bottom, V)};
  if (smooth_) {
    const TRect r = Canvas.ProjectRect(moved, Z);
    // The normalised copy serves only the emptiness test, as projection may swap edges; clip and
    // gradient both take r.
    const TRect n = NormalizeRect(r);
    // An empty box has no ellipse to fade: nothing is drawn and no clip
    // is left behind.
    if (n.Right > n.Left && n.Bottom > n.Top) {
      Canvas.ClipToEllipse(r, false);
      TScopeExit unclip([&] { Canvas.RemoveClip(); });
      TCustomDezGradient gradient;
      gradient.SetEndColor(LightenColor(color_, 32));
      gradient.SetStartColor(DarkenColor(color_, 128));
      gradient.DrawRadial(Canvas, r);
      // The clip comes off before the blend ends, the reverse of the order in which they began.
      unclip.Finish();
    }
  } else {
    Canvas.Ellipse3D(moved.Left, moved.Top, moved.Right, moved.Bottom, Z);
  }
  finish.Finish();
}

}  // namespace plotvane
