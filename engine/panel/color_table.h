#pragma once
// The default colour table: the colours series take, in order, when the
// chart has no palette of its own. Process-wide; filled by the panel unit's
// start-up. Reads and the rare replacements are guarded, so charts on
// several threads may read it at any time.

#include <array>
#include <span>
#include <vector>

#include "platform/base/types.h"

namespace plotvane {

// red, green, yellow, blue, white, gray, fuchsia, teal, navy, maroon, lime,
// olive, purple, silver, aqua, black, money green, sky blue, cream, medium gray
inline constexpr std::array<TColor, 20> BuiltInDefaultColors = {
    0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x808080, 0xFF00FF, 0x808000, 0x800000, 0x000080,
    0x00FF00, 0x008080, 0x800080, 0xC0C0C0, 0xFFFF00, 0x000000, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0};

// The colour at index modulo the table's length (a negative index counts
// like its distance from 0 modulo the length). While the table is empty,
// before start-up or after shut-down, the built-in colours answer.
TColor DefaultColorAt(int index);

// Fills the table with the 20 built-in colours.
void ResetDefaultColors();
// Replaces the table with a copy of colors; an empty array restores the
// built-in colours, so the table is never left empty by this call.
void SetDefaultColors(std::span<const TColor> colors);
// A copy of the current table.
std::vector<TColor> DefaultColorTable();
// Empties the table (the panel unit's shut-down).
void ClearDefaultColors();

}  // namespace plotvane
