// Draws a 400 x 300 chart into <out>/chart_titles_walls.bmp: the chart class
// with its four titles (title and subtitle above, foot and subfoot below),
// a legend on the right and 3D walls around two series of bars.


#include "demos/preview/engine_sample.h"
#include "engine/Series.h"
#include "engine/chart/custom_chart.h"

namespace {

using namespace plotvane;

// Fills one chart with four titles, coloured walls and two bar series, then has the shared sample
// frame paint and save it. main hands Prepare to RunEngineSample, which makes the chart, calls
// Prepare on it and draws the result. SetTitle replaces whatever text a title holds, sets its font
// and makes it visible; with Bold false it leaves the font style as it finds it.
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
  // The high byte is blue and the low byte red: 0xC07030 is blue C0, green 70, red 30.
  const TColor colours[2] = {0xC07030, 0x30A060};  // blue, green
  for (int s = 0; s < 2; ++s) {
    auto* series = Chart.CreateSeries<TBarSeries>();
    series->SetTitle(names[s]);
    series->SetSeriesColor(colours[s]);
    series->Marks().SetVisible(false);
    // figures[s][y] belongs to years[y], so another year needs an entry in years and in both rows,
    // and a larger bound here and in the array.
    for (int y = 0; y < 5; ++y) series->Add(figures[s][y], years[y]);
  }
  Chart.LeftAxis()->Grid().SetColor(0xC0C0C0);
  Chart.LeftAxis()->Grid().SetVisible(true);
}

}  // namespace

int main(int argc, char** argv) {
  return plotvane::RunEngineSample<plotvane::TChart>(argc, argv, "sample chart with titles and walls", "chart_titles_walls.bmp",
                                                  400, 300, Prepare);
}
