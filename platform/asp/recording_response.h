#pragma once
// A response and a scripting context that record what a component writes,
// for tests and demos that have no web server: the content type and every
// byte given to BinaryWrite.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/asp/scripting_context.h"
#include "platform/com/com_ptr.h"
#include "platform/com/ref_counted.h"

namespace plotvane::platform::asp {

class RecordingResponse final : public com::RefCounted<IResponse> {
 public:
  static com::ComPtr<RecordingResponse> Create();

  // What was recorded.
  std::string ContentType() const { return contentType_; }
  const std::vector<std::uint8_t>& Body() const { return body_; }
  int BinaryWriteCount() const { return writes_; }

  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override;
  com::HRESULT GetTypeInfoCount(com::UINT* count) override;
  com::HRESULT GetTypeInfo(com::UINT index, com::LCID lcid, com::ITypeInfo** info) override;
  com::HRESULT GetIDsOfNames(com::REFIID riid, com::LPOLESTR* names, com::UINT count, com::LCID lcid,
                             com::DISPID* ids) override;
  com::HRESULT Invoke(com::DISPID id, com::REFIID riid, com::LCID lcid, com::WORD flags, com::DISPPARAMS* params,
                      com::VARIANT* result, com::EXCEPINFO* excepInfo, com::UINT* argErr) override;
  com::HRESULT get_ContentType(com::BSTR* value) override;
  com::HRESULT put_ContentType(com::BSTR value) override;
  com::HRESULT BinaryWrite(com::VARIANT data) override;

 private:
  RecordingResponse() = default;
  ~RecordingResponse() override = default;

  std::string contentType_ = "text/html";
  std::vector<std::uint8_t> body_;
  int writes_ = 0;
};

class RecordingScriptingContext final : public com::RefCounted<IScriptingContext> {
 public:
  // A context whose response is response (a new recording response when null).
  static com::ComPtr<RecordingScriptingContext> Create(com::ComPtr<IResponse> response = nullptr);

  // The recording response, when the context was made with one.
  com::ComPtr<RecordingResponse> Recording() const { return recording_; }

  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override;
  com::HRESULT GetTypeInfoCount(com::UINT* count) override;
  com::HRESULT GetTypeInfo(com::UINT index, com::LCID lcid, com::ITypeInfo** info) override;
  com::HRESULT GetIDsOfNames(com::REFIID riid, com::LPOLESTR* names, com::UINT count, com::LCID lcid,
                             com::DISPID* ids) override;
  com::HRESULT Invoke(com::DISPID id, com::REFIID riid, com::LCID lcid, com::WORD flags, com::DISPPARAMS* params,
                      com::VARIANT* result, com::EXCEPINFO* excepInfo, com::UINT* argErr) override;
  com::HRESULT get_Response(IResponse** value) override;

 private:
  RecordingScriptingContext() = default;
  ~RecordingScriptingContext() override = default;

  com::ComPtr<IResponse> response_;
  com::ComPtr<RecordingResponse> recording_;
};

}  // namespace plotvane::platform::asp
