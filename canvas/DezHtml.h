#pragma once
// Texts written in a small subset of HTML, measured and drawn on a canvas:
// style tags (B, BOLD, STRONG, I, U, STRIKE and their closers, "</>" for
// the last one opened), sizes (BIG, SMALL, H1 to H6, SUB, SUPER), FONT with
// NAME or FAMILY, SIZE, COLOR and WEIGHT, PRE, CENTER, BR and P, HR, IMG
// and the entities &lt; &gt; &amp; &quot;. Other tags are written as text.
//
// Titles, legend texts and marks whose text format is HTML come here
// through TDezCanvas::FormattedTextOut, whose drawer the canvas unit
// installs at start-up, and their boxes are measured with MeasureHtmlText.
//
// Texts come from outside: every call keeps its own parser state, bounded
// in depth and size, and leaves the canvas font, pen, brush and text
// alignment as it found them, also when it raises. Many charts draw at
// once on many threads.
//
// Layout. Line breaks are "<BR>", "<P>", CR LF, CR and LF. The runs of one
// line share a baseline (the bottoms of their text boxes); SUB lowers its
// own runs by the height of its smaller font and SUPER raises its own by
// half that. A line is as high as its runs reach above and below the
// baseline, an empty line ended by a break as high as the font; the
// extent's height is the sum of the lines and its width that of the
// widest line. The caller's text alignment places each line: left at X,
// right ending at X, centred on X; a line written under CENTER is centred
// on the middle of the canvas' bounds instead. HR ends the line it follows
// and draws a fixed 100-pixel rule at the top of the next, taking no room.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/exception.h"
#include "platform/base/types.h"

namespace plotvane {

class TDezCanvas;
class TGraphic;
class TMemoryStream;

// A "<" with no ">" after it: "Missing > at " and the start of the rest.
PV_DECLARE_EXCEPTION(HtmlParserException, Exception);

// Size gets the width and height Text takes when drawn; nothing is drawn
// and no image is loaded.
void MeasureHtmlText(TDezCanvas& Canvas, const std::string& Text, TSize& Size);
// Draws Text placed at X, Y by the canvas' text alignment (top at Y).
void DrawHtmlText(TDezCanvas& Canvas, int X, int Y, const std::string& Text);
// Both in one: lays Text out at X, Y, draws it when Drawing, and returns
// its extent in Size.
void ProcessHtmlText(TDezCanvas& Canvas, int X, int Y, const std::string& Text, bool Drawing, TSize& Size);

// File extension in capitals with its dot (".PNG") -> an empty picture
// that can read it, or null. Installed by the export unit at start-up.
using TImageDecoderLookup = std::function<std::unique_ptr<TGraphic>(const std::string& Extension)>;
// Image source as written in SRC -> the image's bytes in Stream; true on
// failure. Nothing installs one: without it every image draws its
// placeholder, so a text never makes the server read a file or a URL.
using TImageSourceLoader = std::function<bool(const std::string& Source, TMemoryStream& Stream)>;

// The hooks are read while drawing on any thread; setting them is guarded.
// An empty function uninstalls.
void SetImageDecoderLookup(TImageDecoderLookup Lookup);
TImageDecoderLookup ImageDecoderLookup();
void SetImageSourceLoader(TImageSourceLoader Loader);
TImageSourceLoader ImageSourceLoader();

// Bounds that keep outside texts from exhausting time or memory.
namespace html_limits {
// Open style tags and saved font states; deeper pushes and their pops are
// ignored.
inline constexpr std::size_t MaxStackDepth = 256;
// Attribute pairs read from one tag, and bytes of a tag looked at for them.
inline constexpr int MaxAttributes = 64;
inline constexpr std::size_t MaxTagScan = 8192;
// Font sizes in points, image sizes in pixels, font names in bytes.
inline constexpr int MinFontSize = 1;
inline constexpr int MaxFontSize = 1000;
inline constexpr int MaxImageSize = 4096;
inline constexpr std::size_t MaxFontNameBytes = 255;
// Characters of the rest quoted by the "Missing > at " message.
inline constexpr int MaxQuotedCharacters = 40;
}  // namespace html_limits

}  // namespace plotvane
