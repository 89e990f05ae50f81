#pragma once
// A response and a scripting context that record what a component writes,
// for tests and demos that have no web server: the content type and every
// byte given to BinaryWrite.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/asp/scripting_context.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/ref_counted.h"
#include "platform/com/table_dispatch.h"

namespace plotvane::platform::asp {

class RecordingResponse final : public com::RefCounted<com::TableDispatch<RecordingResponse, IResponse>> {
 public:
  static com::InterfacePtr<RecordingResponse> Create();

  // What was recorded.
  std::string ContentType() const { return contentType_; }
  const std::vector<std::uint8_t>& Body() const { return body_; }
  int BinaryWriteCount() const { return writes_; }

  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override;
  // The dispatch table and type library behind IDispatch.
  static const com::InterfaceDesc& DispatchDesc();
  static com::HRESULT DispatchTypeLib(com::ITypeLib** out);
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

class RecordingScriptingContext final
    : public com::RefCounted<com::TableDispatch<RecordingScriptingContext, IScriptingContext>> {
 public:
  // A context whose response is response (a new recording response when null).
  static com::InterfacePtr<RecordingScriptingContext> Create(com::InterfacePtr<IResponse> response = nullptr);

  // The recording response, when the context was made with one.
  com::InterfacePtr<RecordingResponse> Recording() const { return recording_; }

  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override;
  // The dispatch table and type library behind IDispatch.
  static const com::InterfaceDesc& DispatchDesc();
  static com::HRESULT DispatchTypeLib(com::ITypeLib** out);
  com::HRESULT get_Response(IResponse** value) override;

 private:
  RecordingScriptingContext() = default;
  ~RecordingScriptingContext() override = default;

  com::InterfacePtr<IResponse> response_;
  com::InterfacePtr<RecordingResponse> recording_;
};

}  // namespace plotvane::platform::asp
