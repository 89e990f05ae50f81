// The members that deliver the chart: picture files, pictures written into
// the page's response, and the chart as VML text. Each picture member
// renders the chart afresh.

#include "engine/axis/axis.h"
#include "engine/chart/custom_chart.h"
#include "platform/gdi/bitmap.h"
#include "server/U_Chart.h"
#include "server/component/appearance_support.h"
#include "server/output/picture_output.h"
#include "server/output/render_chart.h"
#include "server/vml/vml_export.h"

namespace plotvane {

// Rendering and handing the bitmap to the encoder may fail the member;
// encoding and writing the file answer false instead.
bool TPlotvaneObject::SaveJpgToFile(const std::string& FilePath, std::int32_t MyCompressionQuality) {
  return TPictureEncoder::Jpeg(RenderChart(*this), MyCompressionQuality).SaveToFile(FilePath);
}

bool TPlotvaneObject::SavePngToFile(const std::string& FilePath) {
  return TPictureEncoder::Png(RenderChart(*this)).SaveToFile(FilePath);
}

bool TPlotvaneObject::SaveGifToFile(const std::string& FilePath) {
  return TPictureEncoder::Gif(RenderChart(*this)).SaveToFile(FilePath);
}

bool TPlotvaneObject::SaveBmpToFile(const std::string& FilePath) {
  return TPictureEncoder::Bmp(RenderChart(*this)).SaveToFile(FilePath);
}

// The page members answer S_OK whatever happens: every failure from the
// render on (a missing chart included) is swallowed, and the response stays
// as far as it got.
void TPlotvaneObject::SaveJpgToPage(std::int32_t intCompressionQuality) {
  SavePictureToPage(ScriptingContext(),
                    [&] { return TPictureEncoder::Jpeg(RenderChart(*this), intCompressionQuality); });
}

void TPlotvaneObject::SavePngToPage() {
  SavePictureToPage(ScriptingContext(), [&] { return TPictureEncoder::Png(RenderChart(*this)); });
}

void TPlotvaneObject::SaveGifToPage() {
  SavePictureToPage(ScriptingContext(), [&] { return TPictureEncoder::Gif(RenderChart(*this)); });
}

void TPlotvaneObject::SaveBmpToPage() {
  SavePictureToPage(ScriptingContext(), [&] { return TPictureEncoder::Bmp(RenderChart(*this)); });
}

// Every call appends one blank to the left axis' label format, and the 3D
// view stays off afterwards: pages written for the component rely on both.
// The blank is left off once the format could take no more, so that it
// never makes the labels fail.
std::string TPlotvaneObject::VML() {
  TChart& chart = RequireChart();
  if (TChartAxis* left = chart.LeftAxis()) {
    const std::string format = left->AxisValuesFormat() + " ";
    if (IsUsableLabelFormat(format)) left->SetAxisValuesFormat(format);
  }
  chart.SetView3D(false);
  chart.SetView3DWalls(false);
  return VmlElementsText(chart);
}

}  // namespace plotvane
