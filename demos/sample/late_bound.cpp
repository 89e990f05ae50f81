/*
 * Reaches an object's members by name alone: each call first asks for the member's id, then
 * invokes it with an argument array. Call and Put meet in Invoke and differ in their flags and in
 * whether a result is wanted. Failures of creation, lookup or the call itself end in Fail, which
 * throws LateBoundError.
 */
#include "demos/sample/late_bound.h"

#include <cstdio>

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/error_info.h"

namespace plotvane::demo {

using namespace plotvane::platform::com;

namespace {

// Takes the first text that is not empty: the call's own description, the error record's, then the
// code as eight hex digits.
[[noreturn]] void Fail(const std::string& member, HRESULT hr, const EXCEPINFO* excep) {
  std::string text;
  if (excep != nullptr && excep->bstrDescription != nullptr) text = BstrToUtf8(excep->bstrDescription);
  ErrorRecord record;
  // TakeErrorRecord stands first so that it runs even when a text is already known.
  if (TakeErrorRecord(&record) && text.empty()) text = record.description;
  if (text.empty()) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    text = code;
  }
  throw LateBoundError{member, hr, member + ": " + text};
}

// Frees what Invoke may have put into the exception record.
struct ExcepInfoHolder {
  EXCEPINFO info{};
  ~ExcepInfoHolder() {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
};

}  // namespace

LateBoundObject::LateBoundObject(const std::string& progId) {
  const HRESULT hr = CreateObjectByProgId(progId, IID_IDispatch, object_.PutVoid());
  if (FAILED(hr)) Fail("CreateObject(\"" + progId + "\")", hr, nullptr);
}

DISPID LateBoundObject::Id(const std::string& name) {
  BStr wide(name);
  LPOLESTR names[] = {wide.Get()};
  DISPID id = 0;
  const HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) Fail(name, hr, nullptr);
  return id;
}

Variant LateBoundObject::Invoke(const std::string& name, WORD flags, std::vector<Variant> reversedArgs, bool put) {
  // After Release the pointer is empty; this turns a later call into a LateBoundError.
  if (!object_) Fail(name, E_POINTER, nullptr);
  const DISPID id = Id(name);
  std::vector<VARIANT> raw(reversedArgs.size());
  // Shallow copies: strings still belong to reversedArgs, which outlives the call, so raw must not
  // free them.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = *reversedArgs[i].Get();
  // COM expects the value of a property put as an argument named DISPID_PROPERTYPUT.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{raw.data(), put ? &named : nullptr, static_cast<UINT>(raw.size()), put ? 1u : 0u};
  Variant result;
  ExcepInfoHolder excep;
  const HRESULT hr = object_->Invoke(id, IID_NULL, 0, flags, &params, put ? nullptr : result.Get(), &excep.info,
                                     nullptr);
  // Fail copies the description before throwing; the holder frees it during unwinding.
  if (FAILED(hr)) Fail(name, hr, &excep.info);
  return result;
}

Variant LateBoundObject::Call(const std::string& name, const std::vector<Variant>& args) {
  // The dispatch layer takes the arguments last to first.
  return Invoke(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::vector<Variant>(args.rbegin(), args.rend()),
                false);
}

void LateBoundObject::Put(const std::string& name, const Variant& value) {
  Invoke(name, DISPATCH_PROPERTYPUT, {value}, true);
}

}  // namespace plotvane::demo
