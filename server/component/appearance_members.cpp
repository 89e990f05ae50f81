// The members that change how the chart looks: titles, axis texts and
// labels, fonts, axis and grid pens, walls, background, frame, 3D view and
// legend. Each converts its arguments and writes chart properties; none
// draws anything.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "engine/axis/axis.h"
#include "engine/axis/axis_parts.h"
#include "engine/chart/custom_chart.h"
#include "platform/base/exception.h"
#include "platform/gdi/picture.h"
#include "server/U_Chart.h"
#include "server/component/appearance_support.h"

namespace plotvane {

namespace {

void SetTitleText(TChartTitle& title, const std::string& value) {
  title.Text().Clear();
  title.Text().Add(value);
}

constexpr std::array<TAlignment, 3> kTitleAlignments = {taLeftJustify, taCenter, taRightJustify};

TAlignment TitleAlignmentFromCode(std::int32_t value) {
  return ValueFromCode<TAlignment>(value, std::span<const TAlignment>(kTitleAlignments), 2);
}

constexpr std::array<TAxisLabelStyle, 4> kLabelStyles = {talText, talMark, talValue, talNone};

constexpr std::array<TGradientDirection, 7> kGradientDirections = {
    gdBottomTop, gdFromBottomLeft, gdFromCenter, gdFromTopLeft, gdLeftRight, gdRightLeft, gdTopBottom};

constexpr std::array<TLegendAlignment, 4> kLegendAlignments = {laBottom, laLeft, laRight, laTop};

constexpr std::array<TLegendStyle, 3> kLegendStyles = {lsAuto, lsSeries, lsValues};

int LabelsAngleFromCode(std::int32_t value) {
  switch (value) {
    case 2: return 90;
    case 3: return 270;
    default: return 0;
  }
}

// The page's flag asks for grid lines centred on the labels, that is at the
// ticks; the axis' GridCentered puts them between the ticks instead. So the
// one is the negation of the other.
void ApplyLabelStyle(TChartAxis& axis, std::int32_t style, bool gridCentered) {
  axis.SetGridCentered(!gridCentered);
  axis.SetLabelStyle(ValueFromCode<TAxisLabelStyle>(style, std::span<const TAxisLabelStyle>(kLabelStyles), 1));
}

// A format the labels' formatter refuses falls back to the default, as a
// failed assignment does, so that it never fails a later drawing.
void ApplyLabelFormat(TChartAxis& axis, const std::string& format) {
  axis.SetAxisValuesFormat(IsUsableLabelFormat(format) ? format : TChartAxis::DefaultAxisValuesFormat);
}

// A fixed range only for two finite ends in rising order: a NaN or an
// infinite end changes nothing.
void ApplyRange(TChartAxis& axis, double minimum, double maximum) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(maximum > minimum)) return;
  axis.SetAutomatic(false);
  axis.SetAutomaticMinimum(false);
  axis.SetAutomaticMaximum(false);
  axis.SetMinMax(minimum, maximum);
}

// Only a positive finite increment is taken.
void ApplyIncrement(TChartAxis& axis, double value) {
  if (std::isfinite(value) && value > 0) axis.SetIncrement(value);
}

}  // namespace

// ---------------------------------------------------------------- texts and titles

void TPlotvaneObject::SetTitle(const std::string& Value) { SetTitleText(RequireChart().Title(), Value); }
void TPlotvaneObject::SetFoot(const std::string& Value) { SetTitleText(RequireChart().Foot(), Value); }
void TPlotvaneObject::SetSubTitle(const std::string& Value) { SetTitleText(RequireChart().SubTitle(), Value); }
void TPlotvaneObject::SetSubFoot(const std::string& Value) { SetTitleText(RequireChart().SubFoot(), Value); }

void TPlotvaneObject::SetHText(const std::string& Value) {
  RequireAxis(RequireChart().BottomAxis(), "HText").Title().SetCaption(Value);
}
void TPlotvaneObject::SetVText(const std::string& Value) {
  RequireAxis(RequireChart().LeftAxis(), "VText").Title().SetCaption(Value);
}

void TPlotvaneObject::SetTitleAlign(std::int32_t Value) {
  RequireChart().Title().SetAlignment(TitleAlignmentFromCode(Value));
}
void TPlotvaneObject::SetFootAlign(std::int32_t Value) {
  RequireChart().Foot().SetAlignment(TitleAlignmentFromCode(Value));
}
void TPlotvaneObject::SetSubTitleAlign(std::int32_t Value) {
  RequireChart().SubTitle().SetAlignment(TitleAlignmentFromCode(Value));
}
void TPlotvaneObject::SetSubFootAlign(std::int32_t Value) {
  RequireChart().SubFoot().SetAlignment(TitleAlignmentFromCode(Value));
}

// ---------------------------------------------------------------- fonts

void TPlotvaneObject::SetTitleFont(std::int32_t FontSize, const std::string& FontName, std::int32_t FontStyle,
                                   const std::string& FontColor) {
  ApplyFontSettings(RequireChart().Title().Font(), FontSize, FontName, FontStyle, FontColor);
}
void TPlotvaneObject::SetFootFont(std::int32_t FontSize, const std::string& FontName, std::int32_t FontStyle,
                                  const std::string& FontColor) {
  ApplyFontSettings(RequireChart().Foot().Font(), FontSize, FontName, FontStyle, FontColor);
}
// The two sub-text font setters are crossed on purpose: pages written for
// the component rely on SetSubTitleFont reaching the sub-foot and
// SetSubFootFont the subtitle.
void TPlotvaneObject::SetSubTitleFont(std::int32_t intFontSize, const std::string& strFontName,
                                      std::int32_t intFontStyle, const std::string& strFontColor) {
  ApplyFontSettings(RequireChart().SubFoot().Font(), intFontSize, strFontName, intFontStyle, strFontColor);
}
void TPlotvaneObject::SetSubFootFont(std::int32_t intFontSize, const std::string& strFontName,
                                     std::int32_t intFontStyle, const std::string& strFontColor) {
  ApplyFontSettings(RequireChart().SubTitle().Font(), intFontSize, strFontName, intFontStyle, strFontColor);
}
void TPlotvaneObject::SetLegendFont(std::int32_t FontSize, const std::string& FontName, std::int32_t FontStyle,
                                    const std::string& FontColor) {
  ApplyFontSettings(RequireChart().Legend().Font(), FontSize, FontName, FontStyle, FontColor);
}
void TPlotvaneObject::SetHLabelFont(std::int32_t FontSize, const std::string& FontName, std::int32_t FontStyle,
                                    const std::string& FontColor) {
  ApplyFontSettings(RequireAxis(RequireChart().BottomAxis(), "SetHLabelFont").LabelsFont(), FontSize, FontName,
                    FontStyle, FontColor);
}
void TPlotvaneObject::SetVLabelFont(std::int32_t FontSize, const std::string& FontName, std::int32_t FontStyle,
                                    const std::string& FontColor) {
  ApplyFontSettings(RequireAxis(RequireChart().LeftAxis(), "SetVLabelFont").LabelsFont(), FontSize, FontName,
                    FontStyle, FontColor);
}
void TPlotvaneObject::SetHTextFont(std::int32_t FontSize, const std::string& FontName, std::int32_t FontStyle,
                                   const std::string& FontColor) {
  ApplyFontSettings(RequireAxis(RequireChart().BottomAxis(), "SetHTextFont").Title().Font(), FontSize, FontName,
                    FontStyle, FontColor);
}
void TPlotvaneObject::SetVTextFont(std::int32_t FontSize, const std::string& FontName, std::int32_t FontStyle,
                                   const std::string& FontColor) {
  ApplyFontSettings(RequireAxis(RequireChart().LeftAxis(), "SetVTextFont").Title().Font(), FontSize, FontName,
                    FontStyle, FontColor);
}

// ---------------------------------------------------------------- axes, grid and labels

void TPlotvaneObject::SetViewAxis(bool Value) { RequireChart().SetAxisVisible(Value); }

void TPlotvaneObject::SetHAxisStyle(std::int32_t AxisWidth, const std::string& AxisColor) {
  ApplyPenSettings(RequireAxis(RequireChart().BottomAxis(), "SetHAxisStyle").Axis(), AxisWidth, AxisColor);
}
void TPlotvaneObject::SetVAxisStyle(std::int32_t AxisWidth, const std::string& AxisColor) {
  ApplyPenSettings(RequireAxis(RequireChart().LeftAxis(), "SetVAxisStyle").Axis(), AxisWidth, AxisColor);
}
void TPlotvaneObject::SetHGridStyle(std::int32_t GirdBorderWidth, const std::string& GirdBorderColor) {
  ApplyPenSettings(RequireAxis(RequireChart().BottomAxis(), "SetHGridStyle").Grid(), GirdBorderWidth,
                   GirdBorderColor);
}
void TPlotvaneObject::SetVGridStyle(std::int32_t GirdBorderWidth, const std::string& GirdBorderColor) {
  ApplyPenSettings(RequireAxis(RequireChart().LeftAxis(), "SetVGridStyle").Grid(), GirdBorderWidth,
                   GirdBorderColor);
}

// The label style and range members answer S_OK once the chart exists, even
// when a step raised.
void TPlotvaneObject::SetHLabelStyle(std::int32_t StyleType, bool GirdCentered) {
  TChart& chart = RequireChart();
  try {
    if (TChartAxis* axis = chart.BottomAxis()) ApplyLabelStyle(*axis, StyleType, GirdCentered);
  } catch (const std::exception&) {
  }
}
void TPlotvaneObject::SetVLabelStyle(std::int32_t StyleType, bool GirdCentered) {
  TChart& chart = RequireChart();
  try {
    if (TChartAxis* axis = chart.LeftAxis()) ApplyLabelStyle(*axis, StyleType, GirdCentered);
  } catch (const std::exception&) {
  }
}
void TPlotvaneObject::SetHNum(double MinNum, double MaxNum) {
  TChart& chart = RequireChart();
  try {
    if (TChartAxis* axis = chart.BottomAxis()) ApplyRange(*axis, MinNum, MaxNum);
  } catch (const std::exception&) {
  }
}
void TPlotvaneObject::SetVNum(double MinNum, double MaxNum) {
  TChart& chart = RequireChart();
  try {
    if (TChartAxis* axis = chart.LeftAxis()) ApplyRange(*axis, MinNum, MaxNum);
  } catch (const std::exception&) {
  }
}

void TPlotvaneObject::SetHAxisLabelFormat(const std::string& strFormatString) {
  ApplyLabelFormat(RequireAxis(RequireChart().BottomAxis(), "SetHAxisLabelFormat"), strFormatString);
}
void TPlotvaneObject::SetVAxisLabelFormat(const std::string& strFormatString) {
  ApplyLabelFormat(RequireAxis(RequireChart().LeftAxis(), "SetVAxisLabelFormat"), strFormatString);
}
void TPlotvaneObject::SetHAxisLabelAngle(std::int32_t intAngleType) {
  RequireAxis(RequireChart().BottomAxis(), "SetHAxisLabelAngle").SetLabelsAngle(LabelsAngleFromCode(intAngleType));
}
void TPlotvaneObject::SetVAxisLabelAngle(std::int32_t intAngleType) {
  RequireAxis(RequireChart().LeftAxis(), "SetVAxisLabelAngle").SetLabelsAngle(LabelsAngleFromCode(intAngleType));
}
void TPlotvaneObject::SetHAxisIncrement(double dblValue) {
  ApplyIncrement(RequireAxis(RequireChart().BottomAxis(), "SetHAxisIncrement"), dblValue);
}
void TPlotvaneObject::SetVAxisIncrement(double dblValue) {
  ApplyIncrement(RequireAxis(RequireChart().LeftAxis(), "SetVAxisIncrement"), dblValue);
}

// ---------------------------------------------------------------- walls, background, frame and 3D

void TPlotvaneObject::SetHWallColor(const std::string& WallColor) {
  RequireChart().BottomWall().SetColor(ParseColor(WallColor));
}
void TPlotvaneObject::SetVWallColor(const std::string& WallColor) {
  RequireChart().LeftWall().SetColor(ParseColor(WallColor));
}
void TPlotvaneObject::SetBgColor(const std::string& Value) { RequireChart().SetColor(ParseColor(Value)); }

void TPlotvaneObject::SetGradientColor(std::int32_t GradientDirection, const std::string& StartColor,
                                       const std::string& EndColor) {
  TDezGradient& gradient = RequireChart().Gradient();
  gradient.SetStartColor(ParseColor(StartColor));
  gradient.SetEndColor(ParseColor(EndColor));
  gradient.SetDirection(ValueFromCode<TGradientDirection>(
      GradientDirection, std::span<const TGradientDirection>(kGradientDirections), 1));
  gradient.SetVisible(true);
}

void TPlotvaneObject::SetBackImage(const std::string& Value) {
  TChart& chart = RequireChart();
  // Loaded aside first, so that a file that does not load leaves the
  // picture as it was (a name holding a zero byte is refused as such a
  // file); every failure is swallowed. The loaded graphic is handed over,
  // not copied, so that a large picture is in memory once.
  try {
    TPicture loaded;
    loaded.LoadFromFile(Value);
    chart.BackImage().SetGraphic(loaded.TakeGraphic());
  } catch (const std::exception&) {
  }
}

void TPlotvaneObject::SetFrameStyle(std::int32_t FrameWidth, const std::string& FrameColor) {
  ApplyPenSettings(*RequireChart().Frame(), FrameWidth, FrameColor);
}

void TPlotvaneObject::SetView3D(bool Value) {
  TChart& chart = RequireChart();
  chart.SetView3D(Value);
  chart.SetView3DWalls(Value);
}

void TPlotvaneObject::SetPercent3D(std::int32_t Value) { RequireChart().SetChart3DPercent(Value); }

// ---------------------------------------------------------------- legend

void TPlotvaneObject::SetViewLegend(bool Value) { RequireChart().Legend().SetVisible(Value); }

void TPlotvaneObject::SetLegendColor(const std::string& LegendColor) {
  RequireChart().Legend().SetColor(ParseColor(LegendColor));
}

void TPlotvaneObject::SetLegendShadow(std::int32_t ShadowSize, const std::string& ShadowColor) {
  TChartLegend& legend = RequireChart().Legend();
  // Either sign draws (a negative size puts the shadow up and to the left);
  // only the magnitude is limited, to what a picture can show.
  legend.SetShadowSize(std::clamp(ShadowSize, -kMaxChartSide, kMaxChartSide));
  legend.SetShadowColor(ParseColor(ShadowColor));
}

void TPlotvaneObject::SetLegendAlign(std::int32_t Value) {
  RequireChart().Legend().SetAlignment(
      ValueFromCode<TLegendAlignment>(Value, std::span<const TLegendAlignment>(kLegendAlignments), 3));
}

void TPlotvaneObject::SetLegendStyle(std::int32_t Value) {
  RequireChart().Legend().SetLegendStyle(
      ValueFromCode<TLegendStyle>(Value, std::span<const TLegendStyle>(kLegendStyles), 1));
}

}  // namespace plotvane
