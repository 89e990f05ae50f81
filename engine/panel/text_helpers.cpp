/*
 * Turns integers into text, builds unique component names by trying numbers in turn, and replaces
 * or removes a character in a copy.
 */
#include "engine/panel/text_helpers.h"

#include <limits>

#include "platform/base/strings.h"

namespace plotvane {

std::string IntToString(std::int32_t value) { return IntToStr(value); }

std::string UniqueComponentName(const ComponentNameTaken& nameTaken, const std::string& baseName) {
  if (!nameTaken) return baseName + "1";
  // An owner has finitely many components, so a free number comes soon.
  for (std::int32_t n = 1; n < std::numeric_limits<std::int32_t>::max(); ++n) {
    std::string name = baseName + IntToString(n);
    if (!nameTaken(name)) return name;
  }
  // The loop stops short of the maximum because ++n beyond it would overflow; this last name is
  // returned without asking nameTaken.
  return baseName + IntToString(std::numeric_limits<std::int32_t>::max());
}

std::string ReplaceCharInText(std::string_view text, char oldChar, char newChar) {
  std::string out(text);
  if (oldChar == newChar) return out;
  if (newChar == '\0') {
    std::erase(out, oldChar);
  } else {
    for (char& c : out) {
      if (c == oldChar) c = newChar;
    }
  }
  return out;
}

}  // namespace plotvane
