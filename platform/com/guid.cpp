/*
 * Writes identifiers as upper-case braced text, through one shared formatter for both the
 * std::string and the UTF-16 form.
 */
#include "platform/com/guid.h"

#include <cstdio>

namespace plotvane::platform::com {
namespace {

// The braced text with its terminating zero, without allocating.
void FormatGuid(const GUID& g, char (&text)[39]) {
  // Produces 38 characters, which with the terminating zero exactly fill the array.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
}

}  // namespace

std::string GuidToString(const GUID& g) {
  char text[39];
  FormatGuid(g, text);
  return text;
}

int StringFromGUID2(const GUID& guid, char16_t* text, int max) {
  char ascii[39];
  FormatGuid(guid, ascii);
  constexpr int kChars = sizeof ascii;
  // A buffer for 38 characters is refused untouched, since the zero counts too.
  if (!text || max < kChars) return 0;
  for (int i = 0; i < kChars; ++i) text[i] = static_cast<char16_t>(ascii[i]);
  return kChars;
}

}  // namespace plotvane::platform::com
