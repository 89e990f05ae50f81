// Draws a 400 x 300 bar chart into <out>/bar_chart.bmp: three series of
// quarterly figures side by side with their values marked above the bars,
// the quarters along the bottom axis, a titled value axis and its grid.


#include "demos/preview/engine_sample.h"
#include "engine/Series.h"

namespace {

using namespace plotvane;

void Prepare(TCustomAxisPanel& Chart) {
  Chart.SetBounds(0, 0, 400, 300);
  Chart.SetView3D(false);
  Chart.Gradient().SetDirection(gdTopBottom);
  Chart.Gradient().SetStartColor(0xFFFFFF);
  Chart.Gradient().SetEndColor(0xF0E8E0);
  Chart.Gradient().SetVisible(true);
  const char* quarters[] = {"Q1", "Q2", "Q3", "Q4"};
  const double figures[3][4] = {{42, 55, 61, 48}, {30, 38, 52, 57}, {18, 25, 22, 35}};
  const TColor colours[3] = {0x3050C0, 0x40A040, 0xC07030};
  for (int s = 0; s < 3; ++s) {
    auto* series = Chart.CreateSeries<TBarSeries>();
    series->SetSeriesColor(colours[s]);
    series->SetBarWidthPercent(80);
    series->Marks().Font().SetSize(7);
    series->Marks().SetStyle(smsValue);
    series->Marks().SetArrowLength(8);
    for (int q = 0; q < 4; ++q) series->Add(figures[s][q], quarters[q]);
  }
  TChartAxis* left = Chart.LeftAxis();
  left->Title().SetCaption("Units sold");
  left->Title().Font().SetStyle(TFontStyles{fsBold});
  left->Grid().SetColor(0xC0C0C0);
  left->Grid().SetVisible(true);
  TChartAxis* bottom = Chart.BottomAxis();
  bottom->Title().SetCaption("Quarter");
  bottom->Title().Font().SetStyle(TFontStyles{fsBold});
  bottom->Grid().SetVisible(false);
}

}  // namespace

int main(int argc, char** argv) {
  return plotvane::RunEngineSample<plotvane::TCustomAxisPanel>(argc, argv, "sample bar chart", "bar_chart.bmp",
                                                  400, 300, Prepare);
}
