// FormatDateTime with any pattern and date: the first eight bytes are the
// date value, the rest the pattern. The text must stay bounded.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/date_time.h"
#include "platform/base/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double value = 36955.5;
  if (size >= 8) {
    std::memcpy(&value, data, 8);
    data += 8;
    size -= 8;
  }
  const std::string_view pattern(reinterpret_cast<const char*>(data), size);
  try {
    const std::string text = plotvane::FormatDateTime(pattern, value);
    // The longest expansion is "c" (19 characters) or a day name.
    if (text.size() > pattern.size() * 20 + 32) std::abort();
  } catch (const plotvane::EConvertError&) {
    if (pattern.size() <= 4096) std::abort();
  }
  int y = 0, m = 0, d = 0;
  plotvane::DecodeDate(value, y, m, d);
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) std::abort();
  return 0;
}
