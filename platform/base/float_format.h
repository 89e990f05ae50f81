#pragma once
// Numbers as text, as the class library writes them, in the fixed locale of
// locale_settings.h ("." decimal separator, "," thousands separator).
//
// A double carries about 15 meaningful decimal digits; every function here
// first takes the value's 15 significant digits (more only when a precision
// above 15 is asked for) and rounds that decimal text further with halves
// going away from zero, so 0.15 with one decimal is "0.2" and 2.5 with none
// is "3". NaN and the infinities give "NAN", "INF" and "-INF".

#include <string>
#include <string_view>

namespace plotvane {

enum TFloatFormat : int {
  ffGeneral,   // shortest text, up to Precision significant digits
  ffExponent,  // d.ddd…E+dd: Precision digits, Digits the least exponent digits (0..4)
  ffFixed,     // Digits decimals (0..18); scientific when the integer part has more than Precision digits
  ffNumber     // as ffFixed, with thousands separators
};

// Precision is kept within 1..17.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// General format with 15 significant digits: fixed notation for values from
// 1E-5 up to 15 integer digits, else scientific without a plus sign or
// leading exponent zeros ("1E15", "1.5E-7"). Zero is "0".
std::string FloatToStr(double value);

// Formats by pattern. A pattern has up to three sections separated by ";"
// (for positive values, negative values, zero; further sections are
// ignored). A negative value without its own non-empty section gets a minus
// sign before the first section's text; a value that rounds to zero takes the
// zero section when there is a non-empty one and never shows a minus sign.
// In a section:
//   0      digit placeholder, always written (leading/trailing zeros)
//   #      digit placeholder, written only when significant
//   .      decimal point (the first one; later ones are ignored). It is
//          written only when a decimal digit follows.
//   ,      thousands separators wanted (its place and count do not matter)
//   E+ E- e+ e-  scientific notation; the 0s after it give the least number
//          of exponent digits; "+" always shows the sign, "-" only a minus
//   'x' "x"  quoted literal text (an unclosed quote runs to the pattern's end)
//   any other character, "%" included, is written as it stands.
// Integer digits beyond the placeholders come out at the first one, and
// literals between placeholders stay between the digits ("000-0000").
// An empty pattern, or an empty section chosen for the value, formats like
// FloatToStr. Values of 1E18 and more in a section without an exponent are
// written like FloatToStr, which keeps labels short. Patterns longer than
// MaxFormatPatternLength bytes raise EConvertError; the text is otherwise
// bounded by 4/3 of the pattern's length (digits with their thousands
// separators) plus a few dozen characters.
inline constexpr std::size_t MaxFormatPatternLength = 4096;
std::string FormatFloat(std::string_view pattern, double value);

// Raises the EConvertError FormatFloat would raise for the pattern, whatever
// the value; a pattern it passes never makes FormatFloat fail.
void CheckFormatPattern(std::string_view pattern);

}  // namespace plotvane
