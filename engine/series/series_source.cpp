#include "engine/series/series_source.h"

#include <algorithm>
#include <typeinfo>

#include "engine/series/series_data.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

// ---------------------------------------------------------------- TDataSourcesList

int TDataSourcesList::IndexOf(const TComponent* Source) const {
  const auto it = std::find(items_.begin(), items_.end(), Source);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TDataSourcesList::Add(TComponent* Source) {
  items_.push_back(Source);
  if (auto* series = dynamic_cast<TChartSeries*>(Source)) series->LinkSeries(series_);
}

void TDataSourcesList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  TComponent* source = items_[static_cast<std::size_t>(Index)];
  items_.erase(items_.begin() + Index);
  series_.DataSourceDeleted(source);
}

void TDataSourcesList::Remove(TComponent* Source) { Delete(IndexOf(Source)); }

void TDataSourcesList::Clear() {
  // Unlinked all at once, so that each entry's removal need not look for
  // other entries of the same source: clearing stays linear.
  series_.UnlinkFromSources();
  const bool wasClearing = series_.clearingSources_;
  series_.clearingSources_ = true;
  TScopeExit restore([this, wasClearing] { series_.clearingSources_ = wasClearing; });
  // From the end: while an entry is told, the main source is still listed
  // only when it is not the one being removed.
  while (!items_.empty()) Delete(Count() - 1);
  restore.Finish();
  if (!series_.ManualData()) series_.RemoveAllPoints();
}

// ---------------------------------------------------------------- TDezSeriesSource

TDezSeriesSource::TDezSeriesSource(TComponent* Owner) : TComponent(Owner) {}

TDezSeriesSource::~TDezSeriesSource() {
  SetState(csDestroying, true);
  Close();
  if (series_) {
    TChartSeries* series = series_;
    series_ = nullptr;
    series->UnwatchSource(this);
    // The series stops listing a source that no longer exists; as its main
    // source, it takes the series' points with it.
    series->RemoveDataSource(this);
  }
}

void TDezSeriesSource::SetActive(bool Value) {
  if (Value == active_) return;
  if (series_) {
    if (Value) {
      if (!HasState(csLoading)) Load();
    } else if (!HasState(csDestroying) && !series_->HasState(csDestroying) && !keepDataOnClose_) {
      series_->RemoveAllPoints();
    }
  }
  active_ = Value;
}

bool TDezSeriesSource::HasSeries(const TChartSeries& Series) const {
  const TComponent* source = Series.DataSource();
  return source && typeid(*source) == typeid(*this);
}

void TDezSeriesSource::Close() {
  if (!HasState(csLoading) && !HasState(csDestroying)) SetActive(false);
}

void TDezSeriesSource::Open() { SetActive(true); }

void TDezSeriesSource::Refresh() {
  if (active_ && !HasState(csLoading)) Load();
}

void TDezSeriesSource::Loaded() { Refresh(); }

void TDezSeriesSource::SetSeries(TChartSeries* Series) {
  if (Series == series_) return;
  if (Series) {
    // The series validates first and moves the source (AttachSeries) only
    // when it takes it: a refused move changes nothing.
    Series->SetDataSource(this);
    if (series_ != Series) AttachSeries(*Series);
  } else if (series_) {
    TChartSeries* old = series_;
    DetachSeries(*old);
    old->RemoveDataSource(this);
  }
}

void TDezSeriesSource::AttachSeries(TChartSeries& Series) {
  if (series_ == &Series) return;
  if (TChartSeries* old = series_) {
    DetachSeries(*old);
    old->RemoveDataSource(this);
  }
  series_ = &Series;
  Series.WatchSource(this);
}

void TDezSeriesSource::DetachSeries(const TChartSeries& Series) {
  if (series_ != &Series) return;
  Close();
  if (TChartSeries* series = series_) {
    series_ = nullptr;
    series->UnwatchSource(this);
  }
}

void TDezSeriesSource::SeriesFreed(const TChartSeries& Series) {
  if (&Series == series_) series_ = nullptr;
}

}  // namespace plotvane
