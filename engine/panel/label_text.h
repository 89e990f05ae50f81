#pragma once
// Measuring label texts that break into lines at LabelLineBreak.

#include <string_view>

#include "canvas/DezCanvas.h"

namespace plotvane {

// The pieces between line breaks, a final empty piece not counted (empty
// text: 0; "A" + break: 1; "A" + break + "B": 2).
int CountLabelLines(std::string_view Text);

// The widest piece with the canvas's current font; LineCount as
// CountLabelLines (an empty text gives 0 and 0).
int MultiLineTextWidth(TDezCanvas& Canvas, std::string_view Text, int& LineCount);

}  // namespace plotvane
