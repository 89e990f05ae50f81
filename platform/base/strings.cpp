/*
 * Trims, compares, splits and joins text, converts numbers to and from it, and expands format
 * patterns. The integer parsers share one path: ParseInteger splits a text into sign, base and
 * magnitude, and ParseSigned fits these to the target type. The Try functions answer false on
 * failure and leave the output value untouched, while StrToInt, StrToInt64 and StrToFloat turn
 * that into EConvertError. Format walks its pattern once, building and padding one field per
 * specifier.
 */
#include "platform/base/strings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/base/exception.h"
#include "platform/base/float_format.h"

namespace plotvane {
namespace {

// The cast matters where char is signed: the bytes of UTF-8 characters from 0x80 up would be
// negative there and pass as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Parses an integer text into its magnitude and sign. Hexadecimal texts may
// use all `bits`; decimal ones are range-checked by the caller.
bool ParseInteger(std::string_view s, bool& negative, std::uint64_t& magnitude, bool& hex) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Refuses an empty text, a lone sign and a bare prefix such as "$" or "0x".
  if (i >= s.size()) return false;
  const char* first = s.data() + i;
  const char* last = s.data() + s.size();
  auto res = std::from_chars(first, last, magnitude, hex ? 16 : 10);
  // The parse must reach the end of the text, so trailing blanks or letters are refused. A second
  // sign fails too, since from_chars takes none for an unsigned type, and a magnitude beyond 64
  // bits sets ec.
  return res.ec == std::errc() && res.ptr == last;
}

// Fits a parsed number into lo..hi, which both callers pass as the limits of a signed type of the
// given bits. value is written only on success.
bool ParseSigned(std::string_view s, std::int64_t lo, std::int64_t hi, int bits, std::int64_t& value) {
  bool negative = false;
  bool hex = false;
  std::uint64_t m = 0;
  if (!ParseInteger(s, negative, m, hex)) return false;
  if (hex) {
    // All bits of the type may be used: reinterpret as two's complement.
    if (bits < 64 && m > (std::uint64_t{1} << bits) - 1) return false;
    std::int64_t v;
    // With 32 bits, $FFFFFFFF is above hi and becomes 4294967295 - 4294967296 = -1. The 64-bit
    // case is kept apart because a shift by 64 is undefined.
    if (bits == 64) v = static_cast<std::int64_t>(m);
    else v = m > static_cast<std::uint64_t>(hi) ? static_cast<std::int64_t>(m) - (std::int64_t{1} << bits) : static_cast<std::int64_t>(m);
    if (negative) {
      // The lowest value has no positive counterpart in the type, so "-$80000000" is refused as
      // int, while "-$FFFFFFFF" gives 1.
      if (v == lo) return false;
      v = -v;
    }
    value = v;
    return true;
  }
  if (negative) {
    // The negative side reaches one further than hi: for int, 2147483648 is accepted after a minus
    // sign. That value yields lo directly, since a magnitude of 2^63 cannot be negated as a signed
    // 64-bit number.
    if (m > static_cast<std::uint64_t>(hi) + 1) return false;
    value = m == static_cast<std::uint64_t>(hi) + 1 ? lo : -static_cast<std::int64_t>(m);
  } else {
    if (m > static_cast<std::uint64_t>(hi)) return false;
    value = static_cast<std::int64_t>(m);
  }
  return true;
}

[[noreturn]] void InvalidInteger(std::string_view s) {
  throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

std::string_view TrimView(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

[[noreturn]] void InvalidFormat(std::string_view pattern) {
  throw EConvertError("Format '" + std::string(pattern) + "' invalid or incompatible with argument");
}

// Width counts bytes. A text as long as the width or longer is added uncut, and Format's default
// width of -1 adds no blanks.
void Pad(std::string& out, std::string_view text, int width, bool left) {
  const int fill = width - static_cast<int>(text.size());
  if (fill > 0 && !left) out.append(static_cast<std::size_t>(fill), ' ');
  out.append(text);
  if (fill > 0 && left) out.append(static_cast<std::size_t>(fill), ' ');
}

}  // namespace

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AsciiUpper(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = AsciiLower(c);
  return r;
}

// Both sides are compared in upper case, so "_" sorts after the letters, and as unsigned bytes, so
// non-ASCII characters sort after ASCII. When one text begins the other, the shorter comes first.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

std::string IntToStr(std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters, and to_chars adds no terminator.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// The unsigned cast exposes the two's complement bits: -1 yields sixteen F digits whatever digits
// asks for, and 10 with digits 4 yields 000A.
std::string IntToHex(std::int64_t value, int digits) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(value), 16);
  std::string r;
  const int len = static_cast<int>(res.ptr - buf);
  digits = std::clamp(digits, 0, 16);
  if (digits > len) r.append(static_cast<std::size_t>(digits - len), '0');
  for (const char* p = buf; p < res.ptr; ++p) r += AsciiUpper(*p);
  return r;
}

bool TryStrToInt64(std::string_view s, std::int64_t& value) {
  return ParseSigned(s, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 64, value);
}

bool TryStrToInt(std::string_view s, int& value) {
  std::int64_t v = 0;
  if (!ParseSigned(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 32, v)) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view s) {
  int v = 0;
  if (!TryStrToInt(s, v)) InvalidInteger(s);
  return v;
}

std::int64_t StrToInt64(std::string_view s) {
  std::int64_t v = 0;
  if (!TryStrToInt64(s, v)) InvalidInteger(s);
  return v;
}

int StrToIntDef(std::string_view s, int defaultValue) {
  int v = 0;
  return TryStrToInt(s, v) ? v : defaultValue;
}

bool TryStrToFloat(std::string_view s, double& value) {
  std::string_view t = TrimView(s);
  bool negative = false;
  // The sign is taken here because from_chars accepts no plus sign.
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  // Only digits, one point and an exponent: no "inf", "nan" or hex forms.
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.')) return false;
  double v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  // Parsing stops at the first character that does not fit, so "0x10" ends after "0" and is
  // refused, as is "1e400", which is out of range.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
  value = negative ? -v : v;
  return true;
}

double StrToFloat(std::string_view s) {
  double v = 0;
  if (!TryStrToFloat(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return v;
}

std::vector<std::string> SplitString(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  if (separator.empty()) {
    parts.emplace_back(text);
    return parts;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // The rest after the last separator is added even when empty: "a,,b," split at "," gives "a",
  // "", "b" and "".
  parts.emplace_back(text.substr(start));
  return parts;
}

std::string JoinStrings(const std::vector<std::string>& parts, std::string_view separator) {
  std::string r;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) r.append(separator);
    r.append(parts[i]);
  }
  return r;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string r;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(from, start);
    if (at == std::string_view::npos) break;
    r.append(text.substr(start, at - start));
    r.append(to);
    // The search resumes in the source text past the match: "aa" replaced by "b" in "aaa" gives
    // "ba".
    start = at + from.size();
  }
  r.append(text.substr(start));
  return r;
}

// Each pass of the main loop copies one plain character, writes a percent sign or expands one
// specifier. next runs on from argument to argument unless an index sets it: "%1:s %s" takes
// arguments 1 and 2, counted from 0.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  constexpr int kMaxField = 4096;
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t next = 0;  // the argument the next specifier takes
  std::size_t i = 0;
  auto readNumber = [&](int& n) {
    bool any = false;
    n = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
      n = n * 10 + (pattern[i] - '0');
      // Checked at each digit, so n cannot overflow however long the run of digits is.
      if (n > kMaxField) InvalidFormat(pattern);
      any = true;
      ++i;
    }
    return any;
  };
  while (i < pattern.size()) {
    const char c = pattern[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i < pattern.size() && pattern[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    int n = 0;
    int width = -1;
    int precision = -1;
    bool left = false;
    const std::size_t mark = i;
    if (readNumber(n)) {
      if (i < pattern.size() && pattern[i] == ':') {
        next = static_cast<std::size_t>(n);
        ++i;
      } else {
        // No colon follows, so the digits were a width, not an index; go back and read them again.
        i = mark;
      }
    }
    if (i < pattern.size() && pattern[i] == '-') {
      left = true;
      ++i;
    }
    if (readNumber(n)) width = n;
    if (i < pattern.size() && pattern[i] == '.') {
      ++i;
      // A point without digits means precision 0, unlike no point at all, which leaves -1 for the
      // type's default.
      precision = readNumber(n) ? n : 0;
    }
    // Also catches a pattern that ends inside a specifier and an index beyond the arguments.
    if (i >= pattern.size() || next >= args.size()) InvalidFormat(pattern);
    const FormatArg& arg = *(args.begin() + next++);
    const char type = AsciiLower(pattern[i++]);
    std::string field;
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        if (arg.kind() != FormatArg::Kind::Integer && arg.kind() != FormatArg::Kind::Unsigned) InvalidFormat(pattern);
        bool negative = false;
        std::string digits;
        if (type == 'x') {
          digits = IntToHex(arg.AsInteger(), 0);
        } else if (type == 'u' || arg.kind() == FormatArg::Kind::Unsigned) {
          char buf[24];
          auto res = std::to_chars(buf, buf + sizeof buf, arg.AsUnsigned());
          digits.assign(buf, res.ptr);
        } else {
          const std::int64_t v = arg.AsInteger();
          negative = v < 0;
          char buf[24];
          auto res = std::to_chars(buf, buf + sizeof buf, v);
          // The minus sign is skipped in the buffer instead of negating the value, which would
          // overflow for the lowest integer.
          digits.assign(negative ? buf + 1 : buf, res.ptr);
        }
        if (negative) field += '-';
        // Zeros go between sign and digits: -5 with precision 3 gives "-005".
        if (precision > static_cast<int>(digits.size())) field.append(static_cast<std::size_t>(precision) - digits.size(), '0');
        field += digits;
        break;
      }
      case 's': {
        if (arg.kind() != FormatArg::Kind::Text) InvalidFormat(pattern);
        std::string_view t = arg.AsText();
        if (precision >= 0 && static_cast<std::size_t>(precision) < t.size()) t = t.substr(0, static_cast<std::size_t>(precision));
        field = t;
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n': {
        if (arg.kind() == FormatArg::Kind::Text) InvalidFormat(pattern);
        const double v = arg.AsFloat();
        // For e and g the precision is FloatToStrF's third argument and defaults to 15; for f and
        // n it is the fourth and defaults to 2.
        if (type == 'e') field = FloatToStrF(v, ffExponent, precision < 0 ? 15 : precision, 3);
        else if (type == 'g') field = FloatToStrF(v, ffGeneral, precision < 0 ? 15 : precision, 3);
        else field = FloatToStrF(v, type == 'f' ? ffFixed : ffNumber, 15, precision < 0 ? 2 : precision);
        break;
      }
      default:
        InvalidFormat(pattern);
    }
    Pad(out, field, width, left);
  }
  return out;
}

}  // namespace plotvane
