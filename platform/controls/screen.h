#pragma once
// The display the class library would report. There is no screen here, so
// one fixed description stands for it: 1024 x 768 pixels at 96 pixels per
// inch, with square pixels: its physical size in millimetres is in exact
// proportion to its pixels, so the pixel aspect ratio is exactly 1.

namespace plotvane {

class TCanvas;

inline constexpr int ScreenWidthPixels = 1024;
inline constexpr int ScreenHeightPixels = 768;
inline constexpr int ScreenPixelsPerInch = 96;
// 4 mm for every 15 pixels (about 95.6 pixels per inch, the nearest exact
// proportion to the logical 96).
inline constexpr int ScreenWidthMM = 272;
inline constexpr int ScreenHeightMM = 204;
static_assert(static_cast<long long>(ScreenWidthPixels) * ScreenHeightMM ==
                  static_cast<long long>(ScreenHeightPixels) * ScreenWidthMM,
              "the screen's millimetres must be in proportion to its pixels");

// Device capabilities of a canvas: physical size in millimetres (the
// display's, as for any memory device).
int DeviceHorzSizeMM(const TCanvas* Canvas);
int DeviceVertSizeMM(const TCanvas* Canvas);

}  // namespace plotvane
