#pragma once
// One-dimensional safe arrays of bytes (VT_UI1, VT_I1): how image bytes
// travel to a response's binary write.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/com_types.h"

namespace plotvane::platform::com {

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  VARTYPE vt;  // element type
  SAFEARRAYBOUND rgsabound[1];
};

// Null for an element type other than VT_UI1/VT_I1, for other than one
// dimension, for bounds whose upper end leaves the 32-bit range, or when
// memory runs out. Elements start zeroed.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// DISP_E_ARRAYISLOCKED while locked; null is fine.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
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

// A VT_ARRAY | VT_UI1 variant's array filled with bytes (bounds 0 to
// size - 1), null when memory runs out.
SAFEARRAY* SafeArrayFromBytes(std::span<const std::uint8_t> bytes);
// The elements of a one-dimensional byte array.
HRESULT SafeArrayToBytes(SAFEARRAY* psa, std::vector<std::uint8_t>* bytes);

}  // namespace plotvane::platform::com
