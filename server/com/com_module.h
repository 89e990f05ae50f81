#pragma once
// The server library's module: the count of live objects and server locks,
// the count of outstanding references to its class factories, and the list
// of factories (filled by the component unit at start-up, read-only until
// finalisation). The counts change atomically: objects of several
// apartments may live in one process.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/unknown.h"

namespace plotvane {

namespace com = platform::com;

struct RegistryEntry;

// Creates an object of the class and answers interface riid of it; with an
// outer object the new one is aggregated and riid is IUnknown.
using CreateComObjectFunc = com::HRESULT (*)(com::IUnknown* outer, com::REFIID riid, void** ppv);

class TComModule;

// What a factory knows about its class; registration writes it.
struct ComClassInfo {
  com::CLSID classId;
  std::string className;
  std::string description;
  std::string progId;
  std::string threadingModel;
  com::GUID typeLibId;
  int majorVersion = 0;
  int minorVersion = 0;
};

// A class factory of a multi-instance class. The module owns it; every
// reference handed out counts as an outstanding factory reference until it
// is released.
class TComObjectFactory final : public com::IClassFactory {
 public:
  TComObjectFactory(TComModule& module, ComClassInfo info, CreateComObjectFunc create);
  virtual ~TComObjectFactory() = default;

  const ComClassInfo& Info() const { return info_; }
  const com::CLSID& ClassID() const { return info_.classId; }

  // The registry entries of the class, in the order they are written.
  std::vector<RegistryEntry> RegistryEntries(const std::string& libraryPath) const;
  // The keys they live in, in the order they are deleted.
  std::vector<std::string> RegistryKeysToDelete() const;

  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override;
  com::ULONG AddRef() override;
  com::ULONG Release() override;
  com::HRESULT CreateInstance(com::IUnknown* outer, com::REFIID riid, void** ppv) override;
  com::HRESULT LockServer(com::BOOL lock) override;

 private:
  TComModule& module_;
  ComClassInfo info_;
  CreateComObjectFunc create_;
  std::atomic<long> refs_{0};
};

class TComModule {
 public:
  static TComModule& Instance();

  void ObjectCreated() { ++objects_; }
  void ObjectDestroyed() { --objects_; }
  // A lock counts as a live object; an unlock without a lock is refused
  // (E_UNEXPECTED), so that the library cannot be unloaded under an object.
  com::HRESULT LockServer(bool lock);
  void FactoryReferenced() { ++factoryRefs_; }
  void FactoryReleased() { --factoryRefs_; }

  // Live objects plus server locks.
  long ObjectCount() const { return objects_ + locks_; }
  long FactoryCount() const { return factoryRefs_; }
  // S_OK when no object, lock or factory reference is outstanding.
  com::HRESULT CanUnloadNow() const;
  // The registered factory's interface riid, CLASS_E_CLASSNOTAVAILABLE
  // (and null) for a class without one.
  com::HRESULT GetClassObject(com::REFCLSID clsid, com::REFIID riid, void** ppv);

  // Start-up and finalisation only.
  void AddFactory(std::unique_ptr<TComObjectFactory> factory);
  void ClearFactories();
  const std::vector<std::unique_ptr<TComObjectFactory>>& Factories() const { return factories_; }

 private:
  TComModule() = default;

  std::atomic<long> objects_{0};
  std::atomic<long> locks_{0};
  std::atomic<long> factoryRefs_{0};
  std::vector<std::unique_ptr<TComObjectFactory>> factories_;
};

}  // namespace plotvane
