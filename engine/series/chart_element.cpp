/*
 * Sends changes of a chart element's pen, brush, flags and title to RedrawChart, which invalidates
 * the parent chart when one is set and does nothing otherwise.
 */
#include "engine/series/chart_element.h"

#include "engine/axis_panel/axis_panel.h"

namespace plotvane {

TCustomChartElement::TCustomChartElement(TComponent* Owner)
    : TComponent(Owner),
      brush_(std::make_unique<TChartBrush>([this](TObject*) { RedrawChart(); })),
      pen_(std::make_unique<TChartPen>([this](TObject*) { RedrawChart(); })) {}

TCustomChartElement::~TCustomChartElement() = default;

void TCustomChartElement::RedrawChart() {
  if (parentChart_) parentChart_->Invalidate();
}

void TCustomChartElement::SetActive(bool Value) { ChangeValue(active_, Value); }

TCustomChartSeries::TCustomChartSeries(TComponent* Owner) : TCustomChartElement(Owner) {}

void TCustomChartSeries::SetTitle(const std::string& Value) {
  // An unchanged title stops here, so seChangeTitle is broadcast only for a real change.
  if (!ChangeValue(title_, Value)) return;
  if (TCustomAxisPanel* chart = ParentChart()) chart->BroadcastSeriesEvent(this, seChangeTitle);
}

}  // namespace plotvane
