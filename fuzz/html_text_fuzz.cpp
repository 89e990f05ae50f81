// Any text through the HTML-subset parser on the recording canvas: measured,
// then drawn. Checks that the canvas font, pen, brush and alignment come
// back as they were, that measuring draws nothing, that the same text
// draws the same calls on a used canvas as on a fresh one, and that the
// drawn runs stay inside the measured extent's height.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "canvas/DezHtml.h"
#include "platform/base/exception.h"
#include "tests/support/recording_canvas.h"

namespace {

using plotvane::testing::TRecordingCanvas;

struct TState {
  std::string Name;
  int Height;
  std::uint8_t Style;
  plotvane::TColor Color, PenColor, BrushColor;
  int PenWidth, PenStyle, BrushStyle, Align;
  bool operator==(const TState&) const = default;
};

TState StateOf(TRecordingCanvas& C) {
  return {C.Font().Name(),  C.Font().Height(), C.Font().Style().Bits(), C.Font().Color(), C.Pen().Color(),
          C.Brush().Color(), C.Pen().Width(),  C.Pen().Style(),         C.Brush().Style(), C.GetTextAlign()};
}

void Prepare(TRecordingCanvas& C, int Align) {
  C.Font().SetName("Arial");
  C.Font().SetSize(9);
  C.Font().SetStyle({plotvane::fsItalic});
  C.Font().SetColor(0x102030);
  C.Pen().SetColor(0x405060);
  C.Pen().SetWidth(2);
  C.Brush().SetStyle(plotvane::bsClear);
  C.SetTextAlign(Align);
  C.BeginDraw(nullptr, nullptr, plotvane::clWhite, false, plotvane::TRect{0, 0, 300, 200});
  C.Clear();
}

// Draws Text; the error message, or empty.
std::string Draw(TRecordingCanvas& C, const std::string& Text) {
  try {
    plotvane::DrawHtmlText(C, 7, 9, Text);
  } catch (const plotvane::Exception& e) {
    return "error " + e.Message();
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const int align = (data[0] & 3) == 1 ? plotvane::ta_Right : (data[0] & 3) == 2 ? plotvane::ta_Center : 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // A canvas that has drawn an unbalanced text already.
  TRecordingCanvas canvas;
  Prepare(canvas, align);
  Draw(canvas, "<B><I><FONT SIZE=30 COLOR=red><SUB><CENTER><PRE>x");
  canvas.Clear();
  const TState before = StateOf(canvas);

  plotvane::TSize extent{-1, -1};
  bool measured = true;
  try {
    plotvane::MeasureHtmlText(canvas, text, extent);
  } catch (const plotvane::Exception&) {
    measured = false;
  }
  if (!canvas.Calls().empty()) std::abort();
  if (!(StateOf(canvas) == before)) std::abort();
  if (measured && (extent.cx < 0 || extent.cy < 0)) std::abort();

  const std::string usedError = Draw(canvas, text);
  if (!(StateOf(canvas) == before)) std::abort();
  if (measured != usedError.empty()) std::abort();  // both passes read the same tags
  if (measured) {
    // Every run lies within the measured height.
    for (const auto& c : canvas.CallsNamed("TextOut"))
      if (c.Arg(1) < 9 || c.Arg(1) + std::abs(c.Font.Height) + 2 > 9 + extent.cy) std::abort();
  }
  const std::string usedCalls = canvas.Dump();

  // A fresh canvas draws the text the same way.
  TRecordingCanvas fresh;
  Prepare(fresh, align);
  const std::string freshError = Draw(fresh, text);
  if (freshError != usedError || fresh.Dump() != usedCalls) std::abort();
  return 0;
}
