/*
 * Implements PCG32: SetSeed derives the state and increment from one number, and the draws here
 * all take their bits from NextUInt32, which advances the state. A sequence therefore depends on
 * the seed and on the order and kind of calls.
 */
#include "platform/base/random.h"

#include <atomic>
#include <chrono>

namespace plotvane {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Only a counter: it makes clock seeds of one tick differ and is not state
// of any generator.
std::atomic<std::uint64_t> randomizeCounter{0};

}  // namespace

void RandomGenerator::SetSeed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  state_ = 0;
  // The increment must be odd for the state to run through its full period of 2^64, hence the
  // forced low bit.
  inc_ = (SplitMix64(x) << 1) | 1u;
  NextUInt32();
  state_ += SplitMix64(x);
  NextUInt32();
}

void RandomGenerator::Randomize() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // The shift puts the counter in high bits, away from the fast-changing low bits of the clock.
  std::uint64_t x = static_cast<std::uint64_t>(now) ^ (randomizeCounter.fetch_add(1, std::memory_order_relaxed) << 40);
  SetSeed(SplitMix64(x));
}

std::uint32_t RandomGenerator::NextUInt32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ull + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomGenerator::Next(int range) {
  if (range <= 0) return 0;
  // Lemire's multiply-and-reject: unbiased without division in the common case.
  const auto r = static_cast<std::uint32_t>(range);
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt32()) * r;
  auto low = static_cast<std::uint32_t>(m);
  if (low < r) {
    // This is 2^32 mod r. For r = 6 it is 4, so low values 0 to 3 are redrawn.
    const std::uint32_t threshold = (0u - r) % r;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt32()) * r;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(m >> 32);
}

std::int64_t RandomGenerator::Next64(std::int64_t range) {
  if (range <= 0) return 0;
  const auto r = static_cast<std::uint64_t>(range);
  // Rejection on the largest multiple of r below 2^64.
  const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % r + 1) % r;
  // For r = 6, 2^64 mod 6 is 4, so the top four values are redrawn.
  while (true) {
    const std::uint64_t v = (static_cast<std::uint64_t>(NextUInt32()) << 32) | NextUInt32();
    if (v <= limit) return static_cast<std::int64_t>(v % r);
  }
}

double RandomGenerator::NextDouble() {
  const std::uint64_t v = (static_cast<std::uint64_t>(NextUInt32()) << 21) ^ (NextUInt32() >> 11);
  return static_cast<double>(v & ((std::uint64_t{1} << 53) - 1)) * (1.0 / 9007199254740992.0);
}

int RandomGenerator::Range(int from, int to) {
  if (from > to) {
    const int t = from;
    from = to;
    to = t;
  }
  // The span of two ints may not fit an int. Range(5, 2) gives 2 to 4; equal bounds give that
  // bound.
  const std::int64_t span = static_cast<std::int64_t>(to) - from;
  return static_cast<int>(from + Next64(span));
}

}  // namespace plotvane
