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

}  // namespace
}  // namespace plotvane
