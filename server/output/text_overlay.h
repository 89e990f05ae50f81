#pragma once
// The text-out list: the free texts a page collects for its chart, held in
// one string, and their drawing over the rendered picture.
//
// Entries are joined by "|-Plotvane-|"; the eight fields of an entry (X, Y,
// text, font size, font name, font style code, font colour, background
// colour or "Transparence") are joined by "|-OrrelTamsk-|". No separator
// stands before the first entry or after the last.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/graphics_objects.h"

namespace plotvane {

class TBitmap;

inline constexpr std::string_view TextOutEntrySeparator = "|-Plotvane-|";
inline constexpr std::string_view TextOutFieldSeparator = "|-OrrelTamsk-|";
inline constexpr std::string_view TextOutTransparent = "Transparence";
inline constexpr int TextOutFieldCount = 8;

// Appends to list the pieces of text between occurrences of separator,
// left to right, and last the rest after the last one (possibly empty).
void SplitText(std::string_view text, std::string_view separator, std::vector<std::string>& list);

// One entry: the fields in order, the numbers in decimal, and
// "Transparence" for an empty background. The texts go in unchanged.
std::string TextOutEntry(int x, int y, std::string_view text, int fontSize, std::string_view fontName,
                         int fontStyle, std::string_view fontColor, std::string_view fontBgColor);
// Adds an entry at the end of the list.
void AppendTextOutEntry(std::string& list, std::string_view entry);

// An entry as read back from the list.
struct TTextOutItem {
  int X = 0;
  int Y = 0;
  std::string Text;
  int FontSize = 0;
  std::string FontName;
  int FontStyle = 0;
  std::string FontColor;
  std::string Background;  // a colour string or "Transparence"
  friend bool operator==(const TTextOutItem&, const TTextOutItem&) = default;
};

// The entries to draw on a picture of width x height, in order. An entry
// with other than 8 fields is skipped; the first entry whose X, Y, size or
// style does not convert ends the list (the ones before it stay); an entry
// whose corner lies outside the picture or whose text is empty is skipped.
std::vector<TTextOutItem> ParseTextOutList(std::string_view list, int width, int height);

// How the overlay turns the fields into font and brush settings: the
// component's argument conversions (check of font name and size, style
// code, colour string).
struct TTextOutConversions {
  std::string (*CheckFontName)(const std::string& name) = nullptr;
  int (*CheckFontSize)(std::uint8_t size) = nullptr;
  TFontStyles (*FontStyleFromCode)(std::uint8_t code) = nullptr;
  TColor (*ParseColor)(const std::string& text) = nullptr;
};

// Draws the list's entries on the bitmap's canvas, each with its font and
// with a solid background of its colour or none, its top-left corner at
// (X, Y). Failures end the overlay silently: the picture is still made.
// Every conversion must be given.
void DrawTextOutList(TBitmap& bitmap, std::string_view list, const TTextOutConversions& conversions);

}  // namespace plotvane
