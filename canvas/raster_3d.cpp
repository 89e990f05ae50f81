// TDezCanvas3D: lines, points and faces at a depth, ellipses in 3D, and the
// solids (box, cone and cylinder, pyramid, truncated pyramid). Solids draw
// their faces in a fixed order and skip the faces turned away; none sorts
// by depth.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "canvas/colors.h"
#include "canvas/geometry.h"
#include "canvas/raster_canvas.h"
#include "platform/base/rounding.h"
#include "platform/gdi/canvas.h"

namespace plotvane {

namespace {

// Adds in 64 bits, so two large coordinates can't overflow. The division drops the fraction
// towards zero: Half(0, 5) is 2 and Half(-5, 0) is -2.
int Half(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(a) + b) / 2); }
// Signed: b below a gives a negative half span, which callers use as a radius as it is. For 0 and
// 5 both this and Half give 2, so centre plus radius reaches 4, not 5.
int HalfSpan(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(b) - a) / 2); }
// Clamps the sum to the int range instead of wrapping. Callers that subtract widen the value to 64
// bits before negating it, since -INT32_MIN doesn't fit an int.
int SatAdd(std::int64_t a, std::int64_t b) {
  return static_cast<int>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// Points of cones and cylinders around their axis.

}  // namespace

// ---------------------------------------------------------------- lines and points

void TDezCanvas3D::MoveTo3D(int X, int Y, int Z) {
  // The pen position is set after projection, in surface coordinates. LineTo3D goes on from there,
  // so the two share state with MoveTo and LineTo.
  const TPoint p = ProjectPoint(X, Y, Z);
  MoveTo(p.X, p.Y);
}

void TDezCanvas3D::LineTo3D(int X, int Y, int Z) {
  const TPoint p = ProjectPoint(X, Y, Z);
  LineTo(p.X, p.Y);
}

void TDezCanvas3D::Line3D(int X0, int Y0, int X1, int Y1, int Z) {
  const TPoint a = ProjectPoint(X0, Y0, Z);
  const TPoint b = ProjectPoint(X1, Y1, Z);
  DrawLine(a.X, a.Y, b.X, b.Y);
}

void TDezCanvas3D::HorizontalLine3D(int X0, int X1, int Y, int Z) { Line3D(X0, Y, X1, Y, Z); }

void TDezCanvas3D::VerticalLine3D(int X, int Y0, int Y1, int Z) { Line3D(X, Y0, X, Y1, Z); }

// X and Y are the same at both ends and only the depth differs; any slant on the surface comes
// from the projection.
void TDezCanvas3D::DepthLine(int X, int Y, int Z0, int Z1) {
  const TPoint a = ProjectPoint(X, Y, Z0);
  const TPoint b = ProjectPoint(X, Y, Z1);
  DrawLine(a.X, a.Y, b.X, b.Y);
}

TColor TDezCanvas3D::GetPixel3D(int X, int Y, int Z) const {
  const TPoint p = ProjectPoint(X, Y, Z);
  return GetPixel(p.X, p.Y);
}

void TDezCanvas3D::SetPixel3D(int X, int Y, int Z, TColor Color) {
  const TPoint p = ProjectPoint(X, Y, Z);
  // Color counts only at a pen width of 1. At other widths the dot is a line of no length in the
  // current pen, and Color isn't read.
  if (Pen().Width() == 1) {
    SetPixel(p.X, p.Y, Color);
  } else {
    // A dot of the pen's own size and colour.
    DrawLine(p.X, p.Y, p.X, p.Y);
  }
}

// ---------------------------------------------------------------- faces

void TDezCanvas3D::DrawQuadBuffer() { Polygon(quad_); }

// Fills the shared quad_ and draws it, so whatever quad_ held before is lost. The corners are
// joined in the order given and must go round the outline, or its edges would cross.
void TDezCanvas3D::DrawQuad(const TPoint& P0, int Z0, const TPoint& P1, int Z1, const TPoint& P2, int Z2,
                            const TPoint& P3, int Z3) {
  quad_[0] = ProjectPoint(P0.X, P0.Y, Z0);
  quad_[1] = ProjectPoint(P1.X, P1.Y, Z1);
  quad_[2] = ProjectPoint(P2.X, P2.Y, Z2);
  quad_[3] = ProjectPoint(P3.X, P3.Y, Z3);
  DrawQuadBuffer();
}

void TDezCanvas3D::Rectangle3D(const TRect& Rect, int Z) {
  DrawQuad({Rect.Left, Rect.Top}, Z, {Rect.Right, Rect.Top}, Z, {Rect.Right, Rect.Bottom}, Z,
           {Rect.Left, Rect.Bottom}, Z);
}

// Goes along the depth at Top, down at Z1 and back at Bottom, which keeps the four corners in
// outline order.
void TDezCanvas3D::RectangleAtX(int X, int Top, int Bottom, int Z0, int Z1) {
  DrawQuad({X, Top}, Z0, {X, Top}, Z1, {X, Bottom}, Z1, {X, Bottom}, Z0);
}

void TDezCanvas3D::RectangleAtY(int Left, int Y, int Right, int Z0, int Z1) {
  DrawQuad({Left, Y}, Z0, {Right, Y}, Z0, {Right, Y}, Z1, {Left, Y}, Z1);
}

void TDezCanvas3D::Plane3D(const TPoint& P0, const TPoint& P1, const TPoint& P2, const TPoint& P3, int Z) {
  DrawQuad(P0, Z, P1, Z, P2, Z, P3, Z);
}

// The edge P0 to P1 is walked at Z0 and then backwards at Z1. Repeating P0, P1 at Z1 would give a
// crossed outline.
void TDezCanvas3D::PlaneAlongDepth(const TPoint& P0, const TPoint& P1, int Z0, int Z1) {
  DrawQuad(P0, Z0, P1, Z0, P1, Z1, P0, Z1);
}

// The first two points take Z0 and the last two Z1, so a caller must put the edges in that order,
// as TruncatedPyramid does with top edge and base edge.
void TDezCanvas3D::PlaneTwoDepths(const TFourPoints& Points, int Z0, int Z1) {
  ProjectFloat(quad_[0], Points[0].X, Points[0].Y, Z0);
  ProjectFloat(quad_[1], Points[1].X, Points[1].Y, Z0);
  ProjectFloat(quad_[2], Points[2].X, Points[2].Y, Z1);
  ProjectFloat(quad_[3], Points[3].X, Points[3].Y, Z1);
  DrawQuadBuffer();
}

// Projects into the member scratch_, shared with Polyline3D, so the buffer can be reused from call
// to call. An empty span leaves it empty, and Polygon then returns without drawing.
void TDezCanvas3D::Polygon3D(std::span<const TPoint> Points, int Z) {
  scratch_.resize(Points.size());
  for (std::size_t i = 0; i < Points.size(); ++i) scratch_[i] = ProjectPoint(Points[i].X, Points[i].Y, Z);
  Polygon(scratch_);
}

void TDezCanvas3D::Polyline3D(std::span<const TPoint> Points, int Z) {
  scratch_.resize(Points.size());
  for (std::size_t i = 0; i < Points.size(); ++i) scratch_[i] = ProjectPoint(Points[i].X, Points[i].Y, Z);
  Polyline(scratch_);
}

void TDezCanvas3D::TriangleAtDepth(const TPoint& P0, const TPoint& P1, const TPoint& P2, int Z) {
  const TPoint p[3] = {ProjectPoint(P0.X, P0.Y, Z), ProjectPoint(P1.X, P1.Y, Z), ProjectPoint(P2.X, P2.Y, Z)};
  Polygon(p);
}

// The fill is one flat colour, that of the first corner. A clear brush is left as it is; otherwise
// the brush keeps the new colour after the call.
void TDezCanvas3D::Triangle3D(const TTrianglePoints3D& Points, const TTriangleColors3D& Colors) {
  const TPoint p[3] = {ProjectPoint3D(Points[0]), ProjectPoint3D(Points[1]), ProjectPoint3D(Points[2])};
  if (Brush().Style() != bsClear) Brush().SetColor(Colors[0]);
  Polygon(p);
}

// ---------------------------------------------------------------- ellipses

void TDezCanvas3D::Ellipse3D(int X0, int Y0, int X1, int Y1, int Z) {
  if (IsOrthogonal()) {
    const TPoint a = ProjectPoint(X0, Y0, Z);
    const TPoint b = ProjectPoint(X1, Y1, Z);
    Ellipse(a.X, a.Y, b.X, b.Y);
    return;
  }
  if (!Is3D()) {
    // The device's ellipse leaves out the last column and row of its box, so one is added to take
    // in X1 and Y1. SatAdd keeps a coordinate at INT32_MAX from wrapping.
    Ellipse(X0, Y0, SatAdd(X1, 1), SatAdd(Y1, 1));
    return;
  }
  // 64 points on the turned ellipse: point 0 at the bottom, then round
  // through 2 pi in 63 steps.
  constexpr int kPoints = 64;
  const int xc = Half(X0, X1), yc = Half(Y0, Y1);
  const int xr = HalfSpan(X0, X1), yr = HalfSpan(Y0, Y1);
  std::array<TPoint, kPoints> points;
  points[0] = ProjectPoint(xc, Y1, Z);
  for (int i = 1; i < kPoints; ++i) {
    // Dividing by 63 rather than 64 makes the last point finish the turn, which closes the
    // outline, as Polyline doesn't do so itself. With Y0 = 0 and Y1 = 100, point 63 has sine 0 and
    // cosine 1 and lies at y = 100, on point 0.
    const double theta = i * 2 * std::numbers::pi / (kPoints - 1);
    ProjectFloat(points[static_cast<std::size_t>(i)], xc + std::sin(theta) * xr, yc + std::cos(theta) * yr, Z);
  }
  if (Brush().Style() != bsClear) {
    // The fan of triangles from the centre through the 64 points covers
    // exactly their polygon; filled as one, without seams between
    // triangles.
    TPen& pen = Pen();
    // Polygon would also draw an outline, so the pen is cleared for the fill and the outline is
    // left to Polyline. The pen must be back before its style is tested below, or that test would
    // find psClear and drop the outline.
    TPen saved;
    saved.Assign(pen);
    pen.SetStyle(psClear);
    Polygon(points);
    pen.Assign(saved);
  }
  if (Pen().Style() != psClear) Polyline(points);
}

// Drawn as a flat circle at depth Z, with the radius rounded to whole units first.
void TDezCanvas3D::Sphere(int X, int Y, int Z, double Radius) {
  const int r = Round(Radius);
  Ellipse3D(SatAdd(X, -static_cast<std::int64_t>(r)), SatAdd(Y, -static_cast<std::int64_t>(r)), SatAdd(X, r),
            SatAdd(Y, r), Z);
}

// ---------------------------------------------------------------- solids

TColor TDezCanvas3D::BaseColor() const {
  // The solids read this before their first ApplyDarkBrush and pass it to each later one. Every
  // shade thus starts from the same colour instead of darkening the one before.
  return Brush().Style() == bsSolid ? Brush().Color() : GetBackgroundColor();
}

void TDezCanvas3D::Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides) {
  const TColor base = BaseColor();
  // Taken once at the start. A clear brush skips the facing tests, so the front and all four sides
  // are outlined; the edges of the back are then drawn as edges of those sides.
  const bool clear = Brush().Style() == bsClear;
  // Projects four corners into quad_ without drawing, so that a facing test can read them and
  // DrawQuadBuffer can draw the same points. Nothing that writes quad_ may come between.
  auto corners = [&](TPoint a, int za, TPoint b, int zb, TPoint c, int zc, TPoint d, int zd) {
    quad_[0] = ProjectPoint(a.X, a.Y, za);
    quad_[1] = ProjectPoint(b.X, b.Y, zb);
    quad_[2] = ProjectPoint(c.X, c.Y, zc);
    quad_[3] = ProjectPoint(d.X, d.Y, zd);
  };
  const TPoint lt{Left, Top}, rt{Right, Top}, rb{Right, Bottom}, lb{Left, Bottom};
  // (q3 - q2) x (q1 - q2), the test of the front, back, right and bottom
  // faces.
  auto test32 = [&] { return CrossProduct(quad_[3], quad_[2], quad_[1]); };

  // 1. Front, or else back.
  corners(lt, Z0, rt, Z0, rb, Z0, lb, Z0);
  // For a box of 10 by 10 seen straight on, q3 - q2 is (-10, 0) and q1 - q2 is (0, -10). The
  // product is 100, so the front is drawn. Zero or less chooses the back.
  if (clear || test32() > 0) {
    DrawQuadBuffer();
  } else {
    corners(lt, Z1, rt, Z1, rb, Z1, lb, Z1);
    DrawQuadBuffer();
  }
  // 2. Right.
  corners(rt, Z0, rt, Z1, rb, Z1, rb, Z0);
  if (clear || test32() > 0) {
    if (DarkSides) ApplyDarkBrush(base, 128);
    DrawQuadBuffer();
  }
  // 3. Left.
  corners(lt, Z0, lt, Z1, lb, Z1, lb, Z0);
  // The corners run as on the right face, but the product is taken at corner 0, which turns its
  // sign round. If depth moves points by (5, -5) and the height is 10, the right face gives 50 and
  // is drawn, while the left gives -50 and is skipped.
  if (clear || CrossProduct(quad_[3], quad_[0], quad_[1]) > 0) {
    if (DarkSides) ApplyDarkBrush(base, 128);
    DrawQuadBuffer();
  }
  // 4. Top.
  corners(lt, Z0, rt, Z0, rt, Z1, lt, Z1);
  if (clear || CrossProduct(quad_[0], quad_[1], quad_[2]) > 0) {
    if (DarkSides) ApplyDarkBrush(base, 64);
    DrawQuadBuffer();
  }
  // 5. Bottom.
  corners(lb, Z0, lb, Z1, rb, Z1, rb, Z0);
  // With that same shift and a width of 10, the top face gives 50 and is drawn. The bottom also
  // gives 50, but is tested for less than zero and so is skipped.
  if (clear || test32() < 0) {
    if (DarkSides) ApplyDarkBrush(base, 64);
    DrawQuadBuffer();
  }
}

void TDezCanvas3D::Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                            bool DarkSides) {
  // At 100 percent the narrow circle is as large as the full one, which makes the cone a cylinder.
  Cone(Vertical, Left, Top, Right, Bottom, Z0, Z1, DarkSides, 100);
}

void TDezCanvas3D::Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1, bool DarkSides,
                        int ConePercent) {
  const TColor base = BaseColor();
  const int zr = HalfSpan(Z0, Z1);
  const int zc = Half(Z0, Z1);
  const int r = Vertical ? HalfSpan(Left, Right) : HalfSpan(Top, Bottom);
  const int c = Vertical ? Half(Left, Right) : Half(Top, Bottom);
  // ConePercent scales both radii of the narrow end: a radius of 50 at 40 percent becomes 20, and
  // 0 percent brings that end to a point.
  const int rNarrow = Round(static_cast<double>(r) * ConePercent * 0.01);
  const int zrNarrow = Round(static_cast<double>(zr) * ConePercent * 0.01);
  // T: the narrow circle (Top, or Right), B: the full one (Bottom, or Left).
  const int sides = CylinderSides();
  // Fixed arrays, so the side count must be at least 1 and no more than MaxCylinderSides. With 0,
  // the index of the last side below would wrap.
  std::array<TPoint, MaxCylinderSides> narrowPoints, fullPoints;
  const std::span<TPoint> narrow(narrowPoints.data(), static_cast<std::size_t>(sides));
  const std::span<TPoint> full(fullPoints.data(), static_cast<std::size_t>(sides));
  const int phase = Vertical ? 4 : 5;
  for (int k = 1; k <= sides; ++k) {
    // Step k = phase has angle 0, midway across on the Z0 side. From there the angle grows towards
    // Right, or Bottom when lying. Both circles use the same angle, so equal indexes are the two
    // ends of one side edge.
    const double theta = (k - phase) * 2 * std::numbers::pi / sides;
    const double s = std::sin(theta), co = std::cos(theta);
    const int along = SatAdd(c, Round(r * s)), depth = SatAdd(zc, -static_cast<std::int64_t>(Round(zr * co)));
    const int alongN = SatAdd(c, Round(rNarrow * s));
    const int depthN = SatAdd(zc, -static_cast<std::int64_t>(Round(zrNarrow * co)));
    const std::size_t i = static_cast<std::size_t>(k - 1);
    if (Vertical) {
      full[i] = ProjectPoint(along, Bottom, depth);
      narrow[i] = ProjectPoint(alongN, Top, depthN);
    } else {
      full[i] = ProjectPoint(Left, along, depth);
      narrow[i] = ProjectPoint(Right, alongN, depthN);
    }
  }
  // Side faces, each darker by 8 than the one considered before.
  for (int k = 1; k < sides; ++k) {
    const std::size_t a = static_cast<std::size_t>(k - 1), b = static_cast<std::size_t>(k);
    // Two of the three tested points are on the full circle. At 0 percent the narrow points
    // coincide, and a test using two of them would have no area to judge.
    if (IsBackFace(narrow[a], full[a], full[b])) continue;
    // The shade follows the face's place on the circle, not the number drawn: k = 5 gets 32 even
    // when the faces before it were skipped.
    if (DarkSides) ApplyDarkBrush(base, 8 * (k - 1));
    quad_ = {narrow[a], full[a], full[b], narrow[b]};
    DrawQuadBuffer();
  }
  // The closing face, in the brush as it was last left.
  const std::size_t last = static_cast<std::size_t>(sides - 1);
  if (!IsBackFace(narrow[last], full[last], full[0])) {
    quad_ = {narrow[last], full[last], full[0], narrow[0]};
    DrawQuadBuffer();
  }
  // The end cap.
  if (DarkSides) ApplyDarkBrush(base, 64);
  if (Vertical) {
    Polygon(narrow);
  } else if (IsBackFace(ProjectPoint(0, 0, 0), ProjectPoint(0, 10, 0), ProjectPoint(0, 10, 10))) {
    Polygon(full);
  } else {
    Polygon(narrow);
  }
}

void TDezCanvas3D::Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                           bool DarkSides) {
  const TColor base = BaseColor();
  const int zc = Half(Z0, Z1);
  auto triangle = [this](const TPoint& p0, const TPoint& p1, const TPoint& p2) {
    const TPoint p[3] = {p0, p1, p2};
    Polygon(p);
  };
  if (Vertical) {
    const TPoint apex = ProjectPoint(Half(Left, Right), Top, zc);
    const TPoint a = ProjectPoint(Left, Bottom, Z0), b = ProjectPoint(Right, Bottom, Z0);
    const TPoint c = ProjectPoint(Left, Bottom, Z1), d = ProjectPoint(Right, Bottom, Z1);
    // With no height the four sloping faces are skipped and just the base can be drawn.
    if (Top != Bottom) {
      triangle(a, apex, b);
      // Putting the apex below the base mirrors the faces, so the result wanted from IsBackFace
      // depends on how Top and Bottom compare. The Z0 face above is drawn untested and comes
      // first, so these can paint over it.
      if (IsBackFace(a, apex, c) == (Top > Bottom)) triangle(a, apex, c);
      if (DarkSides) ApplyDarkBrush(base, 128);
      if (IsBackFace(b, apex, d) == (Top < Bottom)) triangle(b, apex, d);
      if (Top < Bottom && IsBackFace(apex, c, d)) triangle(apex, c, d);
    }
    if (IsBackFace(a, b, c) == (Top < Bottom)) {
      if (DarkSides) ApplyDarkBrush(base, 64);
      RectangleAtY(Left, Bottom, Right, Z0, Z1);
    }
  } else {
    const TPoint apex = ProjectPoint(Right, Half(Top, Bottom), zc);
    const TPoint a = ProjectPoint(Left, Top, Z0), b = ProjectPoint(Left, Bottom, Z0);
    const TPoint c = ProjectPoint(Left, Top, Z1), d = ProjectPoint(Left, Bottom, Z1);
    if (Left != Right) {
      // With the apex to the right this is false, so a face is drawn when IsBackFace says no; with
      // the apex to the left it is reversed. The base, tested last, wants the opposite result.
      const bool drawnWhen = !(Left < Right);
      triangle(a, apex, b);
      if (IsBackFace(c, apex, d) == drawnWhen) triangle(c, apex, d);
      if (DarkSides) ApplyDarkBrush(base, 64);
      if (IsBackFace(a, apex, c) == drawnWhen) triangle(a, apex, c);
      if (IsBackFace(d, apex, b) == drawnWhen) triangle(d, apex, b);
    }
    if (IsBackFace(a, b, c) == (Left < Right)) {
      if (DarkSides) ApplyDarkBrush(base, 128);
      RectangleAtX(Left, Top, Bottom, Z0, Z1);
    }
  }
}

void TDezCanvas3D::TruncatedPyramid(const TRect& Rect, int StartZ, int EndZ, int TruncX, int TruncZ) {
  const int xc = Half(Rect.Left, Rect.Right);
  const int zc = Half(StartZ, EndZ);
  const int top = Rect.Top, bottom = Rect.Bottom;
  // The top is centred over the base, with TruncX and TruncZ as half sizes: a base from 0 to 100
  // with TruncX = 20 has its top from 30 to 70.
  const int topLeft = SatAdd(xc, -static_cast<std::int64_t>(TruncX)), topRight = SatAdd(xc, TruncX);
  const int topNear = SatAdd(zc, -static_cast<std::int64_t>(TruncZ)), topFar = SatAdd(zc, TruncZ);
  auto baseFace = [&] { RectangleAtY(Rect.Left, bottom, Rect.Right, StartZ, EndZ); };
  auto topFace = [&] {
    if (TruncX != 0) RectangleAtY(topLeft, top, topRight, topNear, topFar);
  };
  // A face running in depth between the top edge at zTop and the base edge
  // at zBase.
  auto depthFace = [&](int zTop, int zBase) {
    // Top edge first, then base edge, as PlaneTwoDepths needs to give them zTop and zBase.
    const TFourPoints pts = {TPoint{topLeft, top}, TPoint{topRight, top}, TPoint{Rect.Right, bottom},
                             TPoint{Rect.Left, bottom}};
    const TPoint r1 = ProjectPoint(pts[1].X, pts[1].Y, zTop);
    const TPoint r2 = ProjectPoint(pts[2].X, pts[2].Y, zBase);
    const TPoint r3 = ProjectPoint(pts[3].X, pts[3].Y, zBase);
    bool draw = IsBackFace(r1, r2, r3);
    // The far and near faces use the same corner order, so one of them needs its test reversed.
    // With depths 0 to 100, a top from 30 to 70 and top < bottom, the far face (70 to 100) is
    // reversed and the near one (30 to 0) is not.
    if ((zTop < zBase && zTop > 0 && top < bottom) || (zTop > zBase && top > bottom)) draw = !draw;
    if (draw) PlaneTwoDepths(pts, zTop, zBase);
  };
  // A side face from the base edge at xBase up to the top edge at xTop.
  auto sideFace = [&](int xBase, int xTop) {
    const TPoint q1 = ProjectPoint(xTop, top, topFar);
    const TPoint q2 = ProjectPoint(xBase, bottom, EndZ);
    const TPoint q3 = ProjectPoint(xBase, bottom, StartZ);
    bool draw = IsBackFace(q3, q2, q1);
    // Left and right also share one corner order. With the base from 0 to 100 and the top from 30
    // to 70, the left side (0 < 30) keeps its result and the right (100 > 70) reverses it.
    if ((xBase > xTop && top < bottom) || (xBase < xTop && top > bottom)) draw = !draw;
    if (draw) DrawQuad({xTop, top}, topNear, {xTop, top}, topFar, {xBase, bottom}, EndZ, {xBase, bottom}, StartZ);
  };

  // Base and top are drawn without a facing test, so the order has to hide them: the end with the
  // larger Y goes first, the sides cover it, and the other end is painted last.
  const bool baseFirst = bottom > top;
  if (baseFirst) {
    baseFace();
  } else {
    topFace();
  }
  depthFace(topFar, EndZ);
  // With a top of no width and a base of no depth, the one depth face already drawn stands for the
  // whole shape.
  if (!(TruncX == 0 && StartZ == EndZ)) {
    sideFace(Rect.Left, topLeft);
    depthFace(topNear, StartZ);
    sideFace(Rect.Right, topRight);
  }
  if (baseFirst) {
    topFace();
  } else {
    baseFace();
  }
}

}  // namespace plotvane
