/*
 * Converts colours to text and back, and resolves system colours to plain RGB values. A system
 * colour has 0xFF in its top byte and an index in its low bits, while clNone and clDefault pass
 * through ColorToRGB unchanged.
 */
#include "platform/base/color_text.h"

#include <gtest/gtest.h>

#include "platform/base/exception.h"

namespace plotvane {
namespace {

// Identifiers match in any case. Numbers may be decimal or hexadecimal, and negative ones wrap to
// 32 bits: -16777201 becomes 0xFF00000F, the same as clBtnFace.
TEST(ColorText, StringToColorTakesIdentifiersAndIntegers) {
  const struct {
    const char* text;
    TColor color;
  } cases[] = {
      {"clRed", clRed},       {"CLRED", clRed},           {"clnavy", clNavy},         {"clMoneyGreen", 0xC0DCC0},
      {"clBtnFace", 0xFF00000F}, {"clInfoBk", 0xFF000018}, {"clNone", 0x1FFFFFFF},     {"clDefault", 0x20000000},
      {"255", 0x0000FF},      {"$FF0000", 0xFF0000},       {"0x00FF00", 0x00FF00},     {"-16777201", 0xFF00000F},
      {"$FFFFFFFF", 0xFFFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
  for (const char* bad : {"", "red", "#FF0000", "clRedd", "99999999999"}) {
    EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
  }
  EXPECT_EQ(ColorToString(clRed), "clRed");
  EXPECT_EQ(ColorToString(0x123456), "$00123456");
  EXPECT_EQ(StringToColor(ColorToString(0x123456)), 0x123456u);
}

TEST(ColorText, SystemColorsResolveThroughTheClassicPalette) {
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xC8D0D4u);
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
  EXPECT_EQ(ColorToRGB(clWindowText), 0x000000u);
  EXPECT_EQ(ColorToRGB(clInfoBk), 0xE1FFFFu);
  EXPECT_EQ(ColorToRGB(clBtnShadow), 0x808080u);
  EXPECT_EQ(ColorToRGB(clBtnHighlight), 0xFFFFFFu);
  // An index without a palette entry gives black, not an error.
  EXPECT_EQ(ColorToRGB(clSystemColor | 200), 0u);  // no such index
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
}

}  // namespace
}  // namespace plotvane
