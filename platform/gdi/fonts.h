#pragma once
// The font system: face names resolved through fontconfig (with the
// project's alias file for the Windows CJK family names), resolved families
// and sized faces kept in bounded caches shared by every device context.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace plotvane::platform::gdi {

// The installed family that a face name with this weight and slant
// resolves to ("Arial" gives "Liberation Sans").
std::string ResolveFontFamily(const std::string& faceName, bool bold = false, bool italic = false);

// The face files tried for text with this description, in order (the
// resolved face, then fallbacks by coverage), each as "file#index".
std::vector<std::string> ResolveFontFaces(const std::string& faceName, bool bold = false, bool italic = false);

// How many resolved families the process keeps now, and at most.
std::size_t CachedFontFamilies();
std::size_t MaxCachedFontFamilies();

// True when the faces tried for text (the resolved face, then fallbacks by
// character coverage) have a glyph for every character of text.
bool FontsCoverText(const std::string& faceName, const std::string& utf8Text);

// Font workspaces: what drawing text keeps for speed (a FreeType library,
// open faces, glyph advances and coverage masks). A thread takes one from
// a process-wide pool the first time it needs fonts and uses it alone,
// without locks; it gives it back when its outermost FontWorkspaceScope
// ends (a call of the component), or when the thread ends, so that an idle
// thread holds none. The pool keeps at most MaxIdleFontWorkspaces() idle
// workspaces whose glyph masks and tables take at most
// MaxIdleFontCacheBytes together; the ones given back longest ago are
// freed first. Builds with the address
// sanitizer keep none. Nothing taken from a workspace (a text layout)
// outlives the scope it was made in.
class FontWorkspaceScope {
 public:
  FontWorkspaceScope() noexcept;
  ~FontWorkspaceScope();
  FontWorkspaceScope(const FontWorkspaceScope&) = delete;
  FontWorkspaceScope& operator=(const FontWorkspaceScope&) = delete;
};

inline constexpr std::size_t MaxIdleFontCacheBytes = std::size_t{32} << 20;
// About the number of processors.
std::size_t MaxIdleFontWorkspaces();

// What the pool holds now, for tests and benchmarks: workspaces idle and
// their mask bytes, and workspaces held by threads.
struct FontWorkspaceState {
  std::size_t Idle = 0;
  std::size_t IdleCacheBytes = 0;
  std::size_t InUse = 0;
};
FontWorkspaceState FontWorkspaces();
// Frees every idle workspace.
void ReleaseFontWorkspaces() noexcept;
// Whether the calling thread holds a workspace now.
bool HoldsFontWorkspace() noexcept;

// The alias file that was loaded at start-up (empty when none was found).
std::string LoadedFontConfigFile();

// Hands candidates, in order, to load until one loads, and answers that one
// (empty when none does). A candidate that is missing is skipped quietly;
// one that cannot be looked at or read (say, in a folder of another
// account) is passed over with one line on warnings. Start-up uses it once
// with the standard error.
std::string LoadFirstFontAliasFile(const std::vector<std::string>& candidates,
                                   const std::function<bool(const std::string&)>& load, std::ostream& warnings);

}  // namespace plotvane::platform::gdi
