#pragma once
// Readable text for result codes, for tools and for error information that
// a failing callee did not fill in.

#include <new>
#include <string>

#include "platform/com/com_types.h"

namespace plotvane::platform::com {

// "Type mismatch." for the codes this runtime produces; "Error 0x80004005"
// style for any other.
std::string HResultText(HRESULT hr);
// "0x80020005" (eight upper-case hex digits).
std::string HResultHex(HRESULT hr);

// Runs body, turning an exception into a result code: the runtime's
// functions are called from C, where no exception may arrive.
template <class Body>
HRESULT ResultOf(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace plotvane::platform::com
