// A minimal in-process server for the loader and registration tests. Its
// class identifier and ProgID come from PV_ECHO_CLSID and PV_ECHO_PROGID,
// so that two libraries can be built from this file.

#include <dlfcn.h>

#include <atomic>

#include "platform/com/error_info.h"
#include "platform/com/ref_counted.h"
#include "platform/com/registry.h"
#include "tests/platform/com/test_server/echo.h"

namespace com = plotvane::platform::com;
using plotvane::test::IEcho;

namespace {

// Implements a loadable COM server around a single class. A loader calls DllGetClassObject for the
// static factory, whose CreateInstance makes an EchoObject, and DllCanUnloadNow answers from the
// two counters that objects, factory references and server locks share. The registration exports
// write and remove the entries by which the class identifier leads to this library's file and the
// ProgID to the class identifier.
constexpr com::CLSID kClsid = com::MakeGuid(PV_ECHO_CLSID);
constexpr const char* kProgId = PV_ECHO_PROGID;

std::atomic<long> g_objects{0};
// Holds references to the factory as well as LockServer calls, so either kind keeps the library
// loaded.
std::atomic<long> g_locks{0};

class EchoObject final : public com::RefCounted<IEcho> {
 public:
  EchoObject() { ++g_objects; }
  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override {
    return com::QueryInterfaceAmong<IEcho>(this, riid, ppv, {com::IID_IUnknown, com::IID_IDispatch, IEcho::kIID});
  }
  // Reports no type information, and the name lookup and Invoke below are not implemented, so
  // callers have to use the interface's own methods.
  com::HRESULT GetTypeInfoCount(com::UINT* count) override {
    *count = 0;
    return com::S_OK;
  }
  com::HRESULT GetTypeInfo(com::UINT, com::LCID, com::ITypeInfo**) override { return com::E_NOTIMPL; }
  com::HRESULT GetIDsOfNames(com::REFIID, com::LPOLESTR*, com::UINT, com::LCID, com::DISPID*) override {
    return com::E_NOTIMPL;
  }
  com::HRESULT Invoke(com::DISPID, com::REFIID, com::LCID, com::WORD, com::DISPPARAMS*, com::VARIANT*,
                      com::EXCEPINFO*, com::UINT*) override {
    return com::E_NOTIMPL;
  }
  com::HRESULT Echo(com::BSTR text, com::BSTR* result) override {
    if (!result) return com::E_POINTER;
    *result = com::SysAllocStringLen(text, com::SysStringLen(text));
    return com::S_OK;
  }
  com::HRESULT Fail() override {
    // The record is set before the return, so that a caller that sees E_FAIL can fetch the text.
    com::SetErrorRecord({IEcho::kIID, kProgId, "echo failed on purpose", "", 7});
    return com::E_FAIL;
  }
  // The object being asked is itself counted, so a valid call yields at least 1.
  com::HRESULT get_LiveObjects(com::LONG* result) override {
    *result = g_objects;
    return com::S_OK;
  }

 private:
  ~EchoObject() override { --g_objects; }
};

class Factory final : public com::IClassFactory {
 public:
  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override {
    return com::QueryInterfaceAmong<com::IClassFactory>(this, riid, ppv, {com::IID_IUnknown, com::IID_IClassFactory});
  }
  // The factory is a static object and is never deleted; its references count as locks on the
  // library instead.
  com::ULONG AddRef() override { return static_cast<com::ULONG>(++g_locks); }
  com::ULONG Release() override { return static_cast<com::ULONG>(--g_locks); }
  com::HRESULT CreateInstance(com::IUnknown* outer, com::REFIID riid, void** ppv) override {
    if (!ppv) return com::E_POINTER;
    *ppv = nullptr;
    if (outer) return com::CLASS_E_NOAGGREGATION;
    // The new object starts with one reference. A successful query makes it 2 and the Release
    // below leaves the caller's 1; after a failed query the same Release drops it to 0 and
    // destroys the object.
    auto* echo = new EchoObject;
    const com::HRESULT hr = echo->QueryInterface(riid, ppv);
    echo->Release();
    return hr;
  }
  com::HRESULT LockServer(com::BOOL lock) override {
    // Each lock needs a matching unlock, or DllCanUnloadNow keeps answering S_FALSE.
    g_locks += lock ? 1 : -1;
    return com::S_OK;
  }
};

Factory g_factory;

std::string OwnPath() {
  Dl_info info{};
  // Looks up which loaded file contains this function. It has internal linkage, so two libraries
  // built from the same source each find their own path.
  dladdr(reinterpret_cast<void*>(&OwnPath), &info);
  return info.dli_fname ? info.dli_fname : "";
}

std::string ClassKey() { return "CLSID\\" + com::GuidToString(kClsid); }

}  // namespace

#define PV_EXPORT extern "C" __attribute__((visibility("default")))

PV_EXPORT com::HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID riid, void** ppv) {
  if (!ppv) return com::E_POINTER;
  *ppv = nullptr;
  if (clsid != kClsid) return com::CLASS_E_CLASSNOTAVAILABLE;
  // Success adds a reference, which raises g_locks until the caller releases the factory.
  return g_factory.QueryInterface(riid, ppv);
}

PV_EXPORT com::HRESULT DllCanUnloadNow() { return g_objects == 0 && g_locks == 0 ? com::S_OK : com::S_FALSE; }

PV_EXPORT com::HRESULT DllRegisterServer() {
  // The second entry is written only if the first succeeded, and either failure gives E_FAIL.
  const bool ok = com::SUCCEEDED(com::RegistrySetValue(ClassKey() + "\\InprocServer32", "", OwnPath())) &&
                  com::SUCCEEDED(com::RegistrySetValue(kProgId + std::string("\\Clsid"), "", com::GuidToString(kClsid)));
  return ok ? com::S_OK : com::E_FAIL;
}

PV_EXPORT com::HRESULT DllUnregisterServer() {
  // The results are ignored, so entries that are already gone do not make unregistering fail.
  com::RegistryDeleteTree(kProgId);
  com::RegistryDeleteTree(ClassKey());
  return com::S_OK;
}
