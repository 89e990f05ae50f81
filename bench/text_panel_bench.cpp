// Text and the panel picture, each beside the same work done with cairo
// alone (its own text, gradients and translucent fill), drawn in the same
// run: a short label, measuring it, the panel at two sizes and the panel on
// 1, 2, 4 and 8 threads (items per second are pictures per second over all
// threads).
//
// The cairo cases on several threads use cairo's own font caches, which
// cairo 1.16 does not keep safe under many threads: they show the scaling
// that the device's own text replaces, and may (rarely) abort.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "bench/chart_bench.h"
#include "engine/chart/chart_titles.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace {

using namespace plotvane;

const char* const kLabel = "Sales 2024: 1,234.56";

// --------------------------------------------------------------- a label

void BM_TextOutLabel(benchmark::State& state) {
  TBitmap bitmap(320, 240);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName("Arial");
  canvas.Font().SetSize(9);
  canvas.Brush().SetStyle(bsClear);
  for (auto _ : state) canvas.TextOut(40, 100, kLabel);
}
BENCHMARK(BM_TextOutLabel);

// The same label with cairo's own text on a context kept between calls.
void BM_CairoTextLabel(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 240);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (auto _ : state) {
    cairo_move_to(cr, 40, 111);
    cairo_show_text(cr, kLabel);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoTextLabel);

void BM_TextWidth(benchmark::State& state) {
  TBitmap bitmap(32, 32);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName("Arial");
  canvas.Font().SetSize(9);
  for (auto _ : state) benchmark::DoNotOptimize(canvas.TextWidth(kLabel));
}
BENCHMARK(BM_TextWidth);

void BM_CairoTextWidth(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 32, 32);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  cairo_text_extents_t e;
  for (auto _ : state) {
    cairo_text_extents(cr, kLabel, &e);
    benchmark::DoNotOptimize(e.x_advance);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoTextWidth);

// --------------------------------------------------------------- the panel

// The demo's panel: a vertical gradient, a bevel, a bold title, a
// subtitle, a foot and a sub-foot, and the plot area as a translucent
// white box with a border.
class TPicturePanel : public TCustomDezPanelExtended {
 public:
  TPicturePanel(int width, int height) : title(this), subTitle(this), foot(this), subFoot(this), plotArea(this) {
    SetBounds(0, 0, width, height);
    Gradient().SetDirection(gdBottomTop);
    Gradient().SetStartColor(0xF7EBDE);
    Gradient().SetEndColor(0xE7AA7B);
    Gradient().SetVisible(true);
    title.Text().Add("Plotvane 统计图组件");
    title.Font().SetName("Arial");
    title.Font().SetSize(13);
    title.Font().SetStyle(TFontStyles{fsBold});
    title.Font().SetColor(0x5A2E0B);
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

void DrawPanel(TPicturePanel& panel, int width, int height) {
  auto bitmap = panel.PaintToNewBitmap(clWhite, TRect{0, 0, width, height}, pf24bit);
  benchmark::DoNotOptimize(bitmap.get());
}

// The same picture with cairo alone: a new surface, the gradient, the
// bevel, four centred texts and the translucent box.
void DrawCairoPanel(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(g, 0, 0xDE / 255.0, 0xEB / 255.0, 0xF7 / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0x7B / 255.0, 0xAA / 255.0, 0xE7 / 255.0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 0.5, height - 0.5);
  cairo_line_to(cr, 0.5, 0.5);
  cairo_line_to(cr, width - 0.5, 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_move_to(cr, width - 0.5, 0.5);
  cairo_line_to(cr, width - 0.5, height - 0.5);
  cairo_line_to(cr, 0.5, height - 0.5);
  cairo_stroke(cr);
  struct Line {
    const char* text;
    double size;
    bool bold;
    double y;
  } lines[] = {{"Plotvane 统计图组件", 17, true, 22},
               {"Chart panel, titles and walls", 11, false, 38},
               {"Sub-foot above the foot", 11, false, height - 22.0},
               {"Foot: written from the bottom up", 11, false, height - 8.0}};
  for (const Line& l : lines) {
    cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, l.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, l.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, l.text, &e);
    cairo_set_source_rgb(cr, 0.04, 0.18, 0.35);
    cairo_move_to(cr, (width - e.x_advance) / 2, l.y);
    cairo_show_text(cr, l.text);
  }
  cairo_rectangle(cr, 4, 44, width - 8.0, height - 78.0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0x3C / 255.0, 0x7A / 255.0, 0xB0 / 255.0);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  cairo_surface_destroy(surface);
}

void BM_PanelPicture(benchmark::State& state) {
  bench::StartChartUnits();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  TPicturePanel panel(w, h);
  for (auto _ : state) DrawPanel(panel, w, h);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PanelPicture)->Args({320, 240})->Args({1280, 960});

void BM_CairoPanelPicture(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) DrawCairoPanel(w, h);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CairoPanelPicture)->Args({320, 240})->Args({1280, 960});

// Every thread draws its own panel at 320 x 240.
void BM_PanelPictureThreads(benchmark::State& state) {
  bench::StartChartUnits();
  TPicturePanel panel(320, 240);
  for (auto _ : state) DrawPanel(panel, 320, 240);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PanelPictureThreads)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

void BM_CairoPanelPictureThreads(benchmark::State& state) {
  for (auto _ : state) DrawCairoPanel(320, 240);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CairoPanelPictureThreads)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

}  // namespace
