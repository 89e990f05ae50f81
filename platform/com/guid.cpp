#include "platform/com/guid.h"

#include <cstdio>

namespace plotvane::platform::com {

std::string GuidToString(const GUID& g) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

int StringFromGUID2(const GUID& guid, char16_t* text, int max) {
  const std::string ascii = GuidToString(guid);
  if (!text || max < static_cast<int>(ascii.size()) + 1) return 0;
  for (std::size_t i = 0; i < ascii.size(); ++i) text[i] = static_cast<char16_t>(ascii[i]);
  text[ascii.size()] = 0;
  return static_cast<int>(ascii.size()) + 1;
}

}  // namespace plotvane::platform::com
