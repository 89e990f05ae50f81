#pragma once
// Exceptions at the component boundary: a failed platform call carries its
// result code, so that the member guard can hand that code on.

#include <string>

#include "platform/base/exception.h"
#include "platform/com/com_types.h"
#include "platform/com/hresult.h"

namespace plotvane::platform::com {

class EPlatformCallError : public Exception {
 public:
  EPlatformCallError(const std::string& message, HRESULT errorCode, DWORD helpContext = 0)
      : Exception(message), errorCode_(errorCode), helpContext_(helpContext) {}
  HRESULT ErrorCode() const { return errorCode_; }
  DWORD HelpContext() const { return helpContext_; }

 private:
  HRESULT errorCode_;
  DWORD helpContext_;
};

// Registration that could not write its entries.
class ERegistrationError : public EPlatformCallError {
 public:
  using EPlatformCallError::EPlatformCallError;
};

// An object asked for an interface it does not have.
PV_DECLARE_EXCEPTION(EInterfaceMissing, Exception);

// Throws EPlatformCallError for a failure code.
inline void CheckResult(HRESULT hr) {
  if (FAILED(hr)) throw EPlatformCallError(HResultText(hr), hr);
}

}  // namespace plotvane::platform::com
