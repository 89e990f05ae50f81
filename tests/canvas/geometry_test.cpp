#include "canvas/geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace plotvane {
namespace {

TEST(Geometry, NormalizeRectSwapsReversedSides) {
  struct Case {
    TRect in, out;
  } cases[] = {
      {{10, 20, 0, 5}, {0, 5, 10, 20}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}},
      {{5, 0, 1, 9}, {1, 0, 5, 9}},
      {{1, 9, 5, 0}, {1, 0, 5, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeRect(c.in), c.out);
}

TEST(Geometry, RectCenterRoundsTowardZero) {
  int x = 7, y = 7;
  GetRectCenter(TRect{-3, 0, 0, 0}, x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 0);
  GetRectCenter(TRect{0x3FFFFFF, 0x3FFFFFF, 0x3FFFFFF, 0x7FFFFFFF}, x, y);
  EXPECT_EQ(x, 0x3FFFFFF);
  EXPECT_EQ(y, static_cast<int>((0x3FFFFFFLL + 0x7FFFFFFF) / 2));
}

TEST(Geometry, RectSizeMayBeNegativeAndSaturates) {
  int w = 0, h = 0;
  GetRectSize(TRect{10, 10, 4, 30}, w, h);
  EXPECT_EQ(w, -6);
  EXPECT_EQ(h, 20);
  GetRectSize(TRect{-2147483647 - 1, 0, 2147483647, 0}, w, h);
  EXPECT_EQ(w, 2147483647);
}

TEST(Geometry, InsideRectIncludesEdges) {
  const TRect r{0, 0, 10, 10};
  EXPECT_TRUE(IsInsideRect(r, 10, 10));
  EXPECT_TRUE(IsInsideRect(r, 0, 0));
  EXPECT_FALSE(IsInsideRect(r, 11, 10));
  EXPECT_FALSE(IsInsideRect(r, -1, 5));
  EXPECT_TRUE(IsPointInsideRect(r, MakePoint(5, 10)));
}

TEST(Geometry, BoundsOfPointsIsOnePastTheLargest) {
  const std::vector<TPoint> one{{4, 7}};
  EXPECT_EQ(BoundsOfPoints(one, 1), (TRect{4, 7, 5, 8}));
  const std::vector<TPoint> many{{4, 7}, {-2, 9}, {10, -1}, {100, 100}};
  EXPECT_EQ(BoundsOfPoints(many, 3), (TRect{-2, -1, 11, 10}));
  // A count beyond the points given is limited; none gives the empty rect.
  EXPECT_EQ(BoundsOfPoints(one, 5), (TRect{4, 7, 5, 8}));
  EXPECT_EQ(BoundsOfPoints(many, 0), TRect{});
  EXPECT_EQ(BoundsOfPoints(std::vector<TPoint>{}), TRect{});
}

TEST(Geometry, BackFaceIsTheSignOfTheCrossProduct) {
  // (P0 - P1) x (P2 - P1) below 0: right then down on screen is a back face.
  EXPECT_TRUE(IsBackFace({0, 0}, {10, 0}, {10, 10}));
  EXPECT_FALSE(IsBackFace({10, 10}, {10, 0}, {0, 0}));
  EXPECT_FALSE(IsBackFace({0, 0}, {5, 5}, {10, 10}));  // collinear: not back
  const std::vector<TPoint> tri{{10, 10}, {10, 0}, {0, 0}};
  EXPECT_FALSE(IsTriangleBackFace(tri));
  EXPECT_FALSE(IsTriangleBackFace(std::vector<TPoint>{{0, 0}, {1, 1}}));
}

TEST(Geometry, BackFaceAtTheLargestDrawingCoordinates) {
  // Each product is about 2^52: 32-bit arithmetic would wrap and flip signs.
  constexpr int M = 0x3FFFFFF;
  EXPECT_TRUE(IsBackFace({-M, -M}, {M, -M}, {M, M}));
  EXPECT_FALSE(IsBackFace({M, M}, {M, -M}, {-M, -M}));
  EXPECT_EQ(CrossProduct({-M, -M}, {M, -M}, {M, M}), -(2LL * M) * (2LL * M));
  // Differences beyond 32 bits still give the right sign.
  constexpr int I = 2147483647;
  EXPECT_GT(CrossProduct({-I, 0}, {I, 0}, {I, -I}), 0);
  EXPECT_LT(CrossProduct({I, -I}, {I, 0}, {-I, 0}), 0);
}

TEST(Geometry, VectorLengthAndSplitColor) {
  EXPECT_DOUBLE_EQ(VectorLength(3, 4), 5.0);
  EXPECT_DOUBLE_EQ(VectorLength(0, 0), 0.0);
  const TColorChannels c = SplitColor(0x00332211);
  EXPECT_EQ(c.Red, 0x11);
  EXPECT_EQ(c.Green, 0x22);
  EXPECT_EQ(c.Blue, 0x33);
  // Raw value: system colours are not resolved.
  EXPECT_EQ(SplitColor(0xFF000005).Red, 5);
}

}  // namespace
}  // namespace plotvane
