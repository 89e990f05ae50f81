// Rasterising over cairo. The bitmap's rows are a cairo RGB24 image (blue,
// green, red, unused bytes on little-endian machines), so cairo draws
// straight into the bitmap. Raster operations other than copy are done in
// our own loop through a one-bit-per-pixel coverage mask, since cairo has no
// binary raster operations.

#include "platform/gdi/raster.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace plotvane::platform::gdi {

static_assert(std::endian::native == std::endian::little,
              "TBitmapPixel mirrors cairo's RGB24 layout on little-endian machines");

namespace {

// cairo objects released at scope exit.
struct SurfaceRef {
  cairo_surface_t* s = nullptr;
  ~SurfaceRef() { if (s) cairo_surface_destroy(s); }
};
struct ContextRef {
  cairo_t* c = nullptr;
  ~ContextRef() { if (c) cairo_destroy(c); }
};
struct PatternRef {
  cairo_pattern_t* p = nullptr;
  ~PatternRef() { if (p) cairo_pattern_destroy(p); }
};

double Red(TColor c) { return (c & 0xFF) / 255.0; }
double Green(TColor c) { return ((c >> 8) & 0xFF) / 255.0; }
double Blue(TColor c) { return ((c >> 16) & 0xFF) / 255.0; }

cairo_surface_t* SurfaceOf(const TBitmap& bitmap) {
  // cairo only reads a source surface; the bitmap stays unchanged.
  auto* data = const_cast<unsigned char*>(bitmap.Bits());
  return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, bitmap.Width(), bitmap.Height(),
                                             static_cast<int>(bitmap.Stride()));
}

void EmitPath(cairo_t* cr, const PathData& path) {
  cairo_new_path(cr);
  const auto& pts = path.Points();
  std::size_t k = 0;
  for (PathVerb v : path.Verbs()) {
    switch (v) {
      case PathVerb::Move:
        cairo_move_to(cr, pts[k].X, pts[k].Y);
        ++k;
        break;
      case PathVerb::Line:
        cairo_line_to(cr, pts[k].X, pts[k].Y);
        ++k;
        break;
      case PathVerb::Curve:
        cairo_curve_to(cr, pts[k].X, pts[k].Y, pts[k + 1].X, pts[k + 1].Y, pts[k + 2].X, pts[k + 2].Y);
        k += 3;
        break;
      case PathVerb::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

bool HatchBit(HatchStyle h, int x, int y) {
  switch (h) {
    case HatchStyle::Horizontal: return y == 0;
    case HatchStyle::Vertical: return x == 0;
    case HatchStyle::FDiagonal: return x == y;
    case HatchStyle::BDiagonal: return x + y == 7;
    case HatchStyle::Cross: return x == 0 || y == 0;
    case HatchStyle::DiagCross: return x == y || x + y == 7;
  }
  return false;
}

std::uint32_t Argb(TColor c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Sets a tile, repeated pixel for pixel from the device origin, as cairo's source.
void SetTileSource(cairo_t* cr, cairo_surface_t* tile, double originX, double originY) {
  PatternRef pat{cairo_pattern_create_for_surface(tile)};
  cairo_pattern_set_extend(pat.p, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pat.p, CAIRO_FILTER_NEAREST);
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, originX, originY);
  cairo_pattern_set_matrix(pat.p, &m);
  cairo_set_source(cr, pat.p);
}

// Sets the paint as cairo's source, aligned with the device origin.
// Returns false when nothing would be painted.
bool SetSource(cairo_t* cr, const Paint& paint, double originX, double originY) {
  switch (paint.Kind) {
    case BrushKind::Null:
      return false;
    case BrushKind::Solid:
      cairo_set_source_rgb(cr, Red(paint.Color), Green(paint.Color), Blue(paint.Color));
      return true;
    case BrushKind::Hatched: {
      SurfaceRef tile{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8)};
      cairo_surface_flush(tile.s);
      unsigned char* data = cairo_image_surface_get_data(tile.s);
      const int stride = cairo_image_surface_get_stride(tile.s);
      for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < 8; ++x) {
          row[x] = HatchBit(paint.Hatch, x, y) ? Argb(paint.Color)
                   : paint.OpaqueBackground    ? Argb(paint.Background)
                                               : 0u;
        }
      }
      cairo_surface_mark_dirty(tile.s);
      SetTileSource(cr, tile.s, originX, originY);
      return true;
    }
    case BrushKind::Pattern: {
      if (paint.Pattern == nullptr || paint.Pattern->Empty()) return false;
      SurfaceRef tile{SurfaceOf(*paint.Pattern)};
      SetTileSource(cr, tile.s, originX, originY);
      return true;
    }
  }
  return false;
}

cairo_line_cap_t CapOf(PenEndCap c) {
  switch (c) {
    case PenEndCap::Round: return CAIRO_LINE_CAP_ROUND;
    case PenEndCap::Square: return CAIRO_LINE_CAP_SQUARE;
    case PenEndCap::Flat: return CAIRO_LINE_CAP_BUTT;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t JoinOf(PenJoin j) {
  switch (j) {
    case PenJoin::Round: return CAIRO_LINE_JOIN_ROUND;
    case PenJoin::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    case PenJoin::Miter: return CAIRO_LINE_JOIN_MITER;
  }
  return CAIRO_LINE_JOIN_MITER;
}

void SetStroke(cairo_t* cr, const StrokeStyle& style, double dashOffset) {
  cairo_set_line_width(cr, style.Width);
  cairo_set_line_cap(cr, CapOf(style.Cap));
  cairo_set_line_join(cr, JoinOf(style.Join));
  cairo_set_miter_limit(cr, 10.0);
  if (style.Dashes.empty()) {
    cairo_set_dash(cr, nullptr, 0, 0);
  } else {
    cairo_set_dash(cr, style.Dashes.data(), static_cast<int>(style.Dashes.size()), dashOffset);
  }
}

void ClipTo(cairo_t* cr, const Region& region, double dx, double dy) {
  cairo_new_path(cr);
  for (const TRect& r : region.Rects()) {
    cairo_rectangle(cr, r.Left + dx, r.Top + dy, static_cast<double>(r.Right) - r.Left,
                    static_cast<double>(r.Bottom) - r.Top);
  }
  cairo_clip(cr);
}

}  // namespace

struct Rasterizer::Native {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ~Native() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

Rasterizer::Rasterizer(TBitmap& target) : target_(&target), native_(std::make_unique<Native>()) {
  native_->surface = SurfaceOf(target);
  native_->cr = cairo_create(native_->surface);
}

Rasterizer::~Rasterizer() = default;

void Rasterizer::SetClip(const Region* clip) {
  cairo_t* cr = native_->cr;
  cairo_reset_clip(cr);
  hasClip_ = clip != nullptr;
  clip_ = clip ? *clip : Region();
  if (hasClip_) ClipTo(cr, clip_, 0, 0);
}

bool Rasterizer::PixelVisible(int x, int y) const {
  if (x < 0 || y < 0 || x >= target_->Width() || y >= target_->Height()) return false;
  return !hasClip_ || clip_.Contains(x, y);
}

void Rasterizer::Fill(const PathData& path, FillRule rule, const Paint& paint, RasterOp op, bool antialias) {
  if (paint.Kind == BrushKind::Null || op == RasterOp::Nop || target_->Empty() || path.Empty()) return;
  const PathBox window{-4.0, -4.0, target_->Width() + 4.0, target_->Height() + 4.0};
  const PathData safe = PrepareForFill(path, window);
  if (safe.Empty()) return;
  if (op != RasterOp::CopyPen) {
    ApplyRop(&safe, rule, nullptr, nullptr, nullptr, paint, op);
    return;
  }
  cairo_t* cr = native_->cr;
  if (!SetSource(cr, paint, 0, 0)) return;
  cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  EmitPath(cr, safe);
  cairo_fill(cr);
}

namespace {

// The pixel rectangle a single horizontal or vertical segment covers when
// every edge of its stroke falls on a pixel boundary: the sampled pixels are
// then exactly that rectangle, so it can be filled without cairo. Axis
// lines, ticks and solid grids are almost all of this kind.
bool AlignedSegmentRect(const PathData& path, const StrokeStyle& style, TRect* rect) {
  if (path.Verbs().size() != 2 || path.Verbs()[0] != PathVerb::Move || path.Verbs()[1] != PathVerb::Line) return false;
  if (style.Cap == PenEndCap::Round || !(style.Width > 0)) return false;
  const PathPoint a = path.Points()[0], b = path.Points()[1];
  const double half = style.Width / 2, ext = style.Cap == PenEndCap::Square ? half : 0;
  double l, t, r, bt;
  if (a.Y == b.Y && a.X != b.X) {
    l = std::min(a.X, b.X) - ext, r = std::max(a.X, b.X) + ext, t = a.Y - half, bt = a.Y + half;
  } else if (a.X == b.X && a.Y != b.Y) {
    t = std::min(a.Y, b.Y) - ext, bt = std::max(a.Y, b.Y) + ext, l = a.X - half, r = a.X + half;
  } else {
    return false;
  }
  constexpr double kLimit = 1 << 30;
  for (double v : {l, t, r, bt}) {
    if (!(std::abs(v) < kLimit) || v != std::floor(v)) return false;
  }
  *rect = TRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(bt)};
  return true;
}

// Calls fill with each part of r that the clip (null: none) lets through.
template <class FillPart>
void ForVisibleParts(const TRect& r, const Region* clip, FillPart&& fill) {
  if (!clip) {
    fill(r);
    return;
  }
  for (const Region::Band& band : clip->Bands()) {
    const int t = std::max(band.Top, r.Top), b = std::min(band.Bottom, r.Bottom);
    if (t >= b) continue;
    for (std::size_t i = 0; i + 1 < band.Spans.size(); i += 2) {
      const int l = std::max(band.Spans[i], r.Left), rr = std::min(band.Spans[i + 1], r.Right);
      if (l < rr) fill(TRect{l, t, rr, b});
    }
  }
}

}  // namespace

// A smoothed line at most one pixel wide with flat ends, straight into the
// pixels, for lines of many points: each segment adds, column by column
// along its major axis, the share of each pixel that the band of the line's
// width covers (the band's cross-section taken at the middle of the
// column's part of the segment); the shares meet in one mask, then the
// colour is mixed in once. The pixels are those of the segments stroked one
// by one by the general stroker, within a few levels along the edges.
bool Rasterizer::StrokeThinLines(const PathData& path, double width, TColor color) {
  const auto& verbs = path.Verbs();
  const auto& pts = path.Points();
  for (PathVerb v : verbs)
    if (v != PathVerb::Move && v != PathVerb::Line) return false;
  constexpr double kRange = 1 << 24;
  double minX = kRange, minY = kRange, maxX = -kRange, maxY = -kRange;
  for (const PathPoint& p : pts) {
    if (!(std::abs(p.X) < kRange) || !(std::abs(p.Y) < kRange)) return false;
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
  }
  if (pts.empty()) return true;
  // The band reaches at most one pixel beyond the points.
  const int bx = std::max(0, static_cast<int>(std::floor(minX)) - 2);
  const int by = std::max(0, static_cast<int>(std::floor(minY)) - 2);
  const int ex = std::min(target_->Width(), static_cast<int>(std::floor(maxX)) + 3);
  const int ey = std::min(target_->Height(), static_cast<int>(std::floor(maxY)) + 3);
  if (bx >= ex || by >= ey) return true;
  const int bw = ex - bx, bh = ey - by;
  // The mask spans the line's box, row by row; mixing and clearing cost
  // what the line covers, not its box. It is made once per picture, as
  // large as the picture (no line's box is larger), and set to zero only
  // as far as lines reach: pooled memory comes as it was left.
  const std::size_t cells = static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh);
  if (thinMask_.size() < cells)
    thinMask_.resize(static_cast<std::size_t>(target_->Width()) * static_cast<std::size_t>(target_->Height()));
  if (thinClean_ < cells) {
    std::fill(thinMask_.begin() + static_cast<std::ptrdiff_t>(thinClean_),
              thinMask_.begin() + static_cast<std::ptrdiff_t>(cells), std::uint16_t{0});
    thinClean_ = cells;
  }
  std::uint16_t* const mask = thinMask_.data();
  std::vector<std::pair<int, int>>& touched = thinRows_;
  touched.assign(static_cast<std::size_t>(bh), {ex, bx});
  // The mask is left all zero where this line touched it on every path,
  // also when something below throws: the next line starts from it.
  struct Clear {
    std::uint16_t* mask;
    const std::vector<std::pair<int, int>>& rows;
    int bx, by, ey, bw;
    ~Clear() {
      for (int y = by; y < ey; ++y) {
        const std::pair<int, int>& t = rows[static_cast<std::size_t>(y - by)];
        if (t.first >= t.second) continue;
        std::uint16_t* m = mask + static_cast<std::size_t>(y - by) * static_cast<std::size_t>(bw);
        std::fill(m + (t.first - bx), m + (t.second - bx), std::uint16_t{0});
      }
    }
  } clear{mask, touched, bx, by, ey, bw};
  const auto add = [&](int col, int row, double share) {
    if (col < bx || col >= ex || row < by || row >= ey) return;
    std::pair<int, int>& t = touched[static_cast<std::size_t>(row - by)];
    t.first = std::min(t.first, col);
    t.second = std::max(t.second, col + 1);
    std::uint16_t& m = mask[static_cast<std::size_t>(row - by) * static_cast<std::size_t>(bw) +
                            static_cast<std::size_t>(col - bx)];
    // Shares meet as layers of paint do, as when the segments were painted
    // one after the other: what one leaves uncovered the next covers its
    // part of.
    const int c = std::min(256, static_cast<int>(share * 256 + 0.5));
    m = static_cast<std::uint16_t>(m + c - (m * c + 128) / 256);
  };
  // One segment along its major axis u (x or y), the other axis v.
  const auto segment = [&](double u0, double v0, double u1, double v1, bool xMajor, int uBegin, int uEnd, int vBegin,
                           int vEnd) {
    if (u0 > u1) std::swap(u0, u1), std::swap(v0, v1);
    const double slope = (v1 - v0) / (u1 - u0);
    const double half = width / 2 * std::sqrt(1 + slope * slope);
    const int first = std::max(uBegin, static_cast<int>(std::floor(u0)));
    const int last = std::min(uEnd - 1, static_cast<int>(std::ceil(u1)) - 1);
    for (int i = first; i <= last; ++i) {
      const double left = std::max<double>(i, u0), right = std::min<double>(i + 1, u1);
      const double along = right - left;
      if (!(along > 0)) continue;
      const double centre = v0 + ((left + right) / 2 - u0) * slope;
      const double lo = centre - half, hi = centre + half;
      const int jFirst = std::max(vBegin, static_cast<int>(std::floor(lo)));
      const int jLast = std::min(vEnd - 1, static_cast<int>(std::floor(hi)));
      for (int j = jFirst; j <= jLast; ++j) {
        const double cover = std::min<double>(hi, j + 1) - std::max<double>(lo, j);
        if (cover > 0) xMajor ? add(i, j, cover * along) : add(j, i, cover * along);
      }
    }
  };
  // Each segment is drawn as a line of its own would be: from half a pixel
  // before its start to half a pixel before its end (the figure's own ends
  // come so placed), covering its first pixel and leaving its last to the
  // next segment.
  const auto unit = [](PathPoint a, PathPoint b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
    return len > 0 ? PathPoint{dx / len, dy / len} : PathPoint{0, 0};
  };
  PathPoint current{};
  for (std::size_t k = 0; k < verbs.size(); ++k) {
    const PathPoint p = pts[k];
    if (verbs[k] == PathVerb::Line) {
      const bool joinedBefore = k > 0 && verbs[k - 1] == PathVerb::Line;
      const bool joinedAfter = k + 1 < verbs.size() && verbs[k + 1] == PathVerb::Line;
      const PathPoint u = unit(current, p);
      const PathPoint from = joinedBefore ? PathPoint{current.X - u.X / 2, current.Y - u.Y / 2} : current;
      const PathPoint to = joinedAfter ? PathPoint{p.X - u.X / 2, p.Y - u.Y / 2} : p;
      const double dx = to.X - from.X, dy = to.Y - from.Y;
      if (std::abs(dx) >= std::abs(dy)) {
        if (dx != 0) segment(from.X, from.Y, to.X, to.Y, true, bx, ex, by, ey);
      } else {
        segment(from.Y, from.X, to.Y, to.X, false, by, ey, bx, ex);
      }
    }
    current = p;
  }
  cairo_surface_flush(native_->surface);
  const int cr = static_cast<int>(color & 0xFF), cg = static_cast<int>((color >> 8) & 0xFF),
            cb = static_cast<int>((color >> 16) & 0xFF);
  const auto mix = [](std::uint8_t& channel, int to, int a) {
    channel = static_cast<std::uint8_t>(channel + ((to - channel) * a + (to >= channel ? 128 : -128)) / 256);
  };
  ForVisibleParts(TRect{bx, by, ex, ey}, hasClip_ ? &clip_ : nullptr, [&](const TRect& part) {
    for (int y = part.Top; y < part.Bottom; ++y) {
      const std::pair<int, int>& t = touched[static_cast<std::size_t>(y - by)];
      const int from = std::max(part.Left, t.first), to = std::min(part.Right, t.second);
      if (from >= to) continue;
      TBitmapPixel* row = target_->ScanLine(y);
      const std::uint16_t* m = mask + static_cast<std::size_t>(y - by) * static_cast<std::size_t>(bw);
      for (int x = from; x < to; ++x) {
        const int a = m[x - bx];
        if (a == 0) continue;
        TBitmapPixel& px = row[x];
        mix(px.R, cr, a);
        mix(px.G, cg, a);
        mix(px.B, cb, a);
      }
    }
  });
  cairo_surface_mark_dirty(native_->surface);
  return true;
}

void Rasterizer::Stroke(const PathData& path, const StrokeStyle& style, const Paint& paint, RasterOp op,
                        bool antialias) {
  if (paint.Kind == BrushKind::Null || op == RasterOp::Nop || target_->Empty() || path.Empty()) return;
  TRect aligned;
  // Smoothed or not, such a stroke covers whole pixels only.
  if (paint.Kind == BrushKind::Solid && op == RasterOp::CopyPen && style.Dashes.empty() &&
      AlignedSegmentRect(path, style, &aligned)) {
    FillRect(aligned, paint, op);
    return;
  }
  if (thinLines_ && antialias && paint.Kind == BrushKind::Solid && op == RasterOp::CopyPen && style.Dashes.empty() &&
      style.Cap == PenEndCap::Flat && style.Width > 0 && style.Width <= 1 &&
      StrokeThinLines(path, style.Width, paint.Color))
    return;
  const double reach = style.Width * 5 + 4;
  const PathBox window{-reach, -reach, target_->Width() + reach, target_->Height() + reach};
  const std::vector<StrokePiece> pieces = PrepareForStroke(path, window, !style.Dashes.empty());
  cairo_t* cr = native_->cr;
  for (const StrokePiece& piece : pieces) {
    if (op != RasterOp::CopyPen) {
      StrokeStyle s = style;
      s.DashOffset = style.DashOffset + piece.DashOffset;
      ApplyRop(nullptr, FillRule::Winding, &piece.Path, &s, nullptr, paint, op);
      continue;
    }
    if (!SetSource(cr, paint, 0, 0)) return;
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    SetStroke(cr, style, style.DashOffset + piece.DashOffset);
    EmitPath(cr, piece.Path);
    cairo_stroke(cr);
  }
}

void Rasterizer::FillRect(const TRect& rect, const Paint& paint, RasterOp op) {
  if (paint.Kind == BrushKind::Null || op == RasterOp::Nop) return;
  TRect r{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, target_->Width()),
          std::min(rect.Bottom, target_->Height())};
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  if (paint.Kind == BrushKind::Solid && op == RasterOp::CopyPen) {
    // Straight into the rows: the hot path of backgrounds and gradients.
    cairo_surface_flush(native_->surface);
    const TBitmapPixel px{static_cast<std::uint8_t>(paint.Color >> 16), static_cast<std::uint8_t>(paint.Color >> 8),
                          static_cast<std::uint8_t>(paint.Color), 0};
    auto fill = [&](const TRect& f) {
      const std::size_t n = static_cast<std::size_t>(f.Right - f.Left);
      TBitmapPixel* first = target_->ScanLine(f.Top) + f.Left;
      TBitmap::FillPixels(first, n, px);
      for (int y = f.Top + 1; y < f.Bottom; ++y) std::memcpy(target_->ScanLine(y) + f.Left, first, n * sizeof(TBitmapPixel));
    };
    ForVisibleParts(r, hasClip_ ? &clip_ : nullptr, fill);
    cairo_surface_mark_dirty(native_->surface);
    return;
  }
  PathData path;
  path.MoveTo(r.Left, r.Top);
  path.LineTo(r.Right, r.Top);
  path.LineTo(r.Right, r.Bottom);
  path.LineTo(r.Left, r.Bottom);
  path.Close();
  Fill(path, FillRule::Winding, paint, op, false);
}

void Rasterizer::FillRowPattern(const TRect& rect, const TBitmapPixel* row) {
  const TRect r{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, target_->Width()),
                std::min(rect.Bottom, target_->Height())};
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  cairo_surface_flush(native_->surface);
  auto fill = [&](const TRect& f) {
    const TBitmapPixel* from = row + (f.Left - static_cast<std::int64_t>(rect.Left));
    const std::size_t bytes = static_cast<std::size_t>(f.Right - f.Left) * sizeof(TBitmapPixel);
    for (int y = f.Top; y < f.Bottom; ++y) std::memcpy(target_->ScanLine(y) + f.Left, from, bytes);
  };
  ForVisibleParts(r, hasClip_ ? &clip_ : nullptr, fill);
  cairo_surface_mark_dirty(native_->surface);
}

void Rasterizer::FillRows(const TRect& rect, const std::function<void(int, int, int, TBitmapPixel*)>& paint) {
  const TRect r{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, target_->Width()),
                std::min(rect.Bottom, target_->Height())};
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  cairo_surface_flush(native_->surface);
  if (!hasClip_) {
    for (int y = r.Top; y < r.Bottom; ++y) paint(y, r.Left, r.Right, target_->ScanLine(y) + r.Left);
  } else {
    for (const Region::Band& band : clip_.Bands()) {
      const int t = std::max(band.Top, r.Top), b = std::min(band.Bottom, r.Bottom);
      for (int y = t; y < b; ++y) {
        for (std::size_t i = 0; i + 1 < band.Spans.size(); i += 2) {
          const int l = std::max(band.Spans[i], r.Left), rr = std::min(band.Spans[i + 1], r.Right);
          if (l < rr) paint(y, l, rr, target_->ScanLine(y) + l);
        }
      }
    }
  }
  cairo_surface_mark_dirty(native_->surface);
}

void Rasterizer::PlotPixels(const std::vector<TPoint>& pixels, TColor color, RasterOp op) {
  if (op == RasterOp::Nop || pixels.empty()) return;
  cairo_surface_flush(native_->surface);
  const std::uint8_t pr = color & 0xFF, pg = (color >> 8) & 0xFF, pb = (color >> 16) & 0xFF;
  for (const TPoint& p : pixels) {
    if (!PixelVisible(p.X, p.Y)) continue;
    TBitmapPixel& d = target_->ScanLine(p.Y)[p.X];
    d.R = ApplyRasterOp(op, d.R, pr);
    d.G = ApplyRasterOp(op, d.G, pg);
    d.B = ApplyRasterOp(op, d.B, pb);
  }
  cairo_surface_mark_dirty(native_->surface);
}

void Rasterizer::ApplyRop(const PathData* fillPath, FillRule rule, const PathData* strokePath,
                          const StrokeStyle* style, const TRect* rect, const Paint& paint, RasterOp op) {
  (void)rect;
  cairo_t* cr = native_->cr;
  // Device extents of the coverage, limited to the surface and the clip.
  double x1, y1, x2, y2;
  if (fillPath) {
    EmitPath(cr, *fillPath);
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  } else {
    SetStroke(cr, *style, style->DashOffset);
    EmitPath(cr, *strokePath);
    cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
  }
  cairo_new_path(cr);
  TRect box{static_cast<int>(std::floor(std::max(x1, 0.0))), static_cast<int>(std::floor(std::max(y1, 0.0))),
            static_cast<int>(std::ceil(std::min(x2, double(target_->Width())))),
            static_cast<int>(std::ceil(std::min(y2, double(target_->Height()))))};
  if (hasClip_) {
    const TRect cb = clip_.Bounds();
    box = TRect{std::max(box.Left, cb.Left), std::max(box.Top, cb.Top), std::min(box.Right, cb.Right),
                std::min(box.Bottom, cb.Bottom)};
  }
  const int w = box.Right - box.Left, h = box.Bottom - box.Top;
  if (w <= 0 || h <= 0) return;

  // Coverage without anti-aliasing: a pixel is in or out.
  SurfaceRef mask{cairo_image_surface_create(CAIRO_FORMAT_A8, w, h)};
  {
    ContextRef m{cairo_create(mask.s)};
    cairo_translate(m.c, -box.Left, -box.Top);
    if (hasClip_) ClipTo(m.c, clip_, 0, 0);
    cairo_set_antialias(m.c, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(m.c, 0, 0, 0, 1);
    if (fillPath) {
      cairo_set_fill_rule(m.c, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      EmitPath(m.c, *fillPath);
      cairo_fill(m.c);
    } else {
      SetStroke(m.c, *style, style->DashOffset);
      EmitPath(m.c, *strokePath);
      cairo_stroke(m.c);
    }
  }
  cairo_surface_flush(mask.s);
  // The paint's colour per pixel (a hatch or pattern varies; gaps of a
  // transparent hatch have alpha 0 and stay untouched).
  SurfaceRef source{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)};
  {
    ContextRef s{cairo_create(source.s)};
    cairo_set_operator(s.c, CAIRO_OPERATOR_SOURCE);
    if (!SetSource(s.c, paint, -box.Left, -box.Top)) return;
    // The pattern matrix maps pattern space from user space; shift so that
    // the tile stays aligned with the device origin.
    cairo_pattern_t* pat = cairo_get_source(s.c);
    if (paint.Kind != BrushKind::Solid) {
      cairo_matrix_t m;
      cairo_matrix_init_translate(&m, box.Left, box.Top);
      cairo_pattern_set_matrix(pat, &m);
    }
    cairo_paint(s.c);
  }
  cairo_surface_flush(source.s);
  cairo_surface_flush(native_->surface);
  const unsigned char* maskData = cairo_image_surface_get_data(mask.s);
  const int maskStride = cairo_image_surface_get_stride(mask.s);
  const unsigned char* srcData = cairo_image_surface_get_data(source.s);
  const int srcStride = cairo_image_surface_get_stride(source.s);
  for (int y = 0; y < h; ++y) {
    const unsigned char* mrow = maskData + y * maskStride;
    const auto* srow = reinterpret_cast<const std::uint32_t*>(srcData + y * srcStride);
    TBitmapPixel* drow = target_->ScanLine(box.Top + y) + box.Left;
    for (int x = 0; x < w; ++x) {
      if (mrow[x] < 128) continue;
      const std::uint32_t s = srow[x];
      if ((s >> 24) == 0) continue;
      TBitmapPixel& d = drow[x];
      d.R = ApplyRasterOp(op, d.R, static_cast<std::uint8_t>(s >> 16));
      d.G = ApplyRasterOp(op, d.G, static_cast<std::uint8_t>(s >> 8));
      d.B = ApplyRasterOp(op, d.B, static_cast<std::uint8_t>(s));
    }
  }
  cairo_surface_mark_dirty(native_->surface);
}

Region Rasterizer::Coverage(const PathData& path, FillRule rule, const StrokeStyle* stroke) const {
  const int w = target_->Width(), h = target_->Height();
  if (w <= 0 || h <= 0 || path.Empty()) return Region();
  SurfaceRef mask{cairo_image_surface_create(CAIRO_FORMAT_A8, w, h)};
  {
    ContextRef m{cairo_create(mask.s)};
    cairo_set_antialias(m.c, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(m.c, 0, 0, 0, 1);
    if (stroke) {
      const double reach = stroke->Width * 5 + 4;
      const PathBox window{-reach, -reach, w + reach, h + reach};
      SetStroke(m.c, *stroke, stroke->DashOffset);
      for (const StrokePiece& piece : PrepareForStroke(path, window, !stroke->Dashes.empty())) {
        cairo_set_dash(m.c, stroke->Dashes.data(), static_cast<int>(stroke->Dashes.size()),
                       stroke->DashOffset + piece.DashOffset);
        EmitPath(m.c, piece.Path);
        cairo_stroke(m.c);
      }
    } else {
      cairo_set_fill_rule(m.c, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      EmitPath(m.c, PrepareForFill(path, PathBox{-4.0, -4.0, w + 4.0, h + 4.0}));
      cairo_fill(m.c);
    }
  }
  cairo_surface_flush(mask.s);
  const unsigned char* data = cairo_image_surface_get_data(mask.s);
  const int stride = cairo_image_surface_get_stride(mask.s);
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = data + y * stride;
    std::vector<int>& spans = rows[static_cast<std::size_t>(y)];
    int x = 0;
    while (x < w) {
      while (x < w && row[x] < 128) ++x;
      if (x >= w) break;
      const int start = x;
      while (x < w && row[x] >= 128) ++x;
      spans.push_back(start);
      spans.push_back(x);
    }
  }
  return Region::FromRows(0, rows);
}

namespace {

// cairo 1.16 draws nothing from a source of more than about 32,700 pixels
// on a side (its sampling reaches past pixman's 16-bit coordinates); blocks
// handed to it stay well below that.
constexpr int kMaxSampledSide = 16384;

struct SourceBlock {
  TRect Block;             // in source pixels
  int StepX = 1, StepY = 1;  // source pixels averaged into one
};

// The part of block that the visible destination (cl, ct)-(cr, cb) samples,
// with room for the smoothing filter, and the steps that average it down to
// at most kMaxSampledSide on each side.
SourceBlock NeededBlock(const TRect& block, const TRect& dest, const TRect& src, double sx, double sy, double cl,
                        double ct, double cr, double cb) {
  auto span = [](double p0, double p1, int destStart, int srcStart, double s, int lo, int hi, int& from, int& to) {
    const double a = srcStart + (p0 - destStart) * s, b = srcStart + (p1 - destStart) * s;
    const double margin = std::ceil(std::abs(s)) + 2;
    from = static_cast<int>(std::clamp(std::floor(std::min(a, b) - margin), double(lo), double(hi)));
    to = static_cast<int>(std::clamp(std::ceil(std::max(a, b) + margin), double(lo), double(hi)));
  };
  SourceBlock out;
  span(cl, cr, dest.Left, src.Left, sx, block.Left, block.Right, out.Block.Left, out.Block.Right);
  span(ct, cb, dest.Top, src.Top, sy, block.Top, block.Bottom, out.Block.Top, out.Block.Bottom);
  const int w = out.Block.Right - out.Block.Left, h = out.Block.Bottom - out.Block.Top;
  out.StepX = std::max(1, (w + kMaxSampledSide - 1) / kMaxSampledSide);
  out.StepY = std::max(1, (h + kMaxSampledSide - 1) / kMaxSampledSide);
  return out;
}

// block of source with every stepX x stepY pixels averaged into one (the
// last ones of a row or column over those that are there).
std::unique_ptr<TBitmap> ReducedBlock(const TBitmap& source, const TRect& block, int stepX, int stepY) {
  if (stepX == 1 && stepY == 1) return std::make_unique<TBitmap>(source, block);
  const int w = block.Right - block.Left, h = block.Bottom - block.Top;
  const int rw = (w + stepX - 1) / stepX, rh = (h + stepY - 1) / stepY;
  auto out = std::make_unique<TBitmap>(rw, rh);
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(rw) * 4);
  for (int ry = 0; ry < rh; ++ry) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int y0 = block.Top + ry * stepY, y1 = std::min(block.Bottom, y0 + stepY);
    for (int y = y0; y < y1; ++y) {
      const TBitmapPixel* row = source.ScanLine(y) + block.Left;
      for (int x = 0; x < w; ++x) {
        std::uint32_t* sum = &sums[static_cast<std::size_t>(x / stepX) * 4];
        sum[0] += row[x].B;
        sum[1] += row[x].G;
        sum[2] += row[x].R;
        sum[3] += row[x].Unused;
      }
    }
    TBitmapPixel* target = out->ScanLine(ry);
    for (int rx = 0; rx < rw; ++rx) {
      const std::uint32_t count =
          static_cast<std::uint32_t>((std::min(w, (rx + 1) * stepX) - rx * stepX) * (y1 - y0));
      const std::uint32_t* sum = &sums[static_cast<std::size_t>(rx) * 4];
      target[rx] = TBitmapPixel{static_cast<std::uint8_t>((sum[0] + count / 2) / count),
                                static_cast<std::uint8_t>((sum[1] + count / 2) / count),
                                static_cast<std::uint8_t>((sum[2] + count / 2) / count),
                                static_cast<std::uint8_t>((sum[3] + count / 2) / count)};
    }
  }
  return out;
}

}  // namespace

void Rasterizer::Blit(const TRect& dest, const TBitmap& source, const TRect& src, std::uint8_t alpha) {
  if (alpha == 0 || source.Empty() || target_->Empty()) return;
  const double sw = static_cast<double>(src.Right) - src.Left, sh = static_cast<double>(src.Bottom) - src.Top;
  const double dw = static_cast<double>(dest.Right) - dest.Left, dh = static_cast<double>(dest.Bottom) - dest.Top;
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
  // Visible part of the destination.
  const double vl = std::max(0.0, std::min<double>(dest.Left, dest.Right));
  const double vt = std::max(0.0, std::min<double>(dest.Top, dest.Bottom));
  const double vr = std::min<double>(target_->Width(), std::max<double>(dest.Left, dest.Right));
  const double vb = std::min<double>(target_->Height(), std::max<double>(dest.Top, dest.Bottom));
  if (vl >= vr || vt >= vb) return;
  // Only the source's own pixels take part (outside it the destination
  // stays untouched). A source that is the target itself is copied first,
  // so that overlapping blocks read the old pixels.
  const int bl = std::max(0, std::min(src.Left, src.Right)), bt = std::max(0, std::min(src.Top, src.Bottom));
  const int br = std::min(source.Width(), std::max(src.Left, src.Right));
  const int bb = std::min(source.Height(), std::max(src.Top, src.Bottom));
  if (bl >= br || bt >= bb) return;
  const double sx = sw / dw, sy = sh / dh;
  const bool oneToOne = std::abs(sx) == 1 && std::abs(sy) == 1;
  // Only where the source block lands, within the visible part, so that no
  // coordinate leaves cairo's range.
  const double x0 = dest.Left + (bl - src.Left) / sx, x1 = dest.Left + (br - src.Left) / sx;
  const double y0 = dest.Top + (bt - src.Top) / sy, y1 = dest.Top + (bb - src.Top) / sy;
  const double cl = std::clamp(std::min(x0, x1), vl, vr), cr2 = std::clamp(std::max(x0, x1), vl, vr);
  const double ct = std::clamp(std::min(y0, y1), vt, vb), cb = std::clamp(std::max(y0, y1), vt, vb);
  if (cl >= cr2 || ct >= cb) return;

  // A stretched part of a picture is cut out too, so that smoothing does
  // not pull in its neighbours. A block wider or taller than cairo samples
  // from is cut to what the visible part needs and, when that is still too
  // large, averaged down first.
  const bool part = bl > 0 || bt > 0 || br < source.Width() || bb < source.Height();
  std::unique_ptr<TBitmap> copy;
  const TBitmap* from = &source;
  double fromX = 0, fromY = 0, stepX = 1, stepY = 1;  // source point = from + step * block point
  if (br - bl > kMaxSampledSide || bb - bt > kMaxSampledSide) {
    const SourceBlock needed = NeededBlock(TRect{bl, bt, br, bb}, dest, src, sx, sy, cl, ct, cr2, cb);
    copy = ReducedBlock(source, needed.Block, needed.StepX, needed.StepY);
    from = copy.get();
    fromX = needed.Block.Left;
    fromY = needed.Block.Top;
    stepX = needed.StepX;
    stepY = needed.StepY;
  } else if (&source == target_ || (part && !oneToOne)) {
    copy = std::make_unique<TBitmap>(source, TRect{bl, bt, br, bb});
    from = copy.get();
    fromX = bl;
    fromY = bt;
  }
  SurfaceRef blockSurface{SurfaceOf(*from)};

  cairo_t* cr = native_->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, vl, vt, vr - vl, vb - vt);
  cairo_clip(cr);
  // Device point p maps to source point src + (p - dest) * s / d, and that
  // to the block's point (source point - from) / step.
  cairo_matrix_t m;
  cairo_matrix_init(&m, sx / stepX, 0, 0, sy / stepY, (src.Left - dest.Left * sx - fromX) / stepX,
                    (src.Top - dest.Top * sy - fromY) / stepY);
  PatternRef pat{cairo_pattern_create_for_surface(blockSurface.s)};
  cairo_pattern_set_matrix(pat.p, &m);
  const bool pixelForPixel = oneToOne && stepX == 1 && stepY == 1;
  cairo_pattern_set_filter(pat.p, pixelForPixel ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(pat.p, pixelForPixel ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD);
  cairo_set_source(cr, pat.p);
  cairo_new_path(cr);
  cairo_rectangle(cr, cl, ct, cr2 - cl, cb - ct);
  cairo_clip(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if (alpha == 255) cairo_paint(cr);
  else cairo_paint_with_alpha(cr, alpha / 255.0);
  cairo_restore(cr);
}

}  // namespace plotvane::platform::gdi
