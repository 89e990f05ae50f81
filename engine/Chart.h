#pragma once
// The chart unit: the series-type and tool-type registries, the palette
// names and the built-in palettes, the naming of new series, and the unit's
// start-up and shut-down.

#include "engine/DezEngine.h"
#include "engine/chart/custom_chart.h"
#include "engine/legend/chart_legend.h"
#include "engine/chart/chart_unit.h"
#include "engine/chart/palettes.h"
#include "engine/chart/series_registry.h"
