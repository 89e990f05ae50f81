// The legend's check glyph.

#include "engine/panel/check_glyph.h"

#include "canvas/canvas_contract.h"
#include "platform/gdi/frame_control.h"

namespace plotvane {

void DrawCheckGlyph(int X, int Y, TDezCanvas& Canvas, bool Checked, TColor BackColor, bool IsCheckBox) {
  (void)BackColor;
  platform::gdi::DeviceContext* dc = Canvas.GetHandle();
  if (dc == nullptr) return;
  namespace fc = platform::gdi::FrameControlState;
  // Button kind and check mark share one state word, so a checked radio button is ButtonRadio
  // combined with Checked in a single call.
  unsigned state = IsCheckBox ? fc::ButtonCheck : fc::ButtonRadio;
  if (Checked) state |= fc::Checked;
  constexpr int kSize = 13;
  // A glyph at 10, 20 gets the rectangle 10, 20, 23, 33.
  platform::gdi::DrawFrameControl(*dc, TRect{X, Y, X + kSize, Y + kSize}, platform::gdi::FrameControlType::Button,
                                  state);
}

}  // namespace plotvane
