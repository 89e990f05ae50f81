/*
 * Serves ITypeLib and ITypeInfo from description tables. TableTypeLib turns the tables into
 * attribute and function records once, in its constructor; a TableTypeInfo holds just an index and
 * a reference to its library, and hands out pointers into those records. That reference means a
 * type info alone keeps the library, its records and the keep-alive object in existence. Name
 * lookup and calls go to the same dispatch functions that TableDispatch uses, with the interface's
 * table as argument.
 */
#include "platform/com/type_info.h"

#include <vector>

#include "platform/com/interface_ptr.h"
#include "platform/com/ref_counted.h"

namespace plotvane::platform::com {
namespace {

// A null out means the caller does not want the string. Null text yields a null BSTR and still
// succeeds; only text that was present and could not be converted counts as out of memory.
HRESULT PutString(const char* text, BSTR* out) {
  if (!out) return S_OK;
  *out = text ? Utf8ToBstr(text) : nullptr;
  return !text || *out ? S_OK : E_OUTOFMEMORY;
}

class TableTypeLib;

class TableTypeInfo final : public RefCounted<ITypeInfo> {
 public:
  TableTypeInfo(TableTypeLib* lib, unsigned index);

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    return QueryInterfaceAmong<ITypeInfo>(this, riid, ppv, {IID_IUnknown, IID_ITypeInfo});
  }

  HRESULT GetTypeAttr(TYPEATTR** out) override;
  HRESULT GetFuncDesc(UINT index, FUNCDESC** out) override;
  HRESULT GetNames(MEMBERID memid, BSTR* names, UINT max, UINT* count) override;
  HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* out) override;
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
  HRESULT Invoke(void* instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override;
  HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc, DWORD* context, BSTR* helpFile) override;
  HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** out) override;
  HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) override;
  void ReleaseTypeAttr(TYPEATTR*) override {}
  void ReleaseFuncDesc(FUNCDESC*) override {}

 private:
  ~TableTypeInfo() override = default;
  const TypeDesc& Desc() const;
  const MemberDesc* Member(MEMBERID memid) const;

  // The records returned by GetTypeAttr and GetFuncDesc live in the library, so this reference
  // must last as long as the type info.
  InterfacePtr<TableTypeLib> lib_;
  unsigned index_;
};

class TableTypeLib final : public RefCounted<ITypeLib> {
 public:
  TableTypeLib(const TypeLibDesc& desc, IUnknown* keepAlive) : desc_(desc), keepAlive_(keepAlive) {
    attr_ = {desc.guid, 0, SYS_LINUX64, desc.majorVersion, desc.minorVersion, 0};
    // Sized before Describe indexes into it and not resized afterwards, since callers hold
    // pointers to its elements.
    types_.resize(desc.typeCount);
    for (unsigned t = 0; t < desc.typeCount; ++t) Describe(t);
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    return QueryInterfaceAmong<ITypeLib>(this, riid, ppv, {IID_IUnknown, IID_ITypeLib});
  }

  UINT GetTypeInfoCount() override { return desc_.typeCount; }
  // Makes a new object per call, so two requests for one index give different pointers that share
  // the same records.
  HRESULT GetTypeInfo(UINT index, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (index >= desc_.typeCount) return TYPE_E_ELEMENTNOTFOUND;
    *out = new TableTypeInfo(this, index);
    return S_OK;
  }
  HRESULT GetTypeInfoType(UINT index, TYPEKIND* out) override {
    if (!out) return E_INVALIDARG;
    if (index >= desc_.typeCount) return TYPE_E_ELEMENTNOTFOUND;
    *out = desc_.types[index].kind;
    return S_OK;
  }
  // Compares with GuidOf, so a class is found by its class id and an interface by its iid. The
  // first match wins.
  HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    for (unsigned t = 0; t < desc_.typeCount; ++t) {
      if (GuidOf(t) == guid) return GetTypeInfo(t, out);
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetLibAttr(TLIBATTR** out) override {
    if (!out) return E_INVALIDARG;
    *out = &attr_;
    return S_OK;
  }
  HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* context, BSTR* helpFile) override {
    const char* n = desc_.name;
    const char* h = desc_.help;
    // Zero and above select a type, -1 the library, and other negative values are refused. The
    // sign is tested first, which makes the unsigned comparison below valid.
    if (index >= 0) {
      if (static_cast<unsigned>(index) >= desc_.typeCount) return TYPE_E_ELEMENTNOTFOUND;
      n = desc_.types[index].name;
      h = desc_.types[index].help;
    } else if (index != -1) {
      return TYPE_E_ELEMENTNOTFOUND;
    }
    if (context) *context = 0;
    if (helpFile) *helpFile = nullptr;
    HRESULT hr = PutString(n, name);
    if (SUCCEEDED(hr)) hr = PutString(h, doc);
    return hr;
  }
  void ReleaseTLibAttr(TLIBATTR*) override {}

  const TypeLibDesc& Desc() const { return desc_; }
  TYPEATTR* Attr(unsigned t) { return &types_[t].attr; }
  std::vector<FUNCDESC>& Funcs(unsigned t) { return types_[t].funcs; }
  // An interface's id comes from its dispatch table, so the two agree; the entry's own guid serves
  // for classes and for entries without a table.
  GUID GuidOf(unsigned t) const {
    const TypeDesc& d = desc_.types[t];
    return d.kind == TKIND_COCLASS || !d.iface ? d.guid : d.iface->iid;
  }
  // The index of the type describing iface, or -1.
  int IndexOf(const InterfaceDesc* iface) const {
    // Compares table addresses, not iids: an equal table at another address does not match.
    for (unsigned t = 0; t < desc_.typeCount; ++t) {
      if (desc_.types[t].kind != TKIND_COCLASS && desc_.types[t].iface == iface) return static_cast<int>(t);
    }
    return -1;
  }

 private:
  // The records built for one type. Each entry of params is the storage that the lprgelemdescParam
  // of the same entry in funcs points to, so the two must live and change together.
  struct TypeCache {
    TYPEATTR attr{};
    std::vector<FUNCDESC> funcs;
    std::vector<std::vector<ELEMDESC>> params;
  };

  ~TableTypeLib() override = default;

  void Describe(unsigned t) {
    const TypeDesc& d = desc_.types[t];
    TypeCache& cache = types_[t];
    cache.attr.guid = GuidOf(t);
    cache.attr.typekind = d.kind;
    cache.attr.wTypeFlags = d.typeFlags;
    cache.attr.wMajorVerNum = desc_.majorVersion;
    cache.attr.wMinorVerNum = desc_.minorVersion;
    // A class has no functions of its own: funcs stays empty, and GetFuncDesc answers
    // TYPE_E_ELEMENTNOTFOUND for it.
    if (d.kind == TKIND_COCLASS) {
      cache.attr.cImplTypes = d.defaultInterface ? 1 : 0;
      return;
    }
    // An entry that is not a class must have an interface table, as it is dereferenced here
    // without a test.
    const InterfaceDesc& iface = *d.iface;
    cache.attr.cFuncs = static_cast<WORD>(iface.memberCount);
    // Counts the slots before the table's first member too: with firstSlot 7, three members and
    // 8-byte pointers, (7 + 3) * 8 = 80 bytes.
    cache.attr.cbSizeVft = static_cast<WORD>((iface.firstSlot + iface.memberCount) * sizeof(void*));
    cache.params.resize(iface.memberCount);
    cache.funcs.resize(iface.memberCount);
    for (unsigned m = 0; m < iface.memberCount; ++m) {
      const MemberDesc& member = iface.members[m];
      // The list is filled before its data() is taken below, because push_back may move the
      // elements.
      for (unsigned p = 0; p < member.paramCount; ++p) cache.params[m].push_back({member.params[p].vt, PARAMFLAG_FIN});
      FUNCDESC& f = cache.funcs[m];
      f.memid = member.id;
      f.funckind = FUNC_PUREVIRTUAL;
      f.invkind = member.kind;
      f.cParams = static_cast<SHORT>(member.paramCount);
      // With firstSlot 7 and 8-byte pointers, member 2 lies at (7 + 2) * 8 = 72.
      f.oVft = static_cast<SHORT>((iface.firstSlot + m) * sizeof(void*));
      // VT_EMPTY in the table means no result and is published as VT_VOID without flags; other
      // types are marked as an output that is the return value.
      f.elemdescFunc = {member.resultVt == VT_EMPTY ? static_cast<VARTYPE>(VT_VOID) : member.resultVt,
                        member.resultVt == VT_EMPTY ? USHORT{0} : static_cast<USHORT>(PARAMFLAG_FOUT | PARAMFLAG_FRETVAL)};
      f.lprgelemdescParam = cache.params[m].data();
    }
  }

  const TypeLibDesc& desc_;
  InterfacePtr<IUnknown> keepAlive_;
  TLIBATTR attr_;
  std::vector<TypeCache> types_;
};

TableTypeInfo::TableTypeInfo(TableTypeLib* lib, unsigned index) : lib_(lib), index_(index) {}

const TypeDesc& TableTypeInfo::Desc() const { return lib_->Desc().types[index_]; }

// Gives null for a class, a type without a table or an unknown id. Where several entries share an
// id, the first is returned, whatever its kind.
const MemberDesc* TableTypeInfo::Member(MEMBERID memid) const {
  const InterfaceDesc* iface = Desc().kind == TKIND_COCLASS ? nullptr : Desc().iface;
  if (!iface) return nullptr;
  for (unsigned m = 0; m < iface->memberCount; ++m) {
    if (iface->members[m].id == memid) return &iface->members[m];
  }
  return nullptr;
}

HRESULT TableTypeInfo::GetTypeAttr(TYPEATTR** out) {
  if (!out) return E_INVALIDARG;
  *out = lib_->Attr(index_);
  return S_OK;
}

// The index is the member's position in the table, not its id.
HRESULT TableTypeInfo::GetFuncDesc(UINT index, FUNCDESC** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  std::vector<FUNCDESC>& funcs = lib_->Funcs(index_);
  if (index >= funcs.size()) return TYPE_E_ELEMENTNOTFOUND;
  *out = &funcs[index];
  return S_OK;
}

HRESULT TableTypeInfo::GetNames(MEMBERID memid, BSTR* names, UINT max, UINT* count) {
  if (!count || (max > 0 && !names)) return E_INVALIDARG;
  *count = 0;
  const MemberDesc* member = Member(memid);
  if (!member) return TYPE_E_ELEMENTNOTFOUND;
  // The member's own name comes first, then its parameters in order. With two parameters and max
  // 5, three names are written and *count is 3; with max 0 nothing is written and the call still
  // succeeds.
  for (UINT i = 0; i < max && i <= member->paramCount; ++i) {
    names[i] = Utf8ToBstr(i == 0 ? member->name : member->params[i - 1].name);
    *count = i + 1;
  }
  return S_OK;
}

// The reference handed out is simply the type's index in this library, which GetRefTypeInfo passes
// back to GetTypeInfo. A class exposes one interface at most, its default, so only index 0 can
// succeed.
HRESULT TableTypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* out) {
  if (!out) return E_INVALIDARG;
  const TypeDesc& d = Desc();
  if (d.kind != TKIND_COCLASS || index != 0 || !d.defaultInterface) return TYPE_E_ELEMENTNOTFOUND;
  const int t = lib_->IndexOf(d.defaultInterface);
  // The default interface may have no entry of its own in this library.
  if (t < 0) return TYPE_E_ELEMENTNOTFOUND;
  *out = static_cast<HREFTYPE>(t);
  return S_OK;
}

HRESULT TableTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
  // Classes are turned away before the interface pointer is dereferenced.
  if (Desc().kind == TKIND_COCLASS) return DISP_E_UNKNOWNNAME;
  return DispatchGetIDsOfNames(*Desc().iface, IID_NULL, names, count, ids);
}

HRESULT TableTypeInfo::Invoke(void* instance, MEMBERID memid, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* excepInfo, UINT* argErr) {
  if (Desc().kind == TKIND_COCLASS) return DISP_E_MEMBERNOTFOUND;
  // The instance travels as an untyped pointer, so it must already point to the interface the
  // table describes, as the static_cast in TableDispatch ensures for its own calls.
  return DispatchInvoke(*Desc().iface, instance, memid, IID_NULL, flags, params, result, excepInfo, argErr);
}

HRESULT TableTypeInfo::GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc, DWORD* context, BSTR* helpFile) {
  // Outputs are cleared before the lookup, so an unknown member leaves nulls and not stale
  // pointers.
  if (context) *context = 0;
  if (helpFile) *helpFile = nullptr;
  if (doc) *doc = nullptr;
  if (name) *name = nullptr;
  if (memid == DISPID_UNKNOWN) {
    HRESULT hr = PutString(Desc().name, name);
    if (SUCCEEDED(hr)) hr = PutString(Desc().help, doc);
    return hr;
  }
  const MemberDesc* member = Member(memid);
  if (!member) return TYPE_E_ELEMENTNOTFOUND;
  // Only the name is filled in for a member; its help string stays null.
  return PutString(member->name, name);
}

HRESULT TableTypeInfo::GetRefTypeInfo(HREFTYPE ref, ITypeInfo** out) { return lib_->GetTypeInfo(ref, out); }

HRESULT TableTypeInfo::GetContainingTypeLib(ITypeLib** lib, UINT* index) {
  if (!lib) return E_INVALIDARG;
  *lib = lib_.Get();
  // The caller receives a reference of its own and must release it.
  lib_->AddRef();
  if (index) *index = index_;
  return S_OK;
}

}  // namespace

// A null out gives E_POINTER here, whereas the methods of the two classes answer E_INVALIDARG.
HRESULT CreateTableTypeLib(const TypeLibDesc& desc, IUnknown* keepAlive, ITypeLib** out) {
  if (!out) return E_POINTER;
  *out = new TableTypeLib(desc, keepAlive);
  return S_OK;
}

}  // namespace plotvane::platform::com
