// The four entry points of the server library, its only exported symbols
// (Plotvane.map hides everything else). Loading the library runs the unit
// start-up sequence; unloading runs the finalisations.

#include <type_traits>

#include "platform/com/activation.h"
#include "server/com/com_module.h"
#include "server/com/library_startup.h"
#include "server/com/registration.h"

namespace com = plotvane::platform::com;

namespace {

struct LibraryLifetime {
  LibraryLifetime() {
    try {
      plotvane::LibraryStartup();
    } catch (...) {
      // Without its factory the library answers CLASS_E_CLASSNOTAVAILABLE.
    }
  }
  ~LibraryLifetime() { plotvane::LibraryShutdown(); }
};

// Made after the module object it uses, so destroyed before it.
const LibraryLifetime g_lifetime;

}  // namespace

#define PV_EXPORT extern "C" __attribute__((visibility("default")))

PV_EXPORT com::HRESULT DllUnregisterServer() { return plotvane::UnregisterServer(plotvane::SystemRegistry()); }

PV_EXPORT com::HRESULT DllRegisterServer() {
  try {
    return plotvane::RegisterServer(plotvane::ModuleFileName(), plotvane::SystemRegistry());
  } catch (...) {
    return com::E_FAIL;  // out of memory before the first step; nothing may leave a C entry point
  }
}

PV_EXPORT com::HRESULT DllCanUnloadNow() { return plotvane::TComModule::Instance().CanUnloadNow(); }

PV_EXPORT com::HRESULT DllGetClassObject(com::REFCLSID rclsid, com::REFIID riid, void** ppv) {
  return plotvane::TComModule::Instance().GetClassObject(rclsid, riid, ppv);
}

// The loader and pv-regsvr call these through pointers of these types.
static_assert(std::is_same_v<decltype(DllGetClassObject), com::DllGetClassObjectFunc>);
static_assert(std::is_same_v<decltype(DllCanUnloadNow), com::DllCanUnloadNowFunc>);
static_assert(std::is_same_v<decltype(DllRegisterServer), com::DllRegisterServerFunc>);
static_assert(std::is_same_v<decltype(DllUnregisterServer), com::DllUnregisterServerFunc>);
