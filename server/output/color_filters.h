#pragma once
// The colour filters of the render step and the conversions between RGB
// and hue-saturation-lightness they work through. The filters run over a
// 24-bit bitmap in place, every pixel of every row, and allocate nothing
// per pixel.

#include <cstdint>

namespace plotvane {

class TBitmap;

// Ranges of the filter settings; 0 means off.
inline constexpr int HueShiftMin = -180;
inline constexpr int HueShiftMax = 180;
inline constexpr int SaturationShiftMin = -100;
inline constexpr int SaturationShiftMax = 100;
inline constexpr int BrightnessShiftMin = -100;
inline constexpr int BrightnessShiftMax = 100;

// A setting limited to its range (below the least gives the least, above
// the most gives the most).
int LimitHueShift(int value);
int LimitSaturationShift(int value);
int LimitBrightnessShift(int value);

// Hue in degrees, saturation and lightness in percent.
struct THsl {
  int H = 0;
  int S = 0;
  int L = 0;
  friend bool operator==(const THsl&, const THsl&) = default;
};

struct TRgbTriple {
  int R = 0;
  int G = 0;
  int B = 0;
  friend bool operator==(const TRgbTriple&, const TRgbTriple&) = default;
};

// Channels 0..255 (beyond: the nearest end) to H 0..360 (360 can come out, for example for 255, 0,
// 1), S and L 0..100, each rounded to nearest with halves to even.
THsl RgbToHsl(int R, int G, int B);
// H 0..359, S and L 0..100, through the hue ramp (255/60 per degree), the
// saturation towards mid-grey 128 and the lightness towards black or
// white. Anything outside those ranges gives black.
TRgbTriple HslToRgb(int H, int S, int L);

// The hue wheel's wrap: 360 or more loses 359, below 0 gains 359.
inline constexpr int WrapHue(int h) { return h >= 360 ? h - 359 : h < 0 ? h + 359 : h; }

// The filters. Hue: H + amount, wrapped. Saturation and brightness: S or L
// + amount, limited to 0..99; a pixel whose hue came out as 360 is brought
// back by the hue wheel's wrap. Grey: (B x 28 + G x 151 + R x 77) >> 8 in
// every channel.
void ShiftHue(TBitmap& bitmap, int amount);
void ShiftSaturation(TBitmap& bitmap, int amount);
void ShiftBrightness(TBitmap& bitmap, int amount);
void MakeGray(TBitmap& bitmap);

// The render step's filters, in order: hue, saturation, brightness, each
// when its value lies in its range and is not 0, then grey when asked.
void ApplyColorFilters(TBitmap& bitmap, int hue, int saturation, int brightness, bool gray);

}  // namespace plotvane
