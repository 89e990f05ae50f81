/*
 * Reads and switches the active state of a group through its member series, which it does not own,
 * and adds or removes groups in the collection that owns them.
 */
#include "engine/series/series_groups.h"

#include <algorithm>

#include "engine/series/series_data.h"

namespace plotvane {

TSeriesGroup::TSeriesGroup(TSeriesGroups& Collection) : collection_(Collection), series_(Collection.Chart()) {}

TSeriesGroupActive TSeriesGroup::Active() const {
  const auto& members = series_.List();
  const auto active = std::count_if(members.begin(), members.end(), [](const TChartSeries* s) { return s->Active(); });
  // Tested first, so an empty group (0 of 0) gives gaYes, not gaNo.
  if (active == static_cast<std::ptrdiff_t>(members.size())) return gaYes;
  return active == 0 ? gaNo : gaSome;
}

void TSeriesGroup::SetActive(TSeriesGroupActive Value) {
  if (Value == gaSome || Value == Active()) return;
  // A copy: a member's change may reach listeners that edit the group.
  const std::vector<TChartSeries*> members = series_.List();
  for (TChartSeries* s : members) s->SetActive(Value == gaYes);
}

TSeriesGroup& TSeriesGroups::Add() {
  // Each group has its own allocation, so the returned reference survives growth of the vector.
  items_.push_back(std::make_unique<TSeriesGroup>(*this));
  return *items_.back();
}

void TSeriesGroups::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  items_.erase(items_.begin() + Index);
}

}  // namespace plotvane
