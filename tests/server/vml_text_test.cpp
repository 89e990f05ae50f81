// The text pieces of VML elements: colours, weights, dash styles, opacity,
// font styles, markup escaping, font family names, and numbers that stay
// "." under a comma-decimal locale.

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>

#include "server/vml/vml_text.h"

namespace plotvane {
namespace {

TEST(VmlText, ColoursAreNamedOrWrittenInHex) {
  const struct {
    TColor Color;
    const char* Text;
  } cases[] = {
      {0x000000, "black"}, {0x000080, "maroon"},  {0x0000FF, "red"},    {0x008000, "green"},
      {0x008080, "olive"}, {0x00FF00, "lime"},    {0x00FFFF, "yellow"}, {0xFFFFFF, "white"},
      {0x800000, "navy"},  {0x800080, "purple"},  {0x808000, "teal"},   {0x808080, "gray"},
      {0xC0C0C0, "silver"}, {0xFF0000, "blue"},   {0xFF00FF, "fuchsia"},
      // No name for 0xFFFF00: red 00, green FF, blue FF.
      {0xFFFF00, "#00FFFF"}, {0x0B2E5A, "#5A2E0B"}, {0x010203, "#030201"},
      // A system colour is resolved first (button face).
      {0xFF00000F, "#D4D0C8"},
  };
  for (const auto& c : cases) EXPECT_EQ(VmlColorText(c.Color), c.Text) << std::hex << c.Color;
  EXPECT_EQ(VmlQuotedColor(clRed), "\"red\"");
}

TEST(VmlText, WeightsDashesAndFontStyles) {
  EXPECT_EQ(VmlWeightAttr("strokeweight", 1), "");
  EXPECT_EQ(VmlWeightAttr("strokeweight", 2), " strokeweight=\"2\" ");
  EXPECT_EQ(VmlWeightAttr("weight", 3), " weight=\"3\" ");
  EXPECT_EQ(VmlDashStyle(psDash, false), "dash");
  EXPECT_EQ(VmlDashStyle(psDot, false), "dot");
  EXPECT_EQ(VmlDashStyle(psDashDot, false), "dashdot");
  EXPECT_EQ(VmlDashStyle(psDashDotDot, false), "longdashdotdot");
  EXPECT_EQ(VmlDashStyle(psInsideFrame, false), "");
  EXPECT_EQ(VmlDashStyle(psSolid, true), "dot");
  EXPECT_EQ(VmlFontStyles({}), "");
  EXPECT_EQ(VmlFontStyles({fsStrikeOut, fsBold, fsUnderline, fsItalic}),
            " font-weight:bold; font-style:italic; text-decoration:underline; text-decoration:line-through;");
  EXPECT_EQ(VmlGradientAngle(gdTopBottom), 180);
  EXPECT_EQ(VmlGradientAngle(gdBottomTop), 0);
  EXPECT_EQ(VmlGradientAngle(gdLeftRight), 270);
  EXPECT_EQ(VmlGradientAngle(gdRightLeft), 90);
  EXPECT_EQ(VmlGradientAngle(gdFromCenter), 0);
  EXPECT_EQ(VmlGradientAngle(gdFromTopLeft), 315);
  EXPECT_EQ(VmlGradientAngle(gdFromBottomLeft), 225);
  EXPECT_EQ(VmlGradientAngle(gdDiagonalDown), 225);
}

TEST(VmlText, OpacityIsTheShortestDecimal) {
  EXPECT_EQ(VmlOpacityValue(30), "0.7");
  EXPECT_EQ(VmlOpacityValue(100), "0");
  EXPECT_EQ(VmlOpacityValue(1), "0.99");
  EXPECT_EQ(VmlOpacityValue(67), "0.33");
  EXPECT_EQ(VmlOpacityValue(0), "1");
  EXPECT_EQ(VmlOpacityValue(127), "0");
}

TEST(VmlText, MarkupCharactersAreEscaped) {
  EXPECT_EQ(EscapeMarkup("a & b < c > d \"e\" 'f'"), "a &amp; b &lt; c &gt; d &quot;e&quot; &#39;f&#39;");
  EXPECT_EQ(EscapeMarkup("统计 plain"), "统计 plain");
  EXPECT_EQ(EscapeMarkup(""), "");
}

// XML 1.0 holds no C0 control but tab, line feed and carriage return, and
// neither U+FFFE nor U+FFFF: those are dropped; a malformed byte becomes
// U+FFFD.
TEST(VmlText, CharactersXmlCannotHoldAreDropped) {
  for (int c = 0; c < 0x20; ++c) {
    const std::string in = std::string("a") + static_cast<char>(c) + "b";
    const bool kept = c == '\t' || c == '\n' || c == '\r';
    EXPECT_EQ(EscapeMarkup(in), kept ? in : "ab") << "control " << c;
  }
  EXPECT_EQ(EscapeMarkup("a\xEF\xBF\xBE\xEF\xBF\xBF" "b"), "ab");           // U+FFFE, U+FFFF
  EXPECT_EQ(EscapeMarkup("\xEF\xBF\xBD\xEF\xBF\xBC\x7F"), "\xEF\xBF\xBD\xEF\xBF\xBC\x7F");  // U+FFFD, U+FFFC, DEL stay
  EXPECT_EQ(EscapeMarkup("\xF0\x9F\x93\x88<"), "\xF0\x9F\x93\x88&lt;");           // beyond the basic plane
  // A lone continuation byte, a cut sequence, an encoded surrogate.
  EXPECT_EQ(EscapeMarkup("a\x80" "b\xE7\xBB"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(EscapeMarkup("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  // A font name goes through the same filter.
  EXPECT_EQ(VmlFontFamily("Ari\x01" "al\xEF\xBF\xBF"), "Arial");
}

TEST(VmlText, FontFamiliesKeepOnlyNameCharacters) {
  EXPECT_EQ(VmlFontFamily("Arial"), "Arial");
  EXPECT_EQ(VmlFontFamily("Times New Roman"), "Times New Roman");
  EXPECT_EQ(VmlFontFamily("宋体"), "宋体");
  EXPECT_EQ(VmlFontFamily("Liberation_Sans-Bold 2.1, serif"), "Liberation_Sans-Bold 2.1, serif");
  // Nothing that ends the declaration, opens a value or leaves the attribute.
  EXPECT_EQ(VmlFontFamily("Arial; background:url(javascript:alert(1))"), "Arial backgroundurljavascriptalert1");
  EXPECT_EQ(VmlFontFamily("x\" onmouseover='y' <b>&{}\\/*"), "x onmouseovery b");
}

TEST(VmlText, NumbersUseAPointUnderACommaLocale) {
  locale_t comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
    comma = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (comma) break;
  }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed (Debian package locales-all gives them)";
  const locale_t previous = uselocale(comma);
  ASSERT_STREQ(localeconv()->decimal_point, ",");
  EXPECT_EQ(VmlOpacityValue(30), "0.7");
  EXPECT_EQ(VmlOpacityValue(75), "0.25");
  EXPECT_EQ(VmlNumber(-1234567), "-1234567");
  EXPECT_EQ(VmlPoint(1234, -5), "1234,-5");
  uselocale(previous);
  freelocale(comma);
}

}  // namespace
}  // namespace plotvane
