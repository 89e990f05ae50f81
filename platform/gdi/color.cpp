// The device draws in plain RGB: system colours resolve through the class
// library's fixed palette, and other values lose their high byte.

#include "platform/base/color_text.h"
#include "platform/gdi/device_types.h"

namespace plotvane::platform::gdi {

TColor ColorToRGB(TColor color) { return plotvane::ColorToRGB(color) & 0x00FFFFFFu; }

}  // namespace plotvane::platform::gdi
