/*
 * Turns doubles into text through patterns, through a short general form and through forms chosen
 * by the caller. The general and pattern forms work on the value's 15 significant digits and not
 * on its exact binary value, which decides how halves round. NaN and the infinities have fixed
 * texts, and patterns are limited in length. The tables compare whole strings, so a stray sign,
 * zero or separator fails a row.
 */
#include "platform/base/float_format.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/exception.h"

namespace plotvane {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
  const char* pattern;
  double value;
  const char* text;
};

// The double nearest to 1.005 lies slightly below it, but its first 15 digits read
// 1.00500000000000, so two decimals give 1.01. Rounding also comes before grouping and before
// optional zeros are dropped: 999.9999 with three optional decimals becomes 1000 and prints as
// "1,000".
TEST(FormatFloat, PatternTable) {
  // Sections serve positive, negative and zero values, and the choice depends on the rounded
  // value: 0.2 under "0;(0);zero" rounds to 0 and prints "zero". An empty negative section falls
  // back to the first one with a minus sign, so "0;;zero" turns -3 into "-3". A negative section
  // of its own prints no sign beyond what it spells out.
  const Case cases[] = {
      // The engine's defaults.
      {"#,##0.###", 0, "0"},
      {"#,##0.###", 1234.5678, "1,234.568"},
      {"#,##0.###", -1234567.5, "-1,234,567.5"},
      {"#,##0.###", 0.5, "0.5"},
      {"#,##0.###", 999.9999, "1,000"},
      {"#,##0.###", 100, "100"},
      {"##0.## %", 10, "10 %"},
      {"##0.## %", 25, "25 %"},
      {"##0.## %", 33.333333, "33.33 %"},
      {"##0.## %", 0, "0 %"},
      // Forced and optional digits.
      {"0.00", 3.14159, "3.14"},
      {"0.00", 3, "3.00"},
      {"000", 7, "007"},
      {"#", 0, ""},
      {"#.##", 0.5, ".5"},
      {"0.0#", 1.5, "1.5"},
      {"0.0#", 1.25, "1.25"},
      {"0.0#", 1.255, "1.26"},
      {"0", 123456, "123456"},
      {"#,##0", 12, "12"},
      {"#,##0", 1234567890, "1,234,567,890"},
      {"0,0", 1234, "1,234"},
      {"0.", 5, "5"},
      {".00", 12.5, "12.50"},
      // Rounding of halves: away from zero, on the value's 15 digits.
      {"0", 0.5, "1"},
      {"0", 1.5, "2"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0.0", 0.25, "0.3"},
      {"0.0", 0.15, "0.2"},
      {"0.00", 1.005, "1.01"},
      {"0.00", 0.125, "0.13"},
      {"0.000", 2.0005, "2.001"},
      {"0", 0.49999999, "0"},
      // Negative values and values rounding to zero.
      {"0.00", -0.001, "0.00"},
      {"#,##0.###", -0.0004, "0"},
      {"0;(0)", -5, "(5)"},
      {"0;(0)", 5, "5"},
      {"0;(0);zero", 0, "zero"},
      {"0;(0);zero", 0.2, "zero"},
      {"0;(0);zero", -0.2, "zero"},
      {"0;(0)", -0.2, "0"},
      {"0;;zero", -3, "-3"},
      {"0.0;-0.0;'nil'", 0, "nil"},
      {";(0)", 5, "5"},
      {"$#,##0", -5, "-$5"},
      // Literals between digits and quoted text.
      {"000-0000", 1234567, "123-4567"},
      {"(000) 000-0000", 5551234567, "(555) 123-4567"},
      {"\"#\"0", 5, "#5"},
      {"'0.0'0", 5, "0.05"},
      {"0 'items'", 3, "3 items"},
      {"0 'it;ems'", 3, "3 it;ems"},
      {"0 \"unclosed", 3, "3 unclosed"},
      {"0.0 % x", 12.34, "12.3 % x"},
      {"abc", 12, "abc"},
      // Exponent forms.
      {"0.00E+00", 1234.5, "1.23E+03"},
      {"0.00E+00", 0.00012345, "1.23E-04"},
      {"0.00E-00", 1234.5, "1.23E03"},
      {"0.00e-0", 0.012, "1.20e-2"},
      {"0.0E+0", 0, "0.0E+0"},
      {"00.0E+0", 1234.5, "12.3E+2"},
      {"0.###E+000", 1e100, "1E+100"},
      {"0.00E+00", -98765, "-9.88E+04"},
      {"0.00E+00", 9.999, "1.00E+01"},
      {".00E+00", 1234.5, ".12E+04"},
      {"0E+0", 1e-300, "1E-300"},
      // Large values: general form from 1E18.
      {"#,##0", 1e17, "100,000,000,000,000,000"},
      {"#,##0", 1e18, "1E18"},
      {"#,##0.###", -2.5e20, "-2.5E20"},
      {"#,##0", 1.7976931348623157e308, "1.79769313486232E308"},
      {"0.00E+00", 1e200, "1.00E+200"},
      // Only 15 digits are meaningful.
      {"0", 123456789012345678.0, "123456789012346000"},
      {"0.####################", 0.1, "0.1"},
      {"0.00000000000000000000", 0.1, "0.10000000000000000000"},
      // Tiny values.
      {"0.###", 1e-300, "0"},
      {"0.###", 4.9e-324, "0"},
      // Empty pattern: general form.
      {"", 1.5, "1.5"},
      {"", 1e15, "1E15"},
  };
  // In exponent rows the placeholders before the point decide how many digits stand there, and the
  // exponent follows: 1234.5 is "12.3E+2" with two of them and ".12E+04" with none. Rounding can
  // raise the exponent too, as 9.999 becomes "1.00E+01".
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << "pattern \"" << c.pattern << "\" value " << c.value;
  }
}

TEST(FormatFloat, NotFiniteValuesHaveFixedTexts) {
  // The pattern has no say for these values, not even with a section for negative numbers.
  for (const char* pattern : {"#,##0.###", "0.00E+00", "", "0;(0);z"}) {
    EXPECT_EQ(FormatFloat(pattern, std::nan("")), "NAN") << pattern;
    EXPECT_EQ(FormatFloat(pattern, kInf), "INF") << pattern;
    EXPECT_EQ(FormatFloat(pattern, -kInf), "-INF") << pattern;
  }
}

TEST(FormatFloat, HostilePatternsStayBounded) {
  // Thousands of sections: only three count.
  std::string many;
  // Each turn adds two characters, so the length test ends the loop after 2000 sections.
  for (int i = 0; i < 5000 && many.size() < 4000; ++i) many += "0;";
  EXPECT_EQ(FormatFloat(many, 5), "5");
  // The second section is a bare "0", which supplies no minus sign, so -5 prints as "5".
  EXPECT_EQ(FormatFloat(many, -5), "5");
  // Thousands of placeholders give as many digits, never more.
  const std::string zeros(4000, '0');
  EXPECT_EQ(FormatFloat(zeros, 1).size(), 4000u);
  const std::string decimals = "0." + std::string(4000, '0');
  const std::string text = FormatFloat(decimals, 1.0 / 3);
  EXPECT_EQ(text.size(), 4002u);
  // The 17 characters are "0." and fifteen threes. The places after them are forced by the pattern
  // and filled with zeros, since no further digits are known.
  EXPECT_EQ(text.substr(0, 17), "0.333333333333333");
  EXPECT_EQ(text.back(), '0');
  const std::string hashes = "#." + std::string(4000, '#');
  // Optional places print nothing once the 15 digits are used up, and the "#" before the point
  // drops the leading zero as well.
  EXPECT_EQ(FormatFloat(hashes, 1.0 / 3), ".333333333333333");
  // Only quotes, lone separators, exponent markers without digits.
  EXPECT_EQ(FormatFloat("'", 5), "");
  EXPECT_EQ(FormatFloat("\"\"", 5), "");
  // An empty first section gives the general form, while a lone comma below has no placeholder and
  // prints nothing.
  EXPECT_EQ(FormatFloat(";", 5), "5");
  EXPECT_EQ(FormatFloat(";;", 0), "0");
  EXPECT_EQ(FormatFloat(",", 1234), "");
  // Without digits before the point, 1234 counts as 0.1234E+4, so the exponent shown is 4.
  EXPECT_EQ(FormatFloat("E+", 1234), "E+4");
  // Only the first marker becomes an exponent; the rest of the pattern comes out as it stands.
  EXPECT_EQ(FormatFloat("E+E+0.0", 1234), "E+4E+0.0");
  // Too long: a clear error.
  EXPECT_THROW(FormatFloat(std::string(MaxFormatPatternLength + 1, '#'), 1), EConvertError);
  // The limit itself is still allowed, and one character more is refused.
  EXPECT_NO_THROW(FormatFloat(std::string(MaxFormatPatternLength, '#'), 1));
}

TEST(FloatToStr, GeneralFormWith15Digits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1.5, "-1.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012345, "123456789012345"},
      {999999999999999, "999999999999999"},
      {1e15, "1E15"},
      {1234567890123456789.0, "1.23456789012346E18"},
      {0.0001, "0.0001"},
      {0.00001, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {-2.5e-300, "-2.5E-300"},
      {1e308, "1E308"},
      {100, "100"},
      {0.5, "0.5"},
      {9.9999999999999999, "10"},
  };
  // Plain notation ends where 15 digits no longer hold the whole part: 999999999999999 is written
  // out and 1e15 becomes "1E15". On the small side 0.0001 is the last plain value listed. Fifteen
  // digits also hide binary noise, so 0.1 + 0.2 prints "0.3", and negative zero loses its sign.
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
  EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
  EXPECT_EQ(FloatToStr(-kInf), "-INF");
}

TEST(FloatToStrF, FormsAndLimits) {
  EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 15, 2), "1234.57");
  EXPECT_EQ(FloatToStrF(1234.5678, ffNumber, 15, 2), "1,234.57");
  EXPECT_EQ(FloatToStrF(-0.001, ffFixed, 15, 2), "0.00");
  EXPECT_EQ(FloatToStrF(0.5, ffFixed, 15, 0), "1");
  // In this form the precision counts all digits of the number and the last argument the least
  // digits of the exponent: 4 and 2 give "1.235E+03".
  EXPECT_EQ(FloatToStrF(1234.5678, ffExponent, 4, 2), "1.235E+03");
  EXPECT_EQ(FloatToStrF(0, ffExponent, 3, 0), "0.00E+0");
  // The whole part of 1e20 needs more than the 15 digits allowed, so the fixed form gives way to
  // an exponent and ignores the two decimals.
  EXPECT_EQ(FloatToStrF(1e20, ffFixed, 15, 2), "1.00000000000000E+20");
  EXPECT_EQ(FloatToStrF(1.0 / 3, ffGeneral, 4, 0), "0.3333");
  // Five digits before the point don't fit a precision of 3, which brings in the exponent.
  EXPECT_EQ(FloatToStrF(12345, ffGeneral, 3, 0), "1.23E4");
  // Out-of-range precision and digits are kept within bounds.
  EXPECT_EQ(FloatToStrF(1.0 / 3, ffFixed, 1000, 1000).size(), 20u);
  // A negative precision acts as one digit, and 2.5 then rounds away from zero to 3.
  EXPECT_EQ(FloatToStrF(2.5, ffGeneral, -5, 0), "3");
}

}  // namespace
}  // namespace plotvane
