#pragma once
// The engine unit: value lists, the series base with its marks and
// pointer, the axes and the axis panel that owns series and axes and draws
// the chart; calculated series (functions), data sources and series groups;
// the shared series routines; the unit's start-up and shut-down.

#include "engine/axis.h"
#include "engine/axis_panel.h"
#include "engine/chart_element.h"
#include "engine/dez_function.h"
#include "engine/engine_unit.h"
#include "engine/labels_list.h"
#include "engine/series_data.h"
#include "engine/series_groups.h"
#include "engine/series_list.h"
#include "engine/series_routines.h"
#include "engine/series_source.h"
#include "engine/series_marks.h"
#include "engine/series_pointer.h"
#include "engine/value_list.h"
