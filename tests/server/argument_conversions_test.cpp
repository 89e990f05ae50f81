// The conversions of member arguments and the font and pen steps.

#include "server/component/argument_conversions.h"

#include <array>
#include <climits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "canvas/chart_pen.h"
#include "canvas/dez_font.h"

namespace plotvane::test {
namespace {

// The values around each end tell saturation from cutting to the low byte: -1 must give 0, where
// the low byte would be 255, and 256 must give 255, where the low byte would be 0.
TEST(ArgumentConversions, ClampByteSaturatesAtBothEnds) {
  const struct {
    std::int32_t in;
    std::uint8_t out;
  } cases[] = {{INT32_MIN, 0}, {-5, 0}, {-1, 0}, {0, 0}, {1, 1}, {200, 200},
               {255, 255},    {256, 255}, {1000, 255}, {INT32_MAX, 255}};
  for (const auto& c : cases) EXPECT_EQ(ClampByte(c.in), c.out) << c.in;
}

// The text runs red, green, blue while a TColor holds red in its lowest byte, so the pairs come
// out reversed: "#123456" splits into 12, 34, 56 and gives 0x563412. A short text is cut into
// pairs from the left and a lone last digit is a value of its own: "12345" gives 12, 34, 5 and so
// 0x053412.
TEST(ArgumentConversions, ParseColorReadsRedFirstAndFallsBackToNavy) {
  const struct {
    std::string text;
    TColor color;
  } cases[] = {
      // Whole texts, either case, with and without "#".
      {"000080", 0x800000},
      {"FFFFFF", 0xFFFFFF},
      {"FF0000", 0x0000FF},
      {"#FF0000", 0x0000FF},
      {"#ff0000", 0x0000FF},
      {"00fF00", 0x00FF00},
      {"abcdef", 0xEFCDAB},
      {"#123456", 0x563412},
      // Short texts keep the pieces they have; empty is black, not navy.
      {"12345", 0x053412},
      {"ABC", 0x000CAB},
      {"#1", 0x000001},
      {"", clBlack},
      {"#", clBlack},
      // Long texts: only the first six characters count.
      {"123456789", 0x563412},
      {"FF0000ZZ", 0x0000FF},
      {"FF0000 ", 0x0000FF},
      // Malformed: anything but a hexadecimal digit among the six.
      {"GG0000", clNavy},
      {"FF 000", clNavy},
      {" FF0000", clNavy},
      {"##FF0000", clNavy},
      {"+12345", clNavy},
      {"-1", clNavy},
      {"0x1234", clNavy},
      {"$12345", clNavy},
      {"\xC3\xA9" "12345", clNavy},
      {std::string("12\0" "456", 6), clNavy},
      {"red", clNavy},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColor(c.text), c.color) << '"' << c.text << '"';
  // A text of 1,048,576 digits gives plain white, so the length neither overflows the value nor
  // counts as malformed.
  EXPECT_EQ(ParseColor(std::string(1 << 20, 'f')), 0xFFFFFFu);
}

TEST(ArgumentConversions, RandomHexColorUsesEverySixteenDigitsAtEveryPosition) {
  RandomGenerator generator(42);
  std::array<std::set<char>, 6> seen;
  // With even odds for the 16 digits, 2000 draws miss a given digit at a given place with a chance
  // of (15/16)^2000, about 1 in 10^56. The fixed seed also makes each run repeat the last.
  for (int i = 0; i < 2000; ++i) {
    const std::string color = RandomHexColor(generator);
    // The loop below indexes six characters, so a wrong length has to end the test here.
    ASSERT_EQ(color.size(), 6u);
    for (std::size_t p = 0; p < 6; ++p) {
      ASSERT_NE(std::string_view("0123456789ABCDEF").find(color[p]), std::string_view::npos) << color;
      seen[p].insert(color[p]);
    }
  }
  for (const auto& digits : seen) EXPECT_EQ(digits.size(), 16u);
}

TEST(ArgumentConversions, RandomHexColorDrawsOnlyFromTheGivenGenerator) {
  // No reseeding behind the caller's back: one seed, one sequence.
  RandomGenerator a(7), b(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomHexColor(a), RandomHexColor(b));
}

TEST(ArgumentConversions, GeneratorsMadeAtOnceOnSeveralThreadsDiffer) {
  constexpr int kThreads = 8;
  // Sized before any thread starts: each thread appends only to its own element, so no lock is
  // needed as long as the vector itself does not grow.
  std::vector<std::string> sequences(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&sequences, t] {
      RandomGenerator generator = NewObjectRandomGenerator();
      for (int i = 0; i < 4; ++i) sequences[t] += RandomHexColor(generator);
    });
  }
  // The strings may be read, and the vector grown, only once all threads have ended; destroying a
  // thread that was not joined would also terminate the program.
  for (auto& thread : threads) thread.join();
  // Two made one after the other on one thread differ too.
  RandomGenerator first = NewObjectRandomGenerator(), second = NewObjectRandomGenerator();
  std::string a, b;
  for (int i = 0; i < 4; ++i) a += RandomHexColor(first), b += RandomHexColor(second);
  sequences.push_back(a);
  sequences.push_back(b);

  // The set merges equal strings, so the sizes agree only if all ten sequences (eight from
  // threads, two from here) differ.
  const std::set<std::string> distinct(sequences.begin(), sequences.end());
  EXPECT_EQ(distinct.size(), sequences.size());
  // Sequences such as all "0" and all "1" would pass as distinct; this rules them out. Four
  // colours of six digits make the 24 characters.
  for (const auto& s : sequences) EXPECT_NE(s, std::string(24, s[0])) << "one character repeated";
}

TEST(ArgumentConversions, FontChecksPassEveryNameAndSize) {
  // The font takes every name and size, so neither fallback is reached.
  for (const std::string name : {"Arial", "", "Times New Roman", "\xE5\xAE\x8B\xE4\xBD\x93", "no such face"})
    EXPECT_EQ(CheckFontName(name), name);
  const std::string huge(1 << 20, 'x');
  EXPECT_EQ(CheckFontName(huge), huge);
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int size = 0; size <= 255; ++size) EXPECT_EQ(CheckFontSize(static_cast<std::uint8_t>(size)), size);
}

// The code is a number, not a set of bits: 3 is underline alone, not bold with italic. Codes
// outside 1 to 4 give no style.
TEST(ArgumentConversions, FontStyleCodeSelectsOneStyle) {
  const struct {
    std::uint8_t code;
    TFontStyles style;
  } cases[] = {{0, {}},           {1, {fsBold}}, {2, {fsItalic}}, {3, {fsUnderline}},
               {4, {fsStrikeOut}}, {5, {}},       {255, {}}};
  for (const auto& c : cases) EXPECT_TRUE(FontStyleFromCode(c.code) == c.style) << int(c.code);
}

TEST(ArgumentConversions, SeriesKindsOutsideOneToSevenAreBar) {
  for (int kind = 0; kind <= 255; ++kind) {
    const int expected = kind >= 1 && kind <= 7 ? kind : 1;
    EXPECT_EQ(NormalizeSeriesType(static_cast<std::uint8_t>(kind)), expected) << kind;
  }
}

// An argument above the maximum takes the default instead of the nearest code: with a maximum of 4
// and a default of 2, 5 gives 2, not 4.
TEST(ArgumentConversions, CodesOutOfRangeTakeTheMembersDefault) {
  const struct {
    std::int32_t argument;
    std::uint8_t code;
  } cases[] = {{INT32_MIN, 2}, {-5, 2}, {0, 2}, {1, 1}, {3, 3}, {4, 4}, {5, 2}, {255, 2}, {256, 2}, {INT32_MAX, 2}};
  for (const auto& c : cases) EXPECT_EQ(CodeFromArgument(c.argument, 4, 2), c.code) << c.argument;
  // 1000 saturates to 255, which the maximum of 255 admits, so neither the default 3 nor the low
  // byte 232 comes back.
  EXPECT_EQ(CodeFromArgument(1000, 255, 3), 255);

  enum Direction { Up, Down, Left, Right };
  constexpr std::array<Direction, 4> table = {Up, Down, Left, Right};
  // Codes count from 1 and so does the default: code 1 is the first entry, and 9 with a default of
  // 3 gives the third, Left.
  EXPECT_EQ(ValueFromCode<Direction>(1, table, 2), Up);
  EXPECT_EQ(ValueFromCode<Direction>(4, table, 2), Right);
  EXPECT_EQ(ValueFromCode<Direction>(-1, table, 2), Down);
  EXPECT_EQ(ValueFromCode<Direction>(9, table, 3), Left);
}

// Size and style are cut to their low byte, not clamped: 300 is 256 + 44 and gives size 44, -1
// gives 255, and style 257 gives 1, bold.
TEST(ArgumentConversions, FontStepSetsSizeNameStyleAndColour) {
  const struct {
    std::int32_t size;
    std::string name;
    std::int32_t style;
    std::string color;
    int expectSize;
    std::string expectName;
    TFontStyles expectStyle;
    TColor expectColor;
  } cases[] = {
      {10, "Courier New", 1, "#FF0000", 10, "Courier New", {fsBold}, 0x0000FF},
      {256, "Arial", 2, "00ff00", 0, "Arial", {fsItalic}, 0x00FF00},  // low byte of the size
      {300, "Verdana", 257, "000080", 44, "Verdana", {fsBold}, 0x800000},
      {-1, "Tahoma", 0, "GG0000", 255, "Tahoma", {}, clNavy},
      {12, "", 4, "", 12, "Start Face", {fsStrikeOut}, clBlack},  // an empty name keeps the font's
  };
  for (const auto& c : cases) {
    TDezFont font;
    font.SetName("Start Face");
    // Two styles are set beforehand so that the checks show the step replacing the style, not
    // adding to it; code 0 has to clear both.
    font.SetStyle({fsItalic, fsUnderline});
    ApplyFontSettings(font, c.size, c.name, c.style, c.color);
    EXPECT_EQ(font.Size(), c.expectSize) << c.size;
    EXPECT_EQ(font.Name(), c.expectName);
    EXPECT_TRUE(font.Style() == c.expectStyle) << c.style;
    EXPECT_EQ(font.Color(), c.expectColor) << c.color;
  }
}

TEST(ArgumentConversions, FontStepNotifiesTheFontsOwner) {
  // Declared before the font, whose callback holds a reference to it, so that it outlives the
  // font.
  int changes = 0;
  TDezFont font([&changes](TObject*) { ++changes; });
  ApplyFontSettings(font, 20, "Courier New", 1, "FF0000");
  // The number of notifications is left open; only their absence fails.
  EXPECT_GT(changes, 0);
}

// One pen goes through the first four calls on purpose, since what is tested is the visibility
// carried from one call to the next.
TEST(ArgumentConversions, PenStepClampsWidthAndNeverShowsAHiddenPen) {
  TChartPen pen;
  ApplyPenSettings(pen, 3, "00FF00");
  EXPECT_TRUE(pen.Visible());
  EXPECT_EQ(pen.Color(), 0x00FF00u);
  EXPECT_EQ(pen.Width(), 3);

  ApplyPenSettings(pen, INT32_MAX, "#0000ff");
  EXPECT_TRUE(pen.Visible());
  EXPECT_EQ(pen.Width(), 255);
  EXPECT_EQ(pen.Color(), 0xFF0000u);

  // The -5 tells clamping from cutting to the low byte, which would give 251; INT32_MAX gives 255
  // either way. The colour is still set on a pen that becomes hidden.
  ApplyPenSettings(pen, -5, "no colour");
  EXPECT_FALSE(pen.Visible());
  EXPECT_EQ(pen.Width(), 0);
  EXPECT_EQ(pen.Color(), clNavy);

  // A later width above 0 leaves the pen hidden.
  ApplyPenSettings(pen, 2, "");
  EXPECT_FALSE(pen.Visible());
  EXPECT_EQ(pen.Width(), 2);
  EXPECT_EQ(pen.Color(), clBlack);

  // A fresh pen, visible at first, is needed to show that width 0 itself hides it; the one above
  // is hidden already.
  TChartPen other;
  ApplyPenSettings(other, 0, "FFFFFF");
  EXPECT_FALSE(other.Visible());
  EXPECT_EQ(other.Width(), 0);
}

}  // namespace
}  // namespace plotvane::test
