#pragma once
// A clip region: a set of whole pixels kept as horizontal bands of spans,
// so that combining regions is exact and a region selected as clip turns
// into pixel-aligned boxes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/device_types.h"

namespace plotvane::platform::gdi {

enum class RegionCombine : int { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

class Region {
 public:
  // Curved and polygonal regions are rasterised only inside this window
  // (pixels); no surface is larger, and it keeps huge coordinates cheap.
  static constexpr int RasterLimit = 1 << 16;

  Region() = default;  // empty

  // Pixels Left <= x < Right, Top <= y < Bottom; a reversed rectangle is
  // normalised first.
  static Region FromRect(const TRect& rect);
  // Rounded rectangle with corner ellipses CornerWidth x CornerHeight.
  static Region FromRoundRect(const TRect& rect, int cornerWidth, int cornerHeight);
  // Ellipse inscribed in the rectangle (right/bottom exclusive).
  static Region FromEllipse(const TRect& rect);
  // Pixels whose centres lie inside the polygon by the given fill rule.
  static Region FromPolygon(const TPoint* points, std::size_t count,
                            PolyFillMode mode = PolyFillMode::Alternate);
  // The same pixels, only those inside window: equal to the whole polygon's
  // region combined with the window by And, at a cost that follows the
  // window's rows rather than the polygon's, however far it reaches.
  static Region FromPolygon(const TPoint* points, std::size_t count, PolyFillMode mode, const TRect& window);

  // Result = a <op> b.
  static Region Combine(const Region& a, const Region& b, RegionCombine op);

  bool Empty() const { return bands_.empty(); }
  TRect Bounds() const;
  bool Contains(int x, int y) const;
  void Offset(int dx, int dy);

  // The region as disjoint rectangles, top to bottom, left to right.
  std::vector<TRect> Rects() const;

  friend bool operator==(const Region&, const Region&) = default;

  // One horizontal band: rows Top <= y < Bottom share the spans
  // [Spans[2i], Spans[2i+1]) in x, sorted and disjoint.
  struct Band {
    int Top = 0;
    int Bottom = 0;
    std::vector<int> Spans;
    friend bool operator==(const Band&, const Band&) = default;
  };
  const std::vector<Band>& Bands() const { return bands_; }

  // Builds a region from per-row spans (row y = top + i); merges equal
  // neighbouring rows into bands.
  static Region FromRows(int top, const std::vector<std::vector<int>>& rows);

 private:
  void Normalize();  // merges equal adjacent bands, drops empty ones

  std::vector<Band> bands_;
};

}  // namespace plotvane::platform::gdi
