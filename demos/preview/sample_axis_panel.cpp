// Draws a 480 x 360 axis panel without series into <out>/axis_panel.bmp:
// with no active series all four side axes show, each with a manual range,
// value labels in its own format, a title and its grid; the bottom labels
// stand upright and the left ones carry minor ticks.


#include "demos/preview/engine_sample.h"
#include "engine/DezEngine.h"

namespace {

using namespace plotvane;

void Prepare(TCustomAxisPanel& Chart) {
  Chart.SetBounds(0, 0, 480, 360);
  Chart.SetView3D(false);
  Chart.Gradient().SetDirection(gdBottomTop);
  Chart.Gradient().SetStartColor(0xFFF8F0);
  Chart.Gradient().SetEndColor(0xE8D8C8);
  Chart.Gradient().SetVisible(true);

  struct Side {
    TChartAxis* axis;
    double min, max;
    const char* title;
    const char* format;
    int angle;
    TColor grid;
  };
  const Side sides[] = {
      {Chart.BottomAxis(), 0, 2000, "Points", "#,##0", 90, 0x808080},
      {Chart.TopAxis(), 0, 24, "Hours", "0", 0, 0xC0A080},
      {Chart.LeftAxis(), -250, 1250, "Values", "#,##0.###", 0, 0x808080},
      {Chart.RightAxis(), 0, 100, "Share", "##0 %", 0, 0x80A0C0},
  };
  for (const Side& s : sides) {
    s.axis->SetMinMax(s.min, s.max);
    s.axis->SetLabelStyle(talValue);
    s.axis->SetAxisValuesFormat(s.format);
    s.axis->SetLabelsAngle(s.angle);
    s.axis->Title().SetCaption(s.title);
    s.axis->Title().Font().SetStyle(TFontStyles{fsBold});
    s.axis->Grid().SetColor(s.grid);
    s.axis->Grid().SetVisible(true);
  }
  Chart.LeftAxis()->MinorTicks().SetVisible(true);
  Chart.LeftAxis()->SetMinorTickCount(4);
}

}  // namespace

int main(int argc, char** argv) {
  return plotvane::RunEngineSample<plotvane::TCustomAxisPanel>(argc, argv, "sample axis panel", "axis_panel.bmp",
                                                  480, 360, Prepare);
}
