#include "platform/base/rounding.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace plotvane {
namespace {

TEST(Rounding, HalvesGoToEven) {
  const struct { double in; int out; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.in), c.out) << c.in;
}

TEST(Rounding, SaturatesOutsideIntRange) {
  EXPECT_EQ(Round(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(Round(-1e300), std::numeric_limits<int>::min());
  EXPECT_EQ(Round(std::nan("")), 0);
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Trunc(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
}

// A pixel from a whole origin and an offset: the offset rounds halves to
// even on its own, and the sum is held within the limit however far off
// the offset is (the largest double, infinities), both ways.
TEST(Rounding, PixelAtRoundsTheOffsetAndHoldsTheSumWithinTheLimit) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double origin, offset;
    int out;
  } cases[] = {
      {71, 0.5, 71},           {71, 1.5, 73},          {71, -0.5, 71},           {-3, -2.5, -5},
      {71, kMax, 1000},        {71, -kMax, -1000},     {-999, 1e306, 1000},      {999, -1e50, -1000},
      {71, kInf, 1000},        {71, -kInf, -1000},     {71, std::nan(""), 71},   {990, 9.5, 1000},
      {990, 10.5, 1000},       {-990, -10.4, -1000},   {0, 999.4, 999},          {0, -999.6, -1000},
  };
  for (const auto& c : cases) EXPECT_EQ(PixelAt(c.origin, c.offset, 1000), c.out) << c.origin << " + " << c.offset;
}

}  // namespace
}  // namespace plotvane
