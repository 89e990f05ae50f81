// Draws a 400 x 300 chart into <out>/chart_titles_walls.bmp: the chart class
// with its four titles (title and subtitle above, foot and subfoot below),
// a legend on the right and 3D walls around two series of bars.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "canvas/DezConst.h"
#include "canvas/canvas_unit.h"
#include "engine/DezProcs.h"
#include "engine/Series.h"
#include "engine/chart.h"
#include "platform/picture/picture_formats.h"

namespace {

using namespace plotvane;

void SetTitle(TChartTitle& Title, const char* Text, int Size, TColor Colour, bool Bold) {
  Title.Text().Clear();
  Title.Text().Add(Text);
  Title.Font().SetSize(Size);
  Title.Font().SetColor(Colour);
  if (Bold) Title.Font().SetStyle(TFontStyles{fsBold});
  Title.SetVisible(true);
}

void Prepare(TChart& Chart) {
  Chart.SetBounds(0, 0, 400, 300);
  Chart.SetView3D(true);
  Chart.SetChart3DPercent(20);
  Chart.Gradient().SetDirection(gdTopBottom);
  Chart.Gradient().SetStartColor(0xFFFFFF);
  Chart.Gradient().SetEndColor(0xF2E6DA);
  Chart.Gradient().SetVisible(true);
  SetTitle(Chart.Title(), "Yearly output", 12, 0x660000, true);
  SetTitle(Chart.SubTitle(), "two plants, in thousands", 9, 0x804020, false);
  SetTitle(Chart.Foot(), "figures as reported", 9, 0x404040, false);
  SetTitle(Chart.SubFoot(), "made with Plotvane", 8, 0x808080, false);
  Chart.BackWall().SetColor(0xF8F0E8);
  Chart.LeftWall().SetColor(0xC0E8F8);
  Chart.BottomWall().SetColor(0xE0E0E0);
  const char* years[] = {"2021", "2022", "2023", "2024", "2025"};
  const double figures[2][5] = {{32, 41, 38, 52, 57}, {24, 29, 35, 33, 44}};
  const char* names[2] = {"North", "South"};
  const TColor colours[2] = {0xC07030, 0x30A060};  // blue, green
  for (int s = 0; s < 2; ++s) {
    auto* series = Chart.CreateSeries<TBarSeries>();
    series->SetTitle(names[s]);
    series->SetSeriesColor(colours[s]);
    series->Marks().SetVisible(false);
    for (int y = 0; y < 5; ++y) series->Add(figures[s][y], years[y]);
  }
  Chart.LeftAxis()->Grid().SetColor(0xC0C0C0);
  Chart.LeftAxis()->Grid().SetVisible(true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  try {
    DezConstInitialize();
    DezProcsInitialize();
    DezCanvasInitialize();
    RegisterPictureFormats();
    {
      TChart chart;
      Prepare(chart);
      auto bitmap = chart.PaintToNewBitmap(clWhite, TRect{0, 0, 400, 300}, pf24bit);
      const std::filesystem::path out = std::filesystem::path(argv[1]) / "chart_titles_walls.bmp";
      bitmap->SaveToFile(out.string());
      std::printf("%s\n", out.string().c_str());
    }
    DezCanvasFinalize();
    DezProcsFinalize();
    DezConstFinalize();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sample chart with titles and walls: %s\n", e.what());
    return 1;
  }
}
