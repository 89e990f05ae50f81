/*
 * Writes and removes the server's registry entries. RegisterServer and UnregisterServer hand their
 * steps to the target's Run; the system target then opens the registry file once and lets the
 * steps work on its content in memory, which is written back if they succeed and change something.
 * Registration stops at the first failure, while unregistration goes on and remembers it. Either
 * way a failure ends as an error record and E_FAIL, since no exception may leave these functions.
 */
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

// The registry file could not be read, locked or written; the message says
// why, and the export puts it behind its own.
class ERegistryFileError final : public com::ERegistrationError {
 public:
  using ERegistrationError::ERegistrationError;
};

// The steps of one run on the registry's content in memory.
class RegistryDataTarget final : public RegistryTarget {
 public:
  explicit RegistryDataTarget(com::RegistryData& data) : data_(data) {}
  com::HRESULT SetValue(const std::string& key, const std::string& valueName, const std::string& data) override {
    return com::RegistrySetValueIn(data_, key, valueName, data);
  }
  com::HRESULT DeleteKey(const std::string& key) override { return com::RegistryDeleteKeyIn(data_, key); }
  com::HRESULT RegisterTypeLib(com::ITypeLib* lib, const std::string& path, const std::string& helpDir) override {
    return com::RegisterTypeLibIn(data_, lib, path, helpDir);
  }
  com::HRESULT UnRegisterTypeLib(const com::GUID& libId, int major, int minor) override {
    return com::UnRegisterTypeLibIn(data_, libId, static_cast<com::WORD>(major), static_cast<com::WORD>(minor));
  }

 private:
  com::RegistryData& data_;
};

// The registry file: a run reads it, takes every step in memory and writes
// it back once, all under its lock. Single steps outside a run are single
// changes.
class SystemRegistryTarget final : public RegistryTarget {
 public:
  // Outside a run each call is a run of its own: five SetValue calls open the file five times.
  com::HRESULT SetValue(const std::string& key, const std::string& valueName, const std::string& data) override {
    return Single([&](RegistryTarget& t) { return t.SetValue(key, valueName, data); });
  }
  com::HRESULT DeleteKey(const std::string& key) override {
    return Single([&](RegistryTarget& t) { return t.DeleteKey(key); });
  }
  com::HRESULT RegisterTypeLib(com::ITypeLib* lib, const std::string& path, const std::string& helpDir) override {
    return Single([&](RegistryTarget& t) { return t.RegisterTypeLib(lib, path, helpDir); });
  }
  com::HRESULT UnRegisterTypeLib(const com::GUID& libId, int major, int minor) override {
    return Single([&](RegistryTarget& t) { return t.UnRegisterTypeLib(libId, major, minor); });
  }
  com::HRESULT Run(const std::function<com::HRESULT(RegistryTarget&)>& steps) override {
    // Two outcomes are kept apart: result is what the steps answered, hr what the edit of the file
    // came to. The value returned to RegistryEdit cannot serve for both, as it becomes S_FALSE
    // when nothing changed.
    com::HRESULT result = com::S_OK;
    std::string why;
    const com::HRESULT hr = com::RegistryEdit(
        [&](com::RegistryData& data) {
          const com::RegistryData before = data;
          RegistryDataTarget inMemory(data);
          result = steps(inMemory);
          // A run that failed writes nothing, nor one that changed nothing
          // (as unregistering what is gone).
          return com::FAILED(result) ? result : data == before ? com::S_FALSE : com::S_OK;
        },
        &why);
    // A failure of the steps is answered as a code. If they did not fail and hr still did, the
    // file was the cause, and that is raised with its reason.
    if (com::FAILED(result)) return result;
    if (com::FAILED(hr)) throw ERegistryFileError(why.empty() ? "The registry file cannot be changed." : why + ".", hr);
    return com::S_OK;
  }

 private:
  com::HRESULT Single(const std::function<com::HRESULT(RegistryTarget&)>& step) {
    try {
      return Run(step);
    } catch (const com::ERegistrationError& e) {
      return e.ErrorCode();
    }
  }
};

// message, and behind it reason when given.
void SetRegistrationError(const char* message, const char* reason = nullptr) noexcept {
  // Building the text can throw, and an exception leaving a noexcept function ends the program.
  try {
    std::string text = message;
    if (reason) text = text + ". " + reason;
    com::SetErrorRecord({com::GUID_NULL, kPlotvaneProgId, text, "", 0});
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
    // Made before the run, so a failure here leaves the registry untouched, and held until the run
    // is over.
    com::InterfacePtr<com::ITypeLib> lib;
    com::CheckResult(CreatePlotvaneTypeLib(lib.Put()));
    // The help directory is the library's folder: /opt/pv/libpv.so gives /opt/pv, a bare file name
    // an empty string.
    const std::string folder = std::filesystem::path(libraryPath).parent_path().string();
    return target.Run([&](RegistryTarget& t) {
      if (com::FAILED(t.RegisterTypeLib(lib.Get(), libraryPath, folder)))
        throw com::ERegistrationError("Error registering the type library", com::SELFREG_E_TYPELIB);
      for (const auto& factory : TComModule::Instance().Factories()) {
        for (const RegistryEntry& e : factory->RegistryEntries(libraryPath)) {
          if (com::FAILED(t.SetValue(e.key, e.valueName, e.data)))
            throw com::ERegistrationError("Error creating system registry entry", com::SELFREG_E_CLASS);
        }
      }
      return com::S_OK;
    });
  } catch (const ERegistryFileError& e) {
    // This handler stands before the general one so that the file's reason follows the usual
    // message; the next one records the exception's text alone.
    SetRegistrationError("Error creating system registry entry", e.what());
    return com::E_FAIL;
  } catch (const std::exception& e) {
    SetRegistrationError(e.what());
    return com::E_FAIL;
  } catch (...) {
    SetRegistrationError("Error creating system registry entry");
    return com::E_FAIL;
  }
}

com::HRESULT UnregisterServer(RegistryTarget& target) noexcept {
  // Starts as a failure, so an exception swallowed by the empty handler below still ends in
  // E_FAIL.
  com::HRESULT hr = com::E_FAIL;
  try {
    hr = target.Run([&](RegistryTarget& t) {
      bool failed = false;
      const com::TypeLibDesc& lib = PlotvaneTypeLibDesc();
      // The |= evaluates its right side even when failed is already true, so one failure does not
      // skip the later steps.
      failed |= UnregistrationStepFailed(com::TYPE_E_LIBNOTREGISTERED, [&] {
        return t.UnRegisterTypeLib(lib.guid, lib.majorVersion, lib.minorVersion);
      });
      for (const auto& factory : TComModule::Instance().Factories()) {
        std::vector<std::string> keys;
        // S_OK as the absent code exempts no failure. If the list cannot be had, keys stays empty
        // and the loop goes on to the next factory.
        failed |= UnregistrationStepFailed(com::S_OK, [&] {
          keys = factory->RegistryKeysToDelete();
          return com::S_OK;
        });
        for (const std::string& key : keys)
          failed |= UnregistrationStepFailed(com::REGDB_E_KEYMISSING, [&] { return t.DeleteKey(key); });
      }
      // One failed step fails the run. On the system registry that discards the removals that
      // worked as well.
      return failed ? com::E_FAIL : com::S_OK;
    });
  } catch (const ERegistryFileError& e) {
    SetRegistrationError("Error removing system registry entry", e.what());
    return com::E_FAIL;
  } catch (...) {
  }
  if (com::FAILED(hr)) {
    SetRegistrationError("Error removing system registry entry");
    return com::E_FAIL;
  }
  return com::S_OK;
}

std::string ModuleFileName() {
  // dladdr looks up which loaded file holds the address of this very function, and answers 0 when
  // it finds none; the result is then empty.
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ModuleFileName), &info) || !info.dli_fname) return {};
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, ec);
  // lexically_normal works on the text alone: /opt/pv/../lib/x.so becomes /opt/lib/x.so, and
  // symbolic links are not followed. If no absolute path can be made, the name is returned as
  // loaded.
  return ec ? std::string(info.dli_fname) : path.lexically_normal().string();
}

}  // namespace plotvane
