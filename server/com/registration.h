#pragma once
// Self-registration of the server library: the type library, then the
// entries of each registered class in a fixed order; unregistration removes
// them in the opposite fixed order. Both write through a RegistryTarget, the
// system registry file in production and a recording one in tests. One run
// of either is one change of the registry file, made under its lock: runs
// of several processes at once leave every class registered whole or not
// at all, and a run that fails changes nothing.

#include <functional>
#include <string>

#include "platform/com/type_info.h"

namespace plotvane {

namespace com = platform::com;

struct RegistryEntry {
  std::string key;
  std::string valueName;  // empty: the default value
  std::string data;
};

class RegistryTarget {
 public:
  virtual ~RegistryTarget() = default;
  virtual com::HRESULT SetValue(const std::string& key, const std::string& valueName, const std::string& data) = 0;
  // REGDB_E_KEYMISSING when the key does not exist.
  virtual com::HRESULT DeleteKey(const std::string& key) = 0;
  virtual com::HRESULT RegisterTypeLib(com::ITypeLib* lib, const std::string& path, const std::string& helpDir) = 0;
  // TYPE_E_LIBNOTREGISTERED when it is not registered.
  virtual com::HRESULT UnRegisterTypeLib(const com::GUID& libId, int major, int minor) = 0;
  // Runs the steps of one registration or unregistration on the target
  // they are to use, as one change, and answers theirs. May raise (an
  // ERegistrationError saying why) when the change cannot be made.
  virtual com::HRESULT Run(const std::function<com::HRESULT(RegistryTarget&)>& steps) { return steps(*this); }
};

// The registry file of the component runtime.
RegistryTarget& SystemRegistry();

// DllRegisterServer: S_OK, or E_FAIL when a step failed or raised (error
// information holds why; the target's change is dropped). Nothing escapes:
// these run behind the library's C entry points.
com::HRESULT RegisterServer(const std::string& libraryPath, RegistryTarget& target) noexcept;
// DllUnregisterServer: every step is tried; a key that does not exist is no
// failure. S_OK, or E_FAIL when a step failed or raised.
com::HRESULT UnregisterServer(RegistryTarget& target) noexcept;

// Full path of the file this code was loaded from (the server library, or
// the program when linked in), as loaded: blanks are kept.
std::string ModuleFileName();

}  // namespace plotvane
