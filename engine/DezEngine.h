#pragma once
// The engine unit: value lists, the series base with its marks and
// pointer, and the axis panel the series join.

#include "engine/axis_panel.h"
#include "engine/chart_element.h"
#include "engine/labels_list.h"
#include "engine/series_data.h"
#include "engine/series_marks.h"
#include "engine/series_pointer.h"
#include "engine/value_list.h"
