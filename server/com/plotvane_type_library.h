#pragma once
// The type library `Plotvane` 5.0 ("Kestrova Chart Library 5.0"): the dual
// interface IPlotvaneObject and the creatable class PlotvaneObject, built
// from the member list.

#include "platform/com/type_info.h"

namespace plotvane {

// The dispatch table of IPlotvaneObject: one entry per member in slot
// order, each calling the interface method (the same one early-bound
// clients call).
const platform::com::InterfaceDesc& PlotvaneInterfaceDesc();
const platform::com::TypeLibDesc& PlotvaneTypeLibDesc();
// The class entry of the library (name PlotvaneObject, help "Plotvane Object").
const platform::com::TypeDesc& PlotvaneClassDesc();

// A type library object. It holds a reference to the module's class
// factory, so that the server library stays loaded while it is used.
platform::com::HRESULT CreatePlotvaneTypeLib(platform::com::ITypeLib** out);

}  // namespace plotvane
