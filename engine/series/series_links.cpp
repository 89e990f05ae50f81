// Series that feed one another: the sources of a series and the series it
// feeds, how a change of a source reaches the series it feeds, how a series
// is refilled from a source point by point, and copying one series into
// another (Assign).

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "canvas/DezConst.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/panel/exceptions.h"
#include "engine/series/dez_function.h"
#include "engine/series/series_data.h"
#include "engine/series/series_marks.h"
#include "engine/series/series_source.h"
#include "platform/base/scope_exit.h"
#include "platform/base/strings.h"

namespace plotvane {

bool SourceChainReaches(const TChartSeries& Source, const TChartSeries& Dest) {
  // Each series is looked at once, so a loop already among the sources ends
  // the walk, and a wide web of links is walked in linear time.
  std::unordered_set<const TChartSeries*> seen;
  std::vector<const TChartSeries*> pending{&Source};
  while (!pending.empty()) {
    const TChartSeries* series = pending.back();
    pending.pop_back();
    if (series == &Dest) return true;
    if (!seen.insert(series).second) continue;
    for (const TComponent* c : series->DataSources().List())
      if (const auto* s = dynamic_cast<const TChartSeries*>(c)) pending.push_back(s);
  }
  return false;
}

// ---- the two sides of a link ----

void TChartSeries::LinkSeries(TChartSeries& Fed) {
  if (std::find(linkedSeries_.begin(), linkedSeries_.end(), &Fed) == linkedSeries_.end())
    linkedSeries_.push_back(&Fed);
}

void TChartSeries::UnlinkSeries(const TChartSeries& Fed) {
  const auto it = std::find(linkedSeries_.begin(), linkedSeries_.end(), &Fed);
  if (it == linkedSeries_.end()) return;
  if (notifying_) {
    // The walk in NotifyLinkedSeries goes on over this list.
    *it = nullptr;
    linkedHasBlanks_ = true;
  } else {
    linkedSeries_.erase(it);
  }
}

void TChartSeries::UnlinkFromSources() {
  for (TComponent* c : dataSources_->List())
    if (auto* s = dynamic_cast<TChartSeries*>(c)) s->UnlinkSeries(*this);
}

void TChartSeries::CheckNoLoop(const TChartSeries& Source) const {
  if (SourceChainReaches(Source, *this)) throw ChartException(DezMsg(DezMessage::CircularSeries));
}

// ---- attaching and detaching sources ----

void TChartSeries::SetDataSource(TComponent* Component) {
  if (!Component) {
    if (dataSources_->Count() == 0) return;
    dataSources_->Clear();
    CheckDataSource();
    return;
  }
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) throw ChartException(DezMsg(DezMessage::NoParentChartDataSource));
  if (!chart->AcceptsDataSource(this, Component))
    throw ChartException(Format(DezMsg(DezMessage::InvalidDataSource), {Component->Name()}));
  if (dataSources_->IndexOf(Component) == 0) return;
  if (const auto* series = dynamic_cast<const TChartSeries*>(Component)) chart->CheckSourceLoop(this, series);
  // A component listed already, but not first, becomes the one source too.
  if (!HasState(csLoading)) dataSources_->Clear();
  AddDataSource(Component);
  CheckDataSource();
}

void TChartSeries::AddDataSource(TComponent* Component) {
  if (!Component) return;
  auto* series = dynamic_cast<TChartSeries*>(Component);
  auto* source = dynamic_cast<TDezSeriesSource*>(Component);
  // Only these two tell the series when they are freed.
  if (!series && !source) throw ChartException(Format(DezMsg(DezMessage::InvalidDataSource), {Component->Name()}));
  if (dataSources_->IndexOf(Component) >= 0) return;
  if (series) CheckNoLoop(*series);
  dataSources_->Add(Component);
  manualData_ = false;
  if (source) source->AttachSeries(*this);
}

void TChartSeries::RemoveDataSource(TComponent* Component) {
  if (HasState(csDestroying) || !Component) return;
  const int index = dataSources_->IndexOf(Component);
  if (index < 0) return;
  if (index == 0)
    dataSources_->Clear();
  else
    dataSources_->Delete(index);
  CheckDataSource();
}

void TChartSeries::DataSourceDeleted(TComponent* Component) {
  // Another entry of the same source keeps the link. While the list is
  // cleared no entry stays, and no search is made (clearing stays linear).
  const bool listed = !clearingSources_ && dataSources_->IndexOf(Component) >= 0;
  // While clearing, the sources were unlinked at once already.
  if (auto* series = dynamic_cast<TChartSeries*>(Component); series && !clearingSources_ && !listed)
    series->UnlinkSeries(*this);
  if (TCustomAxisPanel* chart = ParentChart()) chart->DataSourceRemoved(this, Component);
  // Also without a chart: the component no longer feeds this series.
  if (auto* source = dynamic_cast<TDezSeriesSource*>(Component); source && !listed) source->DetachSeries(*this);
}

void TChartSeries::SourceFreed(TChartSeries& Source) {
  if (HasState(csDestroying)) return;
  int index = dataSources_->IndexOf(&Source);
  if (index < 0) return;
  if (index == 0) {
    dataSources_->Clear();
  } else {
    while (index >= 0) {
      dataSources_->Delete(index);
      index = dataSources_->IndexOf(&Source);
    }
  }
  CheckDataSource();
}

// ---- change notices ----

void TChartSeries::NotifyLinkedSeries(TLinkedSeriesChange Kind, int Index) {
  if (updateCount_ > 0) return;
  if (noticesHeld_ > 0) {
    modifiedNoticeHeld_ = true;
    return;
  }
  // A notice that comes back round a loop of sources ends here.
  if (notifying_ || linkedSeries_.empty()) return;
  notifying_ = true;
  TScopeExit done([this] {
    notifying_ = false;
    if (linkedHasBlanks_) {
      std::erase(linkedSeries_, nullptr);
      linkedHasBlanks_ = false;
    }
  });
  // The series linked when the notice began are told; one that leaves
  // meanwhile blanks its slot and is passed over.
  const std::size_t count = linkedSeries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TChartSeries* fed = linkedSeries_[i];
    if (!fed || fed == this) continue;
    const int options = fed->RecalcOptions();
    switch (Kind) {
      case lscCleared:
        if (options & RecalcOnClear) fed->RemoveAllPoints();
        break;
      case lscInserted:
        if ((options & RecalcOnInsert) && !fed->DezFunction()) fed->AddPointFrom(*this, Index);
        break;
      case lscDeleted:
        if ((options & RecalcOnDelete) && !fed->DezFunction()) fed->SourcePointDeleted(this, Index);
        break;
      case lscModified:
        if (options & RecalcOnModify) fed->LoadFromSeries(this);
        break;
      case lscReload:
        fed->LoadFromSeries(this);
        break;
    }
  }
  done.Finish();
}

void TChartSeries::ReleaseModifiedNotices(bool Send) {
  if (noticesHeld_ <= 0 || --noticesHeld_ > 0) return;
  const bool due = modifiedNoticeHeld_;
  modifiedNoticeHeld_ = false;
  if (due && Send) NotifyLinkedSeries(lscModified, 0);
}

void TChartSeries::SwapPoints(int Index1, int Index2) {
  // Refused before anything moves: every list holds one value per point.
  xValues_->CheckIndex(Index1);
  xValues_->CheckIndex(Index2);
  // Every list moves first; the fed series then reload once, seeing the
  // points whole.
  HoldModifiedNotices();
  TScopeExit release([this] { ReleaseModifiedNotices(false); });
  for (const auto& list : valueLists_) list->Exchange(Index1, Index2);
  if (colors_) {
    const auto size = static_cast<int>(colors_->size());
    if (Index1 >= 0 && Index2 >= 0 && Index1 < size && Index2 < size)
      std::swap((*colors_)[static_cast<std::size_t>(Index1)], (*colors_)[static_cast<std::size_t>(Index2)]);
  }
  if (labels_->Count() > 0) labels_->Exchange(Index1, Index2);
  release.Dismiss();
  ReleaseModifiedNotices();
}

// ---- refilling from a source ----

int TChartSeries::AddValuesFrom(const TChartSeries& Source, int Index) {
  if (Index < 0 || Index >= Source.Count()) return -1;
  double x = Source.XValues().Value(Index);
  double y = Source.YValues().Value(Index);
  if (Source.MainIsY() != mainIsY_) std::swap(x, y);
  const int index = xValues_->InsertOrdered(x);
  yValues_->InsertValueAt(index, y);
  const TChartValueLists& lists = Source.ValueLists();
  for (int k = 2; k < valueLists_.Count(); ++k)
    valueLists_[k].InsertValueAt(index, k < lists.Count() ? lists[k].Value(Index) : 0);
  // The colour and label lists keep one slot per point.
  if (colors_) colors_->insert(colors_->begin() + index, clDefault);
  if (labels_->Count() > 0) {
    labels_->Resize(Count() - 1);
    labels_->InsertLabel(index, {});
  }
  return index;
}

int TChartSeries::AddPointFrom(const TChartSeries& Source, int Index) {
  const int index = AddValuesFrom(Source, Index);
  if (index < 0) return index;
  if (const TColor colour = Source.ValueColor(Index); colour != clDefault) {
    if (!colors_) colors_ = std::make_unique<std::vector<TColor>>(static_cast<std::size_t>(Count()), clDefault);
    (*colors_)[static_cast<std::size_t>(index)] = colour;
  }
  if (std::string label = Source.Labels().GetLabel(Index); !label.empty()) {
    if (labels_->Count() == 0) labels_->Resize(Count());
    labels_->SetLabel(index, label);
  }
  PointAdded(this, index);
  return index;
}

void TChartSeries::SourcePointDeleted(TChartSeries* Source, int Index) {
  // A range, or a point this series does not hold: the whole series is
  // taken again, since the source's points are gone already.
  if (Index >= 0 && Index < Count())
    DeletePoint(Index);
  else if (Source)
    LoadFromSeries(Source);
}

void TChartSeries::LoadFromSeries(TChartSeries* Source) {
  if (!Source || Source == this || loadingFromSource_) return;
  loadingFromSource_ = true;
  TScopeExit loaded([this] { loadingFromSource_ = false; });
  BeginUpdate();
  // Only the count is put back when the reload fails; the notices of the
  // end of an update go out only after a whole reload.
  TScopeExit restore([this] { --updateCount_; });
  RemoveAllPoints();
  if (dezFunction_) {
    xValues_->SetDateTime(Source->XValues().DateTime());
    yValues_->SetDateTime(Source->YValues().DateTime());
    dezFunction_->AddPoints(Source);
  } else if (CanFeedSeries(*Source)) {
    const int count = Source->Count();
    for (int i = 0; i < count; ++i) AddPointFrom(*Source, i);
  }
  restore.Dismiss();
  EndUpdate();
}

// ---- copying ----

void TChartSeries::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TChartSeries*>(&Source);
  if (!source) {
    TCustomChartElement::Assign(Source);
    return;
  }
  if (source == this) return;
  RefuseAssignLoop(*source);
  AssignSettings(*source);
  AssignValues(*source);
}

void TChartSeries::RefuseAssignLoop(const TPersistent& Source) const {
  const auto* source = dynamic_cast<const TChartSeries*>(&Source);
  if (!source || source == this) return;
  // Taking Source's sources must not make a loop.
  for (const TComponent* c : source->DataSources().List())
    if (const auto* s = dynamic_cast<const TChartSeries*>(c)) CheckNoLoop(*s);
}

void TChartSeries::AssignSettings(const TChartSeries& Source) {
  SetActive(Source.Active());
  Brush().Assign(Source.Brush());
  Pen().Assign(Source.Pen());
  SetTag(Source.Tag());
  SetShowInLegend(Source.ShowInLegend());
  SetTitle(Source.Title());
  SetStyle(Source.Style());
  SetIdentifier(Source.Identifier());
}

void TChartSeries::AssignValues(const TChartSeries& Source) {
  if (&Source == this) return;
  for (const TComponent* c : Source.DataSources().List())
    if (const auto* s = dynamic_cast<const TChartSeries*>(c)) CheckNoLoop(*s);
  // The copy's sources replace this series' own.
  SetDataSource(nullptr);
  if (Source.MainIsY() == mainIsY_) {
    xValues_->Assign(Source.XValues());
    yValues_->Assign(Source.YValues());
  } else {
    xValues_->Assign(Source.YValues());
    yValues_->Assign(Source.XValues());
  }
  for (int k = 2; k < std::min(valueLists_.Count(), Source.ValueLists().Count()); ++k)
    valueLists_[k].Assign(Source.ValueLists()[k]);
  xLabelsSource_ = Source.xLabelsSource_;
  colorSource_ = Source.colorSource_;
  marks_->Assign(*Source.marks_);
  seriesColorValue_ = Source.seriesColorValue_;
  internalColor_ = Source.internalColor_;
  SetColorEachPoint(Source.ColorEachPoint());
  valueFormat_ = Source.valueFormat_;
  percentFormat_ = Source.percentFormat_;
  // Custom axes belong to a chart and may be freed with it: they are taken
  // only from a series of the same chart; otherwise the default axis.
  const bool sameChart = ParentChart() == Source.ParentChart();
  horizAxis_ = Source.horizAxis_;
  vertAxis_ = Source.vertAxis_;
  customHorizAxis_ = sameChart ? Source.customHorizAxis_ : nullptr;
  customVertAxis_ = sameChart ? Source.customVertAxis_ : nullptr;
  if (horizAxis_ == aCustomHorizAxis && !customHorizAxis_) horizAxis_ = aBottomAxis;
  if (vertAxis_ == aCustomVertAxis && !customVertAxis_) vertAxis_ = aLeftAxis;
  recalcOptions_ = Source.recalcOptions_;
  cursor_ = Source.cursor_;
  depth_ = Source.depth_;
  ResolveAxes();
  // The function moves: a calculation has one series to fill.
  if (!dezFunction_ && Source.dezFunction_) SetDezFunction(const_cast<TChartSeries&>(Source).ReleaseDezFunction());
  manualData_ = Source.manualData_;
  if (!Source.DataSource() || Source.manualData_) {
    if (dezFunction_) {
      // The points as they are: the function has no source to work on.
      RemoveAllPoints();
      BeginUpdate();
      TScopeExit endUpdate([this] { EndUpdate(); });
      for (int i = 0; i < Source.Count(); ++i) AddPointFrom(Source, i);
      endUpdate.Finish();
    } else {
      LoadFromSeries(const_cast<TChartSeries*>(&Source));
    }
  } else {
    // A snapshot: a data-source component moves from Source to this series.
    const std::vector<TComponent*> sources = Source.DataSources().List();
    for (TComponent* c : sources) AddDataSource(c);
  }
  RedrawChart();
  CheckDataSource();
}

}  // namespace plotvane
