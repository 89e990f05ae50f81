// Drawing laid-out text: the thread's cached coverage masks composited onto
// the bitmap's rows, and glyph outlines as paths for outline and gradient
// text. No cairo font machinery is involved (its process-wide font caches
// are not safe with many threads drawing at once).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/font_cache.h"
#include "platform/gdi/text_layout.h"

namespace plotvane::platform::gdi {

namespace {

// x * a / 255, rounded, as the usual 8-bit compositing computes it.
inline unsigned MulDiv255(unsigned x, unsigned a) {
  const unsigned t = x * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

// The colour over the pixels under the mask's coverage, within box.
void Composite(TBitmap& target, const std::uint8_t* bits, int stride, int maskX, int maskY, const TRect& box,
               TBitmapPixel color) {
  for (int y = box.Top; y < box.Bottom; ++y) {
    const std::uint8_t* m = bits + static_cast<std::ptrdiff_t>(y - maskY) * stride + (box.Left - maskX);
    TBitmapPixel* d = target.ScanLine(y) + box.Left;
    const int n = box.Right - box.Left;
    for (int i = 0; i < n; ++i) {
      const unsigned a = m[i];
      if (a == 0) continue;
      if (a == 255) {
        d[i].B = color.B;
        d[i].G = color.G;
        d[i].R = color.R;
        continue;
      }
      const unsigned k = 255 - a;
      d[i].B = static_cast<std::uint8_t>(std::min(255u, MulDiv255(color.B, a) + MulDiv255(d[i].B, k)));
      d[i].G = static_cast<std::uint8_t>(std::min(255u, MulDiv255(color.G, a) + MulDiv255(d[i].G, k)));
      d[i].R = static_cast<std::uint8_t>(std::min(255u, MulDiv255(color.R, a) + MulDiv255(d[i].R, k)));
    }
  }
}

TRect Intersect(const TRect& a, const TRect& b) {
  return TRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom)};
}

// Glyph outlines from FreeType, turned and placed, into a path.
struct OutlineSink {
  PathData* out = nullptr;
  double ox = 0, oy = 0, c = 1, s = 0;
  bool open = false;
  PathPoint last{};  // in glyph pixels, y up

  PathPoint Place(double gx, double gy) const {
    // Glyph space has y up; the device's y grows downwards.
    const double u = gx, v = -gy;
    return PathPoint{ox + u * c + v * s, oy - u * s + v * c};
  }
  static OutlineSink& Of(void* user) { return *static_cast<OutlineSink*>(user); }
  static PathPoint Pt(const FT_Vector* p) { return PathPoint{p->x / 64.0, p->y / 64.0}; }

  static int MoveTo(const FT_Vector* to, void* user) {
    OutlineSink& k = Of(user);
    if (k.open) k.out->Close();
    k.last = Pt(to);
    const PathPoint d = k.Place(k.last.X, k.last.Y);
    k.out->MoveTo(d.X, d.Y);
    k.open = true;
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    OutlineSink& k = Of(user);
    k.last = Pt(to);
    const PathPoint d = k.Place(k.last.X, k.last.Y);
    k.out->LineTo(d.X, d.Y);
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    OutlineSink& k = Of(user);
    // The quadratic curve as the cubic that traces it.
    const PathPoint p0 = k.last, q = Pt(control), p3 = Pt(to);
    const PathPoint c1{p0.X + 2.0 / 3.0 * (q.X - p0.X), p0.Y + 2.0 / 3.0 * (q.Y - p0.Y)};
    const PathPoint c2{p3.X + 2.0 / 3.0 * (q.X - p3.X), p3.Y + 2.0 / 3.0 * (q.Y - p3.Y)};
    return k.Cubic(c1, c2, p3);
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    return Of(user).Cubic(Pt(c1), Pt(c2), Pt(to));
  }
  int Cubic(PathPoint c1, PathPoint c2, PathPoint to) {
    const PathPoint a = Place(c1.X, c1.Y), b = Place(c2.X, c2.Y), e = Place(to.X, to.Y);
    out->CurveTo(a.X, a.Y, b.X, b.Y, e.X, e.Y);
    last = to;
    return 0;
  }
};

}  // namespace

void DrawTextLayout(TBitmap& target, const Region* clip, const TextLayout& layout, double x, double y, double angle,
                    TColor color) {
  if (target.Empty() || layout.Glyphs.empty()) return;
  // Far away text cannot reach the surface.
  const double reach = layout.Width + 4.0 * (layout.Metrics.Ascent + layout.Metrics.Descent) + 16;
  if (!(x >= -reach && y >= -reach && x <= target.Width() + reach && y <= target.Height() + reach)) return;
  const TRect surface{0, 0, target.Width(), target.Height()};
  std::vector<TRect> areas;
  if (clip) {
    for (const TRect& r : clip->Rects()) {
      const TRect v = Intersect(r, surface);
      if (v.Left < v.Right && v.Top < v.Bottom) areas.push_back(v);
    }
    if (areas.empty()) return;
  } else {
    areas.push_back(surface);
  }
  const TBitmapPixel px{static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                        static_cast<std::uint8_t>(color), 0};
  const double c = std::cos(angle), s = std::sin(angle);
  for (const PlacedGlyph& g : layout.Glyphs) {
    if (!g.Face) continue;
    const GlyphMask* m = g.Face->Mask(g.Index, angle);
    if (!m || m->Width == 0 || m->Height == 0) continue;
    // Glyphs land on whole pixels.
    const int gx = static_cast<int>(std::floor(x + g.X * c + 0.5)) + m->Left;
    const int gy = static_cast<int>(std::floor(y - g.X * s + 0.5)) + m->Top;
    const TRect box{gx, gy, gx + m->Width, gy + m->Height};
    const std::uint8_t* bits = g.Face->MaskBits(*m);
    for (const TRect& area : areas) {
      const TRect v = Intersect(box, area);
      if (v.Left < v.Right && v.Top < v.Bottom) Composite(target, bits, m->Width, gx, gy, v, px);
    }
  }
}

PathData TextLayoutPath(const TextLayout& layout, double x, double y, double angle) {
  PathData out;
  const double c = std::cos(angle), s = std::sin(angle);
  FT_Outline_Funcs funcs{};
  funcs.move_to = &OutlineSink::MoveTo;
  funcs.line_to = &OutlineSink::LineTo;
  funcs.conic_to = &OutlineSink::ConicTo;
  funcs.cubic_to = &OutlineSink::CubicTo;
  for (const PlacedGlyph& g : layout.Glyphs) {
    if (!g.Face) continue;
    OutlineSink sink;
    sink.out = &out;
    sink.ox = x + g.X * c;
    sink.oy = y - g.X * s;
    sink.c = c;
    sink.s = s;
    if (g.Face->Outline(g.Index, funcs, &sink) && sink.open) out.Close();
  }
  return out;
}

}  // namespace plotvane::platform::gdi
