/*
 * Clears and copies tagged values while keeping ownership straight: strings and arrays are
 * duplicated, interface pointers gain a counted reference, and by-reference variants are copied as
 * bare pointers. The tag is checked before a value is freed or copied, because it alone tells
 * which union member is live. VariantCopyInd follows references, builds a borrowed view of the
 * value it finds and has VariantCopy duplicate that. The Variant factories start from an empty
 * variant, fill it directly or through the setters, and leave the release to its destructor.
 */
#include "platform/com/variant.h"

#include <cstring>

#include "platform/com/dispatch.h"
#include "platform/com/safearray.h"

namespace plotvane::platform::com {
namespace {

// Follows at most this many VT_VARIANT references, so that a reference
// cycle cannot hang a caller.
constexpr int kMaxReferenceDepth = 16;

// VT_VARIANT, VT_VOID and VT_HRESULT are absent, so a variant with one of them as its plain tag is
// rejected; VT_VARIANT is valid only together with VT_BYREF.
bool IsScalarType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE:
    case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN: case VT_I1: case VT_UI1:
    case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT: case VT_DECIMAL:
      return true;
    default:
      return false;
  }
}

// Whether a variant may carry the tag vt.
bool IsValidTag(VARTYPE vt) {
  if (vt & VT_ARRAY) {
    const VARTYPE rest = vt & ~(VT_ARRAY | VT_BYREF);
    // Only byte arrays are accepted, held directly or by reference.
    return rest == VT_UI1 || rest == VT_I1;
  }
  if (vt & VT_BYREF) {
    const VARTYPE base = vt & ~VT_BYREF;
    return base == VT_VARIANT || (IsScalarType(base) && base != VT_EMPTY && base != VT_NULL);
  }
  return IsScalarType(vt);
}

}  // namespace

const VARIANT* FollowVariantReferences(const VARIANT* v) {
  for (int depth = 0; v && v->vt == (VT_BYREF | VT_VARIANT); ++depth) {
    if (depth >= kMaxReferenceDepth) return nullptr;
    v = v->pvarVal;
  }
  return v;
}

void VariantInit(VARIANT* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);  // VT_EMPTY is zero
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!IsValidTag(v->vt)) return DISP_E_BADVARTYPE;
  // A reference owns nothing, so its target is left alone and only the variant itself is wiped.
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      const HRESULT hr = SafeArrayDestroy(v->parray);
      // Returning before VariantInit keeps the array reachable through v, so that clearing can be
      // tried again.
      if (FAILED(hr)) return hr;
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if ((v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) && v->punkVal) {
      if (v->vt == VT_DISPATCH) {
        v->pdispVal->Release();
      } else {
        v->punkVal->Release();
      }
    }
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  if (!IsValidTag(src->vt)) return DISP_E_BADVARTYPE;
  // This bitwise copy at first shares src's pointers; the branches below duplicate or count them.
  // Since dest is cleared only afterwards, a failed duplication leaves it as it was.
  VARIANT copy = *src;
  if (!(src->vt & VT_BYREF)) {
    if (src->vt & VT_ARRAY) {
      const HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
      if (FAILED(hr)) return hr;
    } else if (src->vt == VT_BSTR && src->bstrVal) {
      copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if (src->vt == VT_DISPATCH && src->pdispVal) {
      src->pdispVal->AddRef();
    } else if (src->vt == VT_UNKNOWN && src->punkVal) {
      src->punkVal->AddRef();
    }
  }
  const HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) {
    // By now copy owns its duplicates or extra reference, which would leak if not given back.
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsValidTag(src->vt)) return DISP_E_BADVARTYPE;
  const VARIANT* cur = FollowVariantReferences(src);
  if (!cur) return E_INVALIDARG;
  // The end of the chain may be a different variant, whose tag the first check has not seen.
  if (!IsValidTag(cur->vt)) return DISP_E_BADVARTYPE;
  if (!(cur->vt & VT_BYREF)) return VariantCopy(dest, cur);
  if (!cur->byref) return E_INVALIDARG;
  // A view of the referenced value; VariantCopy duplicates what it owns.
  VARIANT value;
  VariantInit(&value);
  value.vt = cur->vt & ~VT_BYREF;
  if (value.vt & VT_ARRAY) {
    value.parray = *cur->pparray;
  } else {
    // Types of equal width share a case because only bits are moved: a VT_I4 of -1 travels through
    // ulVal as 0xFFFFFFFF and reads back as -1 through lVal.
    switch (value.vt) {
      case VT_I1: case VT_UI1: value.bVal = *cur->pbVal; break;
      case VT_I2: case VT_UI2: value.uiVal = *cur->puiVal; break;
      case VT_BOOL: value.boolVal = *cur->pboolVal; break;
      case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: value.ulVal = *cur->pulVal; break;
      case VT_R4: value.fltVal = *cur->pfltVal; break;
      case VT_R8: case VT_DATE: value.dblVal = *cur->pdblVal; break;
      case VT_I8: case VT_UI8: case VT_CY: value.ullVal = *cur->pullVal; break;
      case VT_BSTR: value.bstrVal = *cur->pbstrVal; break;
      case VT_UNKNOWN: value.punkVal = *cur->ppunkVal; break;
      case VT_DISPATCH: value.pdispVal = *cur->ppdispVal; break;
      case VT_DECIMAL:
        // The whole record, whose first word is then the tag again.
        value.decVal = *cur->pdecVal;
        value.vt = VT_DECIMAL;
        break;
      default: return DISP_E_BADVARTYPE;
    }
  }
  // value is never cleared, since its pointers belong to the referenced storage. The result is
  // built apart from dest because that storage may be dest's own.
  VARIANT copy;
  VariantInit(&copy);
  HRESULT hr = VariantCopy(&copy, &value);
  if (FAILED(hr)) return hr;
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* src, LCID, USHORT flags, VARTYPE vt) {
  return VariantChangeType(dest, src, flags, vt);
}

HRESULT VariantSetString(VARIANT* v, std::string_view utf8) {
  if (!v) return E_INVALIDARG;
  // Allocated before v is cleared, so that running out of memory leaves the old value in place.
  BSTR text = Utf8ToBstr(utf8);
  if (!text) return E_OUTOFMEMORY;
  VariantClear(v);
  v->vt = VT_BSTR;
  v->bstrVal = text;
  return S_OK;
}

void VariantSetBool(VARIANT* v, bool value) {
  VariantClear(v);
  v->vt = VT_BOOL;
  v->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void VariantSetI4(VARIANT* v, LONG value) {
  VariantClear(v);
  v->vt = VT_I4;
  v->lVal = value;
}

void VariantSetR8(VARIANT* v, double value) {
  VariantClear(v);
  v->vt = VT_R8;
  v->dblVal = value;
}

Variant Variant::I2(SHORT value) {
  Variant v;
  v.v_.vt = VT_I2;
  v.v_.iVal = value;
  return v;
}

Variant Variant::I4(LONG value) {
  Variant v;
  VariantSetI4(&v.v_, value);
  return v;
}

Variant Variant::R8(double value) {
  Variant v;
  VariantSetR8(&v.v_, value);
  return v;
}

Variant Variant::Bool(bool value) {
  Variant v;
  VariantSetBool(&v.v_, value);
  return v;
}

Variant Variant::String(std::string_view utf8) {
  Variant v;
  VariantSetString(&v.v_, utf8);
  return v;
}

Variant Variant::Unknown(IUnknown* value) {
  Variant v;
  v.v_.vt = VT_UNKNOWN;
  v.v_.punkVal = value;
  // Balances the Release that VariantClear makes when the Variant is destroyed.
  if (value) value->AddRef();
  return v;
}

Variant Variant::ByRef(VARTYPE vt, void* target) {
  Variant v;
  v.v_.vt = static_cast<VARTYPE>(vt | VT_BYREF);
  // Only the pointer is kept, so target must outlive this variant and its copies, and must hold a
  // value of type vt.
  v.v_.byref = target;
  return v;
}

}  // namespace plotvane::platform::com
