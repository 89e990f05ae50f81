#pragma once
// Late binding: IDispatch, and a dispatcher that serves it from a table of
// member descriptions, so that an object's name lookup, argument checks and
// conversions and its type information all come from one description.

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace plotvane::platform::com {

class ITypeInfo;

struct DISPPARAMS {
  VARIANTARG* rgvarg;  // arguments in reverse order; named ones first
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  void* pfnDeferredFillIn;
  SCODE scode;
};

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

class IDispatch : public IUnknown {
 public:
  static constexpr GUID kIID = MakeGuid("{00020400-0000-0000-C000-000000000046}");
  virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) = 0;
  virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

 protected:
  ~IDispatch() = default;
};

inline constexpr IID IID_IDispatch = IDispatch::kIID;

// Frees the strings of an exception record and zeroes it.
void ClearExcepInfo(EXCEPINFO* info);

// ---- Table-driven dispatch -------------------------------------------------

enum INVOKEKIND : int {
  INVOKE_FUNC = 1,
  INVOKE_PROPERTYGET = 2,
  INVOKE_PROPERTYPUT = 4,
  INVOKE_PROPERTYPUTREF = 8,
};

struct ParamDesc {
  const char* name;
  VARTYPE vt;  // VT_BSTR, VT_I4, VT_R8, VT_BOOL, VT_UNKNOWN or VT_VARIANT
};

// Calls one member on self with the arguments already converted to their
// declared types (in declaration order). A member with a result writes it
// to *result, which is initialised and never null.
using DispatchThunk = HRESULT (*)(void* self, VARIANT* args, VARIANT* result);

struct MemberDesc {
  const char* name;
  DISPID id;
  INVOKEKIND kind;
  VARTYPE resultVt;  // VT_EMPTY when the member has no result
  const ParamDesc* params;
  unsigned paramCount;
  DispatchThunk thunk;
};

inline constexpr unsigned kMaxDispatchParams = 16;

struct InterfaceDesc {
  GUID iid;
  const char* name;
  const char* help;
  WORD typeFlags;  // TYPEFLAG_* of type_info.h
  const MemberDesc* members;
  unsigned memberCount;
  unsigned firstSlot;  // vtable slot of members[0]: 7 behind IDispatch
};

// Names are matched without regard to ASCII case; the names after the first
// are parameter names, answered with their positions. riid must be IID_NULL.
HRESULT DispatchGetIDsOfNames(const InterfaceDesc& desc, REFIID riid, LPOLESTR* names, UINT count,
                              DISPID* ids);

// Invokes a member the way automation clients expect: arguments arrive in
// reverse order, a put carries its value as the named argument
// DISPID_PROPERTYPUT, a getter answers method calls too, wrong counts give
// DISP_E_BADPARAMCOUNT and arguments that do not convert
// DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW with the argument's index in
// *argErr. A failing member gives DISP_E_EXCEPTION with *excepInfo filled
// from the thread's error information (or from the failure code).
HRESULT DispatchInvoke(const InterfaceDesc& desc, void* self, DISPID id, REFIID riid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

// The member of desc answering (id, flags), null when there is none.
const MemberDesc* FindDispatchMember(const InterfaceDesc& desc, DISPID id, WORD flags);

// Case-insensitive comparison of a UTF-16 name with an ASCII name.
bool SameName(const OLECHAR* name, const char* ascii);

}  // namespace plotvane::platform::com
