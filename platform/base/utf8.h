#pragma once
// UTF-8 is the text form inside the system; UTF-16 appears only at the
// component boundary. Malformed input never fails: every byte that does not
// start a well-formed sequence (overlong forms, surrogates and values above
// U+10FFFF included) reads as U+FFFD, and lone UTF-16 surrogates likewise.

#include <cstddef>
#include <string>
#include <string_view>

namespace plotvane {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Reads the code point at `pos` and moves `pos` past it (one byte for a
// malformed sequence). `pos` must be below text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

// Appends a code point as UTF-8; invalid ones as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

bool IsValidUtf8(std::string_view text);
// Code points in the text (malformed bytes count one each).
std::size_t Utf8Length(std::string_view text);
// The text with every malformed byte replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace plotvane
