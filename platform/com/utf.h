#pragma once
// UTF-8 (the system's text inside) <-> UTF-16 (automation strings).
// Malformed input never fails: each bad UTF-8 sequence (by maximal subpart)
// and each unpaired surrogate becomes U+FFFD.

#include <string>
#include <string_view>

namespace plotvane::platform::com {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace plotvane::platform::com
