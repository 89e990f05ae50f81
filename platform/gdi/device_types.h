#pragma once
// Value types of the device context: the pen, brush and font descriptions a
// device context draws with, raster operations, modes and text alignment.
// Plain data; no drawing library type appears here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace plotvane {
class TBitmap;
}

namespace plotvane::platform::gdi {

// Ends of wide (geometric) pens.
enum class PenEndCap { Round, Square, Flat };
// Joins of wide (geometric) pens.
enum class PenJoin { Round, Bevel, Miter };

// Line style of a device pen. Alternate sets every other pixel (cosmetic
// pens only); User takes the dash and gap lengths of ExtPen::UserStyle.
enum class PenLineStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame, Alternate, User };

// A device pen. Cosmetic pens are one pixel wide whatever Width says; a
// geometric pen is Width pixels wide with the given ends and joins.
struct ExtPen {
  bool Geometric = false;
  PenLineStyle Style = PenLineStyle::Solid;
  int Width = 1;
  TColor Color = 0;  // RGB (0x00BBGGRR), system colours already resolved
  PenEndCap EndCap = PenEndCap::Round;
  PenJoin Join = PenJoin::Round;
  // Style User: lengths in pixels, dash first, then gap, repeating. A dash
  // of length 0 with round or square ends shows as one dot.
  std::vector<std::uint32_t> UserStyle;

  friend bool operator==(const ExtPen&, const ExtPen&) = default;
};

// Mix of the pen colour P with the destination D, numbered as the
// platform's binary raster operations.
enum class RasterOp : int {
  Black = 1,     // 0
  NotMergePen,   // ~(D | P)
  MaskNotPen,    // D & ~P
  NotCopyPen,    // ~P
  MaskPenNot,    // P & ~D
  Not,           // ~D
  XorPen,        // D ^ P
  NotMaskPen,    // ~(D & P)
  MaskPen,       // D & P
  NotXorPen,     // ~(D ^ P)
  Nop,           // D
  MergeNotPen,   // D | ~P
  CopyPen,       // P
  MergePenNot,   // P | ~D
  MergePen,      // D | P
  White          // 1
};

// Applies a raster operation to one 8-bit channel.
constexpr std::uint8_t ApplyRasterOp(RasterOp op, std::uint8_t d, std::uint8_t p) {
  const unsigned D = d, P = p;
  unsigned r = 0;
  switch (op) {
    case RasterOp::Black: r = 0; break;
    case RasterOp::NotMergePen: r = ~(D | P); break;
    case RasterOp::MaskNotPen: r = D & ~P; break;
    case RasterOp::NotCopyPen: r = ~P; break;
    case RasterOp::MaskPenNot: r = P & ~D; break;
    case RasterOp::Not: r = ~D; break;
    case RasterOp::XorPen: r = D ^ P; break;
    case RasterOp::NotMaskPen: r = ~(D & P); break;
    case RasterOp::MaskPen: r = D & P; break;
    case RasterOp::NotXorPen: r = ~(D ^ P); break;
    case RasterOp::Nop: r = D; break;
    case RasterOp::MergeNotPen: r = D | ~P; break;
    case RasterOp::CopyPen: r = P; break;
    case RasterOp::MergePenNot: r = P | ~D; break;
    case RasterOp::MergePen: r = D | P; break;
    case RasterOp::White: r = 0xFF; break;
  }
  return static_cast<std::uint8_t>(r & 0xFF);
}

enum class HatchStyle { Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

enum class BrushKind { Solid, Null, Hatched, Pattern };

// A device brush. Hatch lines take Color; the gaps between them take the
// background colour when the background mode is opaque and stay untouched
// when it is transparent. A pattern brush tiles Pattern from the device
// origin (a missing or empty pattern paints nothing).
struct LogBrush {
  BrushKind Kind = BrushKind::Solid;
  TColor Color = 0xFFFFFF;  // RGB
  HatchStyle Hatch = HatchStyle::Horizontal;
  std::shared_ptr<const TBitmap> Pattern;

  friend bool operator==(const LogBrush&, const LogBrush&) = default;
};

inline constexpr int FwNormal = 400;
inline constexpr int FwBold = 700;

// A device font description. Height < 0: character (em) height in pixels;
// Height > 0: cell height (ascent + descent) in pixels; 0: a default size.
// Escapement is the angle of the base line in tenths of a degree,
// counter-clockwise; Orientation is kept for completeness (glyphs always
// turn with the base line).
struct LogFont {
  int Height = -11;
  int Escapement = 0;
  int Orientation = 0;
  int Weight = FwNormal;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int Charset = 1;
  bool FixedPitch = false;
  std::string FaceName = "Arial";

  friend bool operator==(const LogFont&, const LogFont&) = default;
};

enum class BackgroundMode : int { Transparent = 1, Opaque = 2 };
enum class ArcDirection : int { CounterClockwise = 1, Clockwise = 2 };
enum class PolyFillMode : int { Alternate = 1, Winding = 2 };

// Text alignment flags; the horizontal part is 0, 2 or 6, the vertical
// part 0, 8 or 24. UpdateCP moves the current position along the text.
namespace TextAlign {
inline constexpr unsigned Left = 0;
inline constexpr unsigned UpdateCP = 1;
inline constexpr unsigned Right = 2;
inline constexpr unsigned Center = 6;
inline constexpr unsigned Top = 0;
inline constexpr unsigned Bottom = 8;
inline constexpr unsigned Baseline = 24;
inline constexpr unsigned HorizontalMask = 6;
inline constexpr unsigned VerticalMask = 24;
}  // namespace TextAlign

// Metrics of the selected font, in pixels.
struct TextMetrics {
  int Height = 0;   // Ascent + Descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0;  // Height less the character (em) height
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
};

// Colour returned for a pixel outside the surface.
inline constexpr TColor ClrInvalid = 0xFFFFFFFF;

// Resolves a system colour (0xFF000000 + index) to RGB with the classic
// desktop scheme; other values lose their high byte.
TColor ColorToRGB(TColor color);

}  // namespace plotvane::platform::gdi
