// Whole charts as clients build them: the image demo's sample chart through
// the early-bound interface, and a page-like sequence called by name
// through dispatch; both drawn into a bitmap.
//
// Every member of the sequences must answer S_OK. While a member or a
// series kind the sequence needs is still missing from this build ("is not
// implemented yet", "is not available yet"), the test runs the rest and
// reports itself skipped, naming what is missing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/chart/custom_chart.h"
#include "platform/base/streams.h"
#include "platform/com/bstr.h"
#include "platform/gdi/bitmap.h"
#include "server/output/render_chart.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::BStr;
using com::S_OK;
using com::Variant;

// Drives the chart object as its clients do, once through the typed interface and once by member
// name, and draws the result. Each call's answer goes through Step, which passes S_OK, collects
// "not built yet" answers in missing_ and reports anything else as a failure. After its sequence a
// test skips if missing_ holds anything, and otherwise checks the series count and the drawn
// bitmap; the typed test also checks the saved JPEG and the VML. The collected state starts empty
// for each test, because the test framework makes a new fixture every time.
class DemoChart : public PlotvaneObjectTest {
 protected:
  // Runs one step; a step that answers "not built yet" is noted in missing_.
  void Step(const std::string& name, com::HRESULT hr) {
    // Only S_OK passes: another success code such as S_FALSE goes on to the checks below and ends
    // as a failure.
    if (hr == S_OK) return;
    // A typed call and a call by name can leave their text in different places, so both are joined
    // and one search serves both tests.
    const std::string description = ErrorDescription() + excepDescription();
    // "Call AddSeries first" is excused only after an AddSeries was itself noted as missing;
    // without that it is a real failure. If AddSeries answers "not available yet", the AddValue
    // calls that follow are noted too, not failed.
    if (description.find("not implemented yet") != std::string::npos ||
        description.find("not available yet") != std::string::npos ||
        (seriesMissing_ && description.find("call AddSeries first") != std::string::npos)) {
      // Once set it stays set, even if a later AddSeries succeeds. The comparison relies on the
      // tests passing exactly this name.
      seriesMissing_ = seriesMissing_ || name == "AddSeries";
      missing_.push_back(name + " (" + description + ")");
      return;
    }
    // This failure does not end the test, so the remaining steps still run and report their own
    // answers.
    ADD_FAILURE() << name << " answered " << std::hex << hr << ": " << description;
  }
  std::string excepDescription() const { return excep_.bstrDescription ? com::BstrToUtf8(excep_.bstrDescription) : ""; }
  // What is not built yet, one per line; empty when everything ran.
  std::string Missing() const {
    // Each entry starts with a line break, so the list can follow directly after the colon of the
    // skip message.
    std::string list;
    for (const auto& m : missing_) list += "\n  " + m;
    return list;
  }
  // The chart drawn into a bitmap of its size, with colours in it.
  void ExpectDrawn(int width, int height) {
    const auto bitmap = RenderChart(Impl());
    // The size is settled before any pixel is read, so the loops stay inside the bitmap. A failed
    // assertion here leaves only this helper, not the calling test.
    ASSERT_EQ(bitmap->Width(), width);
    ASSERT_EQ(bitmap->Height(), height);
    // Every third pixel both ways is enough: a 400 x 300 chart gives 134 * 100 = 13400 samples. A
    // blank or nearly blank picture has too few colours to pass.
    std::set<TColor> colours;
    for (int y = 0; y < height; y += 3)
      for (int x = 0; x < width; x += 3) colours.insert(bitmap->Pixel(x, y));
    EXPECT_GT(colours.size(), 8u);
  }

  std::vector<std::string> missing_;
  // An AddSeries that could not make its kind: the value members after it
  // have no series to feed.
  bool seriesMissing_ = false;
};

// Returns the wait status from pclose, or -1 if the command could not be started. Zero means it
// exited with 0, but an exit code of 1 shows as 256, so compare only with zero. Standard error is
// not captured unless the command redirects it.
int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  return ::pclose(pipe);
}

TEST_F(DemoChart, ImageDemoSampleThroughTheEarlyBoundInterface) {
  IPlotvaneObject* o = object_.Get();
  // The temporary BStr lives until the end of the full statement, so the pointer from Get() stays
  // valid for the whole call it is passed to.
  const auto s = [](const char* text) { return BStr(text); };
  // COM's boolean is a short in which true is -1, not 1.
  const short t = -1, f = 0;
  Step("CreateObject", o->CreateObject());
  Step("SetSkin", o->SetSkin(2));
  Step("Clear", o->Clear());
  Step("Title", o->put_Title(s("Plotvane统计图表 v5.0").Get()));
  Step("Foot", o->put_Foot(s("欢迎您使用Plotvane组件!").Get()));
  Step("SubTitle", o->put_SubTitle(s("作者：Orrel Tamsk").Get()));
  Step("SubFoot", o->put_SubFoot(s("网站:www.plotvane.example").Get()));
  Step("TitleAlign", o->put_TitleAlign(2));
  Step("FootAlign", o->put_FootAlign(2));
  Step("SubTitleAlign", o->put_SubTitleAlign(2));
  Step("SubFootAlign", o->put_SubFootAlign(2));
  // ExpectDrawn below relies on this width and height.
  Step("Width", o->put_Width(400));
  Step("Height", o->put_Height(300));
  Step("ViewAxis", o->put_ViewAxis(t));
  Step("HText", o->put_HText(s(" ").Get()));
  Step("VText", o->put_VText(s("销售量").Get()));
  Step("SetHAxisLabelFormat", o->SetHAxisLabelFormat(s("###0.###").Get()));
  Step("SetVAxisLabelFormat", o->SetVAxisLabelFormat(s("###0.###").Get()));
  Step("SetGradientColor", o->SetGradientColor(1, s("D7DCF0").Get(), s("8493D0").Get()));
  Step("View3D", o->put_View3D(f));
  Step("Percent3D", o->put_Percent3D(30));
  Step("SetHWallColor", o->SetHWallColor(s("D5E2F2").Get()));
  Step("SetVWallColor", o->SetVWallColor(s("D5E2F2").Get()));
  Step("SetHAxisStyle", o->SetHAxisStyle(1, s("2449A2").Get()));
  Step("SetVAxisStyle", o->SetVAxisStyle(1, s("2449A2").Get()));
  Step("SetHGridStyle", o->SetHGridStyle(1, s("A7A2B7").Get()));
  Step("SetVGridStyle", o->SetVGridStyle(1, s("A7A2B7").Get()));
  Step("SetHLabelStyle", o->SetHLabelStyle(1, t));
  Step("SetVLabelStyle", o->SetVLabelStyle(3, t));
  Step("SetTitleFont", o->SetTitleFont(12, s("宋体").Get(), 1, s("000066").Get()));
  Step("SetFootFont", o->SetFootFont(10, s("宋体").Get(), 0, s("000066").Get()));
  Step("SetSubTitleFont", o->SetSubTitleFont(10, s("宋体").Get(), 0, s("000066").Get()));
  Step("SetSubFootFont", o->SetSubFootFont(10, s("宋体").Get(), 0, s("000066").Get()));
  Step("SetHLabelFont", o->SetHLabelFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Step("SetVLabelFont", o->SetVLabelFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Step("SetHTextFont", o->SetHTextFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Step("SetVTextFont", o->SetVTextFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Step("SetHAxisLabelAngle", o->SetHAxisLabelAngle(1));
  Step("SetVAxisLabelAngle", o->SetVAxisLabelAngle(1));
  Step("SetHAxisIncrement", o->SetHAxisIncrement(0));
  Step("SetVAxisIncrement", o->SetVAxisIncrement(0));
  Step("ViewLegend", o->put_ViewLegend(f));
  Step("LegendAlign", o->put_LegendAlign(3));
  Step("LegendStyle", o->put_LegendStyle(1));
  Step("SetLegendFont", o->SetLegendFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Step("SetLegendColor", o->SetLegendColor(s("FFFFCC").Get()));
  Step("SetLegendShadow", o->SetLegendShadow(2, s("0066FF").Get()));
  Step("SetFrameStyle", o->SetFrameStyle(0, s("2449A2").Get()));
  Step("SetSeriesColorEach", o->SetSeriesColorEach(f));
  Step("SetValueColorEach", o->SetValueColorEach(f));
  // The value calls carry no series of their own, so AddSeries has to come before them.
  Step("AddSeries", o->AddSeries(1, s("1999年销售统计").Get(), s("CE2622").Get()));
  Step("ViewMarks", o->put_ViewMarks(t));
  Step("ViewClipped", o->put_ViewClipped(f));
  Step("ViewStairs", o->put_ViewStairs(f));
  // This colour has a leading # and the others have none; both forms must be accepted.
  Step("SetMarksLineStyle", o->SetMarksLineStyle(1, 20, s("#000000").Get()));
  Step("SetBorderStyle", o->SetBorderStyle(1, 1, s("E7BC10").Get()));
  Step("LineWidth", o->put_LineWidth(1));
  Step("SetMarksBorderStyle", o->SetMarksBorderStyle(1, s("8493D0").Get()));
  Step("SetBarStyle", o->SetBarStyle(6, 1, s("2C672D").Get()));
  Step("SetMarksFont", o->SetMarksFont(10, s("宋体").Get(), 0, s("000066").Get(), s("E3E3E3").Get()));
  Step("SetMarksStyle", o->SetMarksStyle(6, f));
  Step("AddValue", o->AddValue(452, s("打印机").Get(), s("8000FF").Get()));
  Step("AddValue", o->AddValue(154, s("复印机").Get(), s("511B65").Get()));
  Step("AddValue", o->AddValue(251, s("刻录机").Get(), s("06507B").Get()));
  Step("AddValue", o->AddValue(362, s("数码相机").Get(), s("FF3333").Get()));
  Step("AddValue", o->AddValue(625, s("摄影头").Get(), s("4D891F").Get()));
  Step("SetHue", o->SetHue(0));
  Step("SetSaturation", o->SetSaturation(0));
  Step("SetBrightness", o->SetBrightness(0));
  Step("SetGray", o->SetGray(f));
  // The skip ends the test before the checks that an incomplete chart could not meet. A failure
  // that Step has already reported still counts as a failure.
  if (!missing_.empty()) GTEST_SKIP() << "not built yet:" << Missing();
  ASSERT_EQ(Impl().RequireChart().SeriesCount(), 1);
  ExpectDrawn(400, 300);
  // The process id keeps test processes that run at the same time from sharing a file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("pv_demo_chart_" + std::to_string(::getpid()) + ".jpg")).string();
  Variant saved;
  ASSERT_EQ(o->get_SaveJpgToFile(BStr(path.c_str()).Get(), 100, saved.Get()), S_OK);
  EXPECT_EQ(saved->vt, com::VT_BOOL);
  // S_OK says only that the call worked; whether the file was saved is in the returned boolean,
  // where true is any nonzero value.
  EXPECT_NE(saved->boolVal, 0);
  const auto bytes = ReadWholeFile(path);
  // Removed before the assertions on its content, so a failing one leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_GT(bytes.size(), 2u);
  // FF D8 is the marker that starts every JPEG file.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);

  // Its VML is well-formed markup for an independent XML parser, once
  // wrapped in a root element that declares the v prefix.
  Variant vml;
  ASSERT_EQ(o->get_VML(vml.Get()), S_OK);
  ASSERT_EQ(vml->vt, com::VT_BSTR);
  const std::string text = com::BstrToUtf8(vml->bstrVal);
  EXPECT_NE(text.find("v:"), std::string::npos);
  std::string out;
  ASSERT_EQ(RunCommand("command -v xmllint", out), 0) << "xmllint is missing: scripts/install-deps.sh installs libxml2-utils";
  const std::string xml = path + ".xml";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before xmllint opens it.
  std::ofstream(xml, std::ios::binary) << "<root xmlns:v=\"urn:schemas-microsoft-com:vml\">" << text << "</root>";
  EXPECT_EQ(RunCommand("xmllint --noout '" + xml + "' 2>&1", out), 0) << out;
  // Matching on local-name() finds the elements without telling xmllint what the v prefix means.
  EXPECT_EQ(RunCommand("xmllint --xpath 'count(//*[local-name()=\"textbox\"])' '" + xml + "' 2>&1", out), 0) << out;
  // The output is the count as text. An output without a leading number becomes 0 and fails.
  EXPECT_GE(std::atoi(out.c_str()), 4) << "titles and labels as text boxes";
  std::filesystem::remove(xml);
}

TEST_F(DemoChart, PageLikeSequenceByNameThroughDispatch) {
  const auto call = [&](const char* name, std::vector<Variant> args, bool put = false) {
    if (put) {
      // A property put takes its value from the first argument, and at() throws if the caller gave
      // none.
      DispatchArgs a = DispatchArgs::Put(args.at(0));
      Step(name, CallByName(name, com::DISPATCH_PROPERTYPUT, a));
    } else {
      DispatchArgs a(args);
      Variant result;
      Step(name, CallByName(name, com::DISPATCH_METHOD, a, result.Get()));
    }
  };
  const auto str = [](const char* text) { return Variant::String(text); };
  const auto i2 = [](short v) { return Variant::I2(v); };
  call("CreateObject", {});
  call("SetSkin", {i2(5)});
  call("Title", {str("Sales by quarter")}, true);
  call("SubTitle", {str("all regions")}, true);
  call("Foot", {str("source: ledger")}, true);
  call("SetTitleFont", {i2(14), str("Sans"), i2(1), str("003366")});
  call("SetFootFont", {i2(9), str("Sans"), i2(2), str("333333")});
  call("AddSeries", {i2(1), str("2006"), str("4D891F")});
  // The same argument comes as a double here and as a short in the next call, as callers by name
  // may send either.
  call("AddValue", {Variant::R8(120), str("Q1"), str("")});
  call("AddValue", {i2(80), str("Q2"), str("")});
  call("AddNullValue", {str("Q3")});
  // The label is a number here, which has to be accepted where text is expected.
  call("AddValue", {Variant::R8(150.5), i2(4), str("")});
  call("AddSeries", {i2(1), str("2007"), str("CE2622")});
  call("AddValue", {i2(90), str("Q1"), str("")});
  call("AddValue", {i2(110), str("Q2"), str("")});
  // A series of kind 2 joins two of kind 1, so the chart has to draw mixed kinds together.
  call("AddSeries", {i2(2), str("target"), str("2449A2")});
  call("AddValue", {i2(100), str("Q1"), str("")});
  call("AddNullValue", {str("Q2")});
  call("ViewMarks", {Variant::Bool(true)}, true);
  if (!missing_.empty()) GTEST_SKIP() << "not built yet:" << Missing();
  EXPECT_EQ(Impl().RequireChart().SeriesCount(), 3);
  // The sequence never sets Width or Height, so this is the size a chart has without them.
  ExpectDrawn(320, 240);
}

}  // namespace
}  // namespace plotvane::test
