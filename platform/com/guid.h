#pragma once
// Globally unique identifiers and their text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plotvane::platform::com {

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

namespace detail {
constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr bool ReadHex(std::string_view text, std::size_t pos, int digits, std::uint64_t* out) {
  std::uint64_t v = 0;
  for (int i = 0; i < digits; ++i) {
    int d = HexValue(text[pos + i]);
    if (d < 0) return false;
    v = v * 16 + static_cast<std::uint64_t>(d);
  }
  *out = v;
  return true;
}
}  // namespace detail

// Parses the braced text form (hex digits in either case). Anything else,
// including missing braces or extra characters, is refused.
constexpr bool TryParseGuid(std::string_view text, GUID* out) {
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-')
    return false;
  GUID g;
  std::uint64_t v = 0;
  if (!detail::ReadHex(text, 1, 8, &v)) return false;
  g.Data1 = static_cast<std::uint32_t>(v);
  if (!detail::ReadHex(text, 10, 4, &v)) return false;
  g.Data2 = static_cast<std::uint16_t>(v);
  if (!detail::ReadHex(text, 15, 4, &v)) return false;
  g.Data3 = static_cast<std::uint16_t>(v);
  constexpr std::size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!detail::ReadHex(text, kBytePos[i], 2, &v)) return false;
    g.Data4[i] = static_cast<std::uint8_t>(v);
  }
  *out = g;
  return true;
}

// For identifiers written in the source: a malformed text does not compile.
consteval GUID MakeGuid(std::string_view text) {
  GUID g;
  if (!TryParseGuid(text, &g)) throw std::invalid_argument("malformed GUID text");
  return g;
}

// Upper-case braced text form.
std::string GuidToString(const GUID& guid);

// The same text, zero-terminated, into text (room for max characters):
// the characters written with the terminating zero (39), or 0 when max is
// too small. C linkage under the conventional name.
extern "C" int StringFromGUID2(const GUID& guid, char16_t* text, int max);

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};

}  // namespace plotvane::platform::com
