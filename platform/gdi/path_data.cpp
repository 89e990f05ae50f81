// Path recording, arc construction and pre-clipping.

#include "platform/gdi/path_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plotvane::platform::gdi {

namespace {

// Records paths as a list of verbs beside a list of points, and cuts paths with very large
// coordinates down to a window before they are filled or stroked. Move and Line own one point,
// Curve three and Close none, so every reader must step through the points in that rhythm. The two
// Prepare functions first test the bounds: a path within the limit passes through with its curves
// intact, otherwise it is flattened, split into polylines and clipped. Fills are clipped as
// polygons, strokes segment by segment.
constexpr double kPi = 3.14159265358979323846;
// Most segments one flattened curve may produce.
constexpr int kMaxCurveSegments = 1 << 16;

void FlattenCurve(std::vector<PathPoint>& out, PathPoint p0, PathPoint p1, PathPoint p2, PathPoint p3,
                  double tolerance) {
  // Segment count from the control polygon's deviation (second differences).
  const double ddx = std::max(std::abs(p0.X - 2 * p1.X + p2.X), std::abs(p1.X - 2 * p2.X + p3.X));
  const double ddy = std::max(std::abs(p0.Y - 2 * p1.Y + p2.Y), std::abs(p1.Y - 2 * p2.Y + p3.Y));
  const double dd = std::hypot(ddx, ddy);
  // A cubic cut into n equal steps strays from its chords by at most 0.75 * dd / n^2, which is
  // solved here for n. With dd = 12 and a tolerance of 0.1 the root of 90 is about 9.49, giving 10
  // segments.
  double nd = std::ceil(std::sqrt(0.75 * dd / tolerance));
  // Written as a negation so that NaN also ends up as one segment; the cap below is applied before
  // the cast, so infinity cannot overflow the int.
  if (!(nd >= 1)) nd = 1;
  const int n = static_cast<int>(std::min<double>(nd, kMaxCurveSegments));
  // Starts at 1 because the caller already has p0; the last step has t = 1 and lands on p3.
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back(PathPoint{a * p0.X + b * p1.X + c * p2.X + d * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y});
  }
}

bool Outside(const PathBox& box, double limit) {
  return box.Left < -limit || box.Top < -limit || box.Right > limit || box.Bottom > limit ||
         !std::isfinite(box.Left) || !std::isfinite(box.Right) || !std::isfinite(box.Top) ||
         !std::isfinite(box.Bottom);
}

// Figures of a flattened path as polylines, with their closed flag.
struct Polyline {
  std::vector<PathPoint> pts;
  bool closed = false;
};

std::vector<Polyline> Polylines(const PathData& flat) {
  std::vector<Polyline> out;
  const auto& verbs = flat.Verbs();
  const auto& pts = flat.Points();
  std::size_t k = 0;
  for (PathVerb v : verbs) {
    switch (v) {
      case PathVerb::Move:
        out.push_back(Polyline{{pts[k++]}, false});
        break;
      case PathVerb::Line:
        if (out.empty()) out.push_back(Polyline{});
        out.back().pts.push_back(pts[k++]);
        break;
      case PathVerb::Curve:
        k += 3;  // not present in a flattened path
        break;
      case PathVerb::Close:
        if (!out.empty()) {
          out.back().closed = true;
          PathPoint start = out.back().pts.empty() ? PathPoint{} : out.back().pts.front();
          // After a close, drawing goes on from the figure's start point, so a following Line
          // needs a figure that already holds that point. If nothing follows, the one-point figure
          // is removed below.
          out.push_back(Polyline{{start}, false});
        }
        break;
    }
  }
  // Drop the empty figures a close leaves behind.
  out.erase(std::remove_if(out.begin(), out.end(), [](const Polyline& p) { return p.pts.size() < 2 && !p.closed; }),
            out.end());
  return out;
}

// One Sutherland-Hodgman pass against an edge given by inside() and cut().
template <typename Inside, typename Cut>
std::vector<PathPoint> ClipPass(const std::vector<PathPoint>& in, Inside inside, Cut cut) {
  std::vector<PathPoint> out;
  if (in.empty()) return out;
  out.reserve(in.size() + 4);
  // Starting from the last vertex makes the closing edge the first one tested.
  PathPoint prev = in.back();
  bool prevIn = inside(prev);
  for (const PathPoint& p : in) {
    const bool pIn = inside(p);
    // The crossing goes out before the vertex to keep the outline in order. cut() runs only when
    // the two ends lie on different sides, so its divisor is not zero.
    if (pIn != prevIn) out.push_back(cut(prev, p));
    if (pIn) out.push_back(p);
    prev = p;
    prevIn = pIn;
  }
  return out;
}

std::vector<PathPoint> ClipPolygon(std::vector<PathPoint> poly, const PathBox& w) {
  auto atX = [](PathPoint a, PathPoint b, double x) {
    const double t = (x - a.X) / (b.X - a.X);
    // Returns x itself, not a computed value, so the new point lies exactly on the edge. From (5,
    // 0) to (15, 20) with x = 10, t is 0.5 and the cut is (10, 10).
    return PathPoint{x, a.Y + t * (b.Y - a.Y)};
  };
  auto atY = [](PathPoint a, PathPoint b, double y) {
    const double t = (y - a.Y) / (b.Y - a.Y);
    return PathPoint{a.X + t * (b.X - a.X), y};
  };
  // Each pass works on the result of the one before. A concave figure that leaves the window in
  // several places stays one polygon, its parts joined by edges along the border.
  poly = ClipPass(poly, [&](PathPoint p) { return p.X >= w.Left; }, [&](PathPoint a, PathPoint b) { return atX(a, b, w.Left); });
  poly = ClipPass(poly, [&](PathPoint p) { return p.X <= w.Right; }, [&](PathPoint a, PathPoint b) { return atX(a, b, w.Right); });
  poly = ClipPass(poly, [&](PathPoint p) { return p.Y >= w.Top; }, [&](PathPoint a, PathPoint b) { return atY(a, b, w.Top); });
  poly = ClipPass(poly, [&](PathPoint p) { return p.Y <= w.Bottom; }, [&](PathPoint a, PathPoint b) { return atY(a, b, w.Bottom); });
  return poly;
}

// Liang-Barsky: the part of segment a-b inside w as parameters t0..t1.
bool ClipSegment(PathPoint a, PathPoint b, const PathBox& w, double& t0, double& t1) {
  t0 = 0;
  t1 = 1;
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  // A point at t is inside edge i while p[i] * t <= q[i]. Negative p enters and raises t0,
  // positive p leaves and lowers t1. From (-10, 5) to (30, 5) in a window 20 wide and 10 high at
  // the origin, the result is 0.25 to 0.75.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.X - w.Left, w.Right - a.X, a.Y - w.Top, w.Bottom - a.Y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: either wholly outside it, or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  return t0 <= t1;
}

}  // namespace

void PathData::MoveTo(double x, double y) {
  verbs_.push_back(PathVerb::Move);
  points_.push_back(PathPoint{x, y});
  current_ = start_ = PathPoint{x, y};
  hasCurrent_ = true;
}

void PathData::LineTo(double x, double y) {
  if (!hasCurrent_) {
    MoveTo(x, y);
    return;
  }
  verbs_.push_back(PathVerb::Line);
  points_.push_back(PathPoint{x, y});
  current_ = PathPoint{x, y};
}

void PathData::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Without a current point the curve begins at its own first control point; Flattened falls back
  // to the same point.
  if (!hasCurrent_) MoveTo(x1, y1);
  verbs_.push_back(PathVerb::Curve);
  points_.push_back(PathPoint{x1, y1});
  points_.push_back(PathPoint{x2, y2});
  points_.push_back(PathPoint{x3, y3});
  current_ = PathPoint{x3, y3};
}

void PathData::Close() {
  if (!hasCurrent_) return;
  if (!verbs_.empty() && verbs_.back() == PathVerb::Close) return;
  verbs_.push_back(PathVerb::Close);
  // hasCurrent_ stays true, so a LineTo after a close continues from the start point without a new
  // Move.
  current_ = start_;
}

void PathData::Clear() {
  verbs_.clear();
  points_.clear();
  // This flag alone makes the old current_ and start_ values unusable.
  hasCurrent_ = false;
}

void PathData::Append(const PathData& other) {
  verbs_.insert(verbs_.end(), other.verbs_.begin(), other.verbs_.end());
  points_.insert(points_.end(), other.points_.begin(), other.points_.end());
  // The other path's figures are not joined to ours, but later calls continue from where it ended.
  if (other.hasCurrent_) {
    hasCurrent_ = true;
    current_ = other.current_;
    start_ = other.start_;
  }
}

bool PathData::Bounds(PathBox& out) const {
  if (points_.empty()) return false;
  out = PathBox{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  // Control points count too, so the box encloses a curve but may be larger than it: controls at Y
  // = 40 between ends at Y = 0 give Bottom 40, though the curve reaches only 30.
  for (const PathPoint& p : points_) {
    out.Left = std::min(out.Left, p.X);
    out.Top = std::min(out.Top, p.Y);
    out.Right = std::max(out.Right, p.X);
    out.Bottom = std::max(out.Bottom, p.Y);
  }
  return true;
}

bool PathData::HasCurves() const {
  return std::find(verbs_.begin(), verbs_.end(), PathVerb::Curve) != verbs_.end();
}

PathData PathData::Flattened(double tolerance) const {
  PathData out;
  std::size_t k = 0;
  std::vector<PathPoint> tmp;
  for (PathVerb v : verbs_) {
    switch (v) {
      case PathVerb::Move:
        out.MoveTo(points_[k].X, points_[k].Y);
        ++k;
        break;
      case PathVerb::Line:
        out.LineTo(points_[k].X, points_[k].Y);
        ++k;
        break;
      case PathVerb::Curve: {
        tmp.clear();
        // The curve starts at the output's current point, which after a close is the figure's
        // start.
        const PathPoint p0 = out.hasCurrent_ ? out.current_ : points_[k];
        FlattenCurve(tmp, p0, points_[k], points_[k + 1], points_[k + 2], tolerance);
        for (const PathPoint& p : tmp) out.LineTo(p.X, p.Y);
        k += 3;
        break;
      }
      case PathVerb::Close:
        out.Close();
        break;
    }
  }
  return out;
}

void PathData::Translate(double dx, double dy) {
  for (PathPoint& p : points_) {
    p.X += dx;
    p.Y += dy;
  }
  // The pen position moves too, so that a later Close or LineTo continues from the shifted path.
  current_.X += dx;
  current_.Y += dy;
  start_.X += dx;
  start_.Y += dy;
}

void AppendEllipticArc(PathData& path, double cx, double cy, double rx, double ry, double a0, double a1,
                       bool connect) {
  // Angles are in radians; subtracting the sine makes growing angles run counter-clockwise with Y
  // pointing down.
  auto at = [&](double a) { return PathPoint{cx + rx * std::cos(a), cy - ry * std::sin(a)}; };
  const PathPoint s = at(a0);
  if (connect && path.HasCurrentPoint()) path.LineTo(s.X, s.Y);
  else path.MoveTo(s.X, s.Y);
  const double sweep = a1 - a0;
  if (sweep == 0) return;
  // One curve per quarter turn at most. The small subtraction keeps rounding from adding a fifth
  // curve to a full circle; a sweep of 2 radians takes two curves of 1 radian.
  const int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
  const double step = sweep / n;
  // Handle length that puts the curve's middle on the arc, about 0.5523 for a quarter turn. It
  // turns negative with step, so clockwise arcs need no separate case.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < n; ++i) {
    const double t0 = a0 + i * step, t1 = a0 + (i + 1) * step;
    const double c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
    // Derivative of (rx cos t, -ry sin t) is (-rx sin t, -ry cos t).
    const PathPoint p1{cx + rx * (c0 - k * s0), cy - ry * (s0 + k * c0)};
    const PathPoint p2{cx + rx * (c1 + k * s1), cy - ry * (s1 - k * c1)};
    const PathPoint p3{cx + rx * c1, cy - ry * s1};
    path.CurveTo(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y);
  }
}

PathData PrepareForFill(const PathData& path, const PathBox& window) {
  PathBox box;
  if (!path.Bounds(box) || !Outside(box, kSafeCoordinate)) return path;
  PathData out;
  for (const Polyline& fig : Polylines(path.Flattened(0.1))) {
    std::vector<PathPoint> poly;
    poly.reserve(fig.pts.size());
    for (const PathPoint& p : fig.pts) {
      if (std::isfinite(p.X) && std::isfinite(p.Y)) poly.push_back(p);
    }
    poly = ClipPolygon(std::move(poly), window);
    // Fewer than three points enclose no area.
    if (poly.size() < 3) continue;
    out.MoveTo(poly[0].X, poly[0].Y);
    for (std::size_t i = 1; i < poly.size(); ++i) out.LineTo(poly[i].X, poly[i].Y);
    out.Close();
  }
  return out;
}

std::vector<StrokePiece> PrepareForStroke(const PathData& path, const PathBox& window, bool dashed) {
  std::vector<StrokePiece> pieces;
  PathBox box;
  if (!path.Bounds(box)) return pieces;
  if (!Outside(box, kSafeCoordinate)) {
    pieces.push_back(StrokePiece{path, 0});
    return pieces;
  }
  // Each figure restarts its dash pattern, as the rasteriser does.
  for (const Polyline& fig : Polylines(path.Flattened(0.1))) {
    std::vector<PathPoint> pts = fig.pts;
    // The closing edge becomes an ordinary segment, clipped and measured like the others.
    if (fig.closed && !pts.empty()) pts.push_back(pts.front());
    double along = 0;
    StrokePiece current;
    bool open = false;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const PathPoint a = pts[i], b = pts[i + 1];
      if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y)) continue;
      const double len = std::hypot(b.X - a.X, b.Y - a.Y);
      double t0, t1;
      if (ClipSegment(a, b, window, t0, t1)) {
        const PathPoint p{a.X + t0 * (b.X - a.X), a.Y + t0 * (b.Y - a.Y)};
        const PathPoint q{a.X + t1 * (b.X - a.X), a.Y + t1 * (b.Y - a.Y)};
        // A piece runs on through vertices inside the window, which keeps their joins; entering
        // partway along a segment starts a new one.
        if (!open || t0 > 0) {
          if (open) pieces.push_back(std::move(current));
          current = StrokePiece{};
          // Length along the figure up to the entry point, so dashes keep their places: after 30
          // units outside, entering halfway along a 20-unit segment gives 40.
          current.DashOffset = dashed ? along + t0 * len : 0;
          current.Path.MoveTo(p.X, p.Y);
          open = true;
        }
        current.Path.LineTo(q.X, q.Y);
        if (t1 < 1) {
          pieces.push_back(std::move(current));
          current = StrokePiece{};
          open = false;
        }
      } else if (open) {
        pieces.push_back(std::move(current));
        current = StrokePiece{};
        open = false;
      }
      // Segments outside the window count too, or the dashes would shift on re-entry.
      along += len;
    }
    // Stores the piece that was still inside the window when the figure ended.
    if (open) pieces.push_back(std::move(current));
  }
  return pieces;
}

}  // namespace plotvane::platform::gdi
