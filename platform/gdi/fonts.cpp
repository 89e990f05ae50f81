// Font system over fontconfig and FreeType.
//
// Process-wide: the fontconfig configuration (read-only once loaded, which
// fontconfig lets threads match against at once), and two bounded caches
// under one lock, of resolved families (the matched face and fallbacks by
// coverage) and of sized font instances with their metrics. The lock is
// held only to look up and to insert: matching a family and reading a
// face's design run outside it, so a thread meeting a new font never holds
// up the others. Entries never change once made and are shared read-only;
// a full cache drops its least recently used entry (holders keep theirs).
//
// In a workspace, used by one thread at a time without locks: FreeType
// faces (FreeType objects are not thread-safe, so every workspace opens its
// own), and for every sized face the glyph advances and coverage masks
// drawn so far, and for every font description a table from characters to
// (face, glyph, advance). A thread reaches the shared part only the first
// time its workspace meets a font. Workspaces come from a bounded pool of
// the process and go back to it when the thread's component call ends, so
// what is kept follows the pictures being drawn, not the threads.

#include "platform/gdi/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "platform/base/buffer_pool.h"
#include "platform/base/utf8.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/font_cache.h"
#include "platform/gdi/text_layout.h"

#ifndef PV_FONTS_CONF
#define PV_FONTS_CONF ""
#endif

namespace plotvane::platform::gdi {

namespace {

// Bounds of the process's caches: room for the families of a few thousand
// font names in their styles (a family takes some kilobytes), so that a
// server whose charts use many names finds them matched already.
constexpr std::size_t kMaxInstances = 4096;
constexpr std::size_t kMaxFamilies = 2048;

std::string ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// The folder of the shared library this code was loaded from; empty when
// it is part of the program itself (whose name the loader gives only as
// typed on its command line).
std::string ModuleDir() {
  Dl_info info{};
  link_map* map = nullptr;
  if (::dladdr1(reinterpret_cast<void*>(&ModuleDir), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      !map || !map->l_name || !*map->l_name || !info.dli_fname || !*info.dli_fname) {
    return {};
  }
  std::error_code ec;
  const auto file = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::string() : file.parent_path().string();
}

struct FaceEntry {
  FcPattern* pattern = nullptr;  // owned
  FcCharSet* charset = nullptr;  // part of pattern
  std::shared_ptr<const FaceSource> source;  // made on first use, under the cache lock
};

// A map bounded to Limit entries that drops the least recently used one to
// make room. Not locked: its owner's lock guards it.
template <class Key, class Value, std::size_t Limit>
class LruMap {
 public:
  // The value of key, now the most recently used; null when absent.
  const Value* Find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
  }
  // Inserts (or keeps an entry already there) and answers the stored value.
  const Value& Insert(const Key& key, Value value) {
    if (const Value* there = Find(key)) return *there;
    if (order_.size() >= Limit) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(key, std::move(value));
    index_.emplace(key, order_.begin());
    return order_.front().second;
  }
  std::size_t Size() const { return order_.size(); }
  void Clear() {
    index_.clear();
    order_.clear();
  }

 private:
  std::list<std::pair<Key, Value>> order_;  // most recently used first
  std::map<Key, typename std::list<std::pair<Key, Value>>::iterator> index_;
};

}  // namespace

struct FamilyEntry {
  FamilyEntry() = default;
  FamilyEntry(const FamilyEntry&) = delete;
  FamilyEntry& operator=(const FamilyEntry&) = delete;
  ~FamilyEntry() {
    for (FaceEntry& f : faces) {
      if (f.pattern) FcPatternDestroy(f.pattern);
    }
  }
  std::vector<FaceEntry> faces;  // [0] the match, then fallbacks by coverage
  std::string family;
};

namespace {

class FontSystem {
 public:
  static FontSystem& Get() {
    static FontSystem system;
    return system;
  }

  std::string ConfigFile() const { return confFile_; }

  // The family entry for a description; made once while cached, then
  // shared. Matching runs outside the lock; when two threads match the
  // same description at once, the first entry stored is the one kept.
  std::shared_ptr<const FamilyEntry> Family(const std::string& name, bool bold, bool italic) {
    auto key = std::make_tuple(name, bold, italic);
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (const auto* found = families_.Find(key)) return *found;
    }
    auto entry = std::make_shared<FamilyEntry>();
    Resolve(*entry, name, bold, italic);
    std::lock_guard<std::mutex> guard(lock_);
    return families_.Insert(key, std::move(entry));
  }

  // The sized instance of one face of a family.
  std::shared_ptr<const FontInstance> Instance(const std::shared_ptr<const FamilyEntry>& family, std::size_t faceIndex,
                                               int em) {
    const FaceEntry& face = family->faces[faceIndex];
    auto key = std::make_tuple(face.pattern, em);
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (const auto* found = instances_.Find(key)) return found->instance;
    }
    auto inst = std::make_shared<FontInstance>();
    inst->Source = Source(face);
    inst->Em = em;
    inst->Metrics = ComputeMetrics(*inst->Source, em);
    std::lock_guard<std::mutex> guard(lock_);
    if (const auto* found = instances_.Find(key)) return found->instance;
    inst->Id = nextId_++;
    // The cached instance keeps its family, whose pattern is its key.
    return instances_.Insert(key, CachedInstance{inst, family}).instance;
  }

  std::size_t CachedFamilies() {
    std::lock_guard<std::mutex> guard(lock_);
    return families_.Size();
  }

  DesignMetrics Design(const std::shared_ptr<const FamilyEntry>& family) { return Source(family->faces[0])->Design; }

 private:
  ~FontSystem() {
    instances_.Clear();
    families_.Clear();
    FcConfigDestroy(config_);
  }

  FontSystem() {
    // A configuration of our own: the library's default one is never
    // built, which also keeps its parser's leak out of leak checks.
    config_ = FcInitLoadConfigAndFonts();
    // The project's aliases: beside the library that holds this code (an
    // installed component loaded by any program), beside the program, and
    // last from the source tree, for programs of the build that link the
    // drawing layers themselves.
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("PV_FONTS_CONF")) candidates.emplace_back(env);
    if (const std::string module = ModuleDir(); !module.empty()) candidates.push_back(module + "/fonts.conf");
    if (const std::string exe = ExecutableDir(); !exe.empty()) candidates.push_back(exe + "/fonts.conf");
    candidates.emplace_back(PV_FONTS_CONF);
    confFile_ = LoadFirstFontAliasFile(
        candidates,
        [this](const std::string& path) {
          return FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse) != FcFalse;
        },
        std::cerr);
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

  // How the face is loaded (from its pattern) and its design metrics: read
  // outside the lock the first time, then kept with the face.
  std::shared_ptr<const FaceSource> Source(const FaceEntry& face) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (face.source) return face.source;
    }
    std::shared_ptr<const FaceSource> made = ReadSource(face);
    std::lock_guard<std::mutex> guard(lock_);
    // The entry is shared read-only; only this slot is ever written, and
    // only under the lock.
    auto& slot = const_cast<FaceEntry&>(face).source;
    if (!slot) slot = std::move(made);
    return slot;
  }

  static std::shared_ptr<const FaceSource> ReadSource(const FaceEntry& face) {
    auto s = std::make_shared<FaceSource>();
    FcChar8* file = nullptr;
    if (FcPatternGetString(face.pattern, FC_FILE, 0, &file) == FcResultMatch && file) {
      s->File = reinterpret_cast<const char*>(file);
    }
    int index = 0;
    if (FcPatternGetInteger(face.pattern, FC_INDEX, 0, &index) == FcResultMatch) s->Index = index;
    FcBool flag = FcFalse;
    if (FcPatternGetBool(face.pattern, FC_EMBOLDEN, 0, &flag) == FcResultMatch) s->Embolden = flag != FcFalse;
    // Anti-aliased grey coverage; slight hinting (vertical only) unless the
    // face's configuration turns hinting off; whole-pixel advances.
    bool hinting = true;
    if (FcPatternGetBool(face.pattern, FC_HINTING, 0, &flag) == FcResultMatch) hinting = flag != FcFalse;
    int hintStyle = FC_HINT_SLIGHT;
    if (FcPatternGetInteger(face.pattern, FC_HINT_STYLE, 0, &hintStyle) == FcResultMatch && hintStyle == FC_HINT_NONE) {
      hinting = false;
    }
    std::int32_t flags = FT_LOAD_NO_BITMAP;
    if (!hinting) {
      flags |= FT_LOAD_NO_HINTING;
    } else {
      flags |= FT_LOAD_TARGET_LIGHT;
      if (FcPatternGetBool(face.pattern, FC_AUTOHINT, 0, &flag) == FcResultMatch && flag) flags |= FT_LOAD_FORCE_AUTOHINT;
    }
    s->LoadFlags = flags;
    LoadDesign(*s);
    return s;
  }

  static void LoadDesign(FaceSource& s) {
    FT_Library library = ThreadFonts::Get().Library();
    FT_Face ft = nullptr;
    if (!library || s.File.empty() || FT_New_Face(library, s.File.c_str(), s.Index, &ft) != 0) return;
    DesignMetrics& d = s.Design;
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
    s.Valid = true;
    FT_Done_Face(ft);
  }

  static int RoundUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

  static FontMetrics ComputeMetrics(const FaceSource& face, int em) {
    const DesignMetrics& d = face.Design;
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
      // The advance of "x" as text would measure it.
      m.AveCharWidth = 1;
      FT_Library library = ThreadFonts::Get().Library();
      FT_Face ft = nullptr;
      if (library && face.Valid && FT_New_Face(library, face.File.c_str(), face.Index, &ft) == 0) {
        m.AveCharWidth = std::max(1, static_cast<int>(LoadAdvance(ft, face, em, FT_Get_Char_Index(ft, 'x'))));
        FT_Done_Face(ft);
      }
    }
    return m;
  }

  std::mutex lock_;
  FcConfig* config_ = nullptr;
  std::uint64_t nextId_ = 1;
  std::string confFile_;
  struct CachedInstance {
    std::shared_ptr<const FontInstance> instance;
    std::shared_ptr<const FamilyEntry> family;
  };
  LruMap<std::tuple<std::string, bool, bool>, std::shared_ptr<const FamilyEntry>, kMaxFamilies> families_;
  LruMap<std::tuple<FcPattern*, int>, CachedInstance, kMaxInstances> instances_;
};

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

// Limits of one workspace's caches; past them the caches start afresh.
constexpr std::size_t kMaxThreadFonts = 64;
constexpr std::size_t kMaxThreadFaces = 32;
constexpr std::size_t kMaxThreadSized = 256;
constexpr std::size_t kMaxMaskBytes = std::size_t{16} << 20;

}  // namespace

// ---------------------------------------------------------------- loading

double LoadAdvance(FT_Face face, const FaceSource& source, int em, std::uint32_t glyph) {
  FT_Set_Transform(face, nullptr, nullptr);
  if (FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(em) * 64, static_cast<FT_F26Dot6>(em) * 64, 0, 0) != 0) return 0;
  if (FT_Load_Glyph(face, glyph, source.LoadFlags) != 0) return 0;
  if (source.Embolden) FT_GlyphSlot_Embolden(face->glyph);
  // Whole-pixel advances, as hinted metrics give them.
  return static_cast<double>((face->glyph->metrics.horiAdvance + 32) & -64) / 64.0;
}

// ---------------------------------------------------------------- in a workspace

SizedFace::SizedFace(ThreadFonts& owner, std::shared_ptr<const FontInstance> instance, FT_Face face)
    : owner_(&owner), instance_(std::move(instance)), face_(face) {}

double SizedFace::Advance(std::uint32_t glyph) {
  if (glyph < advances_.size() && advances_[glyph] >= 0) return advances_[glyph];
  const double a = face_ ? LoadAdvance(face_, *instance_->Source, instance_->Em, glyph) : 0;
  if (glyph < (1u << 20)) {
    if (advances_.size() <= glyph) advances_.resize(std::max<std::size_t>(glyph + 1, 128), -1.0);
    advances_[glyph] = a;
  }
  return a;
}

bool SizedFace::Prepare(double angle) const {
  // The transform turns the glyph (and a synthetic slant, none here) about
  // its origin; FreeType hints first, then turns.
  FT_Matrix m;
  if (angle == 0) {
    FT_Set_Transform(face_, nullptr, nullptr);
  } else {
    const double c = std::cos(angle), s = std::sin(angle);
    m.xx = static_cast<FT_Fixed>(std::lround(c * 65536.0));
    m.xy = static_cast<FT_Fixed>(std::lround(-s * 65536.0));
    m.yx = static_cast<FT_Fixed>(std::lround(s * 65536.0));
    m.yy = static_cast<FT_Fixed>(std::lround(c * 65536.0));
    FT_Set_Transform(face_, &m, nullptr);
  }
  const FT_F26Dot6 size = static_cast<FT_F26Dot6>(instance_->Em) * 64;
  return FT_Set_Char_Size(face_, size, size, 0, 0) == 0;
}

const GlyphMask* SizedFace::Mask(std::uint32_t glyph, double angle) {
  if (angle == 0 && glyph < (1u << 20)) {
    if (glyph < upright_.size() && upright_[glyph].Known) return &upright_[glyph];
    const GlyphMask mask = Render(glyph, 0);
    if (upright_.size() <= glyph) upright_.resize(std::max<std::size_t>(glyph + 1, 128));
    upright_[glyph] = mask;
    return &upright_[glyph];
  }
  std::size_t turn = 0;
  while (turn < angles_.size() && std::bit_cast<std::uint64_t>(angles_[turn]) != std::bit_cast<std::uint64_t>(angle)) {
    ++turn;
  }
  if (turn == angles_.size()) {
    if (angles_.size() >= 64) ClearMasks();
    turn = angles_.size();
    angles_.push_back(angle);
  }
  const std::uint64_t key = (static_cast<std::uint64_t>(turn) << 32) | glyph;
  if (auto it = masks_.find(key); it != masks_.end()) return &it->second;
  const GlyphMask mask = Render(glyph, angle);
  return &masks_.emplace(key, mask).first->second;
}

GlyphMask SizedFace::Render(std::uint32_t glyph, double angle) {
  GlyphMask mask;
  mask.Known = true;
  if (!face_) return mask;
  // Huge glyphs fill the cache quickly: past its budget every face starts
  // afresh (the caller holds no mask while a new one is made).
  if (owner_->maskBytes > kMaxMaskBytes) owner_->ClearAllMasks();
  if (Prepare(angle) && FT_Load_Glyph(face_, glyph, instance_->Source->LoadFlags) == 0) {
    FT_GlyphSlot slot = face_->glyph;
    if (instance_->Source->Embolden) FT_GlyphSlot_Embolden(slot);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
        slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const FT_Bitmap& b = slot->bitmap;
      mask.Left = slot->bitmap_left;
      mask.Top = -slot->bitmap_top;
      mask.Width = static_cast<int>(b.width);
      mask.Height = static_cast<int>(b.rows);
      mask.Offset = pool_.size();
      pool_.resize(pool_.size() + static_cast<std::size_t>(mask.Width) * mask.Height);
      for (int y = 0; y < mask.Height; ++y) {
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        std::memcpy(pool_.data() + mask.Offset + static_cast<std::size_t>(y) * mask.Width, row,
                    static_cast<std::size_t>(mask.Width));
      }
      owner_->maskBytes += static_cast<std::size_t>(mask.Width) * mask.Height;
    }
  }
  FT_Set_Transform(face_, nullptr, nullptr);
  return mask;
}

std::size_t SizedFace::CacheBytes() const {
  return pool_.capacity() + upright_.capacity() * sizeof(GlyphMask) + advances_.capacity() * sizeof(double) +
         masks_.size() * (sizeof(GlyphMask) + sizeof(std::uint64_t));
}

void SizedFace::ClearMasks() {
  owner_->maskBytes -= std::min(owner_->maskBytes, pool_.size());
  masks_.clear();
  upright_.clear();
  pool_.clear();
  pool_.shrink_to_fit();
  angles_.clear();
}

namespace {

// Records FreeType's outline walk, quadratic pieces as the cubics that
// trace them.
struct OutlineRecorder {
  GlyphOutline* out = nullptr;
  bool open = false;
  PathPoint last{};

  static OutlineRecorder& Of(void* user) { return *static_cast<OutlineRecorder*>(user); }
  static PathPoint Pt(const FT_Vector* p) { return PathPoint{p->x / 64.0, p->y / 64.0}; }
  void Add(PathVerb v, std::initializer_list<PathPoint> pts) {
    out->Verbs.push_back(v);
    out->Points.insert(out->Points.end(), pts);
  }
  static int MoveTo(const FT_Vector* to, void* user) {
    OutlineRecorder& k = Of(user);
    if (k.open) k.Add(PathVerb::Close, {});
    k.last = Pt(to);
    k.Add(PathVerb::Move, {k.last});
    k.open = true;
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    OutlineRecorder& k = Of(user);
    k.last = Pt(to);
    k.Add(PathVerb::Line, {k.last});
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    OutlineRecorder& k = Of(user);
    const PathPoint p0 = k.last, q = Pt(control), p3 = Pt(to);
    const PathPoint c1{p0.X + 2.0 / 3.0 * (q.X - p0.X), p0.Y + 2.0 / 3.0 * (q.Y - p0.Y)};
    const PathPoint c2{p3.X + 2.0 / 3.0 * (q.X - p3.X), p3.Y + 2.0 / 3.0 * (q.Y - p3.Y)};
    k.last = p3;
    k.Add(PathVerb::Curve, {c1, c2, p3});
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    OutlineRecorder& k = Of(user);
    k.last = Pt(to);
    k.Add(PathVerb::Curve, {Pt(c1), Pt(c2), k.last});
    return 0;
  }
};

}  // namespace

const GlyphOutline& SizedFace::Outline(std::uint32_t glyph) {
  if (auto it = outlines_.find(glyph); it != outlines_.end()) return it->second;
  if (outlines_.size() >= 4096) outlines_.clear();
  GlyphOutline& outline = outlines_[glyph];
  if (!face_ || !Prepare(0) || FT_Load_Glyph(face_, glyph, instance_->Source->LoadFlags) != 0) return outline;
  FT_GlyphSlot slot = face_->glyph;
  if (instance_->Source->Embolden) FT_GlyphSlot_Embolden(slot);
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return outline;
  FT_Outline_Funcs funcs{};
  funcs.move_to = &OutlineRecorder::MoveTo;
  funcs.line_to = &OutlineRecorder::LineTo;
  funcs.conic_to = &OutlineRecorder::ConicTo;
  funcs.cubic_to = &OutlineRecorder::CubicTo;
  OutlineRecorder rec;
  rec.out = &outline;
  if (FT_Outline_Decompose(&slot->outline, &funcs, &rec) != 0) {
    outline = GlyphOutline{};
  } else if (rec.open) {
    outline.Verbs.push_back(PathVerb::Close);
  }
  return outline;
}

ThreadFonts::ThreadFonts() {
  if (FT_Init_FreeType(&library) != 0) library = nullptr;
}

ThreadFonts::~ThreadFonts() {
  Reset();
  if (library) FT_Done_FreeType(library);
}

void ThreadFonts::Reset() {
  last = nullptr;
  fonts.clear();
  sized.clear();
  for (auto& [key, face] : faces) {
    if (face) FT_Done_Face(face);
  }
  faces.clear();
  maskBytes = 0;
}

std::size_t ThreadFonts::CacheBytes() const {
  std::size_t bytes = 0;
  for (const auto& [id, s] : sized) bytes += s->CacheBytes();
  for (const auto& [key, f] : fonts) bytes += sizeof(ThreadFont) + f->others.size() * sizeof(CharGlyph);
  return bytes;
}

void ThreadFonts::ClearAllMasks() {
  for (auto& [id, s] : sized) s->ClearMasks();
  maskBytes = 0;
}

// ---------------------------------------------------------------- workspaces

namespace {

// Under the address sanitizer nothing is kept, as in the buffer pool, so
// that a workspace used after it was given back is found.
constexpr bool kKeepWorkspaces = PV_BUFFER_POOL_KEEPS != 0;
constexpr std::size_t kMostIdleWorkspaces = 64;

struct IdleWorkspace {
  std::unique_ptr<ThreadFonts> Fonts;
  std::thread::id LastHolder;
  std::size_t CacheBytes = 0;
};

struct WorkspacePool {
  std::mutex Lock;
  std::array<IdleWorkspace, kMostIdleWorkspaces + 1> Idle{};  // oldest first
  std::size_t Count = 0;
  std::size_t CacheBytes = 0;
  std::size_t InUse = 0;

  std::unique_ptr<ThreadFonts> RemoveAt(std::size_t i) noexcept {
    std::unique_ptr<ThreadFonts> fonts = std::move(Idle[i].Fonts);
    CacheBytes -= Idle[i].CacheBytes;
    for (std::size_t j = i + 1; j < Count; ++j) Idle[j - 1] = std::move(Idle[j]);
    --Count;
    return fonts;
  }
};

// Never destroyed: threads may give their workspaces back while the
// process ends.
WorkspacePool& ThePool() {
  static WorkspacePool* pool = new WorkspacePool;
  return *pool;
}

std::unique_ptr<ThreadFonts> TakeWorkspace() {
  WorkspacePool& pool = ThePool();
  {
    const std::lock_guard<std::mutex> hold(pool.Lock);
    if (pool.Count > 0) {
      // The one this thread gave back last, whose memory is likeliest in
      // this processor's cache; else the latest given back.
      std::size_t pick = pool.Count - 1;
      const std::thread::id self = std::this_thread::get_id();
      for (std::size_t i = pool.Count; i-- > 0;) {
        if (pool.Idle[i].LastHolder == self) {
          pick = i;
          break;
        }
      }
      ++pool.InUse;
      return pool.RemoveAt(pick);
    }
  }
  auto made = std::make_unique<ThreadFonts>();
  const std::lock_guard<std::mutex> hold(pool.Lock);
  ++pool.InUse;
  return made;
}

void GiveWorkspace(std::unique_ptr<ThreadFonts> fonts) noexcept {
  // The oldest idle ones make room; they are freed after the lock is let go.
  std::array<std::unique_ptr<ThreadFonts>, kMostIdleWorkspaces + 1> freed;
  std::size_t nFreed = 0;
  const std::size_t bytes = kKeepWorkspaces ? fonts->CacheBytes() : 0;
  WorkspacePool& pool = ThePool();
  {
    const std::lock_guard<std::mutex> hold(pool.Lock);
    --pool.InUse;
    if (kKeepWorkspaces) {
      pool.Idle[pool.Count++] = IdleWorkspace{std::move(fonts), std::this_thread::get_id(), bytes};
      pool.CacheBytes += bytes;
      while (pool.Count > 0 && (pool.Count > MaxIdleFontWorkspaces() || pool.CacheBytes > MaxIdleFontCacheBytes)) {
        freed[nFreed++] = pool.RemoveAt(0);
      }
    }
  }
  fonts.reset();
}

// The calling thread's workspace and how deep it is in scopes; the
// workspace goes back to the pool when the thread ends.
struct HeldWorkspace {
  std::unique_ptr<ThreadFonts> Fonts;
  int Depth = 0;
  ~HeldWorkspace() {
    if (Fonts) GiveWorkspace(std::move(Fonts));
  }
};

thread_local HeldWorkspace held;

}  // namespace

ThreadFonts& ThreadFonts::Get() {
  HeldWorkspace& h = held;
  if (!h.Fonts) h.Fonts = TakeWorkspace();
  return *h.Fonts;
}

FontWorkspaceScope::FontWorkspaceScope() noexcept { ++held.Depth; }

FontWorkspaceScope::~FontWorkspaceScope() {
  HeldWorkspace& h = held;
  if (--h.Depth == 0 && h.Fonts) GiveWorkspace(std::move(h.Fonts));
}

std::size_t MaxIdleFontWorkspaces() {
  static const std::size_t most = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, kMostIdleWorkspaces);
  return most;
}

FontWorkspaceState FontWorkspaces() {
  WorkspacePool& pool = ThePool();
  const std::lock_guard<std::mutex> hold(pool.Lock);
  return FontWorkspaceState{pool.Count, pool.CacheBytes, pool.InUse};
}

void ReleaseFontWorkspaces() noexcept {
  std::array<std::unique_ptr<ThreadFonts>, kMostIdleWorkspaces + 1> freed;
  std::size_t nFreed = 0;
  WorkspacePool& pool = ThePool();
  {
    const std::lock_guard<std::mutex> hold(pool.Lock);
    while (pool.Count > 0) freed[nFreed++] = pool.RemoveAt(0);
  }
}

bool HoldsFontWorkspace() noexcept { return held.Fonts != nullptr; }

FT_Face ThreadFonts::Face(const FaceSource& source) {
  std::string key = source.File;
  key.push_back('\0');
  key += std::to_string(source.Index);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (!library || !source.Valid || FT_New_Face(library, source.File.c_str(), source.Index, &face) != 0) face = nullptr;
  faces.emplace(std::move(key), face);
  return face;
}

SizedFace* ThreadFonts::Sized(const std::shared_ptr<const FontInstance>& instance) {
  auto it = sized.find(instance->Id);
  if (it != sized.end()) return it->second.get();
  auto made = std::make_unique<SizedFace>(*this, instance, Face(*instance->Source));
  SizedFace* raw = made.get();
  sized.emplace(instance->Id, std::move(made));
  return raw;
}

ThreadFont& ThreadFonts::Font(const LogFont& font) {
  const bool bold = font.Weight >= 600;
  if (last && last->height == font.Height && last->bold == bold && last->italic == font.Italic &&
      last->name == font.FaceName) {
    return *last;
  }
  std::string key = font.FaceName;
  key.push_back('\0');
  key += std::to_string(font.Height);
  key.push_back(bold ? 'b' : '-');
  key.push_back(font.Italic ? 'i' : '-');
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    if (faces.size() >= kMaxThreadFaces || sized.size() >= kMaxThreadSized) {
      Reset();
    } else if (fonts.size() >= kMaxThreadFonts) {
      // Only the descriptions are full: the least recently met one goes,
      // its faces stay for the others.
      auto oldest = fonts.begin();
      for (auto f = fonts.begin(); f != fonts.end(); ++f)
        if (f->second->lastUse < oldest->second->lastUse) oldest = f;
      if (oldest->second.get() == last) last = nullptr;
      fonts.erase(oldest);
    }
    auto made = std::make_unique<ThreadFont>();
    made->name = font.FaceName;
    made->height = font.Height;
    made->bold = bold;
    made->italic = font.Italic;
    FontSystem& system = FontSystem::Get();
    made->family = system.Family(font.FaceName, bold, font.Italic);
    if (!made->family->faces.empty()) {
      made->em = EmPixels(font, made->family);
      made->faces.assign(made->family->faces.size(), nullptr);
      made->metrics = system.Instance(made->family, 0, made->em)->Metrics;
    }
    it = fonts.emplace(std::move(key), std::move(made)).first;
  }
  if (maskBytes > kMaxMaskBytes) ClearAllMasks();
  last = it->second.get();
  last->lastUse = ++uses;
  return *last;
}

SizedFace* ThreadFonts::FaceOf(ThreadFont& font, std::size_t index) {
  if (!font.faces[index]) font.faces[index] = Sized(FontSystem::Get().Instance(font.family, index, font.em));
  return font.faces[index];
}

CharGlyph ThreadFonts::Lookup(ThreadFont& font, char32_t cp) {
  if (cp < font.ascii.size() && font.ascii[cp].face) return font.ascii[cp];
  if (cp >= font.ascii.size()) {
    if (auto it = font.others.find(cp); it != font.others.end()) return it->second;
  }
  CharGlyph g;
  const std::size_t index = FaceFor(*font.family, cp);
  g.face = FaceOf(font, index);
  FT_Face ft = g.face->Face();
  g.glyph = ft ? FT_Get_Char_Index(ft, cp) : 0;
  g.advance = g.face->Advance(g.glyph);
  if (cp < font.ascii.size()) {
    font.ascii[cp] = g;
  } else {
    if (font.others.size() >= 8192) font.others.clear();
    font.others.emplace(cp, g);
  }
  return g;
}

// ---------------------------------------------------------------- interface

std::string ResolveFontFamily(const std::string& faceName, bool bold, bool italic) {
  return FontSystem::Get().Family(faceName, bold, italic)->family;
}

std::vector<std::string> ResolveFontFaces(const std::string& faceName, bool bold, bool italic) {
  const auto family = FontSystem::Get().Family(faceName, bold, italic);
  std::vector<std::string> faces;
  for (const FaceEntry& f : family->faces) {
    FcChar8* file = nullptr;
    int index = 0;
    FcPatternGetString(f.pattern, FC_FILE, 0, &file);
    FcPatternGetInteger(f.pattern, FC_INDEX, 0, &index);
    faces.push_back((file ? reinterpret_cast<const char*>(file) : "") + std::string("#") + std::to_string(index));
  }
  return faces;
}

std::size_t CachedFontFamilies() { return FontSystem::Get().CachedFamilies(); }
std::size_t MaxCachedFontFamilies() { return kMaxFamilies; }

bool FontsCoverText(const std::string& faceName, const std::string& utf8Text) {
  auto family = FontSystem::Get().Family(faceName, false, false);
  std::size_t i = 0;
  while (i < utf8Text.size()) {
    const char32_t cp = NextCodePoint(utf8Text, i);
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

std::string LoadFirstFontAliasFile(const std::vector<std::string>& candidates,
                                   const std::function<bool(const std::string&)>& load, std::ostream& warnings) {
  for (const std::string& path : candidates) {
    if (path.empty()) continue;
    // A candidate that is not there is the usual case and passes quietly;
    // one that cannot be looked at or read (a folder or file of another
    // account) is passed over too, but said, since it may be the one meant.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
      warnings << "plotvane: passing over the font aliases file " << path << ": " << ec.message() << "\n";
      continue;
    }
    if (ec || !std::filesystem::exists(status)) continue;
    if (!std::filesystem::is_regular_file(status)) {
      warnings << "plotvane: passing over the font aliases file " << path << ": not a regular file\n";
      continue;
    }
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) {
      warnings << "plotvane: passing over the font aliases file " << path << ": "
               << std::error_code(errno, std::generic_category()).message() << "\n";
      continue;
    }
    if (load(path)) return path;
  }
  return {};
}

std::string LoadedFontConfigFile() { return FontSystem::Get().ConfigFile(); }

// Line breaks, tabs and the other C0 controls and DEL draw nothing and take
// no room: fonts map some of them to symbols (a note for CR, an arrow for
// tab), which a text from a page must never show.
namespace {
bool IsControlCharacter(char32_t cp) { return cp < 0x20 || cp == 0x7F; }
}  // namespace

FontMetrics GetFontMetrics(const LogFont& font) { return ThreadFonts::Get().Font(font).metrics; }

TextLayout LayoutText(const LogFont& font, std::string_view utf8, int charExtra) {
  TextLayout layout;
  ThreadFonts& fonts = ThreadFonts::Get();
  ThreadFont& tf = fonts.Font(font);
  if (tf.family->faces.empty()) return layout;
  layout.Metrics = tf.metrics;
  layout.Glyphs.reserve(utf8.size());
  double pen = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (IsControlCharacter(cp)) continue;
    const CharGlyph g = fonts.Lookup(tf, cp);
    layout.Glyphs.push_back(PlacedGlyph{g.face, g.glyph, pen});
    // The extra spacing goes after every character.
    pen += g.advance + charExtra;
  }
  layout.Width = static_cast<int>(std::floor(pen + 0.5));
  return layout;
}

int MeasureText(const LogFont& font, std::string_view utf8, int charExtra) {
  ThreadFonts& fonts = ThreadFonts::Get();
  ThreadFont& tf = fonts.Font(font);
  if (tf.family->faces.empty()) return 0;
  double pen = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (!IsControlCharacter(cp)) pen += fonts.Lookup(tf, cp).advance + charExtra;
  }
  return static_cast<int>(std::floor(pen + 0.5));
}

}  // namespace plotvane::platform::gdi
