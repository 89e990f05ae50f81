#pragma once
// The chart unit: the series-type and tool-type registries, the palette
// names and the built-in palettes, the naming of new series, and the unit's
// start-up and shut-down.

#include "engine/DezEngine.h"
#include "engine/chart.h"
#include "engine/chart_legend.h"
#include "engine/chart_unit.h"
#include "engine/palettes.h"
#include "engine/series_registry.h"
