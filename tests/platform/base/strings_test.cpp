/*
 * Pins down the text helpers: trimming and case, number parsing and printing, splitting and
 * replacing, and a printf-like Format with typed arguments. The Try functions report bad text by
 * returning false, whereas StrToInt, StrToFloat and Format throw EConvertError. Most checks are
 * tables or single calls that share no state, so their order does not matter.
 */
#include "platform/base/strings.h"

#include <limits>

#include <gtest/gtest.h>

#include "platform/base/exception.h"

namespace plotvane {
namespace {

TEST(Strings, TrimAndCase) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(Trim(""), "");
  // Case mapping covers ASCII letters and leaves the bytes of é as they are.
  EXPECT_EQ(UpperCase("abc-é"), "ABC-é");
  EXPECT_EQ(LowerCase("ABC"), "abc");
  EXPECT_TRUE(SameText("clRed", "CLRED"));
  EXPECT_FALSE(SameText("clRed", "clRe"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
}

TEST(Strings, IntegerTexts) {
  // Hex is read as a 32-bit pattern, so "$FFFFFFFF" gives -1 and "$100000000" is too wide, while
  // decimal text must fit a signed int. Leading blanks pass; a trailing one, as in "42 ", fails.
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"0", true, 0}, {"-12", true, -12}, {"+7", true, 7}, {"  42", true, 42}, {"$FF", true, 255},
      {"0x1f", true, 31}, {"-$10", true, -16}, {"$FFFFFFFF", true, -1}, {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()}, {"2147483648", false, 0}, {"$100000000", false, 0},
      {"", false, 0}, {"42 ", false, 0}, {"4x", false, 0}, {"-", false, 0}, {"$", false, 0}, {"1e3", false, 0},
  };
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(StrToIntDef("x", 9), 9);
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
  }
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  // The digit count is a minimum: -1 is written as its 64-bit pattern, 16 digits although 2 were
  // asked for.
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFFFFFFFFFF");
}

TEST(Strings, FloatTexts) {
  double v = 0;
  // Blanks are accepted on both sides here, unlike in the integer texts.
  EXPECT_TRUE(TryStrToFloat(" 1.5 ", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_TRUE(TryStrToFloat("-2e3", v));
  EXPECT_EQ(v, -2000);
  EXPECT_TRUE(TryStrToFloat(".5", v));
  EXPECT_EQ(v, 0.5);
  for (const char* bad : {"", "1,5", "inf", "nan", "1e999", "0x10", "--1", "1.5x"}) {
    EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
  }
  EXPECT_THROW(StrToFloat("abc"), EConvertError);
}

TEST(Strings, SplitJoinReplace) {
  const auto parts = SplitString("a|-P-|b|-P-||-P-|", "|-P-|");
  // Three separators make four parts, the last one empty because the text ends in a separator.
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[1], "b");
  EXPECT_EQ(parts[3], "");
  EXPECT_EQ(JoinStrings(parts, ","), "a,b,,");
  // Empty text still gives one part, and an empty separator leaves the text whole.
  EXPECT_EQ(SplitString("", ",").size(), 1u);
  EXPECT_EQ(SplitString("abc", "").size(), 1u);
  // Inserted text is not searched again, or replacing "a" by "aa" would not end.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(Format, Specifiers) {
  EXPECT_EQ(Format("3D effect percent must be between %d and %d", {1, 100}), "3D effect percent must be between 1 and 100");
  EXPECT_EQ(Format("%s of %s", {"25 %", std::string("400")}), "25 % of 400");
  EXPECT_EQ(Format("No valid DataSource: %s", {"Series1"}), "No valid DataSource: Series1");
  EXPECT_EQ(Format("[%5d|%-5d|%.3d]", {42, 42, 7}), "[   42|42   |007]");
  EXPECT_EQ(Format("%x %u %%", {255, 7u}), "FF 7 %");
  // The number before the colon picks the argument by zero-based index.
  EXPECT_EQ(Format("%1:s %0:s", {"a", "b"}), "b a");
  EXPECT_EQ(Format("%.2s", {"abcdef"}), "ab");
  EXPECT_EQ(Format("%.2f|%n|%g", {3.14159, 1234567.0, 0.5}), "3.14|1,234,567.00|0.5");
  EXPECT_EQ(Format("%d", {-5}), "-5");
  // The one argument is text, so "%d" meets the wrong type and the second "%s" has no argument;
  // the others are malformed or too wide.
  for (const char* bad : {"%d", "%s %s", "%q", "%", "%99999d"}) {
    EXPECT_THROW(Format(bad, {"text"}), EConvertError) << bad;
  }
}

}  // namespace
}  // namespace plotvane
