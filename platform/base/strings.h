#pragma once
// Text helpers of the class library on UTF-8 std::string. Case operations
// touch only the ASCII letters, as the class library's plain (non-locale)
// ones do; bytes of other characters pass through unchanged.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace plotvane {

// Blanks and control characters (bytes up to 0x20) removed at either end.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// ASCII case-insensitive comparison: < 0, 0 or > 0.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal with at least `digits` digits (0..16); negative
// values show their two's complement bits.
std::string IntToHex(std::int64_t value, int digits);

// Integer text: optional leading blanks, an optional sign, then decimal
// digits or a hexadecimal number after "$" or "0x". Decimal values must fit
// the type; hexadecimal ones may use all of its bits (0xFFFFFFFF is -1 as
// int). Anything else raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(std::string_view s);
std::int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int defaultValue);
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, std::int64_t& value);

// Decimal text with "." as separator and an optional exponent, blanks allowed
// around it; independent of the C locale. Not finite results are refused.
// StrToFloat raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(std::string_view s);
bool TryStrToFloat(std::string_view s, double& value);

// Pieces of text between separators; an empty separator gives the text as
// one piece, an empty text one empty piece.
std::vector<std::string> SplitString(std::string_view text, std::string_view separator);
std::string JoinStrings(const std::vector<std::string>& parts, std::string_view separator);
// Every occurrence of `from` replaced by `to`, left to right, never
// rescanning replaced text; an empty `from` gives the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// One argument of Format: an integer, a floating-point number or a text.
class FormatArg {
 public:
  enum class Kind { Integer, Unsigned, Float, Text };

  template <std::signed_integral T>
  FormatArg(T v) : kind_(Kind::Integer), int_(static_cast<std::int64_t>(v)) {}
  template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>)
  FormatArg(T v) : kind_(Kind::Unsigned), uint_(static_cast<std::uint64_t>(v)) {}
  template <std::floating_point T>
  FormatArg(T v) : kind_(Kind::Float), float_(static_cast<double>(v)) {}
  FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
  FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
  FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}

  Kind kind() const { return kind_; }
  std::int64_t AsInteger() const { return kind_ == Kind::Unsigned ? static_cast<std::int64_t>(uint_) : int_; }
  std::uint64_t AsUnsigned() const { return kind_ == Kind::Integer ? static_cast<std::uint64_t>(int_) : uint_; }
  double AsFloat() const {
    return kind_ == Kind::Float ? float_ : kind_ == Kind::Integer ? static_cast<double>(int_) : static_cast<double>(uint_);
  }
  std::string_view AsText() const { return text_; }

 private:
  Kind kind_;
  std::int64_t int_ = 0;
  std::uint64_t uint_ = 0;
  double float_ = 0;
  std::string_view text_;
};

// The class library's Format: "%" [index ":"] ["-"] [width] ["." precision]
// type, with types d (integer; precision = least digits), u, x (upper-case
// hexadecimal), s (text; precision = most characters), e, f, g, n (numbers
// through FloatToStrF: exponent, fixed, general, fixed with thousands
// separators) and "%%" for a percent sign. Width and precision are at most
// 4096. A missing argument or one of the wrong kind raises EConvertError
// "Format '<pattern>' invalid or incompatible with argument".
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace plotvane
