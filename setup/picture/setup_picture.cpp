// Draws the Setup window's picture with the component itself when the
// project is built: a small 3D bar chart, written as a GIF file that the
// program then carries inside itself. The component runs in this process,
// so building touches no registry.
//
// Usage: pv-setup-picture <file.gif> <width> <height>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/variant.h"
#include "server/com/library_startup.h"
#include "server/com/plotvane_com_object.h"
#include "server/plotvane_interface.h"

namespace {

using namespace plotvane;
using namespace plotvane::platform::com;

// Carries a failed call from Draw to main. member points at a string literal, so nothing has to be
// freed.
struct Failed {
  const char* member;
  HRESULT hr;
};

// Turns a failing HRESULT into an exception, so Draw stops at the first call that fails. Success
// codes other than S_OK pass.
void Check(const char* member, HRESULT hr) {
  if (FAILED(hr)) throw Failed{member, hr};
}

// Two years of sales by quarter, side by side in 3D.
bool Draw(IPlotvaneObject* o, const std::string& path, int width, int height) {
  // The temporary BStr lives until the end of the full expression, so the pointer from Get() stays
  // valid during the call that takes it. Do not store that pointer for later use.
  const auto s = [](const char* text) { return BStr(text); };
  const VARIANT_BOOL t = VARIANT_TRUE, f = VARIANT_FALSE;
  Check("CreateObject", o->CreateObject());
  Check("SetSkin", o->SetSkin(2));
  Check("Width", o->put_Width(width));
  Check("Height", o->put_Height(height));
  Check("Title", o->put_Title(s("Plotvane统计图表组件").Get()));
  Check("SetTitleFont", o->SetTitleFont(12, s("宋体").Get(), 1, s("1F2F6F").Get()));
  // The default foot stays: the maker's web address.
  Check("SubTitle", o->put_SubTitle(s("").Get()));
  Check("SubFoot", o->put_SubFoot(s("").Get()));
  Check("SetGradientColor", o->SetGradientColor(1, s("F4F7FD").Get(), s("B9C6EA").Get()));
  Check("View3D", o->put_View3D(t));
  Check("Percent3D", o->put_Percent3D(25));
  Check("SetHWallColor", o->SetHWallColor(s("E3EAF6").Get()));
  Check("SetVWallColor", o->SetVWallColor(s("D5E2F2").Get()));
  Check("SetHGridStyle", o->SetHGridStyle(1, s("A7A2B7").Get()));
  Check("SetVGridStyle", o->SetVGridStyle(1, s("A7A2B7").Get()));
  Check("SetHLabelFont", o->SetHLabelFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetVLabelFont", o->SetVLabelFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Check("ViewLegend", o->put_ViewLegend(t));
  Check("LegendAlign", o->put_LegendAlign(4));
  Check("SetLegendFont", o->SetLegendFont(9, s("宋体").Get(), 0, s("000066").Get()));
  Check("SetLegendColor", o->SetLegendColor(s("FFFFF0").Get()));
  const struct {
    const char* name;
    const char* colour;
    double values[4];
  } years[] = {{"2007年", "3A6FC4", {320, 410, 380, 520}}, {"2008年", "E0862A", {360, 470, 455, 610}}};
  const char* quarters[] = {"一季度", "二季度", "三季度", "四季度"};
  // The calls after AddSeries name no series, so they have to follow the AddSeries they belong to.
  // Two years of four quarters make eight AddValue calls.
  for (const auto& year : years) {
    Check("AddSeries", o->AddSeries(1, s(year.name).Get(), s(year.colour).Get()));
    Check("ViewMarks", o->put_ViewMarks(f));
    Check("SetBarStyle", o->SetBarStyle(2, 1, s(year.colour).Get()));
    for (int q = 0; q < 4; ++q) {
      Check("AddValue", o->AddValue(year.values[q], s(quarters[q]).Get(), s(year.colour).Get()));
    }
  }
  Variant saved;
  // Although named as a property read, this call writes the file and puts its outcome in saved.
  Check("SaveGifToFile", o->get_SaveGifToFile(BStr(path.c_str()).Get(), saved.Get()));
  Check("Close", o->Close());
  // A successful HRESULT is not enough: the file counts as written only if the returned value is a
  // true Boolean.
  return saved->vt == VT_BOOL && saved->boolVal != VARIANT_FALSE;
}

}  // namespace

// Returns 0 when the picture was written, 1 when the chart or the file failed and 2 for wrong
// arguments, so a build step can stop on a failure.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <file.gif> <width> <height>\n", argv[0]);
    return 2;
  }
  // atoi gives 0 for text that is not a number, so the size test below rejects that as well.
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "%s: the size must be positive\n", argv[0]);
    return 2;
  }
  LibraryStartup();
  int status = 0;
  {
    // Declared in an inner block so that the pointer's life ends before LibraryShutdown is called.
    InterfacePtr<IPlotvaneObject> object;
    if (FAILED(TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, object.PutVoid()))) {
      std::fprintf(stderr, "%s: the chart object could not be made\n", argv[0]);
      status = 1;
    } else {
      try {
        // A false result means the calls went through but no file was reported written; a call
        // that failed arrives as Failed instead.
        if (!Draw(object.Get(), argv[1], width, height)) {
          std::fprintf(stderr, "%s: could not write %s\n", argv[0], argv[1]);
          status = 1;
        }
      } catch (const Failed& failed) {
        std::fprintf(stderr, "%s: %s failed: 0x%08X\n", argv[0], failed.member, static_cast<unsigned>(failed.hr));
        status = 1;
      }
    }
  }
  // The failures above set status instead of returning, so the library is shut down after them
  // too.
  LibraryShutdown();
  return status;
}
