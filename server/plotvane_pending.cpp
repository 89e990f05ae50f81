// The members whose work arrives with the chart engine, the renderer and
// the image encoders. Each answers E_NOTIMPL (with error information naming
// it) until its definition moves to the file of its area.

#include "server/U_Chart.h"

namespace plotvane {

// clang-format off
void TPlotvaneObject::SetTitle(const std::string&) { NotYetImplemented("Title"); }
void TPlotvaneObject::SetFoot(const std::string&) { NotYetImplemented("Foot"); }
void TPlotvaneObject::SetView3D(bool) { NotYetImplemented("View3D"); }
void TPlotvaneObject::SetBgColor(const std::string&) { NotYetImplemented("BgColor"); }
void TPlotvaneObject::SetBackImage(const std::string&) { NotYetImplemented("BackImage"); }
void TPlotvaneObject::SetPercent3D(std::int32_t) { NotYetImplemented("Percent3D"); }
void TPlotvaneObject::SetFootFont(std::int32_t, const std::string&, std::int32_t, const std::string&) { NotYetImplemented("SetFootFont"); }
void TPlotvaneObject::SetTitleFont(std::int32_t, const std::string&, std::int32_t, const std::string&) { NotYetImplemented("SetTitleFont"); }
void TPlotvaneObject::SetLegendFont(std::int32_t, const std::string&, std::int32_t, const std::string&) { NotYetImplemented("SetLegendFont"); }
void TPlotvaneObject::SetLegendShadow(std::int32_t, const std::string&) { NotYetImplemented("SetLegendShadow"); }
void TPlotvaneObject::SetHText(const std::string&) { NotYetImplemented("HText"); }
void TPlotvaneObject::SetVText(const std::string&) { NotYetImplemented("VText"); }
void TPlotvaneObject::SetHLabelFont(std::int32_t, const std::string&, std::int32_t, const std::string&) { NotYetImplemented("SetHLabelFont"); }
void TPlotvaneObject::SetVLabelFont(std::int32_t, const std::string&, std::int32_t, const std::string&) { NotYetImplemented("SetVLabelFont"); }
void TPlotvaneObject::SetGradientColor(std::int32_t, const std::string&, const std::string&) { NotYetImplemented("SetGradientColor"); }
void TPlotvaneObject::SetFrameStyle(std::int32_t, const std::string&) { NotYetImplemented("SetFrameStyle"); }
void TPlotvaneObject::SetHTextFont(std::int32_t, const std::string&, std::int32_t, const std::string&) { NotYetImplemented("SetHTextFont"); }
void TPlotvaneObject::SetVTextFont(std::int32_t, const std::string&, std::int32_t, const std::string&) { NotYetImplemented("SetVTextFont"); }
void TPlotvaneObject::SetVWallColor(const std::string&) { NotYetImplemented("SetVWallColor"); }
void TPlotvaneObject::SetHWallColor(const std::string&) { NotYetImplemented("SetHWallColor"); }
void TPlotvaneObject::SetHLabelStyle(std::int32_t, bool) { NotYetImplemented("SetHLabelStyle"); }
void TPlotvaneObject::SetVLabelStyle(std::int32_t, bool) { NotYetImplemented("SetVLabelStyle"); }
void TPlotvaneObject::SetVNum(double, double) { NotYetImplemented("SetVNum"); }
void TPlotvaneObject::SetHNum(double, double) { NotYetImplemented("SetHNum"); }
void TPlotvaneObject::SetLegendColor(const std::string&) { NotYetImplemented("SetLegendColor"); }
void TPlotvaneObject::SetViewLegend(bool) { NotYetImplemented("ViewLegend"); }
void TPlotvaneObject::SetLegendAlign(std::int32_t) { NotYetImplemented("LegendAlign"); }
void TPlotvaneObject::SetLegendStyle(std::int32_t) { NotYetImplemented("LegendStyle"); }
void TPlotvaneObject::SetViewAxis(bool) { NotYetImplemented("ViewAxis"); }
void TPlotvaneObject::SetTitleAlign(std::int32_t) { NotYetImplemented("TitleAlign"); }
void TPlotvaneObject::SetFootAlign(std::int32_t) { NotYetImplemented("FootAlign"); }
void TPlotvaneObject::SetVAxisStyle(std::int32_t, const std::string&) { NotYetImplemented("SetVAxisStyle"); }
void TPlotvaneObject::SetHAxisStyle(std::int32_t, const std::string&) { NotYetImplemented("SetHAxisStyle"); }
void TPlotvaneObject::SetVGridStyle(std::int32_t, const std::string&) { NotYetImplemented("SetVGridStyle"); }
void TPlotvaneObject::SetHGridStyle(std::int32_t, const std::string&) { NotYetImplemented("SetHGridStyle"); }
void TPlotvaneObject::SetVAxisLabelFormat(const std::string&) { NotYetImplemented("SetVAxisLabelFormat"); }
void TPlotvaneObject::SetHAxisLabelFormat(const std::string&) { NotYetImplemented("SetHAxisLabelFormat"); }
void TPlotvaneObject::SetSubTitle(const std::string&) { NotYetImplemented("SubTitle"); }
void TPlotvaneObject::SetSubFoot(const std::string&) { NotYetImplemented("SubFoot"); }
void TPlotvaneObject::SetVAxisLabelAngle(std::int32_t) { NotYetImplemented("SetVAxisLabelAngle"); }
void TPlotvaneObject::SetHAxisLabelAngle(std::int32_t) { NotYetImplemented("SetHAxisLabelAngle"); }
void TPlotvaneObject::SetVAxisIncrement(double) { NotYetImplemented("SetVAxisIncrement"); }
void TPlotvaneObject::SetHAxisIncrement(double) { NotYetImplemented("SetHAxisIncrement"); }
void TPlotvaneObject::SetSubTitleFont(std::int32_t, const std::string&, std::int32_t, const std::string&) { NotYetImplemented("SetSubTitleFont"); }
void TPlotvaneObject::SetSubFootFont(std::int32_t, const std::string&, std::int32_t, const std::string&) { NotYetImplemented("SetSubFootFont"); }
void TPlotvaneObject::SetSubTitleAlign(std::int32_t) { NotYetImplemented("SubTitleAlign"); }
void TPlotvaneObject::SetSubFootAlign(std::int32_t) { NotYetImplemented("SubFootAlign"); }
void TPlotvaneObject::SetSkin(std::int32_t) { NotYetImplemented("SetSkin"); }
// clang-format on

}  // namespace plotvane
