#pragma once
// The series unit: bar and horizontal bar series, the circled base and the
// pie series, and the unit's start-up
// (entering its series types in the registry) and shut-down.

#include "engine/Chart.h"
#include "engine/series/bar/bar_series.h"
#include "engine/series/pie/circled_series.h"
#include "engine/series/pie/pie_series.h"
