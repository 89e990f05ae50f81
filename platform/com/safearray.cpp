#include "platform/com/safearray.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/com/variant.h"

namespace plotvane::platform::com {
namespace {

constexpr USHORT kFeatureFixedSize = 0x0010;
constexpr std::uint64_t kMaxBytes = 0x7FFFFFFF;

bool ValidBounds(LONG lower, ULONG count) {
  return count <= kMaxBytes &&
         static_cast<std::int64_t>(lower) + static_cast<std::int64_t>(count) - 1 <=
             std::numeric_limits<LONG>::max();
}

// Offset of the element at index, or -1 outside the bounds.
std::int64_t ElementOffset(const SAFEARRAY* psa, LONG index) {
  const std::int64_t i = static_cast<std::int64_t>(index) - psa->rgsabound[0].lLbound;
  if (i < 0 || i >= static_cast<std::int64_t>(psa->rgsabound[0].cElements)) return -1;
  return i * psa->cbElements;
}

}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  if ((vt != VT_UI1 && vt != VT_I1) || !ValidBounds(lLbound, cElements)) return nullptr;
  auto* psa = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (!psa) return nullptr;
  // One byte even for an empty array, so that the data pointer is never null.
  psa->pvData = std::calloc(cElements ? cElements : 1, 1);
  if (!psa->pvData) {
    std::free(psa);
    return nullptr;
  }
  psa->cDims = 1;
  psa->fFeatures = kFeatureFixedSize;
  psa->cbElements = 1;
  psa->vt = vt;
  psa->rgsabound[0] = {cElements, lLbound};
  return psa;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound) {
  if (cDims != 1 || !rgsabound) return nullptr;
  return SafeArrayCreateVector(vt, rgsabound[0].lLbound, rgsabound[0].cElements);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  std::free(psa->pvData);
  std::free(psa);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (!psa || !pvt) return E_INVALIDARG;
  *pvt = psa->vt;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (!psa || !plLbound) return E_INVALIDARG;
  if (nDim != 1) return DISP_E_BADINDEX;
  *plLbound = psa->rgsabound[0].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (!psa || !plUbound) return E_INVALIDARG;
  if (nDim != 1) return DISP_E_BADINDEX;
  *plUbound = static_cast<LONG>(static_cast<std::int64_t>(psa->rgsabound[0].lLbound) + psa->rgsabound[0].cElements - 1);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks == 0xFFFF) return E_UNEXPECTED;
  ++psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  const HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv) {
  if (!psa || !rgIndices || !pv) return E_INVALIDARG;
  const std::int64_t offset = ElementOffset(psa, rgIndices[0]);
  if (offset < 0) return DISP_E_BADINDEX;
  std::memcpy(pv, static_cast<const char*>(psa->pvData) + offset, psa->cbElements);
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, const void* pv) {
  if (!psa || !rgIndices || !pv) return E_INVALIDARG;
  const std::int64_t offset = ElementOffset(psa, rgIndices[0]);
  if (offset < 0) return DISP_E_BADINDEX;
  std::memcpy(static_cast<char*>(psa->pvData) + offset, pv, psa->cbElements);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (!ppsaOut) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (!psa) return S_OK;
  SAFEARRAY* copy = SafeArrayCreateVector(psa->vt, psa->rgsabound[0].lLbound, psa->rgsabound[0].cElements);
  if (!copy) return E_OUTOFMEMORY;
  std::memcpy(copy->pvData, psa->pvData, static_cast<std::size_t>(psa->rgsabound[0].cElements) * psa->cbElements);
  *ppsaOut = copy;
  return S_OK;
}

SAFEARRAY* SafeArrayFromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxBytes) return nullptr;
  SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (psa && !bytes.empty()) std::memcpy(psa->pvData, bytes.data(), bytes.size());
  return psa;
}

HRESULT SafeArrayToBytes(SAFEARRAY* psa, std::vector<std::uint8_t>* bytes) {
  if (!psa || !bytes) return E_INVALIDARG;
  if (psa->cDims != 1 || psa->cbElements != 1) return DISP_E_TYPEMISMATCH;
  const auto* data = static_cast<const std::uint8_t*>(psa->pvData);
  bytes->assign(data, data + psa->rgsabound[0].cElements);
  return S_OK;
}

}  // namespace plotvane::platform::com
