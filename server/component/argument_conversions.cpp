/*
 * Turns raw script arguments into values the chart engine accepts, with a fallback in place of an
 * error when an argument is unusable. The font checks try a value on a scratch TFont, so what
 * counts as a valid name or size is decided by TFont alone. The two Apply steps at the end chain
 * these conversions and write the results to the caller's font or pen.
 */
#include "server/component/argument_conversions.h"

#include <random>
#include <string_view>

#include "canvas/chart_pen.h"
#include "platform/base/exception.h"
#include "server/component/series_kinds.h"

namespace plotvane {
namespace {

// The -1 marks a character that is no hexadecimal digit; ParseColor answers navy on it.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

}  // namespace

std::uint8_t ClampByte(std::int32_t n) {
  if (n < 0) return 0;
  if (n > 255) return 255;
  return static_cast<std::uint8_t>(n);
}

TColor ParseColor(const std::string& text) {
  std::string_view rgb(text);
  if (!rgb.empty() && rgb.front() == '#') rgb.remove_prefix(1);
  rgb = rgb.substr(0, 6);
  // Pieces by position; one past the end is shorter or empty.
  const auto piece = [rgb](std::size_t from) {
    // substr raises std::out_of_range for a start past the end, so the start is tested first.
    // "ABC" gives the pieces "AB", "C" and an empty one.
    return from < rgb.size() ? rgb.substr(from, 2) : std::string_view{};
  };
  // The digits read as blue, green, red: the engine keeps red in the low byte.
  TColor value = 0;
  // "FF8000" is read as "00", "80", "FF" and gives 0x0080FF, with the red FF in the low byte.
  for (const std::string_view part : {piece(4), piece(2), piece(0)}) {
    for (const char c : part) {
      const int digit = HexDigitValue(c);
      if (digit < 0) return clNavy;
      value = value * 16 + static_cast<TColor>(digit);
    }
  }
  return value;
}

std::string RandomHexColor(RandomGenerator& generator) {
  std::string color(6, '0');
  for (char& c : color) c = kHexDigits[static_cast<std::size_t>(generator.Next(16))];
  return color;
}

RandomGenerator NewObjectRandomGenerator() {
  RandomGenerator generator;
  try {
    std::random_device device;
    const std::uint64_t high = device();
    // The first draw is widened to 64 bits before the shift, because shifting a 32-bit value by 32
    // is undefined.
    generator.SetSeed((high << 32) ^ device());
  } catch (const std::exception&) {
    // No entropy source: the clock mixed with a process-wide counter still
    // gives objects made at once different sequences.
    generator.Randomize();
  }
  return generator;
}

std::string CheckFontName(const std::string& name) {
  try {
    TFont scratch;
    scratch.SetName(name);
  } catch (const Exception&) {
    return "Arial";
  }
  return name;
}

int CheckFontSize(std::uint8_t size) {
  try {
    TFont scratch;
    scratch.SetSize(size);
  } catch (const Exception&) {
    return 12;
  }
  return size;
}

TFontStyles FontStyleFromCode(std::uint8_t code) {
  switch (code) {
    case 1: return {fsBold};
    case 2: return {fsItalic};
    case 3: return {fsUnderline};
    case 4: return {fsStrikeOut};
    default: return {};
  }
}

std::uint8_t NormalizeSeriesType(std::uint8_t kind) { return FindSeriesKind(kind) ? kind : kDefaultSeriesKind; }

// With largestCode 5 and defaultCode 2, an argument of 4 stays 4, while -3 (clamped to 0) and 300
// (clamped to 255) both give 2.
std::uint8_t CodeFromArgument(std::int32_t argument, std::uint8_t largestCode, std::uint8_t defaultCode) {
  const std::uint8_t code = ClampByte(argument);
  return code == 0 || code > largestCode ? defaultCode : code;
}

void ApplyFontSettings(TFont& font, std::int32_t size, const std::string& name, std::int32_t style,
                       const std::string& color) {
  // The cast keeps the low byte and does not clamp: 268 becomes size 12.
  font.SetSize(CheckFontSize(static_cast<std::uint8_t>(size)));
  // A font keeps its name when given an empty one.
  const std::string checkedName = CheckFontName(name);
  if (!checkedName.empty()) font.SetName(checkedName);
  font.SetStyle(FontStyleFromCode(static_cast<std::uint8_t>(style)));
  font.SetColor(ParseColor(color));
}

void ApplyPenSettings(TChartPen& pen, std::int32_t width, const std::string& color) {
  const std::uint8_t w = ClampByte(width);
  // A negative width is clamped to 0 and so hides the pen too. The colour and width are still set
  // on a hidden pen.
  if (w == 0) pen.SetVisible(false);
  pen.SetColor(ParseColor(color));
  pen.SetWidth(w);
}

}  // namespace plotvane
