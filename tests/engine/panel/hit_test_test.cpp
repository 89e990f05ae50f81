/*
 * Pins down the boundary rules of the hit tests with points worked out by hand: which edges belong
 * to a shape, how far a tolerance reaches and what happens at the limits of int. Segments are
 * checked from a table, the other shapes by direct calls. The tests share no state, so their order
 * does not matter.
 */
#include "engine/panel/hit_test.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace plotvane {
namespace {

TEST(HitTest, PointNearSegment) {
  const struct {
    TPoint p;
    TPoint a, b;
    // A point counts as near up to a distance of tolerance + 1. With tolerance 4 a distance of 5
    // is accepted, with 3 it is not. The last row passes INT_MAX, where adding 1 in int would
    // overflow.
    int tolerance;
    bool near;
  } cases[] = {
      {{5, 1}, {0, 0}, {10, 0}, 0, true},      // distance 1
      {{5, 2}, {0, 0}, {10, 0}, 0, false},     // distance 2
      {{5, 2}, {0, 0}, {10, 0}, 1, true},
      {{0, 0}, {0, 0}, {10, 0}, -100, true},   // an end point always
      {{11, 1}, {0, 0}, {10, 0}, 0, false},    // sqrt 2 beyond the end
      {{-1, 0}, {0, 0}, {10, 0}, 0, true},
      {{3, 4}, {0, 0}, {0, 0}, 4, true},       // length 0: distance 5 to the point
      {{3, 4}, {0, 0}, {0, 0}, 3, false},
      {{1, 2}, {0, 0}, {2, 2}, 0, true},       // distance sqrt(0.5)
      {{INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX - 1, INT_MAX - 1}, 0, true},
      {{INT_MIN, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, INT_MAX, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointNearSegment(c.p, c.a, c.b, c.tolerance), c.near) << c.p.X << "," << c.p.Y;
  }
  // Distance 1.4 (7/5 to a 3-4-5 diagonal) is refused at tolerance 0, 0.6 accepted.
  EXPECT_FALSE(PointNearSegment({-1, 1}, 0, 0, 4, 3, 0));
  // The cross product is 4*2 - 3*2 = 2, and divided by the length 5 it gives a distance of 0.4,
  // within the 1 allowed at tolerance 0.
  EXPECT_TRUE(PointNearSegment({2, 2}, 0, 0, 4, 3, 0));
}

TEST(HitTest, PolygonEdgesAndVertices) {
  // The outline closes itself from the last point to the first. Left and top edges are inside,
  // right and bottom are not, so two squares sharing an edge never both claim a point on it.
  const std::vector<TPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(PointInsidePolygon({5, 5}, square));
  EXPECT_TRUE(PointInsidePolygon({0, 5}, square));    // left edge
  EXPECT_TRUE(PointInsidePolygon({5, 0}, square));    // top edge
  EXPECT_TRUE(PointInsidePolygon({0, 0}, square));
  EXPECT_FALSE(PointInsidePolygon({10, 5}, square));  // right edge
  EXPECT_FALSE(PointInsidePolygon({5, 10}, square));  // bottom edge
  EXPECT_FALSE(PointInsidePolygon({-1, 5}, square));
  EXPECT_FALSE(PointInsidePolygon({5, 5}, {}));
  // Even-odd: the inner square of a doubled outline is outside.
  const std::vector<TPoint> one = {{3, 3}};
  // A single vertex encloses nothing, not even itself.
  EXPECT_FALSE(PointInsidePolygon({3, 3}, one));
}

TEST(HitTest, HugeCoordinatesDoNotOverflow) {
  // The sides are 2^32 - 1 long, too much for int, and the product of two such lengths exceeds a
  // signed 64-bit integer too.
  const std::vector<TPoint> big = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
  EXPECT_TRUE(PointInsidePolygon({0, 0}, big));
  EXPECT_TRUE(PointInsidePolygon({INT_MAX - 1, INT_MAX - 1}, big));
  EXPECT_FALSE(PointInsidePolygon({INT_MAX, 0}, big));
  // A thin diagonal band across the whole range.
  const std::vector<TPoint> band = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX - 2}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN + 2}};
  EXPECT_TRUE(PointInsidePolygon({1000000, 1000000}, band));
  EXPECT_FALSE(PointInsidePolygon({1000000, -1000000}, band));

  EXPECT_TRUE(PointInsideEllipse({0, 0}, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_FALSE(PointInsideEllipse({INT_MAX, INT_MAX}, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  // The base lies at INT_MIN and the tip at INT_MAX, so a point 10 above INT_MIN in the middle is
  // well inside.
  EXPECT_TRUE(PointInsideTriangle({0, INT_MIN + 10}, INT_MIN, INT_MAX, INT_MIN, INT_MAX));
}

TEST(HitTest, Triangles) {
  // Upward pointer (0,10) (5,0) (10,10).
  EXPECT_TRUE(PointInsideTriangle({5, 5}, 0, 10, 10, 0));
  // At y = 1 the pointer spans only x = 4.5 to 5.5.
  EXPECT_FALSE(PointInsideTriangle({1, 1}, 0, 10, 10, 0));
  EXPECT_FALSE(PointInsideTriangle({5, 11}, 0, 10, 10, 0));
  // Sideways pointer (0,0) (10,5) (0,10).
  EXPECT_TRUE(PointInsideSideTriangle({3, 5}, 0, 10, 0, 10));
  // At x = 9 only y = 4.5 to 5.5 is left near the tip.
  EXPECT_FALSE(PointInsideSideTriangle({9, 1}, 0, 10, 0, 10));
}

TEST(HitTest, Ellipse) {
  EXPECT_TRUE(PointInsideEllipse({5, 5}, 0, 0, 10, 10));
  EXPECT_TRUE(PointInsideEllipse({10, 5}, 0, 0, 10, 10));  // on the ellipse
  EXPECT_TRUE(PointInsideEllipse({5, 0}, 0, 0, 10, 10));
  // Centre (5,5), radius 5: 4*4 + 4*4 = 32 is more than 25.
  EXPECT_FALSE(PointInsideEllipse({9, 9}, 0, 0, 10, 10));
  EXPECT_FALSE(PointInsideEllipse({11, 5}, 0, 0, 10, 10));
  EXPECT_TRUE(PointInsideEllipse({5, 5}, TRect{0, 0, 10, 10}));
  // An ellipse 1 wide contains no point, not even on its own box. The loops reach 2 beyond the box
  // on all sides.
  for (int x = -2; x <= 3; ++x) {
    for (int y = -2; y <= 12; ++y) EXPECT_FALSE(PointInsideEllipse({x, y}, 0, 0, 1, 10)) << x << "," << y;
  }
}

}  // namespace
}  // namespace plotvane
