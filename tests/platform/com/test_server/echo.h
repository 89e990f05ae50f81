#pragma once
// The interface of the small test server libraries: an echo, a failure that
// leaves error information, and the library's live-object count.

#include "platform/com/dispatch.h"

namespace plotvane::test {

namespace com = plotvane::platform::com;

class IEcho : public com::IDispatch {
 public:
  static constexpr com::GUID kIID = com::MakeGuid("{3F0C6E71-6A2B-4C57-9B1E-2D4A8E5F7C10}");
  virtual com::HRESULT Echo(com::BSTR text, com::BSTR* result) = 0;
  // Fails with E_FAIL and error information "echo failed on purpose".
  virtual com::HRESULT Fail() = 0;
  virtual com::HRESULT get_LiveObjects(com::LONG* result) = 0;

 protected:
  ~IEcho() = default;
};

}  // namespace plotvane::test
