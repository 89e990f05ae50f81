#pragma once
// Pure geometry helpers of the canvas unit: point and rectangle
// constructors, rectangle orientation, back-face test, bounding boxes,
// vector length and colour splitting. Products of coordinates are taken in
// 64 bits so that drawing coordinates up to 0x3FFFFFF never overflow.

#include <cstdint>
#include <span>

#include "platform/base/types.h"

namespace plotvane {

constexpr TPoint MakePoint(int X, int Y) { return TPoint{X, Y}; }
constexpr TRect MakeRect(int Left, int Top, int Right, int Bottom) {
  return TRect{Left, Top, Right, Bottom};
}

// Edges included: Left <= X <= Right and Top <= Y <= Bottom.
constexpr bool IsInsideRect(const TRect& Rect, int X, int Y) {
  return X >= Rect.Left && X <= Rect.Right && Y >= Rect.Top && Y <= Rect.Bottom;
}
constexpr bool IsPointInsideRect(const TRect& Rect, const TPoint& P) {
  return IsInsideRect(Rect, P.X, P.Y);
}

// Left <= Right and Top <= Bottom, swapping where needed.
TRect NormalizeRect(const TRect& Rect);

// Right - Left and Bottom - Top; may be negative. Saturates at the int range.
void GetRectSize(const TRect& Rect, int& Width, int& Height);
// (Left + Right) div 2 and (Top + Bottom) div 2, rounding toward zero.
void GetRectCenter(const TRect& Rect, int& X, int& Y);

// The sign of the 2D cross product of the two edges leaving P1, on screen
// points (Y down): True when the face P0, P1, P2 is turned away.
bool IsBackFace(const TPoint& P0, const TPoint& P1, const TPoint& P2);
// IsBackFace of the first three points; False when fewer are given.
bool IsTriangleBackFace(std::span<const TPoint> Points);

// The 64-bit cross product (A - O) x (B - O) as the back-face tests use it:
// (A.X - O.X) * (B.Y - O.Y) - (B.X - O.X) * (A.Y - O.Y).
std::int64_t CrossProduct(const TPoint& A, const TPoint& O, const TPoint& B);

// Smallest rectangle holding the first Count points, Right and Bottom one
// past the largest X and Y. Count is limited to the points given; no points
// give the empty rectangle (0, 0, 0, 0).
TRect BoundsOfPoints(std::span<const TPoint> Points, int Count);
inline TRect BoundsOfPoints(std::span<const TPoint> Points) {
  return BoundsOfPoints(Points, static_cast<int>(Points.size()));
}

// sqrt(A^2 + B^2).
double VectorLength(double A, double B);

// The three channels of a colour, in the memory order of a device pixel
// (blue, green, red), taken from the raw value: system colours are not
// resolved.
struct TColorChannels {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  friend constexpr bool operator==(const TColorChannels&, const TColorChannels&) = default;
};
constexpr TColorChannels SplitColor(TColor Color) {
  return TColorChannels{static_cast<std::uint8_t>((Color >> 16) & 0xFF),
                        static_cast<std::uint8_t>((Color >> 8) & 0xFF),
                        static_cast<std::uint8_t>(Color & 0xFF)};
}

}  // namespace plotvane
