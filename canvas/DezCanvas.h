#pragma once
// The canvas unit: geometry helpers, chart pens and brushes, 3D view
// options, the canvas contract (TDezCanvas, TCanvas3D) and the attribute
// objects drawn through it (shadows, gradients, fonts, blending), the
// raster canvas TDezCanvas3D and the unit's start-up and shutdown.

#include "canvas/blend.h"
#include "canvas/canvas_contract.h"
#include "canvas/canvas_types.h"
#include "canvas/canvas_unit.h"
#include "canvas/chart_pen.h"
#include "canvas/colors.h"
#include "canvas/default_font.h"
#include "canvas/dez_font.h"
#include "canvas/geometry.h"
#include "canvas/gradient.h"
#include "canvas/raster_canvas.h"
#include "canvas/shadow.h"
#include "canvas/view3d_options.h"
