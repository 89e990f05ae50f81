/*
 * Text helpers for a small HTML dialect: attribute pairs, entities, colour values and shortened
 * quotes of the input. They work on bytes and fold case for ASCII letters only, apart from the
 * quoting and cutting helpers, which respect UTF-8 sequence boundaries. Malformed attributes,
 * entities and UTF-8 are tolerated and read as far as they go; a malformed "#" colour raises
 * EConvertError. Scan length, attribute count and quote length are bounded by html_limits.
 */
#include "canvas/html_markup.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "canvas/DezHtml.h"
#include "platform/base/color_text.h"
#include "platform/base/exception.h"
#include "platform/base/strings.h"

namespace plotvane {

namespace {

// The cast matters: where char is signed, bytes of UTF-8 sequences from 0x80 up would be negative
// and count as blanks.
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlankByte(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankByte(s.back())) s.remove_suffix(1);
  return s;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Length of the UTF-8 sequence starting at Text[I] and its code point; 0
// for a broken sequence (a stray continuation byte, a truncated or
// over-long form, a surrogate, a value past U+10FFFF).
std::size_t Utf8Sequence(std::string_view Text, std::size_t I, std::uint32_t& Code) {
  const auto b0 = static_cast<unsigned char>(Text[I]);
  std::size_t len = 0;
  std::uint32_t min = 0;
  if (b0 < 0x80) {
    Code = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this length. The bytes C0 80 decode to 0, which is
    // below 0x80, so the final check rejects them as over-long.
    len = 2, Code = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, Code = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, Code = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
  // never reads past it.
  if (I + len > Text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(Text[I + k]);
    if ((b & 0xC0) != 0x80) return 0;
    Code = (Code << 6) | (b & 0x3F);
  }
  if (Code < min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (UpperAscii(A[i]) != UpperAscii(B[i])) return false;
  return true;
}

bool StartsWithTextAscii(std::string_view Text, std::string_view Prefix) {
  return Text.size() >= Prefix.size() && SameTextAscii(Text.substr(0, Prefix.size()), Prefix);
}

std::vector<THtmlAttribute> ReadHtmlAttributes(std::string_view Text) {
  std::vector<THtmlAttribute> pairs;
  const std::string_view t = Text.substr(0, std::min(Text.size(), html_limits::MaxTagScan));
  const std::size_t n = t.size();
  std::size_t pos = 0;
  while (pos < n && static_cast<int>(pairs.size()) < html_limits::MaxAttributes) {
    const std::size_t eq = t.find('=', pos);
    if (eq == std::string_view::npos) break;
    THtmlAttribute pair;
    pair.Name = TrimBlanks(t.substr(pos, eq - pos));
    std::size_t v = eq + 1;
    while (v < n && IsBlankByte(t[v])) ++v;
    // A quoted value is kept as it stands, blanks and "=" included, with no escape for the quote
    // itself. Without a closing quote it takes the rest of the text and ends the scan.
    if (v < n && t[v] == '"') {
      const std::size_t close = t.find('"', v + 1);
      if (close == std::string_view::npos) {
        pair.Value = t.substr(v + 1);
        pos = n;
      } else {
        pair.Value = t.substr(v + 1, close - v - 1);
        pos = close + 1;
      }
    } else {
      // An unquoted value may contain blanks. In "face=Courier New size=10" the scan steps back
      // from the second "=" over the word "size", so the value is "Courier New" and pos lands just
      // before the next name.
      const std::size_t next = t.find('=', v);
      if (next == std::string_view::npos) {
        pair.Value = TrimBlanks(t.substr(v));
        pos = n;
      } else {
        // The next name is the last word before the next "=".
        std::size_t blank = next;
        while (blank > v && IsBlankByte(t[blank - 1])) --blank;
        while (blank > v && !IsBlankByte(t[blank - 1])) --blank;
        // For "a=b=c" nothing separates a value from the next name: a gets an empty value and the
        // scan resumes at b, which gets c. pos still moves past the first "=", so the loop
        // advances.
        if (blank == v) {
          pos = v;  // no blank: the value is empty and the word is the next name
        } else {
          pair.Value = TrimBlanks(t.substr(v, blank - v));
          pos = blank;
        }
      }
    }
    pairs.push_back(pair);
  }
  return pairs;
}

std::string DecodeHtmlEntities(std::string_view Run) {
  static constexpr std::array<std::pair<std::string_view, char>, 4> kEntities{
      {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}}};
  std::string out;
  out.reserve(Run.size());
  std::size_t pos = 0;
  // A single pass in which decoded output is not read again: "&amp;lt;" becomes "&lt;" and not
  // "<".
  while (pos < Run.size()) {
    const std::size_t amp = Run.find('&', pos);
    if (amp == std::string_view::npos) {
      out.append(Run.substr(pos));
      break;
    }
    out.append(Run.substr(pos, amp - pos));
    pos = amp + 1;
    // An ampersand that starts none of the four names is kept as a plain character, and pos moves
    // past it alone. Names match in lower case only and need their semicolon.
    char decoded = '&';
    for (const auto& [name, c] : kEntities) {
      if (Run.substr(amp).starts_with(name)) {
        decoded = c;
        pos = amp + name.size();
        break;
      }
    }
    out.push_back(decoded);
  }
  return out;
}

TColor HtmlColorToColor(std::string_view Value) {
  const std::string v = UpperCase(TrimBlanks(Value));
  // The values are in 0x00BBGGRR order, which is why RED is 0x0000FF and BLUE 0xFF0000.
  static constexpr std::array<std::pair<std::string_view, TColor>, 7> kNames{{{"BLACK", 0x000000},
                                                                             {"RED", 0x0000FF},
                                                                             {"BLUE", 0xFF0000},
                                                                             {"YELLOW", 0x00FFFF},
                                                                             {"WHITE", 0xFFFFFF},
                                                                             {"GREEN", 0x008000},
                                                                             {"LIME", 0x00FF00}}};
  for (const auto& [name, color] : kNames)
    if (v == name) return color;
  if (!v.empty() && v[0] == '#') {
    // Exactly six hex digits are required; the three-digit short form raises the error.
    bool ok = v.size() == 7;
    for (std::size_t i = 1; ok && i < v.size(); ++i) ok = HexDigit(v[i]) >= 0;
    if (!ok) throw EConvertError("'" + v + "' is not a valid colour value");
    const auto pair = [&](std::size_t i) { return static_cast<TColor>(HexDigit(v[i]) * 16 + HexDigit(v[i + 1])); };
    // The text gives red first, and red is the lowest byte: "#FF8000" becomes 255 + 128 * 256 + 0
    // = 0x0080FF.
    return pair(1) + pair(3) * 256 + pair(5) * 65536;
  }
  // Names outside the table are passed on trimmed and in upper case.
  return StringToColor(v);
}

std::string QuoteHtmlRest(std::string_view Rest) {
  std::string out;
  // Counts characters and not bytes, so the result can be several times longer in bytes than the
  // limit.
  int kept = 0;
  std::size_t i = 0;
  while (i < Rest.size() && kept < html_limits::MaxQuotedCharacters) {
    std::uint32_t code = 0;
    const std::size_t len = Utf8Sequence(Rest, i, code);
    // Only one byte is skipped after a broken sequence, so a valid character right behind it is
    // still found. Skipped bytes and control characters do not count towards the limit.
    if (len == 0) {
      ++i;
      continue;
    }
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    if (!control) {
      out.append(Rest.substr(i, len));
      ++kept;
    }
    i += len;
  }
  return out;
}

std::string_view CutUtf8(std::string_view Text, std::size_t MaxBytes) {
  if (Text.size() <= MaxBytes) return Text;
  // Text is longer than MaxBytes here, so Text[end] can be read. With the bytes 61 C3 A9 and a
  // limit of 2, Text[2] is a continuation byte, end drops to 1, and only the first byte is
  // returned instead of half a character.
  std::size_t end = MaxBytes;
  // Back off continuation bytes so the cut falls before a lead byte.
  while (end > 0 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80) --end;
  return Text.substr(0, end);
}

}  // namespace plotvane
