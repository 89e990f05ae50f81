#pragma once
// The ASP intrinsic objects a component uses: the scripting context that
// the page host hands to OnStartPage, and its response object. Only the
// response's content type and binary write are part of this contract.

#include "platform/com/dispatch.h"

namespace plotvane::platform::asp {

namespace com = plotvane::platform::com;

class IResponse : public com::IDispatch {
 public:
  static constexpr com::GUID kIID = com::MakeGuid("{D97A6DA0-A864-11CF-83BE-00A0C90C2BD8}");
  virtual com::HRESULT get_ContentType(com::BSTR* pbstrContentTypeRet) = 0;
  virtual com::HRESULT put_ContentType(com::BSTR bstrContentType) = 0;
  // varInput: a one-dimensional array of bytes (VT_ARRAY | VT_UI1), also
  // by reference. The caller keeps ownership of varInput.
  virtual com::HRESULT BinaryWrite(com::VARIANT varInput) = 0;

 protected:
  ~IResponse() = default;
};

class IScriptingContext : public com::IDispatch {
 public:
  static constexpr com::GUID kIID = com::MakeGuid("{D97A6DA0-A868-11CF-83AE-00B0C90C2BD8}");
  virtual com::HRESULT get_Response(IResponse** ppResponse) = 0;

 protected:
  ~IScriptingContext() = default;
};

inline constexpr com::IID IID_IResponse = IResponse::kIID;
inline constexpr com::IID IID_IScriptingContext = IScriptingContext::kIID;

}  // namespace plotvane::platform::asp
