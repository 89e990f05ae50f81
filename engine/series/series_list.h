#pragma once
// TCustomSeriesList: a list of series references with a link to the chart
// it belongs to. It never owns the series.

#include <vector>

namespace plotvane {

class TChartSeries;
class TCustomAxisPanel;

class TCustomSeriesList {
 public:
  explicit TCustomSeriesList(TCustomAxisPanel* Owner = nullptr) : owner_(Owner) {}

  TCustomAxisPanel* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // No range check beyond the vector's own.
  TChartSeries* Items(int Index) const { return items_[static_cast<std::size_t>(Index)]; }
  int IndexOf(const TChartSeries* Series) const;
  const std::vector<TChartSeries*>& List() const { return items_; }

  void Add(TChartSeries* Series) { items_.push_back(Series); }
  // Removes the first entry that is Series; nothing when absent.
  void Remove(const TChartSeries* Series);
  void Clear() { items_.clear(); }
  // The members of another list.
  void Assign(const TCustomSeriesList& Source) { items_ = Source.items_; }

 private:
  TCustomAxisPanel* owner_;
  std::vector<TChartSeries*> items_;
};

}  // namespace plotvane
