/*
 * Allocates and frees length-prefixed UTF-16 strings and converts them to and from UTF-8.
 * SysAllocStringLen lays out every block, and the pointer it returns is to the first character,
 * just past the prefix. The length functions and SysFreeString step back from there through
 * Prefix, so they take only null or a pointer to the start of such a string.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>

#include "platform/com/utf.h"

namespace plotvane::platform::com {
namespace {

// The byte length must fit the 32-bit prefix with room to spare.
constexpr UINT kMaxChars = 0x3FFFFFF0;

UINT* Prefix(BSTR text) { return reinterpret_cast<UINT*>(reinterpret_cast<char*>(text) - sizeof(UINT)); }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT len) {
  if (len > kMaxChars) return nullptr;
  // Two characters give 4 bytes in a block of 4 + 4 + 2 = 10; the terminator is not part of the
  // stored length.
  const std::size_t bytes = static_cast<std::size_t>(len) * sizeof(OLECHAR);
  auto* block = static_cast<char*>(std::malloc(sizeof(UINT) + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  const UINT byteLength = static_cast<UINT>(bytes);
  std::memcpy(block, &byteLength, sizeof byteLength);
  auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(UINT));
  if (text) {
    std::memcpy(chars, text, bytes);
  } else {
    std::memset(chars, 0, bytes);
  }
  chars[len] = 0;
  return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  std::size_t len = 0;
  while (text[len] != 0) {
    // Ends the scan once the limit is passed, so len fits the cast to UINT below.
    if (++len > kMaxChars) return nullptr;
  }
  return SysAllocStringLen(text, static_cast<UINT>(len));
}

void SysFreeString(BSTR text) {
  if (text) std::free(Prefix(text));
}

UINT SysStringByteLen(BSTR text) { return text ? *Prefix(text) : 0; }

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

// The length comes from the prefix, so embedded zeros stay in the view, which must not outlive
// text.
std::u16string_view BstrView(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

BSTR Utf8ToBstr(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  if (wide.size() > kMaxChars) return nullptr;
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string BstrToUtf8(BSTR text) { return Utf16ToUtf8(BstrView(text)); }

std::string OleStrToUtf8(LPCOLESTR text) { return text ? Utf16ToUtf8(std::u16string_view(text)) : std::string(); }

// The size is checked before it is narrowed to UINT, where a huge one could wrap to a small
// length.
BStr::BStr(std::u16string_view utf16)
    : s_(utf16.size() <= kMaxChars ? SysAllocStringLen(utf16.data(), static_cast<UINT>(utf16.size())) : nullptr) {}

}  // namespace plotvane::platform::com
