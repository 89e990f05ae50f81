#pragma once
// Frame controls of the platform (check boxes and radio buttons), drawn by
// our own code so that they look the same everywhere.

#include "platform/base/types.h"
#include "platform/gdi/device_context.h"

namespace plotvane::platform::gdi {

// Frame controls drawn by our own code (check boxes and radio buttons).
enum class FrameControlType { Button = 4 };
namespace FrameControlState {
inline constexpr unsigned ButtonCheck = 0x0000;
inline constexpr unsigned ButtonRadio = 0x0004;
inline constexpr unsigned Checked = 0x0400;
inline constexpr unsigned Pushed = 0x0200;
inline constexpr unsigned Inactive = 0x0100;
inline constexpr unsigned Flat = 0x4000;
inline constexpr unsigned Mono = 0x8000;
}  // namespace FrameControlState

// Draws a check box (ButtonCheck) or radio button (ButtonRadio), checked
// or not, filling rect. Returns false for an unknown type or state.
bool DrawFrameControl(DeviceContext& dc, const TRect& rect, FrameControlType type, unsigned state);

}  // namespace plotvane::platform::gdi
