// The HSL conversions and the colour filters.

#include "server/output/color_filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/bitmap.h"

namespace plotvane {

namespace {

// Nearest integer, halves to even. Adding and taking away 1.5 x 2^52 leaves
// exactly that in double arithmetic for |x| < 2^51 (the values here stay
// within +-1000), without the library call of nearbyint.
inline int Rnd(double x) {
  constexpr double kShift = 6755399441055744.0;
  const double shifted = x + kShift;
  return static_cast<int>(shifted - kShift);
}

// Hue ramp: 255 over 60 degrees.
constexpr double kHueRampStep = 4.25;

// The divisions by constants, done once: each entry is the very quotient
// the conversion would compute (constant evaluation rounds as the machine
// does), so the results stay the same, only without the divisions.
constexpr std::array<double, 256> kChannel = [] {
  std::array<double, 256> t{};
  for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = i / 255.0;
  return t;
}();
constexpr std::array<double, 101> kSaturationFactor = [] {  // |S - 100| / 100
  std::array<double, 101> t{};
  for (int s = 0; s <= 100; ++s) t[static_cast<std::size_t>(s)] = (100 - s) / 100.0;
  return t;
}();
constexpr std::array<double, 101> kLightnessFactor = [] {  // (L - 50) / 50
  std::array<double, 101> t{};
  for (int l = 0; l <= 100; ++l) t[static_cast<std::size_t>(l)] = (l - 50) / 50.0;
  return t;
}();

// Grey weights; they add up to 256.
constexpr unsigned kGreyBlue = 28;
constexpr unsigned kGreyGreen = 151;
constexpr unsigned kGreyRed = 77;
static_assert(kGreyBlue + kGreyGreen + kGreyRed == 256);

// Runs change (THsl& -> void) over every pixel through RgbToHsl and
// HslToRgb. Charts are mostly flat areas and a few gradients, so results
// are remembered: the last pixel's, and a small table by colour. The
// conversion is a pure function, so this changes no result.
template <typename Change>
void FilterPixels(TBitmap& bitmap, Change change) {
  constexpr std::size_t kSlots = 4096;
  constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // no 24-bit colour has it
  std::array<std::uint32_t, kSlots> keys;
  std::array<TBitmapPixel, kSlots> results;
  keys.fill(kEmpty);
  std::uint32_t lastKey = kEmpty;
  TBitmapPixel lastResult{};
  const int width = bitmap.Width();
  for (int y = 0; y < bitmap.Height(); ++y) {
    TBitmapPixel* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      TBitmapPixel& p = row[x];
      const std::uint32_t key = (static_cast<std::uint32_t>(p.R) << 16) | (static_cast<std::uint32_t>(p.G) << 8) | p.B;
      if (key != lastKey) {
        const std::size_t slot = (key * 2654435761u) >> 20;
        if (keys[slot] != key) {
          THsl hsl = RgbToHsl(p.R, p.G, p.B);
          change(hsl);
          const TRgbTriple rgb = HslToRgb(hsl.H, hsl.S, hsl.L);
          keys[slot] = key;
          results[slot] = TBitmapPixel{static_cast<std::uint8_t>(rgb.B), static_cast<std::uint8_t>(rgb.G),
                                       static_cast<std::uint8_t>(rgb.R), 0};
        }
        lastKey = key;
        lastResult = results[slot];
      }
      p.B = lastResult.B;
      p.G = lastResult.G;
      p.R = lastResult.R;
    }
  }
}

}  // namespace

int LimitHueShift(int value) { return std::clamp(value, HueShiftMin, HueShiftMax); }
int LimitSaturationShift(int value) { return std::clamp(value, SaturationShiftMin, SaturationShiftMax); }
int LimitBrightnessShift(int value) { return std::clamp(value, BrightnessShiftMin, BrightnessShiftMax); }

THsl RgbToHsl(int R, int G, int B) {
  // Channels beyond 0..255 count as the nearest end.
  const double r = kChannel[static_cast<std::size_t>(std::clamp(R, 0, 255))],
               g = kChannel[static_cast<std::size_t>(std::clamp(G, 0, 255))],
               b = kChannel[static_cast<std::size_t>(std::clamp(B, 0, 255))];
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  double h = 0, s = 0;
  if (mx != mn) {
    const double d = mx - mn;
    s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (r == mx) {
      h = (g - b) / d;
    } else if (g == mx) {
      h = (b - r) / d + 2;
    } else {
      h = (r - g) / d + 4;
    }
    h = h / 6;
    if (h < 0) h = h + 1;
  }
  return THsl{Rnd(h * 360), Rnd(s * 100), Rnd(l * 100)};
}

TRgbTriple HslToRgb(int H, int S, int L) {
  if (H < 0 || H > 359 || S < 0 || S > 100 || L < 0 || L > 100) return TRgbTriple{0, 0, 0};
  int c[3];  // red, green, blue
  if (H <= 60) {
    c[0] = 255, c[1] = Rnd(H * kHueRampStep), c[2] = 0;
  } else if (H <= 120) {
    c[0] = Rnd(255 - (H - 60) * kHueRampStep), c[1] = 255, c[2] = 0;
  } else if (H <= 180) {
    c[0] = 0, c[1] = 255, c[2] = Rnd((H - 120) * kHueRampStep);
  } else if (H <= 240) {
    c[0] = 0, c[1] = Rnd(255 - (H - 180) * kHueRampStep), c[2] = 255;
  } else if (H <= 300) {
    c[0] = Rnd((H - 240) * kHueRampStep), c[1] = 0, c[2] = 255;
  } else {
    c[0] = 255, c[1] = 0, c[2] = Rnd(255 - (H - 300) * kHueRampStep);
  }
  const double d = kSaturationFactor[static_cast<std::size_t>(S)];
  for (int& x : c) x = Rnd(x - (x - 128) * d);
  const double e = kLightnessFactor[static_cast<std::size_t>(L)];
  if (e > 0) {
    for (int& x : c) x = Rnd(x + (255 - x) * e);
  } else if (e < 0) {
    for (int& x : c) x = Rnd(x + x * e);
  }
  return TRgbTriple{c[0], c[1], c[2]};
}

void ShiftHue(TBitmap& bitmap, int amount) {
  FilterPixels(bitmap, [amount](THsl& hsl) { hsl.H = WrapHue(hsl.H + amount); });
}

void ShiftSaturation(TBitmap& bitmap, int amount) {
  FilterPixels(bitmap, [amount](THsl& hsl) {
    hsl.H = WrapHue(hsl.H);
    hsl.S = std::clamp(hsl.S + amount, 0, 99);
  });
}

void ShiftBrightness(TBitmap& bitmap, int amount) {
  FilterPixels(bitmap, [amount](THsl& hsl) {
    hsl.H = WrapHue(hsl.H);
    hsl.L = std::clamp(hsl.L + amount, 0, 99);
  });
}

void MakeGray(TBitmap& bitmap) {
  const int width = bitmap.Width();
  for (int y = 0; y < bitmap.Height(); ++y) {
    TBitmapPixel* row = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const TBitmapPixel p = row[x];
      const auto v = static_cast<std::uint8_t>((p.B * kGreyBlue + p.G * kGreyGreen + p.R * kGreyRed) >> 8);
      row[x] = TBitmapPixel{v, v, v, p.Unused};
    }
  }
}

void ApplyColorFilters(TBitmap& bitmap, int hue, int saturation, int brightness, bool gray) {
  if (hue >= HueShiftMin && hue <= HueShiftMax && hue != 0) ShiftHue(bitmap, hue);
  if (saturation >= SaturationShiftMin && saturation <= SaturationShiftMax && saturation != 0) {
    ShiftSaturation(bitmap, saturation);
  }
  if (brightness >= BrightnessShiftMin && brightness <= BrightnessShiftMax && brightness != 0) {
    ShiftBrightness(bitmap, brightness);
  }
  if (gray) MakeGray(bitmap);
}

}  // namespace plotvane
