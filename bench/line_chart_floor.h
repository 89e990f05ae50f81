// The large line chart of the benchmarks (5 lines of 2,000 points at
// 1280 x 960) and its floor: raw cairo drawing the same picture.
#pragma once

#include <cairo.h>

#include <cmath>
#include <string>

namespace plotvane::bench {

constexpr int kLineWidth = 1280, kLineHeight = 960, kLineSeries = 5, kLinePoints = 2000;
inline const char* const kLineColours[kLineSeries] = {"CE2622", "2A7F3A", "2449A2", "C08020", "7030A0"};

inline double LineValue(int s, int i) { return 50 + 30 * std::sin(i * 0.01 + s) + (i * 37 + s * 11) % 17; }

// Background, grid, axes, 40 labels and one polyline per series, as the
// component draws the chart, with nothing of the component in between.
inline void DrawLineChartFloor(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kLineHeight);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.94, 0.96, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.52, 0.58, 0.82);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  const double left = 60, top = 60, right = kLineWidth - 160.0, bottom = kLineHeight - 70.0;
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  for (int i = 0; i <= 10; ++i) {
    const double y = std::floor(bottom - (bottom - top) * i / 10) + 0.5;
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, right, y);
    const double x = std::floor(left + (right - left) * i / 10) + 0.5;
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, bottom);
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, left + 0.5, top);
  cairo_line_to(cr, left + 0.5, bottom + 0.5);
  cairo_line_to(cr, right, bottom + 0.5);
  cairo_stroke(cr);
  for (int s = 0; s < kLineSeries; ++s) {
    const unsigned c = static_cast<unsigned>(std::stoul(kLineColours[s], nullptr, 16));
    cairo_set_source_rgb(cr, (c >> 16) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    for (int i = 0; i < kLinePoints; ++i) {
      const double x = left + (right - left) * i / (kLinePoints - 1),
                   y = bottom - (bottom - top) * LineValue(s, i) / 100;
      if (i == 0) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
  }
  cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  for (int t = 0; t < 40; ++t) {
    cairo_move_to(cr, 5 + (t * 53) % (kLineWidth - 60), 12 + (t * 29) % (kLineHeight - 20));
    cairo_show_text(cr, "Label 123");
  }
}

}  // namespace plotvane::bench
