/*
 * Keeps the process-wide font name and size behind one mutex and hands out copies of them.
 * InitDefaultFont parses the size text and settles both values before it takes the lock, then
 * stores them together, so a reader waits only for the assignments. A caller that needs both
 * values takes the lock once for each.
 */
#include "canvas/default_font.h"

#include <charconv>
#include <cstdlib>
#include <mutex>

#include "platform/gdi/graphics_objects.h"

namespace plotvane {

namespace {

// Written at unit start-up and shutdown only; the lock keeps a reader on
// another thread from seeing a half-written name.
std::mutex& FontMutex() {
  static std::mutex m;
  return m;
}
std::string& FontName() {
  static std::string name = "Arial";
  return name;
}
int gDefaultFontSize = 8;

// The whole trimmed text has to be one decimal int: "12pt", an empty text and an overflowing
// number give the fallback. std::from_chars accepts no plus sign, so one is taken off first and "
// +10 " reads as 10.
int ParseSize(std::string_view text, int fallback) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return fallback;
  return value;
}

}  // namespace

std::string DefaultFontName() {
  std::lock_guard lock(FontMutex());
  return FontName();
}

int DefaultFontSize() {
  std::lock_guard lock(FontMutex());
  return gDefaultFontSize;
}

int SystemPrimaryLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // An empty variable counts as unset. The first non-empty one decides, so LC_ALL=en_US hides
    // LANG=ja_JP.
    if (v && *v) {
      std::string_view s(v);
      return s.substr(0, 2) == "ja" ? LANG_JAPANESE : 0x09;
    }
  }
  return 0x09;
}

void InitDefaultFont(std::string_view SizeText, std::string_view NameText) {
  InitDefaultFont(SizeText, NameText, SystemPrimaryLanguage());
}

void InitDefaultFont(std::string_view SizeText, std::string_view NameText, int PrimaryLanguage) {
  const bool japanese = PrimaryLanguage == LANG_JAPANESE;
  const TFont screenFont;  // the class library's default screen font
  int size = ParseSize(SizeText, 8);
  // A size text of "8" and an unreadable one look the same here; both follow the screen font.
  if (size == 8 && japanese) size = screenFont.Size();
  std::string name(NameText);
  if (name == "Arial" && japanese) name = screenFont.Name();
  std::lock_guard lock(FontMutex());
  gDefaultFontSize = size;
  FontName() = std::move(name);
}

void ClearDefaultFont() {
  std::lock_guard lock(FontMutex());
  FontName().clear();
}

}  // namespace plotvane
