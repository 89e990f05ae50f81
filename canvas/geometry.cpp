/*
 * Integer geometry on points and rectangles. Intermediate results are formed in a wider type and
 * brought back to the result type at the end, so extreme coordinates saturate instead of wrapping.
 * The back-face tests build on CrossProduct and look only at its sign.
 */
#include "canvas/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace plotvane {

namespace {

int SaturateInt64(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

TRect NormalizeRect(const TRect& Rect) {
  TRect r = Rect;
  if (r.Right < r.Left) std::swap(r.Left, r.Right);
  if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
  return r;
}

void GetRectSize(const TRect& Rect, int& Width, int& Height) {
  // Left -2000000000 and Right 2000000000 differ by 4000000000, which is stored as 2147483647.
  Width = SaturateInt64(static_cast<std::int64_t>(Rect.Right) - Rect.Left);
  Height = SaturateInt64(static_cast<std::int64_t>(Rect.Bottom) - Rect.Top);
}

void GetRectCenter(const TRect& Rect, int& X, int& Y) {
  // The sums stay in 64 bits; the halves always fit an int again.
  X = static_cast<int>((static_cast<std::int64_t>(Rect.Left) + Rect.Right) / 2);
  Y = static_cast<int>((static_cast<std::int64_t>(Rect.Top) + Rect.Bottom) / 2);
}

std::int64_t CrossProduct(const TPoint& A, const TPoint& O, const TPoint& B) {
  // Differences of ints need 33 bits and their products 66, so the exact
  // value is formed in 128 bits and saturated; only its sign and size at
  // drawing coordinates (up to 0x3FFFFFF) matter to callers.
  using Wide = __int128;
  const Wide ax = Wide{A.X} - O.X, ay = Wide{A.Y} - O.Y;
  const Wide bx = Wide{B.X} - O.X, by = Wide{B.Y} - O.Y;
  // For A (0,0), O (10,0), B (10,10) this is -10 * 10 - 0 * 0 = -100, so IsBackFace reports True
  // for that order of points; swapping A and B gives +100.
  const Wide v = ax * by - bx * ay;
  constexpr Wide kMax = std::numeric_limits<std::int64_t>::max();
  if (v > kMax) return std::numeric_limits<std::int64_t>::max();
  // The lower bound is -kMax rather than the type's minimum, so a result can be negated without
  // overflow.
  if (v < -kMax) return -std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(v);
}

bool IsBackFace(const TPoint& P0, const TPoint& P1, const TPoint& P2) {
  return CrossProduct(P0, P1, P2) < 0;
}

bool IsTriangleBackFace(std::span<const TPoint> Points) {
  if (Points.size() < 3) return false;
  return IsBackFace(Points[0], Points[1], Points[2]);
}

TRect BoundsOfPoints(std::span<const TPoint> Points, int Count) {
  // A negative Count is handled before the cast, which would otherwise turn it into a huge size
  // and select every point.
  const std::size_t n = Count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(Count), Points.size());
  if (n == 0) return TRect{};
  int minX = Points[0].X, maxX = Points[0].X, minY = Points[0].Y, maxY = Points[0].Y;
  for (std::size_t i = 1; i < n; ++i) {
    minX = std::min(minX, Points[i].X);
    maxX = std::max(maxX, Points[i].X);
    minY = std::min(minY, Points[i].Y);
    maxY = std::max(maxY, Points[i].Y);
  }
  // Points (2,3) and (5,1) give (2, 1, 6, 4). The step to one past the edge is made in 64 bits, so
  // a largest coordinate of INT_MAX stays there.
  return TRect{minX, minY, SaturateInt64(std::int64_t{maxX} + 1), SaturateInt64(std::int64_t{maxY} + 1)};
}

double VectorLength(double A, double B) { return std::sqrt(A * A + B * B); }

}  // namespace plotvane
