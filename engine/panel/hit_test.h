#pragma once
// Hit-test geometry of series: is a pixel near a segment, inside a polygon,
// a triangle or an ellipse. Any int coordinates are safe: sums, differences
// and products are taken wide enough not to overflow.

#include <span>

#include "platform/base/types.h"

namespace plotvane {

// True when p lies within tolerance + 1 pixels (Euclidean) of the segment.
bool PointNearSegment(TPoint p, TPoint p0, TPoint p1, int tolerance = 0);
bool PointNearSegment(TPoint p, int x0, int y0, int x1, int y1, int tolerance = 0);

// Even-odd rule. Points on the left and top edges of an axis-aligned
// rectangle count as inside, those on its right and bottom edges as outside.
// An empty polygon contains nothing.
bool PointInsidePolygon(TPoint p, std::span<const TPoint> points);

// The triangle (x0, y0), ((x0 + x1) div 2, y1), (x1, y0): an upward or
// downward pointer.
bool PointInsideTriangle(TPoint p, int x0, int x1, int y0, int y1);
// The triangle (x0, y0), (x1, (y0 + y1) div 2), (x0, y1): a sideways pointer.
bool PointInsideSideTriangle(TPoint p, int y0, int y1, int x0, int x1);

// Inside or on the ellipse inscribed in the rectangle; never for a
// rectangle less than two pixels wide or high (no half-axis).
bool PointInsideEllipse(TPoint p, int left, int top, int right, int bottom);
inline bool PointInsideEllipse(TPoint p, const TRect& r) { return PointInsideEllipse(p, r.Left, r.Top, r.Right, r.Bottom); }

}  // namespace plotvane
