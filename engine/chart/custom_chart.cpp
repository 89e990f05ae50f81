/*
 * Puts the chart together from titles, legend and walls and decides the order in which they take
 * room and are drawn. Each part that is not placed by the user shrinks the chart rectangle for the
 * next, so the order of the calls in DrawTitlesAndLegend and DrawTitles is the layout. The legend
 * calls back through hooks set in the constructor, and the other questions about colours, axes and
 * texts are answered from the parts and the series list.
 */
#include "engine/chart/custom_chart.h"

#include <utility>

#include "engine/panel/draw_guards.h"
#include "engine/series/series_data.h"
#include "engine/series/value_list.h"

namespace plotvane {

TCustomChart::TCustomChart(TComponent* Owner) : TCustomAxisPanel(Owner) {
  // Held for the whole constructor, so that no part asks for a repaint while others are still
  // null.
  TRepaintSwitch hold(*this, false);
  title_ = std::make_unique<TChartTitle>(this);
  scrollMouseButton_ = mbRight;
  subTitle_ = std::make_unique<TChartTitle>(this);
  foot_ = std::make_unique<TChartFootTitle>(this);
  subFoot_ = std::make_unique<TChartFootTitle>(this);
  walls_ = std::make_unique<TChartWalls>(this);
  legend_ = std::make_unique<TChartLegend>(this);
  // The legend reaches the chart's text and position events through its
  // hooks.
  legend_->ItemTextHook = [this](TCustomChartLegend& Legend, int Index, std::string& Text) {
    LegendItemText(Legend, Index, Text);
  };
  legend_->LegendRectHook = [this](TRect& Rect) {
    // The event is tested at each call, so a handler set long after construction still takes
    // effect.
    if (OnGetLegendRect) OnGetLegendRect(this, Rect);
  };
  legend_->LegendPosHook = [this](int Index, int& X, int& Y, int& XColor) {
    if (OnGetLegendPos) OnGetLegendPos(this, Index, X, Y, XColor);
  };
}

TCustomChart::~TCustomChart() {
  // The chart counts as being destroyed before its parts and series go.
  SetState(csDestroying, true);
  // From here on the parts become null one by one, and a repaint would reach through them.
  SetRepaintOnChange(false);
  subTitle_.reset();
  title_.reset();
  subFoot_.reset();
  foot_.reset();
  walls_.reset();
  legend_.reset();
}

TColor TCustomChart::GetBackgroundColor() const {
  const TChartBackWall& back = walls_->Back();
  return back.Transparent() ? Color() : back.Color();
}

void TCustomChart::DrawTitles(bool CustomPosition) {
  // Title comes before SubTitle and Foot before SubFoot, so the sub titles end up nearer to the
  // plot.
  for (TChartTitle* t : {title_.get(), subTitle_.get(), static_cast<TChartTitle*>(foot_.get()),
                         static_cast<TChartTitle*>(subFoot_.get())})
    if (t->CustomPosition() == CustomPosition) t->DrawTitle();
}

void TCustomChart::DrawTitlesAndLegend(bool BeforeSeries) {
  TNoRotationSection flat(Canvas());
  TChartLegend& legend = *legend_;
  if (BeforeSeries) {
    // Such a legend takes no room in this pass, so the titles get the full rectangle.
    if (legend.CustomPosition() || !legend.IsToBeDrawn()) {
      DrawTitles(false);
    } else if (legend.IsSideLegend()) {
      // A side legend spans the full height; the titles fit beside it.
      legend.DrawLegend();
      DrawTitles(false);
    } else {
      // A top or bottom legend sits inside the titles.
      DrawTitles(false);
      legend.DrawLegend();
    }
  } else {
    if (legend.CustomPosition() && legend.IsToBeDrawn()) legend.DrawLegend();
    DrawTitles(true);
  }
  // The flat section ends before the front walls, which have to follow the chart's rotation.
  flat.Finish();
  if (!BeforeSeries) DrawFrontWalls();
}

void TCustomChart::PaintLegendSymbol(const TRect& Rect) {
  const TLegendSymbol& symbol = legend_->Symbol();
  if (symbol.Gradient().Visible())
    symbol.PaintSymbol(Canvas().Brush().Color(), Rect);
  else
    TCustomAxisPanel::PaintLegendSymbol(Rect);
}

std::string TCustomChart::GetLegendText(TChartSeries& Series, int ValueIndex) const {
  std::string text;
  legend_->FormatPointText(Series, ValueIndex, text);
  return text;
}

// Series itself is left out, so its present colour does not count as taken; with a null Series
// every series in the list is compared.
bool TCustomChart::IsFreeSeriesColor(TColor Colour, bool CheckBackground, const TChartSeries* Series) const {
  for (const TChartSeries* s : SeriesList())
    if (s != Series && s->SeriesColor() == Colour) return false;
  if (CheckBackground && (Colour == Color() || Colour == walls_->Back().Color())) return false;
  return true;
}

void TCustomChart::LegendItemText(TCustomChartLegend& Legend, int Index, std::string& Text) {
  Legend.GetItemText(Index, Text);
  // The event comes last and gets the finished text by reference, so a handler can replace it.
  if (OnGetLegendText) OnGetLegendText(this, Legend.ResolvedStyle(), Index, Text);
}

TChartSeries* TCustomChart::FirstActiveSeries() const {
  for (TChartSeries* s : SeriesList())
    if (s->Active()) return s;
  return nullptr;
}

bool TCustomChart::ChartUsesAxes() const {
  bool anyActive = false;
  for (const TChartSeries* s : SeriesList()) {
    if (!s->Active()) continue;
    anyActive = true;
    if (s->HasAxes()) return true;
  }
  // An empty chart, or one whose series are all inactive, still shows axes and walls. One active
  // series without axes turns them off, and adding an active one with axes turns them on again.
  return !anyActive;
}

void TCustomChart::ListValueSourceNames(const TChartValueList& ValueList, const TListNameProc& Proc) const {
  const TChartSeries* owner = ValueList.Owner();
  // source is null for a list without an owner, for an owner without a data source, and for a
  // source that is not a series.
  const auto* source = owner ? dynamic_cast<const TChartSeries*>(owner->DataSource()) : nullptr;
  if (!source || !Proc) return;
  for (const auto& list : source->ValueLists()) Proc(list->Name());
}

void TCustomChart::Assign(const TPersistent& Source) {
  if (const auto* c = dynamic_cast<const TCustomChart*>(&Source)) {
    // Assigning a chart to itself skips the parts but still reaches the axis panel's Assign. The
    // three legend events are not copied from another chart.
    if (c != this) {
      SetColorPaletteIndex(c->ColorPaletteIndex());
      foot_->Assign(*c->foot_);
      legend_->Assign(*c->legend_);
      scrollMouseButton_ = c->scrollMouseButton_;
      subFoot_->Assign(*c->subFoot_);
      subTitle_->Assign(*c->subTitle_);
      title_->Assign(*c->title_);
      walls_->Assign(*c->walls_);
    }
  }
  TCustomAxisPanel::Assign(Source);
}

}  // namespace plotvane
