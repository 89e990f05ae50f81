#pragma once
// Text helpers of the panel unit: the label break characters, integer text,
// unique component names and character replacement.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plotvane {

// Starts a new line inside label, legend and mark texts.
inline constexpr char LabelLineBreak = '\r';
// Separates the columns of a legend text.
inline constexpr char LabelColumnBreak = '\x06';

// Decimal text, a minus sign for negatives, no grouping.
std::string IntToString(std::int32_t value);

// Answers whether a component of the owner already bears the name.
using ComponentNameTaken = std::function<bool(const std::string& name)>;

// baseName followed by the smallest number from 1 that no component of the
// owner bears; without an owner (an empty function) baseName + "1".
std::string UniqueComponentName(const ComponentNameTaken& nameTaken, const std::string& baseName);

// A copy of text with every oldChar turned into newChar, or removed when
// newChar is the null character. Equal characters give the text unchanged.
// Meant for ASCII characters (blank, LabelLineBreak, LabelColumnBreak):
// bytes of multi-byte UTF-8 characters are never matched by them.
std::string ReplaceCharInText(std::string_view text, char oldChar, char newChar);

}  // namespace plotvane
