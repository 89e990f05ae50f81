#pragma once
// The reading side of HTML-subset text: tag attributes, entities, colours
// and the quoted rest of an error message. Every function here is linear in
// its input and bounded by the limits of DezHtml.h.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace plotvane {

// One name=value pair of a tag: both trimmed; a value in double quotes
// without them.
struct THtmlAttribute {
  std::string_view Name;
  std::string_view Value;
};

// The pairs of Text (a tag without its "<NAME " and ">"), left to right.
// A bare value may hold blanks: it runs to the last blank before the next
// "=", whose name follows that blank; a quoted value runs to its closing
// quote (or the end). Text without "=" holds no pair. At most
// html_limits::MaxAttributes pairs are read, from the first
// html_limits::MaxTagScan bytes.
std::vector<THtmlAttribute> ReadHtmlAttributes(std::string_view Text);

// &lt; &gt; &amp; &quot; decoded in one pass (so "&amp;lt;" gives "&lt;").
std::string DecodeHtmlEntities(std::string_view Run);

// BLACK, RED, BLUE, YELLOW, WHITE, GREEN, LIME (any case); "#" and six
// hexadecimal digits RRGGBB; else the class library's colour identifiers
// and integers. Anything else, a malformed "#" form among them, raises
// EConvertError.
TColor HtmlColorToColor(std::string_view Value);

// At most html_limits::MaxQuotedCharacters whole UTF-8 characters of Rest,
// control characters and broken sequences left out.
std::string QuoteHtmlRest(std::string_view Rest);

// Text cut to at most MaxBytes without splitting a UTF-8 character.
std::string_view CutUtf8(std::string_view Text, std::size_t MaxBytes);

// ASCII letters compared without case; other bytes as they are.
bool SameTextAscii(std::string_view A, std::string_view B);
bool StartsWithTextAscii(std::string_view Text, std::string_view Prefix);

}  // namespace plotvane
