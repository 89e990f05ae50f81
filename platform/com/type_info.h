#pragma once
// Type information: the description of a library's classes and interfaces
// that IDispatch serves and that registration records. Built from the same
// tables (dispatch.h) that drive an object's dispatch, so the two cannot
// disagree.

#include <string_view>

#include "platform/com/dispatch.h"

namespace plotvane::platform::com {

class ITypeLib;
class RegistryData;

enum TYPEKIND : int {
  TKIND_ENUM,
  TKIND_RECORD,
  TKIND_MODULE,
  TKIND_INTERFACE,
  TKIND_DISPATCH,
  TKIND_COCLASS,
  TKIND_ALIAS,
  TKIND_UNION,
};

inline constexpr WORD TYPEFLAG_FAPPOBJECT = 0x0001;
inline constexpr WORD TYPEFLAG_FCANCREATE = 0x0002;
inline constexpr WORD TYPEFLAG_FHIDDEN = 0x0010;
inline constexpr WORD TYPEFLAG_FDUAL = 0x0040;
inline constexpr WORD TYPEFLAG_FNONEXTENSIBLE = 0x0080;
inline constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x0100;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

enum FUNCKIND : int { FUNC_VIRTUAL, FUNC_PUREVIRTUAL, FUNC_NONVIRTUAL, FUNC_STATIC, FUNC_DISPATCH };

// The platforms a type library can be registered for; this runtime's own
// registers under "linux64".
enum SYSKIND : int { SYS_WIN16, SYS_WIN32, SYS_MAC, SYS_WIN64, SYS_LINUX64 };

inline constexpr USHORT PARAMFLAG_FIN = 0x1;
inline constexpr USHORT PARAMFLAG_FOUT = 0x2;
inline constexpr USHORT PARAMFLAG_FRETVAL = 0x8;

using HREFTYPE = DWORD;

struct TYPEATTR {
  GUID guid;
  LCID lcid;
  TYPEKIND typekind;
  WORD cFuncs;
  WORD cVars;
  WORD cImplTypes;
  WORD cbSizeVft;  // bytes of the vtable: slots times pointer size
  WORD wTypeFlags;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
};

struct ELEMDESC {
  VARTYPE vt;
  USHORT wParamFlags;
};

struct FUNCDESC {
  MEMBERID memid;
  FUNCKIND funckind;
  INVOKEKIND invkind;
  SHORT cParams;  // declared parameters, the result not counted
  SHORT oVft;     // byte offset of the member's slot in the vtable
  ELEMDESC elemdescFunc;  // the result (VT_EMPTY: none)
  const ELEMDESC* lprgelemdescParam;
};

struct TLIBATTR {
  GUID guid;
  LCID lcid;
  SYSKIND syskind;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  WORD wLibFlags;
};

class ITypeInfo : public IUnknown {
 public:
  static constexpr GUID kIID = MakeGuid("{00020401-0000-0000-C000-000000000046}");
  // The attribute and description records stay valid while the type info
  // lives; the Release calls are for symmetry and free nothing.
  virtual HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) = 0;
  virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) = 0;
  virtual HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) = 0;
  virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) = 0;
  virtual HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) = 0;
  virtual HRESULT Invoke(void* pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
  // memid DISPID_UNKNOWN (-1) describes the type itself.
  virtual HRESULT GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                   DWORD* pdwHelpContext, BSTR* pBstrHelpFile) = 0;
  virtual HRESULT GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) = 0;
  virtual void ReleaseTypeAttr(TYPEATTR* pTypeAttr) = 0;
  virtual void ReleaseFuncDesc(FUNCDESC* pFuncDesc) = 0;

 protected:
  ~ITypeInfo() = default;
};

class ITypeLib : public IUnknown {
 public:
  static constexpr GUID kIID = MakeGuid("{00020402-0000-0000-C000-000000000046}");
  virtual UINT GetTypeInfoCount() = 0;
  virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) = 0;
  virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) = 0;
  // index -1 describes the library itself.
  virtual HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                   BSTR* pBstrHelpFile) = 0;
  virtual void ReleaseTLibAttr(TLIBATTR* pTLibAttr) = 0;

 protected:
  ~ITypeLib() = default;
};

inline constexpr IID IID_ITypeInfo = ITypeInfo::kIID;
inline constexpr IID IID_ITypeLib = ITypeLib::kIID;

// ---- Libraries described by tables ------------------------------------------

struct TypeDesc {
  TYPEKIND kind;  // TKIND_DISPATCH (an interface) or TKIND_COCLASS
  const InterfaceDesc* iface;  // the interface (TKIND_DISPATCH)
  GUID guid;                   // the class (TKIND_COCLASS)
  const char* name;
  const char* help;
  WORD typeFlags;
  const InterfaceDesc* defaultInterface;  // of a class
};

struct TypeLibDesc {
  GUID guid;
  const char* name;
  const char* help;
  WORD majorVersion;
  WORD minorVersion;
  const TypeDesc* types;
  unsigned typeCount;
};

// A type library over desc, which must outlive it. keepAlive (may be null)
// is referenced while the library or any of its type infos lives: a server
// passes an object that keeps itself loaded.
HRESULT CreateTableTypeLib(const TypeLibDesc& desc, IUnknown* keepAlive, ITypeLib** out);

// Records the library and its automation interfaces in the registry:
// TypeLib\{libid}\<major.minor> with its help string, FLAGS, HELPDIR and
// 0\linux64 = fullPath; Interface\{iid} with its name and TypeLib link.
HRESULT RegisterTypeLib(ITypeLib* lib, std::string_view fullPath, std::string_view helpDir);
// The same entries (and removing them) in registry content held in memory,
// for a change that registers more than the library at once.
HRESULT RegisterTypeLibIn(RegistryData& registry, ITypeLib* lib, std::string_view fullPath, std::string_view helpDir);
HRESULT UnRegisterTypeLibIn(RegistryData& registry, const GUID& libid, WORD major, WORD minor);
// The same with C linkage under the conventional name; helpDir may be null.
extern "C" HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir);
// Removes those entries again; TYPE_E_LIBNOTREGISTERED when they are absent.
// With C linkage under the conventional name.
extern "C" HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, SYSKIND syskind);

}  // namespace plotvane::platform::com
