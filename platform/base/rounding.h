#pragma once
// Rounding and truncation as the system means them: Round is nearest with
// halves to even; Trunc goes toward zero. Conversions to int saturate, so
// that NaN or huge values from outside never become undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

namespace plotvane {

// Nearest integer, halves to even, as a double (no range limit).
inline double RoundToEvenDouble(double x) { return std::nearbyint(x); }

// Saturating conversion of an already integral double: NaN gives 0.
inline std::int64_t SaturateToInt64(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (x <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

inline int SaturateToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

// An integer narrowed to int, saturating at the int range.
inline int ClampToInt(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Round (halves to even) to int, saturating at the int range.
inline int Round(double x) { return SaturateToInt(RoundToEvenDouble(x)); }
inline std::int64_t Round64(double x) { return SaturateToInt64(RoundToEvenDouble(x)); }

// A device coordinate: Origin (a whole pixel) plus Offset rounded halves to
// even, the sum worked out in floating point and held within -Limit..Limit.
// A value far off its axis then lands far outside the picture, at a place
// the device still takes, and no integer sum can overflow on the way.
// An offset that is not a number counts as none.
inline int PixelAt(double Origin, double Offset, int Limit) {
  const double p = Origin + (std::isnan(Offset) ? 0.0 : RoundToEvenDouble(Offset));
  if (!(p < Limit)) return std::isnan(p) ? 0 : Limit;
  if (!(p > -Limit)) return -Limit;
  return static_cast<int>(p);
}

// Toward zero, saturating.
inline int Trunc(double x) { return SaturateToInt(std::trunc(x)); }
inline std::int64_t Trunc64(double x) { return SaturateToInt64(std::trunc(x)); }

}  // namespace plotvane
