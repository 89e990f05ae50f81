// Building, reading and drawing the text-out list.

#include "server/output/text_overlay.h"

#include <utility>

#include "platform/base/exception.h"
#include "platform/base/strings.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace plotvane {

// Appends to the list without clearing it, so a caller that reuses a list must empty it first, as
// ParseTextOutList does for each entry.
void SplitText(std::string_view text, std::string_view separator, std::vector<std::string>& list) {
  for (std::string& piece : SplitString(text, separator)) list.push_back(std::move(piece));
}

// The field order is a contract with ParseTextOutList, which reads the fields back by index: x, y,
// text, size, font name, style, colour, background.
std::string TextOutEntry(int x, int y, std::string_view text, int fontSize, std::string_view fontName,
                         int fontStyle, std::string_view fontColor, std::string_view fontBgColor) {
  std::string entry = IntToStr(x);
  entry += TextOutFieldSeparator;
  entry += IntToStr(y);
  entry += TextOutFieldSeparator;
  entry += text;
  entry += TextOutFieldSeparator;
  entry += IntToStr(fontSize);
  entry += TextOutFieldSeparator;
  entry += fontName;
  entry += TextOutFieldSeparator;
  entry += IntToStr(fontStyle);
  entry += TextOutFieldSeparator;
  entry += fontColor;
  entry += TextOutFieldSeparator;
  // An empty background is written as the transparent marker, which DrawTextOutList compares
  // against to choose a clear brush.
  entry += fontBgColor.empty() ? TextOutTransparent : fontBgColor;
  return entry;
}

// The separator goes only between entries, so the first one does not leave an empty piece in front
// when the list is split.
void AppendTextOutEntry(std::string& list, std::string_view entry) {
  if (!list.empty()) list += TextOutEntrySeparator;
  list += entry;
}

// Splits the list into entries and each entry into fields. A wrong field count, an off-picture
// position or an empty text skips just that entry, while a bad number stops the reading and keeps
// the items found so far. If the second of three entries has "abc" as its x, only the first is
// returned.
std::vector<TTextOutItem> ParseTextOutList(std::string_view list, int width, int height) {
  std::vector<TTextOutItem> items;
  if (list.empty()) return items;
  std::vector<std::string> entries;
  SplitText(list, TextOutEntrySeparator, entries);
  std::vector<std::string> fields;
  for (const std::string& entry : entries) {
    fields.clear();
    SplitText(entry, TextOutFieldSeparator, fields);
    if (fields.size() != TextOutFieldCount) continue;
    TTextOutItem item;
    if (!TryStrToInt(fields[0], item.X) || !TryStrToInt(fields[1], item.Y) ||
        !TryStrToInt(fields[3], item.FontSize) || !TryStrToInt(fields[5], item.FontStyle)) {
      break;  // a number that does not convert ends the overlay
    }
    if (item.X < 0 || item.X >= width || item.Y < 0 || item.Y >= height || fields[2].empty()) continue;
    item.Text = std::move(fields[2]);
    item.FontName = std::move(fields[4]);
    item.FontColor = std::move(fields[6]);
    item.Background = std::move(fields[7]);
    items.push_back(std::move(item));
  }
  return items;
}

void DrawTextOutList(TBitmap& bitmap, std::string_view list, const TTextOutConversions& conversions) {
  if (list.empty()) return;
  // Checked outside the try block, so a missing conversion reaches the caller instead of being
  // swallowed. An empty list has already returned and needs no conversions.
  if (!conversions.CheckFontName || !conversions.CheckFontSize || !conversions.FontStyleFromCode ||
      !conversions.ParseColor) {
    throw EInvalidOperation("The text overlay needs every argument conversion");
  }
  const std::vector<TTextOutItem> items = ParseTextOutList(list, bitmap.Width(), bitmap.Height());
  if (items.empty()) return;
  TCanvas& canvas = bitmap.Canvas();
  // One guard over the whole overlay: a failure ends it quietly and the
  // picture goes on to the filters.
  try {
    // Items are drawn in list order, so later texts cover earlier ones where they overlap, and
    // those drawn before a failure stay in the picture.
    for (const TTextOutItem& item : items) {
      TFont& font = canvas.Font();
      // A font keeps its name when given an empty one.
      const std::string name = conversions.CheckFontName(item.FontName);
      if (!name.empty()) font.SetName(name);
      // The cast keeps only the low byte of the stored number: 268 reaches the conversion as 12,
      // and -1 as 255. The style code below is cut the same way.
      font.SetSize(conversions.CheckFontSize(static_cast<std::uint8_t>(item.FontSize)));
      font.SetStyle(conversions.FontStyleFromCode(static_cast<std::uint8_t>(item.FontStyle)));
      font.SetColor(conversions.ParseColor(item.FontColor));
      // Both branches set the style because the canvas is shared by all items and would otherwise
      // keep the previous item's brush.
      if (item.Background == TextOutTransparent) {
        canvas.Brush().SetStyle(bsClear);
      } else {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(conversions.ParseColor(item.Background));
      }
      canvas.TextOut(item.X, item.Y, item.Text);
    }
  } catch (const Exception&) {
  }
}

}  // namespace plotvane
