#pragma once
// The display the class library would report. There is no screen here, so
// one fixed description stands for it: 1024 x 768 pixels at 96 pixels per
// inch, with square pixels.

namespace plotvane {

class TCanvas;

inline constexpr int ScreenWidthPixels = 1024;
inline constexpr int ScreenHeightPixels = 768;
inline constexpr int ScreenPixelsPerInch = 96;

// Device capabilities of a canvas: physical size in millimetres (the
// display's, as for any memory device), rounded to whole millimetres.
int DeviceHorzSizeMM(const TCanvas* Canvas);
int DeviceVertSizeMM(const TCanvas* Canvas);

}  // namespace plotvane
