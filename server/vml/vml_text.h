#pragma once
// The text pieces VML elements are built from: points, colours, stroke
// weights and dash styles, opacity, font styles, and markup-safe text.
// Every number is written with "." and without grouping, whatever the
// process locale is.

#include <cstdint>
#include <string>
#include <string_view>

#include "canvas/canvas_types.h"
#include "platform/base/types.h"
#include "platform/gdi/graphics_objects.h"

namespace plotvane {

// A decimal integer, "-" before negative values.
std::string VmlNumber(std::int64_t Value);

// X + "," + Y.
std::string VmlPoint(std::int64_t X, std::int64_t Y);

// "width:" + (Right - Left) + ";height:" + (Bottom - Top).
std::string VmlSizeStyle(const TRect& Bounds);

// The colour resolved to RGB, then one of the 15 colour names, else "#"
// with red, green and blue as two upper-case hexadecimal digits each.
std::string VmlColorText(TColor Color);

// VmlColorText in double quotes.
std::string VmlQuotedColor(TColor Color);

// For widths of 2 or more " " + Attr + "=\"" + Width + "\" "; else empty.
std::string VmlWeightAttr(std::string_view Attr, int Width);

// "dot" for a small-dots pen, else by style: dash, dot, dashdot,
// longdashdotdot, and the empty text for any other style.
std::string VmlDashStyle(TPenStyle Style, bool SmallDots);

// (100 - Transparency) * 0.01 in the shortest general decimal form (up to
// 15 significant digits); transparencies above 100 count as 100.
std::string VmlOpacityValue(int Transparency);

// The style attribute's font declarations for bold, italic, underline and
// strike-out, in that order; empty for a plain font.
std::string VmlFontStyles(TFontStyles Styles);

// The gradient angle of a direction: top-bottom 180, bottom-top 0,
// left-right 270, right-left 90, from the centre 0, from the top-left 315,
// every later direction 225.
int VmlGradientAngle(TGradientDirection Direction);

// Text made safe inside markup, as element content or attribute value:
// & < > " and ' become character references, the characters XML 1.0
// cannot hold (C0 controls other than tab, line feed and carriage return;
// U+FFFE and U+FFFF) are dropped, and each malformed UTF-8 byte becomes
// U+FFFD, so that any text parses.
std::string EscapeMarkup(std::string_view Text);

// A font name made safe as a style attribute's font-family value: only
// letters, digits, blanks, "-", "_", "." and "," and non-ASCII characters
// stay (no ";", ":" or parenthesis can start another style property),
// then the result is escaped for markup.
std::string VmlFontFamily(std::string_view Name);

}  // namespace plotvane
