// Draws a 320 x 240 chart panel into <out>/panel.bmp: a vertical blue
// gradient behind everything, a bold title, a subtitle, a foot and a
// sub-foot, and the plot area that the titles leave, shown as a translucent
// white box. The same panel's VML elements go to <out>/panel.vml.

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <string>

#include "canvas/DezConst.h"
#include "canvas/canvas_unit.h"
#include "engine/DezProcs.h"
#include "engine/chart/chart_titles.h"
#include "platform/picture/picture_formats.h"
#include "server/DezVMLCanvas.h"

namespace {

using namespace plotvane;

// A panel that paints its background, its titles in the chart's order, and
// the remaining plot area.
class TSamplePanel : public TCustomDezPanelExtended {
 public:
  TSamplePanel() : title(this), subTitle(this), foot(this), subFoot(this), plotArea(this) {
    SetBounds(0, 0, 320, 240);

    Gradient().SetDirection(gdBottomTop);  // start colour at the top
    Gradient().SetStartColor(0xF7EBDE);    // DEEBF7 as RRGGBB
    Gradient().SetEndColor(0xE7AA7B);      // 7BAAE7 as RRGGBB
    Gradient().SetVisible(true);

    title.Text().Add("Plotvane 统计图组件");
    title.Font().SetName("Arial");
    title.Font().SetSize(13);
    title.Font().SetStyle(TFontStyles{fsBold});
    title.Font().SetColor(0x5A2E0B);  // dark blue

    subTitle.Text().Add("Chart panel, titles and walls");
    subTitle.Font().SetColor(0x7F4F1F);

    foot.Text().Add("Foot: written from the bottom up");
    subFoot.Text().Add("Sub-foot above the foot");
    subFoot.Font().SetColor(0x404040);

    plotArea.SetColor(clWhite);
    plotArea.SetTransparency(45);
    plotArea.Pen().SetColor(0xB07A3C);
    plotArea.Shadow().SetSize(0);
  }

  void DrawContents(const TRect& Bounds) override {
    PaintBackground(Bounds);
    for (TChartTitle* t : {&title, &subTitle, static_cast<TChartTitle*>(&foot), static_cast<TChartTitle*>(&subFoot)}) {
      t->DrawTitle();
    }
    plotArea.ShapeRect = ChartRect();
    plotArea.PaintShape();
  }

  TChartTitle title, subTitle;
  TChartFootTitle foot, subFoot;
  TDezShape plotArea;
};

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

    TSamplePanel panel;
    auto bitmap = panel.PaintToNewBitmap(clWhite, TRect{0, 0, 320, 240}, pf24bit);
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "panel.bmp";
    bitmap->SaveToFile(out.string());
    std::printf("%s\n", out.string().c_str());

    const std::string vml = VmlElementsText(panel);
    if (vml.empty()) throw std::runtime_error("no VML was written");
    const std::filesystem::path vmlPath = std::filesystem::path(argv[1]) / "panel.vml";
    std::ofstream(vmlPath, std::ios::binary) << vml;
    std::printf("%s\n", vmlPath.string().c_str());

    DezCanvasFinalize();
    DezProcsFinalize();
    DezConstFinalize();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sample panel: %s\n", e.what());
    return 1;
  }
}
