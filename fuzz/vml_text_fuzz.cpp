// Any title text and font name through the VML canvas: the first byte
// splits the input into a font name and a text. Checks that the text line
// holds no markup character left bare and only characters XML 1.0 can hold,
// in well-formed UTF-8, and that the font family can add no style property
// or leave its attribute.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/string_list.h"
#include "platform/base/utf8.h"
#include "server/DezVMLCanvas.h"

namespace {

// No bare < > " ', and every & starts one of the references we write.
bool SafeText(std::string_view Text) {
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '<' || c == '>' || c == '"' || c == '\'') return false;
    if (c == '&') {
      const std::string_view rest = Text.substr(i);
      bool known = false;
      for (std::string_view ref : {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"}) known = known || rest.starts_with(ref);
      if (!known) return false;
    }
  }
  return true;
}

// Well-formed UTF-8 of characters XML 1.0 can hold: no C0 control other
// than tab, line feed and carriage return, no U+FFFE or U+FFFF.
bool XmlCharacters(std::string_view Text) {
  if (!plotvane::IsValidUtf8(Text)) return false;
  std::size_t pos = 0;
  while (pos < Text.size()) {
    const char32_t c = plotvane::NextCodePoint(Text, pos);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t split = data[0] % size;
  const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string name(all.substr(0, split < all.size() ? split : all.size()));
  const std::string text(all.substr(name.size()));

  plotvane::TStringList lines;
  plotvane::TVMLCanvas canvas(lines);
  lines.Clear();
  canvas.Font().SetName(name);
  canvas.TextOut(3, 4, text);
  if (lines.Count() != 3) std::abort();
  if (!SafeText(lines[1]) || !XmlCharacters(lines[1])) std::abort();

  const std::string& open = lines[0];
  const std::size_t from = open.find(" font-family:");
  const std::size_t to = open.rfind("; font-size:");
  if (from == std::string::npos || to == std::string::npos || to < from) std::abort();
  const std::string_view family = std::string_view(open).substr(from + 13, to - from - 13);
  if (family.find_first_of(";:()<>\"'\\{}") != std::string_view::npos || !SafeText(family) || !XmlCharacters(family))
    std::abort();
  if (plotvane::VmlFontFamily(name) != family) std::abort();
  return 0;
}
