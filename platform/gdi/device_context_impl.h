#pragma once
// State of a device context, shared by the files that implement its
// operations (figures and paths, text).

#include <optional>

#include "platform/gdi/device_context.h"
#include "platform/gdi/path_data.h"
#include "platform/gdi/raster.h"

namespace plotvane::platform::gdi {

class DeviceContextImpl {
 public:
  explicit DeviceContextImpl(TBitmap& target) : target(&target), raster(target) {}

  TBitmap* target;
  Rasterizer raster;

  ExtPen pen;
  LogBrush brush;
  LogFont font;
  RasterOp rop = RasterOp::CopyPen;
  TColor textColor = 0;
  TColor bkColor = 0xFFFFFF;
  BackgroundMode bkMode = BackgroundMode::Opaque;
  unsigned textAlign = 0;
  int charExtra = 0;
  ArcDirection arcDirection = ArcDirection::CounterClockwise;
  PolyFillMode fillMode = PolyFillMode::Alternate;
  TPoint position;

  enum class PathState { None, Recording, Closed };
  PathState pathState = PathState::None;
  PathData path;
  // A MoveTo (or a closed figure) since the last segment: the next
  // segment starts a new figure at the current position.
  bool figureBroken = true;

  std::optional<Region> clip;

  bool Recording() const { return pathState == PathState::Recording; }

  // --- pen geometry
  bool PenVisible() const { return pen.Style != PenLineStyle::Null; }
  int PenWidth() const { return pen.Geometric ? std::max(1, pen.Width) : 1; }
  // Half a pixel for odd widths puts the stroke's edges on whole pixels.
  double PenOffset() const { return (PenWidth() & 1) ? 0.5 : 0.0; }
  StrokeStyle StrokeOf() const;
  Paint PenPaint() const;
  Paint BrushPaint(const LogBrush& b) const;
  FillRule Rule() const { return fillMode == PolyFillMode::Alternate ? FillRule::EvenOdd : FillRule::Winding; }

  // Strokes an open or closed figure in lattice coordinates with the pen.
  void StrokeFigure(const PathData& figure);
  // Fills a closed figure in lattice coordinates with the brush; with a
  // visible pen the fill meets the outline's centre, else it stays one
  // pixel smaller to the right and bottom.
  void FillFigure(const PathData& figure, const LogBrush& b);
  // Records (inside a path bracket) or draws a figure.
  void Figure(const PathData& figure, bool closed);
  // Every other pixel of the figure (the alternate pen).
  void AlternateStroke(const PathData& figure);

  void ApplyClip() { raster.SetClip(clip ? &*clip : nullptr); }
};

}  // namespace plotvane::platform::gdi
