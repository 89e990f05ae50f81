#pragma once
// Colour names and system colours of the class library.
//
// Colour identifiers: clBlack clMaroon clGreen clOlive clNavy clPurple clTeal
// clGray clSilver clRed clLime clYellow clBlue clFuchsia clAqua clWhite
// clMoneyGreen clSkyBlue clCream clMedGray clNone clDefault and the system
// colours clScrollBar … clMenuBar (see types.h); matched in any case.
//
// System colours resolve through one fixed palette, the classic desktop
// scheme of the server era (button face 212,208,200; window white; window
// text black; highlight 10,36,106; info background 255,255,225; …), so a
// chart never depends on a desktop that a server does not have.

#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace plotvane {

bool IdentToColor(std::string_view ident, TColor& color);
// The identifier of a named colour, or false.
bool ColorToIdent(TColor color, std::string& ident);

// An identifier, or an integer text as StrToInt reads it ("255", "$FF",
// "0xFF", "-16777201"); anything else raises EConvertError
// "'<text>' is not a valid integer value".
TColor StringToColor(std::string_view text);
// The identifier, or "$" and eight hexadecimal digits.
std::string ColorToString(TColor color);

// The 0x00BBGGRR value of a colour: a system colour (high bit set; index in
// the low byte) becomes its palette value (black for an index without one);
// every other value comes back unchanged.
TColor ColorToRGB(TColor color);

inline constexpr int SystemColorCount = 31;  // indexes 0 .. 30 have a value

}  // namespace plotvane
