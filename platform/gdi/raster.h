#pragma once
// The rasteriser of one device context: fills and strokes recorded paths on
// a bitmap with a solid colour, a hatch or a pattern, under a clip region
// and a raster operation. The drawing library stays inside raster.cpp.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/buffer_pool.h"
#include "platform/base/types.h"
#include "platform/gdi/device_types.h"
#include "platform/gdi/path_data.h"
#include "platform/gdi/region.h"

namespace plotvane {
class TBitmap;
struct TBitmapPixel;
}

namespace plotvane::platform::gdi {

// What a fill or stroke paints with.
struct Paint {
  BrushKind Kind = BrushKind::Solid;  // Null paints nothing
  TColor Color = 0;                   // RGB
  HatchStyle Hatch = HatchStyle::Horizontal;
  TColor Background = 0xFFFFFF;       // hatch gaps when OpaqueBackground
  bool OpaqueBackground = false;
  const TBitmap* Pattern = nullptr;   // Kind Pattern
};

struct StrokeStyle {
  double Width = 1;
  PenEndCap Cap = PenEndCap::Flat;
  PenJoin Join = PenJoin::Miter;
  std::vector<double> Dashes;  // empty: solid
  double DashOffset = 0;
};

enum class FillRule { EvenOdd, Winding };

class Rasterizer {
 public:
  explicit Rasterizer(TBitmap& target);
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  TBitmap& Target() const { return *target_; }

  // Null: no clip.
  void SetClip(const Region* clip);
  const Region* Clip() const { return hasClip_ ? &clip_ : nullptr; }
  bool PixelVisible(int x, int y) const;

  void Fill(const PathData& path, FillRule rule, const Paint& paint, RasterOp op, bool antialias = true);
  void Stroke(const PathData& path, const StrokeStyle& style, const Paint& paint, RasterOp op,
              bool antialias = true);
  // Pixel-exact rectangle fill (Right and Bottom exclusive).
  void FillRect(const TRect& rect, const Paint& paint, RasterOp op);
  // Every row of rect (clipped) takes row[0 .. width-1] from rect.Left on.
  void FillRowPattern(const TRect& rect, const TBitmapPixel* row);
  // paint(y, left, right, out) writes columns left .. right - 1 of row y
  // straight into the surface, for every visible stretch of rect (clip
  // honoured), top to bottom.
  void FillRows(const TRect& rect, const std::function<void(int, int, int, TBitmapPixel*)>& paint);
  // Single pixels in a colour with a raster operation (clip honoured).
  void PlotPixels(const std::vector<TPoint>& pixels, TColor color, RasterOp op);

  // The whole pixels the fill (stroke null) or the stroke of path covers on
  // the surface, ignoring the clip; for clip paths and widened paths.
  Region Coverage(const PathData& path, FillRule rule, const StrokeStyle* stroke) const;

  // Block transfers from another bitmap (which may be the target).
  void Blit(const TRect& dest, const TBitmap& source, const TRect& src, std::uint8_t alpha);

  // Smoothed solid lines up to one pixel wide with flat ends are
  // rasterised here, column by column, instead of by the general stroker
  // (on by default; tests turn it off to compare the two).
  void SetThinLinePath(bool Value) { thinLines_ = Value; }

 private:
  struct Native;
  void ApplyRop(const PathData* fillPath, FillRule rule, const PathData* strokePath, const StrokeStyle* style,
                const TRect* rect, const Paint& paint, RasterOp op);

  TBitmap* target_;
  std::unique_ptr<Native> native_;
  Region clip_;
  bool hasClip_ = false;
  bool thinLines_ = true;
  // The coverage of thin lines, taken from the buffer pool with the first
  // thin line and given back with the rasteriser, at the end of its
  // picture; its first thinClean_ cells are all zero between lines.
  std::vector<std::uint16_t, TPooledAllocator<std::uint16_t>> thinMask_;
  std::size_t thinClean_ = 0;
  std::vector<std::pair<int, int>> thinRows_;

  bool StrokeThinLines(const PathData& path, double width, TColor color);
};

}  // namespace plotvane::platform::gdi
