// Check boxes and radio buttons in the classic sunken look, drawn from a
// 13 x 13 design scaled to the requested rectangle.

#include "platform/gdi/frame_control.h"

#include <array>
#include <cmath>

namespace plotvane::platform::gdi {

namespace {

// DrawFrameControl checks the request, has CheckBoxDesign or RadioDesign build a grid of colour
// roles from the state bits, and fills one solid rectangle for each cell that has a role. The
// design functions decide only where a role goes; ColorOf turns it into a colour while painting.
// Nothing is kept between calls.
constexpr int kSize = 13;

// Colour roles of the design; None leaves the pixel as it is.
enum class Role { None, Shadow, DarkShadow, Light, Highlight, Face, Mark, Frame };

TColor ColorOf(Role role, unsigned state) {
  const bool mono = (state & FrameControlState::Mono) != 0;
  const bool inactive = (state & FrameControlState::Inactive) != 0;
  const bool pushed = (state & FrameControlState::Pushed) != 0;
  switch (role) {
    case Role::Shadow: return mono ? ColorToRGB(clWindowText) : ColorToRGB(clBtnShadow);
    case Role::DarkShadow: return mono ? ColorToRGB(clWindowText) : ColorToRGB(cl3DDkShadow);
    case Role::Light: return mono ? ColorToRGB(clWindow) : ColorToRGB(cl3DLight);
    case Role::Highlight: return mono ? ColorToRGB(clWindow) : ColorToRGB(clBtnHighlight);
    // Pushed and inactive both grey the face, but the mark greys only for inactive, so a pressed,
    // enabled control keeps its mark in the text colour.
    case Role::Face: return (inactive || pushed) ? ColorToRGB(clBtnFace) : ColorToRGB(clWindow);
    case Role::Mark: return inactive ? ColorToRGB(clGrayText) : ColorToRGB(clWindowText);
    case Role::Frame: return ColorToRGB(clBtnShadow);
    case Role::None: break;
  }
  return 0;
}

using Design = std::array<std::array<Role, kSize>, kSize>;

Design CheckBoxDesign(unsigned state) {
  Design d{};
  const bool flat = (state & (FrameControlState::Flat | FrameControlState::Mono)) != 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // In the sunken look the bottom and right edges are tested first in each ring, so they win
      // the shared corners: cell (12, 0) is Highlight and (11, 1) is Light.
      Role r = Role::Face;
      if (flat) {
        if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) r = Role::Frame;
      } else if (x == kSize - 1 || y == kSize - 1) {
        r = Role::Highlight;
      } else if (x == 0 || y == 0) {
        r = Role::Shadow;
      } else if (x == kSize - 2 || y == kSize - 2) {
        r = Role::Light;
      } else if (x == 1 || y == 1) {
        r = Role::DarkShadow;
      }
      d[y][x] = r;
    }
  }
  if (state & FrameControlState::Checked) {
    // The tick: seven columns, three pixels tall each.
    constexpr int tops[7] = {5, 6, 7, 6, 5, 4, 3};
    for (int i = 0; i < 7; ++i) {
      // For i = 2 this marks column 5, rows 7 to 9, the lowest point of the tick.
      for (int k = 0; k < 3; ++k) d[tops[i] + k][3 + i] = Role::Mark;
    }
  }
  return d;
}

Design RadioDesign(unsigned state) {
  Design d{};
  const bool flat = (state & (FrameControlState::Flat | FrameControlState::Mono)) != 0;
  const double c = kSize / 2.0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Measured from cell centres to the centre at 6.5: cell (6, 0) has r = 6 and falls in the
      // outer ring, while corner (0, 0) has r near 8.49 and stays None.
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double r = std::sqrt(dx * dx + dy * dy);
      const bool upperLeft = dx + dy < 0;
      Role role = Role::None;
      if (r <= 4.6) role = Role::Face;
      else if (r <= 5.6) role = flat ? Role::Face : (upperLeft ? Role::DarkShadow : Role::Light);
      else if (r <= 6.6) role = flat ? Role::Frame : (upperLeft ? Role::Shadow : Role::Highlight);
      if ((state & FrameControlState::Checked) && std::abs(dx) <= 2 && std::abs(dy) <= 2 &&
          !(std::abs(dx) > 1 && std::abs(dy) > 1)) {
        role = Role::Mark;
      }
      d[y][x] = role;
    }
  }
  return d;
}

}  // namespace

bool DrawFrameControl(DeviceContext& dc, const TRect& rect, FrameControlType type, unsigned state) {
  if (type != FrameControlType::Button) return false;
  // The low byte holds the kind, the flags sit above it: 0x0404 is a checked radio button.
  const unsigned kind = state & 0xFF;
  if (kind != FrameControlState::ButtonCheck && kind != FrameControlState::ButtonRadio) return false;
  const long long w = static_cast<long long>(rect.Right) - rect.Left;
  const long long h = static_cast<long long>(rect.Bottom) - rect.Top;
  // An empty rectangle counts as handled; false is kept for unknown controls.
  if (w <= 0 || h <= 0) return true;
  const Design design = kind == FrameControlState::ButtonCheck ? CheckBoxDesign(state) : RadioDesign(state);
  for (int y = 0; y < kSize; ++y) {
    // Each cell ends where the next begins, so scaling leaves no gaps: 20 pixels give cell 0 the
    // span 0 to 1 and cell 1 the span 1 to 3.
    const int y0 = static_cast<int>(rect.Top + y * h / kSize), y1 = static_cast<int>(rect.Top + (y + 1) * h / kSize);
    for (int x = 0; x < kSize; ++x) {
      if (design[y][x] == Role::None) continue;
      const int x0 = static_cast<int>(rect.Left + x * w / kSize);
      const int x1 = static_cast<int>(rect.Left + (x + 1) * w / kSize);
      dc.FillSolidRect(TRect{x0, y0, x1, y1}, ColorOf(design[y][x], state));
    }
  }
  return true;
}

}  // namespace plotvane::platform::gdi
