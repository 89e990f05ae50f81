#pragma once
// The panel unit: shared services of the engine (default colours, date-time
// steps, hit tests, index sort, text helpers), its start-up and shut-down,
// the engine's exception classes, the chart panel (canvas, margins,
// background, back image, border, bevels, shadow, zoom settings) and the
// framed text shapes.

#include "engine/panel/back_image.h"
#include "engine/panel/color_table.h"
#include "engine/panel/custom_shape.h"
#include "engine/panel/date_steps.h"
#include "engine/panel/dez_panel.h"
#include "engine/panel/draw_guards.h"
#include "engine/panel/exceptions.h"
#include "engine/panel/hit_test.h"
#include "engine/panel/index_sort.h"
#include "engine/panel/panel_events.h"
#include "engine/panel/panel_extended.h"
#include "engine/panel/panel_unit.h"
#include "engine/panel/text_helpers.h"
#include "engine/panel/zoom_panning.h"
