// Measuring label texts that break into lines.

#include "engine/panel/label_text.h"

#include <algorithm>
#include <string>

#include "engine/panel/text_helpers.h"

namespace plotvane {

int CountLabelLines(std::string_view Text) {
  if (Text.empty()) return 0;
  const int breaks = static_cast<int>(std::count(Text.begin(), Text.end(), LabelLineBreak));
  // A trailing break ends a piece without opening another: "A" + break + break holds two breaks
  // and counts 2, the second piece being empty.
  return Text.back() == LabelLineBreak ? breaks : breaks + 1;
}

int MultiLineTextWidth(TDezCanvas& Canvas, std::string_view Text, int& LineCount) {
  LineCount = CountLabelLines(Text);
  int widest = 0;
  std::size_t start = 0;
  for (int i = 0; i < LineCount; ++i) {
    // With no break left, find returns npos, and min turns that into the text's end.
    const std::size_t end = std::min(Text.find(LabelLineBreak, start), Text.size());
    widest = std::max(widest, Canvas.TextWidth(std::string(Text.substr(start, end - start))));
    start = end + 1;
  }
  return widest;
}

}  // namespace plotvane
