/*
 * Turns the plain chart object into a COM object. The member list is expanded into one interface
 * method per entry, which runs the matching method of object_ under MemberGuard and delivers its
 * result. There are two unknowns: reference counting and queries on the public interfaces go to
 * controlling_, while own_ counts refs_ and answers for the object itself. Without an outer object
 * both are the same.
 */
#include "server/com/plotvane_com_object.h"

#include "platform/com/interface_ptr.h"
#include "platform/com/call_error.h"
#include "server/com/com_module.h"
#include "server/component/member_guard.h"
#include "server/com/plotvane_type_library.h"

namespace plotvane {
namespace {

// Result handling of the generated members: the out-pointer is checked and
// emptied before the guarded call.
template <class F>
com::HRESULT GuardInt32(com::LONG* result, F&& body) {
  if (!result) return com::E_POINTER;
  *result = 0;
  return MemberGuard([&] { *result = body(); });
}

template <class F>
com::HRESULT GuardVariantString(com::VARIANT* result, F&& body) {
  if (!result) return com::E_POINTER;
  // Overwrites the variant without clearing it, as an out parameter comes in uninitialised. If
  // body raises, the caller finds it empty.
  com::VariantInit(result);
  return MemberGuard([&] { com::CheckResult(com::VariantSetString(result, body())); });
}

template <class F>
com::HRESULT GuardVariantBoolean(com::VARIANT* result, F&& body) {
  if (!result) return com::E_POINTER;
  com::VariantInit(result);
  return MemberGuard([&] { com::VariantSetBool(result, body()); });
}

}  // namespace

// The suffix of each macro is a ResultKind, which PV_DEFINE_MEMBER pastes on: Int32 gives
// PV_FORWARD_Int32 and so GuardInt32. Result is the out parameter's name and must match the one
// PV_COM_PARAMS declares.
#define PV_FORWARD_None(call) MemberGuard([&] { call; })
#define PV_FORWARD_Int32(call) GuardInt32(Result, [&] { return call; })
#define PV_FORWARD_VariantString(call) GuardVariantString(Result, [&] { return call; })
#define PV_FORWARD_VariantBoolean(call) GuardVariantBoolean(Result, [&] { return call; })

#define PV_DEFINE_MEMBER(Name, Id, Kind, ResultKind, ...)                                             \
  com::HRESULT TPlotvaneComObject::PV_COM_NAME(Kind, Name)(PV_COM_PARAMS(ResultKind, __VA_ARGS__)) { \
    return PV_CAT(PV_FORWARD_, ResultKind)(                                                           \
        object_.PV_PLAIN_NAME(Kind, Name)(PV_FOR_EACH(PV_TO_PLAIN_ARG, PV_COMMA, __VA_ARGS__)));     \
  }
PV_PLOTVANE_MEMBERS(PV_DEFINE_MEMBER)
#undef PV_DEFINE_MEMBER

com::HRESULT TPlotvaneComObject::Create(com::IUnknown* outer, com::REFIID riid, void** ppv) {
  if (!ppv) return com::E_POINTER;
  *ppv = nullptr;
  if (outer && riid != com::IID_IUnknown) return com::CLASS_E_NOAGGREGATION;
  auto* object = new TPlotvaneComObject(outer);
  // Held while asking, so that a failing query frees the object at once.
  object->own_.AddRef();
  // With the reference above refs_ is 1; a successful query makes it 2 and the Release leaves the
  // caller's 1. A failed query leaves 1, so the Release deletes the object.
  const com::HRESULT hr = object->OwnQueryInterface(riid, ppv);
  object->own_.Release();
  return hr;
}

// The outer object is kept without AddRef: it owns this object, and a counted reference back would
// keep both alive for ever.
TPlotvaneComObject::TPlotvaneComObject(com::IUnknown* outer) : controlling_(outer ? outer : &own_) {
  TComModule::Instance().ObjectCreated();
}

TPlotvaneComObject::~TPlotvaneComObject() { TComModule::Instance().ObjectDestroyed(); }

com::HRESULT TPlotvaneComObject::OwnQueryInterface(com::REFIID riid, void** ppv) {
  if (!ppv) return com::E_POINTER;
  if (riid == com::IID_IUnknown) {
    *ppv = static_cast<com::IUnknown*>(&own_);
  } else if (riid == com::IID_IDispatch || riid == IID_IPlotvaneObject) {
    *ppv = static_cast<IPlotvaneObject*>(this);
  } else if (riid == com::IID_ISupportErrorInfo) {
    *ppv = static_cast<com::ISupportErrorInfo*>(this);
  } else {
    *ppv = nullptr;
    return com::E_NOINTERFACE;
  }
  // Counts through the pointer handed out: own_ raises refs_, the other interfaces raise the
  // controlling unknown's count.
  static_cast<com::IUnknown*>(*ppv)->AddRef();
  return com::S_OK;
}

com::ULONG TPlotvaneComObject::OwnRelease() {
  // Copied first, because refs_ is gone after the delete.
  const com::ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

const com::InterfaceDesc& TPlotvaneComObject::DispatchDesc() { return PlotvaneInterfaceDesc(); }

com::HRESULT TPlotvaneComObject::DispatchTypeLib(com::ITypeLib** out) { return CreatePlotvaneTypeLib(out); }

com::HRESULT TPlotvaneComObject::InterfaceSupportsErrorInfo(com::REFIID riid) {
  return riid == com::IID_IUnknown || riid == com::IID_IDispatch || riid == IID_IPlotvaneObject ||
                 riid == com::IID_ISupportErrorInfo
             ? com::S_OK
             : com::S_FALSE;
}

}  // namespace plotvane
