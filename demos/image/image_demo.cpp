// The image demo: builds the sample bar chart (sales of five office
// devices) through the early-bound interface of an object created by its
// ProgID, and has the component write it as JPEG, PNG, GIF and BMP files
// and as VML text. The library is registered into a private registry in
// the output folder first, so the demo touches no registry of the user's.
//
// Usage: pv-image-demo <output folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/activation.h"
#include "demos/common/component_client.h"
#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/variant.h"
#include "server/plotvane_interface.h"

namespace {

using namespace plotvane;
using namespace plotvane::platform::com;

using demo::Check;
using demo::Failed;
using demo::PrepareOutput;
using demo::Saved;

// Builds one chart in memory and has the object write it out in five forms, four pictures and a
// text, into the output folder. main prepares the folder, creates the object, passes it to this
// function for the settings, series and values, then saves from that same object, so the outputs
// show the same chart. Errors take two paths: Check throws Failed, which ends the run at once,
// while a save that Saved reports as false only marks the run as failed and lets the next format
// go ahead. Both end in exit status 1.
void BuildSampleChart(IPlotvaneObject* o) {
  // The BStr returned here lasts until the end of the calling statement, so the pointer from Get
  // holds for the whole member call and no longer.
  const auto s = [](const char* text) { return BStr(text); };
  const VARIANT_BOOL t = VARIANT_TRUE, f = VARIANT_FALSE;
  Check("CreateObject", o->CreateObject());
  Check("SetSkin", o->SetSkin(2));
  Check("Clear", o->Clear());
  Check("Title", o->put_Title(s("Plotvane统计图表 v5.0").Get()));
  Check("Foot", o->put_Foot(s("欢迎您使用Plotvane组件!").Get()));
  Check("SubTitle", o->put_SubTitle(s("作者：Orrel Tamsk").Get()));
  Check("SubFoot", o->put_SubFoot(s("网站:www.plotvane.example").Get()));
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
  // Sent although 3D is switched off just above; a failure here still stops the run.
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
  Check("ViewLegend", o->put_ViewLegend(f));
  Check("LegendAlign", o->put_LegendAlign(3));
  Check("LegendStyle", o->put_LegendStyle(1));
  Check("SetLegendFont", o->SetLegendFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetLegendColor", o->SetLegendColor(s("FFFFCC").Get()));
  Check("SetLegendShadow", o->SetLegendShadow(2, s("0066FF").Get()));
  Check("SetFrameStyle", o->SetFrameStyle(0, s("2449A2").Get()));
  Check("SetSeriesColorEach", o->SetSeriesColorEach(f));
  Check("SetValueColorEach", o->SetValueColorEach(f));
  Check("AddSeries", o->AddSeries(1, s("1999年销售统计").Get(), s("CE2622").Get()));
  Check("ViewMarks", o->put_ViewMarks(t));
  Check("ViewClipped", o->put_ViewClipped(f));
  Check("ViewStairs", o->put_ViewStairs(f));
  Check("SetMarksLineStyle", o->SetMarksLineStyle(1, 20, s("#000000").Get()));
  Check("SetBorderStyle", o->SetBorderStyle(1, 1, s("E7BC10").Get()));
  Check("LineWidth", o->put_LineWidth(1));
  Check("SetMarksBorderStyle", o->SetMarksBorderStyle(1, s("8493D0").Get()));
  Check("SetBarStyle", o->SetBarStyle(6, 1, s("2C672D").Get()));
  Check("SetMarksFont", o->SetMarksFont(10, s("宋体").Get(), 0, s("000066").Get(), s("E3E3E3").Get()));
  Check("SetMarksStyle", o->SetMarksStyle(6, f));
  // The five calls share one label, so a message "AddValue failed" does not tell which value was
  // refused.
  Check("AddValue", o->AddValue(452, s("打印机").Get(), s("8000FF").Get()));
  Check("AddValue", o->AddValue(154, s("复印机").Get(), s("511B65").Get()));
  Check("AddValue", o->AddValue(251, s("刻录机").Get(), s("06507B").Get()));
  Check("AddValue", o->AddValue(362, s("数码相机").Get(), s("FF3333").Get()));
  Check("AddValue", o->AddValue(625, s("摄影头").Get(), s("4D891F").Get()));
  Check("SetHue", o->SetHue(0));
  Check("SetSaturation", o->SetSaturation(0));
  Check("SetBrightness", o->SetBrightness(0));
  Check("SetGray", o->SetGray(f));
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  // This has to come before the object is created, because the ProgID is looked up in the private
  // registry kept in the output folder. A status other than 0 is the program's exit status as it
  // stands.
  if (const int status = PrepareOutput(argc, argv, &out); status != 0) return status;
  InterfacePtr<IPlotvaneObject> object;
  HRESULT hr = CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IPlotvaneObject, object.PutVoid());
  // Tested by hand, as this call is outside the try block and a Failed thrown here would not be
  // caught. HRESULT is signed, so the cast gives %08X its unsigned argument: E_FAIL prints as
  // 0x80004005.
  if (FAILED(hr)) {
    std::fprintf(stderr, "creating Plotvane.PlotvaneObject failed: 0x%08X\n", static_cast<unsigned>(hr));
    return 1;
  }
  // Declared outside the try block because the last return reads it.
  bool ok = true;
  try {
    BuildSampleChart(object.Get());
    // Returns a std::string by value; the c_str() taken from it below is good until the end of
    // that statement, by which time BStr has been built from it.
    const auto path = [&](const char* name) { return (out / name).string(); };
    // One result for each save, so the outcome left by one format cannot be read as that of the
    // next.
    Variant r1, r2, r3, r4;
    if (!Saved("SaveJpgToFile", object->get_SaveJpgToFile(BStr(path("image-demo.jpg").c_str()).Get(), 100, r1.Get()),
               r1, path("image-demo.jpg"))) {
      // The demo's own message for a chart picture it could not save.
      std::fprintf(stderr, "统计图表图像保存失败!\n");
      // No return here: the other formats and the VML text are still tried, and the exit status
      // becomes 1.
      ok = false;
    }
    // &= evaluates its right side even when ok is already false, so this file is written after a
    // failed JPEG. With ok = ok && Saved(...) the first failure would skip the remaining saves.
    ok &= Saved("SavePngToFile", object->get_SavePngToFile(BStr(path("image-demo.png").c_str()).Get(), r2.Get()), r2,
                path("image-demo.png"));
    ok &= Saved("SaveGifToFile", object->get_SaveGifToFile(BStr(path("image-demo.gif").c_str()).Get(), r3.Get()), r3,
                path("image-demo.gif"));
    ok &= Saved("SaveBmpToFile", object->get_SaveBmpToFile(BStr(path("image-demo.bmp").c_str()).Get(), r4.Get()), r4,
                path("image-demo.bmp"));
    // Fetched through Check, not Saved: a failure throws, skips the text file and Close, and
    // leaves the pictures already written in the folder.
    Variant vml;
    Check("VML", object->get_VML(vml.Get()));
    // bstrVal is read only when vt says the variant holds a string; for another type the file is
    // left empty. Binary mode keeps the line ends as the component gave them. The stream is a
    // temporary, so the file is closed at the end of this statement, before the next line reports
    // it.
    std::ofstream(path("image-demo-vml.txt"), std::ios::binary) << (vml->vt == VT_BSTR ? BstrToUtf8(vml->bstrVal) : "");
    std::printf("wrote %s\n", path("image-demo-vml.txt").c_str());
    // Comes after the last read from the object, and inside the try block so that its own failure
    // is reported as well.
    Check("Close", object->Close());
  } catch (const Failed& failed) {
    // member is the label given to Check, so a put_Title that returns E_FAIL prints "Title failed:
    // 0x80004005".
    std::fprintf(stderr, "%s failed: 0x%08X\n", failed.member, static_cast<unsigned>(failed.hr));
    return 1;
  }
  // Gives 0 when the four saves reported success and no call threw; a Failed has already returned
  // 1 above.
  return ok ? 0 : 1;
}
