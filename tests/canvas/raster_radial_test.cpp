// The raster canvas paints radial gradients in one pass over the pixels;
// the picture stays that of the rings drawn as filled ellipses, smallest
// last, within a small tolerance.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "canvas/DezCanvas.h"
#include "tests/canvas/raster_fixture.h"
#include "tests/support/picture_compare.h"

namespace plotvane {
namespace {

using rastertest::BasicRasterChart;
using rastertest::RasterChart;

// The same canvas drawing every ring as a device ellipse.
struct EllipseRingsCanvas : TDezCanvas3D {
  bool FillRadialRings(const TRect&, double, double, double, std::span<const TColor>, TColor) override {
    return false;
  }
};

TEST(RasterRadial, OnePassMatchesTheEllipseRings) {
  struct Case {
    const char* name;
    TRect rect;
    int radialX, radialY, balance;
    bool ellipseClip;
    int channelTolerance;
    long long differing;
  } cases[] = {
      {"wide", {0, 0, 400, 300}, 0, 0, 50, false, 3, 0},
      {"odd", {13, 7, 92, 60}, 0, 0, 50, false, 3, 0},
      {"offset", {20, 10, 220, 170}, 30, -20, 50, false, 3, 0},
      {"balance", {0, 0, 300, 200}, 0, 0, 80, false, 3, 0},
      {"shadow", {40, 30, 240, 190}, 0, 0, 50, true, 3, 0},
      {"beyond", {-100, -50, 500, 400}, 0, 0, 50, false, 3, 0},
      // The smoothed edges of the tiniest and flattest ellipses are only
      // estimated.
      {"small", {5, 5, 15, 12}, 0, 0, 50, false, 3, 10},
      {"thin", {10, 10, 300, 13}, 0, 0, 50, false, 20, 0},
  };
  for (const Case& c : cases) {
    RasterChart fast;
    BasicRasterChart<EllipseRingsCanvas> rings;
    fast.Begin(400, 300, false);
    rings.Begin(400, 300, false);
    TCustomDezGradient gradient;
    gradient.SetStartColor(clYellow);
    gradient.SetEndColor(clNavy);
    gradient.SetRadialX(c.radialX);
    gradient.SetRadialY(c.radialY);
    gradient.SetBalance(c.balance);
    for (TDezCanvas3D* canvas : {static_cast<TDezCanvas3D*>(&fast.canvas), static_cast<TDezCanvas3D*>(&rings.canvas)}) {
      if (c.ellipseClip) canvas->ClipToEllipse(c.rect, false);
      gradient.DrawRadial(*canvas, c.rect);
      if (c.ellipseClip) canvas->RemoveClip();
    }
    EXPECT_TRUE(testing::PicturesMatch(std::string("radial_") + c.name, rings.Pixels(), fast.Pixels(),
                                       c.channelTolerance, c.differing))
        << c.name;
  }
}

}  // namespace
}  // namespace plotvane
