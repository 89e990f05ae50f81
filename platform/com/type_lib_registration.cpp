// Recording a type library in the registry, so that tools can find the
// library file and the interfaces it describes.

#include <cstdio>
#include <string>

#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/hresult.h"
#include "platform/com/registry.h"
#include "platform/com/type_info.h"

namespace plotvane::platform::com {
namespace {

// Both numbers are written in hexadecimal, so version 1.10 becomes "1.a". The longest text,
// "ffff.ffff", fits the buffer. Registering and removing must both use this function, or the keys
// would not match.
std::string VersionText(WORD major, WORD minor) {
  char text[16];
  std::snprintf(text, sizeof text, "%x.%x", major, minor);
  return text;
}

const char* SysKindName(SYSKIND kind) {
  switch (kind) {
    case SYS_WIN16: return "win16";
    case SYS_WIN32: return "win32";
    case SYS_MAC: return "mac";
    case SYS_WIN64: return "win64";
    default: return "linux64";
  }
}

}  // namespace

// Gathers everything from the library before the first SetValue, so a failing GetLibAttr leaves
// the registry content untouched.
HRESULT RegisterTypeLibIn(RegistryData& r, ITypeLib* lib, std::string_view fullPath, std::string_view helpDir) {
  if (!lib) return E_INVALIDARG;
  TLIBATTR* attr = nullptr;
  HRESULT hr = lib->GetLibAttr(&attr);
  if (FAILED(hr)) return hr;
  const std::string libid = GuidToString(attr->guid);
  const std::string version = VersionText(attr->wMajorVerNum, attr->wMinorVerNum);
  const std::string sys = SysKindName(attr->syskind);
  // The strings above are copies, so the attributes are not needed past this point.
  lib->ReleaseTLibAttr(attr);
  BStr help;
  lib->GetDocumentation(-1, nullptr, help.Put(), nullptr, nullptr);

  struct Interface {
    std::string iid, name;
  };
  std::vector<Interface> interfaces;
  for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
    InterfacePtr<ITypeInfo> info;
    // A type that cannot be read is left out; the rest are still registered.
    if (FAILED(lib->GetTypeInfo(i, info.Put()))) continue;
    TYPEATTR* ta = nullptr;
    if (FAILED(info->GetTypeAttr(&ta))) continue;
    // Any one of the three flags is enough, but the type must be an interface: a class is skipped
    // whatever its flags.
    const bool automation = (ta->typekind == TKIND_DISPATCH || ta->typekind == TKIND_INTERFACE) &&
                            (ta->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE));
    // Copied out because ta must not be used after its release.
    const GUID iid = ta->guid;
    info->ReleaseTypeAttr(ta);
    if (!automation) continue;
    BStr name;
    info->GetDocumentation(DISPID_UNKNOWN, name.Put(), nullptr, nullptr, nullptr);
    interfaces.push_back({GuidToString(iid), name.Utf8()});
  }

  const std::string base = "TypeLib\\" + libid + "\\" + version;
  r.SetValue(base, "", help.Utf8());
  r.SetValue(base + "\\0\\" + sys, "", fullPath);
  r.SetValue(base + "\\FLAGS", "", "0");
  r.SetValue(base + "\\HELPDIR", "", helpDir);
  for (const Interface& i : interfaces) {
    const std::string key = "Interface\\" + i.iid;
    r.SetValue(key, "", i.name);
    r.SetValue(key + "\\TypeLib", "", libid);
    r.SetValue(key + "\\TypeLib", "Version", version);
  }
  return S_OK;
}

HRESULT RegisterTypeLib(ITypeLib* lib, std::string_view fullPath, std::string_view helpDir) {
  HRESULT entered = S_OK;
  // Two results are kept apart: entered is what the edit itself reported and is returned
  // unchanged, while a failure of RegistryEdit alone becomes TYPE_E_REGISTRYACCESS.
  const HRESULT hr = RegistryEdit([&](RegistryData& r) { return entered = RegisterTypeLibIn(r, lib, fullPath, helpDir); });
  if (FAILED(entered)) return entered;
  return FAILED(hr) ? TYPE_E_REGISTRYACCESS : S_OK;
}

HRESULT UnRegisterTypeLibIn(RegistryData& r, const GUID& libid, WORD major, WORD minor) {
  const std::string id = GuidToString(libid);
  const std::string libKey = "TypeLib\\" + id;
  const std::string versionKey = libKey + "\\" + VersionText(major, minor);
  // Tested before anything is deleted, so an unregistered version changes nothing.
  if (!r.HasKey(versionKey)) return TYPE_E_LIBNOTREGISTERED;
  // The interfaces that name this library as theirs.
  for (const std::string& iid : r.Subkeys("Interface")) {
    const std::string key = "Interface\\" + iid;
    const std::string* link = r.GetValue(key + "\\TypeLib", "");
    if (link && *link == id) r.DeleteTree(key);
  }
  r.DeleteTree(versionKey);
  // The library's key stays while another version is still recorded beneath it.
  if (!r.HasSubkeys(libKey)) r.DeleteTree(libKey);
  return S_OK;
}

HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir) {
  return ResultOf([&]() -> HRESULT {
    if (!fullPath) return E_INVALIDARG;
    const std::string path = OleStrToUtf8(fullPath);
    const std::string help = OleStrToUtf8(helpDir);
    // The views select the string_view overload above; both strings outlive the call.
    return RegisterTypeLib(lib, std::string_view(path), std::string_view(help));
  });
}

// The locale and platform arguments are ignored: the version's whole key goes, whichever platforms
// it lists. Unlike registration, the result of RegistryEdit is passed on without being mapped to
// TYPE_E_REGISTRYACCESS.
HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID, SYSKIND) {
  return ResultOf([&]() -> HRESULT {
    return RegistryEdit([&](RegistryData& r) { return UnRegisterTypeLibIn(r, libid, major, minor); });
  });
}

}  // namespace plotvane::platform::com
