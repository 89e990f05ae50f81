/*
 * Serves late-bound calls from a constant table of member descriptions. A client first turns names
 * into ids with DispatchGetIDsOfNames, then passes an id and flags to DispatchInvoke, which picks
 * the member, maps the caller's reversed arguments to declaration order, converts them and calls
 * the member's thunk. Converted arguments belong to a local holder that frees them on return.
 * Failures before the thunk come back as their own codes, while a failing thunk is reported as
 * DISP_E_EXCEPTION with details drawn from the thread's error record.
 */
#include "platform/com/dispatch.h"

#include "platform/com/error_info.h"
#include "platform/com/hresult.h"

namespace plotvane::platform::com {
namespace {

// Narrows to char, so wide input must be ruled out first: U+0161 would shrink to 0x61 and pass for
// 'a'. SameName therefore tests for values above 0x7F before calling this.
char Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char>(c - u'A' + 'a') : static_cast<char>(c); }

// The id alone is ambiguous, because the get and put of a property share it, so the kind must
// match too.
const MemberDesc* FindKind(const InterfaceDesc& desc, DISPID id, INVOKEKIND kind) {
  for (unsigned i = 0; i < desc.memberCount; ++i) {
    if (desc.members[i].id == id && desc.members[i].kind == kind) return &desc.members[i];
  }
  return nullptr;
}

// The variants of one call, in declaration order, freed on every path.
class ConvertedArgs {
 public:
  ConvertedArgs() {
    // All slots are initialised, not just those the call uses, so that the destructor can clear
    // the whole array even after a conversion fails halfway.
    for (VARIANT& v : args_) VariantInit(&v);
  }
  ~ConvertedArgs() {
    for (VARIANT& v : args_) VariantClear(&v);
  }
  VARIANT* Data() { return args_; }
  VARIANT& operator[](unsigned i) { return args_[i]; }

 private:
  VARIANT args_[kMaxDispatchParams];
};

// Converts one argument to its declared type.
HRESULT ConvertArgument(const VARIANT& in, VARTYPE declared, VARIANT* out) {
  // A parameter declared as a variant keeps whatever type the caller sent; only references are
  // resolved.
  if (declared == VT_VARIANT) return VariantCopyInd(out, &in);
  if (declared == VT_UNKNOWN) {
    // Nothing (empty or null) stands for a null interface.
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = VariantCopyInd(&value, &in);
    if (FAILED(hr)) return hr == DISP_E_BADVARTYPE ? hr : DISP_E_TYPEMISMATCH;
    // Leaves *out as ConvertedArgs initialised it, so the thunk sees VT_EMPTY, not VT_UNKNOWN, for
    // a null interface.
    if (value.vt == VT_EMPTY || value.vt == VT_NULL) return S_OK;
    hr = VariantChangeType(out, &value, 0, VT_UNKNOWN);
    VariantClear(&value);
    return hr;
  }
  const HRESULT hr = VariantChangeType(out, &in, 0, declared);
  // A missing optional argument is passed as this error value.
  if (hr == DISP_E_TYPEMISMATCH && in.vt == VT_ERROR && in.scode == DISP_E_PARAMNOTFOUND)
    return DISP_E_PARAMNOTOPTIONAL;
  return hr;
}

HRESULT FillException(const InterfaceDesc& desc, HRESULT failure, EXCEPINFO* info) {
  ErrorRecord record;
  // Taken even when the caller passed no EXCEPINFO, so the record does not linger on the thread
  // after this call.
  const bool have = TakeErrorRecord(&record);
  if (info) {
    *info = EXCEPINFO{};
    info->scode = failure;
    info->bstrSource = Utf8ToBstr(have ? record.source : std::string(desc.name));
    info->bstrDescription = Utf8ToBstr(have && !record.description.empty() ? record.description
                                                                            : HResultText(failure));
    info->bstrHelpFile = Utf8ToBstr(have ? record.helpFile : std::string());
    info->dwHelpContext = have ? record.helpContext : 0;
  }
  return DISP_E_EXCEPTION;
}

}  // namespace

bool SameName(const OLECHAR* name, const char* ascii) {
  if (!name || !ascii) return false;
  std::size_t i = 0;
  for (; name[i] != 0 && ascii[i] != 0; ++i) {
    if (name[i] > 0x7F || Lower(name[i]) != Lower(static_cast<char16_t>(ascii[i]))) return false;
  }
  // Both texts must end together; "Item" against "Items" leaves the loop with an 's' remaining and
  // is refused.
  return name[i] == 0 && ascii[i] == 0;
}

void ClearExcepInfo(EXCEPINFO* info) {
  if (!info) return;
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  *info = EXCEPINFO{};
}

HRESULT DispatchGetIDsOfNames(const InterfaceDesc& desc, REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (!names || !ids) return E_INVALIDARG;
  // Doubles as the "not found yet" mark that the parameter search below tests.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  const MemberDesc* member = nullptr;
  for (unsigned m = 0; m < desc.memberCount && !member; ++m) {
    if (SameName(names[0], desc.members[m].name)) member = &desc.members[m];
  }
  // Parameter names have meaning only within a member, so with the first name unknown the rest are
  // not looked up and stay DISPID_UNKNOWN.
  if (!member) return DISP_E_UNKNOWNNAME;
  ids[0] = member->id;
  // Parameter names: the get and the put of one property share their id,
  // so the names of either are accepted.
  HRESULT hr = S_OK;
  for (UINT i = 1; i < count; ++i) {
    for (unsigned m = 0; m < desc.memberCount && ids[i] == DISPID_UNKNOWN; ++m) {
      const MemberDesc& candidate = desc.members[m];
      if (candidate.id != member->id) continue;
      for (unsigned p = 0; p < candidate.paramCount; ++p) {
        if (SameName(names[i], candidate.params[p].name)) {
          ids[i] = static_cast<DISPID>(p);
          break;
        }
      }
    }
    // Remembers the failure but goes on, so the caller still receives the ids of the names that
    // did match.
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

const MemberDesc* FindDispatchMember(const InterfaceDesc& desc, DISPID id, WORD flags) {
  // A put flag decides alone, without falling back to another kind. Otherwise a method is
  // preferred and a getter is the fallback, also for a plain DISPATCH_METHOD call.
  if (flags & DISPATCH_PROPERTYPUT) return FindKind(desc, id, INVOKE_PROPERTYPUT);
  if (flags & DISPATCH_PROPERTYPUTREF) return FindKind(desc, id, INVOKE_PROPERTYPUTREF);
  const MemberDesc* m = nullptr;
  if (flags & DISPATCH_METHOD) m = FindKind(desc, id, INVOKE_FUNC);
  if (!m && (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) m = FindKind(desc, id, INVOKE_PROPERTYGET);
  return m;
}

HRESULT DispatchInvoke(const InterfaceDesc& desc, void* self, DISPID id, REFIID riid, WORD flags,
                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!params) return E_INVALIDARG;
  if (result) VariantInit(result);
  const MemberDesc* member = FindDispatchMember(desc, id, flags);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (!self) return E_POINTER;
  const UINT cArgs = params->cArgs;
  const UINT cNamed = params->cNamedArgs;
  if ((cArgs > 0 && !params->rgvarg) || cNamed > cArgs || (cNamed > 0 && !params->rgdispidNamedArgs))
    return E_INVALIDARG;
  const unsigned count = member->paramCount;
  // Bounds the fixed arrays below, source and ConvertedArgs, before anything is written to them.
  if (count > kMaxDispatchParams) return E_UNEXPECTED;
  const bool isPut = member->kind == INVOKE_PROPERTYPUT || member->kind == INVOKE_PROPERTYPUTREF;
  const auto fail = [&](HRESULT hr, UINT index) {
    if (argErr) *argErr = index;
    return hr;
  };
  if (isPut) {
    bool hasValue = false;
    for (UINT i = 0; i < cNamed; ++i) hasValue |= params->rgdispidNamedArgs[i] == DISPID_PROPERTYPUT;
    if (!hasValue) return DISP_E_PARAMNOTOPTIONAL;
  }
  // The count is exact, so an omitted optional argument must still occupy an entry.
  if (cArgs != count) return DISP_E_BADPARAMCOUNT;

  // Which rgvarg entry feeds each declared parameter.
  int source[kMaxDispatchParams];
  for (unsigned p = 0; p < count; ++p) source[p] = -1;
  const UINT positional = cArgs - cNamed;
  // Positional arguments sit reversed behind the named ones. With three arguments, one of them
  // named, parameter 0 reads rgvarg[2] and parameter 1 reads rgvarg[1]; rgvarg[0] belongs to the
  // named one.
  for (UINT j = 0; j < positional; ++j) source[j] = static_cast<int>(cArgs - 1 - j);
  for (UINT i = 0; i < cNamed; ++i) {
    const DISPID named = params->rgdispidNamedArgs[i];
    int p = -1;
    if (named == DISPID_PROPERTYPUT) {
      if (isPut) p = static_cast<int>(count) - 1;
    } else if (named >= 0 && static_cast<unsigned>(named) < count) {
      p = named;
    }
    // Refuses an unknown id and a parameter that is already fed. As the counts are equal and no
    // slot is filled twice, no -1 is left in source once this loop ends, which the unsigned cast
    // below relies on.
    if (p < 0 || source[p] != -1) return fail(DISP_E_PARAMNOTFOUND, i);
    source[p] = static_cast<int>(i);
  }

  ConvertedArgs args;
  for (unsigned p = 0; p < count; ++p) {
    const UINT index = static_cast<UINT>(source[p]);
    const HRESULT hr = ConvertArgument(params->rgvarg[index], member->params[p].vt, &args[p]);
    // Reports the position in the caller's rgvarg, not the declared position of the parameter.
    if (FAILED(hr)) return fail(hr, index);
  }

  // Stale error information must not be mistaken for this call's.
  SetErrorInfo(0, nullptr);
  Variant out;
  const HRESULT hr = member->thunk(self, args.Data(), out.Get());
  if (FAILED(hr)) return FillException(desc, hr, excepInfo);
  // Handed over only on success; after a failure the caller's result stays as VariantInit left it.
  if (result) *result = out.Detach();
  return S_OK;
}

}  // namespace plotvane::platform::com
