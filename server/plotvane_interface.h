#pragma once
// The component's contract with its clients: the identifiers of its type
// library, class and interface, and the dual interface IPlotvaneObject.
// Clients (pages, demos, tests) include this header and reach the object
// through the component runtime only.

#include <cstdint>
#include <string>

#include "platform/com/dispatch.h"
#include "server/plotvane_members.h"

namespace plotvane {

namespace com = platform::com;

inline constexpr com::GUID LIBID_Plotvane = com::MakeGuid("{6B2E94D1-3A7C-4F05-8E61-A9D4C7B23E50}");
inline constexpr com::IID IID_IPlotvaneObject = com::MakeGuid("{6B2E94D2-3A7C-4F05-8E61-A9D4C7B23E50}");
inline constexpr com::CLSID CLSID_PlotvaneObject = com::MakeGuid("{6B2E94D3-3A7C-4F05-8E61-A9D4C7B23E50}");
inline constexpr const char* kPlotvaneProgId = "Plotvane.PlotvaneObject";

// Every member returns an HRESULT; a get returns its value through the last
// parameter, Result. Properties are get_Name and put_Name, methods keep
// their names.
class IPlotvaneObject : public com::IDispatch {
 public:
  static constexpr com::GUID kIID = IID_IPlotvaneObject;

#define PV_DECLARE_INTERFACE_MEMBER(Name, Id, Kind, ResultKind, ...) \
  virtual com::HRESULT PV_COM_NAME(Kind, Name)(PV_COM_PARAMS(ResultKind, __VA_ARGS__)) = 0;
  PV_PLOTVANE_MEMBERS(PV_DECLARE_INTERFACE_MEMBER)
#undef PV_DECLARE_INTERFACE_MEMBER

 protected:
  ~IPlotvaneObject() = default;
};

}  // namespace plotvane
