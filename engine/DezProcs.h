#pragma once
// The panel unit: shared services of the engine (default colours, date-time
// steps, hit tests, index sort, text helpers), its start-up and shut-down,
// and the engine's exception classes.

#include "engine/color_table.h"
#include "engine/date_steps.h"
#include "engine/exceptions.h"
#include "engine/hit_test.h"
#include "engine/index_sort.h"
#include "engine/panel_unit.h"
#include "engine/text_helpers.h"
