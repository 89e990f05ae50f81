// TDezCanvas3D: the 3D pie or donut slice and the arrow in a depth plane.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "canvas/geometry.h"
#include "canvas/gradient.h"
#include "canvas/raster_canvas.h"
#include "platform/base/rounding.h"
#include "platform/base/scope_exit.h"
#include "platform/gdi/canvas.h"

namespace plotvane {

namespace {

// One point per 2 degrees of arc, 2 to 96 points.
constexpr int kMaxArcPoints = 96;

}  // namespace

// With a gradient, the polygon serves first as a clip for a fill over its bounding box, then is
// drawn again with a clear brush so only its outline is added.
void TDezCanvas3D::PiePolygon(std::span<const TPoint> Points, const TCustomDezGradient* Gradient) {
  if (!Gradient) {
    Polygon(Points);
    return;
  }
  ClipToPolygon(Points, static_cast<int>(Points.size()));
  TScopeExit unclip([this] { RemoveClip(); });
  Gradient->Draw(*this, BoundsOfPoints(Points), 0);
  // The clip has to go before the outline is drawn, or it would cut off the part of the pen line
  // outside the polygon.
  unclip.Finish();
  if (Pen().Style() != psClear) {
    TBrush& brush = Brush();
    const TBrushStyle old = brush.Style();
    brush.SetStyle(bsClear);
    Polygon(Points);
    brush.SetStyle(old);
  }
}

// Paints in order: hole wall, cut ends, front face, outer wall, so later pieces cover earlier
// ones. Angles are in radians and run anticlockwise, and the flat ends overwrite quad_.
void TDezCanvas3D::Pie3D(int XC, int YC, int XR, int YR, int Z0, int Z1, double StartAngle, double EndAngle,
                         bool DarkSides, bool DrawSides, int DonutPercent, const TCustomDezGradient* Gradient) {
  if (!std::isfinite(StartAngle) || !std::isfinite(EndAngle)) return;
  // A quarter turn gives 45 + 2 = 47 points; a full turn is capped at 94 + 2 = 96. The minimum of
  // 2 keeps the divisor n - 1 above zero even for an empty sweep.
  const int n =
      std::min(kMaxArcPoints - 2, Round(std::fabs(EndAngle - StartAngle) * 180 / std::numbers::pi / 2)) + 2;
  const double step = (EndAngle - StartAngle) / (n - 1);
  const bool donut = DonutPercent > 0;
  const double ixr = XR * (DonutPercent * 0.01);
  const double iyr = YR * (DonutPercent * 0.01);

  // Outer arc at the front (o0) and back (o1) depth, and the angles.
  std::array<TPoint, kMaxArcPoints> o0, o1;
  std::array<double, kMaxArcPoints> theta;
  for (int m = 0; m < n; ++m) {
    const std::size_t i = static_cast<std::size_t>(m);
    theta[i] = StartAngle + m * step;
    const double x = XR * std::cos(theta[i]) + XC;
    const double y = YC - YR * std::sin(theta[i]);
    ProjectFloat(o0[i], x, y, Z0);
    ProjectFloat(o1[i], x, y, Z1);
  }
  // Without a hole this collapses to the projected centre, so the cut ends below need no separate
  // case for a solid pie.
  auto inner = [&](double angle, int z) {
    if (!donut) return ProjectPoint(XC, YC, z);
    TPoint p;
    ProjectFloat(p, ixr * std::cos(angle) + XC, YC - Round(iyr * std::sin(angle)), z);
    return p;
  };
  const std::size_t last = static_cast<std::size_t>(n - 1);

  // Read before any darkening, so each ApplyDarkBrush call starts from the same colour and the
  // shades do not add up.
  const TColor base = BaseColor();
  // The largest user is a donut's front face: 1 + 96 outer + 96 inner points = 193, exactly this
  // size.
  std::array<TPoint, 2 * kMaxArcPoints + 1> poly;
  std::size_t count = 0;

  // The hole's wall.
  if (donut) {
    poly[count++] = inner(StartAngle, Z0);
    for (std::size_t m = last; m >= 1; --m) poly[count++] = inner(theta[m], Z0);
    for (std::size_t m = 0; m <= last; ++m) poly[count++] = inner(theta[m], Z1);
    if (DarkSides) ApplyDarkBrush(base, 32);
    Polygon(std::span<const TPoint>(poly.data(), count));
  }

  // The flat ends that face the viewer.
  if (DrawSides) {
    // Because angles run anticlockwise, the cut at EndAngle faces the viewer on the left half, and
    // the one at StartAngle on the right half.
    if (o0[last].X < ScreenCenterX()) {
      quad_ = {inner(EndAngle, Z0), o0[last], o1[last], inner(EndAngle, Z1)};
      if (DarkSides) ApplyDarkBrush(base, 32);
      DrawQuadBuffer();
    }
    if (o0[0].X > ScreenCenterX()) {
      quad_ = {inner(StartAngle, Z0), o0[0], o1[0], inner(StartAngle, Z1)};
      if (DarkSides) ApplyDarkBrush(base, 32);
      DrawQuadBuffer();
    }
  }

  // Puts the undarkened colour back for the front face; a brush that is not solid gets it through
  // the background colour.
  if (Brush().Style() == bsSolid) {
    Brush().SetColor(base);
  } else {
    SetBackgroundColor(base);
  }

  // The front face.
  count = 0;
  poly[count++] = donut ? inner(StartAngle, Z0) : ProjectPoint(XC, YC, Z0);
  for (std::size_t m = 0; m <= last; ++m) poly[count++] = o0[m];
  if (donut) {
    for (std::size_t m = last + 1; m-- > 0;) poly[count++] = inner(theta[m], Z0);
  }
  PiePolygon(std::span<const TPoint>(poly.data(), count), Gradient);

  // The outer wall where the front arc runs rightwards on screen.
  auto strip = [&](std::size_t from, std::size_t to) {
    std::size_t c = 0;
    for (std::size_t m = from; m <= to; ++m) poly[c++] = o0[m];
    for (std::size_t m = to + 1; m-- > from;) poly[c++] = o1[m];
    PiePolygon(std::span<const TPoint>(poly.data(), c), Gradient);
  };
  // Screen X grows with the angle only along the lower half of the pie, whose wall is the visible
  // one. If it never grows, no wall is drawn.
  std::size_t k = 1;
  while (k <= last && !(o0[k].X > o0[k - 1].X)) ++k;
  if (k > last) return;
  const std::size_t first = k - 1;
  std::size_t end = 0;
  bool found = false;
  for (std::size_t j = k + 1; j + 1 <= last; ++j) {
    if (o0[j].X < o0[j - 1].X) {
      end = j;
      found = true;
      break;
    }
  }
  if (!found && o0[last].X >= o0[last - 1].X) {
    end = last;
    found = true;
  }
  if (found) {
    if (DarkSides) ApplyDarkBrush(base, 32);
    strip(first, end);
  }
  // A slice can show two wall pieces: from 300 to 560 degrees, X rises up to 360, falls until 540,
  // then rises again. This walks back from the end to find the second.
  if ((!found || end != last) && o0[last].X > o0[last - 1].X) {
    std::size_t i = last - 1;
    while (i > 0 && o0[i].X > o0[i - 1].X) --i;
    if (i > 0) strip(i, last);
  }
}

// Works in a frame turned along the arrow, so head and shaft are plain offsets; place() turns them
// back and projects them.
void TDezCanvas3D::DrawArrowEx(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint, int HeadWidth,
                               int HeadHeight, int Z, double BodyPercent) {
  const double dx = static_cast<double>(ToPoint.X) - FromPoint.X;
  const double dy = static_cast<double>(FromPoint.Y) - ToPoint.Y;
  const double length = VectorLength(dx, dy);
  if (!(length > 0)) return;
  // Capping the head at the arrow's length keeps its base from falling behind the tail.
  const double h = std::min(HeadHeight, Round(length));
  const double s = dy / length, c = dx / length;
  // A frame along the arrow: u along it, v across it.
  auto alongOf = [&](const TPoint& p) { return p.X * c - p.Y * s; };
  auto acrossOf = [&](const TPoint& p) { return p.X * s + p.Y * c; };
  auto place = [&](double u, double v) { return ProjectPoint(Round(u * c + v * s), Round(-u * s + v * c), Z); };
  const double uT = alongOf(ToPoint), vT = acrossOf(ToPoint), uF = alongOf(FromPoint);
  const double u0 = uT - h;
  const double halfHead = HeadWidth / 2.0;
  const TPoint q1 = place(u0, vT - halfHead);
  const TPoint q2 = place(u0, vT + halfHead);
  const TPoint to = ProjectTPoint(ToPoint, Z);
  if (!Filled) {
    LineBetween3D(FromPoint, ToPoint, Z);
    DrawLine(to.X, to.Y, q2.X, q2.Y);
    DrawLine(to.X, to.Y, q1.X, q1.Y);
    return;
  }
  // Half the shaft's width: a head 20 wide at 50 percent gives 5 on each side of the axis.
  const double t = HeadWidth * BodyPercent * 0.005;
  const TPoint arrow[7] = {place(uF, vT + t), place(uF, vT - t), place(u0, vT - t), q1, to, q2, place(u0, vT + t)};
  Polygon(arrow);
}

}  // namespace plotvane
