#pragma once
// Exceptions at the component boundary: a failed platform call carries its
// result code, so that the member guard can hand that code on.

#include <string>

#include "platform/base/exception.h"
#include "platform/com/com_types.h"
#include "platform/com/hresult.h"

namespace plotvane::platform::com {

class EOleSysError : public Exception {
 public:
  EOleSysError(const std::string& message, HRESULT errorCode, DWORD helpContext = 0)
      : Exception(message), errorCode_(errorCode), helpContext_(helpContext) {}
  HRESULT ErrorCode() const { return errorCode_; }
  DWORD HelpContext() const { return helpContext_; }

 private:
  HRESULT errorCode_;
  DWORD helpContext_;
};

// Registration that could not write its entries.
class EOleRegistrationError : public EOleSysError {
 public:
  using EOleSysError::EOleSysError;
};

// An object asked for an interface it does not have.
PV_DECLARE_EXCEPTION(EIntfCastError, Exception);

// Throws EOleSysError for a failure code.
inline void OleCheck(HRESULT hr) {
  if (FAILED(hr)) throw EOleSysError(HResultText(hr), hr);
}

}  // namespace plotvane::platform::com
