// Type changes between the kinds of value a page script passes: integers
// of every width, floating point numbers and dates, decimals, Booleans,
// strings, interfaces and empty. Numbers in text are read and written without
// regard to the locale ("." is the decimal point).

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"
#include "platform/com/utf.h"
#include "platform/com/variant.h"

namespace plotvane::platform::com {
namespace {

// Dates outside years 100 to 9999 are not dates.
constexpr double kMinDate = -657434.0;
// An exclusive bound: day 2958465 is 31 December 9999, so 2958465.75 is still a date and 2958466
// is not.
constexpr double kMaxDate = 2958466.0;

// A DECIMAL taken apart: mantissa / 10^scale, below 2^96 and 10^29.
using Wide = unsigned __int128;
// 2^96 itself has 29 digits, so a 29-digit number can lie on either side of it. That is why
// ParseDecimal checks both the digit count and this limit.
constexpr Wide kDecimalLimit = Wide{1} << 96;
constexpr int kMaxDecimalScale = 28;
constexpr std::size_t kMaxDecimalDigits = 29;

// 12.5 is mantissa 125 with scale 1. The scale stays within 0 to 28 and the mantissa below
// kDecimalLimit; StoreDecimal relies on both, as it writes only 96 bits and one byte of scale.
struct Decimal {
  Wide mantissa = 0;
  int scale = 0;
  bool negative = false;
};

// The largest power a valid scale asks for, 10^28, fits well within 128 bits.
Wide PowerOfTen(int n) {
  Wide p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// False for a record no conversion can trust: scale above 28 or stray
// sign bits.
bool ReadDecimal(const DECIMAL& d, Decimal* out) {
  if (d.scale > kMaxDecimalScale || (d.sign & ~DECIMAL_NEG) != 0) return false;
  out->mantissa = (Wide{d.Hi32} << 64) | d.Lo64;
  out->scale = d.scale;
  out->negative = (d.sign & DECIMAL_NEG) != 0;
  return true;
}

void StoreDecimal(const Decimal& d, VARIANT* out) {
  out->decVal.scale = static_cast<BYTE>(d.scale);
  // Zero is stored without a sign, so there is no negative zero.
  out->decVal.sign = d.negative && d.mantissa != 0 ? DECIMAL_NEG : 0;
  out->decVal.Hi32 = static_cast<ULONG>(d.mantissa >> 64);
  out->decVal.Lo64 = static_cast<ULONGLONG>(d.mantissa);
  out->vt = VT_DECIMAL;  // last: the tag shares the record's first word
}

// Plain decimal text: "-12.5", "0.001", "7"; no trailing zeros after the
// point.
std::string DecimalText(const Decimal& d) {
  std::string digits;
  for (Wide m = d.mantissa; m != 0; m /= 10) digits.insert(digits.begin(), static_cast<char>('0' + int(m % 10)));
  // Pads so that at least one digit stands before the point. Mantissa 1 with scale 3 becomes
  // "0001" and then "0.001"; a zero mantissa, which produced no digits above, becomes "0" at scale
  // 0.
  if (digits.size() <= static_cast<std::size_t>(d.scale)) digits.insert(0, d.scale + 1 - digits.size(), '0');
  if (d.scale > 0) {
    digits.insert(digits.size() - d.scale, 1, '.');
    while (digits.back() == '0') digits.pop_back();
    // With 700 at scale 2, "7.00" has shrunk to "7." by now and loses its point too. The trimming
    // runs only when a point was inserted, so the zeros of a whole number such as 700 stay.
    if (digits.back() == '.') digits.pop_back();
  }
  if (d.negative && d.mantissa != 0) digits.insert(0, 1, '-');
  return digits;
}

// Reads "[+-]digits[.digits][E[+-]digits]". Digits beyond what a DECIMAL
// holds are rounded away (halves to even); a value too large for it is
// DISP_E_OVERFLOW.
HRESULT ParseDecimal(std::string_view t, Decimal* out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::string digits;  // without leading zeros
  long long fraction = 0;
  bool point = false, any = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      any = true;
      // Leading zeros are not kept, but those after the point still count in fraction: "0.05"
      // gives digits "5" and fraction 2.
      if (!digits.empty() || c != '0') digits += c;
      if (point) ++fraction;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return DISP_E_TYPEMISMATCH;
  long long exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool exponentNegative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponentNegative = t[i++] == '-';
    bool exponentDigits = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      exponentDigits = true;
      // Stops growing after seven digits, so a long exponent cannot overflow; values that large
      // already lead to overflow or round to zero for text of ordinary length.
      if (exponent < 1000000) exponent = exponent * 10 + (t[i] - '0');
    }
    if (!exponentDigits) return DISP_E_TYPEMISMATCH;
    if (exponentNegative) exponent = -exponent;
  }
  if (i != t.size()) return DISP_E_TYPEMISMATCH;
  *out = Decimal{};
  // A zero is accepted whatever its exponent, so "0E999" is 0 and not an overflow.
  if (digits.empty()) return S_OK;
  // The value is digits / 10^scale. "1.25E1" has digits 125, fraction 2 and exponent 1, hence
  // scale 1 and the value 12.5; "12E3" has scale -3 and gets three zeros appended.
  long long scale = fraction - exponent;
  if (scale < 0) {
    // Tested before the append, so that a huge exponent cannot ask for a huge string.
    if (digits.size() + static_cast<std::size_t>(-scale) > kMaxDecimalDigits) return DISP_E_OVERFLOW;
    digits.append(static_cast<std::size_t>(-scale), '0');
    scale = 0;
  }
  // Digits to drop from the end: those finer than the finest scale, and
  // those beyond the most a DECIMAL holds, as far as they are fractional.
  long long drop = std::max<long long>(scale - kMaxDecimalScale, 0);
  if (static_cast<long long>(digits.size()) - drop > static_cast<long long>(kMaxDecimalDigits))
    drop = std::min<long long>(static_cast<long long>(digits.size() - kMaxDecimalDigits), scale);
  const long long size = static_cast<long long>(digits.size());
  // What is still too long here consists of digits before the point, which must not be rounded
  // away.
  if (size - drop > static_cast<long long>(kMaxDecimalDigits)) return DISP_E_OVERFLOW;
  Wide mantissa = 0;
  for (long long k = 0; k < size - drop; ++k) mantissa = mantissa * 10 + static_cast<unsigned>(digits[k] - '0');
  // When drop equals size, the mantissa is still 0 and rounding alone decides: "6E-29" becomes 1
  // at scale 28, while "5E-29" is a tie and goes to the even 0. When drop exceeds size, the value
  // is below a tenth of the last place and stays 0.
  if (drop > 0 && drop <= size) {
    const char first = digits[size - drop];
    const bool restNonZero = digits.find_first_not_of('0', size - drop + 1) != std::string::npos;
    if (first > '5' || (first == '5' && (restNonZero || (mantissa & 1) != 0))) ++mantissa;
  }
  scale -= drop;
  // A mantissa of 29 digits can still reach 2^96, so a fractional digit is given up for it.
  // 7.9999999999999999999999999999 at scale 28 is too large; dropping its last 9 rounds up to 8
  // followed by 27 zeros, at scale 27.
  while (mantissa >= kDecimalLimit) {
    if (scale == 0) return DISP_E_OVERFLOW;
    const Wide rest = mantissa % 10;
    mantissa /= 10;
    if (rest > 5 || (rest == 5 && (mantissa & 1) != 0)) ++mantissa;
    --scale;
  }
  out->mantissa = mantissa;
  out->scale = static_cast<int>(scale);
  out->negative = negative && mantissa != 0;
  return S_OK;
}

// The source value, taken apart by kind.
struct Source {
  // The kind tells which field is live: i for kSigned, u for kUnsigned, d for kReal, b for kBool
  // and dec for kDecimal. Strings and interfaces are not copied out but read through v.
  enum Kind { kEmpty, kSigned, kUnsigned, kReal, kBool, kString, kInterface, kDecimal, kOther } kind = kOther;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double d = 0;
  bool b = false;
  Decimal dec;
  // The original tag, needed where a kind covers several types: ToString uses it to tell dates and
  // floats from doubles.
  VARTYPE vt = VT_EMPTY;
  const VARIANT* v = nullptr;
};

// The result points back at v, which must outlive it. VT_NULL, VT_ERROR and a malformed decimal
// end up as kOther, which the converters refuse with DISP_E_TYPEMISMATCH.
Source Classify(const VARIANT& v) {
  Source s;
  s.vt = v.vt;
  s.v = &v;
  switch (v.vt) {
    case VT_EMPTY: s.kind = Source::kEmpty; break;
    case VT_I1: s.kind = Source::kSigned; s.i = v.cVal; break;
    case VT_I2: s.kind = Source::kSigned; s.i = v.iVal; break;
    case VT_I4: s.kind = Source::kSigned; s.i = v.lVal; break;
    case VT_INT: s.kind = Source::kSigned; s.i = v.intVal; break;
    case VT_I8: s.kind = Source::kSigned; s.i = v.llVal; break;
    case VT_UI1: s.kind = Source::kUnsigned; s.u = v.bVal; break;
    case VT_UI2: s.kind = Source::kUnsigned; s.u = v.uiVal; break;
    case VT_UI4: s.kind = Source::kUnsigned; s.u = v.ulVal; break;
    case VT_UINT: s.kind = Source::kUnsigned; s.u = v.uintVal; break;
    case VT_UI8: s.kind = Source::kUnsigned; s.u = v.ullVal; break;
    case VT_R4: s.kind = Source::kReal; s.d = v.fltVal; break;
    case VT_R8: s.kind = Source::kReal; s.d = v.dblVal; break;
    case VT_DATE: s.kind = Source::kReal; s.d = v.date; break;
    // Currency is an integer count of ten-thousandths: 12500 stands for 1.25.
    case VT_CY: s.kind = Source::kReal; s.d = static_cast<double>(v.llVal) / 10000.0; break;
    case VT_BOOL: s.kind = Source::kBool; s.b = v.boolVal != 0; break;
    case VT_BSTR: s.kind = Source::kString; break;
    case VT_UNKNOWN: case VT_DISPATCH: s.kind = Source::kInterface; break;
    case VT_DECIMAL: s.kind = ReadDecimal(v.decVal, &s.dec) ? Source::kDecimal : Source::kOther; break;
    default: s.kind = Source::kOther; break;
  }
  return s;
}

std::string Trim(std::string text) {
  // Line breaks are not blanks here, so text ending in one fails to parse as a number.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t a = 0, b = text.size();
  while (a < b && blank(text[a])) ++a;
  while (b > a && blank(text[b - 1])) --b;
  return text.substr(a, b - a);
}

bool EqualsNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  // Both must end together, otherwise "tru" would match "true".
  return i == a.size() && b[i] == 0;
}

// Reads a whole decimal number: integers exactly when they fit 64 bits,
// anything else as a double.
HRESULT ParseNumber(BSTR text, Source* out) {
  std::string s = Trim(BstrToUtf8(text));
  // std::from_chars does not accept a leading plus sign.
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty()) return DISP_E_TYPEMISMATCH;
  const char* first = s.data();
  const char* last = first + s.size();
  {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(first, last, v);
    // The whole text must be used up. "12.5" stops at the point and an oversized integer reports
    // an error; both go on to the attempts below.
    if (ec == std::errc() && p == last) {
      out->kind = Source::kSigned;
      out->i = v;
      return S_OK;
    }
  }
  // Catches integers from 2^63 to 2^64 - 1, which would lose digits as a double.
  if (s[0] != '-') {
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(first, last, v);
    if (ec == std::errc() && p == last) {
      out->kind = Source::kUnsigned;
      out->u = v;
      return S_OK;
    }
  }
  // Digits or a point must start the number: no "inf" or "nan" words.
  const char lead = s[0] == '-' && s.size() > 1 ? s[1] : s[0];
  if (!((lead >= '0' && lead <= '9') || lead == '.')) return DISP_E_TYPEMISMATCH;
  double d = 0;
  auto [p, ec] = std::from_chars(first, last, d, std::chars_format::general);
  // Checked before the range error, so that "1E999x" is a type mismatch while "1E999" is an
  // overflow.
  if (p != last) return DISP_E_TYPEMISMATCH;
  if (ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  if (ec != std::errc()) return DISP_E_TYPEMISMATCH;
  out->kind = Source::kReal;
  out->d = d;
  return S_OK;
}

// Text to Boolean: "True"/"False" in any case, or a number.
HRESULT ParseBool(BSTR text, bool* out) {
  const std::string s = Trim(BstrToUtf8(text));
  if (EqualsNoCase(s, "true")) {
    *out = true;
    return S_OK;
  }
  if (EqualsNoCase(s, "false")) {
    *out = false;
    return S_OK;
  }
  Source n;
  const HRESULT hr = ParseNumber(text, &n);
  // A number out of range also becomes a type mismatch here, since overflow means nothing for a
  // Boolean.
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  *out = n.kind == Source::kSigned ? n.i != 0 : n.kind == Source::kUnsigned ? n.u != 0 : n.d != 0;
  return S_OK;
}

// max is unsigned because the top of VT_UI8 does not fit a signed 64-bit integer, while the lowest
// min needs the sign.
struct IntRange {
  std::int64_t min;
  std::uint64_t max;
  bool isSigned;
};

// Also serves Convert as the test for an integer target: false means that vt is not one, and r is
// then left unset.
bool IntegerRange(VARTYPE vt, IntRange* r) {
  switch (vt) {
    case VT_I1: *r = {-128, 127, true}; return true;
    case VT_UI1: *r = {0, 255, false}; return true;
    case VT_I2: *r = {-32768, 32767, true}; return true;
    case VT_UI2: *r = {0, 65535, false}; return true;
    case VT_I4: case VT_INT: *r = {INT32_MIN, INT32_MAX, true}; return true;
    case VT_UI4: case VT_UINT: *r = {0, UINT32_MAX, false}; return true;
    case VT_I8: *r = {INT64_MIN, INT64_MAX, true}; return true;
    case VT_UI8: *r = {0, UINT64_MAX, false}; return true;
    default: return false;
  }
}

// bits is the value in 64-bit two's complement, of which each type keeps the low part: all ones
// become -1 in VT_I2 and 65535 in VT_UI2. No range is checked here; ToInteger does that first.
void StoreInteger(VARTYPE vt, std::uint64_t bits, VARIANT* out) {
  out->vt = vt;
  switch (vt) {
    case VT_I1: out->cVal = static_cast<CHAR>(bits); break;
    case VT_UI1: out->bVal = static_cast<BYTE>(bits); break;
    case VT_I2: out->iVal = static_cast<SHORT>(bits); break;
    case VT_UI2: out->uiVal = static_cast<USHORT>(bits); break;
    case VT_I4: out->lVal = static_cast<LONG>(bits); break;
    case VT_INT: out->intVal = static_cast<INT>(bits); break;
    case VT_UI4: out->ulVal = static_cast<ULONG>(bits); break;
    case VT_UINT: out->uintVal = static_cast<UINT>(bits); break;
    case VT_I8: out->llVal = static_cast<LONGLONG>(bits); break;
    default: out->ullVal = bits; break;
  }
}

// A decimal rounded to an integer (halves to even), as a signed or
// unsigned source; DISP_E_OVERFLOW beyond 64 bits.
HRESULT DecimalToInteger(const Decimal& d, Source* out) {
  const Wide unit = PowerOfTen(d.scale);
  Wide q = d.mantissa / unit;
  const Wide r = d.mantissa % unit;
  // Comparing twice the remainder with the unit finds the half exactly. 2.5 is 25 / 10: q is 2, r
  // is 5, a tie, and the even 2 stays; 3.5 goes up to 4.
  if (2 * r > unit || (2 * r == unit && (q & 1) != 0)) ++q;
  if (d.negative) {
    if (q > (Wide{1} << 63)) return DISP_E_OVERFLOW;
    out->kind = Source::kSigned;
    // A magnitude of 2^63 is valid only as INT64_MIN, and has no positive counterpart to negate,
    // so it is set directly.
    out->i = q == (Wide{1} << 63) ? INT64_MIN : -static_cast<std::int64_t>(q);
  } else {
    if (q > UINT64_MAX) return DISP_E_OVERFLOW;
    out->kind = Source::kUnsigned;
    out->u = static_cast<std::uint64_t>(q);
  }
  return S_OK;
}

// The nearest double, read from the exact text.
double DecimalToDouble(const Decimal& d) {
  // Going through text rounds once; converting the mantissa to a double and then dividing could
  // round twice.
  const std::string text = DecimalText(d);
  double x = 0;
  std::from_chars(text.data(), text.data() + text.size(), x);
  return x;
}

// Decimals and strings are first reduced to a simpler Source and passed in again. This ends after
// one step, because DecimalToInteger and ParseNumber yield only signed, unsigned or real numbers.
HRESULT ToInteger(const Source& s, VARTYPE vt, const IntRange& r, VARIANT* out) {
  switch (s.kind) {
    case Source::kDecimal: {
      Source n;
      const HRESULT hr = DecimalToInteger(s.dec, &n);
      if (FAILED(hr)) return hr;
      return ToInteger(n, vt, r, out);
    }
    case Source::kEmpty:
      StoreInteger(vt, 0, out);
      return S_OK;
    case Source::kBool:
      // True is all bits set at every width.
      StoreInteger(vt, s.b ? ~std::uint64_t{0} : 0, out);
      return S_OK;
    case Source::kSigned:
      // The sign is tested before the cast, which would turn a negative number into a huge one.
      // For VT_UI1, -1 fails against min and 256 against max.
      if (s.i < r.min || (s.i > 0 && static_cast<std::uint64_t>(s.i) > r.max)) return DISP_E_OVERFLOW;
      StoreInteger(vt, static_cast<std::uint64_t>(s.i), out);
      return S_OK;
    case Source::kUnsigned:
      if (s.u > r.max) return DISP_E_OVERFLOW;
      StoreInteger(vt, s.u, out);
      return S_OK;
    case Source::kReal: {
      // Rounding comes before the range check, so for VT_I2 32767.4 fits as 32767 while 32767.5
      // becomes 32768 and overflows.
      const double x = std::nearbyint(s.d);  // halves to even
      // The bounds as doubles: every integer type's range ends exactly on
      // or just before a power of two.
      const double lo = static_cast<double>(r.min);
      // For VT_I2 this is 32768. INT64_MAX already becomes 2^63 when made a double, and adding 1
      // leaves it there, so the exclusive comparison is right for that width too.
      const double hiExclusive = static_cast<double>(r.max) + 1.0;
      // Written as a negation so that NaN, for which both comparisons are false, is refused as
      // well.
      if (!(x >= lo && x < hiExclusive)) return DISP_E_OVERFLOW;
      // Signed targets go through int64_t because converting a negative double straight to an
      // unsigned type is undefined.
      StoreInteger(vt, r.isSigned ? static_cast<std::uint64_t>(static_cast<std::int64_t>(x))
                                  : static_cast<std::uint64_t>(x),
                   out);
      return S_OK;
    }
    case Source::kString: {
      Source n;
      const HRESULT hr = ParseNumber(s.v->bstrVal, &n);
      if (FAILED(hr)) return hr;
      return ToInteger(n, vt, r, out);
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

HRESULT ToReal(const Source& s, VARTYPE vt, VARIANT* out) {
  double d = 0;
  switch (s.kind) {
    case Source::kEmpty: d = 0; break;
    case Source::kBool: d = s.b ? -1.0 : 0.0; break;
    case Source::kSigned: d = static_cast<double>(s.i); break;
    case Source::kUnsigned: d = static_cast<double>(s.u); break;
    case Source::kReal: d = s.d; break;
    case Source::kDecimal: d = DecimalToDouble(s.dec); break;
    case Source::kString: {
      Source n;
      const HRESULT hr = ParseNumber(s.v->bstrVal, &n);
      if (FAILED(hr)) return hr;
      // The parsed number takes the same path as a numeric source, so "45000.5" can become a date,
      // but text such as "2024-01-01" fails in ParseNumber.
      return ToReal(n, vt, out);
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  if (vt == VT_R4) {
    // Infinities and NaN pass into the float unchanged; only finite values too large for it are an
    // overflow.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return DISP_E_OVERFLOW;
    out->vt = VT_R4;
    out->fltVal = static_cast<float>(d);
  } else if (vt == VT_DATE) {
    // The negated form also turns away NaN.
    if (!(d >= kMinDate && d < kMaxDate)) return DISP_E_OVERFLOW;
    out->vt = VT_DATE;
    out->date = d;
  } else {
    out->vt = VT_R8;
    out->dblVal = d;
  }
  return S_OK;
}

HRESULT ToBool(const Source& s, VARIANT* out) {
  bool b = false;
  switch (s.kind) {
    case Source::kEmpty: b = false; break;
    case Source::kBool: b = s.b; break;
    case Source::kSigned: b = s.i != 0; break;
    case Source::kUnsigned: b = s.u != 0; break;
    // NaN compares unequal to zero and so counts as true.
    case Source::kReal: b = s.d != 0; break;
    case Source::kDecimal: b = s.dec.mantissa != 0; break;
    case Source::kString: {
      const HRESULT hr = ParseBool(s.v->bstrVal, &b);
      if (FAILED(hr)) return hr;
      break;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  out->vt = VT_BOOL;
  out->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

std::string FormatReal(double d, int digits) {
  char buffer[64];
  // General format picks plain or exponent notation and leaves out trailing zeros: with 15 digits,
  // 0.1 + 0.2 is written "0.3". At the precisions used here the result is far shorter than the
  // buffer.
  auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, digits);
  if (ec != std::errc()) return "0";
  std::string text(buffer, p);
  for (char& c : text) {
    // Makes the exponent letter a capital, as in "1E+20"; infinity and NaN come out as "INF" and
    // "NAN".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// A string source does not get this far from Convert, which copies it when the types are equal.
HRESULT ToString(const Source& s, USHORT flags, VARIANT* out) {
  std::string text;
  switch (s.kind) {
    case Source::kEmpty: break;
    case Source::kBool:
      text = (flags & VARIANT_ALPHABOOL) ? (s.b ? "True" : "False") : (s.b ? "-1" : "0");
      break;
    case Source::kSigned: text = std::to_string(s.i); break;
    case Source::kUnsigned: text = std::to_string(s.u); break;
    case Source::kReal:
      if (s.vt == VT_DATE) return DISP_E_TYPEMISMATCH;  // no date formatting here
      // A float carries about seven digits. 0.1 held as a float would show as 0.100000001490116
      // with fifteen, but gives "0.1" with seven.
      text = FormatReal(s.d, s.vt == VT_R4 ? 7 : 15);
      break;
    case Source::kDecimal: text = DecimalText(s.dec); break;
    default: return DISP_E_TYPEMISMATCH;
  }
  return VariantSetString(out, text);
}

HRESULT ToDecimal(const Source& s, VARIANT* out) {
  Decimal d;
  switch (s.kind) {
    case Source::kEmpty: break;
    case Source::kBool:
      d.mantissa = s.b ? 1 : 0;
      // True becomes -1, in line with the other numeric targets.
      d.negative = s.b;
      break;
    case Source::kSigned:
      d.negative = s.i < 0;
      // The negation is done in 128 bits, because that of INT64_MIN does not fit 64.
      d.mantissa = s.i < 0 ? Wide{0} - static_cast<Wide>(static_cast<__int128>(s.i)) : static_cast<Wide>(s.i);
      break;
    case Source::kUnsigned: d.mantissa = s.u; break;
    case Source::kReal: {
      // Without this, the text "INF" or "NAN" would reach ParseDecimal and be reported as a type
      // mismatch.
      if (!std::isfinite(s.d)) return DISP_E_OVERFLOW;
      // Fifteen significant digits, as the double's text shows them.
      const HRESULT hr = ParseDecimal(FormatReal(s.d, 15), &d);
      if (FAILED(hr)) return hr;
      break;
    }
    case Source::kString: {
      // Parsed directly and not through ParseNumber, whose double would cut
      // "0.1234567890123456789" short.
      const HRESULT hr = ParseDecimal(Trim(BstrToUtf8(s.v->bstrVal)), &d);
      if (FAILED(hr)) return hr;
      break;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  StoreDecimal(d, out);
  return S_OK;
}

HRESULT ToInterface(const Source& s, VARTYPE vt, VARIANT* out) {
  if (s.kind != Source::kInterface) return DISP_E_TYPEMISMATCH;
  // Also read for a VT_DISPATCH source: the pointers share storage in the union, and a dispatch
  // interface is an IUnknown too.
  IUnknown* unknown = s.v->punkVal;
  if (vt == VT_UNKNOWN) {
    if (unknown) unknown->AddRef();
    out->vt = VT_UNKNOWN;
    out->punkVal = unknown;
    return S_OK;
  }
  IDispatch* dispatch = nullptr;
  // A null interface converts to a null one. On success QueryInterface has already counted the
  // reference that out then owns, so there is no AddRef here.
  if (unknown && FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return DISP_E_TYPEMISMATCH;
  out->vt = VT_DISPATCH;
  out->pdispVal = dispatch;
  return S_OK;
}

// value holds no reference; out is empty.
HRESULT Convert(const VARIANT& value, USHORT flags, VARTYPE vt, VARIANT* out) {
  if (vt & VT_BYREF) return DISP_E_TYPEMISMATCH;
  // Equal types are settled first, which lets null, error codes and arrays be copied to their own
  // type although they convert to nothing else but empty.
  if (vt == value.vt) return VariantCopy(out, &value);
  if ((vt & VT_ARRAY) || (value.vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
  if (vt == VT_EMPTY) return S_OK;
  const Source s = Classify(value);
  // Comes before the target type is examined, so null gives DISP_E_TYPEMISMATCH even for a target
  // that would otherwise be DISP_E_BADVARTYPE.
  if (value.vt == VT_NULL) return DISP_E_TYPEMISMATCH;
  IntRange range;
  if (IntegerRange(vt, &range)) return ToInteger(s, vt, range, out);
  switch (vt) {
    case VT_R4: case VT_R8: case VT_DATE: return ToReal(s, vt, out);
    case VT_BOOL: return ToBool(s, out);
    case VT_BSTR: return ToString(s, flags, out);
    case VT_DECIMAL: return ToDecimal(s, out);
    case VT_UNKNOWN: case VT_DISPATCH: return ToInterface(s, vt, out);
    case VT_NULL: case VT_ERROR: return DISP_E_TYPEMISMATCH;
    default: return DISP_E_BADVARTYPE;
  }
}

}  // namespace

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt) {
  return ResultOf([&]() -> HRESULT {
    if (!dest || !src) return E_INVALIDARG;
    // Owned, so that nothing leaks when a step throws; dest may be src.
    Variant value;
    // Takes a private copy with references resolved, so that clearing dest later cannot destroy
    // the input when dest is src.
    HRESULT hr = VariantCopyInd(value.Get(), src);
    if (FAILED(hr)) return hr;
    Variant out;
    hr = Convert(*value.Get(), flags, vt, out.Get());
    if (FAILED(hr)) return hr;
    // dest is touched only once the result is complete. If it holds a locked array the clearing
    // fails, dest keeps its value and out frees the result.
    hr = VariantClear(dest);
    if (FAILED(hr)) return hr;
    *dest = out.Detach();
    return S_OK;
  });
}

}  // namespace plotvane::platform::com
