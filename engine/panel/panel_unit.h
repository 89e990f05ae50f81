#pragma once
// Start-up and shut-down of the panel unit. Counted: the first start-up
// fills the default colour table (ResetDefaultColors) and registers the hand
// cursor; the shut-down that matches it empties the table and removes the
// cursor. Runs after the message table's start-up and before the canvas'.

#include "platform/base/cursors.h"

namespace plotvane {

// The hand cursor of the panel, registered with the cursor list at start-up.
inline constexpr TCursor crDezHand = 2020;
inline constexpr const char* DezHandCursorResource = "DEZ_CURSOR_HAND";

void DezProcsInitialize();
void DezProcsFinalize();

}  // namespace plotvane
