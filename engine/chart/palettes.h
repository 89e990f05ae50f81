#pragma once
// Colour palettes: the ten palette names and the nine built-in palettes,
// which replace a chart's palette colours by number.
//
//   TColorPalettes::ApplyPalette(chart, 4);   // "Solid": 8 colours
//   TColorPalettes::ApplyPalette(chart, 0);   // back to the default table

#include <array>
#include <span>

#include "platform/base/string_list.h"
#include "platform/base/types.h"

namespace plotvane {

class TCustomAxisPanel;

// How many palettes have a name (0 to 9); palette 0 is the default colour
// table and has no table of its own.
inline constexpr int PaletteCount = 10;

// The list of palette names, index = palette number. The palette
// operations use nothing of the list itself.
class TColorPalettes : public TStringList {
 public:
  // Numbers 1 to 9 give the chart that palette; 0 and any other number
  // empty the chart's palette, so that the default colour table applies.
  // Then ColorPaletteIndex = Number and the chart is repainted.
  static void ApplyPalette(TCustomAxisPanel& Chart, int Number);
  // The chart's palette becomes a copy of Colors (none: empty); then every
  // series with the default colour takes a free palette colour.
  static void SetChartPalette(TCustomAxisPanel& Chart, std::span<const TColor> Colors);
};

// The colours of built-in palette Number (1 to 9); empty for any other.
std::span<const TColor> BuiltInPalette(int Number);

// The palette names; null before the chart unit starts and after it shuts
// down. Filled before it is published and never changed afterwards.
const TColorPalettes* PaletteNames();

namespace detail {
void CreatePaletteNames();
void FreePaletteNames();
}  // namespace detail

}  // namespace plotvane
