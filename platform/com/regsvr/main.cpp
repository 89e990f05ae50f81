// pv-regsvr [-u] [-s] <library>
//
// Loads a server library and calls its DllRegisterServer, or with -u its
// DllUnregisterServer. -s prints nothing on success. Exit codes: 0 done,
// 2 usage, 3 the library does not load, 4 it lacks the entry point, 5 the
// entry point failed.

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com/activation.h"
#include "platform/com/error_info.h"
#include "platform/com/hresult.h"

namespace com = plotvane::platform::com;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: pv-regsvr [-u] [-s] <library>\n"
                       "  -u  unregister (DllUnregisterServer) instead of registering\n"
                       "  -s  silent: print nothing on success\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  bool silent = false;
  const char* library = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0) {
      unregister = true;
    } else if (std::strcmp(argv[i], "-s") == 0) {
      silent = true;
    } else if (argv[i][0] == '-' || library) {
      return Usage();
    } else {
      library = argv[i];
    }
  }
  if (!library) return Usage();

  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    std::fprintf(stderr, "pv-regsvr: cannot load %s: %s\n", library, why ? why : "unknown reason");
    return 3;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto* call = reinterpret_cast<com::DllRegisterServerFunc*>(dlsym(handle, entry));
  if (!call) {
    std::fprintf(stderr, "pv-regsvr: %s has no entry point %s\n", library, entry);
    dlclose(handle);
    return 4;
  }
  com::SetErrorInfo(0, nullptr);
  const com::HRESULT hr = call();
  if (com::FAILED(hr)) {
    com::ErrorRecord record;
    const bool detail = com::TakeErrorRecord(&record) && !record.description.empty();
    std::fprintf(stderr, "pv-regsvr: %s in %s failed: %s %s%s%s\n", entry, library, com::HResultHex(hr).c_str(),
                 com::HResultText(hr).c_str(), detail ? " " : "", detail ? record.description.c_str() : "");
    dlclose(handle);
    return 5;
  }
  if (!silent) std::printf("%s in %s succeeded.\n", entry, library);
  dlclose(handle);
  return 0;
}
