#include "engine/series/series_source.h"

#include <algorithm>
#include <typeinfo>

#include "engine/series/series_data.h"

namespace plotvane {

// ---------------------------------------------------------------- TDataSourcesList

int TDataSourcesList::IndexOf(const TComponent* Source) const {
  const auto it = std::find(items_.begin(), items_.end(), Source);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TDataSourcesList::Add(TComponent* Source) { items_.push_back(Source); }

void TDataSourcesList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  TComponent* source = items_[static_cast<std::size_t>(Index)];
  items_.erase(items_.begin() + Index);
  series_.RemoveDataSource(source);
}

void TDataSourcesList::Remove(TComponent* Source) { Delete(IndexOf(Source)); }

void TDataSourcesList::Clear() {
  series_.UnlinkFromSources();
  // From the end: while an entry is told, the main source is still listed
  // only when it is not the one being removed.
  while (!items_.empty()) Delete(Count() - 1);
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
    // The series stops listing a source that no longer exists.
    series->DataSources().Remove(this);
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
  Close();
  TChartSeries* old = series_;
  if (old) old->UnwatchSource(this);
  series_ = Series;
  if (Series) {
    Series->WatchSource(this);
    Series->SetDataSource(this);
  } else if (old) {
    old->SetDataSource(nullptr);
  }
}

void TDezSeriesSource::SeriesFreed(const TChartSeries& Series) {
  if (&Series == series_) series_ = nullptr;
}

}  // namespace plotvane
