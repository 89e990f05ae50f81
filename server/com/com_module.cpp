/*
 * Hands out class factories and keeps the counts that decide whether the library may be unloaded.
 * GetClassObject finds a factory by class id and asks it for the interface; the client then makes
 * objects through CreateInstance, which passes the request to the function given at construction.
 * Each factory reference is counted twice, in the factory's own refs_ and in the module's total,
 * and CanUnloadNow answers S_OK only when objects, locks and factory references are all zero.
 */
#include "server/com/com_module.h"

#include <cstdio>

#include "platform/com/guid.h"
#include "server/com/registration.h"

namespace plotvane {

// ---- TComObjectFactory ----------------------------------------------------------

TComObjectFactory::TComObjectFactory(TComModule& module, ComClassInfo info, CreateComObjectFunc create)
    : module_(module), info_(std::move(info)), create_(create) {}

com::HRESULT TComObjectFactory::QueryInterface(com::REFIID riid, void** ppv) {
  if (!ppv) return com::E_POINTER;
  if (riid == com::IID_IUnknown || riid == com::IID_IClassFactory) {
    *ppv = static_cast<com::IClassFactory*>(this);
    AddRef();
    return com::S_OK;
  }
  *ppv = nullptr;
  return com::E_NOINTERFACE;
}

com::ULONG TComObjectFactory::AddRef() {
  module_.FactoryReferenced();
  return static_cast<com::ULONG>(++refs_);
}

com::ULONG TComObjectFactory::Release() {
  // The module owns the factory: the last release frees nothing. A release
  // without a reference is ignored rather than let the count go negative.
  long n = refs_.load();
  // A failed exchange reloads n, so the loop ends either with one reference taken off or with none
  // left to take. On success n is still the earlier count: from 1, refs_ becomes 0 and the answer
  // is 0.
  while (n > 0 && !refs_.compare_exchange_weak(n, n - 1)) {
  }
  if (n <= 0) return 0;
  module_.FactoryReleased();
  return static_cast<com::ULONG>(n - 1);
}

com::HRESULT TComObjectFactory::CreateInstance(com::IUnknown* outer, com::REFIID riid, void** ppv) {
  if (!ppv) return com::E_POINTER;
  *ppv = nullptr;
  // The outer object needs the new object's own IUnknown to control its lifetime, so aggregation
  // is refused for any other interface.
  if (outer && riid != com::IID_IUnknown) return com::CLASS_E_NOAGGREGATION;
  // A C++ exception must not cross the COM boundary, so whatever create_ throws becomes a failing
  // HRESULT.
  try {
    return create_(outer, riid, ppv);
  } catch (...) {
    return com::E_UNEXPECTED;
  }
}

com::HRESULT TComObjectFactory::LockServer(com::BOOL lock) { return module_.LockServer(lock != 0); }

std::vector<RegistryEntry> TComObjectFactory::RegistryEntries(const std::string& libraryPath) const {
  const std::string classKey = "CLSID\\" + com::GuidToString(info_.classId);
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d", info_.majorVersion, info_.minorVersion);
  // The library path is stored as it is, blanks included.
  return {
      {classKey, "", info_.description},
      {classKey + "\\InprocServer32", "", libraryPath},
      {classKey + "\\InprocServer32", "ThreadingModel", info_.threadingModel},
      {info_.progId, "", info_.description},
      {info_.progId + "\\Clsid", "", com::GuidToString(info_.classId)},
      {classKey + "\\ProgID", "", info_.progId},
      {classKey + "\\Version", "", version},
      {classKey + "\\TypeLib", "", com::GuidToString(info_.typeLibId)},
  };
}

std::vector<std::string> TComObjectFactory::RegistryKeysToDelete() const {
  const std::string classKey = "CLSID\\" + com::GuidToString(info_.classId);
  const std::string& progId = info_.progId;
  // Subkeys come before their parents, so that no key still holds one of these subkeys when its
  // own turn comes.
  return {classKey + "\\TypeLib", classKey + "\\Version", classKey + "\\ProgID", progId + "\\Clsid",
          progId, classKey + "\\InprocServer32", classKey};
}

// ---- TComModule -------------------------------------------------------------------

TComModule& TComModule::Instance() {
  static TComModule module;
  return module;
}

com::HRESULT TComModule::LockServer(bool lock) {
  if (lock) {
    ++locks_;
    return com::S_OK;
  }
  long n = locks_.load();
  // n keeps the count from before the decrement: an unlock from 1 to 0 answers S_OK, and only one
  // that finds 0 gets E_UNEXPECTED.
  while (n > 0 && !locks_.compare_exchange_weak(n, n - 1)) {
  }
  return n > 0 ? com::S_OK : com::E_UNEXPECTED;
}

com::HRESULT TComModule::CanUnloadNow() const {
  return ObjectCount() == 0 && FactoryCount() == 0 ? com::S_OK : com::S_FALSE;
}

com::HRESULT TComModule::GetClassObject(com::REFCLSID clsid, com::REFIID riid, void** ppv) {
  if (!ppv) return com::E_POINTER;
  *ppv = nullptr;
  for (const auto& factory : factories_) {
    if (factory->ClassID() == clsid) return factory->QueryInterface(riid, ppv);
  }
  return com::CLASS_E_CLASSNOTAVAILABLE;
}

void TComModule::AddFactory(std::unique_ptr<TComObjectFactory> factory) { factories_.push_back(std::move(factory)); }

void TComModule::ClearFactories() { factories_.clear(); }

}  // namespace plotvane
