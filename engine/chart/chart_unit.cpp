#include "engine/chart/chart_unit.h"

#include <mutex>

#include "engine/chart/palettes.h"
#include "engine/chart/series_registry.h"

namespace plotvane {
namespace {

std::mutex unitMutex;
int unitStarts = 0;

}  // namespace

void InitChartUnit() {
  std::lock_guard lock(unitMutex);
  if (unitStarts++ > 0) return;
  // Sample values come from each series' own random generator, seeded when
  // the series is made: there is no shared generator to seed here.
  detail::CreateRegistries();
  detail::CreatePaletteNames();
}

void DoneChartUnit() {
  std::lock_guard lock(unitMutex);
  if (unitStarts == 0 || --unitStarts > 0) return;
  detail::FreePaletteNames();
  detail::FreeRegistries();
}

}  // namespace plotvane
