#pragma once
// Colour helpers of the canvas: shaded faces and lightened steps.

#include "platform/base/types.h"

namespace plotvane {

// System colours resolved to RGB (0x00BBGGRR); other values unchanged (the
// class library's, defined in platform/base/color_text.cpp).
TColor ColorToRGB(TColor Color);

// Color resolved to RGB, Amount subtracted from each channel, floored at 0.
TColor DarkenColor(TColor Color, int Amount);
// Color resolved to RGB, Amount added to each channel, capped at 255.
TColor LightenColor(TColor Color, int Amount);

// The grey of equal channels (R + G + B) div 3 of Color resolved to RGB.
TColor GrayColor(TColor Color);

constexpr int GetRValue(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
// Channels are clamped to 0..255.
constexpr TColor RGBColor(int R, int G, int B) {
  auto c = [](int v) { return static_cast<TColor>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
  return c(R) | (c(G) << 8) | (c(B) << 16);
}

}  // namespace plotvane
