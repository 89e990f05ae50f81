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
