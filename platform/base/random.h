#pragma once
// A uniform pseudo-random generator with a settable seed. There is no
// process-wide generator: every owner (a chart, a series, a component
// object) keeps its own instance, so objects on different threads never
// share state and a seed reproduces its sequence.
// Underneath is PCG32 (64-bit state, 32-bit output); bounded draws are
// unbiased.

#include <cstdint>

namespace plotvane {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed = 0) { SetSeed(seed); }

  // Restarts the sequence that belongs to `seed`.
  void SetSeed(std::uint64_t seed);
  std::uint64_t Seed() const { return seed_; }
  // Seeds from the clock (nanoseconds, mixed with a per-call counter, so
  // that two calls in the same clock tick still differ).
  void Randomize();

  // Uniform in 0 .. range - 1; 0 when range <= 0.
  int Next(int range);
  // Uniform in 0 .. range - 1 for 64-bit ranges; 0 when range <= 0.
  std::int64_t Next64(std::int64_t range);
  // Uniform in [0, 1), 53 random bits.
  double NextDouble();
  // Uniform in from .. to - 1 (either order, as the class library's RandomRange).
  int Range(int from, int to);

  std::uint32_t NextUInt32();

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 1;
};

}  // namespace plotvane
