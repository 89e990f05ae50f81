/*
 * Keeps at most one error object per thread and moves error details through it. SetErrorRecord
 * builds an ErrorInfo through its writing interface, then asks the same object for its reading
 * interface and stores that in the thread's slot. TakeErrorRecord goes the other way, emptying the
 * slot and copying the fields into UTF-8 strings. The slot is thread-local, so a record must be
 * taken on the thread that set it.
 */
#include "platform/com/error_info.h"

#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/hresult.h"
#include "platform/com/ref_counted.h"

namespace plotvane::platform::com {
namespace {

class ErrorInfo final : public RefCounted<IErrorInfo, ICreateErrorInfo> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    // IUnknown is answered here alone, through the IErrorInfo base, because both bases contain an
    // IUnknown and clients compare that pointer to identify an object.
    const HRESULT hr = QueryInterfaceAmong<IErrorInfo>(this, riid, ppv, {IID_IUnknown, IID_IErrorInfo});
    if (hr != E_NOINTERFACE) return hr;
    return QueryInterfaceAmong<ICreateErrorInfo>(this, riid, ppv, {IID_ICreateErrorInfo});
  }

  HRESULT GetGUID(GUID* out) override {
    if (!out) return E_POINTER;
    *out = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* out) override { return Copy(source_, out); }
  HRESULT GetDescription(BSTR* out) override { return Copy(description_, out); }
  HRESULT GetHelpFile(BSTR* out) override { return Copy(helpFile_, out); }
  HRESULT GetHelpContext(DWORD* out) override {
    if (!out) return E_POINTER;
    *out = helpContext_;
    return S_OK;
  }

  HRESULT SetGUID(REFGUID guid) override {
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(LPCOLESTR text) override { return Store(text, &source_); }
  HRESULT SetDescription(LPCOLESTR text) override { return Store(text, &description_); }
  HRESULT SetHelpFile(LPCOLESTR text) override { return Store(text, &helpFile_); }
  HRESULT SetHelpContext(DWORD context) override {
    helpContext_ = context;
    return S_OK;
  }

 private:
  // Private, so that outside code cannot delete the object directly and bypass its reference
  // count.
  ~ErrorInfo() override = default;

  static HRESULT Copy(const std::u16string& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // An empty text still yields an allocated, zero-length string, so null can only mean that the
    // allocation failed. The caller owns the result.
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT Store(LPCOLESTR text, std::u16string* field) {
    // The assignment may throw when memory runs out; ResultOf turns that into E_OUTOFMEMORY. A
    // null text is stored as an empty one.
    return ResultOf([&]() -> HRESULT {
      *field = text ? text : u"";
      return S_OK;
    });
  }

  GUID guid_;
  std::u16string source_, description_, helpFile_;
  DWORD helpContext_ = 0;
};

// One record per thread.
thread_local InterfacePtr<IErrorInfo> t_errorInfo;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** out) {
  if (!out) return E_POINTER;
  *out = new (std::nothrow) ErrorInfo;  // starts with the one reference handed out
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info) {
  if (reserved != 0) return E_INVALIDARG;
  t_errorInfo = InterfacePtr<IErrorInfo>(info);
  return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  if (!t_errorInfo) return S_FALSE;
  *out = t_errorInfo.Detach();
  return S_OK;
}

HRESULT SetErrorRecord(const ErrorRecord& record) {
  InterfacePtr<ICreateErrorInfo> create;
  HRESULT hr = CreateErrorInfo(create.Put());
  if (FAILED(hr)) return hr;
  create->SetGUID(record.guid);
  create->SetSource(BStr(record.source).Get());
  create->SetDescription(BStr(record.description).Get());
  create->SetHelpFile(BStr(record.helpFile).Get());
  create->SetHelpContext(record.helpContext);
  InterfacePtr<IErrorInfo> info;
  hr = create.As(&info);
  if (FAILED(hr)) return hr;
  // The slot changes only at this last step; an earlier failing return leaves the previous record
  // in place.
  return SetErrorInfo(0, info.Get());
}

bool TakeErrorRecord(ErrorRecord* record) {
  InterfacePtr<IErrorInfo> info;
  // S_FALSE would pass SUCCEEDED, hence the comparison with S_OK.
  if (GetErrorInfo(0, info.Put()) != S_OK || !info) return false;
  ErrorRecord r;
  info->GetGUID(&r.guid);
  BStr text;
  // A getter that fails leaves its field empty and does not discard the rest of the record.
  if (SUCCEEDED(info->GetSource(text.Put()))) r.source = text.Utf8();
  if (SUCCEEDED(info->GetDescription(text.Put()))) r.description = text.Utf8();
  if (SUCCEEDED(info->GetHelpFile(text.Put()))) r.helpFile = text.Utf8();
  info->GetHelpContext(&r.helpContext);
  if (record) *record = std::move(r);
  return true;
}

}  // namespace plotvane::platform::com
