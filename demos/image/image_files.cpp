// The image demo's chart as files: builds the sample bar chart (sales of
// five office devices) through the early-bound interface of an object
// created by its ProgID, as the demo window does, and has the component
// write it as JPEG, PNG, GIF and BMP files and as VML text. The library is
// registered into a private registry in the output folder first, so the
// client touches no registry of the user's.
//
// Usage: pv-image-files <output folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/activation.h"
#include "demos/common/component_client.h"
#include "demos/common/sample_chart.h"
#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/variant.h"
#include "server/plotvane_interface.h"

namespace {

using namespace plotvane;
using namespace plotvane::platform::com;

using demo::BuildSampleChart;
using demo::Check;
using demo::Failed;
using demo::PrepareOutput;
using demo::Saved;


}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  if (const int status = PrepareOutput(argc, argv, &out); status != 0) return status;
  InterfacePtr<IPlotvaneObject> object;
  HRESULT hr = CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IPlotvaneObject, object.PutVoid());
  if (FAILED(hr)) {
    std::fprintf(stderr, "creating Plotvane.PlotvaneObject failed: 0x%08X\n", static_cast<unsigned>(hr));
    return 1;
  }
  bool ok = true;
  try {
    BuildSampleChart(object.Get());
    const auto path = [&](const char* name) { return (out / name).string(); };
    Variant r1, r2, r3, r4;
    if (!Saved("SaveJpgToFile", object->get_SaveJpgToFile(BStr(path("image-demo.jpg").c_str()).Get(), 100, r1.Get()),
               r1, path("image-demo.jpg"))) {
      // The demo's own message for a chart picture it could not save.
      std::fprintf(stderr, "统计图表图像保存失败!\n");
      ok = false;
    }
    ok &= Saved("SavePngToFile", object->get_SavePngToFile(BStr(path("image-demo.png").c_str()).Get(), r2.Get()), r2,
                path("image-demo.png"));
    ok &= Saved("SaveGifToFile", object->get_SaveGifToFile(BStr(path("image-demo.gif").c_str()).Get(), r3.Get()), r3,
                path("image-demo.gif"));
    ok &= Saved("SaveBmpToFile", object->get_SaveBmpToFile(BStr(path("image-demo.bmp").c_str()).Get(), r4.Get()), r4,
                path("image-demo.bmp"));
    Variant vml;
    Check("VML", object->get_VML(vml.Get()));
    std::ofstream(path("image-demo-vml.txt"), std::ios::binary) << (vml->vt == VT_BSTR ? BstrToUtf8(vml->bstrVal) : "");
    std::printf("wrote %s\n", path("image-demo-vml.txt").c_str());
    Check("Close", object->Close());
  } catch (const Failed& failed) {
    std::fprintf(stderr, "%s failed: 0x%08X\n", failed.member, static_cast<unsigned>(failed.hr));
    return 1;
  }
  return ok ? 0 : 1;
}
