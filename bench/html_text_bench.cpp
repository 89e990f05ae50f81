// HTML-subset text: a 1,000-item legend whose labels carry tags beside the
// same legend in plain text (the legend alone is drawn, on a picture tall
// enough for every item), and texts of 256 KB to 1 MB measured on the
// raster canvas, which should take time linear in their length: one long
// run, many tags, many entities, and one FONT tag of many attributes.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/chart_bench.h"
#include "canvas/DezCanvas.h"
#include "canvas/DezHtml.h"
#include "engine/legend/chart_legend.h"
#include "engine/Series.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

namespace {

using namespace plotvane;

constexpr int kItems = 1000;
constexpr int kLegendHeight = 14400;

// A chart that draws its legend and nothing else.
class TLegendOnlyChart : public TCustomAxisPanel {
 public:
  std::string GetLegendText(TChartSeries& Series, int ValueIndex) const override {
    std::string text;
    if (legend) legend->FormatPointText(Series, ValueIndex, text);
    return text;
  }
  void DrawContents(const TRect&) override {
    SetChartRect(TRect{10, 10, 390, kLegendHeight - 10});
    RecalcChartRect();
    if (legend) legend->DrawLegend();
  }
  TChartLegend* legend = nullptr;
};

// range(0): 0 plain labels, 1 the same labels with two runs (a bold
// number), 2 with four runs, a colour and an entity.
void BM_Legend1000Items(benchmark::State& state) {
  bench::StartChartUnits();
  TLegendOnlyChart chart;
  TChartLegend legend(&chart);
  chart.legend = &legend;
  TChartSeries series;
  chart.AddSeries(&series);
  for (int i = 0; i < kItems; ++i) {
    const std::string n = std::to_string(i);
    switch (state.range(0)) {
      case 0: series.Add(i, "Item " + n); break;
      case 1: series.Add(i, "Item <B>" + n + "</B>"); break;
      default: series.Add(i, "<I>Item</I> <FONT COLOR=red>" + n + "</FONT> &amp; more"); break;
    }
  }
  if (state.range(0) != 0) legend.SetTextFormat(ttfHtml);
  TBitmap bitmap(400, kLegendHeight);
  for (auto _ : state) chart.Draw(bitmap.Canvas(), TRect{0, 0, 400, kLegendHeight});
  state.counters["items"] = legend.LastShown() + 1;
  state.SetItemsProcessed(state.iterations() * (legend.LastShown() + 1));
}
BENCHMARK(BM_Legend1000Items)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ long texts

std::string Repeat(const std::string& Piece, std::size_t Length) {
  std::string s;
  s.reserve(Length + Piece.size());
  while (s.size() < Length) s += Piece;
  return s;
}

// range(0): the text's length; range(1): 0 one run, 1 many tags, 2 many
// entities, 3 one FONT tag of many attributes.
std::string LongText(std::int64_t Kind, std::size_t Length) {
  switch (Kind) {
    case 0: return Repeat("abcdefgh ", Length);
    case 1: return Repeat("<B>x</B><I>y</I><FONT SIZE=+1>z</FONT><BR>", Length);
    case 2: return Repeat("&lt;&amp;&gt;&quot;", Length);
    default: return "<FONT " + Repeat("SIZE=9 ", Length) + ">x";
  }
}

void BM_MeasureLongText(benchmark::State& state) {
  bench::StartChartUnits();
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::string text = LongText(state.range(1), length);
  TBitmap screen(400, 300);
  TDezCanvas3D canvas;
  canvas.BeginDraw(&screen.Canvas(), nullptr, clWhite, false, TRect{0, 0, 400, 300});
  canvas.ResetToDefaults();
  TSize size;
  for (auto _ : state) {
    MeasureHtmlText(canvas, text, size);
    benchmark::DoNotOptimize(size);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MeasureLongText)
    ->ArgsProduct({{1 << 18, 1 << 19, 1 << 20}, {0}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureLongText)
    ->ArgsProduct({{1 << 18, 1 << 19, 1 << 20}, {1}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureLongText)
    ->ArgsProduct({{1 << 18, 1 << 19, 1 << 20}, {2}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureLongText)
    ->ArgsProduct({{1 << 18, 1 << 19, 1 << 20}, {3}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
