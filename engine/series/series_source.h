#pragma once
// Where a series takes its points from besides Add: the list of a series'
// data sources (other series or data-source components), and the base of
// data-source components, which fill the series they feed when they open.
//
// The base loads nothing: derived sources fill their series in Load.

#include <string>
#include <vector>

#include "platform/controls/controls.h"

namespace plotvane {

class TChartSeries;
class TCustomAxisPanel;

// The data sources of one series, in order; the first is the series' main
// DataSource. It lists its sources; it owns none of them.
class TDataSourcesList {
 public:
  explicit TDataSourcesList(TChartSeries& Series) : series_(Series) {}
  TDataSourcesList(const TDataSourcesList&) = delete;
  TDataSourcesList& operator=(const TDataSourcesList&) = delete;

  TChartSeries& Series() const { return series_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // No range check beyond the vector's own.
  TComponent* Items(int Index) const { return items_[static_cast<std::size_t>(Index)]; }
  int IndexOf(const TComponent* Source) const;
  const std::vector<TComponent*>& List() const { return items_; }

  // Appends a source; a source series lists the series among the series it
  // feeds (once).
  void Add(TComponent* Source);
  // Removes entry Index, then tells the series: its chart hears of it, and a
  // source series listed no more stops feeding the series.
  void Delete(int Index);
  // Removes the first entry that is Source, as Delete; nothing when absent.
  void Remove(TComponent* Source);
  // The series leaves the linked lists of its source series, every entry
  // is removed (each told to the series), and a series whose data are not
  // manual is emptied.
  void Clear();
  // Drops every entry without telling anybody (the series is being freed
  // and has unlinked itself already).
  void Forget() { items_.clear(); }

 private:
  TChartSeries& series_;
  std::vector<TComponent*> items_;
};

class TDezSeriesSource : public TComponent {
 public:
  explicit TDezSeriesSource(TComponent* Owner = nullptr);
  // Closes, then leaves the series it feeds.
  ~TDezSeriesSource() override;

  // ---- virtual operations, in slot order ----
  // Becoming active loads the series (unless the source is being loaded
  // from a stream); becoming inactive empties it (unless the source or the
  // series is being destroyed, or KeepDataOnClose).
  virtual void SetActive(bool Value);
  virtual bool Available(const TCustomAxisPanel* Chart) const {
    (void)Chart;
    return true;
  }
  virtual std::string Description() const { return {}; }
  // The name of an editor form; none here.
  virtual std::string Editor() const { return {}; }
  virtual bool CanCreateNew() const { return false; }
  // Whether the series' data source is a source of this source's class.
  virtual bool HasSeries(const TChartSeries& Series) const;
  // Unless being loaded or destroyed, SetActive(False).
  virtual void Close();
  // Fills the series; nothing here.
  virtual void Load() {}
  // SetActive(True).
  virtual void Open();

  // When Active and not being loaded, Load.
  void Refresh();
  bool Active() const { return active_; }
  bool KeepDataOnClose() const { return keepDataOnClose_; }
  void SetKeepDataOnClose(bool Value) { keepDataOnClose_ = Value; }
  TChartSeries* Series() const { return series_; }
  // The new series takes this source as its data source (SetDataSource):
  // the source closes and leaves the old series, which no longer lists it.
  // When the new series refuses the source, nothing changes. With none, the
  // source closes and leaves the old series.
  void SetSeries(TChartSeries* Series);
  // The fed series is being freed: forget it.
  void SeriesFreed(const TChartSeries& Series);
  // For the series that takes this source: closes, leaves the old series
  // (which stops listing it) and feeds Series from now on.
  void AttachSeries(TChartSeries& Series);
  // For the series and chart: the source no longer feeds Series; it closes
  // first. Nothing when it feeds another series.
  void DetachSeries(const TChartSeries& Series);

 protected:
  // Loading from a stream ended: Refresh.
  void Loaded() override;

 private:
  bool active_ = false;
  bool keepDataOnClose_ = false;
  TChartSeries* series_ = nullptr;
};

}  // namespace plotvane
