/*
 * Builds a finished picture from a chart and the settings stored for it, and defines the setters
 * that store them. The hue, saturation and brightness setters limit their value and SetTextOut
 * appends to a string; none of them draws. Rendering passes these settings on later, so one must
 * be stored before the render call to show in its bitmap.
 */
#include "server/output/render_chart.h"

#include "engine/chart/custom_chart.h"
#include "platform/gdi/bitmap.h"
#include "server/U_Chart.h"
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
  // Texts go on before the filters and are recoloured with the chart: with only gray set, pure red
  // text (255, 0, 0) ends up as 76 in each channel.
  if (!textOut.empty())
    DrawTextOutList(*bitmap, textOut,
                    TTextOutConversions{.CheckFontName = CheckFontName,
                                        .CheckFontSize = CheckFontSize,
                                        .FontStyleFromCode = FontStyleFromCode,
                                        .ParseColor = ParseColor});
  ApplyColorFilters(*bitmap, hue, saturation, brightness, gray);
  return bitmap;
}

std::unique_ptr<TBitmap> RenderChart(TPlotvaneObject& object) {
  return RenderChart(object.RequireChart(), object.TextOut(), object.Hue(), object.Saturation(), object.Brightness(),
                     object.Gray());
}

// ---------------------------------------------------------------- filter and text-out members

// The filters need no chart: they only store their setting.
void TPlotvaneObject::SetHue(std::int32_t MyHueChange) { FHue = LimitHueShift(MyHueChange); }

// An out-of-range value is kept as the nearest end: 150 becomes 100, which still passes the range
// check in ApplyColorFilters.
void TPlotvaneObject::SetSaturation(std::int32_t MySaturationChange) {
  FSaturation = LimitSaturationShift(MySaturationChange);
}

void TPlotvaneObject::SetBrightness(std::int32_t MyBrightnessChange) {
  FBrightness = LimitBrightnessShift(MyBrightnessChange);
}

void TPlotvaneObject::SetGray(bool MyIsGray) { FGray = MyIsGray; }

void TPlotvaneObject::SetTextOut(std::int32_t XDot, std::int32_t YDot, const std::string& TextString,
                                 std::int32_t FontSize, const std::string& FontName, std::int32_t FontStyle,
                                 const std::string& FontColor, const std::string& FontBgColor) {
  const TChart& chart = RequireChart();
  // Tested against the chart's present size: at width 400, XDot 399 is kept and 400 is silently
  // dropped. ParseTextOutList tests again against the bitmap's size.
  if (XDot < 0 || XDot >= chart.Width() || YDot < 0 || YDot >= chart.Height() || TextString.empty()) return;
  AppendTextOutEntry(FTextOut,
                     TextOutEntry(XDot, YDot, TextString, FontSize, FontName, FontStyle, FontColor, FontBgColor));
}

}  // namespace plotvane
