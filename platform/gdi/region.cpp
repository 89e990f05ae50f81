// Regions as bands of spans: construction from shapes by sampling pixel
// centres, and boolean combination by sweeping the band edges.

#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace plotvane::platform::gdi {

namespace {

// Turns shapes into pixel sets and combines them, holding a region as bands in ascending y whose
// span lists alternate between an edge that enters and an edge that leaves. Round rectangles and
// polygons are tested row by row at height y + 0.5; ellipses pass through the round rectangle
// code, which hands its rows to FromRows. Combine walks two finished regions strip by strip, with
// SpansAt finding the spans and CombineSpans merging them. Lookup, bounds and merging rely on
// bands staying sorted and non-empty, so code that builds or moves bands must keep that order.
constexpr int kLimit = Region::RasterLimit;

// Takes a long long so that a value beyond int is clamped first and narrowed afterwards.
int ClampCoord(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -kLimit, kLimit));
}

// Spans of a and b combined by op; both sorted and disjoint.
void CombineSpans(const std::vector<int>& a, const std::vector<int>& b, RegionCombine op,
                  std::vector<int>& out) {
  // Combine passes the same vector for strip after strip, so old edges must go first.
  out.clear();
  std::size_t i = 0, j = 0;
  bool inA = false, inB = false, inOut = false;
  auto inside = [op](bool x, bool y) {
    switch (op) {
      case RegionCombine::And: return x && y;
      case RegionCombine::Or: return x || y;
      case RegionCombine::Xor: return x != y;
      case RegionCombine::Diff: return x && !y;
      case RegionCombine::Copy: return x;
    }
    return false;
  };
  while (i < a.size() || j < b.size()) {
    int x;
    if (j >= b.size() || (i < a.size() && a[i] <= b[j])) {
      x = a[i];
    } else {
      x = b[j];
    }
    // Apply every edge at x before deciding, so touching spans merge.
    while (i < a.size() && a[i] == x) { inA = !inA; ++i; }
    while (j < b.size() && b[j] == x) { inB = !inB; ++j; }
    // Both lists have even length, so both flags end false, and no operation is true for two false
    // flags: out closes its last span too. With Or, {0, 5} and {5, 9} switch a off and b on at 5,
    // the result stays inside, and out is {0, 9}.
    const bool now = inside(inA, inB);
    if (now != inOut) {
      out.push_back(x);
      inOut = now;
    }
  }
}

// Spans of the band covering row y, or null.
const std::vector<int>* SpansAt(const std::vector<Region::Band>& bands, std::size_t& cursor, int y) {
  while (cursor < bands.size() && bands[cursor].Bottom <= y) ++cursor;
  // The cursor never moves back, so rows must be asked for in ascending order; a band that starts
  // below y means y falls in a gap.
  if (cursor < bands.size() && bands[cursor].Top <= y) return &bands[cursor].Spans;
  return nullptr;
}

}  // namespace

Region Region::FromRect(const TRect& rect) {
  Region r;
  const int l = std::min(rect.Left, rect.Right), rr = std::max(rect.Left, rect.Right);
  const int t = std::min(rect.Top, rect.Bottom), b = std::max(rect.Top, rect.Bottom);
  if (l < rr && t < b) r.bands_.push_back(Band{t, b, {l, rr}});
  return r;
}

Region Region::FromRows(int top, const std::vector<std::vector<int>>& rows) {
  Region r;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int y = top + static_cast<int>(i);
    if (rows[i].empty()) continue;
    // The Bottom test stops rows from merging across a gap. With top 10 and rows {0, 4}, {0, 4},
    // empty, {0, 4}, the bands are 10 to 12 and 13 to 14.
    if (!r.bands_.empty() && r.bands_.back().Bottom == y && r.bands_.back().Spans == rows[i]) {
      r.bands_.back().Bottom = y + 1;
    } else {
      r.bands_.push_back(Band{y, y + 1, rows[i]});
    }
  }
  return r;
}

Region Region::FromEllipse(const TRect& rect) {
  const double l = std::min(rect.Left, rect.Right), r = std::max(rect.Left, rect.Right);
  const double t = std::min(rect.Top, rect.Bottom), b = std::max(rect.Top, rect.Bottom);
  if (r - l < 1 || b - t < 1) return Region();
  // Corners as wide and high as the rectangle leave no straight sides, which makes the outline an
  // ellipse.
  return FromRoundRect(TRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)},
                       static_cast<int>(r - l), static_cast<int>(b - t));
}

Region Region::FromRoundRect(const TRect& rect, int cornerWidth, int cornerHeight) {
  const double l = std::min(rect.Left, rect.Right), r = std::max(rect.Left, rect.Right);
  const double t = std::min(rect.Top, rect.Bottom), b = std::max(rect.Top, rect.Bottom);
  if (r - l < 1 || b - t < 1) return Region();
  // Limiting the corner to the rectangle's size before halving lets opposite corners meet but not
  // cross; a negative size counts as positive.
  const double rx = std::clamp(std::abs(static_cast<double>(cornerWidth)), 0.0, r - l) / 2;
  const double ry = std::clamp(std::abs(static_cast<double>(cornerHeight)), 0.0, b - t) / 2;
  // Rows are clamped before the vector is sized, so a huge rectangle costs no more rows than the
  // raster limit spans.
  const int y0 = ClampCoord(static_cast<long long>(t)), y1 = ClampCoord(static_cast<long long>(b));
  std::vector<std::vector<int>> rows(static_cast<std::size_t>(std::max(0, y1 - y0)));
  for (int y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    double inset = 0;
    if (ry > 0 && rx > 0) {
      double dy = 0;
      // dy is the distance from the corner ellipse's centre line as a fraction of ry, and 0
      // between the corners. In a 10 x 10 circle at the origin, row 0 has dy = 4.5 / 5 = 0.9, an
      // inset of about 2.82 and the span {3, 7}.
      if (yc < t + ry) dy = (t + ry - yc) / ry;
      else if (yc > b - ry) dy = (yc - (b - ry)) / ry;
      if (dy > 1) continue;
      inset = rx - rx * std::sqrt(std::max(0.0, 1 - dy * dy));
    }
    const double xl = l + inset, xr = r - inset;
    // Pixel x is inside when xl <= x + 0.5 <= xr, hence ceil for the first pixel, and floor plus
    // one for the exclusive end.
    const long long a = static_cast<long long>(std::ceil(xl - 0.5));
    const long long e = static_cast<long long>(std::floor(xr - 0.5)) + 1;
    const int ca = ClampCoord(a), ce = ClampCoord(e);
    if (ca < ce) rows[static_cast<std::size_t>(y - y0)] = {ca, ce};
  }
  return FromRows(y0, rows);
}

Region Region::FromPolygon(const TPoint* points, std::size_t count, PolyFillMode mode) {
  return FromPolygon(points, count, mode, TRect{-kLimit, -kLimit, kLimit, kLimit});
}

Region Region::FromPolygon(const TPoint* points, std::size_t count, PolyFillMode mode, const TRect& window) {
  if (points == nullptr || count < 3) return Region();
  const int left = ClampCoord(std::min(window.Left, window.Right));
  const int right = ClampCoord(std::max(window.Left, window.Right));
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  edges.reserve(count);
  double minY = std::numeric_limits<double>::max(), maxY = std::numeric_limits<double>::lowest();
  for (std::size_t i = 0; i < count; ++i) {
    const TPoint& p = points[i];
    // The modulo joins the last point to the first, so callers need not repeat the starting point.
    const TPoint& q = points[(i + 1) % count];
    minY = std::min(minY, static_cast<double>(p.Y));
    maxY = std::max(maxY, static_cast<double>(p.Y));
    // A horizontal edge crosses no row centre, and its zero height would be a divisor in the
    // interpolation below.
    if (p.Y == q.Y) continue;
    // Edges are stored top to bottom, with dir keeping the way they were drawn for the winding
    // count.
    if (p.Y < q.Y) edges.push_back({double(p.X), double(p.Y), double(q.X), double(q.Y), 1});
    else edges.push_back({double(q.X), double(q.Y), double(p.X), double(p.Y), -1});
  }
  if (edges.empty() || left >= right) return Region();
  const int y0 = std::max(ClampCoord(static_cast<long long>(std::floor(minY))),
                          ClampCoord(std::min(window.Top, window.Bottom)));
  const int y1 = std::min(ClampCoord(static_cast<long long>(std::ceil(maxY))),
                          ClampCoord(std::max(window.Top, window.Bottom)));
  Region r;
  std::vector<std::pair<double, int>> xs;
  std::vector<int> row;
  // Edges by their top; only the edges crossing a row are looked at.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<const Edge*> active;
  std::size_t next = 0;
  for (int y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    while (next < edges.size() && edges[next].y0 <= yc) active.push_back(&edges[next++]);
    // Runs after the new edges are admitted, so edges that end above the window's first row join
    // and leave at once. Points have whole coordinates, so a row centre never hits a vertex.
    active.erase(std::remove_if(active.begin(), active.end(), [yc](const Edge* e) { return e->y1 <= yc; }),
                 active.end());
    xs.clear();
    for (const Edge* e : active) {
      if (yc < e->y0 || yc >= e->y1) continue;
      xs.emplace_back(e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->dir);
    }
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end());
    row.clear();
    int winding = 0;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
      // Holds the state between crossing k and the next. Crossings at 0, 4, 6 and 10 with
      // directions 1, 1, -1, -1 count 1, 2, 1 and fill 0 to 10; Alternate leaves 4 to 6 open.
      winding += mode == PolyFillMode::Alternate ? 1 : xs[k].second;
      const bool in = mode == PolyFillMode::Alternate ? (winding & 1) != 0 : winding != 0;
      if (!in) continue;
      // Rounding both ends by ceil makes spans half open, so polygons sharing an edge neither
      // overlap nor leave a gap: crossings 2.5 and 5.5 give pixels 2 to 4. A span wholly outside
      // the window clamps to zero width and is skipped.
      const int a = std::clamp(ClampCoord(static_cast<long long>(std::ceil(xs[k].first - 0.5))), left, right);
      const int e = std::clamp(ClampCoord(static_cast<long long>(std::ceil(xs[k + 1].first - 0.5))), left, right);
      if (a >= e) continue;
      // Neighbouring filled intervals can touch after rounding; joining them keeps the edges
      // strictly ascending.
      if (!row.empty() && row.back() >= a) row.back() = std::max(row.back(), e);
      else { row.push_back(a); row.push_back(e); }
    }
    if (row.empty()) continue;
    // Rows alike follow one another in one band, as FromRows makes them.
    if (!r.bands_.empty() && r.bands_.back().Bottom == y && r.bands_.back().Spans == row) {
      r.bands_.back().Bottom = y + 1;
    } else {
      r.bands_.push_back(Band{y, y + 1, row});
    }
  }
  return r;
}

Region Region::Combine(const Region& a, const Region& b, RegionCombine op) {
  if (op == RegionCombine::Copy) return a;
  // Between two neighbouring band edges neither operand changes, so one span merge serves the
  // whole strip. Rows 0 to 10 and 5 to 15 give strips 0 to 5, 5 to 10 and 10 to 15.
  std::vector<int> ys;
  ys.reserve((a.bands_.size() + b.bands_.size()) * 2);
  for (const Band& band : a.bands_) { ys.push_back(band.Top); ys.push_back(band.Bottom); }
  for (const Band& band : b.bands_) { ys.push_back(band.Top); ys.push_back(band.Bottom); }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region result;
  static const std::vector<int> kNone;
  std::size_t ca = 0, cb = 0;
  std::vector<int> spans;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const int top = ys[k], bottom = ys[k + 1];
    const std::vector<int>* sa = SpansAt(a.bands_, ca, top);
    const std::vector<int>* sb = SpansAt(b.bands_, cb, top);
    CombineSpans(sa ? *sa : kNone, sb ? *sb : kNone, op, spans);
    if (spans.empty()) continue;
    // Strips cut at an edge that made no difference are rejoined here, since operator== compares
    // bands, not pixels.
    if (!result.bands_.empty() && result.bands_.back().Bottom == top && result.bands_.back().Spans == spans) {
      result.bands_.back().Bottom = bottom;
    } else {
      result.bands_.push_back(Band{top, bottom, spans});
    }
  }
  return result;
}

void Region::Normalize() {
  std::vector<Band> out;
  for (Band& band : bands_) {
    if (band.Spans.empty() || band.Top >= band.Bottom) continue;
    if (!out.empty() && out.back().Bottom == band.Top && out.back().Spans == band.Spans) {
      out.back().Bottom = band.Bottom;
    } else {
      out.push_back(std::move(band));
    }
  }
  bands_ = std::move(out);
}

TRect Region::Bounds() const {
  if (bands_.empty()) return TRect{};
  // Top and Bottom come straight from the first and last band; Left and Right need the scan, as
  // any band may reach furthest.
  TRect r{std::numeric_limits<int>::max(), bands_.front().Top, std::numeric_limits<int>::min(), bands_.back().Bottom};
  for (const Band& band : bands_) {
    r.Left = std::min(r.Left, band.Spans.front());
    r.Right = std::max(r.Right, band.Spans.back());
  }
  return r;
}

bool Region::Contains(int x, int y) const {
  // Finds the first band ending below y, which may still start below y when y lies in a gap.
  auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                             [](int value, const Band& band) { return value < band.Bottom; });
  if (it == bands_.end() || it->Top > y) return false;
  const std::vector<int>& s = it->Spans;
  // Index of the first edge greater than x; inside when it is odd.
  const auto e = std::upper_bound(s.begin(), s.end(), x);
  // With spans {2, 5, 8, 9}, x = 4 finds index 1 and is inside; x = 5 finds index 2 and is
  // outside, as right edges are exclusive.
  return ((e - s.begin()) & 1) != 0;
}

void Region::Offset(int dx, int dy) {
  auto shift = [](int v, int d) {
    // The sum is made in long long and saturates at the int range instead of overflowing.
    const long long r = static_cast<long long>(v) + d;
    return static_cast<int>(std::clamp<long long>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  for (Band& band : bands_) {
    band.Top = shift(band.Top, dy);
    band.Bottom = shift(band.Bottom, dy);
    for (int& x : band.Spans) x = shift(x, dx);
  }
  // Bands pushed against the int limit can shrink to zero height, and are dropped here.
  Normalize();
}

std::vector<TRect> Region::Rects() const {
  std::vector<TRect> rects;
  for (const Band& band : bands_) {
    for (std::size_t i = 0; i + 1 < band.Spans.size(); i += 2) {
      // The rectangles must not overlap: DrawTextLayout blends a glyph once per rectangle, so a
      // shared pixel would be blended twice.
      rects.push_back(TRect{band.Spans[i], band.Top, band.Spans[i + 1], band.Bottom});
    }
  }
  return rects;
}

}  // namespace plotvane::platform::gdi
