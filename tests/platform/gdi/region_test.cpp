// Clip regions: which pixels the shapes hold and how regions combine.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/region.h"

namespace plotvane::platform::gdi {
namespace {

long long Area(const Region& r) {
  long long a = 0;
  for (const TRect& t : r.Rects()) a += static_cast<long long>(t.Width()) * t.Height();
  return a;
}

TEST(Region, RectangleExcludesRightAndBottomAndNormalises) {
  const Region r = Region::FromRect(TRect{10, 5, 0, 0});
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_TRUE(r.Contains(9, 4));
  EXPECT_FALSE(r.Contains(10, 4));
  EXPECT_FALSE(r.Contains(9, 5));
  EXPECT_EQ(r.Bounds(), (TRect{0, 0, 10, 5}));
  EXPECT_TRUE(Region::FromRect(TRect{3, 3, 3, 9}).Empty());
}

TEST(Region, EllipseStaysInsideItsBoxAndIsSymmetric) {
  const Region e = Region::FromEllipse(TRect{0, 0, 20, 10});
  EXPECT_EQ(e.Bounds(), (TRect{0, 0, 20, 10}));
  EXPECT_TRUE(e.Contains(10, 5));
  EXPECT_FALSE(e.Contains(0, 0));
  EXPECT_FALSE(e.Contains(19, 9));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(e.Contains(x, y), e.Contains(19 - x, 9 - y)) << x << "," << y;
}

TEST(Region, PolygonFillRules) {
  // A star drawn in one stroke: its centre is outside by the alternate
  // rule and inside by the winding rule.
  const TPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
  const Region alt = Region::FromPolygon(star, 5, PolyFillMode::Alternate);
  const Region wind = Region::FromPolygon(star, 5, PolyFillMode::Winding);
  EXPECT_FALSE(alt.Contains(50, 50));
  EXPECT_TRUE(wind.Contains(50, 50));
  EXPECT_TRUE(alt.Contains(50, 10));
  // An axis-aligned square covers exactly its pixels.
  const TPoint square[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
  EXPECT_EQ(Region::FromPolygon(square, 4), Region::FromRect(TRect{2, 2, 6, 6}));
  EXPECT_TRUE(Region::FromPolygon(square, 2).Empty());
  EXPECT_TRUE(Region::FromPolygon(nullptr, 0).Empty());
}

// A polygon rasterised inside a window holds the pixels of the whole
// polygon that the window holds, and nothing else: polygons far beyond the
// window (the hull of a deep 3D box, coordinates past the raster limit),
// windows inside, across, outside, reversed and empty, both fill rules.
TEST(Region, PolygonInsideAWindowIsThePolygonAndTheWindow) {
  const std::vector<std::vector<TPoint>> polygons = {
      {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}},
      {{34039, 90}, {39, 34090}, {38, 34090}, {38, 34088}, {34038, 88}, {34039, 88}},
      {{-200000, -5}, {300000, 40}, {7, 900000}},
      {{10, 10}, {60, 12}, {30, 30}, {62, 58}, {8, 50}, {25, 31}},
  };
  const TRect windows[] = {{0, 0, 100, 100}, {20, 15, 64, 47}, {-30, 40, 45, 200}, {500, 500, 600, 600},
                           {64, 47, 20, 15}, {10, 10, 10, 60}, {0, 0, 640, 480}};
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    for (const TRect& w : windows) {
      for (PolyFillMode mode : {PolyFillMode::Alternate, PolyFillMode::Winding}) {
        const std::vector<TPoint>& poly = polygons[p];
        const Region whole = Region::FromPolygon(poly.data(), poly.size(), mode);
        const Region expected = Region::Combine(whole, Region::FromRect(w), RegionCombine::And);
        EXPECT_EQ(Region::FromPolygon(poly.data(), poly.size(), mode, w), expected)
            << "polygon " << p << " window " << w.Left << "," << w.Top << "," << w.Right << "," << w.Bottom;
      }
    }
  }
}

TEST(Region, CombineOperations) {
  const Region a = Region::FromRect(TRect{0, 0, 10, 10});
  const Region b = Region::FromRect(TRect{5, 5, 15, 15});
  struct Case {
    RegionCombine op;
    long long area;
    bool at2, at7, at12;
  } cases[] = {
      {RegionCombine::And, 25, false, true, false},
      {RegionCombine::Or, 175, true, true, true},
      {RegionCombine::Xor, 150, true, false, true},
      {RegionCombine::Diff, 75, true, false, false},
      {RegionCombine::Copy, 100, true, true, false},
  };
  for (const Case& c : cases) {
    const Region r = Region::Combine(a, b, c.op);
    EXPECT_EQ(Area(r), c.area) << static_cast<int>(c.op);
    EXPECT_EQ(r.Contains(2, 2), c.at2) << static_cast<int>(c.op);
    EXPECT_EQ(r.Contains(7, 7), c.at7) << static_cast<int>(c.op);
    EXPECT_EQ(r.Contains(12, 12), c.at12) << static_cast<int>(c.op);
  }
  // Xor with itself is empty; neighbours merge into one band.
  EXPECT_TRUE(Region::Combine(a, a, RegionCombine::Xor).Empty());
  const Region merged = Region::Combine(Region::FromRect(TRect{0, 0, 5, 5}), Region::FromRect(TRect{5, 0, 10, 5}),
                                        RegionCombine::Or);
  EXPECT_EQ(merged, Region::FromRect(TRect{0, 0, 10, 5}));
}

TEST(Region, HugeShapesStayCheap) {
  const int big = 0x3FFFFFF;
  const Region r = Region::FromRect(TRect{-big, -big, big, big});
  EXPECT_TRUE(r.Contains(0, 0));
  const Region e = Region::FromEllipse(TRect{-big, -big, big, big});
  EXPECT_TRUE(e.Contains(0, 0));
  EXPECT_LE(e.Bands().size(), static_cast<std::size_t>(2 * Region::RasterLimit));
  Region moved = Region::FromRect(TRect{0, 0, 4, 4});
  moved.Offset(10, -2);
  EXPECT_EQ(moved.Bounds(), (TRect{10, -2, 14, 2}));
}

}  // namespace
}  // namespace plotvane::platform::gdi
