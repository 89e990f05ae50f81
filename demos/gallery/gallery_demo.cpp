// The gallery demo: charts a page would make, each through the early-bound
// interface of an object created by its ProgID from a private registry in
// the output folder.
//   bar-chart-legend.png  three bar series with value marks, legend and axes
//   background.gif/.png   two background pictures, written by the component
//   back-gif-chart.png    a bar chart drawn over background.gif (BackImage)
//   back-png-chart.png    a bar chart drawn over background.png (BackImage)
//   line-chart.png        two line series with point markers, a gap where a
//                         value is missing, and a line of steps
//   area-chart.png        three stacked area series in 3D
//   pie-chart.png         a flat pie (AddSeries kind 4) with label marks and
//                         its legend
//   pie-chart-3d.png      the same pie in 3D, slices outlined in white
//
// Usage: pv-gallery-demo <output folder>

#include <cstdio>
#include <filesystem>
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

BStr S(const std::string& text) { return BStr(text.c_str()); }

InterfacePtr<IPlotvaneObject> NewChart(int width, int height) {
  InterfacePtr<IPlotvaneObject> o;
  Check("creating Plotvane.PlotvaneObject",
        CreateObjectByProgId("Plotvane.PlotvaneObject", IID_IPlotvaneObject, o.PutVoid()));
  Check("CreateObject", o->CreateObject());
  Check("Width", o->put_Width(width));
  Check("Height", o->put_Height(height));
  return o;
}

// Quarterly sales of three regions as bars with their values marked above
// them; the legend names the regions.
void AddRegions(IPlotvaneObject* o) {
  const char* quarters[] = {"Q1", "Q2", "Q3", "Q4"};
  const double figures[3][4] = {{42, 55, 61, 48}, {30, 38, 52, 57}, {18, 25, 22, 35}};
  const char* names[3] = {"North", "Central", "South"};
  const char* colours[3] = {"C05030", "40A040", "3070C0"};
  for (int s = 0; s < 3; ++s) {
    Check("AddSeries", o->AddSeries(1, S(names[s]).Get(), S(colours[s]).Get()));
    Check("ViewMarks", o->put_ViewMarks(VARIANT_TRUE));
    Check("SetMarksStyle", o->SetMarksStyle(1, VARIANT_FALSE));
    // Each value carries its colour: an empty colour text is black.
    for (int q = 0; q < 4; ++q)
      Check("AddValue", o->AddValue(figures[s][q], S(quarters[q]).Get(), S(colours[s]).Get()));
  }
  Check("ViewAxis", o->put_ViewAxis(VARIANT_TRUE));
  Check("VText", o->put_VText(S("Units sold").Get()));
  Check("HText", o->put_HText(S("Quarter").Get()));
  Check("ViewLegend", o->put_ViewLegend(VARIANT_TRUE));
  Check("LegendAlign", o->put_LegendAlign(3));
}

bool SavePng(IPlotvaneObject* o, const std::filesystem::path& path) {
  Variant result;
  return Saved("SavePngToFile", o->get_SavePngToFile(S(path.string()).Get(), result.Get()), result, path.string());
}

bool SaveGif(IPlotvaneObject* o, const std::filesystem::path& path) {
  Variant result;
  return Saved("SaveGifToFile", o->get_SaveGifToFile(S(path.string()).Get(), result.Get()), result, path.string());
}

bool BarChartWithLegend(const std::filesystem::path& out) {
  auto o = NewChart(400, 300);
  Check("Title", o->put_Title(S("Sales by region").Get()));
  Check("SetTitleFont", o->SetTitleFont(12, S("Sans").Get(), 1, S("003366").Get()));
  AddRegions(o.Get());
  const bool ok = SavePng(o.Get(), out / "bar-chart-legend.png");
  Check("Close", o->Close());
  return ok;
}

// A background picture: only a gradient (no axes, no titles: the chart
// drawn over it brings its own).
bool Background(const std::filesystem::path& path, int direction, const char* from, const char* to, bool gif) {
  auto o = NewChart(400, 300);
  Check("ViewAxis", o->put_ViewAxis(VARIANT_FALSE));
  Check("SetGradientColor", o->SetGradientColor(direction, S(from).Get(), S(to).Get()));
  Check("Title", o->put_Title(S("").Get()));
  Check("SubTitle", o->put_SubTitle(S("").Get()));
  Check("Foot", o->put_Foot(S("").Get()));
  Check("SubFoot", o->put_SubFoot(S("").Get()));
  const bool ok = gif ? SaveGif(o.Get(), path) : SavePng(o.Get(), path);
  Check("Close", o->Close());
  return ok;
}

bool OverBackground(const std::filesystem::path& back, const char* title, const std::filesystem::path& path) {
  auto o = NewChart(400, 300);
  Check("BackImage", o->put_BackImage(S(back.string()).Get()));
  Check("Title", o->put_Title(S(title).Get()));
  Check("SetTitleFont", o->SetTitleFont(12, S("Sans").Get(), 1, S("000000").Get()));
  AddRegions(o.Get());
  const bool ok = SavePng(o.Get(), path);
  Check("Close", o->Close());
  return ok;
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug"};

// Visitors of two sites by month with square markers (one month is missing
// for the second site), and the price level as a line of steps.
bool LineChart(const std::filesystem::path& out) {
  auto o = NewChart(400, 300);
  Check("Title", o->put_Title(S("Visitors by month").Get()));
  Check("View3D", o->put_View3D(VARIANT_FALSE));
  const double visits[2][8] = {{120, 180, 150, 210, 260, 240, 300, 280}, {80, 95, 130, 0, 170, 160, 210, 230}};
  const char* names[2] = {"Shop", "Blog"};
  const char* colours[2] = {"C05030", "3070C0"};
  for (int s = 0; s < 2; ++s) {
    Check("AddSeries", o->AddSeries(3, S(names[s]).Get(), S(colours[s]).Get()));
    Check("LineWidth", o->put_LineWidth(2));
    Check("SetPointStyle", o->SetPointStyle(s == 0 ? 1 : 2, 4, 4));
    for (int m = 0; m < 8; ++m) {
      if (s == 1 && m == 3) Check("AddNullValue", o->AddNullValue(S(kMonths[m]).Get()));
      else Check("AddValue", o->AddValue(visits[s][m], S(kMonths[m]).Get(), S(colours[s]).Get()));
    }
  }
  Check("AddSeries", o->AddSeries(3, S("Price level").Get(), S("40A040").Get()));
  Check("ViewStairs", o->put_ViewStairs(VARIANT_TRUE));
  const double levels[8] = {60, 60, 90, 90, 90, 120, 100, 100};
  for (int m = 0; m < 8; ++m) Check("AddValue", o->AddValue(levels[m], S(kMonths[m]).Get(), S("40A040").Get()));
  Check("ViewLegend", o->put_ViewLegend(VARIANT_TRUE));
  const bool ok = SavePng(o.Get(), out / "line-chart.png");
  Check("Close", o->Close());
  return ok;
}

// Energy use of three buildings stacked on each other, in 3D.
bool AreaChart(const std::filesystem::path& out) {
  auto o = NewChart(400, 300);
  Check("Title", o->put_Title(S("Energy use").Get()));
  Check("View3D", o->put_View3D(VARIANT_TRUE));
  const double use[3][8] = {{30, 34, 28, 25, 20, 18, 17, 19}, {22, 20, 24, 21, 19, 15, 16, 18},
                            {12, 15, 14, 16, 13, 12, 10, 11}};
  const char* names[3] = {"Hall", "Offices", "Store"};
  const char* colours[3] = {"3070C0", "40A040", "E0A020"};
  for (int s = 0; s < 3; ++s) {
    Check("AddSeries", o->AddSeries(6, S(names[s]).Get(), S(colours[s]).Get()));
    Check("SetMultipleStyle", o->SetMultipleStyle(3));
    for (int m = 0; m < 8; ++m) Check("AddValue", o->AddValue(use[s][m], S(kMonths[m]).Get(), S(colours[s]).Get()));
  }
  Check("ViewLegend", o->put_ViewLegend(VARIANT_TRUE));
  const bool ok = SavePng(o.Get(), out / "area-chart.png");
  Check("Close", o->Close());
  return ok;
}

// Market shares as a pie: one slice per value, each in its own colour,
// marks with the labels and percentages round the rim.
bool PieChart(const std::filesystem::path& path, bool view3D) {
  auto o = NewChart(400, 300);
  Check("Title", o->put_Title(S(view3D ? "Market shares in 3D" : "Market shares").Get()));
  Check("SetTitleFont", o->SetTitleFont(12, S("Sans").Get(), 1, S("003366").Get()));
  Check("View3D", o->put_View3D(view3D ? VARIANT_TRUE : VARIANT_FALSE));
  Check("AddSeries", o->AddSeries(4, S("Shares").Get(), S("").Get()));
  Check("ViewMarks", o->put_ViewMarks(VARIANT_TRUE));
  Check("SetMarksStyle", o->SetMarksStyle(4, VARIANT_FALSE));
  const char* names[] = {"Cars", "Phones", "Tables", "Lamps", "Bikes"};
  const double shares[] = {34, 26, 18, 13, 9};
  const char* colours[] = {"C05030", "40A040", "3070C0", "E0B020", "8050A0"};
  for (int i = 0; i < 5; ++i) Check("AddValue", o->AddValue(shares[i], S(names[i]).Get(), S(colours[i]).Get()));
  if (view3D) Check("SetBorderStyle", o->SetBorderStyle(1, 1, S("FFFFFF").Get()));
  Check("ViewLegend", o->put_ViewLegend(VARIANT_TRUE));
  const bool ok = SavePng(o.Get(), path);
  Check("Close", o->Close());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  if (const int status = PrepareOutput(argc, argv, &out); status != 0) return status;
  bool ok = true;
  try {
    ok &= BarChartWithLegend(out);
    ok &= Background(out / "background.gif", 1, "FFF4D0", "F0A050", true);
    ok &= Background(out / "background.png", 2, "D0F0FF", "5080C0", false);
    ok &= OverBackground(out / "background.gif", "Over a GIF background", out / "back-gif-chart.png");
    ok &= OverBackground(out / "background.png", "Over a PNG background", out / "back-png-chart.png");
    ok &= LineChart(out);
    ok &= AreaChart(out);
    ok &= PieChart(out / "pie-chart.png", false);
    ok &= PieChart(out / "pie-chart-3d.png", true);
  } catch (const Failed& failed) {
    std::fprintf(stderr, "%s failed: 0x%08X\n", failed.member, static_cast<unsigned>(failed.hr));
    return 1;
  }
  return ok ? 0 : 1;
}
