/*
 * Checks a seeded random generator: equal seeds repeat a sequence, drawn values keep to half-open
 * ranges and reach each value below 71, and Randomize gives two generators distinct seeds.
 */
#include "platform/base/random.h"

#include <array>

#include <gtest/gtest.h>

namespace plotvane {
namespace {

TEST(Random, SeedReproducesItsSequence) {
  RandomGenerator a(7774443);
  RandomGenerator b(7774443);
  RandomGenerator c(1);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Next(1000);
    EXPECT_EQ(x, b.Next(1000));
    // Two seeds may agree on a single draw below 1000, so one difference anywhere in the 100 draws
    // is enough.
    differs |= x != c.Next(1000);
  }
  EXPECT_TRUE(differs);
  a.SetSeed(5);
  b.SetSeed(5);
  EXPECT_EQ(a.NextDouble(), b.NextDouble());
  EXPECT_EQ(a.Seed(), 5u);
}

TEST(Random, RangesAreKeptAndCovered) {
  RandomGenerator r(42);
  std::array<int, 71> seen{};
  for (int i = 0; i < 20000; ++i) {
    const int v = r.Next(71);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 71);
    ++seen[static_cast<std::size_t>(v)];
    const double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    const int g = r.Range(1, 1001);
    ASSERT_GE(g, 1);
    ASSERT_LE(g, 1000);
  }
  for (int n : seen) EXPECT_GT(n, 200);  // about 282 each
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(-5), 0);
  EXPECT_EQ(r.Range(5, 5), 5);
  // The span here is 2^32 - 1, too wide for an int, so the width cannot be computed in int; the
  // upper bound stays exclusive.
  const int wide = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, RandomizeGivesDifferentSeeds) {
  RandomGenerator a;
  RandomGenerator b;
  a.Randomize();
  b.Randomize();
  EXPECT_NE(a.Seed(), b.Seed());
}

}  // namespace
}  // namespace plotvane
