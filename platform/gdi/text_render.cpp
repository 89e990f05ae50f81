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
  for (const PlacedGlyph& g : layout.Glyphs) {
    if (!g.Face) continue;
    const GlyphOutline& outline = g.Face->Outline(g.Index);
    const double ox = x + g.X * c, oy = y - g.X * s;
    // Glyph space has y up; the device's y grows downwards.
    auto place = [&](const PathPoint& p) { return PathPoint{ox + p.X * c - p.Y * s, oy - p.X * s - p.Y * c}; };
    std::size_t k = 0;
    for (PathVerb v : outline.Verbs) {
      switch (v) {
        case PathVerb::Move: {
          const PathPoint p = place(outline.Points[k++]);
          out.MoveTo(p.X, p.Y);
          break;
        }
        case PathVerb::Line: {
          const PathPoint p = place(outline.Points[k++]);
          out.LineTo(p.X, p.Y);
          break;
        }
        case PathVerb::Curve: {
          const PathPoint a = place(outline.Points[k]), b = place(outline.Points[k + 1]),
                          e = place(outline.Points[k + 2]);
          k += 3;
          out.CurveTo(a.X, a.Y, b.X, b.Y, e.X, e.Y);
          break;
        }
        case PathVerb::Close: out.Close(); break;
      }
    }
  }
  return out;
}

}  // namespace plotvane::platform::gdi
