#pragma once
// The engine unit: value lists, the series base, the axes and the axis
// panel that owns series and axes and draws the chart.

#include "engine/axis.h"
#include "engine/axis_panel.h"
#include "engine/chart_element.h"
#include "engine/labels_list.h"
#include "engine/series_data.h"
#include "engine/value_list.h"
