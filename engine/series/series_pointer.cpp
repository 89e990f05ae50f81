/*
 * Draws one marker shape centred on a pixel, flat or spanning the series' depth, and keeps the
 * settings it is drawn with. DrawStyleAt hands the panel's canvas to DrawPointer, which turns
 * centre and half sizes into a box, draws the shape of the style and then has FillPointerGradient
 * lay a visible gradient over it. Neither step sets up pen or brush, so ApplyToCanvas or
 * ApplyOwnColor must come first. Both steps take their depths from Depths, which keeps a flat
 * shape and its gradient on the same front plane.
 */
#include "engine/series/series_pointer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "canvas/DezConst.h"
#include "canvas/geometry.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/draw_guards.h"
#include "engine/panel/exceptions.h"
#include "engine/series/series_data.h"

namespace plotvane {

namespace {

TCustomDezPanel* ChartOf(TChartSeries* Series) { return Series ? Series->ParentChart() : nullptr; }

// Coordinates one pixel beyond a marker box; saturating, so that a marker
// placed at the ends of the integer range cannot overflow.
int Step(int Value, int By) { return ClampToInt(static_cast<std::int64_t>(Value) + By); }

// The view options win when the canvas has them; its own flag counts only without them.
bool CanvasOrthogonal(const TCanvas3D& Canvas) {
  const TView3DOptions* options = Canvas.View3DOptions();
  return options ? options->Orthogonal() : Canvas.IsOrthogonal();
}

}  // namespace

// The base is built before series_ is set, so the chart is looked up from the parameter. The
// gradient exists from here on, and the other methods use it without a null check.
TSeriesPointer::TSeriesPointer(TChartSeries* Series)
    : TDezCustomShapeBrushPen(ChartOf(Series)), series_(Series) {
  gradient_ = std::make_unique<TDezGradient>(AttributeHandler());
}

TSeriesPointer::~TSeriesPointer() = default;

void TSeriesPointer::ValidateSize(int Value) {
  if (Value <= 0) throw ChartException(DezMsg(DezMessage::PointerSize));
}

void TSeriesPointer::SetHorizSize(int Value) {
  ValidateSize(Value);
  ChangeInt(horizSize_, Value);
}

void TSeriesPointer::SetVertSize(int Value) {
  ValidateSize(Value);
  ChangeInt(vertSize_, Value);
}

void TSeriesPointer::SetStyle(TSeriesPointerStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  RequestRepaint();
}

void TSeriesPointer::AddHorizMargins(int& Left, int& Right) const {
  if (!Visible() || !inflateMargins_) return;
  // The extra pixel makes room for edges drawn at R + 1: a half size of 4 asks for 5, so a margin
  // of 3 grows to 5 and one of 9 stays.
  const int room = Step(horizSize_, 1);
  Left = std::max(Left, room);
  Right = std::max(Right, room);
}

void TSeriesPointer::AddVertMargins(int& Top, int& Bottom) const {
  if (!Visible() || !inflateMargins_) return;
  const int room = Step(vertSize_, 1);
  Top = std::max(Top, room);
  Bottom = std::max(Bottom, room);
}

void TSeriesPointer::ApplyToCanvas(TCanvas3D& Canvas, TColor Colour) const {
  if (Pen().Visible()) {
    if (Pen().Color() == clDefault)
      Canvas.ApplyPenColor(Pen(), Colour);
    else
      Canvas.ApplyPen(Pen());
  } else {
    // The shape calls use whatever pen is current, so a hidden pen must be cleared or the previous
    // outline would show.
    Canvas.Pen().SetStyle(psClear);
  }
  TColor brushColour = Brush().Color();
  // Only a solid brush takes the point colour here; a patterned one gets black and receives the
  // point colour as the last argument below.
  if (brushColour == clDefault) brushColour = Brush().Style() == bsSolid ? Colour : clBlack;
  Canvas.ApplyBrushColor(Brush(), brushColour, Colour);
}

// The brush colour stands in for the point colour, so a pen left at clDefault is drawn in the
// brush colour.
void TSeriesPointer::ApplyOwnColor() const {
  if (TCustomDezPanel* panel = ParentPanel()) ApplyToCanvas(panel->Canvas(), Brush().Color());
}

void TSeriesPointer::DrawStyleAt(int X, int Y, TSeriesPointerStyle Style, TColor Colour) {
  TCustomDezPanel* panel = ParentPanel();
  if (!panel) return;
  DrawPointer(panel->Canvas(), panel->View3D(), X, Y, horizSize_, vertSize_, Colour, Style);
}

void TSeriesPointer::Depths(int& Front, int& Middle, int& Back) const {
  Front = series_ ? series_->StartZ() : 0;
  Middle = series_ ? series_->MiddleZ() : 0;
  Back = series_ ? series_->EndZ() : 0;
}

void TSeriesPointer::DrawPointer(TCanvas3D& Canvas, bool Is3D, int X, int Y, int HorizSize, int VertSize,
                                 TColor Colour, TSeriesPointerStyle Style) {
  // X = 100 with a half width of 4 gives L = 96 and R = 104; calls given Step(R, 1) end at 105.
  const int L = Step(X, -HorizSize), R = Step(X, HorizSize);
  const int T = Step(Y, -VertSize), B = Step(Y, VertSize);
  int z0, zm, z1;
  Depths(z0, zm, z1);
  const bool solid = Is3D && draw3D_;

  std::optional<TBlendSection> blend;
  // The blend section opens before anything is drawn and must enclose the whole marker; at
  // transparency 0 it is skipped.
  if (transparency_ > 0) {
    TRect area{L, T, Step(R, 1), Step(B, 1)};
    // An orthogonal cube also reaches right and up by its depth: with z0 = 0 and z1 = 10, a right
    // edge of 105 becomes 115 and a top of 96 becomes 86.
    if (Style == psRectangle && solid && CanvasOrthogonal(Canvas)) {
      const int depth = ClampToInt(static_cast<std::int64_t>(z1) - z0);
      area.Right = Step(area.Right, depth);
      area.Top = Step(area.Top, -depth);
    }
    blend.emplace(Canvas, Canvas.ProjectRectBounds(area, z0), transparency_);
  }

  // Flat polygons: projected at the front depth in 3D.
  auto polygon = [&](std::initializer_list<TPoint> points) {
    // Room for four corners, the most a style here passes; a shape with more needs a larger array.
    std::array<TPoint, 4> p{};
    std::size_t n = 0;
    for (const TPoint& q : points) p[n++] = Is3D ? Canvas.ProjectTPoint(q, z0) : q;
    Canvas.Polygon(std::span<const TPoint>(p.data(), n));
  };
  auto cross = [&] {
    if (Is3D) {
      Canvas.VerticalLine3D(X, T, Step(B, 1), z0);
      Canvas.HorizontalLine3D(L, Step(R, 1), Y, z0);
    } else {
      Canvas.VerticalLine(X, T, Step(B, 1));
      Canvas.HorizontalLine(L, Step(R, 1), Y);
    }
  };
  // Each stroke runs one pixel past its far corner in its own direction, hence L - 1 for the one
  // going left.
  auto diagonalCross = [&] {
    if (Is3D) {
      Canvas.Line3D(L, T, Step(R, 1), Step(B, 1), z0);
      Canvas.Line3D(R, T, Step(L, -1), Step(B, 1), z0);
    } else {
      Canvas.DrawLine(L, T, Step(R, 1), Step(B, 1));
      Canvas.DrawLine(R, T, Step(L, -1), Step(B, 1));
    }
  };

  switch (Style) {
    case psRectangle:
      if (!Is3D)
        Canvas.Rectangle(L, T, Step(R, 1), Step(B, 1));
      else if (draw3D_)
        Canvas.Cube(L, R, T, B, z0, z1, dark3D_);
      else
        Canvas.Rectangle3D(TRect{L, T, Step(R, 1), Step(B, 1)}, z0);
      break;
    case psCircle:
      // The sphere takes HorizSize as its radius and ignores VertSize; canvases without full 3D
      // get a flat ellipse at the front depth.
      if (!Is3D)
        Canvas.Ellipse(L, T, R, B);
      else if (draw3D_ && Canvas.RendersFull3D())
        Canvas.Sphere(X, Y, zm, HorizSize);
      else
        Canvas.Ellipse3D(L, T, R, B, z0);
      break;
    case psTriangle:
      if (solid)
        Canvas.Pyramid(true, L, T, R, B, z0, z1, dark3D_);
      else
        polygon({{L, B}, {R, B}, {X, T}});
      break;
    case psDownTriangle:
      // The pyramid is turned over by passing bottom and top swapped.
      if (solid)
        Canvas.Pyramid(true, L, B, R, T, z0, z1, dark3D_);
      else
        polygon({{L, T}, {R, T}, {X, B}});
      break;
    case psCross: cross(); break;
    case psDiagCross: diagonalCross(); break;
    case psStar:
      cross();
      diagonalCross();
      break;
    // Diamonds and the left and right triangles have no solid form and stay flat even with draw3D_
    // set.
    case psDiamond: polygon({{L, Y}, {X, T}, {R, Y}, {X, B}}); break;
    case psSmallDot:
      if (Is3D)
        Canvas.SetPixel3D(X, Y, zm, Canvas.Brush().Color());
      else
        Canvas.SetPixel(X, Y, Canvas.Brush().Color());
      break;
    case psNothing: break;
    case psLeftTriangle: polygon({{L, Y}, {R, B}, {R, T}}); break;
    case psRightTriangle: polygon({{R, Y}, {L, B}, {L, T}}); break;
  }

  // Painted after the shape, so it covers the brush fill, and before the blend ends, so
  // transparency applies to it too.
  if (gradient_->Visible()) FillPointerGradient(Canvas, Is3D, L, T, R, B, X, Y, Colour, Style);
  if (blend) blend->Finish();
}

void TSeriesPointer::FillPointerGradient(TCanvas3D& Canvas, bool Is3D, int L, int T, int R, int B, int X, int Y,
                                         TColor Colour, TSeriesPointerStyle Style) {
  // Styles without an area to fill leave before the gradient's end colour is touched.
  switch (Style) {
    case psCross:
    case psDiagCross:
    case psStar:
    case psSmallDot:
    case psNothing: return;
    default: break;
  }
  const int penWidth = Pen().Width();
  // Starts a pen width inside the box so that the left and top outline stays visible: L = 96 with
  // a pen of 1 gives 97.
  TRect F{Step(L, penWidth), Step(T, penWidth), R, B};
  if (!keepGradientColors_) {
    TCustomDezPanel* panel = ParentPanel();
    std::optional<TRepaintSwitch> hold;
    // The next call changes the gradient itself in the middle of drawing, so repainting is held
    // off until this block ends.
    if (panel) hold.emplace(*panel, false);
    gradient_->SetEndColor(Colour);
  }
  int z0, zm, z1;
  Depths(z0, zm, z1);
  // Under a non-orthogonal view the rectangle projects to a general four-cornered shape, which is
  // filled as a quad without a clip, inset on all four sides.
  if (!CanvasOrthogonal(Canvas) && Style == psRectangle) {
    F.Right = Step(F.Right, -penWidth);
    F.Bottom = Step(F.Bottom, -penWidth);
    gradient_->DrawQuad(Canvas, Canvas.ProjectRectCorners(F, z0));
    return;
  }
  if (Is3D) F = Canvas.ProjectRect(F, z0);

  // Only the clip set here is taken off again: the series may have a clip
  // of its own in force (a quad fill clips and unclips by itself).
  TClipSection clip(Canvas);
  // The gradient is drawn over the triangle's bounding box and the clip trims it to shape. Clipped
  // must follow each clip call so that Finish knows there is one to remove.
  auto fillPolygon = [&](std::initializer_list<TPoint> corners) {
    std::array<TPoint, 3> p{};
    std::size_t n = 0;
    for (const TPoint& q : corners) p[n++] = Is3D ? Canvas.ProjectTPoint(q, z0) : q;
    Canvas.ClipToPolygon(p, 3);
    clip.Clipped();
    gradient_->Draw(Canvas, BoundsOfPoints(p));
  };
  switch (Style) {
    case psRectangle:
      Canvas.ClipToRect(F);
      clip.Clipped();
      gradient_->Draw(Canvas, F);
      break;
    case psCircle:
      Canvas.ClipToEllipse(F, false);
      clip.Clipped();
      gradient_->Draw(Canvas, F);
      break;
    case psTriangle:
      // Solid pyramids get no gradient, since this flat triangle would not match their faces.
      if (!(Is3D && draw3D_)) fillPolygon({{L, B}, {R, B}, {X, T}});
      break;
    case psDownTriangle:
      if (!(Is3D && draw3D_)) fillPolygon({{L, T}, {R, T}, {X, B}});
      break;
    case psLeftTriangle: fillPolygon({{L, Y}, {R, B}, {R, T}}); break;
    case psRightTriangle: fillPolygon({{R, Y}, {L, B}, {L, T}}); break;
    case psDiamond: {
      // The corners go round the outline, left, top, right, bottom; another order would cross the
      // quad's sides.
      TFourPoints p{TPoint{L, Y}, TPoint{X, T}, TPoint{R, Y}, TPoint{X, B}};
      if (Is3D)
        for (TPoint& q : p) q = Canvas.ProjectTPoint(q, z0);
      gradient_->DrawQuad(Canvas, p);
      break;
    }
    default: break;
  }
  clip.Finish();
}

// Copies the fields directly, without the setters' checks or change handling. series_ and
// keepGradientColors_ stay the target's own, and a source of another type goes to the base class
// alone.
void TSeriesPointer::Assign(const TPersistent& Source) {
  if (const auto* s = dynamic_cast<const TSeriesPointer*>(&Source)) {
    if (s == this) return;
    dark3D_ = s->dark3D_;
    draw3D_ = s->draw3D_;
    gradient_->Assign(*s->gradient_);
    horizSize_ = s->horizSize_;
    inflateMargins_ = s->inflateMargins_;
    style_ = s->style_;
    transparency_ = s->transparency_;
    vertSize_ = s->vertSize_;
  }
  TDezCustomShapeBrushPen::Assign(Source);
}

}  // namespace plotvane
