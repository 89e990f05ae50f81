// A client of the installed component, compiled by the install test against
// the installed headers and runtime alone: creates the chart by its ProgID
// and saves one small chart per title font as a PNG file.
//
// Usage: client <output folder> <name>=<font>[:<title>] ...
// Writes <output folder>/<name>.png for each; exit status 0 when all were
// written.

#include <cstdio>
#include <string>

#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/variant.h"
#include "server/plotvane_interface.h"

using namespace plotvane;
using namespace plotvane::platform::com;

namespace {

bool Draw(const std::string& path, const std::string& font, const std::string& title) {
  InterfacePtr<IPlotvaneObject> chart;
  if (FAILED(CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IPlotvaneObject, chart.PutVoid()))) {
    std::fprintf(stderr, "creating Plotvane.PlotvaneObject failed\n");
    return false;
  }
  Variant saved;
  const bool ok = SUCCEEDED(chart->CreateObject()) && SUCCEEDED(chart->put_Width(360)) &&
                  SUCCEEDED(chart->put_Height(260)) && SUCCEEDED(chart->put_Title(BStr(title.c_str()).Get())) &&
                  SUCCEEDED(chart->SetTitleFont(16, BStr(font.c_str()).Get(), 0, BStr("000000").Get())) &&
                  SUCCEEDED(chart->AddSeries(1, BStr("s").Get(), BStr("3060C0").Get())) &&
                  SUCCEEDED(chart->AddValue(3, BStr("a").Get(), BStr("3060C0").Get())) &&
                  SUCCEEDED(chart->AddValue(5, BStr("b").Get(), BStr("3060C0").Get())) &&
                  SUCCEEDED(chart->get_SavePngToFile(BStr(path.c_str()).Get(), saved.Get())) &&
                  saved->vt == VT_BOOL && saved->boolVal != VARIANT_FALSE;
  chart->Close();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  for (int i = 2; i < argc; ++i) {
    const std::string spec = argv[i];
    const auto equals = spec.find('=');
    const auto colon = spec.find(':', equals);
    if (equals == std::string::npos || colon == std::string::npos) return 2;
    const std::string name = spec.substr(0, equals);
    const std::string font = spec.substr(equals + 1, colon - equals - 1);
    const std::string title = spec.substr(colon + 1);
    if (!Draw(std::string(argv[1]) + "/" + name + ".png", font, title)) return 1;
  }
  return 0;
}
