/*
 * Derives darker, lighter and gray colours channel by channel, after ColorToRGB has turned the
 * argument into plain RGB.
 */
#include "canvas/colors.h"

#include "platform/base/color_text.h"

namespace plotvane {

// ColorToRGB itself is the class library's (platform/base/color_text.cpp).

TColor DarkenColor(TColor Color, int Amount) {
  const TColor c = ColorToRGB(Color);
  return RGBColor(GetRValue(c) - Amount, GetGValue(c) - Amount, GetBValue(c) - Amount);
}

TColor LightenColor(TColor Color, int Amount) {
  const TColor c = ColorToRGB(Color);
  return RGBColor(GetRValue(c) + Amount, GetGValue(c) + Amount, GetBValue(c) + Amount);
}

TColor GrayColor(TColor Color) {
  const TColor c = ColorToRGB(Color);
  // Unweighted mean with integer division: 10, 20 and 31 sum to 61 and give 20.
  const int g = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
  return RGBColor(g, g, g);
}

}  // namespace plotvane
