#pragma once
// Readable text for result codes, for tools and for error information that
// a failing callee did not fill in.

#include <string>

#include "platform/com/com_types.h"

namespace plotvane::platform::com {

// "Type mismatch." for the codes this runtime produces; "Error 0x80004005"
// style for any other.
std::string HResultText(HRESULT hr);
// "0x80020005" (eight upper-case hex digits).
std::string HResultHex(HRESULT hr);

}  // namespace plotvane::platform::com
