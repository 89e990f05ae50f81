#include "server/com/registration.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "platform/com/interface_ptr.h"
#include "platform/com/error_info.h"
#include "platform/com/call_error.h"
#include "platform/com/registry.h"
#include "server/com/com_module.h"
#include "server/component/member_guard.h"
#include "server/plotvane_interface.h"
#include "server/com/plotvane_type_library.h"

namespace plotvane {
namespace {

class SystemRegistryTarget final : public RegistryTarget {
 public:
  com::HRESULT SetValue(const std::string& key, const std::string& valueName, const std::string& data) override {
    return com::RegistrySetValue(key, valueName, data);
  }
  com::HRESULT DeleteKey(const std::string& key) override { return com::RegistryDeleteKey(key); }
  com::HRESULT RegisterTypeLib(com::ITypeLib* lib, const std::string& path, const std::string& helpDir) override {
    return com::RegisterTypeLib(lib, path, helpDir);
  }
  com::HRESULT UnRegisterTypeLib(const com::GUID& libId, int major, int minor) override {
    return com::UnRegisterTypeLib(libId, static_cast<com::WORD>(major), static_cast<com::WORD>(minor), 0,
                                  com::SYS_LINUX64);
  }
};

void SetRegistrationError(const char* message) noexcept {
  try {
    com::SetErrorRecord({com::GUID_NULL, kPlotvaneProgId, message, "", 0});
  } catch (...) {
    // Out of memory while recording why; E_FAIL still tells it.
  }
}

// One unregistration step: true when it failed or raised. A missing key
// or library (the code `absent`) is no failure.
template <class F>
bool UnregistrationStepFailed(com::HRESULT absent, F&& step) noexcept {
  try {
    const com::HRESULT hr = step();
    return com::FAILED(hr) && hr != absent;
  } catch (...) {
    return true;
  }
}

}  // namespace

RegistryTarget& SystemRegistry() {
  static SystemRegistryTarget target;
  return target;
}

com::HRESULT RegisterServer(const std::string& libraryPath, RegistryTarget& target) noexcept {
  try {
    com::InterfacePtr<com::ITypeLib> lib;
    com::CheckResult(CreatePlotvaneTypeLib(lib.Put()));
    const std::string folder = std::filesystem::path(libraryPath).parent_path().string();
    if (com::FAILED(target.RegisterTypeLib(lib.Get(), libraryPath, folder)))
      throw com::ERegistrationError("Error registering the type library", com::SELFREG_E_TYPELIB);
    for (const auto& factory : TComModule::Instance().Factories()) {
      for (const RegistryEntry& e : factory->RegistryEntries(libraryPath)) {
        if (com::FAILED(target.SetValue(e.key, e.valueName, e.data)))
          throw com::ERegistrationError("Error creating system registry entry", com::SELFREG_E_CLASS);
      }
    }
    return com::S_OK;
  } catch (const std::exception& e) {
    SetRegistrationError(e.what());
    return com::E_FAIL;
  } catch (...) {
    SetRegistrationError("Error creating system registry entry");
    return com::E_FAIL;
  }
}

com::HRESULT UnregisterServer(RegistryTarget& target) noexcept {
  bool failed = false;
  const com::TypeLibDesc& lib = PlotvaneTypeLibDesc();
  failed |= UnregistrationStepFailed(com::TYPE_E_LIBNOTREGISTERED, [&] {
    return target.UnRegisterTypeLib(lib.guid, lib.majorVersion, lib.minorVersion);
  });
  for (const auto& factory : TComModule::Instance().Factories()) {
    std::vector<std::string> keys;
    failed |= UnregistrationStepFailed(com::S_OK, [&] {
      keys = factory->RegistryKeysToDelete();
      return com::S_OK;
    });
    for (const std::string& key : keys)
      failed |= UnregistrationStepFailed(com::REGDB_E_KEYMISSING, [&] { return target.DeleteKey(key); });
  }
  if (failed) {
    SetRegistrationError("Error removing system registry entry");
    return com::E_FAIL;
  }
  return com::S_OK;
}

std::string ModuleFileName() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ModuleFileName), &info) || !info.dli_fname) return {};
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, ec);
  return ec ? std::string(info.dli_fname) : path.lexically_normal().string();
}

}  // namespace plotvane
