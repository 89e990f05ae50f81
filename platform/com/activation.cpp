/*
 * Turns a ProgID or class identifier into a live object by way of the registry and a shared
 * library loaded with dlopen. CreateObjectByProgId resolves the name with CLSIDFromProgID and
 * passes the identifier to CoCreateInstance, which obtains a class factory through
 * CoGetClassObject and has it make the object. One table, guarded by a mutex, holds the loaded
 * libraries, so later requests for the same path reuse the handle until CoFreeUnusedLibraries
 * drops it.
 */
#include "platform/com/activation.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>

#include "platform/com/bstr.h"
#include "platform/com/error_info.h"
#include "platform/com/hresult.h"
#include "platform/com/registry.h"

namespace plotvane::platform::com {
namespace {

constexpr const char* kErrorSource = "Plotvane component runtime";

// Leaves the error record and hands hr back unchanged, so a failing path can do both in one return
// statement.
HRESULT Fail(HRESULT hr, const std::string& description) {
  SetErrorRecord({GUID_NULL, kErrorSource, description, "", 0});
  return hr;
}

// canUnloadNow is null for a library without that entry point; getClassObject is checked before an
// entry is made and is never null in the table.
struct ServerLibrary {
  std::string path;
  void* handle = nullptr;
  DllGetClassObjectFunc* getClassObject = nullptr;
  DllCanUnloadNowFunc* canUnloadNow = nullptr;
};

// The libraries loaded by this process's creation calls. Calls into a
// library's entry points happen under the same lock, so that freeing can
// never unload a library in the middle of one.
class ServerLibraries {
 public:
  HRESULT GetClassObject(const std::string& path, REFCLSID clsid, REFIID riid, void** ppv) {
    std::lock_guard lock(mutex_);
    ServerLibrary* library = Find(path);
    if (!library) {
      // RTLD_NOW makes unresolved symbols fail here instead of in a later call; RTLD_LOCAL keeps
      // one server's symbols from resolving references in another, which matters as they export
      // the same entry point names.
      void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        const char* why = dlerror();
        return Fail(CO_E_DLLNOTFOUND,
                    "Cannot load the library \"" + path + "\" of the class: " + (why ? why : "unknown reason"));
      }
      auto* get = reinterpret_cast<DllGetClassObjectFunc*>(dlsym(handle, "DllGetClassObject"));
      if (!get) {
        // The handle is not in the table yet, so nothing else would close it.
        dlclose(handle);
        return Fail(CO_E_ERRORINDLL, "The library \"" + path + "\" has no entry point DllGetClassObject");
      }
      auto* canUnload = reinterpret_cast<DllCanUnloadNowFunc*>(dlsym(handle, "DllCanUnloadNow"));
      // The entry stays even when the class request below fails; only FreeUnused removes it.
      libraries_.push_back(std::make_unique<ServerLibrary>(ServerLibrary{path, handle, get, canUnload}));
      library = libraries_.back().get();
    }
    return library->getClassObject(clsid, riid, ppv);
  }

  void FreeUnused() {
    std::lock_guard lock(mutex_);
    // erase_if keeps the remaining entries in order, and Paths depends on that to report loading
    // order.
    std::erase_if(libraries_, [](const std::unique_ptr<ServerLibrary>& library) {
      // A library that cannot be asked whether it is idle stays loaded.
      if (!library->canUnloadNow || library->canUnloadNow() != S_OK) return false;
      dlclose(library->handle);
      return true;
    });
  }

  std::vector<std::string> Paths() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    for (const auto& library : libraries_) paths.push_back(library->path);
    return paths;
  }

 private:
  ServerLibrary* Find(const std::string& path) {
    for (const auto& library : libraries_) {
      if (library->path == path) return library.get();
    }
    return nullptr;
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<ServerLibrary>> libraries_;
};

// The table is built on the first call, and only once even if several threads arrive together.
ServerLibraries& Libraries() {
  static ServerLibraries libraries;
  return libraries;
}

}  // namespace

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  return ResultOf([&]() -> HRESULT {
    if (!text || !clsid) return E_INVALIDARG;
    const std::string utf8 = OleStrToUtf8(text);
    return TryParseGuid(utf8, clsid) ? S_OK : CO_E_CLASSSTRING;
  });
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  return ResultOf([&]() -> HRESULT {
    if (!progId || !clsid) return E_INVALIDARG;
    const std::string name = OleStrToUtf8(progId);
    std::string text;
    // A backslash would let the name reach into a deeper key: "A\B" would read the Clsid key below
    // A\B.
    if (name.empty() || name.find('\\') != std::string::npos ||
        FAILED(RegistryGetValue(name + "\\Clsid", "", &text)))
      return Fail(CO_E_CLASSSTRING, "The ProgID \"" + name + "\" is not registered");
    if (!TryParseGuid(text, clsid))
      return Fail(CO_E_CLASSSTRING, "The ProgID \"" + name + "\" names a malformed class identifier");
    return S_OK;
  });
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, void*, REFIID riid, void** ppv) {
  return ResultOf([&]() -> HRESULT {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    const std::string id = GuidToString(clsid);
    // clsContext is a set of flags: other bits are ignored as long as this one is present.
    if (!(clsContext & CLSCTX_INPROC_SERVER))
      return Fail(REGDB_E_CLASSNOTREG, "The class " + id + " is only served in process");
    std::string path;
    if (FAILED(RegistryGetValue("CLSID\\" + id + "\\InprocServer32", "", &path)) || path.empty())
      return Fail(REGDB_E_CLASSNOTREG, "The class " + id + " has no registered library");
    return Libraries().GetClassObject(path, clsid, riid, ppv);
  });
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv) {
  return ResultOf([&]() -> HRESULT {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, clsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    // Guards the call below against a server that reports success but leaves the pointer null.
    if (!factory) return E_UNEXPECTED;
    hr = factory->CreateInstance(outer, riid, ppv);
    // The factory was needed for this one call, so its reference is given up whether or not
    // creation succeeded.
    factory->Release();
    return hr;
  });
}

void CoFreeUnusedLibraries() { Libraries().FreeUnused(); }

HRESULT CreateObjectByProgId(std::string_view progId, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  CLSID clsid;
  const BStr name(progId);
  // Get is null when the string could not be allocated; the empty name then ends in
  // CO_E_CLASSSTRING, where a null one would give E_INVALIDARG.
  HRESULT hr = CLSIDFromProgID(name.Get() ? name.Get() : u"", &clsid);
  if (FAILED(hr)) return hr;
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, riid, ppv);
}

std::vector<std::string> LoadedServerLibraries() { return Libraries().Paths(); }

}  // namespace plotvane::platform::com
