#pragma once
// The conversions every member argument from a page script passes before it
// reaches the chart engine: colour strings, random colours, font checks,
// style codes, byte clamps and series kinds; and the two shared steps built
// on them, for a font and for a pen. None of them raises on its argument.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/base/random.h"
#include "platform/base/types.h"
#include "platform/gdi/graphics_objects.h"

namespace plotvane {

class TChartPen;

// The argument in 0..255; 0 below, 255 above.
std::uint8_t ClampByte(std::int32_t n);

// "RRGGBB" (either case, an optional leading "#") as 0x00BBGGRR. A shorter
// text takes what it has (an empty one is black, "ABC" is 0xCAB); characters
// after the sixth are ignored; a text with anything but hexadecimal digits
// among the first six is navy.
TColor ParseColor(const std::string& text);

// Six characters of "0".."9" and "A".."F", each equally likely. Draws from
// the object's own generator, so objects on different threads never share a
// sequence.
std::string RandomHexColor(RandomGenerator& generator);
// A generator for a new object, seeded once from the system's entropy source
// (from the clock and a counter if that source is missing).
RandomGenerator NewObjectRandomGenerator();

// The name, or "Arial" when a font refuses it. An empty name passes: the
// font that receives it keeps its own.
std::string CheckFontName(const std::string& name);
// The size in points, or 12 when a font refuses it.
int CheckFontSize(std::uint8_t size);
// 1 bold, 2 italic, 3 underline, 4 strike-out; any other code plain.
TFontStyles FontStyleFromCode(std::uint8_t code);
// Series kinds 1..7 stay; any other is 1 (bar). The kinds are those of
// series_kinds.h.
std::uint8_t NormalizeSeriesType(std::uint8_t kind);

// A style, alignment or direction argument as a code 1..largestCode: the
// argument is clamped to 0..255, and 0 or a code above largestCode gives
// defaultCode.
std::uint8_t CodeFromArgument(std::int32_t argument, std::uint8_t largestCode, std::uint8_t defaultCode);
// The value the code of the argument selects from a member's table (code 1
// is the first entry); defaultCode lies in 1..table size.
template <typename T>
T ValueFromCode(std::int32_t argument, std::span<const T> table, std::uint8_t defaultCode) {
  const auto largest = static_cast<std::uint8_t>(table.size() < 255 ? table.size() : 255);
  assert(defaultCode >= 1 && defaultCode <= largest);
  return table[static_cast<std::size_t>(CodeFromArgument(argument, largest, defaultCode)) - 1];
}

// The font settings step: size (low byte of the argument), name, style
// (low byte of the code) and colour, in that order.
void ApplyFontSettings(TFont& font, std::int32_t size, const std::string& name, std::int32_t style,
                       const std::string& color);

// The pen settings step: the width clamped to 0..255; a width of 0 hides the
// pen (a later width above 0 does not show it again); then the colour, then
// the width.
void ApplyPenSettings(TChartPen& pen, std::int32_t width, const std::string& color);

}  // namespace plotvane
