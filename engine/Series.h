#pragma once
// The series unit: bar and horizontal bar series; line, point and area
// series; the circled base and the pie series.

#include "engine/Chart.h"
#include "engine/series/bar/bar_series.h"
#include "engine/series/line/line_series.h"
#include "engine/series/pie/circled_series.h"
#include "engine/series/pie/pie_series.h"
