// The sample chart's member calls, in the order a desktop client makes them.

#include "demos/common/sample_chart.h"

#include <string>

#include "demos/common/member_check.h"
#include "platform/com/bstr.h"

namespace plotvane::demo {

using namespace plotvane::platform::com;

// Sends a fresh chart object one fixed run of settings, then a single series with its five values,
// then the colour adjustments. Data goes one way: the texts and numbers written here go into the
// object and nothing is read back. Check throws Failed for a call that fails, so the calls after
// it are not made and the object stays partly set up. The label beside a call is what the caller's
// error text names, so the two must be kept in step.
void BuildSampleChart(IPlotvaneObject* o) {
  // Taking a view lets one helper serve both the literals and the std::string of the sub-foot. The
  // BStr it returns is a temporary that lives to the end of the statement, long enough for the
  // member call; a pointer from Get must not be kept for a later line.
  const auto s = [](std::string_view text) { return BStr(text); };
  // COM's true is -1, not 1, so these constants are passed rather than a C++ bool.
  const VARIANT_BOOL t = VARIANT_TRUE, f = VARIANT_FALSE;
  Check("CreateObject", o->CreateObject());
  Check("SetSkin", o->SetSkin(2));
  Check("Clear", o->Clear());
  Check("Title", o->put_Title(s("Plotvane统计图表 v5.0").Get()));
  Check("Foot", o->put_Foot(s("欢迎您使用Plotvane组件!").Get()));
  Check("SubTitle", o->put_SubTitle(s("作者：Orrel Tamsk").Get()));
  // std::string has to begin the sum, as two char pointers cannot be added.
  Check("SubFoot", o->put_SubFoot(s(std::string("网站:") + kMakerHost).Get()));
  Check("TitleAlign", o->put_TitleAlign(2));
  Check("FootAlign", o->put_FootAlign(2));
  Check("SubTitleAlign", o->put_SubTitleAlign(2));
  Check("SubFootAlign", o->put_SubFootAlign(2));
  Check("Width", o->put_Width(400));
  Check("Height", o->put_Height(300));
  Check("ViewAxis", o->put_ViewAxis(t));
  Check("HText", o->put_HText(s(" ").Get()));
  Check("VText", o->put_VText(s("销售量").Get()));
  Check("SetHAxisLabelFormat", o->SetHAxisLabelFormat(s("###0.###").Get()));
  Check("SetVAxisLabelFormat", o->SetVAxisLabelFormat(s("###0.###").Get()));
  Check("SetGradientColor", o->SetGradientColor(1, s("D7DCF0").Get(), s("8493D0").Get()));
  Check("View3D", o->put_View3D(f));
  Check("Percent3D", o->put_Percent3D(30));
  Check("SetHWallColor", o->SetHWallColor(s("D5E2F2").Get()));
  Check("SetVWallColor", o->SetVWallColor(s("D5E2F2").Get()));
  Check("SetHAxisStyle", o->SetHAxisStyle(1, s("2449A2").Get()));
  Check("SetVAxisStyle", o->SetVAxisStyle(1, s("2449A2").Get()));
  Check("SetHGridStyle", o->SetHGridStyle(1, s("A7A2B7").Get()));
  Check("SetVGridStyle", o->SetVGridStyle(1, s("A7A2B7").Get()));
  Check("SetHLabelStyle", o->SetHLabelStyle(1, t));
  Check("SetVLabelStyle", o->SetVLabelStyle(3, t));
  Check("SetTitleFont", o->SetTitleFont(12, s("宋体").Get(), 1, s("000066").Get()));
  Check("SetFootFont", o->SetFootFont(10, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetSubTitleFont", o->SetSubTitleFont(10, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetSubFootFont", o->SetSubFootFont(10, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetHLabelFont", o->SetHLabelFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetVLabelFont", o->SetVLabelFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetHTextFont", o->SetHTextFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetVTextFont", o->SetVTextFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetHAxisLabelAngle", o->SetHAxisLabelAngle(1));
  Check("SetVAxisLabelAngle", o->SetVAxisLabelAngle(1));
  Check("SetHAxisIncrement", o->SetHAxisIncrement(0));
  Check("SetVAxisIncrement", o->SetVAxisIncrement(0));
  // The legend is off, yet its settings are still sent, and a failure in one of them ends the
  // build too.
  Check("ViewLegend", o->put_ViewLegend(f));
  Check("LegendAlign", o->put_LegendAlign(3));
  Check("LegendStyle", o->put_LegendStyle(1));
  Check("SetLegendFont", o->SetLegendFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetLegendColor", o->SetLegendColor(s("FFFFCC").Get()));
  Check("SetLegendShadow", o->SetLegendShadow(2, s("0066FF").Get()));
  Check("SetFrameStyle", o->SetFrameStyle(0, s("2449A2").Get()));
  Check("SetSeriesColorEach", o->SetSeriesColorEach(f));
  Check("SetValueColorEach", o->SetValueColorEach(f));
  // AddValue names no series, so the series has to exist before the marks, border and bar settings
  // and the values that follow it.
  Check("AddSeries", o->AddSeries(1, s("1999年销售统计").Get(), s("CE2622").Get()));
  Check("ViewMarks", o->put_ViewMarks(t));
  Check("ViewClipped", o->put_ViewClipped(f));
  Check("ViewStairs", o->put_ViewStairs(f));
  // The one colour in this list written with a leading '#'; the others are six bare hex digits.
  Check("SetMarksLineStyle", o->SetMarksLineStyle(1, 20, s("#000000").Get()));
  Check("SetBorderStyle", o->SetBorderStyle(1, 1, s("E7BC10").Get()));
  Check("LineWidth", o->put_LineWidth(1));
  Check("SetMarksBorderStyle", o->SetMarksBorderStyle(1, s("8493D0").Get()));
  Check("SetBarStyle", o->SetBarStyle(6, 1, s("2C672D").Get()));
  Check("SetMarksFont", o->SetMarksFont(10, s("宋体").Get(), 0, s("000066").Get(), s("E3E3E3").Get()));
  Check("SetMarksStyle", o->SetMarksStyle(6, f));
  Check("AddValue", o->AddValue(452, s("打印机").Get(), s("8000FF").Get()));
  Check("AddValue", o->AddValue(154, s("复印机").Get(), s("511B65").Get()));
  Check("AddValue", o->AddValue(251, s("刻录机").Get(), s("06507B").Get()));
  Check("AddValue", o->AddValue(362, s("数码相机").Get(), s("FF3333").Get()));
  Check("AddValue", o->AddValue(625, s("摄影头").Get(), s("4D891F").Get()));
  // The caller saves after this function returns, so a setting added down here still comes before
  // the picture is written.
  Check("SetHue", o->SetHue(0));
  Check("SetSaturation", o->SetSaturation(0));
  Check("SetBrightness", o->SetBrightness(0));
  Check("SetGray", o->SetGray(f));
}

}  // namespace plotvane::demo
