/*
 * Finds a series by pointer, giving -1 when absent, and removes one entry per call, so a series
 * listed twice stays listed once.
 */
#include "engine/series/series_list.h"

#include <algorithm>

namespace plotvane {

int TCustomSeriesList::IndexOf(const TChartSeries* Series) const {
  const auto it = std::find(items_.begin(), items_.end(), Series);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TCustomSeriesList::Remove(const TChartSeries* Series) {
  const int index = IndexOf(Series);
  if (index >= 0) items_.erase(items_.begin() + index);
}

}  // namespace plotvane
