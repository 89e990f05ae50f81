/*
 * Turns numbers, colours, pen and font settings and free text into the pieces that VML elements
 * are joined from. The functions keep no state between calls, so they can be called in any order.
 * They build on each other: points, sizes and weights go through VmlNumber, quoted colours through
 * VmlColorText, and font names end in EscapeMarkup. Weights, dash styles and font styles can come
 * back empty, which leaves that piece out of the element.
 */
#include "server/vml/vml_text.h"

#include <array>
#include <charconv>
#include <system_error>

#include "canvas/colors.h"
#include "platform/base/utf8.h"

namespace plotvane {

std::string VmlNumber(std::int64_t Value) {
  // to_chars never looks at the locale.
  std::array<char, 24> buffer{};
  // The longest value, -9223372036854775808, takes 20 characters, so 24 are enough and the error
  // code needs no test. to_chars writes no terminating zero, hence the string ends at result.ptr.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), Value);
  return std::string(buffer.data(), result.ptr);
}

std::string VmlPoint(std::int64_t X, std::int64_t Y) { return VmlNumber(X) + "," + VmlNumber(Y); }

std::string VmlSizeStyle(const TRect& Bounds) {
  // Widened before subtracting, so edges far apart cannot overflow: Left -2000000000 and Right
  // 2000000000 give 4000000000.
  return "width:" + VmlNumber(std::int64_t{Bounds.Right} - Bounds.Left) +
         ";height:" + VmlNumber(std::int64_t{Bounds.Bottom} - Bounds.Top);
}

std::string VmlColorText(TColor Color) {
  struct Named {
    TColor Value;
    const char* Text;
  };
  // The values hold blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000
  // is blue.
  static constexpr std::array<Named, 15> kNames = {{{0x000000, "black"},
                                                     {0x000080, "maroon"},
                                                     {0x0000FF, "red"},
                                                     {0x008000, "green"},
                                                     {0x008080, "olive"},
                                                     {0x00FF00, "lime"},
                                                     {0x00FFFF, "yellow"},
                                                     {0xFFFFFF, "white"},
                                                     {0x800000, "navy"},
                                                     {0x800080, "purple"},
                                                     {0x808000, "teal"},
                                                     {0x808080, "gray"},
                                                     {0xC0C0C0, "silver"},
                                                     {0xFF0000, "blue"},
                                                     {0xFF00FF, "fuchsia"}}};
  const TColor rgb = ColorToRGB(Color);
  for (const Named& n : kNames) {
    if (n.Value == rgb) return n.Text;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "#";
  // Markup wants red first, so the byte order is turned round: 0xFFFF00, which has no entry in the
  // table, becomes #00FFFF.
  for (int channel : {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)}) {
    text += kHex[(channel >> 4) & 0xF];
    text += kHex[channel & 0xF];
  }
  return text;
}

std::string VmlQuotedColor(TColor Color) { return "\"" + VmlColorText(Color) + "\""; }

std::string VmlWeightAttr(std::string_view Attr, int Width) {
  if (Width < 2) return {};
  std::string text = " ";
  text += Attr;
  text += "=\"" + VmlNumber(Width) + "\" ";
  return text;
}

std::string VmlDashStyle(TPenStyle Style, bool SmallDots) {
  // Tested before the style, so a psDash pen with small dots still gives dot.
  if (SmallDots) return "dot";
  switch (Style) {
    case psDash: return "dash";
    case psDot: return "dot";
    case psDashDot: return "dashdot";
    case psDashDotDot: return "longdashdotdot";
    default: return {};
  }
}

std::string VmlOpacityValue(int Transparency) {
  // Without the cap a transparency of 120 would give -0.2; with it the result is 0. A value of 25
  // gives 0.75.
  if (Transparency > 100) Transparency = 100;
  const double value = (100 - Transparency) * 0.01;
  // "%.15g" without the locale: 0.7000000000000001 is written 0.7.
  std::array<char, 32> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
  return std::string(buffer.data(), result.ptr);
}

std::string VmlFontStyles(TFontStyles Styles) {
  std::string text;
  if (Styles.Contains(fsBold)) text += " font-weight:bold;";
  if (Styles.Contains(fsItalic)) text += " font-style:italic;";
  if (Styles.Contains(fsUnderline)) text += " text-decoration:underline;";
  if (Styles.Contains(fsStrikeOut)) text += " text-decoration:line-through;";
  return text;
}

int VmlGradientAngle(TGradientDirection Direction) {
  switch (Direction) {
    case gdTopBottom: return 180;
    case gdBottomTop: return 0;
    case gdLeftRight: return 270;
    case gdRightLeft: return 90;
    case gdFromCenter: return 0;
    case gdFromTopLeft: return 315;
    default: return 225;
  }
}

namespace {

// Whether XML 1.0 can hold the character: not the C0 controls other than
// tab, line feed and carriage return, nor U+FFFE and U+FFFF (surrogates and
// values above U+10FFFF never come out of the UTF-8 reader).
bool XmlCanHold(char32_t Code) {
  if (Code < 0x20) return Code == '\t' || Code == '\n' || Code == '\r';
  return Code != 0xFFFE && Code != 0xFFFF;
}

}  // namespace

// Apply it once only: a second pass would escape the ampersands of the references that the first
// one wrote.
std::string EscapeMarkup(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  std::size_t pos = 0;
  while (pos < Text.size()) {
    // NextCodePoint moves pos past what it read; the loop has no other step forward.
    const char32_t code = NextCodePoint(Text, pos);
    switch (code) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // A malformed byte reads as U+FFFD and is written as one, so the
        // output is always UTF-8 that a parser accepts.
        if (XmlCanHold(code)) AppendUtf8(out, code);
        break;
    }
  }
  return out;
}

// Filters first and escapes second, because the filter would strip the ampersand and semicolon
// from a finished reference. "Arial;x:1" becomes "Arialx1". Bytes from 0x80 up pass the filter
// unchecked, and EscapeMarkup then replaces the malformed ones. The cast to unsigned char makes
// that range test work where char is signed.
std::string VmlFontFamily(std::string_view Name) {
  std::string kept;
  kept.reserve(Name.size());
  for (char c : Name) {
    const auto u = static_cast<unsigned char>(c);
    const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' ||
                      u == '-' || u == '_' || u == '.' || u == ',' || u >= 0x80;
    if (keep) kept += c;
  }
  return EscapeMarkup(kept);
}

}  // namespace plotvane
