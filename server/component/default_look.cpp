// The look a new chart gets, and the skins that give it again in one of
// eight colour schemes: one sequence of settings that differ only in the
// eleven colours of the scheme.

#include <array>
#include <cstdint>
#include <string>

#include "engine/axis/axis.h"
#include "engine/axis/axis_parts.h"
#include "engine/chart/custom_chart.h"
#include "server/U_Chart.h"
#include "server/component/default_look.h"

namespace plotvane {

namespace {

TFontStyles Bold() { return TFontStyles{fsBold}; }

void SetFont(TFont& font, int size, TColor color, TFontStyles style) {
  font.SetSize(size);
  font.SetColor(color);
  font.SetStyle(style);
  font.SetName("Arial");
}

// The text is a list of lines, so it is cleared before the default is added; without that, each
// further skin would append its line to the earlier ones.
void SetDefaultText(TChartTitle& title, const char* text, int size, TColor color, TFontStyles style) {
  title.Text().Clear();
  title.Text().Add(text);
  SetFont(title.Font(), size, color, style);
}

// Gives one axis the scheme's colours and shows it with its grid again, whatever the page set
// before. The caption is emptied, so a page has to set axis titles after choosing a skin.
void LookOfAxis(TChartAxis& axis, const TLookColors& colors, bool showAxisLine) {
  axis.SetVisible(true);
  axis.Title().SetCaption("");
  // False leaves the line's visibility as it is; it does not hide the line.
  if (showAxisLine) axis.Axis().SetVisible(true);
  axis.Axis().SetColor(ParseColor(colors.AxisLines));
  SetFont(axis.LabelsFont(), 9, ParseColor(colors.AxisLabelFonts), TFontStyles{});
  axis.SetLabelStyle(talAuto);
  axis.MinorTicks().SetColor(ParseColor(colors.MinorTicks));
  axis.Ticks().SetColor(ParseColor(colors.Ticks));
  axis.Grid().SetVisible(true);
  axis.Grid().SetColor(ParseColor(colors.Grids));
  axis.Grid().SetStyle(psDot);
  axis.Grid().SetMode(pmCopy);
  axis.Grid().SetWidth(1);
  axis.SetGridCentered(false);
}

// The frame takes the colour of the axis lines, so that the wall's edge and the axis beside it
// match. Wall and brush both get the wall colour and must be changed together.
void LookOfWall(TChartWall& wall, const TLookColors& colors) {
  wall.SetColor(ParseColor(colors.Walls));
  wall.Pen().SetColor(ParseColor(colors.AxisLines));
  wall.Brush().SetStyle(bsSolid);
  wall.Brush().SetColor(ParseColor(colors.Walls));
}

}  // namespace

const TLookColors& LookColorsOfPreset(int preset) {
  // The strings of a row follow the field order of TLookColors. All the fields have the same type,
  // so reordering them there without reordering the rows here would still compile and give wrong
  // colours. The table is static, which keeps the returned reference valid after the call.
  static constexpr std::array<TLookColors, 8> kPresets = {{
      {"DEEBF7", "7BAAE7", "004080", "004080", "18518C", "10365C", "18518C", "2F85DB", "7BAAE7", "B9D2EA", "18518C"},
      {"FAEDDC", "EFC894", "AA6C1A", "AA6C1A", "AA6C1A", "AA6C1A", "AA6C1A", "D08520", "D08520", "EDC289", "AA6C1A"},
      {"FBE1E1", "F29F9F", "BF1313", "DF3131", "D31D1D", "BF1313", "D31D1D", "E75656", "E75656", "F2A2A2", "D31D1D"},
      {"E7FAE7", "88E688", "156815", "156815", "156815", "156815", "156815", "24B024", "24B024", "89E789", "156815"},
      {"F1D6F3", "D991DF", "7A2781", "7A2781", "A533AE", "7A2781", "A533AE", "C659CE", "C659CE", "E0A7E4", "A533AE"},
      {"FDFDEE", "EDED65", "84840F", "84840F", "84840F", "84840F", "84840F", "D8D818", "D8D818", "F2F28C", "84840F"},
      {"D9F7F9", "68DEE8", "127178", "127178", "127178", "127178", "127178", "20C4D0", "20C4D0", "84E4EC", "127178"},
      {"FFFFFF", "C5C5C5", "5B5B5B", "5B5B5B", "646464", "5B5B5B", "8F8F8F", "AFAFAF", "8F8F8F", "C5C5C5", "646464"},
  }};
  // Preset 3 reads index 2; 0, 9 and -1 all read index 0.
  return kPresets[static_cast<std::size_t>(preset >= 1 && preset <= 8 ? preset - 1 : 0)];
}

// Writes the whole look onto the existing chart and raises before any change if there is none.
// CreateObject runs it with preset 1 and SetSkin with the chosen one. It overwrites titles, axis
// and legend settings, so whatever a page customises there has to come after the skin; the series
// are not touched.
void TPlotvaneObject::ApplyLook(int preset) {
  TChart& chart = RequireChart();
  const TLookColors& colors = LookColorsOfPreset(preset);
  // White and black read the same in RRGGBB and in the engine's byte order, so these two need no
  // ParseColor.
  constexpr TColor kWhite = 0xFFFFFF;
  constexpr TColor kBlack = 0x000000;

  chart.SetView3D(false);
  chart.SetView3DWalls(false);
  chart.SetChart3DPercent(30);

  TDezGradient& gradient = chart.Gradient();
  gradient.SetVisible(true);
  gradient.SetDirection(gdBottomTop);
  gradient.SetStartColor(ParseColor(colors.GradientStart));
  gradient.SetEndColor(ParseColor(colors.GradientEnd));

  chart.Frame()->SetStyle(psClear);

  SetDefaultText(chart.Title(), kDefaultTitle, 13, ParseColor(colors.TitleAndFoot), Bold());
  SetDefaultText(chart.Foot(), kDefaultFoot, 9, ParseColor(colors.TitleAndFoot), TFontStyles{});
  SetDefaultText(chart.SubTitle(), kDefaultSubTitle, 10, ParseColor(colors.SubTitleAndSubFoot), Bold());
  SetDefaultText(chart.SubFoot(), kDefaultSubFoot, 9, ParseColor(colors.SubTitleAndSubFoot), TFontStyles{});

  chart.SetAxisVisible(true);
  chart.SetBorderWidth(0);
  chart.SetBevelWidth(1);
  chart.SetBevelOuter(bvNone);
  chart.SetBevelInner(bvNone);

  // Each standard axis is looked up before use: an axis the chart lacks
  // has no settings to take.
  if (TChartAxis* top = chart.TopAxis()) top->Grid().SetStyle(psSolid);
  if (TChartAxis* left = chart.LeftAxis()) left->SetAutomatic(true);
  if (TChartAxis* bottom = chart.BottomAxis()) bottom->SetAutomatic(true);
  // The left axis line is forced visible, so one that was hidden comes back with each skin.
  if (TChartAxis* left = chart.LeftAxis()) LookOfAxis(*left, colors, true);
  LookOfWall(chart.LeftWall(), colors);
  // The bottom axis line keeps a hiding by SetHAxisStyle.
  if (TChartAxis* bottom = chart.BottomAxis()) LookOfAxis(*bottom, colors, false);
  LookOfWall(chart.BottomWall(), colors);

  TChartLegend& legend = chart.Legend();
  // A legend that was hidden or moved returns to the right side here. Its text stays black on
  // white in every scheme; the frame alone takes a scheme colour.
  legend.SetVisible(true);
  legend.SetColor(kWhite);
  legend.SetAlignment(laRight);
  legend.SetLegendStyle(lsAuto);
  legend.Font().SetColor(kBlack);
  legend.Font().SetName("Arial");
  legend.Font().SetSize(8);
  legend.Font().SetStyle(TFontStyles{});
  legend.Frame().SetColor(ParseColor(colors.LegendFrame));
  legend.Brush().SetColor(kWhite);
  legend.Brush().SetStyle(bsSolid);
  legend.SetShadowColor(kWhite);
  legend.Shadow().SetHorizSize(0);
  legend.Shadow().SetVertSize(0);
}

void TPlotvaneObject::SetSkin(std::int32_t p_intSkinID) {
  // As an unsigned number a negative ID becomes very large: -1 turns into 4294967295, fails the
  // upper bound and gives skin 1.
  const auto id = static_cast<std::uint32_t>(p_intSkinID);
  ApplyLook(id >= 1 && id <= 8 ? static_cast<int>(id) : 1);
}

}  // namespace plotvane
