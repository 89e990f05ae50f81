// The members that put data into the chart and style the current series:
// AddSeries, AddValue, AddNullValue, the random-colour switches, the marks
// setters and the kind-specific setters (gated and applied by the series
// kinds' list).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/chart/custom_chart.h"
#include "engine/series/series_data.h"
#include "engine/series/series_marks.h"
#include "server/U_Chart.h"
#include "server/component/argument_conversions.h"
#include "server/component/series_kinds.h"

namespace plotvane {

namespace {

constexpr std::array<TSeriesMarksStyle, 6> kMarksStyles = {smsValue,         smsPercent,     smsLabel,
                                                           smsLabelPercent,  smsPercentTotal, smsLabelValue};
constexpr std::array<TPenStyle, 5> kBorderStyles = {psSolid, psDash, psDot, psDashDot, psDashDotDot};

// The widest line a picture can show: a pen wider than the largest picture
// side paints nothing more, and a huge width would only grow the pen's
// buffers.
constexpr std::int32_t kMaxLineWidthMagnitude = kMaxChartSide;

}  // namespace

void TPlotvaneObject::AddSeries(std::int32_t SeriesType, const std::string& SeriesName,
                                const std::string& SeriesColor) {
  TChart& chart = RequireChart();
  const std::uint8_t kind = NormalizeSeriesType(ClampByte(SeriesType));
  std::string colourText = FSeriesColorEach ? RandomHexColor(Random()) : SeriesColor;
  const TColor colour = ParseColor(colourText);
  std::unique_ptr<TChartSeries> made = MakeSeriesOfKind(kind);
  FSeriesColor = std::move(colourText);
  TChartSeries& series = PutSeriesInSlot(kind, std::move(made));
  series.SetTitle(SeriesName);
  series.SetSeriesColor(colour);
  series.Marks().Shadow().SetHorizSize(0);
  series.Marks().Shadow().SetVertSize(0);
  chart.AddSeries(&series);
  SetSeriesType(kind);
}

void TPlotvaneObject::AddValue(double ValueNum, const std::string& ValueName, const std::string& ValueColor) {
  RequireChart();
  TChartSeries& series = CurrentSeries();
  TColor colour = ParseColor(ValueColor);
  if (FSeriesColorEach) colour = ParseColor(FSeriesColor);
  if (FValueColorEach) colour = ParseColor(RandomHexColor(Random()));
  // A value the chart cannot place (NaN, infinities) becomes a null point
  // under its label: the member never fails on its arguments.
  if (!std::isfinite(ValueNum)) {
    series.AddNullPoint(ValueName);
    return;
  }
  series.Add(ValueNum, ValueName, colour);
}

void TPlotvaneObject::AddNullValue(const std::string& ValueName) {
  RequireChart();
  CurrentSeries().AddNullPoint(ValueName);
}

void TPlotvaneObject::SetSeriesColorEach(bool MyIsSeriesColorEach) { FSeriesColorEach = MyIsSeriesColorEach; }

void TPlotvaneObject::SetValueColorEach(bool MyIsValueColorEach) { FValueColorEach = MyIsValueColorEach; }

// ---------------------------------------------------------------- marks

void TPlotvaneObject::SetMarksFont(std::int32_t FontSize, const std::string& FontName, std::int32_t FontStyle,
                                   const std::string& FontColor, const std::string& ValueBgColor) {
  RequireChart();
  TSeriesMarks& marks = CurrentSeries().Marks();
  ApplyFontSettings(marks.Font(), FontSize, FontName, FontStyle, FontColor);
  marks.SetBackColor(ParseColor(ValueBgColor));
}

void TPlotvaneObject::SetMarksStyle(std::int32_t StyleType, bool Transparent) {
  RequireChart();
  TSeriesMarks& marks = CurrentSeries().Marks();
  marks.SetStyle(ValueFromCode<TSeriesMarksStyle>(StyleType, kMarksStyles, 1));
  marks.SetTransparent(Transparent);
}

void TPlotvaneObject::SetViewMarks(bool Value) {
  RequireChart();
  CurrentSeries().Marks().SetVisible(Value);
}

void TPlotvaneObject::SetViewClipped(bool Value) {
  RequireChart();
  CurrentSeries().Marks().SetClip(Value);
}

void TPlotvaneObject::SetMarksBorderStyle(std::int32_t BorderWidth, const std::string& BorderColor) {
  RequireChart();
  TSeriesMarks& marks = CurrentSeries().Marks();
  const std::uint8_t width = ClampByte(BorderWidth);
  const TColor colour = ParseColor(BorderColor);
  if (width == 0) marks.Frame().SetVisible(false);
  marks.Frame().SetWidth(width);
  marks.Frame().SetColor(colour);
}

void TPlotvaneObject::SetMarksLineStyle(std::int32_t intWidth, std::int32_t intHeight, const std::string& strColor) {
  RequireChart();
  TSeriesMarks& marks = CurrentSeries().Marks();
  std::uint8_t width = ClampByte(intWidth);
  if (width == 0 || width > 200) width = 1;
  std::uint8_t height = ClampByte(intHeight);
  if (height == 0 || height > 200) height = 20;
  const TColor colour = ParseColor(strColor);
  marks.SetArrowLength(height);
  marks.Arrow().SetWidth(width);
  marks.Arrow().SetColor(colour);
}

// ---------------------------------------------------------------- kind-specific styling
// Each setter converts its arguments and normalises the current kind
// (through CurrentSeries); it then acts only on a kind whose entry in the
// series kinds' list names the member, and does nothing on the others.

void TPlotvaneObject::SetBarStyle(std::int32_t ShapeType, std::int32_t PatternType, const std::string& PatternColor) {
  RequireChart();
  TChartSeries& series = CurrentSeries();
  const TColor colour = ParseColor(PatternColor);
  SetBarStyleOfKind(SeriesType(), series, ClampByte(ShapeType), CodeFromArgument(PatternType, 7, 1), colour);
}

void TPlotvaneObject::SetPointStyle(std::int32_t PointType, std::int32_t PointWidth, std::int32_t PointHeight) {
  RequireChart();
  TChartSeries& series = CurrentSeries();
  SetPointStyleOfKind(SeriesType(), series, CodeFromArgument(PointType, 9, 1), ClampByte(PointWidth),
                      ClampByte(PointHeight));
}

void TPlotvaneObject::SetViewStairs(bool Value) {
  RequireChart();
  TChartSeries& series = CurrentSeries();
  SetStairsOfKind(SeriesType(), series, Value);
}

void TPlotvaneObject::SetMultipleStyle(std::int32_t MultipleType) {
  RequireChart();
  TChartSeries& series = CurrentSeries();
  SetMultipleStyleOfKind(SeriesType(), series, CodeFromArgument(MultipleType, 4, 1));
}

void TPlotvaneObject::SetBorderStyle(std::int32_t BorderWidth, std::int32_t BorderType,
                                     const std::string& BorderColor) {
  RequireChart();
  TChartSeries& series = CurrentSeries();
  const std::uint8_t width = ClampByte(BorderWidth);
  const TPenStyle style = ValueFromCode<TPenStyle>(BorderType, kBorderStyles, 1);
  const TColor colour = ParseColor(BorderColor);
  TChartPen* pen = BorderPenOfKind(SeriesType(), series);
  if (!pen) return;
  if (width == 0) pen->SetVisible(false);
  pen->SetWidth(width);
  pen->SetStyle(style);
  pen->SetColor(colour);
}

// The stored kind is looked at as it stands, not normalised first: a
// current kind of 0 (no series yet) is no kind the member names, so the
// member does nothing rather than fail. The width keeps its sign but not a
// magnitude beyond what a picture can show.
void TPlotvaneObject::SetLineWidth(std::int32_t Value) {
  RequireChart();
  if (!SeriesKindHas(SeriesType(), kLineWidth)) return;
  TChartSeries& series = CurrentSeries();
  TChartPen* pen = LineWidthPenOfKind(SeriesType(), series);
  if (!pen) return;
  const std::int32_t width = std::clamp(Value, -kMaxLineWidthMagnitude, kMaxLineWidthMagnitude);
  pen->SetVisible(true);
  pen->SetWidth(width);
  pen->SetStyle(psSolid);
}

}  // namespace plotvane
