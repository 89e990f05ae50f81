/*
 * Translates colours between names, integer texts and plain red-green-blue values. One table of
 * names serves both directions by linear scan, so parsing and writing agree on every identifier
 * listed there. Text that is no name falls through to the integer reader, and a value without a
 * name is written as hexadecimal. Resolving a system colour is a separate step against a fixed
 * palette; neither parsing nor writing performs it, so a system colour keeps its identity until
 * ColorToRGB is called.
 */
#include "platform/base/color_text.h"

#include <array>
#include <cstdint>

#include "platform/base/strings.h"

namespace plotvane {
namespace {

// The name is a view of a string literal, so it stays valid for the whole run.
struct NamedColor {
  std::string_view name;
  TColor color;
};

// Order matters for ColorToIdent alone: were two entries to share a value, the earlier name would
// be the one written.
constexpr NamedColor kColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clActiveBorder", clActiveBorder},
    {"clActiveCaption", clActiveCaption},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clBackground", clBackground},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText},
    {"clCaptionText", clCaptionText},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clGrayText", clGrayText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clHotLight", clHotLight},
    {"clInactiveBorder", clInactiveBorder},
    {"clInactiveCaption", clInactiveCaption},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText},
    {"clMenu", clMenu},
    {"clMenuBar", clMenuBar},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuText", clMenuText},
    {"clNone", clNone},
    {"clScrollBar", clScrollBar},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clWindowText", clWindowText},
};

// Red goes in the low byte, so Rgb(212, 208, 200) is 0x00C8D0D4. Nothing is masked: a component
// above 255 would spill into the next one.
constexpr TColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

// The classic scheme, by system colour index.
constexpr std::array<TColor, SystemColorCount> kSystemPalette = {
    Rgb(212, 208, 200),  //  0 scroll bar
    Rgb(58, 110, 165),   //  1 desktop background
    Rgb(10, 36, 106),    //  2 active caption
    Rgb(128, 128, 128),  //  3 inactive caption
    Rgb(212, 208, 200),  //  4 menu
    Rgb(255, 255, 255),  //  5 window
    Rgb(0, 0, 0),        //  6 window frame
    Rgb(0, 0, 0),        //  7 menu text
    Rgb(0, 0, 0),        //  8 window text
    Rgb(255, 255, 255),  //  9 caption text
    Rgb(212, 208, 200),  // 10 active border
    Rgb(212, 208, 200),  // 11 inactive border
    Rgb(128, 128, 128),  // 12 application workspace
    Rgb(10, 36, 106),    // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(212, 208, 200),  // 15 button face
    Rgb(128, 128, 128),  // 16 button shadow
    Rgb(128, 128, 128),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(212, 208, 200),  // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(64, 64, 64),     // 21 3D dark shadow
    Rgb(212, 208, 200),  // 22 3D light
    Rgb(0, 0, 0),        // 23 info text
    Rgb(255, 255, 225),  // 24 info background
    Rgb(181, 181, 181),  // 25 (unnamed)
    Rgb(0, 0, 128),      // 26 hot-tracked item
    Rgb(166, 202, 240),  // 27 gradient of the active caption
    Rgb(192, 192, 192),  // 28 gradient of the inactive caption
    Rgb(10, 36, 106),    // 29 menu highlight
    Rgb(212, 208, 200),  // 30 menu bar
};

}  // namespace

bool IdentToColor(std::string_view ident, TColor& color) {
  for (const auto& c : kColors) {
    // The output is written only on a match; after false the caller's variable still holds what it
    // held before.
    if (SameText(c.name, ident)) {
      color = c.color;
      return true;
    }
  }
  return false;
}

bool ColorToIdent(TColor color, std::string& ident) {
  for (const auto& c : kColors) {
    if (c.color == color) {
      ident = c.name;
      return true;
    }
  }
  return false;
}

TColor StringToColor(std::string_view text) {
  TColor c = 0;
  if (IdentToColor(text, c)) return c;
  // A negative number becomes its unsigned bit pattern: -16777201 turns into 0xFF00000F, which
  // ColorToRGB then reads as system index 15, the button face.
  return static_cast<TColor>(StrToInt(text));
}

std::string ColorToString(TColor color) {
  std::string ident;
  if (ColorToIdent(color, ident)) return ident;
  return "$" + IntToHex(color, 8);
}

TColor ColorToRGB(TColor color) {
  // Without the high bit the value already is a plain colour. With it, only the low byte counts
  // and the bits between are ignored; indexes 31 to 255 lie past the palette and give black.
  if ((color & 0x80000000u) == 0) return color;
  const std::uint32_t index = color & 0xFFu;
  return index < kSystemPalette.size() ? kSystemPalette[index] : clBlack;
}

}  // namespace plotvane
