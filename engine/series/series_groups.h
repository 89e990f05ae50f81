#pragma once
// Series groups of a chart: named sets of series that are switched on and
// off together.

#include <memory>
#include <string>
#include <vector>

#include "engine/series/series_list.h"

namespace plotvane {

enum TSeriesGroupActive : int { gaYes, gaNo, gaSome };

class TSeriesGroups;

class TSeriesGroup {
 public:
  explicit TSeriesGroup(TSeriesGroups& Collection);

  TSeriesGroups& Collection() const { return collection_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& Value) { name_ = Value; }
  // The member series (the group does not own them).
  TCustomSeriesList& Series() { return series_; }
  const TCustomSeriesList& Series() const { return series_; }
  // Copies the members of another list.
  void SetSeries(const TCustomSeriesList& List) { series_.Assign(List); }
  // Stored only when the group has members.
  bool IsSeriesStored() const { return series_.Count() > 0; }

  // gaYes without members or when all are active, gaNo when none is,
  // gaSome otherwise.
  TSeriesGroupActive Active() const;
  // gaYes activates every member, gaNo deactivates every member; gaSome,
  // and the state the group is in already, change nothing.
  void SetActive(TSeriesGroupActive Value);

 private:
  TSeriesGroups& collection_;
  std::string name_;
  TCustomSeriesList series_;
};

// The collection of a chart's groups; it owns them.
class TSeriesGroups {
 public:
  explicit TSeriesGroups(TCustomAxisPanel* Chart = nullptr) : chart_(Chart) {}
  TSeriesGroups(const TSeriesGroups&) = delete;
  TSeriesGroups& operator=(const TSeriesGroups&) = delete;

  TCustomAxisPanel* Chart() const { return chart_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // No range check beyond the vector's own.
  TSeriesGroup& Items(int Index) const { return *items_[static_cast<std::size_t>(Index)]; }
  // Appends a new, empty group.
  TSeriesGroup& Add();
  // Frees group Index; nothing for an index out of range.
  void Delete(int Index);
  void Clear() { items_.clear(); }

 private:
  TCustomAxisPanel* chart_;
  std::vector<std::unique_ptr<TSeriesGroup>> items_;
};

}  // namespace plotvane
