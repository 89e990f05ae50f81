#pragma once
// Text laid out in runs of one face each: the resolved primary face for the
// characters it has, fallback faces (by character coverage) for the rest.
// Measuring, drawing and text paths all use the same layout, so metrics
// always match the ink.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/device_types.h"
#include "platform/gdi/path_data.h"
#include "platform/gdi/region.h"

namespace plotvane {
class TBitmap;
}

namespace plotvane::platform::gdi {

class FontInstance;  // one face at one pixel size (fonts.cpp)

struct PlacedGlyph {
  unsigned long Index = 0;
  double X = 0;  // pen position along the base line from the text's origin
};

struct GlyphRun {
  std::shared_ptr<const FontInstance> Font;
  std::vector<PlacedGlyph> Glyphs;
};

// Metrics of the primary face at the laid-out size, whole pixels.
struct FontMetrics {
  int Ascent = 0;
  int Descent = 0;
  int EmHeight = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  int UnderlinePosition = 0;   // below the base line
  int UnderlineThickness = 1;
  int StrikeOutPosition = 0;   // above the base line
  int StrikeOutThickness = 1;
};

struct TextLayout {
  std::vector<GlyphRun> Runs;
  int Width = 0;  // advances plus extra spacing after every character
  FontMetrics Metrics;
};

// Largest character height we render, in pixels.
inline constexpr int kMaxFontPixels = 2048;

FontMetrics GetFontMetrics(const LogFont& font);
TextLayout LayoutText(const LogFont& font, std::string_view utf8, int charExtra);

// Draws the layout with its base-line origin at (x, y), turned by angle
// (radians, counter-clockwise), in colour, inside clip (null: no clip).
void DrawTextLayout(TBitmap& target, const Region* clip, const TextLayout& layout, double x, double y,
                    double angle, TColor color);

// The glyph outlines of the layout placed as DrawTextLayout would draw them.
PathData TextLayoutPath(const TextLayout& layout, double x, double y, double angle);

}  // namespace plotvane::platform::gdi
