/*
 * Makes, locks, reads, copies and frees one-dimensional arrays of one-byte elements.
 * CreateByteVector is the sole allocator: a hidden prefix and the descriptor share one heap block,
 * the elements have another, and SafeArrayDestroy frees both when MadeHere recognises the
 * descriptor. Access by index passes through IsByteVector and ElementOffset, so a descriptor of
 * another shape is refused before its storage is touched. The lock count lives in the descriptor
 * and holds off destruction; reading and writing elements do not consult it.
 */
#include "platform/com/safearray.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/com/variant.h"

namespace plotvane::platform::com {
namespace {

// The largest element count, 2147483647, is also the largest LONG, so a zero-based array of that
// size still has a representable upper bound.
constexpr std::uint64_t kMaxBytes = 0x7FFFFFFF;
// The block before a descriptor this runtime makes; its last four bytes
// hold the element type. Sixteen keeps the descriptor aligned as malloc's
// block is.
constexpr std::size_t kPrefix = 16;
// One of these bits is enough to make MadeHere answer no, even when an element type is recorded.
constexpr USHORT kOwnerKeeps = FADF_AUTO | FADF_STATIC | FADF_EMBEDDED;

// Adds in 64 bits so that the sum cannot wrap. Lower bound 2147483647 with count 1 ends at
// 2147483647 and passes; count 2 would end at 2147483648 and fails.
bool ValidBounds(LONG lower, ULONG count) {
  return count <= kMaxBytes &&
         static_cast<std::int64_t>(lower) + static_cast<std::int64_t>(count) - 1 <=
             std::numeric_limits<LONG>::max();
}

// Steps back to the address calloc returned, the one free must be given. Use it only on a
// descriptor that MadeHere accepts.
char* Block(SAFEARRAY* psa) { return reinterpret_cast<char*>(psa) - kPrefix; }

bool MadeHere(const SAFEARRAY* psa) { return (psa->fFeatures & FADF_HAVEVARTYPE) && !(psa->fFeatures & kOwnerKeeps); }

bool ElementType(SAFEARRAY* psa, VARTYPE* vt) {
  if (psa->fFeatures & FADF_HAVEVARTYPE) {
    DWORD recorded = 0;
    // The record sits directly before the descriptor, where CreateByteVector put it.
    std::memcpy(&recorded, reinterpret_cast<char*>(psa) - sizeof recorded, sizeof recorded);
    *vt = static_cast<VARTYPE>(recorded);
    return true;
  }
  if (psa->cbElements != 1) return false;
  *vt = VT_UI1;
  return true;
}

// The one shape this runtime reads: one dimension of one-byte elements
// with storage behind them.
bool IsByteVector(const SAFEARRAY* psa) {
  // Null storage is accepted only with zero elements, so callers that copy must still allow for a
  // null pvData.
  return psa->cDims == 1 && psa->cbElements == 1 && (psa->pvData || psa->rgsabound[0].cElements == 0);
}

// Offset of the element at index, or -1 outside the bounds.
std::int64_t ElementOffset(const SAFEARRAY* psa, LONG index) {
  // Widened before subtracting: index 2147483647 with lower bound -1 gives 2147483648, which 32
  // bits cannot hold.
  const std::int64_t i = static_cast<std::int64_t>(index) - psa->rgsabound[0].lLbound;
  // With lower bound 5 and 3 elements, index 7 gives 2 and is accepted, while 8 gives 3 and is
  // refused.
  if (i < 0 || i >= static_cast<std::int64_t>(psa->rgsabound[0].cElements)) return -1;
  return i * psa->cbElements;
}

// A byte vector whose storage is zeroed only when asked: arrays about to be
// filled whole skip clearing pictures that can run to megabytes.
SAFEARRAY* CreateByteVector(VARTYPE vt, LONG lLbound, ULONG cElements, bool zeroed) {
  if ((vt != VT_UI1 && vt != VT_I1) || !ValidBounds(lLbound, cElements)) return nullptr;
  // The cleared block also sets cLocks to zero, so a new array starts unlocked.
  auto* block = static_cast<char*>(std::calloc(1, kPrefix + sizeof(SAFEARRAY)));
  if (!block) return nullptr;
  auto* psa = reinterpret_cast<SAFEARRAY*>(block + kPrefix);
  // One byte even for an empty array, so that the data pointer is never null.
  const std::size_t size = cElements ? cElements : 1;
  psa->pvData = zeroed ? std::calloc(size, 1) : std::malloc(size);
  if (!psa->pvData) {
    std::free(block);
    return nullptr;
  }
  const DWORD recorded = vt;
  // Fills bytes 12 to 15 of the block, the last four of the prefix.
  std::memcpy(block + kPrefix - sizeof recorded, &recorded, sizeof recorded);
  psa->cDims = 1;
  // FADF_HAVEVARTYPE with no owner flag is what MadeHere looks for, so these flags also entitle
  // SafeArrayDestroy to free the array.
  psa->fFeatures = FADF_FIXEDSIZE | FADF_HAVEVARTYPE;
  psa->cbElements = 1;
  // The count comes first here, the reverse of the parameter order.
  psa->rgsabound[0] = {cElements, lLbound};
  return psa;
}

}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  return CreateByteVector(vt, lLbound, cElements, true);
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound) {
  if (cDims != 1 || !rgsabound) return nullptr;
  return SafeArrayCreateVector(vt, rgsabound[0].lLbound, rgsabound[0].cElements);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  // Tested before ownership, so a locked descriptor made by another party is also reported as
  // locked.
  if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  if (!MadeHere(psa)) return S_OK;
  // The elements go first, because their pointer is read from the block freed next.
  std::free(psa->pvData);
  std::free(Block(psa));
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (!psa || !pvt) return E_INVALIDARG;
  return ElementType(psa, pvt) ? S_OK : E_INVALIDARG;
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
  // The count stops at 65535, although the field is wider.
  if (psa->cLocks == 0xFFFF) return E_UNEXPECTED;
  ++psa->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  // An unlock without a matching lock is refused; decrementing would wrap the unsigned count and
  // leave the array locked.
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

// Each success needs one SafeArrayUnaccessData, or the array can never be destroyed. On failure
// *ppvData is left as it was.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  const HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* rgIndices, void* pv) {
  if (!psa || !rgIndices || !pv || !IsByteVector(psa)) return E_INVALIDARG;
  const std::int64_t offset = ElementOffset(psa, rgIndices[0]);
  if (offset < 0) return DISP_E_BADINDEX;
  std::memcpy(pv, static_cast<const char*>(psa->pvData) + offset, psa->cbElements);
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* rgIndices, const void* pv) {
  if (!psa || !rgIndices || !pv || !IsByteVector(psa)) return E_INVALIDARG;
  const std::int64_t offset = ElementOffset(psa, rgIndices[0]);
  if (offset < 0) return DISP_E_BADINDEX;
  std::memcpy(static_cast<char*>(psa->pvData) + offset, pv, psa->cbElements);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (!ppsaOut) return E_INVALIDARG;
  *ppsaOut = nullptr;
  // Copying a null array succeeds and yields null.
  if (!psa) return S_OK;
  VARTYPE vt = VT_EMPTY;
  if (!IsByteVector(psa) || !ElementType(psa, &vt) || (vt != VT_UI1 && vt != VT_I1) ||
      !ValidBounds(psa->rgsabound[0].lLbound, psa->rgsabound[0].cElements))
    return E_INVALIDARG;
  SAFEARRAY* copy = CreateByteVector(vt, psa->rgsabound[0].lLbound, psa->rgsabound[0].cElements, false);
  if (!copy) return E_OUTOFMEMORY;
  // An empty source may have null storage, which memcpy must not be given.
  if (psa->rgsabound[0].cElements) std::memcpy(copy->pvData, psa->pvData, psa->rgsabound[0].cElements);
  *ppsaOut = copy;
  return S_OK;
}

SAFEARRAY* SafeArrayForBytes(std::size_t size) {
  // Checked before narrowing: a size of 4294967296 would become a count of 0.
  if (size > kMaxBytes) return nullptr;
  return CreateByteVector(VT_UI1, 0, static_cast<ULONG>(size), false);
}

SAFEARRAY* SafeArrayFromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxBytes) return nullptr;
  SAFEARRAY* psa = CreateByteVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()), false);
  if (psa && !bytes.empty()) std::memcpy(psa->pvData, bytes.data(), bytes.size());
  return psa;
}

// Takes no lock, so the caller must keep the array from being destroyed while the view is in use.
HRESULT SafeArrayByteView(SAFEARRAY* psa, std::span<const std::uint8_t>* bytes) {
  if (!psa || !bytes) return E_INVALIDARG;
  if (!IsByteVector(psa)) return DISP_E_TYPEMISMATCH;
  *bytes = {static_cast<const std::uint8_t*>(psa->pvData), psa->rgsabound[0].cElements};
  return S_OK;
}

HRESULT SafeArrayToBytes(SAFEARRAY* psa, std::vector<std::uint8_t>* bytes) {
  if (!bytes) return E_INVALIDARG;
  std::span<const std::uint8_t> view;
  const HRESULT hr = SafeArrayByteView(psa, &view);
  // On failure the caller's vector keeps its old contents.
  if (SUCCEEDED(hr)) bytes->assign(view.begin(), view.end());
  return hr;
}

}  // namespace plotvane::platform::com
