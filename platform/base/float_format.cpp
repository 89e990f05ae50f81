/*
 * Writes doubles as decimal text, either in a few fixed layouts or by a pattern of placeholders.
 * Both ways first turn the absolute value into a Decimal, round that on its digits, and add the
 * sign afterwards, so that a result of zero carries no minus. A pattern is cut into sections by
 * sign; the chosen section is walked twice, once by Analyze to count its placeholders and once by
 * FormatSection to write. Both passes use WalkSection, so they see the same pieces.
 */
#include "platform/base/float_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/base/exception.h"
#include "platform/base/locale_settings.h"

namespace plotvane {
namespace {

// A non-negative value as 0.d1d2…dn × 10^exponent; count 0 is zero.
struct Decimal {
  // Holds characters '0' to '9'. The room exceeds the 17 digits that callers ask for at most.
  std::array<char, 24> digits{};
  int count = 0;
  // Places the point before the first digit: 123.45 is 12345 with exponent 3, and 0.05 is 5 with
  // exponent -1.
  int exponent = 0;
  bool IsZero() const { return count == 0; }
  // Positions outside the stored digits read as '0', so callers can pad on either side without
  // checking bounds.
  char At(int k) const { return k >= 0 && k < count ? digits[static_cast<std::size_t>(k)] : '0'; }
};

void StripTrailingZeros(Decimal& d) {
  while (d.count > 0 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0') --d.count;
  // Zero has a single form, no digits and exponent 0, which the layouts below rely on.
  if (d.count == 0) d.exponent = 0;
}

// The correctly rounded `precision` significant digits of a finite a >= 0.
Decimal ToDecimal(double a, int precision) {
  Decimal d;
  if (!(a > 0)) return d;
  char buf[64];
  // Scientific form has one digit before the point, hence precision - 1 after it.
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision - 1);
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && d.count < static_cast<int>(d.digits.size())) d.digits[static_cast<std::size_t>(d.count++)] = *p;
  }
  int exp10 = 0;
  if (p < res.ptr) {
    const char* e = p + 1;
    // from_chars takes a minus sign but no plus, so the plus is stepped over.
    if (e < res.ptr && *e == '+') ++e;
    std::from_chars(e, res.ptr, exp10);
  }
  // Moving the point ahead of the first digit raises the exponent by one: 1.2345e+02 becomes
  // 0.12345 with exponent 3.
  d.exponent = exp10 + 1;
  StripTrailingZeros(d);
  return d;
}

// Keeps the first `keep` digits, rounding the rest with halves away from zero.
void RoundDecimal(Decimal& d, int keep) {
  if (d.IsZero() || keep >= d.count) return;
  // The first digit lies at least one place beyond the rounding digit, so the value is under a
  // tenth of the unit kept and becomes zero. At keep 0 the first digit still decides: 0.6 without
  // decimals becomes 1.
  if (keep < 0) {
    d.count = 0;
    d.exponent = 0;
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.count = keep;
  if (up) {
    // Nines at the end would turn into zeros, so they are dropped and the digit before them goes
    // up: 1996 kept to three digits becomes 2. When all are nines, one digit 1 remains and the
    // exponent grows, as in 999.6 to 1000.
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') --i;
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
      d.count = i + 1;
    } else {
      d.digits[0] = '1';
      d.count = 1;
      ++d.exponent;
    }
  }
  StripTrailingZeros(d);
}

// Significant digits as every function here sees them: 15 of the value's
// digits, rounded on to fewer when asked.
Decimal Significant(double a, int precision) {
  if (precision > 15) return ToDecimal(a, precision);
  // Rounding to 15 digits first hides the binary error. 1.005 is stored slightly below that, yet
  // becomes 1005 here and rounds to 1.01 at three digits; rounding the stored value directly would
  // give 1.00.
  Decimal d = ToDecimal(a, 15);
  RoundDecimal(d, precision);
  return d;
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NAN";
  return v > 0 ? "INF" : "-INF";
}

void AppendExponent(std::string& out, int exponent, bool alwaysSign, int minDigits) {
  if (exponent < 0) out += '-';
  else if (alwaysSign) out += '+';
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
  const int len = static_cast<int>(res.ptr - buf);
  if (minDigits > len) out.append(static_cast<std::size_t>(minDigits - len), '0');
  out.append(buf, res.ptr);
}

void AppendExponentForm(std::string& out, const Decimal& d, int precision, int minExpDigits) {
  out += d.At(0);
  if (precision > 1) {
    out += DecimalSeparator;
    for (int k = 1; k < precision; ++k) out += d.At(k);
  }
  out += 'E';
  // One digit stands before the point, so the written exponent is one lower than the stored one.
  // Zero is singled out, as it would otherwise show -1.
  AppendExponent(out, d.IsZero() ? 0 : d.exponent - 1, true, minExpDigits);
}

// ---- FormatFloat -----------------------------------------------------------

enum class Tok { Literal, IntDigit, DecDigit, Point, Comma, Exponent };

// Walks one section, calling visit(kind, text, isZeroPlaceholder) for every
// piece in order. After an exponent block everything but quotes is literal.
template <class Visit>
void WalkSection(std::string_view s, Visit&& visit) {
  bool seenPoint = false;
  bool seenExp = false;
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = s.find(c, i + 1);
      const std::size_t stop = close == std::string_view::npos ? n : close;
      visit(Tok::Literal, s.substr(i + 1, stop - i - 1), false);
      i = close == std::string_view::npos ? n : close + 1;
      continue;
    }
    if (!seenExp) {
      if (c == '0' || c == '#') {
        visit(seenPoint ? Tok::DecDigit : Tok::IntDigit, std::string_view{}, c == '0');
        ++i;
        continue;
      }
      if (c == '.') {
        // The first point turns later placeholders into decimals; further points are dropped.
        if (!seenPoint) visit(Tok::Point, std::string_view{}, false);
        seenPoint = true;
        ++i;
        continue;
      }
      if (c == ',') {
        visit(Tok::Comma, std::string_view{}, false);
        ++i;
        continue;
      }
      // An E counts as an exponent only with a sign right after it, so the E of "0 EUR" stays
      // literal. The piece passed on thus holds at least the letter and the sign, which the
      // visitors index directly.
      if ((c == 'E' || c == 'e') && i + 1 < n && (s[i + 1] == '+' || s[i + 1] == '-')) {
        seenExp = true;
        std::size_t j = i + 2;
        while (j < n && (s[j] == '0' || s[j] == '#')) ++j;
        visit(Tok::Exponent, s.substr(i, j - i), false);
        i = j;
        continue;
      }
    }
    visit(Tok::Literal, s.substr(i, 1), false);
    ++i;
  }
}

struct SectionInfo {
  int intPlaces = 0;
  int decPlaces = 0;
  int minInt = 0;  // integer digits always written
  int minDec = 0;  // decimals always written
  bool thousands = false;
  bool scientific = false;
  bool expPlus = false;
  int expDigits = 0;
};

SectionInfo Analyze(std::string_view s) {
  SectionInfo info;
  int firstIntZero = -1;
  WalkSection(s, [&](Tok t, std::string_view text, bool zero) {
    switch (t) {
      case Tok::IntDigit:
        // The leftmost 0 forces every integer place from there on: "#,##0" has four places with
        // its zero at index 3, so minInt is 1, while "0##" gives 3.
        if (zero && firstIntZero < 0) firstIntZero = info.intPlaces;
        ++info.intPlaces;
        break;
      case Tok::DecDigit:
        ++info.decPlaces;
        // The rightmost 0 decides, so ".0#0#" writes at least three decimals.
        if (zero) info.minDec = info.decPlaces;
        break;
      case Tok::Comma:
        info.thousands = true;
        break;
      case Tok::Exponent:
        info.scientific = true;
        info.expPlus = text[1] == '+';
        info.expDigits = static_cast<int>(std::count(text.begin() + 2, text.end(), '0'));
        break;
      default:
        break;
    }
  });
  info.minInt = firstIntZero < 0 ? 0 : info.intPlaces - firstIntZero;
  return info;
}

// Writes `a` (>= 0) by one section. Returns false, writing nothing, when a
// value other than zero rounds to zero, so that the caller can format zero.
bool FormatSection(std::string_view section, double a, bool minus, double signedValue, std::string& out) {
  const SectionInfo info = Analyze(section);
  // Values this large ignore the section, its literals included, and are written in general form
  // with their own sign.
  if (!info.scientific && a >= 1e18) {
    out = FloatToStr(signedValue);
    return true;
  }

  Decimal d = ToDecimal(a, 15);
  int intCount = 0;  // integer digits written (after padding)
  int intOffset = 0;  // leading zeros added for '0' placeholders
  int exponent = 0;   // scientific only
  if (info.scientific) {
    RoundDecimal(d, std::max(1, info.intPlaces + info.decPlaces));
    // Leaves intPlaces digits before the point: 12345 by "0.00E+00" is rounded to 123 and gets
    // exponent 5 - 1 = 4, giving 1.23E+04.
    exponent = d.IsZero() ? 0 : d.exponent - info.intPlaces;
    intCount = info.intPlaces;
  } else {
    // Digits to keep are those before the point plus the decimals: 123.456 with two decimals keeps
    // 3 + 2 and becomes 123.46. For small values the sum may be zero or negative, which
    // RoundDecimal handles.
    RoundDecimal(d, d.exponent + info.decPlaces);
    if (d.IsZero() && a != 0) return false;
    const int natural = std::max(d.exponent, 0);
    // Padding example: 7 by "000" has one natural digit, so intCount is 3, intOffset is 2 and the
    // result is 007.
    intCount = std::max(natural, info.minInt);
    intOffset = intCount - natural;
  }
  if (d.IsZero()) minus = false;

  auto intDigit = [&](int k) -> char {
    if (info.scientific) return d.At(k);
    return k < intOffset ? '0' : d.At(k - intOffset);
  };
  // A negative exponent starts before the first digit and so yields the zeros after the point:
  // 0.05 reads At(-1) = '0', then At(0) = '5'.
  const int fracStart = info.scientific ? info.intPlaces : d.exponent;
  auto fracDigit = [&](int q) { return d.At(fracStart + q); };
  // In scientific form only a zero mantissa has leading zeros to drop.
  const int intSkip = info.scientific && d.IsZero() ? info.intPlaces - info.minInt : 0;
  // Trailing zeros go only as far as the forced decimals: 1.5 by "0.00##" is written 1.50.
  int fracLen = info.decPlaces;
  while (fracLen > info.minDec && fracDigit(fracLen - 1) == '0') --fracLen;

  const bool group = info.thousands && !info.scientific;
  auto emitInt = [&](int k) {
    if (k < intSkip) return;
    out += intDigit(k);
    const int right = intCount - 1 - k;
    if (group && right > 0 && right % 3 == 0) out += ThousandSeparator;
  };

  out.reserve(section.size() + 32);
  if (minus) out += '-';
  int p = info.intPlaces;
  int q = 0;
  WalkSection(section, [&](Tok t, std::string_view text, bool) {
    switch (t) {
      case Tok::Literal:
        out.append(text);
        break;
      case Tok::IntDigit:
        // Digits beyond the number of placeholders come out at the first one: 1234 by "#0" writes
        // 1 and 2 there before its own 3. With fewer digits than places, the difference below is
        // negative and the placeholder writes nothing.
        if (p == info.intPlaces) {
          for (int k = 0; k < intCount - info.intPlaces; ++k) emitInt(k);
        }
        if (intCount - p >= 0) emitInt(intCount - p);
        --p;
        break;
      case Tok::Point:
        // Without integer placeholders the integer digits are written at the point, so 12.5 by
        // ".00" still gives 12.50.
        if (info.intPlaces == 0) {
          for (int k = 0; k < intCount; ++k) emitInt(k);
        }
        // The point disappears with its last decimal: 3 by "0.##" is just 3.
        if (fracLen > 0) out += DecimalSeparator;
        break;
      case Tok::DecDigit:
        if (q < fracLen) out += fracDigit(q);
        ++q;
        break;
      case Tok::Comma:
        break;
      case Tok::Exponent:
        out += text[0];
        AppendExponent(out, exponent, info.expPlus, std::max(1, info.expDigits));
        break;
    }
  });
  return true;
}

// Fills one to three sections and returns their number. Semicolons inside quotes do not separate,
// and text after a third separator is ignored.
int SplitSections(std::string_view p, std::array<std::string_view, 3>& sections) {
  int count = 0;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < p.size()) {
    const char c = p[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = p.find(c, i + 1);
      i = close == std::string_view::npos ? p.size() : close + 1;
      continue;
    }
    if (c == ';') {
      sections[static_cast<std::size_t>(count++)] = p.substr(start, i - start);
      start = i + 1;
      if (count == 3) return count;
    }
    ++i;
  }
  sections[static_cast<std::size_t>(count++)] = p.substr(start);
  return count;
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  if (!std::isfinite(value)) return NonFinite(value);
  precision = std::clamp(precision, 1, 17);
  const double a = std::fabs(value);
  bool minus = value < 0;
  std::string out;
  switch (format) {
    case ffExponent: {
      const Decimal d = Significant(a, precision);
      if (d.IsZero()) minus = false;
      if (minus) out += '-';
      AppendExponentForm(out, d, precision, std::clamp(digits, 0, 4));
      return out;
    }
    case ffFixed:
    case ffNumber: {
      digits = std::clamp(digits, 0, 18);
      // Only the first rounding step happens here, as the final position depends on the exponent
      // found.
      Decimal d = precision > 15 ? ToDecimal(a, precision) : ToDecimal(a, 15);
      if (d.exponent > precision) return FloatToStrF(value, ffExponent, precision, 0);
      // Both limits apply, and places past the precision are filled with zeros: 12.345 with
      // precision 3 and two decimals gives 12.30.
      RoundDecimal(d, std::min(precision, d.exponent + digits));
      if (d.IsZero()) minus = false;
      if (minus) out += '-';
      const int intCount = std::max(d.exponent, 0);
      if (intCount == 0) out += '0';
      for (int k = 0; k < intCount; ++k) {
        out += d.At(k);
        const int right = intCount - 1 - k;
        if (format == ffNumber && right > 0 && right % 3 == 0) out += ThousandSeparator;
      }
      if (digits > 0) {
        out += DecimalSeparator;
        for (int q = 0; q < digits; ++q) out += d.At(d.exponent + q);
      }
      return out;
    }
    case ffGeneral:
    default: {
      const Decimal d = Significant(a, precision);
      if (d.IsZero()) return "0";
      if (minus) out += '-';
      // Plain notation reaches down to 0.0001, whose exponent is -3; 0.00001 becomes 1E-5. Upward
      // it ends where the integer digits outnumber the precision.
      if (d.exponent > precision || d.exponent < -3) {
        out += d.At(0);
        if (d.count > 1) {
          out += DecimalSeparator;
          out.append(d.digits.data() + 1, static_cast<std::size_t>(d.count - 1));
        }
        out += 'E';
        AppendExponent(out, d.exponent - 1, false, std::clamp(digits, 0, 4));
      } else if (d.exponent <= 0) {
        out += '0';
        out += DecimalSeparator;
        out.append(static_cast<std::size_t>(-d.exponent), '0');
        out.append(d.digits.data(), static_cast<std::size_t>(d.count));
      } else {
        for (int k = 0; k < d.exponent; ++k) out += d.At(k);
        if (d.count > d.exponent) {
          out += DecimalSeparator;
          out.append(d.digits.data() + d.exponent, static_cast<std::size_t>(d.count - d.exponent));
        }
      }
      return out;
    }
  }
}

std::string FloatToStr(double value) { return FloatToStrF(value, ffGeneral, 15, 0); }

void CheckFormatPattern(std::string_view pattern) {
  if (pattern.size() > MaxFormatPatternLength) throw EConvertError("Format pattern is too long");
}

std::string FormatFloat(std::string_view pattern, double value) {
  CheckFormatPattern(pattern);
  if (!std::isfinite(value)) return NonFinite(value);
  if (pattern.empty()) return FloatToStr(value);

  std::array<std::string_view, 3> sections;
  const int count = SplitSections(pattern, sections);
  int chosen = 0;
  bool minus = false;
  // A negative section supplies its own sign, so no minus is added; without one the first section
  // is used with a minus. Negative zero is not below zero and takes the zero path.
  if (value < 0) {
    if (count >= 2 && !sections[1].empty()) chosen = 1;
    else minus = true;
  } else if (value == 0 && count >= 3 && !sections[2].empty()) {
    chosen = 2;
  }
  if (sections[static_cast<std::size_t>(chosen)].empty()) return FloatToStr(value);

  std::string out;
  if (FormatSection(sections[static_cast<std::size_t>(chosen)], std::fabs(value), minus, value, out)) return out;
  // Rounded to zero: written as zero, by the zero section when there is one.
  out.clear();
  // -0.001 by "0.00;(0.00);none" ends here as the third section's text, and by "0.00" alone as
  // 0.00 without a minus. The second call cannot fail, because its value is exactly zero.
  const std::string_view zero = count >= 3 && !sections[2].empty() ? sections[2] : sections[0];
  if (zero.empty()) return FloatToStr(0.0);
  FormatSection(zero, 0.0, false, 0.0, out);
  return out;
}

}  // namespace plotvane
