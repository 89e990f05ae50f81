#include "server/output/render_chart.h"

#include "engine/chart/custom_chart.h"
#include "platform/gdi/bitmap.h"
#include "server/component/argument_conversions.h"
#include "server/output/color_filters.h"
#include "server/output/text_overlay.h"

namespace plotvane {

std::unique_ptr<TBitmap> RenderChart(TCustomDezPanel& chart, const std::string& textOut, int hue, int saturation,
                                     int brightness, bool gray) {
  // One bitmap per picture: the chart draws straight into the one the
  // encoder takes, not into the canvas's own buffer copied over afterwards.
  auto bitmap = std::make_unique<TBitmap>(chart.Width(), chart.Height());
  chart.DrawUnbuffered(bitmap->Canvas(), TRect{0, 0, bitmap->Width(), bitmap->Height()});
  if (!textOut.empty())
    DrawTextOutList(*bitmap, textOut,
                    TTextOutConversions{.CheckFontName = CheckFontName,
                                        .CheckFontSize = CheckFontSize,
                                        .FontStyleFromCode = FontStyleFromCode,
                                        .ParseColor = ParseColor});
  ApplyColorFilters(*bitmap, hue, saturation, brightness, gray);
  return bitmap;
}

}  // namespace plotvane
