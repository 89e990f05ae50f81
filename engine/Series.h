#pragma once
// The series unit: bar and horizontal bar series, line, point and area
// series, and the unit's start-up (entering its series types in the
// registry) and shut-down.

#include "engine/Chart.h"
#include "engine/series/bar/bar_series.h"
#include "engine/series/line/line_series.h"
