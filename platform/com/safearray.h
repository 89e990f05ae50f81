#pragma once
// One-dimensional safe arrays of bytes (VT_UI1, VT_I1): how image bytes
// travel to a response's binary write.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/com_types.h"

namespace plotvane::platform::com {

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

// The conventional descriptor. Arrays this runtime makes record their
// element type in the four bytes before it (FADF_HAVEVARTYPE).
struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
};

static_assert(offsetof(SAFEARRAY, cbElements) == 4 && offsetof(SAFEARRAY, cLocks) == 8 &&
              offsetof(SAFEARRAY, pvData) == (sizeof(void*) == 8 ? 16 : 12) &&
              offsetof(SAFEARRAY, rgsabound) == offsetof(SAFEARRAY, pvData) + sizeof(void*) &&
              sizeof(SAFEARRAYBOUND) == 8);

// fFeatures. A descriptor whose owner keeps it (on the stack, static, or
// inside another structure) is never freed here, nor are its elements.
inline constexpr USHORT FADF_AUTO = 0x0001;
inline constexpr USHORT FADF_STATIC = 0x0002;
inline constexpr USHORT FADF_EMBEDDED = 0x0004;
inline constexpr USHORT FADF_FIXEDSIZE = 0x0010;
inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

// With C linkage under their conventional names: clients in C or any
// language call these same functions (see automation.h).
extern "C" {
// Null for an element type other than VT_UI1/VT_I1, for other than one
// dimension, for bounds whose upper end leaves the 32-bit range, or when
// memory runs out. Elements start zeroed.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// DISP_E_ARRAYISLOCKED while locked; null is fine. Frees only what this
// runtime made: a descriptor another party made is left to its owner.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
// The recorded element type; an array made elsewhere with one-byte elements
// counts as VT_UI1.
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// nDim counts from 1. The upper bound of an empty array is lower bound - 1.
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa);
// Locks the array and hands out its elements.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// DISP_E_BADINDEX for an index outside the bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv);
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, const void* pv);
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
}

// A VT_ARRAY | VT_UI1 variant's array of size bytes (bounds 0 to size - 1)
// left unset for the caller to fill whole; null when memory runs out.
SAFEARRAY* SafeArrayForBytes(std::size_t size);
// A VT_ARRAY | VT_UI1 variant's array filled with bytes (bounds 0 to
// size - 1), null when memory runs out.
SAFEARRAY* SafeArrayFromBytes(std::span<const std::uint8_t> bytes);
// The elements of a one-dimensional byte array, in place: valid while the
// array lives and is not resized.
HRESULT SafeArrayByteView(SAFEARRAY* psa, std::span<const std::uint8_t>* bytes);
// The elements of a one-dimensional byte array.
HRESULT SafeArrayToBytes(SAFEARRAY* psa, std::vector<std::uint8_t>* bytes);

}  // namespace plotvane::platform::com
