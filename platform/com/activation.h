#pragma once
// Creating objects of registered classes: ProgID -> class identifier ->
// in-process server library (HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32)
// -> DllGetClassObject -> the class factory -> the object. Libraries stay
// loaded until CoFreeUnusedLibraries finds that their DllCanUnloadNow
// answers S_OK.
//
// Every failure also leaves error information (error_info.h) whose
// description names the ProgID, class or library concerned.

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/unknown.h"

namespace plotvane::platform::com {

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

// The four entry points of an in-process server library.
using DllGetClassObjectFunc = HRESULT(REFCLSID rclsid, REFIID riid, void** ppv);
using DllCanUnloadNowFunc = HRESULT();
using DllRegisterServerFunc = HRESULT();
using DllUnregisterServerFunc = HRESULT();

// With C linkage under their conventional names: clients in C or any
// language call these same functions (see automation.h).
extern "C" {
// CO_E_CLASSSTRING for a ProgID that is not registered (or whose class
// identifier is malformed).
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// CO_E_CLASSSTRING unless text is a braced GUID.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
// REGDB_E_CLASSNOTREG for a class without a registered library,
// CO_E_DLLNOTFOUND when the library does not load, CO_E_ERRORINDLL when it
// lacks DllGetClassObject; otherwise what DllGetClassObject answers.
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD clsContext, void* reserved, REFIID riid, void** ppv);
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv);
// Unloads the libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
}

// The two steps in one, for clients that know a class by its ProgID.
HRESULT CreateObjectByProgId(std::string_view progId, REFIID riid, void** ppv);

// Paths of the server libraries loaded now, in loading order.
std::vector<std::string> LoadedServerLibraries();

}  // namespace plotvane::platform::com
