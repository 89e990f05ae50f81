#pragma once
// The panel unit: shared services of the engine (default colours, date-time
// steps, hit tests, index sort, text helpers), its start-up and shut-down,
// the engine's exception classes, the chart panel (canvas, margins,
// background, back image, border, bevels, shadow, zoom settings) and the
// framed text shapes.

#include "engine/back_image.h"
#include "engine/color_table.h"
#include "engine/custom_shape.h"
#include "engine/date_steps.h"
#include "engine/dez_panel.h"
#include "engine/draw_guards.h"
#include "engine/exceptions.h"
#include "engine/hit_test.h"
#include "engine/index_sort.h"
#include "engine/panel_events.h"
#include "engine/panel_extended.h"
#include "engine/panel_unit.h"
#include "engine/text_helpers.h"
#include "engine/zoom_panning.h"
