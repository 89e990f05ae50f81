/*
 * Builds the type library's tables from the member list at compile time. Each member yields a
 * thunk and a parameter array; kMembers collects them, kInterface points to kMembers, kTypes to
 * kInterface and kLibrary to kTypes. A late-bound call goes through its row to the thunk, which
 * converts the arguments and calls the interface method. CreatePlotvaneTypeLib wraps the tables in
 * an object tied to the class factory.
 */
#include "server/com/plotvane_type_library.h"

#include "server/com/com_module.h"
#include "server/plotvane_interface.h"

namespace plotvane {
namespace {

using namespace platform::com;

// Each thunk calls one interface method with the converted arguments.
template <class F>
HRESULT ThunkInt32(VARIANT* result, F&& call) {
  // The method writes a plain LONG, which becomes a VARIANT only on success; after a failure
  // result is left as it was.
  LONG value = 0;
  const HRESULT hr = call(&value);
  if (SUCCEEDED(hr)) VariantSetI4(result, value);
  return hr;
}

#define PV_THUNK_CALL_None(call, ...) call(PV_FOR_EACH(PV_THUNK_ARG, PV_COMMA, __VA_ARGS__))
// __VA_OPT__ adds the comma only when there are arguments: two arguments give call(a, b, out),
// none gives call(out).
#define PV_THUNK_CALL_Int32(call, ...) \
  ThunkInt32(result, [&](LONG* out) { return call(PV_FOR_EACH(PV_THUNK_ARG, PV_COMMA, __VA_ARGS__) __VA_OPT__(, ) out); })
#define PV_THUNK_CALL_VariantString(call, ...) \
  call(PV_FOR_EACH(PV_THUNK_ARG, PV_COMMA, __VA_ARGS__) __VA_OPT__(, ) result)
#define PV_THUNK_CALL_VariantBoolean(call, ...) \
  call(PV_FOR_EACH(PV_THUNK_ARG, PV_COMMA, __VA_ARGS__) __VA_OPT__(, ) result)

// self must have been stored as an IPlotvaneObject pointer, because a cast from void* adjusts
// nothing. The extra {nullptr, VT_EMPTY} keeps the parameter array from being empty, which C++
// does not allow; PV_NARGS leaves it out of the count.
#define PV_DEFINE_THUNK(Name, Id, Kind, ResultKind, ...)                                                  \
  HRESULT PV_CAT(Thunk_, PV_COM_NAME(Kind, Name))(void* self, VARIANT* args, VARIANT* result) {          \
    (void)args;                                                                                           \
    (void)result;                                                                                         \
    return PV_CAT(PV_THUNK_CALL_, ResultKind)(static_cast<IPlotvaneObject*>(self)->PV_COM_NAME(Kind, Name), \
                                              __VA_ARGS__);                                               \
  }                                                                                                       \
  constexpr ParamDesc PV_CAT(kParams_, PV_COM_NAME(Kind, Name))[] = {                                     \
      PV_FOR_EACH(PV_PARAM_DESC, PV_COMMA, __VA_ARGS__) __VA_OPT__(, ){nullptr, VT_EMPTY}};
PV_PLOTVANE_MEMBERS(PV_DEFINE_THUNK)
#undef PV_DEFINE_THUNK

constexpr MemberDesc kMembers[] = {
#define PV_MEMBER_DESC(Name, Id, Kind, ResultKind, ...)                                                       \
  {#Name,                                                                                                      \
   Id,                                                                                                         \
   PV_INVOKE_KIND_##Kind,                                                                                      \
   PV_CAT(PV_RESULT_VT_, ResultKind),                                                                          \
   PV_CAT(kParams_, PV_COM_NAME(Kind, Name)),                                                                  \
   PV_NARGS(__VA_ARGS__),                                                                                      \
   &PV_CAT(Thunk_, PV_COM_NAME(Kind, Name))},
    PV_PLOTVANE_MEMBERS(PV_MEMBER_DESC)
#undef PV_MEMBER_DESC
};

// Stops the build when the member list and the declared count differ.
static_assert(std::size(kMembers) == kPlotvaneMemberCount);

constexpr bool ParamCountsFit() {
  for (const MemberDesc& m : kMembers) {
    if (m.paramCount > kMaxDispatchParams) return false;
  }
  return true;
}
static_assert(ParamCountsFit());

constexpr WORD kInterfaceFlags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;

constexpr InterfaceDesc kInterface = {IID_IPlotvaneObject, "IPlotvaneObject", "Dispatch interface for Plotvane Object",
                                      kInterfaceFlags, kMembers, std::size(kMembers), 7};

// PlotvaneClassDesc returns the entry at index 1, so the class must stay second.
constexpr TypeDesc kTypes[] = {
    {TKIND_DISPATCH, &kInterface, IID_IPlotvaneObject, "IPlotvaneObject", "Dispatch interface for Plotvane Object",
     kInterfaceFlags, nullptr},
    {TKIND_COCLASS, nullptr, CLSID_PlotvaneObject, "PlotvaneObject", "Plotvane Object", TYPEFLAG_FCANCREATE,
     &kInterface},
};

constexpr TypeLibDesc kLibrary = {LIBID_Plotvane, "Plotvane", "Kestrova Chart Library 5.0", 5, 0, kTypes,
                                  std::size(kTypes)};

}  // namespace

const InterfaceDesc& PlotvaneInterfaceDesc() { return kInterface; }

const TypeLibDesc& PlotvaneTypeLibDesc() { return kLibrary; }

const TypeDesc& PlotvaneClassDesc() { return kTypes[1]; }

HRESULT CreatePlotvaneTypeLib(ITypeLib** out) {
  // Stays null when no factory has this class id. The pointer is borrowed from the module's list,
  // and no reference is taken here.
  IUnknown* keepAlive = nullptr;
  for (const auto& factory : TComModule::Instance().Factories()) {
    if (factory->ClassID() == CLSID_PlotvaneObject) keepAlive = factory.get();
  }
  return CreateTableTypeLib(kLibrary, keepAlive, out);
}

}  // namespace plotvane
