#pragma once
// A small white bitmap with its canvas, and pixel probes for the device
// tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/device_context.h"

namespace plotvane::platform::gdi {

class DeviceTest : public ::testing::Test {
 protected:
  explicit DeviceTest(int w = 40, int h = 30) : bitmap(w, h) { bitmap.Fill(clWhite); }

  DeviceContext& Dc() { return bitmap.Canvas().Handle(); }
  TCanvas& Canvas() { return bitmap.Canvas(); }

  // A cosmetic or geometric pen selected directly.
  void UsePen(PenLineStyle style, int width = 1, bool geometric = false, PenEndCap cap = PenEndCap::Round,
              TColor color = clBlack) {
    ExtPen p;
    p.Style = style;
    p.Width = width;
    p.Geometric = geometric;
    p.EndCap = cap;
    p.Join = PenJoin::Miter;
    p.Color = color;
    Dc().SelectPen(p);
  }
  void UseBrush(BrushKind kind, TColor color = clRed, HatchStyle hatch = HatchStyle::Horizontal) {
    LogBrush b;
    b.Kind = kind;
    b.Color = color;
    b.Hatch = hatch;
    Dc().SelectBrush(b);
  }

  TColor At(int x, int y) const { return bitmap.Pixel(x, y); }
  // Darkest channel: 255 untouched white, 0 full ink.
  int Ink(int x, int y) const {
    const TColor c = bitmap.Pixel(x, y);
    return std::min({static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)});
  }
  bool Inked(int x, int y) const { return Ink(x, y) < 128; }
  bool Untouched(int x, int y) const { return At(x, y) == clWhite; }

  TBitmap bitmap;
};

// One expected colour at one pixel.
struct Probe {
  int x, y;
  TColor color;
};

inline void ExpectProbes(const TBitmap& b, std::initializer_list<Probe> probes, const std::string& what) {
  for (const Probe& p : probes) EXPECT_EQ(b.Pixel(p.x, p.y), p.color) << what << " at " << p.x << "," << p.y;
}

}  // namespace plotvane::platform::gdi
