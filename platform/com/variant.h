#pragma once
// Automation variants: a type tag and a value. A variant owns what it holds
// (string, interface reference, array) unless it holds a reference
// (VT_BYREF), which points at storage its creator owns.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace plotvane::platform::com {

class IDispatch;
struct SAFEARRAY;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,  // held whole in the variant (see DECIMAL)
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

// A fixed-point number: a 96-bit integer (Hi32:Mid32:Lo32) divided by ten
// to the power scale (0 to 28), negative when sign is DECIMAL_NEG. Its first
// field is the one a variant's type tag occupies, so that a variant can hold
// it whole.
struct DECIMAL {
  USHORT wReserved;
  union {
    struct {
      BYTE scale;
      BYTE sign;
    };
    USHORT signscale;
  };
  ULONG Hi32;
  union {
    struct {
      ULONG Lo32;
      ULONG Mid32;
    };
    ULONGLONG Lo64;
  };
};

inline constexpr BYTE DECIMAL_NEG = 0x80;

// The record member of a variant refers to one; this runtime holds such
// values but never makes or interprets them.
class IRecordInfo;

// The binary layout every automation client expects: on 64-bit systems
// 24 bytes, the tag and three reserved words, then a 16-byte value (its
// largest member is the record's two pointers); a DECIMAL overlays the
// whole, its reserved first word being the tag.
struct VARIANT {
  union {
    struct {
      VARTYPE vt;
      WORD wReserved1;
      WORD wReserved2;
      WORD wReserved3;
      union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        DECIMAL* pdecVal;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
        void* byref;
        struct {
          void* pvRecord;
          IRecordInfo* pRecInfo;
        };
      };
    };
    DECIMAL decVal;
  };
};
using VARIANTARG = VARIANT;

static_assert(sizeof(DECIMAL) == 16 && offsetof(DECIMAL, scale) == 2 && offsetof(DECIMAL, sign) == 3 &&
              offsetof(DECIMAL, signscale) == 2 && offsetof(DECIMAL, Hi32) == 4 && offsetof(DECIMAL, Lo32) == 8 &&
              offsetof(DECIMAL, Mid32) == 12 && offsetof(DECIMAL, Lo64) == 8);
static_assert(offsetof(VARIANT, vt) == 0 && offsetof(VARIANT, wReserved1) == 2 && offsetof(VARIANT, wReserved2) == 4 &&
              offsetof(VARIANT, wReserved3) == 6 && offsetof(VARIANT, llVal) == 8 &&
              offsetof(VARIANT, bstrVal) == 8 && offsetof(VARIANT, pvRecord) == 8 &&
              offsetof(VARIANT, pRecInfo) == 8 + sizeof(void*) && offsetof(VARIANT, decVal) == 0 &&
              sizeof(VARIANT) == (sizeof(void*) == 8 ? 24 : 16));

// Flags of VariantChangeType.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;  // Booleans become "True"/"False", not "-1"/"0"

// With C linkage under their conventional names: clients in C or any
// language call these same functions (see automation.h).
extern "C" {
void VariantInit(VARIANT* v);
// Frees what v owns and leaves it empty. DISP_E_BADVARTYPE for an unknown
// tag (v is then left as it was), DISP_E_ARRAYISLOCKED for a locked array.
HRESULT VariantClear(VARIANT* v);
// Clears dest, then copies src deeply (strings and arrays duplicated,
// interfaces referenced again). A by-reference src is copied as a reference.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// As VariantCopy, but a by-reference src is followed and its value copied.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);
// Converts src (followed through references) to type vt into dest; dest
// may be src. On failure dest is unchanged: DISP_E_TYPEMISMATCH for a value
// of the wrong kind, DISP_E_OVERFLOW for one out of the target's range,
// DISP_E_BADVARTYPE for a type this runtime does not convert.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANT* dest, const VARIANT* src, LCID lcid, USHORT flags, VARTYPE vt);
}

// The variant v stands for: v itself, or the end of its chain of
// VT_VARIANT references; null for a reference to nothing or a chain too
// long to follow (a cycle).
const VARIANT* FollowVariantReferences(const VARIANT* v);

// Setters for a variant the caller has initialised: each clears v first.
HRESULT VariantSetString(VARIANT* v, std::string_view utf8);
void VariantSetBool(VARIANT* v, bool value);
void VariantSetI4(VARIANT* v, LONG value);
void VariantSetR8(VARIANT* v, double value);

// Owns one variant.
class Variant {
 public:
  Variant() { VariantInit(&v_); }
  Variant(const Variant& other) : Variant() { VariantCopy(&v_, &other.v_); }
  Variant& operator=(const Variant& other) {
    if (this != &other) VariantCopy(&v_, &other.v_);
    return *this;
  }
  ~Variant() { VariantClear(&v_); }

  static Variant I2(SHORT value);
  static Variant I4(LONG value);
  static Variant R8(double value);
  static Variant Bool(bool value);
  static Variant String(std::string_view utf8);
  static Variant Unknown(IUnknown* value);  // takes a new reference
  static Variant ByRef(VARTYPE vt, void* target);

  VARIANT* Get() { return &v_; }
  const VARIANT* Get() const { return &v_; }
  VARIANT* operator->() { return &v_; }
  const VARIANT* operator->() const { return &v_; }
  // Hands out v with its contents; this one becomes empty.
  VARIANT Detach() {
    VARIANT out = v_;
    VariantInit(&v_);
    return out;
  }
  VARTYPE Type() const { return v_.vt; }

 private:
  VARIANT v_;
};

}  // namespace plotvane::platform::com
