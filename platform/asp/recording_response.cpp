/*
 * Keeps in memory what a component sends to an ASP response, and offers that response and its
 * scripting context to script callers through IDispatch. Late-bound calls go through constant
 * member tables to small functions that cast the object back to its interface and forward to the
 * same virtual methods direct callers use. One type library description covers both interfaces. A
 * write is first resolved to a view of the caller's bytes and appended only when that succeeds, so
 * a refused write changes neither body nor count.
 */
#include "platform/asp/recording_response.h"

#include <iterator>

#include "platform/com/safearray.h"
#include "platform/com/type_info.h"
#include "platform/com/variant.h"

namespace plotvane::platform::asp {

using namespace plotvane::platform::com;

namespace {

// ---- Dispatch tables of the two interfaces ---------------------------------

HRESULT ResponseGetContentType(void* self, VARIANT*, VARIANT* result) {
  // The string allocated by get_ContentType passes to result without another copy, so it must not
  // be freed here. On failure result is left untouched.
  BSTR value = nullptr;
  const HRESULT hr = static_cast<IResponse*>(self)->get_ContentType(&value);
  if (SUCCEEDED(hr)) {
    result->vt = VT_BSTR;
    result->bstrVal = value;
  }
  return hr;
}

HRESULT ResponsePutContentType(void* self, VARIANT* args, VARIANT*) {
  // Reads bstrVal without looking at vt, so it relies on the argument having the VT_BSTR type that
  // kContentTypeParams declares.
  return static_cast<IResponse*>(self)->put_ContentType(args[0].bstrVal);
}

HRESULT ResponseBinaryWrite(void* self, VARIANT* args, VARIANT*) {
  return static_cast<IResponse*>(self)->BinaryWrite(args[0]);
}

HRESULT ContextGetResponse(void* self, VARIANT*, VARIANT* result) {
  IResponse* response = nullptr;
  const HRESULT hr = static_cast<IScriptingContext*>(self)->get_Response(&response);
  // get_Response has already added a reference; it moves into result, so a second AddRef here
  // would leak the response.
  if (SUCCEEDED(hr)) {
    result->vt = VT_DISPATCH;
    result->pdispVal = response;
  }
  return hr;
}

constexpr ParamDesc kContentTypeParams[] = {{"Value", VT_BSTR}};
constexpr ParamDesc kBinaryWriteParams[] = {{"varInput", VT_VARIANT}};

// The two ContentType entries share the number 1 and differ in invoke kind, which separates
// reading from assigning.
constexpr MemberDesc kResponseMembers[] = {
    {"ContentType", 1, INVOKE_PROPERTYGET, VT_BSTR, nullptr, 0, &ResponseGetContentType},
    {"ContentType", 1, INVOKE_PROPERTYPUT, VT_EMPTY, kContentTypeParams, 1, &ResponsePutContentType},
    {"BinaryWrite", 2, INVOKE_FUNC, VT_EMPTY, kBinaryWriteParams, 1, &ResponseBinaryWrite},
};

constexpr MemberDesc kContextMembers[] = {
    {"Response", 1, INVOKE_PROPERTYGET, VT_DISPATCH, nullptr, 0, &ContextGetResponse},
};

constexpr WORD kDualFlags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;

constexpr InterfaceDesc kResponseDesc = {IID_IResponse, "IResponse", "ASP response", kDualFlags,
                                         kResponseMembers, std::size(kResponseMembers), 7};
constexpr InterfaceDesc kContextDesc = {IID_IScriptingContext, "IScriptingContext", "ASP scripting context",
                                        kDualFlags, kContextMembers, std::size(kContextMembers), 7};

constexpr TypeDesc kTypes[] = {
    {TKIND_DISPATCH, &kResponseDesc, {}, "IResponse", "ASP response", kDualFlags, nullptr},
    {TKIND_DISPATCH, &kContextDesc, {}, "IScriptingContext", "ASP scripting context", kDualFlags, nullptr},
};

constexpr TypeLibDesc kLibrary = {MakeGuid("{DA6742F4-1431-4381-9900-EFF7276D1E83}"),
                                  "ASPObjects", "Recording ASP objects", 1, 0, kTypes, std::size(kTypes)};

HRESULT AspTypeLib(ITypeLib** out) { return CreateTableTypeLib(kLibrary, nullptr, out); }

// The bytes of a byte-array variant, in place, following references: a
// picture is appended to the body in one copy.
HRESULT BytesOf(const VARIANT& data, std::span<const std::uint8_t>* bytes) {
  const VARIANT* value = FollowVariantReferences(&data);
  if (!value) return E_INVALIDARG;
  // Dropping the reference flag lets one check cover both forms: VT_ARRAY | VT_UI1 is 0x2011, by
  // reference 0x6011, and both become 0x2011.
  const VARTYPE type = value->vt & ~VT_BYREF;
  if (type != (VT_ARRAY | VT_UI1) && type != (VT_ARRAY | VT_I1)) return DISP_E_TYPEMISMATCH;
  SAFEARRAY* array = value->parray;
  // By reference the variant holds the address of the array pointer, so pparray is checked and
  // followed once more.
  if (value->vt & VT_BYREF) {
    if (!value->pparray) return E_INVALIDARG;
    array = *value->pparray;
  }
  return SafeArrayByteView(array, bytes);
}

}  // namespace

// ---- RecordingResponse --------------------------------------------------------

InterfacePtr<RecordingResponse> RecordingResponse::Create() { return InterfacePtr<RecordingResponse>::Attach(new RecordingResponse); }

HRESULT RecordingResponse::QueryInterface(REFIID riid, void** ppv) {
  return QueryInterfaceAmong<IResponse>(this, riid, ppv, {IID_IUnknown, IID_IDispatch, IID_IResponse});
}

const InterfaceDesc& RecordingResponse::DispatchDesc() { return kResponseDesc; }

HRESULT RecordingResponse::DispatchTypeLib(ITypeLib** out) { return AspTypeLib(out); }

HRESULT RecordingResponse::get_ContentType(BSTR* value) {
  if (!value) return E_POINTER;
  *value = Utf8ToBstr(contentType_);
  // The caller owns the new string; a null one is reported as lack of memory.
  return *value ? S_OK : E_OUTOFMEMORY;
}

HRESULT RecordingResponse::put_ContentType(BSTR value) {
  contentType_ = BstrToUtf8(value);
  return S_OK;
}

HRESULT RecordingResponse::BinaryWrite(VARIANT data) {
  std::span<const std::uint8_t> bytes;
  const HRESULT hr = BytesOf(data, &bytes);
  if (FAILED(hr)) return hr;
  // The view borrows the caller's array, so its bytes are copied before returning.
  body_.insert(body_.end(), bytes.begin(), bytes.end());
  // Counts accepted calls, not bytes.
  ++writes_;
  return S_OK;
}

// ---- RecordingScriptingContext -----------------------------------------------

InterfacePtr<RecordingScriptingContext> RecordingScriptingContext::Create(InterfacePtr<IResponse> response) {
  auto context = InterfacePtr<RecordingScriptingContext>::Attach(new RecordingScriptingContext);
  // Only a response created here is also kept in recording_; with a caller's response, Recording()
  // stays null.
  if (!response) {
    context->recording_ = RecordingResponse::Create();
    response = context->recording_;
  }
  context->response_ = std::move(response);
  return context;
}

HRESULT RecordingScriptingContext::QueryInterface(REFIID riid, void** ppv) {
  return QueryInterfaceAmong<IScriptingContext>(this, riid, ppv, {IID_IUnknown, IID_IDispatch, IID_IScriptingContext});
}

const InterfaceDesc& RecordingScriptingContext::DispatchDesc() { return kContextDesc; }

HRESULT RecordingScriptingContext::DispatchTypeLib(ITypeLib** out) { return AspTypeLib(out); }

HRESULT RecordingScriptingContext::get_Response(IResponse** value) {
  if (!value) return E_POINTER;
  *value = response_.Get();
  // The caller receives its own reference and must release it.
  if (*value) (*value)->AddRef();
  return S_OK;
}

}  // namespace plotvane::platform::asp
