// Device context: state, lines and figures, paths, clipping, pixels and
// block transfers. Text is in device_text.cpp.
//
// Figures are built on the pixel lattice (a point (x, y) is pixel x, y; a
// box's right and bottom are exclusive, so its figure runs to right - 1 and
// bottom - 1). Strokes move by half a pixel for odd pen widths so that a
// one-pixel line covers exactly its pixels; fills without a pen stay on the
// lattice, which leaves them one pixel smaller to the right and bottom.

#include "platform/gdi/device_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context_impl.h"

namespace plotvane::platform::gdi {

namespace {

// Turns drawing calls into paths or whole-pixel rectangles and hands them to the raster, using the
// pen, brush, colours, modes and clip held in DeviceContextImpl. Lines and figures build a
// PathData in lattice coordinates. Between BeginPath and EndPath that geometry is added to the
// recorded path; otherwise it is filled and then stroked at once. StrokePath, FillPath,
// StrokeAndFillPath and SelectClipPath consume the recorded path, so each needs a BeginPath before
// it. Two pieces of state link successive calls: the current position, and figureBroken, which
// tells the next connected line whether it must begin a new figure.
constexpr double kPi = 3.14159265358979323846;

// Cosmetic dash patterns in pixels; geometric ones scale with the width.
std::vector<double> DashesOf(PenLineStyle style, bool geometric, double w, const std::vector<std::uint32_t>& user) {
  // The unit is one pen width for geometric pens, so a Dash at width 4 gives {12, 4}, while a
  // cosmetic Dash is {18, 6} whatever the width. User lengths are taken as given for both kinds.
  const double u = geometric ? w : 1.0;
  switch (style) {
    case PenLineStyle::Dash: return geometric ? std::vector<double>{3 * u, u} : std::vector<double>{18, 6};
    case PenLineStyle::Dot: return geometric ? std::vector<double>{u, u} : std::vector<double>{3, 3};
    case PenLineStyle::DashDot:
      return geometric ? std::vector<double>{3 * u, u, u, u} : std::vector<double>{9, 6, 3, 6};
    case PenLineStyle::DashDotDot:
      return geometric ? std::vector<double>{3 * u, u, u, u, u, u} : std::vector<double>{9, 3, 3, 3, 3, 3};
    case PenLineStyle::User: {
      std::vector<double> d;
      double sum = 0;
      for (std::uint32_t v : user) {
        // The cap of 2^24 per entry keeps a huge user length from dominating the later arithmetic;
        // zero entries are kept as long as the sum is positive.
        d.push_back(static_cast<double>(std::min<std::uint32_t>(v, 1u << 24)));
        sum += d.back();
      }
      // A single length serves as both dash and gap: {5} becomes {5, 5}.
      if (d.size() == 1) d.push_back(d[0]);
      if (sum <= 0) d.clear();  // nothing but zero lengths: draw solid
      return d;
    }
    // An empty list means a solid stroke; StrokeFigure tests for it before painting gaps.
    default: return {};
  }
}

// A figure split into subpaths, for end adjustments.
struct SubPath {
  // Verbs and points run in step as in PathData: Move and Line own one point, Curve owns three,
  // Close owns none. A subpath made by Split starts with a Move, so pts.front() is the start of
  // its figure.
  std::vector<PathVerb> verbs;
  std::vector<PathPoint> pts;
  bool closed = false;
};

std::vector<SubPath> Split(const PathData& path) {
  std::vector<SubPath> out;
  const auto& pts = path.Points();
  // k walks the flat point array of the whole path and is never reset between subpaths; it has to
  // advance by exactly the number of points each verb owns, or later figures would pick up wrong
  // coordinates.
  std::size_t k = 0;
  for (PathVerb v : path.Verbs()) {
    if (v == PathVerb::Move) {
      out.push_back(SubPath{});
    } else if (out.empty()) {
      continue;  // a path always starts with a move
    } else if (out.back().closed) {
      // Drawing on after a close continues from the figure's start.
      SubPath next;
      // The new subpath gets an explicit Move to a copy of the old start, so each SubPath stands
      // alone. It is built completely before push_back, which may reallocate and invalidate
      // out.back().
      next.verbs.push_back(PathVerb::Move);
      next.pts.push_back(out.back().pts.front());
      out.push_back(std::move(next));
    }
    SubPath& s = out.back();
    const int n = v == PathVerb::Curve ? 3 : v == PathVerb::Close ? 0 : 1;
    s.verbs.push_back(v);
    for (int i = 0; i < n; ++i) s.pts.push_back(pts[k++]);
    if (v == PathVerb::Close) s.closed = true;
  }
  return out;
}

// The inverse of Split, except that a figure continued after a Close now has a real Move in front
// of it. Here k restarts for each subpath because each owns its points.
PathData Join(const std::vector<SubPath>& subs) {
  PathData out;
  for (const SubPath& s : subs) {
    std::size_t k = 0;
    for (PathVerb v : s.verbs) {
      switch (v) {
        case PathVerb::Move: out.MoveTo(s.pts[k].X, s.pts[k].Y); ++k; break;
        case PathVerb::Line: out.LineTo(s.pts[k].X, s.pts[k].Y); ++k; break;
        case PathVerb::Curve:
          out.CurveTo(s.pts[k].X, s.pts[k].Y, s.pts[k + 1].X, s.pts[k + 1].Y, s.pts[k + 2].X, s.pts[k + 2].Y);
          k += 3;
          break;
        case PathVerb::Close: out.Close(); break;
      }
    }
  }
  return out;
}

// Moves the ends of open subpaths back by o along their direction: the
// first pixel is covered whole and the last one left out.
void AdjustOpenEnds(std::vector<SubPath>& subs, double o) {
  // With a one-pixel pen o is 0.5: a line from (0, 0) to (5, 0) arrives shifted to (0.5,
  // 0.5)-(5.5, 0.5) and leaves as (0, 0.5)-(5, 0.5), covering pixels 0 to 4. Leaving out the end
  // pixel lets a following line start there without painting it twice, which would show with
  // raster operations such as Not.
  if (o == 0) return;
  for (SubPath& s : subs) {
    if (s.closed || s.pts.size() < 2) continue;
    // First direction: from the start to the first point that differs.
    auto unit = [](PathPoint a, PathPoint b, PathPoint& u) {
      const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
      if (len == 0) return false;
      u = PathPoint{dx / len, dy / len};
      return true;
    };
    PathPoint u;
    // Coincident points are skipped because they give no direction. For a curve the points include
    // its control points, so the first one that differs gives the tangent at the start. If all
    // points coincide nothing moves.
    for (std::size_t i = 1; i < s.pts.size(); ++i) {
      if (unit(s.pts[0], s.pts[i], u)) {
        s.pts[0].X -= o * u.X;
        s.pts[0].Y -= o * u.Y;
        break;
      }
    }
    const std::size_t last = s.pts.size() - 1;
    // Visits last - 1 down to 0; the test comes before the decrement takes effect, so the unsigned
    // index does not wrap inside the body. In a two-point line the start has already moved, but
    // only along the same direction, so u is unchanged.
    for (std::size_t i = last; i-- > 0;) {
      if (unit(s.pts[i], s.pts[last], u)) {
        s.pts[last].X -= o * u.X;
        s.pts[last].Y -= o * u.Y;
        break;
      }
    }
  }
}

// Bresenham from a to b, leaving out b.
template <typename Plot>
void WalkLine(TPoint a, TPoint b, Plot plot) {
  // The arithmetic is 64-bit because the difference of two int coordinates can overflow an int. dy
  // is kept negative, so err holds the sum of both distances. From (0, 0) to (3, 1) this plots (0,
  // 0), (1, 0) and (2, 1): as many pixels as the longer side, which AlternateStroke relies on for
  // its parity. Equal points plot nothing, and plot can end the walk by returning false.
  long long x = a.X, y = a.Y;
  const long long dx = std::llabs(static_cast<long long>(b.X) - a.X);
  const long long dy = -std::llabs(static_cast<long long>(b.Y) - a.Y);
  const int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
  long long err = dx + dy;
  while (!(x == b.X && y == b.Y)) {
    if (!plot(x, y)) return;
    const long long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

double RayAngle(double cx, double cy, double rx, double ry, int x, int y) {
  // Parameter angle of the ellipse point on the ray towards (x, y).
  const double dx = x - cx, dy = cy - y;
  // A target on the centre has no direction, so it counts as angle 0, the rightmost point.
  if (dx == 0 && dy == 0) return 0;
  // The result is the ellipse's parameter, not the geometric angle: it is atan2(dy / ry, dx / rx)
  // multiplied through to avoid dividing. With rx 20, ry 10 and a ray going 10 right and 10 up, it
  // gives about 63.4 degrees, and the ellipse point there, (8.94, 8.94), does lie on the 45-degree
  // ray. dy is flipped above so that angles grow counter-clockwise on screen.
  return std::atan2(dy * rx, dx * ry);
}

// Lets callers pass box corners in any order; a zero width or height survives and is rejected by
// the caller.
TRect Normalized(int l, int t, int r, int b) {
  return TRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

// ---------------------------------------------------------------- helpers

StrokeStyle DeviceContextImpl::StrokeOf() const {
  StrokeStyle s;
  s.Width = PenWidth();
  if (pen.Geometric) {
    s.Cap = pen.EndCap;
    s.Join = pen.Join;
    // At one pixel a round end looks like a square one, and the square one
    // keeps a dot of a dotted line a whole pixel.
    if (s.Width == 1 && s.Cap == PenEndCap::Round) s.Cap = PenEndCap::Square;
  } else {
    // Cosmetic pens ignore the end cap and join stored in the pen. The flat cap also makes
    // StrokeFigure call AdjustOpenEnds, which is what leaves out the last pixel.
    s.Cap = PenEndCap::Flat;
    s.Join = PenJoin::Miter;
  }
  s.Dashes = DashesOf(pen.Style, pen.Geometric, s.Width, pen.UserStyle);
  return s;
}

Paint DeviceContextImpl::PenPaint() const {
  Paint p;
  // An invisible pen gives a Null paint. The mask below drops the top byte, so only the red, green
  // and blue bytes reach the raster.
  p.Kind = PenVisible() ? BrushKind::Solid : BrushKind::Null;
  p.Color = pen.Color & 0xFFFFFF;
  return p;
}

// Combines a brush with the background colour and mode in force at this moment, so changing those
// later affects the next fill without selecting the brush again. The Paint borrows the pattern
// through a raw pointer and must not outlive the brush passed in.
Paint DeviceContextImpl::BrushPaint(const LogBrush& b) const {
  Paint p;
  p.Kind = b.Kind;
  p.Color = b.Color & 0xFFFFFF;
  p.Hatch = b.Hatch;
  p.Background = bkColor;
  p.OpaqueBackground = bkMode == BackgroundMode::Opaque;
  p.Pattern = b.Pattern.get();
  return p;
}

void DeviceContextImpl::StrokeFigure(const PathData& figure) {
  if (!PenVisible() || figure.Empty()) return;
  // This style is plotted pixel by pixel, so it branches off before the half-pixel shift and works
  // on the unshifted lattice figure.
  if (pen.Style == PenLineStyle::Alternate && !pen.Geometric) {
    AlternateStroke(figure);
    return;
  }
  const double o = PenOffset();
  // The shift is applied to a copy because the caller's figure stays in lattice coordinates.
  PathData moved = figure;
  moved.Translate(o, o);
  StrokeStyle style = StrokeOf();
  std::vector<SubPath> subs = Split(moved);
  // Flat ends start on the first pixel's edge and stop before the last
  // pixel; round and square ends are centred on the end pixels.
  if (style.Cap == PenEndCap::Flat) AdjustOpenEnds(subs, o);
  const PathData stroke = Join(subs);
  // The background pass is solid and comes first, so the dashes painted next lie on top of it and
  // it stays visible only in the gaps. Geometric pens leave their gaps untouched, as does
  // transparent mode.
  if (!style.Dashes.empty() && !pen.Geometric && bkMode == BackgroundMode::Opaque) {
    // Gaps of a styled cosmetic line take the background colour.
    StrokeStyle solid = style;
    solid.Dashes.clear();
    Paint back;
    back.Color = bkColor;
    raster.Stroke(stroke, solid, back, rop);
  }
  raster.Stroke(stroke, style, PenPaint(), rop);
}

void DeviceContextImpl::FillFigure(const PathData& figure, const LogBrush& b) {
  if (b.Kind == BrushKind::Null || figure.Empty()) return;
  // With a visible pen the fill is shifted exactly as StrokeFigure shifts the outline, so its edge
  // runs under the middle of the stroke and no gap shows between them.
  if (PenVisible()) {
    PathData moved = figure;
    moved.Translate(PenOffset(), PenOffset());
    raster.Fill(moved, Rule(), BrushPaint(b), rop);
  } else {
    raster.Fill(figure, Rule(), BrushPaint(b), rop);
  }
}

// Common exit for complete figures. They do not use or change the current position. The caller
// says whether the figure is closed, since an open one is never filled here.
void DeviceContextImpl::Figure(const PathData& figure, bool closed) {
  if (Recording()) {
    path.Append(figure);
    // The appended figure is complete, so a later LineTo must begin with a move to the current
    // position instead of extending it. Callers with open figures set this flag themselves.
    if (closed) figureBroken = true;
    return;
  }
  // The fill goes first because the stroke overlaps its edge and has to stay on top.
  if (closed) FillFigure(figure, brush);
  StrokeFigure(figure);
}

// Draws every other pixel along the figure. Parity is shared by all segments and subpaths, so the
// pattern runs on through corners and is not restarted by a move. Pixels are collected into two
// lists and plotted at the end, one call for each colour.
void DeviceContextImpl::AlternateStroke(const PathData& figure) {
  std::vector<TPoint> on, off;
  bool parity = true;
  auto plotAll = [&](TPoint a, TPoint b) {
    WalkLine(a, b, [&](long long x, long long y) {
      // Pixels far outside the surface only advance the pattern.
      if (x >= -1 && y >= -1 && x <= target->Width() && y <= target->Height()) {
        (parity ? on : off).push_back(TPoint{static_cast<int>(x), static_cast<int>(y)});
      }
      parity = !parity;
      // Bounds the memory used: once about 16.7 million pixels are collected, each further walk
      // stops after one step.
      return on.size() + off.size() < (std::size_t{1} << 24);
    });
  };
  // Long lines are clipped first so the walk stays short; the pattern's
  // phase follows the distance skipped.
  const PathData flat = figure.Flattened(0.25);
  const auto& pts = flat.Points();
  std::size_t k = 0;
  TPoint start{}, prev{};
  bool have = false;
  // Only segments longer than about four times the larger side of the surface are clipped. For 800
  // by 600 the limit is 4 * 804 = 3216 pixels; shorter ones are walked in full.
  const double limit = 4.0 * (std::max(target->Width(), target->Height()) + 4);
  auto toPoint = [](PathPoint p) {
    // Rounds half upwards and clamps first, so that converting a far-off double to int stays in
    // range.
    return TPoint{static_cast<int>(std::clamp(std::floor(p.X + 0.5), -2.0e9, 2.0e9)),
                  static_cast<int>(std::clamp(std::floor(p.Y + 0.5), -2.0e9, 2.0e9))};
  };
  auto segment = [&](TPoint a, TPoint b) {
    // Skip the part of a segment far outside the surface.
    const double len = std::max(std::abs(double(b.X) - a.X), std::abs(double(b.Y) - a.Y));
    if (len > limit) {
      const double w = target->Width(), h = target->Height();
      double t0 = 0, t1 = 1;
      const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
      // Parametric clipping against the surface grown by two pixels on each side. A negative p
      // means the segment enters across that edge and raises t0; a positive p means it leaves and
      // lowers t1. A p of zero is parallel to the edge, and if it lies outside, the range is made
      // empty.
      const double p[4] = {-dx, dx, -dy, dy};
      const double q[4] = {a.X + 2.0, w + 2 - a.X, a.Y + 2.0, h + 2 - a.Y};
      for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) { if (q[i] < 0) { t0 = 1; t1 = 0; } continue; }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r); else t1 = std::min(t1, r);
      }
      // Nothing is visible, but the segment still counts len pixels, so an odd length flips the
      // pattern for what follows.
      if (t0 >= t1) {
        if (static_cast<long long>(len) & 1) parity = !parity;
        return;
      }
      // From (-8194, 5) to (8190, 5) on an 800 by 600 surface, t0 is 0.5, so 8192 pixels are
      // skipped and the walk runs from x = -2 to 802. The rest is 16384 - 8192 - 804 = 7388. Both
      // counts are even, so the phase is the same as if the whole line had been walked.
      const long long skip = static_cast<long long>(std::floor(t0 * len));
      if (skip & 1) parity = !parity;
      const TPoint a2{static_cast<int>(a.X + std::floor(t0 * dx + 0.5)), static_cast<int>(a.Y + std::floor(t0 * dy + 0.5))};
      const TPoint b2{static_cast<int>(a.X + std::floor(t1 * dx + 0.5)), static_cast<int>(a.Y + std::floor(t1 * dy + 0.5))};
      plotAll(a2, b2);
      const long long rest = static_cast<long long>(len) - skip - std::max(std::llabs(b2.X - a2.X), std::llabs(b2.Y - a2.Y));
      if (rest & 1) parity = !parity;
      return;
    }
    plotAll(a, b);
  };
  for (PathVerb v : flat.Verbs()) {
    switch (v) {
      case PathVerb::Move:
        start = prev = toPoint(pts[k++]);
        have = true;
        break;
      case PathVerb::Line: {
        const TPoint p = toPoint(pts[k++]);
        if (have) segment(prev, p);
        prev = p;
        have = true;
        break;
      }
      // Flattening leaves only straight pieces; this case merely keeps k in step with the points.
      case PathVerb::Curve: k += 3; break;
      case PathVerb::Close:
        if (have) segment(prev, start);
        // As in Split, drawing after a close goes on from the figure's start.
        prev = start;
        break;
    }
  }
  // In transparent mode the other pixels keep what is already on the surface.
  if (bkMode == BackgroundMode::Opaque) raster.PlotPixels(off, bkColor, rop);
  raster.PlotPixels(on, pen.Color & 0xFFFFFF, rop);
}

// ---------------------------------------------------------------- state

DeviceContext::DeviceContext(TBitmap& target) : impl_(std::make_unique<DeviceContextImpl>(target)) {}
// Defined here, where DeviceContextImpl is complete, because the owning pointer needs the full
// type to delete it.
DeviceContext::~DeviceContext() = default;

TBitmap& DeviceContext::Target() const { return *impl_->target; }

ExtPen DeviceContext::SelectPen(const ExtPen& pen) {
  ExtPen old = impl_->pen;
  impl_->pen = pen;
  // System colours are resolved on selection, so the stored pen holds plain RGB: 0xFF000005
  // becomes 0xFFFFFF. The pen returned by the next SelectPen therefore carries the resolved
  // colour, not the one first passed in. SelectBrush works the same way.
  impl_->pen.Color = ColorToRGB(pen.Color);
  return old;
}
const ExtPen& DeviceContext::Pen() const { return impl_->pen; }

LogBrush DeviceContext::SelectBrush(const LogBrush& brush) {
  LogBrush old = impl_->brush;
  impl_->brush = brush;
  impl_->brush.Color = ColorToRGB(brush.Color);
  return old;
}
const LogBrush& DeviceContext::Brush() const { return impl_->brush; }

LogFont DeviceContext::SelectFont(const LogFont& font) {
  LogFont old = impl_->font;
  impl_->font = font;
  return old;
}
const LogFont& DeviceContext::Font() const { return impl_->font; }

RasterOp DeviceContext::SetRop2(RasterOp op) {
  const RasterOp old = impl_->rop;
  // A value outside 1 to 16 is ignored and the current operation stays; the old one is returned
  // either way. The mode setters below treat unknown values alike.
  if (static_cast<int>(op) >= 1 && static_cast<int>(op) <= 16) impl_->rop = op;
  return old;
}
RasterOp DeviceContext::Rop2() const { return impl_->rop; }

TColor DeviceContext::SetTextColor(TColor color) {
  const TColor old = impl_->textColor;
  impl_->textColor = ColorToRGB(color);
  return old;
}
TColor DeviceContext::TextColor() const { return impl_->textColor; }

TColor DeviceContext::SetBkColor(TColor color) {
  const TColor old = impl_->bkColor;
  impl_->bkColor = ColorToRGB(color);
  return old;
}
TColor DeviceContext::BkColor() const { return impl_->bkColor; }

BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode) {
  const BackgroundMode old = impl_->bkMode;
  if (mode == BackgroundMode::Transparent || mode == BackgroundMode::Opaque) impl_->bkMode = mode;
  return old;
}
BackgroundMode DeviceContext::BkMode() const { return impl_->bkMode; }

unsigned DeviceContext::SetTextAlign(unsigned flags) {
  const unsigned old = impl_->textAlign;
  impl_->textAlign = flags;
  return old;
}
unsigned DeviceContext::GetTextAlign() const { return impl_->textAlign; }

int DeviceContext::SetTextCharacterExtra(int extra) {
  const int old = impl_->charExtra;
  // Limits the extra spacing to 4096 pixels either way: 5000 is stored as 4096.
  impl_->charExtra = std::clamp(extra, -4096, 4096);
  return old;
}
int DeviceContext::TextCharacterExtra() const { return impl_->charExtra; }

ArcDirection DeviceContext::SetArcDirection(ArcDirection dir) {
  const ArcDirection old = impl_->arcDirection;
  if (dir == ArcDirection::Clockwise || dir == ArcDirection::CounterClockwise) impl_->arcDirection = dir;
  return old;
}
ArcDirection DeviceContext::GetArcDirection() const { return impl_->arcDirection; }

PolyFillMode DeviceContext::SetPolyFillMode(PolyFillMode mode) {
  const PolyFillMode old = impl_->fillMode;
  if (mode == PolyFillMode::Alternate || mode == PolyFillMode::Winding) impl_->fillMode = mode;
  return old;
}
PolyFillMode DeviceContext::GetPolyFillMode() const { return impl_->fillMode; }

TPoint DeviceContext::MoveTo(int x, int y) {
  const TPoint old = impl_->position;
  impl_->position = TPoint{x, y};
  // Nothing is added to a recorded path yet. The next connected line writes the move, so repeated
  // MoveTo calls leave no empty figures behind.
  impl_->figureBroken = true;
  return old;
}
TPoint DeviceContext::CurrentPosition() const { return impl_->position; }

// ---------------------------------------------------------------- lines

void DeviceContext::LineTo(int x, int y) {
  // The temporary array lives until the end of the full expression, which covers the whole call.
  PolylineTo(std::array<TPoint, 1>{TPoint{x, y}}.data(), 1);
}

void DeviceContext::PolylineTo(const TPoint* points, std::size_t count) {
  if (points == nullptr || count == 0) return;
  DeviceContextImpl& d = *impl_;
  if (d.Recording()) {
    // Continues the open figure when it is unbroken, so joined lines share corners; otherwise a
    // new figure starts at the current position.
    if (d.figureBroken || !d.path.HasCurrentPoint()) d.path.MoveTo(d.position.X, d.position.Y);
    for (std::size_t i = 0; i < count; ++i) d.path.LineTo(points[i].X, points[i].Y);
    d.figureBroken = false;
  } else {
    // Outside a path each call is stroked as a figure of its own, so dash patterns restart and no
    // join is made with the previous call's line.
    PathData fig;
    fig.MoveTo(d.position.X, d.position.Y);
    for (std::size_t i = 0; i < count; ++i) fig.LineTo(points[i].X, points[i].Y);
    d.StrokeFigure(fig);
  }
  // The position advances in both modes, which is what lets successive calls connect.
  d.position = points[count - 1];
}

void DeviceContext::Polyline(const TPoint* points, std::size_t count) {
  if (points == nullptr || count < 2) return;
  PathData fig;
  fig.MoveTo(points[0].X, points[0].Y);
  for (std::size_t i = 1; i < count; ++i) fig.LineTo(points[i].X, points[i].Y);
  impl_->Figure(fig, false);
  // Keeps a following LineTo from extending this polyline; it starts from the current position,
  // which Polyline has not moved.
  if (impl_->Recording()) impl_->figureBroken = true;
}

void DeviceContext::PolyBezier(const TPoint* points, std::size_t count) {
  // Needs a start point plus three points for each curve, so 4, 7, 10 and so on; any other count
  // draws nothing.
  if (points == nullptr || count < 4 || (count - 1) % 3 != 0) return;
  PathData fig;
  fig.MoveTo(points[0].X, points[0].Y);
  for (std::size_t i = 1; i + 2 < count; i += 3) {
    fig.CurveTo(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X, points[i + 2].Y);
  }
  impl_->Figure(fig, false);
  if (impl_->Recording()) impl_->figureBroken = true;
}

void DeviceContext::PolyBezierTo(const TPoint* points, std::size_t count) {
  // The current position serves as the start point, so the count must be a multiple of three,
  // unlike in PolyBezier.
  if (points == nullptr || count < 3 || count % 3 != 0) return;
  DeviceContextImpl& d = *impl_;
  PathData fig;
  fig.MoveTo(d.position.X, d.position.Y);
  for (std::size_t i = 0; i + 2 < count; i += 3) {
    fig.CurveTo(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X, points[i + 2].Y);
  }
  if (d.Recording()) {
    if (d.figureBroken || !d.path.HasCurrentPoint()) d.path.MoveTo(d.position.X, d.position.Y);
    for (std::size_t i = 0; i + 2 < count; i += 3) {
      d.path.CurveTo(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X, points[i + 2].Y);
    }
    d.figureBroken = false;
  } else {
    d.StrokeFigure(fig);
  }
  d.position = points[count - 1];
}

// ---------------------------------------------------------------- figures

void DeviceContext::Polygon(const TPoint* points, std::size_t count) {
  // Two points are accepted and give a line there and back. The first point need not be repeated
  // at the end, since Close adds the last side.
  if (points == nullptr || count < 2) return;
  PathData fig;
  fig.MoveTo(points[0].X, points[0].Y);
  for (std::size_t i = 1; i < count; ++i) fig.LineTo(points[i].X, points[i].Y);
  fig.Close();
  impl_->Figure(fig, true);
}

namespace {

// The lattice box of a figure: right and bottom pulled in by one, and for
// an inside-frame wide pen by the pen's reach.
bool FigureBox(const DeviceContextImpl& d, int left, int top, int right, int bottom, double& l, double& t, double& r,
               double& b) {
  const TRect n = Normalized(left, top, right, bottom);
  // An empty box draws nothing, and the outputs are then left unset, so callers must test the
  // result. A box one pixel wide passes with l equal to r.
  if (n.Right <= n.Left || n.Bottom <= n.Top) return false;
  l = n.Left;
  t = n.Top;
  r = static_cast<double>(n.Right) - 1;
  b = static_cast<double>(n.Bottom) - 1;
  if (d.pen.Geometric && d.pen.Style == PenLineStyle::InsideFrame && d.PenWidth() > 1) {
    const int w = d.PenWidth();
    // Integer division is intended. In a box from 0 to 10 a width of 5 insets by 2 and 2, giving 2
    // to 7, which the half-pixel shift centres at 2.5 and 7.5. A width of 4 insets by 2 and 1,
    // giving 2 to 8 with no shift. Both strokes then reach exactly from 0 to 10.
    const double inLeft = w / 2, inRight = (w - 1) / 2;
    // A box too small for the inset is left as it is; otherwise the right edge could end up left
    // of the left one.
    if (r - l >= inLeft + inRight && b - t >= inLeft + inRight) {
      l += inLeft;
      t += inLeft;
      r -= inRight;
      b -= inRight;
    }
  }
  return true;
}

}  // namespace

void DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  DeviceContextImpl& d = *impl_;
  const bool thinSolid = !d.pen.Geometric && (d.pen.Style == PenLineStyle::Solid || d.pen.Style == PenLineStyle::InsideFrame);
  // The shortcut needs direct drawing, plain copying and a thin solid pen or none. Other raster
  // operations, wide or dashed pens and recording go through the general path below.
  if (!d.Recording() && d.rop == RasterOp::CopyPen && (thinSolid || !d.PenVisible())) {
    // The bars of a chart: whole-pixel fills, no rasterising needed.
    const TRect n = Normalized(left, top, right, bottom);
    if (n.Right <= n.Left || n.Bottom <= n.Top) return;
    const Paint fill = d.BrushPaint(d.brush);
    if (!d.PenVisible()) {
      // Without a pen the last row and column are left out, matching FillFigure on the lattice: a
      // box from 0 to 10 fills pixels 0 to 8.
      d.raster.FillRect(TRect{n.Left, n.Top, n.Right - 1, n.Bottom - 1}, fill, RasterOp::CopyPen);
      return;
    }
    // The interior leaves one pixel free on each side for the frame. The top and bottom strips
    // take the corners, and the side strips run between them.
    d.raster.FillRect(TRect{n.Left + 1, n.Top + 1, n.Right - 1, n.Bottom - 1}, fill, RasterOp::CopyPen);
    const Paint pen = d.PenPaint();
    d.raster.FillRect(TRect{n.Left, n.Top, n.Right, n.Top + 1}, pen, RasterOp::CopyPen);
    // In a box one pixel high the top strip is also the bottom one, so it is not drawn again; the
    // right strip has the same test for width.
    if (n.Bottom > n.Top + 1) d.raster.FillRect(TRect{n.Left, n.Bottom - 1, n.Right, n.Bottom}, pen, RasterOp::CopyPen);
    d.raster.FillRect(TRect{n.Left, n.Top + 1, n.Left + 1, n.Bottom - 1}, pen, RasterOp::CopyPen);
    if (n.Right > n.Left + 1) d.raster.FillRect(TRect{n.Right - 1, n.Top + 1, n.Right, n.Bottom - 1}, pen, RasterOp::CopyPen);
    return;
  }
  double l, t, r, b;
  if (!FigureBox(*impl_, left, top, right, bottom, l, t, r, b)) return;
  PathData fig;
  fig.MoveTo(l, t);
  fig.LineTo(r, t);
  fig.LineTo(r, b);
  fig.LineTo(l, b);
  fig.Close();
  impl_->Figure(fig, true);
}

void DeviceContext::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  double l, t, r, b;
  if (!FigureBox(*impl_, left, top, right, bottom, l, t, r, b)) return;
  // Corner sizes are full widths, hence the halving, and their sign is ignored. A radius is
  // limited to half the side: with l = 0, r = 19 and a corner width of 30 it is 9.5 rather than
  // 15, so opposite corners meet without crossing.
  const double rx = std::min(std::abs(static_cast<double>(cornerWidth)) / 2, (r - l) / 2);
  const double ry = std::min(std::abs(static_cast<double>(cornerHeight)) / 2, (b - t) / 2);
  PathData fig;
  if (rx <= 0 || ry <= 0) {
    fig.MoveTo(l, t);
    fig.LineTo(r, t);
    fig.LineTo(r, b);
    fig.LineTo(l, b);
  } else {
    // Counter-clockwise from the top-right corner, like an ellipse.
    AppendEllipticArc(fig, r - rx, t + ry, rx, ry, 0, kPi / 2, false);
    // The last argument joins the arc to the current point, which also draws the straight side
    // between two corners. Close supplies the remaining right side.
    AppendEllipticArc(fig, l + rx, t + ry, rx, ry, kPi / 2, kPi, true);
    AppendEllipticArc(fig, l + rx, b - ry, rx, ry, kPi, 1.5 * kPi, true);
    AppendEllipticArc(fig, r - rx, b - ry, rx, ry, 1.5 * kPi, 2 * kPi, true);
  }
  fig.Close();
  impl_->Figure(fig, true);
}

void DeviceContext::Ellipse(int left, int top, int right, int bottom) {
  double l, t, r, b;
  if (!FigureBox(*impl_, left, top, right, bottom, l, t, r, b)) return;
  PathData fig;
  // For a box from 0 to 10 the lattice edges are 0 and 9, so centre and radius are both 4.5; a
  // pen's shift is added later.
  AppendEllipticArc(fig, (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, 0, 2 * kPi, false);
  fig.Close();
  impl_->Figure(fig, true);
}

namespace {

enum class ArcKind { Arc, ArcTo, Pie, Chord };

}  // namespace

static void ArcFigure(DeviceContextImpl& d, ArcKind kind, int left, int top, int right, int bottom, int xs, int ys,
                      int xe, int ye) {
  double l, t, r, b;
  if (!FigureBox(d, left, top, right, bottom, l, t, r, b)) return;
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  // The rays start at the box's own centre.
  const double bcx = (static_cast<double>(left) + right) / 2, bcy = (static_cast<double>(top) + bottom) / 2;
  // A flat ellipse has a zero radius, which would collapse the angle, so 1 stands in for it here
  // only.
  double a0 = RayAngle(bcx, bcy, rx > 0 ? rx : 1, ry > 0 ? ry : 1, xs, ys);
  double a1 = RayAngle(bcx, bcy, rx > 0 ? rx : 1, ry > 0 ? ry : 1, xe, ye);
  // Makes the end angle lie strictly beyond the start in the drawing direction. From pi / 2 to 0
  // the sweep is 270 degrees counter-clockwise but 90 degrees clockwise. Equal angles give a full
  // turn.
  if (d.arcDirection == ArcDirection::CounterClockwise) {
    while (a1 <= a0) a1 += 2 * kPi;
  } else {
    while (a1 >= a0) a1 -= 2 * kPi;
  }
  PathData fig;
  const bool connect = kind == ArcKind::ArcTo;
  // A pie starts at the centre, runs out to the arc and is closed back to the centre; a chord has
  // no such move, so closing joins the ends of its arc.
  if (kind == ArcKind::Pie) fig.MoveTo(cx, cy);
  if (connect) fig.MoveTo(d.position.X, d.position.Y);
  AppendEllipticArc(fig, cx, cy, rx, ry, a0, a1, kind == ArcKind::Pie || connect);
  if (kind == ArcKind::Pie || kind == ArcKind::Chord) fig.Close();
  const bool closed = kind == ArcKind::Pie || kind == ArcKind::Chord;
  if (kind == ArcKind::ArcTo) {
    // Taken from the unshifted figure in either mode, because the new current position must be in
    // lattice coordinates.
    const PathPoint end = fig.CurrentPoint();
    if (d.Recording()) {
      if (d.figureBroken || !d.path.HasCurrentPoint()) d.path.MoveTo(d.position.X, d.position.Y);
      // The arc is rebuilt from the path's own current point, then copied verb by verb into the
      // path. Appending it whole would bring its move along and split the open figure.
      PathData tail;
      tail.MoveTo(d.path.CurrentPoint().X, d.path.CurrentPoint().Y);
      AppendEllipticArc(tail, cx, cy, rx, ry, a0, a1, true);
      // Skip tail's own move: continue the open figure.
      const auto& v = tail.Verbs();
      const auto& p = tail.Points();
      // Index 0 is the point of the skipped move, so both the points and the verbs start from 1.
      std::size_t k = 1;
      for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] == PathVerb::Line) { d.path.LineTo(p[k].X, p[k].Y); ++k; }
        else if (v[i] == PathVerb::Curve) {
          d.path.CurveTo(p[k].X, p[k].Y, p[k + 1].X, p[k + 1].Y, p[k + 2].X, p[k + 2].Y);
          k += 3;
        }
      }
      d.figureBroken = false;
    } else {
      d.StrokeFigure(fig);
    }
    d.position = TPoint{static_cast<int>(std::floor(end.X + 0.5)), static_cast<int>(std::floor(end.Y + 0.5))};
    return;
  }
  d.Figure(fig, closed);
  // Needed for an open Arc, since Figure sets the flag only for closed figures.
  if (d.Recording()) d.figureBroken = true;
}

void DeviceContext::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  ArcFigure(*impl_, ArcKind::Arc, left, top, right, bottom, xs, ys, xe, ye);
}
void DeviceContext::ArcTo(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  ArcFigure(*impl_, ArcKind::ArcTo, left, top, right, bottom, xs, ys, xe, ye);
}
void DeviceContext::Pie(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  ArcFigure(*impl_, ArcKind::Pie, left, top, right, bottom, xs, ys, xe, ye);
}
void DeviceContext::Chord(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  ArcFigure(*impl_, ArcKind::Chord, left, top, right, bottom, xs, ys, xe, ye);
}

// ---------------------------------------------------------------- fills

void DeviceContext::FillRect(const TRect& rect, const LogBrush& brush) {
  // The brush may never have been selected, so its colour can still be a system colour and is
  // resolved in a copy. Filling copies the colour whatever Rop2 says and is not recorded in a
  // path.
  LogBrush b = brush;
  b.Color = ColorToRGB(brush.Color);
  impl_->raster.FillRect(rect, impl_->BrushPaint(b), RasterOp::CopyPen);
}

void DeviceContext::FillRect(const TRect& rect) { FillRect(rect, impl_->brush); }

void DeviceContext::FillSolidRect(const TRect& rect, TColor color) {
  Paint p;
  p.Color = ColorToRGB(color);
  impl_->raster.FillRect(rect, p, RasterOp::CopyPen);
}

void DeviceContext::FillRowPattern(const TRect& rect, const TColor* colors) {
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top || colors == nullptr) return;
  // Only the part on the surface needs pixels made.
  const int l = std::max(rect.Left, 0), r = std::min(rect.Right, impl_->target->Width());
  if (l >= r) return;
  std::vector<TBitmapPixel> row(static_cast<std::size_t>(r - l));
  // Gradients come in runs of one colour: each run is converted once.
  const TColor* from = colors + (static_cast<std::int64_t>(l) - rect.Left);
  // The complement always differs from the first entry, so the first pass converts a colour and
  // pixel is never used unset.
  TColor last = ~from[0];
  TBitmapPixel pixel{};
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (from[i] != last) {
      last = from[i];
      pixel = PixelOfColor(last);
    }
    row[i] = pixel;
  }
  impl_->raster.FillRowPattern(TRect{l, rect.Top, r, rect.Bottom}, row.data());
}

TBitmapPixel DeviceContext::PixelOfColor(TColor color) {
  const TColor c = ColorToRGB(color);
  // A TColor has red in its lowest byte and blue in its third, while the pixel stores blue first,
  // hence the shifts in this order.
  return TBitmapPixel{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                      static_cast<std::uint8_t>(c), 0};
}

void DeviceContext::FillRows(const TRect& rect, const RowPainter& paint) {
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  impl_->raster.FillRows(rect, paint);
}

void DeviceContext::FrameRect(const TRect& rect, const LogBrush& brush) {
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  // The frame lies wholly inside rect: for 0 to 10 it covers columns 0 and 9. The side strips skip
  // the rows already drawn.
  FillRect(TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, brush);
  FillRect(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, brush);
  FillRect(TRect{rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom - 1}, brush);
  FillRect(TRect{rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom - 1}, brush);
}

void DeviceContext::FillRegion(const Region& region, const LogBrush& brush) {
  for (const TRect& r : region.Rects()) FillRect(r, brush);
}

void DeviceContext::InvertRect(const TRect& rect) {
  Paint p;
  // Not inverts what is on the surface and ignores the paint's colour, so a second call restores
  // the pixels.
  impl_->raster.FillRect(rect, p, RasterOp::Not);
}

// ---------------------------------------------------------------- paths

void DeviceContext::BeginPath() {
  // Discards any earlier path, finished or not. Marking the figure as broken makes the first
  // connected line start with a move to the current position.
  impl_->path.Clear();
  impl_->pathState = DeviceContextImpl::PathState::Recording;
  impl_->figureBroken = true;
}

void DeviceContext::EndPath() {
  if (impl_->Recording()) impl_->pathState = DeviceContextImpl::PathState::Closed;
}

void DeviceContext::AbortPath() {
  impl_->path.Clear();
  impl_->pathState = DeviceContextImpl::PathState::None;
}

void DeviceContext::CloseFigure() {
  if (impl_->Recording()) {
    impl_->path.Close();
    // The current position does not return to the figure's start, so a following LineTo begins a
    // new figure from the last point drawn to.
    impl_->figureBroken = true;
  }
}

bool DeviceContext::InPath() const { return impl_->Recording(); }
// True only between EndPath and the call that uses up or drops the path; while recording, InPath
// is true instead.
bool DeviceContext::HasPath() const { return impl_->pathState == DeviceContextImpl::PathState::Closed; }

namespace {

// The finished path, taken out of the context; an open bracket is ended.
PathData TakePath(DeviceContextImpl& d) {
  PathData p = std::move(d.path);
  // A moved-from path has no guaranteed content, so it is replaced by an empty one.
  d.path = PathData();
  d.pathState = DeviceContextImpl::PathState::None;
  return p;
}

// Filling and clipping need areas, so each open figure gets a closing side.
PathData ClosedFigures(const PathData& p) {
  std::vector<SubPath> subs = Split(p);
  for (SubPath& s : subs) {
    if (!s.closed) {
      s.verbs.push_back(PathVerb::Close);
      s.closed = true;
    }
  }
  return Join(subs);
}

}  // namespace

void DeviceContext::StrokePath() {
  if (impl_->pathState == DeviceContextImpl::PathState::None) return;
  const PathData p = TakePath(*impl_);
  // Open figures stay open here, whereas StrokeAndFillPath closes them first and so strokes the
  // closing side too.
  impl_->StrokeFigure(p);
}

void DeviceContext::FillPath() {
  if (impl_->pathState == DeviceContextImpl::PathState::None) return;
  const PathData p = ClosedFigures(TakePath(*impl_));
  // Goes straight to the raster without the pen shift, since no outline is drawn with it;
  // StrokeAndFillPath uses FillFigure to line up with its stroke.
  impl_->raster.Fill(p, impl_->Rule(), impl_->BrushPaint(impl_->brush), impl_->rop);
}

void DeviceContext::StrokeAndFillPath() {
  if (impl_->pathState == DeviceContextImpl::PathState::None) return;
  const PathData p = ClosedFigures(TakePath(*impl_));
  impl_->FillFigure(p, impl_->brush);
  impl_->StrokeFigure(p);
}

void DeviceContext::FlattenPath() { impl_->path = impl_->path.Flattened(0.25); }

void DeviceContext::WidenPath() {
  DeviceContextImpl& d = *impl_;
  if (d.pathState == DeviceContextImpl::PathState::None || !d.PenVisible()) return;
  PathData moved = d.path;
  moved.Translate(d.PenOffset(), d.PenOffset());
  StrokeStyle style = d.StrokeOf();
  // Finds the pixels the pen would cover and turns them into closed rectangles on pixel edges.
  // These replace the path while its state is kept, so it can still be filled or used for
  // clipping.
  const Region covered = d.raster.Coverage(moved, FillRule::Winding, &style);
  PathData widened;
  for (const TRect& r : covered.Rects()) {
    widened.MoveTo(r.Left, r.Top);
    widened.LineTo(r.Right, r.Top);
    widened.LineTo(r.Right, r.Bottom);
    widened.LineTo(r.Left, r.Bottom);
    widened.Close();
  }
  d.path = std::move(widened);
}

void DeviceContext::SelectClipPath(RegionCombine mode) {
  DeviceContextImpl& d = *impl_;
  if (d.pathState == DeviceContextImpl::PathState::None) return;
  const PathData p = ClosedFigures(TakePath(d));
  // The null style asks for the filled area under the current fill mode rather than a stroke. The
  // path is used up even when the resulting clip is empty.
  const Region area = d.raster.Coverage(p, d.Rule(), nullptr);
  ExtSelectClipRgn(&area, mode);
}

// ---------------------------------------------------------------- clipping

bool DeviceContext::ExtSelectClipRgn(const Region* region, RegionCombine mode) {
  DeviceContextImpl& d = *impl_;
  const Region surface = Region::FromRect(TRect{0, 0, d.target->Width(), d.target->Height()});
  if (mode == RegionCombine::Copy) {
    // An absent clip and an empty one are opposites: without a clip the whole surface can be drawn
    // on, with an empty region nothing can. A null region with Copy removes the clip.
    if (region) d.clip = *region;
    else d.clip.reset();
  } else {
    // Any other mode with a null region has nothing to combine and leaves the clip alone.
    if (!region) return d.clip ? !d.clip->Empty() : true;
    // Without a clip the whole surface is the starting area, so excluding a rectangle on a fresh
    // context leaves the rest of the bitmap.
    const Region current = d.clip ? *d.clip : surface;
    d.clip = Region::Combine(current, *region, mode);
  }
  // Must follow every change to the clip, as the raster works with what this call hands on.
  d.ApplyClip();
  // Tells whether any of the surface can still be drawn on; a clip lying wholly outside the bitmap
  // gives false.
  return !d.clip || !Region::Combine(*d.clip, surface, RegionCombine::And).Empty();
}

bool DeviceContext::IntersectClipRect(const TRect& rect) {
  const Region r = Region::FromRect(rect);
  return ExtSelectClipRgn(&r, RegionCombine::And);
}

bool DeviceContext::ExcludeClipRect(const TRect& rect) {
  const Region r = Region::FromRect(rect);
  return ExtSelectClipRgn(&r, RegionCombine::Diff);
}

bool DeviceContext::GetClipRgn(Region& out) const {
  // Without a clip out is left untouched, so callers must test the result.
  if (!impl_->clip) return false;
  out = *impl_->clip;
  return true;
}

TRect DeviceContext::GetClipBox() const {
  const TRect surface{0, 0, impl_->target->Width(), impl_->target->Height()};
  if (!impl_->clip) return surface;
  return Region::Combine(*impl_->clip, Region::FromRect(surface), RegionCombine::And).Bounds();
}

// ---------------------------------------------------------------- pixels

TColor DeviceContext::GetPixel(int x, int y) const {
  if (!impl_->raster.PixelVisible(x, y)) return ClrInvalid;
  return impl_->target->Pixel(x, y);
}

TColor DeviceContext::SetPixel(int x, int y, TColor color) {
  // Pixels that are clipped away or off the surface are not written and give ClrInvalid. Otherwise
  // the colour is set directly, ignoring Rop2, and returned in resolved form.
  if (!impl_->raster.PixelVisible(x, y)) return ClrInvalid;
  const TColor c = ColorToRGB(color);
  impl_->target->SetPixel(x, y, c);
  return c;
}

// ---------------------------------------------------------------- blocks

void DeviceContext::BitBlt(int x, int y, int width, int height, const TBitmap& source, int srcX, int srcY) {
  if (width <= 0 || height <= 0) return;
  // The far edges are computed in 64 bits because they may exceed an int: x = 2000000000 with
  // width 200000000 gives 2200000000, above the limit of 2147483647, and the call draws nothing.
  const long long r = static_cast<long long>(x) + width, b = static_cast<long long>(y) + height;
  const long long sr = static_cast<long long>(srcX) + width, sb = static_cast<long long>(srcY) + height;
  if (r > INT32_MAX || b > INT32_MAX || sr > INT32_MAX || sb > INT32_MAX) return;
  // Both rectangles have the same size, so nothing is scaled; 255 is the same alpha argument that
  // AlphaBlend passes, at full opacity.
  impl_->raster.Blit(TRect{x, y, static_cast<int>(r), static_cast<int>(b)}, source,
                     TRect{srcX, srcY, static_cast<int>(sr), static_cast<int>(sb)}, 255);
}

void DeviceContext::StretchBlt(const TRect& dest, const TBitmap& source, const TRect& src) {
  impl_->raster.Blit(dest, source, src, 255);
}

void DeviceContext::AlphaBlend(const TRect& dest, const TBitmap& source, const TRect& src, std::uint8_t alpha) {
  impl_->raster.Blit(dest, source, src, alpha);
}

// Has nothing to do: the drawing calls above pass their work on at once and queue none of it here.
void DeviceContext::Flush() {}

}  // namespace plotvane::platform::gdi
