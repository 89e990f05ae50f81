#pragma once
// The legend's check glyph: a 13 x 13 check box or radio button drawn with
// the platform's frame-control drawing on the canvas' device.

#include "platform/base/types.h"

namespace plotvane {

class TDezCanvas;

// Draws the glyph with its top-left at X, Y, marked when Checked; a check
// box when IsCheckBox, else a radio button. BackColor is not used. A
// canvas without a device draws nothing.
void DrawCheckGlyph(int X, int Y, TDezCanvas& Canvas, bool Checked, TColor BackColor, bool IsCheckBox);

}  // namespace plotvane
