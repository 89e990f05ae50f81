/*
 * Keeps a chart's list of series in step with each series' own link to the chart, and hands out
 * palette colours. AddSeries and the destructor work through the series' SetParentChart, while
 * InsertSeries and RemoveSeriesAt do the list side: they notify the series, broadcast the event
 * and ask for a repaint. Free colours come from walking the palette and asking the virtual
 * IsFreeSeriesColor, so a derived chart decides what counts as free. Most of the axis queries give
 * fixed neutral answers until a derived class overrides them.
 */
#include "engine/axis_panel.h"

#include <algorithm>
#include <cstdint>

#include "engine/color_table.h"
#include "engine/series_data.h"
#include "engine/series_source.h"
#include "platform/base/float_format.h"

namespace plotvane {

TCustomAxisPanel::TCustomAxisPanel(TComponent* Owner) : TCustomDezPanelExtended(Owner) {}

TCustomAxisPanel::~TCustomAxisPanel() {
  // The series outlive the chart here: they only lose their link to it.
  while (!seriesList_.empty()) seriesList_.back()->SetParentChart(nullptr);
}

int TCustomAxisPanel::IndexOfSeries(const TChartSeries* Series) const {
  const auto it = std::find(seriesList_.begin(), seriesList_.end(), Series);
  return it == seriesList_.end() ? -1 : static_cast<int>(it - seriesList_.begin());
}

TChartSeries* TCustomAxisPanel::AddSeries(TChartSeries* Series) {
  Series->SetParentChart(this);
  return Series;
}

void TCustomAxisPanel::InsertSeries(TChartSeries* Series) {
  if (IndexOfSeries(Series) >= 0) return;
  // The qualified call bypasses virtual dispatch: it sets the base class link without entering the
  // series' own SetParentChart again.
  Series->TCustomChartElement::SetParentChart(this);
  Series->AddedToChart();
  seriesList_.push_back(Series);
  // The series is already listed when listeners hear of it.
  BroadcastSeriesEvent(Series, seAdd);
  Invalidate();
}

// An unlisted series has index -1, which RemoveSeriesAt ignores.
void TCustomAxisPanel::RemoveSeries(TChartSeries* Series) { RemoveSeriesAt(IndexOfSeries(Series)); }

void TCustomAxisPanel::RemoveSeriesAt(int Index) {
  if (Index < 0 || Index >= SeriesCount()) return;
  TChartSeries* series = seriesList_[static_cast<std::size_t>(Index)];
  // Listeners are told while the series is still in the list and linked to the chart.
  BroadcastSeriesEvent(series, seRemove);
  series->RemovedFromChart();
  // A listener may have changed the list meanwhile: remove by identity.
  const int index = IndexOfSeries(series);
  if (index >= 0) seriesList_.erase(seriesList_.begin() + index);
  Invalidate();
}

TColor TCustomAxisPanel::PaletteColor(int Index) const {
  if (paletteColors_.empty()) return DefaultColorAt(Index);
  const auto length = static_cast<std::int64_t>(paletteColors_.size());
  std::int64_t i = static_cast<std::int64_t>(Index) % length;
  // The remainder keeps the sign of Index: with five colours, -7 gives -2 and so colour 2.
  if (i < 0) i = -i;
  return paletteColors_[static_cast<std::size_t>(i)];
}

void TCustomAxisPanel::AssignFreeColors() {
  // A copy: a colour change reaches listeners, which may edit the list.
  const std::vector<TChartSeries*> series = seriesList_;
  // Each colour is assigned before the next series is looked at, so an overridden
  // IsFreeSeriesColor can already count it as taken.
  for (TChartSeries* s : series)
    if (s->SeriesColorValue() == clDefault) s->AssignInternalColor(FreeSeriesColor(true, s));
}

bool TCustomAxisPanel::IsFreeSeriesColor(TColor Colour, bool CheckBackground, const TChartSeries* Series) const {
  (void)Colour;
  (void)CheckBackground;
  (void)Series;
  return true;
}

TColor TCustomAxisPanel::FreeSeriesColor(bool CheckBackground, const TChartSeries* Series) const {
  std::size_t length = paletteColors_.size();
  if (length == 0) length = DefaultColorTable().size();
  // One full round of the palette is tried, or of the default table; the built-in count serves
  // when that table is empty too.
  const int candidates = static_cast<int>(length > 0 ? length : BuiltInDefaultColors.size());
  TColor colour = PaletteColor(0);
  for (int i = 0; i < candidates; ++i) {
    colour = PaletteColor(i);
    if (IsFreeSeriesColor(colour, CheckBackground, Series)) return colour;
  }
  return colour;
}

void TCustomAxisPanel::RefreshSeriesData(TChartSeries* Series) {
  if (!Series || Series->HasState(csLoading)) return;
  // Without a source both casts give null and nothing is reloaded.
  TComponent* source = Series->DataSource();
  if (auto* series = dynamic_cast<TChartSeries*>(source))
    Series->LoadFromSeries(series);
  else if (auto* component = dynamic_cast<TDezSeriesSource*>(source))
    component->Refresh();
}

// Axes are compared by address, so an axis other than these two counts as not horizontal here.
bool TCustomAxisPanel::AxisIsHorizontal(const TChartAxis& Axis) const {
  return &Axis == BottomAxis() || &Axis == TopAxis();
}

int TCustomAxisPanel::AxisValueToPixel(const TChartAxis& Axis, double Value) const {
  (void)Axis;
  (void)Value;
  return 0;
}

double TCustomAxisPanel::AxisPixelToValue(const TChartAxis& Axis, int Pixel) const {
  (void)Axis;
  (void)Pixel;
  return 0;
}

bool TCustomAxisPanel::AxisInverted(const TChartAxis& Axis) const {
  (void)Axis;
  return false;
}

std::string TCustomAxisPanel::AxisFormatLabelValue(TChartAxis& Axis, double Value) const {
  (void)Axis;
  return FormatFloat("#,##0.###", Value);
}

double TCustomAxisPanel::CalcSeriesMinMax(const TChartAxis& Axis, bool IsMinimum, bool IsHorizontal) const {
  (void)Axis;
  (void)IsMinimum;
  (void)IsHorizontal;
  return 0;
}

void TCustomAxisPanel::PaintLegendSymbol(const TRect& Rect) {
  TCanvas3D& canvas = Canvas();
  canvas.DrawRectangle(Rect);
  if (canvas.Brush().Color() != legendColor_) return;
  const TColor penColor = canvas.Pen().Color();
  // A black fill would hide a black outline, so the pen turns white for the second rectangle and
  // gets its colour back afterwards.
  if (canvas.Brush().Color() == 0) canvas.Pen().SetColor(0xFFFFFF);
  canvas.Brush().SetStyle(bsClear);
  canvas.DrawRectangle(Rect);
  canvas.Pen().SetColor(penColor);
}

std::string TCustomAxisPanel::GetLegendText(TChartSeries& Series, int ValueIndex) const {
  (void)Series;
  (void)ValueIndex;
  return {};
}

void TCustomAxisPanel::BroadcastSeriesEvent(TCustomChartSeries* Series, TDezSeriesEventKind Kind) {
  // The event lives on the stack for this one broadcast; a listener must not keep a pointer to it.
  TDezSeriesEvent event;
  event.Event = Kind;
  event.Series = Series;
  BroadcastEvent(event);
}

}  // namespace plotvane
