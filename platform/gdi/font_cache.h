#pragma once
// The font caches behind text layout and drawing (fonts.cpp): shared,
// read-only font instances, and in a workspace held by one thread at a time
// the FreeType faces, advances and coverage masks. Internal to the device
// layer.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/device_types.h"
#include "platform/gdi/path_data.h"
#include "platform/gdi/text_layout.h"

namespace plotvane::platform::gdi {

// Design metrics of a face in font units.
struct DesignMetrics {
  double unitsPerEm = 2048;
  double winAscent = 1854;
  double winDescent = 434;
  double underlinePosition = -217;
  double underlineThickness = 150;
  double strikePosition = 530;
  double strikeThickness = 102;
  double avgCharWidth = 0;
  double maxAdvance = 0;
};

// One face file and how its glyphs are loaded.
struct FaceSource {
  std::string File;
  int Index = 0;
  bool Valid = false;     // the file opened
  bool Embolden = false;  // synthetic bold for a family without one
  std::int32_t LoadFlags = 0;
  DesignMetrics Design;
};

// One face at one pixel size, shared by all threads; Id names it in the
// threads' caches (an address could be reused).
class FontInstance {
 public:
  std::uint64_t Id = 0;
  std::shared_ptr<const FaceSource> Source;
  int Em = 0;
  FontMetrics Metrics;
};

struct FamilyEntry;
class ThreadFonts;

// A coverage mask: Width x Height bytes at (Left, Top) from the glyph's
// origin (Top negative above the base line).
struct GlyphMask {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Known = false;
  std::size_t Offset = 0;  // into the sized face's pool
};

// A glyph's outline in pixels from its origin, y up; curves are cubic.
struct GlyphOutline {
  std::vector<PathVerb> Verbs;
  std::vector<PathPoint> Points;
};

// The advance of a glyph in whole pixels, as layout uses it.
double LoadAdvance(FT_Face face, const FaceSource& source, int em, std::uint32_t glyph);

// One font instance in a workspace: its FreeType face, advances and masks.
class SizedFace {
 public:
  SizedFace(ThreadFonts& owner, std::shared_ptr<const FontInstance> instance, FT_Face face);
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  FT_Face Face() const { return face_; }
  double Advance(std::uint32_t glyph);
  // The mask of a glyph turned by angle (radians, counter-clockwise),
  // rendered on first use. Stays valid until the workspace's caches are
  // trimmed (at the start of a layout) or the workspace is given back.
  const GlyphMask* Mask(std::uint32_t glyph, double angle);
  const std::uint8_t* MaskBits(const GlyphMask& m) const { return pool_.data() + m.Offset; }
  // The glyph's outline, loaded on first use (empty when it has none).
  const GlyphOutline& Outline(std::uint32_t glyph);
  void ClearMasks();
  // Bytes of the masks and glyph tables held (not FreeType's own memory).
  std::size_t CacheBytes() const;

 private:
  bool Prepare(double angle) const;
  GlyphMask Render(std::uint32_t glyph, double angle);

  ThreadFonts* owner_;
  std::shared_ptr<const FontInstance> instance_;
  FT_Face face_;  // owned by the workspace; null when the file did not open
  std::vector<double> advances_;  // by glyph index; -1 unknown
  std::vector<double> angles_;    // the turns masks were rendered at
  std::vector<GlyphMask> upright_;  // unturned masks by glyph index
  std::unordered_map<std::uint64_t, GlyphMask> masks_;  // turned ones
  std::unordered_map<std::uint32_t, GlyphOutline> outlines_;
  std::vector<std::uint8_t> pool_;
};

struct CharGlyph {
  SizedFace* face = nullptr;
  std::uint32_t glyph = 0;
  double advance = 0;
};

// One font description in a workspace: the faces by fallback order and a
// table from characters to glyphs.
struct ThreadFont {
  std::string name;
  int height = 0;
  bool bold = false;
  bool italic = false;
  std::shared_ptr<const FamilyEntry> family;
  int em = 12;
  FontMetrics metrics;
  std::uint64_t lastUse = 0;       // the workspace's use count when last met
  std::vector<SizedFace*> faces;  // by the family's face index, made on use
  std::array<CharGlyph, 256> ascii{};
  std::unordered_map<char32_t, CharGlyph> others;
};

// A font workspace: what one thread at a time uses to lay out and draw
// text. Get answers the calling thread's, taken from the process's pool
// when it holds none (FontWorkspaceScope in fonts.h says when it goes back).
class ThreadFonts {
 public:
  static ThreadFonts& Get();
  ThreadFonts();
  ~ThreadFonts();
  ThreadFonts(const ThreadFonts&) = delete;
  ThreadFonts& operator=(const ThreadFonts&) = delete;

  ThreadFont& Font(const LogFont& font);
  CharGlyph Lookup(ThreadFont& font, char32_t cp);

  // Drops every sized face's masks (none may be in use).
  void ClearAllMasks();
  // Bytes of the masks and glyph tables of every face and description.
  std::size_t CacheBytes() const;
  // The workspace's FreeType library (null when it could not start), also for
  // reading a face's design outside the font lock.
  FT_Library Library() const { return library; }
  std::size_t maskBytes = 0;

 private:
  void Reset();
  FT_Face Face(const FaceSource& source);
  SizedFace* Sized(const std::shared_ptr<const FontInstance>& instance);
  SizedFace* FaceOf(ThreadFont& font, std::size_t index);

  FT_Library library = nullptr;
  ThreadFont* last = nullptr;
  std::uint64_t uses = 0;
  std::unordered_map<std::string, std::unique_ptr<ThreadFont>> fonts;
  std::unordered_map<std::uint64_t, std::unique_ptr<SizedFace>> sized;
  std::unordered_map<std::string, FT_Face> faces;
};

}  // namespace plotvane::platform::gdi
