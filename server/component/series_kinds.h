#pragma once
// The seven series kinds a page can add (1 bar, 2 horizontal bar, 3 line,
// 4 pie, 5 point, 6 area, 7 radar): making a series of a kind, and the
// kind-specific styling the series members reach through it. The members
// choose which kinds a setter applies to and convert the arguments; what a
// kind's class offers lives here, so a series class that arrives later
// slots in by filling its entry without touching the members.
//
// A kind whose series class is not built yet has no maker: AddSeries of it
// fails with a message naming the kind.

#include <cstdint>
#include <memory>

#include "platform/base/types.h"

namespace plotvane {

class TChartPen;
class TChartSeries;

// The kind-specific operations of one series kind. A null entry means the
// kind has no such property (or its class is not built yet).
struct TSeriesKindOps {
  // Plain English name for messages, e.g. "bar".
  const char* Name = "";
  // A new series of the kind's class, with no owner.
  std::unique_ptr<TChartSeries> (*Make)() = nullptr;
  // The pen SetBorderStyle styles (BarPen, LinePen, PiePen, Pointer.Pen or
  // AreaLinesPen).
  TChartPen* (*BorderPen)(TChartSeries& series) = nullptr;
  // The line pen LineWidth shows and widens.
  TChartPen* (*LinePen)(TChartSeries& series) = nullptr;
  // Bar shape by code (2 gradient rectangle, 3 pyramid, 4 inverted
  // pyramid, 5 ellipse, 6 arrow, others rectangle), bar brush pattern by
  // code (1 solid .. 7 diagonal cross; others solid) and brush colour.
  void (*BarStyle)(TChartSeries& series, std::uint8_t shapeCode, std::uint8_t patternCode, TColor colour) = nullptr;
  // Pointer: hidden when width or height is 0; otherwise shown with the
  // style of the code (1 rectangle .. 9 small dot; others rectangle) and
  // the sizes.
  void (*PointStyle)(TChartSeries& series, std::uint8_t code, std::uint8_t width, std::uint8_t height) = nullptr;
  void (*Stairs)(TChartSeries& series, bool value) = nullptr;
  // Stacking by code 1..4 (others 1).
  void (*MultipleStyle)(TChartSeries& series, std::uint8_t code) = nullptr;
};

// The operations of a kind 1..7; any other kind gives the bar kind's.
const TSeriesKindOps& SeriesKindOps(std::uint8_t kind);

// A new series of the kind (1..7, others bar); Exception "Series kind N
// (name) is not available yet" when the kind's class is not built yet.
std::unique_ptr<TChartSeries> MakeSeriesOfKind(std::uint8_t kind);

}  // namespace plotvane
