// FormatFloat with any pattern and value: the first bytes choose the value,
// the rest is the pattern. Checks that the text stays bounded, that only a
// too-long pattern raises, that a pattern the check passes never raises,
// and that FloatToStr reads back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/exception.h"
#include "platform/base/float_format.h"
#include "platform/base/strings.h"

namespace {

double ChooseValue(const std::uint8_t*& data, std::size_t& size) {
  static constexpr double kInteresting[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.15, 1.005, 999.9995, 1e15, 1e18,
                                            -1e18, 1e300, 4.9e-324, 1.0 / 3, NAN, INFINITY, -INFINITY};
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  ++data;
  --size;
  if (mode < 128 && size >= 8) {
    double v;
    std::memcpy(&v, data, 8);
    data += 8;
    size -= 8;
    return v;
  }
  double v = kInteresting[mode % (sizeof kInteresting / sizeof kInteresting[0])];
  if (size > 0) {
    v *= std::pow(10.0, static_cast<int>(data[0] % 61) - 30);
    ++data;
    --size;
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const double value = ChooseValue(data, size);
  const std::string_view pattern(reinterpret_cast<const char*>(data), size);
  bool checked = true;
  try {
    plotvane::CheckFormatPattern(pattern);
  } catch (const plotvane::EConvertError&) {
    checked = false;
  }
  try {
    const std::string text = plotvane::FormatFloat(pattern, value);
    // Each placeholder gives at most one digit and one separator per three.
    if (text.size() > pattern.size() * 4 / 3 + 64) std::abort();
  } catch (const plotvane::EConvertError&) {
    if (checked || pattern.size() <= plotvane::MaxFormatPatternLength) std::abort();
  }
  const std::string general = plotvane::FloatToStr(value);
  if (general.size() > 32) std::abort();
  double back = 0;
  if (std::isfinite(value)) {
    // 15 digits of the very largest doubles round past the double range.
    if (!plotvane::TryStrToFloat(general, back)) {
      if (std::fabs(value) < 1.79769313486231e308) std::abort();
    } else if (std::fabs(back - value) > std::fabs(value) * 1e-14) {
      std::abort();
    }
  }
  return 0;
}
