// One-dimensional byte arrays: bounds, element access, locking.

#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/safearray.h"
#include "platform/com/variant.h"

namespace plotvane::platform::com {
namespace {

// Checks byte arrays through their whole life: creation, bounds, element access, locking, copying
// and destruction. Arrays made by the library are destroyed by hand or handed to a Variant, whose
// destructor clears them, while a descriptor built on the stack stays with the test. A lock taken
// by SafeArrayAccessData has to be given back before SafeArrayDestroy succeeds.
TEST(SafeArray, BoundsOfEmptyAndOneElementArrays) {
  // The upper bound is lower + count - 1, so an empty array ends one below its start: lower 5 with
  // count 0 gives 4.
  const struct {
    LONG lower;
    ULONG count;
    LONG upper;
  } cases[] = {{0, 0, -1}, {0, 1, 0}, {5, 1, 5}, {5, 0, 4}, {-3, 1, -3}, {INT_MAX, 1, INT_MAX}};
  for (const auto& c : cases) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, c.lower, c.count);
    ASSERT_NE(psa, nullptr);
    LONG lower = 0, upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(psa, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(psa, 1, &upper), S_OK);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
    EXPECT_EQ(SafeArrayGetDim(psa), 1u);
    EXPECT_EQ(SafeArrayGetLBound(psa, 2, &lower), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(psa, 0, &upper), DISP_E_BADINDEX);

    // Just before, at and just after the bounds.
    BYTE value = 0x5A;
    // Computed in 64 bits because the end may not fit a LONG: INT_MAX with one element gives
    // 2147483648, which the loop then skips.
    const long long end = static_cast<long long>(c.lower) + c.count;
    for (long long candidate : {static_cast<long long>(c.lower) - 1, static_cast<long long>(c.lower), end}) {
      if (candidate < INT_MIN || candidate > INT_MAX) continue;
      const LONG i = static_cast<LONG>(candidate);
      // For an empty array lower equals end, so even the index at the lower bound is refused.
      const bool inside = candidate >= c.lower && candidate < end;
      EXPECT_EQ(SafeArrayPutElement(psa, &i, &value), inside ? S_OK : DISP_E_BADINDEX) << i;
      BYTE got = 0;
      EXPECT_EQ(SafeArrayGetElement(psa, &i, &got), inside ? S_OK : DISP_E_BADINDEX) << i;
      if (inside) {
        EXPECT_EQ(got, 0x5A);
      }
    }
    void* data = nullptr;
    EXPECT_EQ(SafeArrayAccessData(psa, &data), S_OK);
    // Holds for the arrays with no elements too.
    EXPECT_NE(data, nullptr);
    // A refused destroy must leave the array intact, since the same pointer is unlocked and
    // destroyed next.
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
  }
}

TEST(SafeArray, RefusesWhatItCannotHold) {
  EXPECT_EQ(SafeArrayCreateVector(VT_I4, 0, 4), nullptr);
  EXPECT_EQ(SafeArrayCreateVector(VT_UI1, INT_MAX, 2), nullptr);  // upper bound past the range
  const SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_UI1, 2, two), nullptr);
  // Takes just the first of the two bounds: two elements from index 0.
  SAFEARRAY* psa = SafeArrayCreate(VT_I1, 1, two);
  ASSERT_NE(psa, nullptr);
  VARTYPE vt = VT_EMPTY;
  EXPECT_EQ(SafeArrayGetVartype(psa, &vt), S_OK);
  EXPECT_EQ(vt, VT_I1);
  // An unlock without a lock is refused and must not disturb the lock count, or the destroy below
  // would fail.
  EXPECT_EQ(SafeArrayUnlock(psa), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, BytesRoundTripThroughAVariant) {
  const std::vector<std::uint8_t> bytes = {0, 255, 7};
  Variant v;
  v->vt = VT_ARRAY | VT_UI1;
  v->parray = SafeArrayFromBytes(bytes);
  LONG upper = 0;
  ASSERT_EQ(SafeArrayGetUBound(v->parray, 1, &upper), S_OK);
  EXPECT_EQ(upper, 2);
  std::vector<std::uint8_t> back;
  ASSERT_EQ(SafeArrayToBytes(v->parray, &back), S_OK);
  EXPECT_EQ(back, bytes);
  SAFEARRAY* empty = SafeArrayFromBytes({});
  ASSERT_NE(empty, nullptr);
  // back still holds three bytes here, so the call has to replace the contents and not append to
  // them.
  EXPECT_EQ(SafeArrayToBytes(empty, &back), S_OK);
  EXPECT_TRUE(back.empty());
  SafeArrayDestroy(empty);
}

// A descriptor a client built itself, on its stack: read and copied, but
// neither it nor its elements are freed here.
TEST(SafeArray, ADescriptorItsOwnerKeepsIsNeverFreed) {
  std::uint8_t bytes[3] = {7, 8, 9};
  SAFEARRAY own{};
  own.cDims = 1;
  // FADF_HAVEVARTYPE is not set, so the element type has to be derived from cbElements: one byte
  // reads as VT_UI1.
  own.fFeatures = FADF_AUTO | FADF_FIXEDSIZE;
  own.cbElements = 1;
  own.pvData = bytes;
  own.rgsabound[0] = {3, 1};
  VARTYPE vt = VT_EMPTY;
  ASSERT_EQ(SafeArrayGetVartype(&own, &vt), S_OK);
  EXPECT_EQ(vt, VT_UI1);
  // The bounds are three elements from index 1, so index 3 is offset 2, the value 9.
  LONG index = 3;
  std::uint8_t b = 0;
  ASSERT_EQ(SafeArrayGetElement(&own, &index, &b), S_OK);
  EXPECT_EQ(b, 9);

  Variant v;
  v->vt = VT_ARRAY | VT_UI1;
  v->parray = &own;
  Variant copy(v);
  ASSERT_EQ(copy->vt, VT_ARRAY | VT_UI1);
  ASSERT_NE(copy->parray, &own);
  std::vector<std::uint8_t> back;
  ASSERT_EQ(SafeArrayToBytes(copy->parray, &back), S_OK);
  EXPECT_EQ(back, (std::vector<std::uint8_t>{7, 8, 9}));
  // The copy records its element type although the source descriptor did not.
  EXPECT_EQ(copy->parray->fFeatures & FADF_HAVEVARTYPE, FADF_HAVEVARTYPE);
  EXPECT_EQ(VariantClear(v.Get()), S_OK);  // leaves own alone
  EXPECT_EQ(bytes[0], 7);

  // Two dimensions or wider elements are not read.
  own.cbElements = 2;
  EXPECT_EQ(SafeArrayGetVartype(&own, &vt), E_INVALIDARG);
  EXPECT_EQ(SafeArrayGetElement(&own, &index, &b), E_INVALIDARG);
  SAFEARRAY* none = nullptr;
  EXPECT_EQ(SafeArrayCopy(&own, &none), E_INVALIDARG);
  // A refused copy leaves the output pointer null, so there is nothing to destroy.
  EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace plotvane::platform::com
