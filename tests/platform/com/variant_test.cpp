// Variants: the type changes a page script's values go through, references,
// copies and clearing.

#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/com/dispatch.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"

namespace plotvane::platform::com {
namespace {

// Checks the variant functions against tables of inputs, expected result codes and expected
// values. The small builders here make variants that are then passed to VariantChangeType,
// VariantCopy, VariantCopyInd or VariantClear. A variant is a tag plus a union, so a test checks
// the result code or the tag before it reads a member. Variant's destructor clears what it holds,
// which is why locks and invalid tags are undone before a scope ends.
Variant Str(const char* text) { return Variant::String(text); }
// The tag alone is the value; no member goes with it.
Variant Null() {
  Variant v;
  v->vt = VT_NULL;
  return v;
}
Variant R4(float f) {
  Variant v;
  v->vt = VT_R4;
  v->fltVal = f;
  return v;
}
// A date is a double in the union, so its whole and fractional parts are set directly.
Variant Date(double d) {
  Variant v;
  v->vt = VT_DATE;
  v->date = d;
  return v;
}
// mantissa (at most 64 bits here) / 10^scale.
Variant Dec(std::uint64_t mantissa, BYTE scale, bool negative = false, ULONG hi32 = 0) {
  Variant v;
  v->decVal.scale = scale;
  v->decVal.sign = negative ? DECIMAL_NEG : 0;
  // Hi32 counts units of 2^64, so hi32 = 1 with a zero mantissa stands for 2^64.
  v->decVal.Hi32 = hi32;
  v->decVal.Lo64 = mantissa;
  // The tag shares storage with the record's reserved word, which none of the assignments above
  // touch.
  v->vt = VT_DECIMAL;
  return v;
}

TEST(VariantChangeType, ToInt32) {
  // Fractions round to the nearest integer and ties go to the even one: 2.5 gives 2, 3.5 gives 4,
  // and 2147483647.5 becomes 2147483648, which no longer fits. Text that is a number but too large
  // overflows, while text that is no plain number, such as "inf" or "12abc", is a type mismatch.
  // An empty variant counts as 0, but empty text does not.
  const struct {
    const char* what;
    Variant in;
    HRESULT hr;
    LONG out;
  } cases[] = {
      {"16-bit", Variant::I2(-7), S_OK, -7},
      {"double, halves to even", Variant::R8(2.5), S_OK, 2},
      {"double 3.5", Variant::R8(3.5), S_OK, 4},
      {"double -2.5", Variant::R8(-2.5), S_OK, -2},
      {"largest", Variant::R8(2147483647.0), S_OK, INT32_MAX},
      {"rounds past the largest", Variant::R8(2147483647.5), DISP_E_OVERFLOW, 0},
      {"smallest", Variant::R8(-2147483648.0), S_OK, INT32_MIN},
      {"NaN", Variant::R8(std::nan("")), DISP_E_OVERFLOW, 0},
      {"infinity", Variant::R8(INFINITY), DISP_E_OVERFLOW, 0},
      {"true", Variant::Bool(true), S_OK, -1},
      {"false", Variant::Bool(false), S_OK, 0},
      {"text with blanks", Str(" 42 "), S_OK, 42},
      {"text with plus", Str("+7"), S_OK, 7},
      {"text exponent", Str("1.5e3"), S_OK, 1500},
      {"text half", Str("2.5"), S_OK, 2},
      {"text word", Str("abc"), DISP_E_TYPEMISMATCH, 0},
      {"empty text", Str(""), DISP_E_TYPEMISMATCH, 0},
      {"text inf", Str("inf"), DISP_E_TYPEMISMATCH, 0},
      {"text with tail", Str("12abc"), DISP_E_TYPEMISMATCH, 0},
      {"text comma", Str("1,5"), DISP_E_TYPEMISMATCH, 0},
      {"text too large", Str("99999999999"), DISP_E_OVERFLOW, 0},
      {"text huge exponent", Str("1e999"), DISP_E_OVERFLOW, 0},
      {"empty", Variant(), S_OK, 0},
      {"null", Null(), DISP_E_TYPEMISMATCH, 0},
  };
  for (const auto& c : cases) {
    // A new destination for each case, so that VT_EMPTY after a failure shows it was left alone.
    Variant out;
    EXPECT_EQ(VariantChangeType(out.Get(), c.in.Get(), 0, VT_I4), c.hr) << c.what;
    if (c.hr == S_OK) {
      EXPECT_EQ(out->vt, VT_I4) << c.what;
      EXPECT_EQ(out->lVal, c.out) << c.what;
    } else {
      EXPECT_EQ(out->vt, VT_EMPTY) << c.what;
    }
  }
}

TEST(VariantChangeType, NarrowIntegersCheckTheirRange) {
  // Boolean true is -1 and becomes the byte 255, whereas the integer -1 is out of range for a
  // byte. The two 64-bit texts differ only in sign: -2^63 is the smallest value, and +2^63 is one
  // past the largest.
  const struct {
    Variant in;
    VARTYPE to;
    HRESULT hr;
    std::int64_t out;
  } cases[] = {
      {Variant::I4(32767), VT_I2, S_OK, 32767},
      {Variant::I4(40000), VT_I2, DISP_E_OVERFLOW, 0},
      {Variant::I4(-1), VT_UI1, DISP_E_OVERFLOW, 0},
      {Variant::Bool(true), VT_UI1, S_OK, 255},
      {Str("255"), VT_UI1, S_OK, 255},
      {Variant::R8(255.5), VT_UI1, DISP_E_OVERFLOW, 0},  // 256 after rounding to even
      {Variant::R8(254.5), VT_UI1, S_OK, 254},
      {Str("-9223372036854775808"), VT_I8, S_OK, INT64_MIN},
      {Str("9223372036854775808"), VT_I8, DISP_E_OVERFLOW, 0},
  };
  for (const auto& c : cases) {
    Variant out;
    // Stops at a wrong result code, because the member read below is meaningful only after a
    // successful change.
    ASSERT_EQ(VariantChangeType(out.Get(), c.in.Get(), 0, c.to), c.hr) << c.to;
    if (c.hr != S_OK) continue;
    // The member has to match the target tag; another one would read bytes the conversion did not
    // set.
    const std::int64_t got = c.to == VT_I2 ? out->iVal : c.to == VT_UI1 ? out->bVal : out->llVal;
    EXPECT_EQ(got, c.out);
  }
}

TEST(VariantChangeType, ToDouble) {
  // Text beyond the range of a double is an overflow and does not become infinity. A date passes
  // through as its plain number.
  const struct {
    Variant in;
    HRESULT hr;
    double out;
  } cases[] = {
      {Str("0.1"), S_OK, 0.1},    {Str("  -3.25 "), S_OK, -3.25}, {Str(".5"), S_OK, 0.5},
      {Variant::I4(-9), S_OK, -9}, {Variant::Bool(true), S_OK, -1}, {Str("1e999"), DISP_E_OVERFLOW, 0},
      {Str("nan"), DISP_E_TYPEMISMATCH, 0}, {Date(40000.5), S_OK, 40000.5},
  };
  for (const auto& c : cases) {
    Variant out;
    ASSERT_EQ(VariantChangeType(out.Get(), c.in.Get(), 0, VT_R8), c.hr);
    if (c.hr == S_OK) {
      EXPECT_DOUBLE_EQ(out->dblVal, c.out);
    }
  }
  Variant single;
  // 1e300 is a valid double but far above the largest float, about 3.4e38.
  EXPECT_EQ(VariantChangeType(single.Get(), Variant::R8(1e300).Get(), 0, VT_R4), DISP_E_OVERFLOW);
  Variant date;
  // As a count of days, 1e9 would be more than two million years, past the range dates have.
  EXPECT_EQ(VariantChangeType(date.Get(), Variant::R8(1e9).Get(), 0, VT_DATE), DISP_E_OVERFLOW);
}

TEST(VariantChangeType, ToBoolean) {
  // Text may be the word true or false, in the letter cases shown, or a number, where anything but
  // zero is true. Other words, such as "yes", are refused.
  const struct {
    Variant in;
    HRESULT hr;
    VARIANT_BOOL out;
  } cases[] = {
      {Str("True"), S_OK, VARIANT_TRUE},  {Str("FALSE"), S_OK, VARIANT_FALSE}, {Str("0"), S_OK, VARIANT_FALSE},
      {Str("-1"), S_OK, VARIANT_TRUE},    {Str("2.5"), S_OK, VARIANT_TRUE},    {Str("yes"), DISP_E_TYPEMISMATCH, 0},
      {Variant::R8(0), S_OK, VARIANT_FALSE}, {Variant::I4(3), S_OK, VARIANT_TRUE}, {Variant(), S_OK, VARIANT_FALSE},
  };
  for (const auto& c : cases) {
    Variant out;
    ASSERT_EQ(VariantChangeType(out.Get(), c.in.Get(), 0, VT_BOOL), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(out->boolVal, c.out);
    }
  }
}

TEST(VariantChangeType, ToString) {
  // Doubles are written with at most 15 significant digits, so 1/3 ends after fifteen threes.
  // Singles need fewer: 0.1f at 15 digits would read 0.100000001490116. Booleans come out as the
  // number -1 unless VARIANT_ALPHABOOL asks for words.
  const struct {
    Variant in;
    USHORT flags;
    HRESULT hr;
    const char* out;
  } cases[] = {
      {Variant::I4(-5), 0, S_OK, "-5"},
      {Variant::R8(0.1), 0, S_OK, "0.1"},
      {Variant::R8(2.5), 0, S_OK, "2.5"},
      {Variant::R8(1e20), 0, S_OK, "1E+20"},
      {Variant::R8(1.0 / 3.0), 0, S_OK, "0.333333333333333"},
      {R4(0.1f), 0, S_OK, "0.1"},
      {Variant::Bool(true), 0, S_OK, "-1"},
      {Variant::Bool(true), VARIANT_ALPHABOOL, S_OK, "True"},
      {Variant::Bool(false), VARIANT_ALPHABOOL, S_OK, "False"},
      {Variant(), 0, S_OK, ""},
      {Date(1.0), 0, DISP_E_TYPEMISMATCH, ""},
      {Null(), 0, DISP_E_TYPEMISMATCH, ""},
  };
  for (const auto& c : cases) {
    Variant out;
    ASSERT_EQ(VariantChangeType(out.Get(), c.in.Get(), c.flags, VT_BSTR), c.hr) << c.out;
    if (c.hr == S_OK) {
      EXPECT_EQ(BstrToUtf8(out->bstrVal), c.out);
    }
  }
}

TEST(VariantChangeType, FollowsReferences) {
  LONG number = 9;
  Variant out;
  ASSERT_EQ(VariantChangeType(out.Get(), Variant::ByRef(VT_I4, &number).Get(), 0, VT_BSTR), S_OK);
  EXPECT_EQ(BstrToUtf8(out->bstrVal), "9");

  BStr text("12");
  // A string reference holds the address of a BSTR variable, so the pointer needs a variable of
  // its own that outlives the call.
  BSTR raw = text.Get();
  // out still holds the string "9" from the first conversion, which this one replaces.
  ASSERT_EQ(VariantChangeType(out.Get(), Variant::ByRef(VT_BSTR, &raw).Get(), 0, VT_I2), S_OK);
  EXPECT_EQ(out->iVal, 12);

  Variant inner = Variant::R8(6.5);
  // The reference leads to another variant, whose 6.5 is then rounded to the even 6.
  ASSERT_EQ(VariantChangeType(out.Get(), Variant::ByRef(VT_VARIANT, inner.Get()).Get(), 0, VT_I4), S_OK);
  EXPECT_EQ(out->lVal, 6);

  // A copy of a reference stays a reference; the indirect copy takes the value.
  Variant ref = Variant::ByRef(VT_I4, &number);
  Variant copy;
  // copy now points at number too, so number has to outlive it.
  ASSERT_EQ(VariantCopy(copy.Get(), ref.Get()), S_OK);
  EXPECT_EQ(copy->vt, VT_BYREF | VT_I4);
  // Writes over the reference in copy, which afterwards holds its own 9.
  ASSERT_EQ(VariantCopyInd(copy.Get(), ref.Get()), S_OK);
  EXPECT_EQ(copy->vt, VT_I4);
  EXPECT_EQ(copy->lVal, 9);
}

TEST(VariantChangeType, BadReferencesFailCleanly) {
  Variant out;
  EXPECT_EQ(VariantChangeType(out.Get(), Variant::ByRef(VT_I4, nullptr).Get(), 0, VT_I4), E_INVALIDARG);
  Variant loop;
  loop->vt = VT_BYREF | VT_VARIANT;
  // Following this reference without a limit would never end, so the conversion has to detect it
  // and give up.
  loop->pvarVal = loop.Get();  // refers to itself
  EXPECT_EQ(VariantChangeType(out.Get(), loop.Get(), 0, VT_I4), E_INVALIDARG);
  Variant bad;
  bad->vt = 0x0FFF;
  EXPECT_EQ(VariantChangeType(out.Get(), bad.Get(), 0, VT_I4), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(bad.Get()), DISP_E_BADVARTYPE);
  // Clearing refused the unknown tag, so a valid one is put back before the destructor clears the
  // variant.
  bad->vt = VT_EMPTY;
  // The source is fine here; it is the target type that is not supported.
  EXPECT_EQ(VariantChangeType(out.Get(), Variant::I4(1).Get(), 0, VT_CY), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantChangeType(nullptr, out.Get(), 0, VT_I4), E_INVALIDARG);
}

TEST(VariantChangeType, InPlaceAndFailureKeepsDestination) {
  Variant v = Str("12");
  // Source and destination are the same variant, so the number must be read from the text before
  // the string is released.
  ASSERT_EQ(VariantChangeType(v.Get(), v.Get(), 0, VT_I4), S_OK);
  EXPECT_EQ(v->vt, VT_I4);
  EXPECT_EQ(v->lVal, 12);

  Variant keep = Str("keep");
  // The old string may be released only once the conversion has succeeded.
  EXPECT_EQ(VariantChangeType(keep.Get(), Str("abc").Get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(BstrToUtf8(keep->bstrVal), "keep");
}

TEST(VariantCopy, DuplicatesStringsAndArrays) {
  Variant a = Str("统计");
  Variant b = a;
  ASSERT_EQ(b->vt, VT_BSTR);
  EXPECT_NE(a->bstrVal, b->bstrVal);
  // Writes into the copy's buffer; if the two shared it, the text of a would change as well.
  b->bstrVal[0] = u'x';
  EXPECT_EQ(BstrToUtf8(a->bstrVal), "统计");

  const std::uint8_t bytes[] = {1, 2, 3};
  Variant array;
  array->vt = VT_ARRAY | VT_UI1;
  array->parray = SafeArrayFromBytes(bytes);
  Variant copy = array;
  // Arrays are duplicated like strings, so each variant can destroy its own.
  EXPECT_NE(copy->parray, array->parray);
  std::vector<std::uint8_t> back;
  ASSERT_EQ(SafeArrayToBytes(copy->parray, &back), S_OK);
  EXPECT_EQ(back, std::vector<std::uint8_t>({1, 2, 3}));
}

// Counts references, and has no IDispatch.
class Counted final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    // IUnknown is the one interface granted, so a request for IDispatch fails.
    if (riid == IID_IUnknown) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  // Nothing is deleted at zero, because the test keeps the object on its stack.
  ULONG Release() override { return --refs; }
  // The first reference belongs to the test, so a balanced run ends at 1 again.
  ULONG refs = 1;
};

TEST(VariantCopy, ReferencesInterfacesAgain) {
  // Declared outside the block, so that it outlives the variants that release it.
  Counted object;
  {
    // The variant adds its own reference to the test's, taking the count from 1 to 2; the copy
    // below makes it 3.
    Variant a = Variant::Unknown(&object);
    EXPECT_EQ(object.refs, 2u);
    Variant b = a;
    EXPECT_EQ(object.refs, 3u);
    Variant dispatch;
    // The object offers no IDispatch, which is reported as a type mismatch and not as
    // E_NOINTERFACE.
    EXPECT_EQ(VariantChangeType(dispatch.Get(), a.Get(), 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(dispatch.Get(), a.Get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
  }
  // Both variants gave their references back, and the failed conversions left none behind.
  EXPECT_EQ(object.refs, 1u);
}

TEST(VariantClear, RefusesALockedArray) {
  Variant v;
  v->vt = VT_ARRAY | VT_UI1;
  v->parray = SafeArrayCreateVector(VT_UI1, 0, 4);
  ASSERT_EQ(SafeArrayLock(v->parray), S_OK);
  EXPECT_EQ(VariantClear(v.Get()), DISP_E_ARRAYISLOCKED);
  // The tag stays, so the variant still owns the array and can be cleared later.
  EXPECT_EQ(v->vt, VT_ARRAY | VT_UI1);
  // Needed before v goes out of scope, since a clear in its destructor would be refused as well.
  SafeArrayUnlock(v->parray);
}

TEST(VariantDecimal, HeldWholeAndCopied) {
  // The record overlays the whole variant: its reserved word is the tag.
  Variant v = Dec(123456789, 4, true, 0x1234);
  EXPECT_EQ(v->vt, VT_DECIMAL);
  EXPECT_EQ(v->decVal.wReserved, VT_DECIMAL);
  // The scale byte sits directly after the two-byte tag, at offset 2.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(v.Get()) + 2, &v->decVal.scale);
  Variant copy(v);
  // Compares the full size of the variant, because the decimal fills it and a copy of the usual
  // value member alone would lose part.
  EXPECT_EQ(std::memcmp(copy.Get(), v.Get(), sizeof(VARIANT)), 0);

  // The reference below points at this local record, so it must stay alive while byRef is used.
  DECIMAL target = v->decVal;
  Variant byRef = Variant::ByRef(VT_DECIMAL, &target);
  Variant value;
  ASSERT_EQ(VariantCopyInd(value.Get(), byRef.Get()), S_OK);
  // The tag must be plain VT_DECIMAL, without the VT_BYREF of the source.
  EXPECT_EQ(value->vt, VT_DECIMAL);
  EXPECT_EQ(value->decVal.Hi32, 0x1234u);
  EXPECT_EQ(value->decVal.Lo64, 123456789u);
  EXPECT_EQ(value->decVal.sign, DECIMAL_NEG);
  EXPECT_EQ(value->decVal.scale, 4);
  EXPECT_EQ(VariantClear(value.Get()), S_OK);
}

TEST(VariantDecimal, ConvertsToTheTypesCallsUse) {
  Variant out;
  // 125 / 10^2 is 1.25, which a double holds exactly.
  ASSERT_EQ(VariantChangeType(out.Get(), Dec(125, 2).Get(), 0, VT_R8), S_OK);
  EXPECT_EQ(out->dblVal, 1.25);
  // 28 is the largest valid scale. The comparison is exact, so the division must give the same
  // double as the literal 1e-28.
  ASSERT_EQ(VariantChangeType(out.Get(), Dec(1, 28).Get(), 0, VT_R8), S_OK);
  EXPECT_EQ(out->dblVal, 1e-28);

  // 25 with scale 1 is 2.5 and rounds to 2, while 35 gives 3.5 and rounds to 4. The magnitude
  // 2147483648 fits only with a minus sign. Scale 29 is above the limit of 28, so the record
  // counts as a type mismatch and not as an overflow.
  const struct {
    Variant in;
    HRESULT hr;
    LONG out;
  } toInt[] = {
      {Dec(25, 1), S_OK, 2},  // halves to even
      {Dec(35, 1), S_OK, 4},
      {Dec(25, 1, true), S_OK, -2},
      {Dec(2147483648ull, 0, true), S_OK, INT32_MIN},
      {Dec(2147483648ull, 0), DISP_E_OVERFLOW, 0},
      {Dec(0, 0, false, 1), DISP_E_OVERFLOW, 0},  // 2^64
      {Dec(1, 29), DISP_E_TYPEMISMATCH, 0},       // no valid record
  };
  for (const auto& c : toInt) {
    Variant result;
    EXPECT_EQ(VariantChangeType(result.Get(), c.in.Get(), 0, VT_I4), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(result->lVal, c.out);
    }
  }

  // Trailing zeros are dropped, so 1500 with scale 3 is "1.5", and a negative zero loses its sign.
  // With all 96 bits set the mantissa is 2^96 - 1, and its 29 digits are written in full, without
  // the 15-digit limit of doubles.
  const struct {
    Variant in;
    const char* text;
  } toText[] = {
      {Dec(0, 0), "0"},
      {Dec(1500, 3), "1.5"},
      {Dec(5, 3, true), "-0.005"},
      {Dec(0, 2, true), "0"},
      {Dec(~0ull, 0, false, ~0u), "79228162514264337593543950335"},
      {Dec(~0ull, 28, true, ~0u), "-7.9228162514264337593543950335"},
  };
  for (const auto& c : toText) {
    Variant result;
    ASSERT_EQ(VariantChangeType(result.Get(), c.in.Get(), 0, VT_BSTR), S_OK);
    EXPECT_EQ(BstrToUtf8(result->bstrVal), c.text);
  }

  ASSERT_EQ(VariantChangeType(out.Get(), Dec(0, 3).Get(), 0, VT_BOOL), S_OK);
  EXPECT_EQ(out->boolVal, VARIANT_FALSE);
  // 0.001 is true, so the test for zero looks at the value itself and not at a rounded integer.
  ASSERT_EQ(VariantChangeType(out.Get(), Dec(1, 3).Get(), 0, VT_BOOL), S_OK);
  EXPECT_EQ(out->boolVal, VARIANT_TRUE);
  EXPECT_EQ(VariantChangeType(out.Get(), Dec(1, 3).Get(), 0, VT_UNKNOWN), DISP_E_TYPEMISMATCH);
}

TEST(VariantDecimal, MadeFromNumbersAndText) {
  // The largest magnitude is 2^96 - 1, so the text ending in 336 is one too large, and so is 1e29.
  // Digits beyond 28 places are rounded, and a tiny value becomes 0 without an error. A huge
  // exponent must not overflow while it is parsed: with a nonzero mantissa it is out of range,
  // with a zero one the result is 0. A lone point or an exponent without digits is no number.
  const struct {
    Variant in;
    HRESULT hr;
    const char* text;  // the decimal read back as text
  } cases[] = {
      {Variant::I4(-42), S_OK, "-42"},
      {Variant::Bool(true), S_OK, "-1"},
      {Variant(), S_OK, "0"},
      {Variant::R8(0.1), S_OK, "0.1"},
      {Variant::R8(-1234.5678), S_OK, "-1234.5678"},
      {Variant::R8(1e30), DISP_E_OVERFLOW, ""},
      {Variant::R8(INFINITY), DISP_E_OVERFLOW, ""},
      {Str(" 12.50 "), S_OK, "12.5"},
      {Str("1.5E3"), S_OK, "1500"},
      {Str("-0.00000000000000000000000000025"), S_OK, "-0.0000000000000000000000000002"},  // halves to even
      {Str("0.00000000000000000000000000000001"), S_OK, "0"},
      {Str("79228162514264337593543950335"), S_OK, "79228162514264337593543950335"},
      {Str("79228162514264337593543950336"), DISP_E_OVERFLOW, ""},
      {Str("1.00000000000000000000000000005"), S_OK, "1"},
      {Str("1e29"), DISP_E_OVERFLOW, ""},
      {Str("1e999999999999"), DISP_E_OVERFLOW, ""},
      {Str("0e999999999999"), S_OK, "0"},
      {Str("12a"), DISP_E_TYPEMISMATCH, ""},
      {Str("."), DISP_E_TYPEMISMATCH, ""},
      {Str("1e"), DISP_E_TYPEMISMATCH, ""},
      {Null(), DISP_E_TYPEMISMATCH, ""},
  };
  for (const auto& c : cases) {
    Variant dec;
    ASSERT_EQ(VariantChangeType(dec.Get(), c.in.Get(), 0, VT_DECIMAL), c.hr) << c.text;
    if (c.hr != S_OK) continue;
    EXPECT_EQ(dec->vt, VT_DECIMAL);
    Variant text;
    // Reading the decimal back as text shows all its digits, which a comparison through a double
    // could not.
    ASSERT_EQ(VariantChangeType(text.Get(), dec.Get(), 0, VT_BSTR), S_OK);
    EXPECT_EQ(BstrToUtf8(text->bstrVal), c.text);
  }
}

}  // namespace
}  // namespace plotvane::platform::com
