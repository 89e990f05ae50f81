/*
 * Answers pixel hit tests with pure functions that share no state. The segment test measures a
 * distance and the ellipse test evaluates a normalised equation. Both triangle tests build three
 * corners and hand them to the polygon test, so a change to its edge rule changes theirs too.
 */
#include "engine/panel/hit_test.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace plotvane {
namespace {

// Halving toward zero of a 64-bit sum, which always fits an int again.
int HalfSum(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(a) + b) / 2); }

}  // namespace

bool PointNearSegment(TPoint p, int x0, int y0, int x1, int y1, int tolerance) {
  if ((p.X == x0 && p.Y == y0) || (p.X == x1 && p.Y == y1)) return true;
  // Doubles hold every int difference and square exactly enough.
  const double px = p.X;
  const double py = p.Y;
  double d;
  // A segment of zero length would make the divisor of u zero.
  if (x0 == x1 && y0 == y1) {
    d = std::hypot(px - x0, py - y0);
  } else {
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    // u places p's projection along the segment, 0 at the first end and 1 at the second; beyond
    // them the nearer end counts. From (0, 0) to (10, 0), p = (13, 0) gives u = 1.3 and distance
    // 3, a hit from tolerance 2 up.
    const double u = ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy);
    if (u < 0) d = std::hypot(px - x0, py - y0);
    else if (u > 1) d = std::hypot(px - x1, py - y1);
    else d = std::hypot(px - (x0 + u * dx), py - (y0 + u * dy));
  }
  return static_cast<double>(tolerance) + 1.0 >= std::fabs(d);
}

bool PointNearSegment(TPoint p, TPoint p0, TPoint p1, int tolerance) {
  return PointNearSegment(p, p0.X, p0.Y, p1.X, p1.Y, tolerance);
}

bool PointInsidePolygon(TPoint p, std::span<const TPoint> points) {
  bool inside = false;
  if (points.empty()) return false;
  std::size_t j = points.size() - 1;
  for (std::size_t i = 0; i < points.size(); j = i++) {
    const TPoint& a = points[i];
    const TPoint& b = points[j];
    // Half-open in Y, so a vertex where the outline crosses p's row counts once, and a horizontal
    // edge never qualifies, which keeps dy nonzero.
    if ((a.Y <= p.Y && p.Y < b.Y) || (b.Y <= p.Y && p.Y < a.Y)) {
      // 64-bit differences; their product rounded once to double, which is
      // what a 64-bit product converted to double would give.
      const double dx = static_cast<double>(static_cast<std::int64_t>(b.X) - a.X);
      const double dyp = static_cast<double>(static_cast<std::int64_t>(p.Y) - a.Y);
      const double dy = static_cast<double>(static_cast<std::int64_t>(b.Y) - a.Y);
      if (p.X < a.X + (dx * dyp) / dy) inside = !inside;
    }
  }
  return inside;
}

bool PointInsideTriangle(TPoint p, int x0, int x1, int y0, int y1) {
  const std::array<TPoint, 3> t = {TPoint{x0, y0}, TPoint{HalfSum(x0, x1), y1}, TPoint{x1, y0}};
  return PointInsidePolygon(p, t);
}

bool PointInsideSideTriangle(TPoint p, int y0, int y1, int x0, int x1) {
  const std::array<TPoint, 3> t = {TPoint{x0, y0}, TPoint{x1, HalfSum(y0, y1)}, TPoint{x0, y1}};
  return PointInsidePolygon(p, t);
}

bool PointInsideEllipse(TPoint p, int left, int top, int right, int bottom) {
  // The centre is a whole pixel: left 0 and right 5 give centre 2 and half-axis 2, so x = 5
  // misses.
  const std::int64_t cx = (static_cast<std::int64_t>(left) + right) / 2;
  const std::int64_t cy = (static_cast<std::int64_t>(top) + bottom) / 2;
  const std::int64_t ax = cx - left;
  const std::int64_t by = cy - top;
  const std::int64_t a = ax * ax;
  const std::int64_t b = by * by;
  if (a == 0 || b == 0) return false;
  const double dx = static_cast<double>(p.X - cx);
  const double dy = static_cast<double>(p.Y - cy);
  return dx * dx / static_cast<double>(a) + dy * dy / static_cast<double>(b) <= 1.0;
}

}  // namespace plotvane
