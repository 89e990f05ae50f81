#pragma once
// IDispatch served from an interface table: one type information (the
// interface's, from the object's type library), and names and calls looked
// up in the table. Derived names its table and its library:
//   static const InterfaceDesc& DispatchDesc();
//   static HRESULT DispatchTypeLib(ITypeLib** out);

#include "platform/com/interface_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/type_info.h"

namespace plotvane::platform::com {

template <class Derived, class Interface>
class TableDispatch : public Interface {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }

  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    InterfacePtr<ITypeLib> lib;
    const HRESULT hr = Derived::DispatchTypeLib(lib.Put());
    if (FAILED(hr)) return hr;
    return lib->GetTypeInfoOfGuid(Derived::DispatchDesc().iid, info);
  }

  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return DispatchGetIDsOfNames(Derived::DispatchDesc(), riid, names, count, ids);
  }

  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    return DispatchInvoke(Derived::DispatchDesc(), static_cast<Interface*>(this), id, riid, flags, params, result,
                          excepInfo, argErr);
  }

 protected:
  TableDispatch() = default;
  ~TableDispatch() = default;
};

}  // namespace plotvane::platform::com
