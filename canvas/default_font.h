#pragma once
// The canvas unit's default font (name and point size). Every new TDezFont
// and every ResetToDefaults uses it. It starts as "Arial", 8; the canvas
// unit's start-up calls InitDefaultFont with the message table's texts, once,
// before any chart is drawn; afterwards it is only read.

#include <string>
#include <string_view>

namespace plotvane {

std::string DefaultFontName();
int DefaultFontSize();

// Primary language identifier of Japanese, the one language for which the
// default font follows the system's interface font.
inline constexpr int LANG_JAPANESE = 0x11;

// Primary language of the process's user interface, from the locale
// environment (LC_ALL, LC_MESSAGES, LANG): 0x11 for Japanese ("ja..."),
// 0x09 for English and anything else.
int SystemPrimaryLanguage();

// Sets the default font from the message table's size text (its integer
// value; 8 when it is not a number) and name text. On a Japanese system a
// size of 8 becomes the point size of the class library's default font, and
// the name "Arial" that font's name.
void InitDefaultFont(std::string_view SizeText, std::string_view NameText);
// The same with the language given, for tests.
void InitDefaultFont(std::string_view SizeText, std::string_view NameText, int PrimaryLanguage);
// Unit shutdown: clears the name.
void ClearDefaultFont();

}  // namespace plotvane
