/*
 * Checks conversion between UTF-8 and UTF-16 and the repair of malformed text, where each rejected
 * byte in the table becomes its own U+FFFD (EF BF BD).
 */
#include "platform/base/utf8.h"

#include <gtest/gtest.h>

namespace plotvane {
namespace {

TEST(Utf8, RoundTripsThroughUtf16) {
  const std::string text = "Axis 统计图表 °C 😀";
  EXPECT_TRUE(IsValidUtf8(text));
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide.size(), 15u);  // the emoji is a surrogate pair
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  // Code points are counted here, so the emoji counts once: 14 against 15 UTF-16 units.
  EXPECT_EQ(Utf8Length(text), 14u);
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                     // stray byte
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},               // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
      {"\xE4\xB8", "\xEF\xBF\xBD\xEF\xBF\xBD"},               // cut short
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(IsValidUtf8(c.in));
    EXPECT_EQ(SanitizeUtf8(c.in), c.out);
  }
  // A high surrogate with no low one after it is replaced, and the "x" behind it survives.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  std::string out;
  // This is one past the last code point, U+10FFFF.
  AppendUtf8(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace plotvane
