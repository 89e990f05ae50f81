// Drawing laid-out text: the workspace's cached coverage masks composited onto
// the bitmap's rows, and glyph outlines as paths for outline and gradient
// text. No cairo font machinery is involved (its process-wide font caches
// are not safe with many threads drawing at once).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/bitmap.h"
#include "platform/gdi/font_cache.h"
#include "platform/gdi/text_layout.h"

namespace plotvane::platform::gdi {

namespace {

// One channel of the colour over the pixel at coverage a: (c * a + d *
// (255 - a)) / 255, rounded; (t + (t >> 8)) >> 8 divides t + 128 by 255
// with rounding and stays within 16 bits, so the vector path below gives
// the same bytes.
inline std::uint8_t Over(unsigned c, unsigned d, unsigned a) {
  const unsigned t = c * a + d * (255 - a) + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// The colour over one row of pixels (blue, green, red, unused bytes) under
// n coverage bytes; the unused byte keeps its value.
void CompositeRow(std::uint8_t* d, const std::uint8_t* m, int n, TBitmapPixel color) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes; blocks without coverage are
  // skipped.
  const __m128i zero = _mm_setzero_si128();
  const __m128i c16 = _mm_set_epi16(0, color.R, color.G, color.B, 0, color.R, color.G, color.B);
  const __m128i colourLanes = _mm_set1_epi32(0x00FFFFFF);
  const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
  auto over = [&](__m128i a, __m128i dd) {
    const __m128i t = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(c16, a), _mm_mullo_epi16(dd, _mm_sub_epi16(full, a))), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    std::uint32_t m4;
    std::memcpy(&m4, m + i, 4);
    if (m4 == 0) continue;
    __m128i av = _mm_cvtsi32_si128(static_cast<int>(m4));
    av = _mm_unpacklo_epi8(av, av);
    av = _mm_and_si128(_mm_unpacklo_epi16(av, av), colourLanes);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
    const __m128i lo = over(_mm_unpacklo_epi8(av, zero), _mm_unpacklo_epi8(dv, zero));
    const __m128i hi = over(_mm_unpackhi_epi8(av, zero), _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    const unsigned a = m[i];
    if (a == 0) continue;
    std::uint8_t* p = d + i * 4;
    p[0] = Over(color.B, p[0], a);
    p[1] = Over(color.G, p[1], a);
    p[2] = Over(color.R, p[2], a);
  }
}

// The colour over the pixels under the mask's coverage, within box.
void Composite(TBitmap& target, const std::uint8_t* bits, int stride, int maskX, int maskY, const TRect& box,
               TBitmapPixel color) {
  for (int y = box.Top; y < box.Bottom; ++y) {
    const std::uint8_t* m = bits + static_cast<std::ptrdiff_t>(y - maskY) * stride + (box.Left - maskX);
    CompositeRow(reinterpret_cast<std::uint8_t*>(target.ScanLine(y) + box.Left), m, box.Right - box.Left, color);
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
  // A glyph's ink stays within this distance of its origin; glyphs beyond
  // it from the surface are not rendered at all.
  const double glyphReach = 2.0 * (layout.Metrics.Ascent + layout.Metrics.Descent) + 16;
  for (const PlacedGlyph& g : layout.Glyphs) {
    if (!g.Face) continue;
    const double ox = x + g.X * c, oy = y - g.X * s;
    if (ox < -glyphReach || oy < -glyphReach || ox > target.Width() + glyphReach ||
        oy > target.Height() + glyphReach) {
      continue;
    }
    const GlyphMask* m = g.Face->Mask(g.Index, angle);
    if (!m || m->Width == 0 || m->Height == 0) continue;
    // Glyphs land on whole pixels.
    const int gx = static_cast<int>(std::floor(ox + 0.5)) + m->Left;
    const int gy = static_cast<int>(std::floor(oy + 0.5)) + m->Top;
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
