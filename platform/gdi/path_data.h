#pragma once
// Figures in device space with fractional coordinates: what the device
// context records for paths and hands to the rasteriser. Also the curve
// helpers (elliptic arcs) and the pre-clipping that keeps huge coordinates
// away from the rasteriser's fixed-point range.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plotvane::platform::gdi {

struct PathPoint {
  double X = 0;
  double Y = 0;
};

enum class PathVerb : std::uint8_t { Move, Line, Curve, Close };

struct PathBox {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class PathData {
 public:
  void MoveTo(double x, double y);
  // Starts a figure at (x, y) first when there is no current point.
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void Close();
  void Clear();
  void Append(const PathData& other);

  bool Empty() const { return verbs_.empty(); }
  bool HasCurrentPoint() const { return hasCurrent_; }
  PathPoint CurrentPoint() const { return current_; }
  PathPoint StartPoint() const { return start_; }

  // Move: 1 point, Line: 1, Curve: 3, Close: 0.
  const std::vector<PathVerb>& Verbs() const { return verbs_; }
  const std::vector<PathPoint>& Points() const { return points_; }

  bool Bounds(PathBox& out) const;  // false when there are no points
  bool HasCurves() const;
  // Curves replaced by lines no further than tolerance from them.
  PathData Flattened(double tolerance) const;
  void Translate(double dx, double dy);

 private:
  std::vector<PathVerb> verbs_;
  std::vector<PathPoint> points_;
  PathPoint current_;
  PathPoint start_;
  bool hasCurrent_ = false;
};

// Appends the arc of the ellipse (cx, cy, rx, ry) from parameter angle a0 to
// a1 (radians; positive turns counter-clockwise on screen, whose Y points
// down). With connect the arc's start is joined by a line to the current
// point, otherwise it starts a new figure.
void AppendEllipticArc(PathData& path, double cx, double cy, double rx, double ry, double a0, double a1,
                       bool connect);

// Coordinates the rasteriser takes as they are.
inline constexpr double kSafeCoordinate = 4.0e6;

// Prepares a path for filling within window: when any coordinate lies
// beyond the safe range the path is flattened and every figure is clipped
// to window (the filled area inside window is unchanged).
PathData PrepareForFill(const PathData& path, const PathBox& window);

// A stroke piece: a part of the path with the dash offset at its start.
struct StrokePiece {
  PathData Path;
  double DashOffset = 0;
};
// Prepares a path for stroking within window (which must already include
// the pen's reach): pieces outside window are dropped, each remaining piece
// keeps its dash phase. A path within the safe range comes back whole.
std::vector<StrokePiece> PrepareForStroke(const PathData& path, const PathBox& window, bool dashed);

}  // namespace plotvane::platform::gdi
