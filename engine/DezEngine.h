#pragma once
// The engine unit: value lists, the series base with its marks and
// pointer, the axes and the axis panel that owns series and axes and draws
// the chart; calculated series (functions), data sources and series groups;
// the shared series routines; the unit's start-up and shut-down.

#include "engine/axis/axis.h"
#include "engine/axis_panel/axis_panel.h"
#include "engine/series/chart_element.h"
#include "engine/series/dez_function.h"
#include "engine/series/engine_unit.h"
#include "engine/series/labels_list.h"
#include "engine/series/series_data.h"
#include "engine/series/series_groups.h"
#include "engine/series/series_list.h"
#include "engine/series/series_routines.h"
#include "engine/series/series_source.h"
#include "engine/series/series_marks.h"
#include "engine/series/series_pointer.h"
#include "engine/series/value_list.h"
