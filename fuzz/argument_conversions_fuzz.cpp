// Any text as a colour string and font name, and any integers as size,
// style and width, through the font and pen steps. Checks that a colour is
// either navy or a 24-bit value equal to the hexadecimal reading of "$00",
// blue, green and red, and that the steps store only bounded values.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "canvas/chart_pen.h"
#include "platform/base/strings.h"
#include "server/component/argument_conversions.h"

namespace {

std::int32_t TakeInt(const std::uint8_t*& data, std::size_t& size) {
  std::int32_t v = 0;
  if (size >= 4) {
    std::memcpy(&v, data, 4);
    data += 4;
    size -= 4;
  }
  return v;
}

// The colour as the literal reading of the pieces, for comparison.
plotvane::TColor ReferenceColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  const auto piece = [text](std::size_t from) {
    return from < text.size() ? std::string(text.substr(from, 2)) : std::string();
  };
  const std::string hex = "$00" + piece(4) + piece(2) + piece(0);
  for (std::size_t i = 1; i < hex.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return plotvane::clNavy;
  int value = 0;
  if (!plotvane::TryStrToInt(hex, value)) return plotvane::clNavy;
  return static_cast<plotvane::TColor>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plotvane;
  const std::int32_t fontSize = TakeInt(data, size);
  const std::int32_t style = TakeInt(data, size);
  const std::int32_t width = TakeInt(data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);

  const TColor color = ParseColor(text);
  if (color != ReferenceColor(text) || (color > 0xFFFFFF)) std::abort();

  TFont font;
  ApplyFontSettings(font, fontSize, text, style, text);
  if (font.Size() < 0 || font.Size() > 255 || font.Color() != color) std::abort();
  if (!text.empty() && font.Name() != text) std::abort();

  TChartPen pen;
  ApplyPenSettings(pen, width, text);
  if (pen.Width() < 0 || pen.Width() > 255 || pen.Visible() != (pen.Width() > 0)) std::abort();
  return 0;
}
