#pragma once
// The default look's texts and the eleven colours of each of the eight
// skins, as colour strings RRGGBB.

namespace plotvane {

inline constexpr const char* kDefaultTitle = "Plotvane 统计图组件";
inline constexpr const char* kDefaultFoot = "http://www.plotvane.example";
inline constexpr const char* kDefaultSubTitle = "作者:Orrel Tamsk";
inline constexpr const char* kDefaultSubFoot = "欢迎您使用本组件";

struct TLookColors {
  const char* GradientStart;
  const char* GradientEnd;
  const char* TitleAndFoot;
  const char* SubTitleAndSubFoot;
  const char* AxisLines;  // and the wall frames
  const char* AxisLabelFonts;
  const char* Ticks;
  const char* MinorTicks;
  const char* Grids;
  const char* Walls;
  const char* LegendFrame;
};

// Skin 1..8; any other number gives skin 1.
const TLookColors& LookColorsOfPreset(int preset);

}  // namespace plotvane
