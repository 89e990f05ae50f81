#pragma once
// Small value types shared by the canvas contract, the attribute objects and
// every canvas implementation.

#include <array>
#include <cstdint>

#include "platform/base/types.h"

namespace plotvane {

// Shape of the ends and joins of wide chart pens.
enum TPenEndStyle : int { esRound, esSquare, esFlat };

// Directions of a two-colour gradient fill, in their stored order.
enum TGradientDirection : int {
  gdTopBottom,
  gdBottomTop,
  gdLeftRight,
  gdRightLeft,
  gdFromCenter,
  gdFromTopLeft,
  gdFromBottomLeft,
  gdRadial,
  gdDiagonalUp,
  gdDiagonalDown
};

// Transparency in percent, 0 (opaque) to 100.
using TDezTransparency = int;

// Background modes exchanged through GetBackgroundMode/SetBackgroundMode.
inline constexpr int cbmTransparent = 1;
inline constexpr int cbmOpaque = 2;

// Text alignment flags exchanged through GetTextAlign/SetTextAlign. The
// horizontal part is one of left, right or centre; bottom or baseline may be
// added.
inline constexpr int ta_Left = 0;
inline constexpr int ta_Top = 0;
inline constexpr int ta_Right = 2;
inline constexpr int ta_Center = 6;
inline constexpr int ta_Bottom = 8;
inline constexpr int ta_Baseline = 24;

// A position in chart space: X, Y in pixels, Z the depth from the front plane.
struct TPoint3D {
  int X = 0;
  int Y = 0;
  int Z = 0;
  friend constexpr bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

using TTrianglePoints3D = std::array<TPoint3D, 3>;
using TTriangleColors3D = std::array<TColor, 3>;
using TFourPoints = std::array<TPoint, 4>;

}  // namespace plotvane
