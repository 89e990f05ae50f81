#pragma once
// Text laid out glyph by glyph: the resolved primary face for the
// characters it has, fallback faces (by character coverage) for the rest.
// Measuring, drawing and text paths all use the same cached advances, so
// metrics always match the ink.
//
// Glyphs are rendered by FreeType on the calling thread, in the font
// workspace it holds alone (FreeType faces, advances and coverage masks,
// fonts.cpp), so text drawing takes no lock once the workspace has seen a
// font. A layout refers to that workspace: use it on the thread that made
// it, before that thread lays out other text and before its
// FontWorkspaceScope ends.

#include <cstdint>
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

class SizedFace;  // one face at one pixel size in a font workspace (fonts.cpp)

struct PlacedGlyph {
  SizedFace* Face = nullptr;
  std::uint32_t Index = 0;
  double X = 0;  // pen position along the base line from the text's origin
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
  std::vector<PlacedGlyph> Glyphs;
  int Width = 0;  // advances plus extra spacing after every character
  FontMetrics Metrics;
};

// Largest character height we render, in pixels.
inline constexpr int kMaxFontPixels = 2048;

FontMetrics GetFontMetrics(const LogFont& font);
TextLayout LayoutText(const LogFont& font, std::string_view utf8, int charExtra);
// The width LayoutText would give, without building the layout.
int MeasureText(const LogFont& font, std::string_view utf8, int charExtra);

// Draws the layout with its base-line origin at (x, y), turned by angle
// (radians, counter-clockwise), in colour, inside clip (null: no clip).
void DrawTextLayout(TBitmap& target, const Region* clip, const TextLayout& layout, double x, double y,
                    double angle, TColor color);

// The glyph outlines of the layout placed as DrawTextLayout would draw them.
PathData TextLayoutPath(const TextLayout& layout, double x, double y, double angle);

}  // namespace plotvane::platform::gdi
