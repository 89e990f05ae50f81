// Font system over fontconfig and FreeType (through cairo's FreeType
// backend). Process-wide state: one fontconfig configuration and caches of
// resolved families and sized faces, built on demand under one lock and
// never changed once an entry exists (entries are shared read-only).

#include "platform/gdi/fonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/base/rounding.h"
#include "platform/base/utf8.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/text_layout.h"

#ifndef PV_FONTS_CONF
#define PV_FONTS_CONF ""
#endif

namespace plotvane::platform::gdi {

// One face at one pixel size, with its metrics.
class FontInstance {
 public:
  FontInstance(cairo_font_face_t* face, cairo_scaled_font_t* scaled, int em) : face_(face), scaled_(scaled), em_(em) {
    cairo_font_face_reference(face_);
  }
  ~FontInstance() {
    cairo_scaled_font_destroy(scaled_);
    cairo_font_face_destroy(face_);
  }
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  cairo_font_face_t* Face() const { return face_; }
  cairo_scaled_font_t* Scaled() const { return scaled_; }
  int Em() const { return em_; }
  FontMetrics Metrics;

 private:
  cairo_font_face_t* face_;
  cairo_scaled_font_t* scaled_;
  int em_;
};

namespace {

constexpr std::size_t kMaxInstances = 512;
constexpr std::size_t kMaxFamilies = 256;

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

struct FaceEntry {
  FcPattern* pattern = nullptr;  // owned
  FcCharSet* charset = nullptr;  // part of pattern
  cairo_font_face_t* face = nullptr;
  bool metricsLoaded = false;
  DesignMetrics design;
};

struct FamilyEntry {
  FamilyEntry() = default;
  FamilyEntry(const FamilyEntry&) = delete;
  FamilyEntry& operator=(const FamilyEntry&) = delete;
  ~FamilyEntry() {
    for (FaceEntry& f : faces) {
      if (f.face) cairo_font_face_destroy(f.face);
      if (f.pattern) FcPatternDestroy(f.pattern);
    }
  }
  std::vector<FaceEntry> faces;  // [0] the match, then fallbacks by coverage
  std::string family;
};

cairo_font_options_t* MakeOptions() {
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  return o;
}

std::string ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

class FontSystem {
 public:
  static FontSystem& Get() {
    static FontSystem system;
    return system;
  }

  std::string ConfigFile() const { return confFile_; }

  // The family entry for a description; created once, then shared.
  std::shared_ptr<const FamilyEntry> Family(const std::string& name, bool bold, bool italic) {
    std::lock_guard<std::mutex> guard(lock_);
    auto key = std::make_tuple(name, bold, italic);
    auto it = families_.find(key);
    if (it != families_.end()) return it->second;
    if (families_.size() >= kMaxFamilies) families_.clear();
    auto entry = std::make_shared<FamilyEntry>();
    Resolve(*entry, name, bold, italic);
    families_[key] = entry;
    return entry;
  }

  // The sized instance of one face of a family.
  std::shared_ptr<const FontInstance> Instance(const std::shared_ptr<const FamilyEntry>& family, std::size_t faceIndex,
                                               int em) {
    std::lock_guard<std::mutex> guard(lock_);
    auto key = std::make_tuple(family->faces[faceIndex].pattern, em);
    auto it = instances_.find(key);
    if (it != instances_.end()) return it->second;
    if (instances_.size() >= kMaxInstances) {
      instances_.clear();
      keepAlive_.clear();
    }
    auto& face = const_cast<FaceEntry&>(family->faces[faceIndex]);
    EnsureFace(face);
    cairo_matrix_t fm, ctm;
    cairo_matrix_init_scale(&fm, em, em);
    cairo_matrix_init_identity(&ctm);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face.face, &fm, &ctm, options_);
    auto inst = std::make_shared<FontInstance>(face.face, scaled, em);
    inst->Metrics = ComputeMetrics(face, scaled, em);
    instances_[key] = inst;
    // Keep the family alive as long as the cache refers to its patterns.
    keepAlive_[family->faces[faceIndex].pattern] = family;
    return inst;
  }

  DesignMetrics Design(const std::shared_ptr<const FamilyEntry>& family) {
    std::lock_guard<std::mutex> guard(lock_);
    auto& face = const_cast<FaceEntry&>(family->faces[0]);
    EnsureFace(face);
    return face.design;
  }

 private:
  ~FontSystem() {
    instances_.clear();
    keepAlive_.clear();
    families_.clear();
    cairo_font_options_destroy(options_);
    FcConfigDestroy(config_);
  }

  FontSystem() {
    // A configuration of our own: the library's default one is never
    // built, which also keeps its parser's leak out of leak checks.
    config_ = FcInitLoadConfigAndFonts();
    options_ = MakeOptions();
    // The project's aliases: from the source tree when built here, else
    // beside the program.
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("PV_FONTS_CONF")) candidates.emplace_back(env);
    candidates.emplace_back(PV_FONTS_CONF);
    candidates.push_back(ExecutableDir() + "/fonts.conf");
    for (const std::string& path : candidates) {
      if (path.empty() || !std::filesystem::exists(path)) continue;
      if (FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse)) {
        confFile_ = path;
        break;
      }
    }
  }

  FcPattern* Pattern(const std::string& name, bool bold, bool italic) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.empty() ? "Arial" : name.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config_, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
  }

  void Resolve(FamilyEntry& entry, const std::string& name, bool bold, bool italic) {
    FcPattern* p = Pattern(name, bold, italic);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, p, &result);
    std::string firstFile;
    if (match) {
      AddFace(entry, match);
      FcChar8* fam = nullptr;
      if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam) {
        entry.family = reinterpret_cast<const char*>(fam);
      }
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        firstFile = reinterpret_cast<const char*>(file);
      }
    }
    FcFontSet* set = FcFontSort(config_, p, FcTrue, nullptr, &result);
    if (set) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file &&
            firstFile == reinterpret_cast<const char*>(file)) {
          continue;
        }
        FcPattern* prepared = FcFontRenderPrepare(config_, p, set->fonts[i]);
        if (prepared) AddFace(entry, prepared);
      }
      FcFontSetDestroy(set);
    }
    FcPatternDestroy(p);
  }

  static void AddFace(FamilyEntry& entry, FcPattern* pattern) {
    FaceEntry face;
    face.pattern = pattern;
    FcPatternGetCharSet(pattern, FC_CHARSET, 0, &face.charset);
    entry.faces.push_back(face);
  }

  void EnsureFace(FaceEntry& face) {
    if (face.face) return;
    face.face = cairo_ft_font_face_create_for_pattern(face.pattern);
    // Design metrics through a unit-size scaled font.
    cairo_matrix_t fm, ctm;
    cairo_matrix_init_scale(&fm, 1, 1);
    cairo_matrix_init_identity(&ctm);
    cairo_scaled_font_t* unit = cairo_scaled_font_create(face.face, &fm, &ctm, options_);
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(unit)) {
      DesignMetrics& d = face.design;
      if (ft->units_per_EM > 0) d.unitsPerEm = ft->units_per_EM;
      d.winAscent = ft->ascender;
      d.winDescent = -ft->descender;
      d.underlinePosition = ft->underline_position;
      d.underlineThickness = ft->underline_thickness;
      d.maxAdvance = ft->max_advance_width;
      d.strikePosition = d.unitsPerEm * 0.26;
      d.strikeThickness = d.underlineThickness;
      if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
          d.winAscent = os2->usWinAscent;
          d.winDescent = os2->usWinDescent;
        }
        if (os2->yStrikeoutSize > 0) {
          d.strikePosition = os2->yStrikeoutPosition;
          d.strikeThickness = os2->yStrikeoutSize;
        }
        d.avgCharWidth = os2->xAvgCharWidth;
      }
      if (d.winAscent + d.winDescent <= 0) {
        d.winAscent = d.unitsPerEm * 0.9;
        d.winDescent = d.unitsPerEm * 0.2;
      }
      cairo_ft_scaled_font_unlock_face(unit);
    }
    cairo_scaled_font_destroy(unit);
    face.metricsLoaded = true;
  }

  static int RoundUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

  static FontMetrics ComputeMetrics(const FaceEntry& face, cairo_scaled_font_t* scaled, int em) {
    const DesignMetrics& d = face.design;
    const double k = em / d.unitsPerEm;
    FontMetrics m;
    m.EmHeight = em;
    m.Ascent = RoundUp(d.winAscent * k);
    m.Descent = RoundUp(d.winDescent * k);
    m.UnderlinePosition = std::max(1, RoundUp(-d.underlinePosition * k));
    m.UnderlineThickness = std::max(1, RoundUp(d.underlineThickness * k));
    m.StrikeOutPosition = std::max(1, RoundUp(d.strikePosition * k));
    m.StrikeOutThickness = std::max(1, RoundUp(d.strikeThickness * k));
    m.MaxCharWidth = std::max(1, RoundUp(d.maxAdvance * k));
    if (d.avgCharWidth > 0) {
      m.AveCharWidth = std::max(1, RoundUp(d.avgCharWidth * k));
    } else {
      cairo_text_extents_t ext;
      cairo_scaled_font_text_extents(scaled, "x", &ext);
      m.AveCharWidth = std::max(1, RoundUp(ext.x_advance));
    }
    return m;
  }

  std::mutex lock_;
  FcConfig* config_ = nullptr;
  cairo_font_options_t* options_ = nullptr;
  std::string confFile_;
  std::map<std::tuple<std::string, bool, bool>, std::shared_ptr<const FamilyEntry>> families_;
  std::map<std::tuple<FcPattern*, int>, std::shared_ptr<const FontInstance>> instances_;
  std::map<FcPattern*, std::shared_ptr<const FamilyEntry>> keepAlive_;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) out.push_back(NextCodePoint(s, i));
  return out;
}

// Pixel size of the character (em) height for a font description.
int EmPixels(const LogFont& font, const std::shared_ptr<const FamilyEntry>& family) {
  double em;
  if (font.Height < 0) {
    em = -static_cast<double>(font.Height);
  } else if (font.Height > 0) {
    const DesignMetrics d = FontSystem::Get().Design(family);
    em = font.Height * d.unitsPerEm / (d.winAscent + d.winDescent);
  } else {
    em = 12;
  }
  return std::clamp(static_cast<int>(std::floor(em + 0.5)), 1, kMaxFontPixels);
}

std::size_t FaceFor(const FamilyEntry& family, char32_t cp) {
  for (std::size_t i = 0; i < family.faces.size(); ++i) {
    if (family.faces[i].charset && FcCharSetHasChar(family.faces[i].charset, cp)) return i;
  }
  return 0;
}

void SetupContext(cairo_t* cr, const FontInstance& inst) {
  cairo_set_font_face(cr, inst.Face());
  cairo_set_font_size(cr, inst.Em());
  cairo_font_options_t* o = MakeOptions();
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

void ShowRuns(cairo_t* cr, const TextLayout& layout) {
  std::vector<cairo_glyph_t> glyphs;
  for (const GlyphRun& run : layout.Runs) {
    if (!run.Font || run.Glyphs.empty()) continue;
    SetupContext(cr, *run.Font);
    glyphs.clear();
    for (const PlacedGlyph& g : run.Glyphs) glyphs.push_back(cairo_glyph_t{g.Index, g.X, 0});
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }
}

}  // namespace

std::string ResolveFontFamily(const std::string& faceName, bool bold, bool italic) {
  return FontSystem::Get().Family(faceName, bold, italic)->family;
}

bool FontsCoverText(const std::string& faceName, const std::string& utf8Text) {
  auto family = FontSystem::Get().Family(faceName, false, false);
  for (char32_t cp : DecodeUtf8(utf8Text)) {
    bool found = false;
    for (const FaceEntry& f : family->faces) {
      if (f.charset && FcCharSetHasChar(f.charset, cp)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

std::string LoadedFontConfigFile() { return FontSystem::Get().ConfigFile(); }

FontMetrics GetFontMetrics(const LogFont& font) {
  FontSystem& system = FontSystem::Get();
  auto family = system.Family(font.FaceName, font.Weight >= 600, font.Italic);
  if (family->faces.empty()) return FontMetrics{};
  return system.Instance(family, 0, EmPixels(font, family))->Metrics;
}

TextLayout LayoutText(const LogFont& font, std::string_view utf8, int charExtra) {
  TextLayout layout;
  FontSystem& system = FontSystem::Get();
  auto family = system.Family(font.FaceName, font.Weight >= 600, font.Italic);
  if (family->faces.empty()) return layout;
  const int em = EmPixels(font, family);
  layout.Metrics = system.Instance(family, 0, em)->Metrics;
  const std::vector<char32_t> cps = DecodeUtf8(utf8);
  double pen = 0;
  std::size_t i = 0;
  std::string runText;
  while (i < cps.size()) {
    const std::size_t face = FaceFor(*family, cps[i]);
    std::size_t j = i + 1;
    while (j < cps.size() && FaceFor(*family, cps[j]) == face) ++j;
    runText.clear();
    for (std::size_t k = i; k < j; ++k) AppendUtf8(runText, cps[k]);
    GlyphRun run;
    run.Font = system.Instance(family, face, em);
    cairo_scaled_font_t* sf = run.Font->Scaled();
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int clusterCount = 0;
    cairo_text_cluster_flags_t flags;
    if (cairo_scaled_font_text_to_glyphs(sf, 0, 0, runText.data(), static_cast<int>(runText.size()), &glyphs, &count,
                                         &clusters, &clusterCount, &flags) == CAIRO_STATUS_SUCCESS) {
      // Clusters map characters to glyphs: one character each here, so
      // the extra spacing goes after every character.
      int g = 0;
      for (int c = 0; c < clusterCount; ++c) {
        for (int k = 0; k < clusters[c].num_glyphs && g < count; ++k, ++g) {
          cairo_text_extents_t ext;
          run.Glyphs.push_back(PlacedGlyph{glyphs[g].index, pen});
          cairo_scaled_font_glyph_extents(sf, &glyphs[g], 1, &ext);
          pen += ext.x_advance;
        }
        pen += charExtra;
      }
    }
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
    layout.Runs.push_back(std::move(run));
    i = j;
  }
  layout.Width = static_cast<int>(std::floor(pen + 0.5));
  return layout;
}

void DrawTextLayout(TBitmap& target, const Region* clip, const TextLayout& layout, double x, double y, double angle,
                    TColor color) {
  if (target.Empty() || layout.Runs.empty()) return;
  // Far away text cannot reach the surface; keeps cairo's fixed point safe.
  const double reach = layout.Width + 4.0 * (layout.Metrics.Ascent + layout.Metrics.Descent) + 16;
  if (x < -reach || y < -reach || x > target.Width() + reach || y > target.Height() + reach) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      target.Bits(), CAIRO_FORMAT_RGB24, target.Width(), target.Height(), static_cast<int>(target.Stride()));
  cairo_t* cr = cairo_create(surface);
  if (clip) {
    for (const TRect& r : clip->Rects()) {
      cairo_rectangle(cr, r.Left, r.Top, static_cast<double>(r.Right) - r.Left, static_cast<double>(r.Bottom) - r.Top);
    }
    cairo_clip(cr);
  }
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -angle);
  ShowRuns(cr, layout);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

PathData TextLayoutPath(const TextLayout& layout, double x, double y, double angle) {
  PathData out;
  // cairo leaves out glyph outlines that lie far from the surface, so each
  // glyph is outlined at the origin of a scratch surface and moved to its
  // place here.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  const double c = std::cos(angle), sn = std::sin(angle);
  for (const GlyphRun& run : layout.Runs) {
    if (!run.Font) continue;
    SetupContext(cr, *run.Font);
    for (const PlacedGlyph& g : run.Glyphs) {
      cairo_new_path(cr);
      cairo_identity_matrix(cr);
      cairo_rotate(cr, -angle);
      const cairo_glyph_t glyph{g.Index, 0, 0};
      cairo_glyph_path(cr, &glyph, 1);
      cairo_identity_matrix(cr);
      cairo_path_t* path = cairo_copy_path(cr);
      const double ox = x + g.X * c, oy = y - g.X * sn;
      if (path && path->status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
          const cairo_path_data_t* d = &path->data[i];
          switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO: out.MoveTo(ox + d[1].point.x, oy + d[1].point.y); break;
            case CAIRO_PATH_LINE_TO: out.LineTo(ox + d[1].point.x, oy + d[1].point.y); break;
            case CAIRO_PATH_CURVE_TO:
              out.CurveTo(ox + d[1].point.x, oy + d[1].point.y, ox + d[2].point.x, oy + d[2].point.y,
                          ox + d[3].point.x, oy + d[3].point.y);
              break;
            case CAIRO_PATH_CLOSE_PATH: out.Close(); break;
          }
        }
      }
      cairo_path_destroy(path);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return out;
}

}  // namespace plotvane::platform::gdi
