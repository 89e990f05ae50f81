// The text-out list: building entries, splitting, reading back with bad
// entries skipped, and drawing over a picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/exception.h"
#include "platform/base/strings.h"
#include "platform/gdi/bitmap.h"
#include "server/output/text_overlay.h"

namespace plotvane::test {
namespace {

// Covers the text-out list from its building to the drawn picture. Entries are made of fields
// joined by F and collected into one string joined by E; that string is then split and parsed
// back, or drawn straight onto a bitmap. The first tests compare strings and parsed items, and the
// later ones count pixels of a given colour. Drawing takes its name, size, style and colour
// conversions from kConversions, a table of small local functions.
const std::string F(TextOutFieldSeparator);
const std::string E(TextOutEntrySeparator);

// SplitText adds to the list it is given and does not clear it, hence the "before" element in
// front. A text with n separators gives n + 1 pieces, so "a|b|" ends in an empty piece and ""
// gives one empty piece. An empty separator leaves the text whole.
TEST(TextOutList, SplitTextKeepsEveryPiece) {
  const struct {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a|b|", "|", {"a", "b", ""}}, {"whole", "|-Plotvane-|", {"whole"}}, {"", "|", {""}},
      {"|-Plotvane-||-Plotvane-|x", "|-Plotvane-|", {"", "", "x"}},        {"ab", "", {"ab"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> list = {"before"};
    SplitText(c.text, c.separator, list);
    std::vector<std::string> expected = {"before"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(list, expected) << c.text;
  }
}

TEST(TextOutList, EntriesAreJoinedFieldsAndGrowTheList) {
  // An entry has eight fields. An empty background is written as the word "Transparence", so the
  // last field is not left blank.
  EXPECT_EQ(TextOutEntry(5, 7, "Hi", 12, "Arial", 1, "FF0000", ""),
            "5" + F + "7" + F + "Hi" + F + "12" + F + "Arial" + F + "1" + F + "FF0000" + F + "Transparence");
  // Empty text, font name and colour still take their places as empty fields, which keeps the
  // count at eight for the parser.
  EXPECT_EQ(TextOutEntry(-1, 0, "", 0, "", 0, "", "FFFFFF"),
            "-1" + F + "0" + F + F + "0" + F + F + "0" + F + F + "FFFFFF");
  std::string list;
  AppendTextOutEntry(list, "one");
  EXPECT_EQ(list, "one");
  AppendTextOutEntry(list, "two");
  EXPECT_EQ(list, "one" + E + "two");
}

// A wrong field count, a position outside the picture or an empty text drops that entry alone. A
// position that is not a number stops the parse, so the valid entry at 8,8 is lost as well.
TEST(TextOutList, BadEntriesAreSkippedAndABadNumberEndsTheList) {
  auto entry = [](int x, int y, const std::string& text) { return TextOutEntry(x, y, text, 10, "Arial", 0, "000000", ""); };
  std::string list;
  for (const std::string& e : {
           entry(0, 0, "first"),
           std::string("1") + F + "2" + F + "seven fields" + F + "10" + F + "Arial" + F + "0" + F + "000000",
           entry(319, 239, "corner"),       // the last pixel: kept
           entry(320, 0, "too far right"),  // not below the width
           entry(0, 240, "too low"),
           entry(-1, 5, "left of the picture"),
           entry(3, 3, ""),                           // no text
           entry(4, 4, "field" + F + "separator"),    // 9 fields
           entry(5, 5, "entry" + E + "separator"),    // two broken pieces
           entry(6, 6, "after the broken ones"),
           std::string("x7") + F + "7" + F + "bad number" + F + "10" + F + "Arial" + F + "0" + F + "0" + F + "0",
           entry(8, 8, "never reached"),
       }) {
    // The entry holding E falls apart here into pieces of 3 and 6 fields. The second piece starts
    // with the word "separator", yet parsing goes on to 6,6, so a wrong field count must not be
    // treated as a bad number.
    AppendTextOutEntry(list, e);
  }
  const std::vector<TTextOutItem> items = ParseTextOutList(list, 320, 240);
  std::vector<std::string> texts;
  for (const TTextOutItem& item : items) texts.push_back(item.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "corner", "after the broken ones"}));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1], (TTextOutItem{319, 239, "corner", 10, "Arial", 0, "000000", "Transparence"}));
  // The same list on a smaller picture drops what no longer fits.
  EXPECT_EQ(ParseTextOutList(list, 300, 240).size(), 2u);
  EXPECT_TRUE(ParseTextOutList("", 320, 240).empty());
}

// Stand-ins for the component's argument conversions.
std::string CheckName(const std::string& name) { return name == "refused" ? "Arial" : name; }
int CheckSize(std::uint8_t size) { return size == 0 ? 12 : size; }
TFontStyles StyleOf(std::uint8_t code) { return code == 1 ? TFontStyles{fsBold} : TFontStyles{}; }
// Turns RRGGBB text into a TColor, which holds red in the low byte: "0000FF" becomes 0xFF0000,
// blue. The "$" makes TryStrToInt read hexadecimal. Text of another length or with bad digits
// gives 0x800000.
TColor ColorOf(const std::string& text) {
  int v = 0;
  if (text.size() != 6 || !TryStrToInt("$" + text, v)) return 0x800000;
  return static_cast<TColor>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}
const TTextOutConversions kConversions{&CheckName, &CheckSize, &StyleOf, &ColorOf};

// Right and Bottom are exclusive, so the area 56,24 to 120,40 holds 64 * 16 pixels. The area must
// lie within the bitmap, as nothing is clamped here.
int CountColour(const TBitmap& b, const TRect& area, TColor colour) {
  int n = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) n += b.Pixel(x, y) == colour ? 1 : 0;
  return n;
}

TEST(TextOverlay, DrawsEachEntryWithItsBackgroundOrNone) {
  TBitmap b(120, 40);
  b.Fill(clWhite);
  std::string list;
  AppendTextOutEntry(list, TextOutEntry(4, 2, "MW", 14, "Arial", 1, "000000", "00FF00"));
  AppendTextOutEntry(list, TextOutEntry(60, 2, "MW", 14, "refused", 0, "0000FF", ""));
  AppendTextOutEntry(list, std::string("bad") + F + "0" + F + "x" + F + "1" + F + "a" + F + "0" + F + "0" + F + "0");
  // Valid and inside the picture, but placed after the bad number. Its yellow background would
  // show up in the last count if drawing went on.
  AppendTextOutEntry(list, TextOutEntry(60, 25, "MW", 14, "Arial", 0, "FF0000", "FFFF00"));
  DrawTextOutList(b, list, kConversions);
  // The first text sits on a green cell from its corner on, in black.
  EXPECT_EQ(b.Pixel(4, 2), 0x00FF00u);
  EXPECT_EQ(b.Pixel(3, 2), clWhite);
  EXPECT_GT(CountColour(b, TRect{4, 2, 50, 30}, 0x00FF00u), 40);
  EXPECT_GT(CountColour(b, TRect{4, 2, 50, 30}, 0x000000u), 5);
  // The second has no background: white around blue strokes.
  EXPECT_EQ(b.Pixel(60, 2), clWhite);
  EXPECT_EQ(CountColour(b, TRect{56, 0, 120, 24}, 0x00FF00u), 0);
  EXPECT_GT(CountColour(b, TRect{56, 0, 120, 24}, 0xFF0000u), 5);
  // After the entry with a bad number nothing more is drawn.
  EXPECT_EQ(CountColour(b, TRect{56, 24, 120, 40}, clWhite), 64 * 16);
}

TEST(TextOverlay, NeedsTheConversions) {
  TBitmap b(10, 10);
  DrawTextOutList(b, "", TTextOutConversions{});  // nothing to draw
  // The position 1,1 lies inside the 10 x 10 bitmap, so the entry survives parsing and drawing
  // reaches the empty conversions.
  EXPECT_THROW(DrawTextOutList(b, TextOutEntry(1, 1, "x", 9, "Arial", 0, "000000", ""), TTextOutConversions{}),
               EInvalidOperation);
}

}  // namespace
}  // namespace plotvane::test
