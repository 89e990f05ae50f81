#include "server/component/series_kinds.h"

#include <string>
#include <type_traits>

#include "engine/series/bar/bar_series.h"
#include "engine/series/line/line_series.h"
#include "engine/series/pie/pie_series.h"
#include "engine/series/polar/polar_series.h"
#include "engine/series/series_data.h"
#include "engine/series/series_pointer.h"
#include "platform/base/exception.h"
#include "server/component/argument_conversions.h"

namespace plotvane {

namespace {

// ---- styling by class: one function per flag of a kind's entry, taking
// the kind's class. A flag that several classes share through one property
// of the same name (Pointer, Stairs, LinePen) has one template here; a
// class answers otherwise by an overload of its own.

// Bar and horizontal bar (kinds 1 and 2).
TChartPen& BorderPen(TCustomBarSeries& bar) { return bar.BarPen(); }

void ApplyBarStyle(TCustomBarSeries& bar, std::uint8_t shapeCode, std::uint8_t patternCode, TColor colour) {
  static constexpr TBrushStyle kPatterns[7] = {bsSolid,     bsHorizontal, bsVertical, bsFDiagonal,
                                               bsBDiagonal, bsCross,      bsDiagCross};
  TBarStyle shape = bsRectangle;
  switch (shapeCode) {
    case 2: shape = bsRectGradient; break;
    case 3: shape = bsPyramid; break;
    case 4: shape = bsInvPyramid; break;
    case 5: shape = bsEllipse; break;
    case 6: shape = bsArrow; break;
    default: break;
  }
  bar.SetBarStyle(shape);
  bar.BarBrush().SetStyle(kPatterns[(patternCode >= 1 && patternCode <= 7 ? patternCode : 1) - 1]);
  bar.BarBrush().SetColor(colour);
}

void ApplyMultipleStyle(TCustomBarSeries& bar, std::uint8_t code) {
  static constexpr TMultiBar kStacking[4] = {mbNone, mbSide, mbStacked, mbStacked100};
  bar.SetMultiBar(kStacking[(code >= 1 && code <= 4 ? code : 1) - 1]);
}

// Line, point and area (kinds 3, 5 and 6).
TChartPen& BorderPen(TLineSeries& line) { return line.LinePen(); }
TChartPen& BorderPen(TPointSeries& point) { return point.Pointer().Pen(); }
TChartPen& BorderPen(TAreaSeries& area) { return area.AreaLinesPen(); }

void ApplyMultipleStyle(TAreaSeries& area, std::uint8_t code) {
  // Codes 1 and 2 both leave the areas unstacked (there is no side by side).
  static constexpr TMultiArea kStacking[4] = {maNone, maNone, maStacked, maStacked100};
  area.SetMultiArea(kStacking[(code >= 1 && code <= 4 ? code : 1) - 1]);
}

// Pie (kind 4).
TChartPen& BorderPen(TPieSeries& pie) { return pie.PiePen(); }

// Radar (kind 7): the border is its pointer's outline.
TChartPen& BorderPen(TRadarSeries& radar) { return radar.Pointer().Pen(); }

// Every kind with a pointer.
template <typename Series>
void ApplyPointStyle(Series& series, std::uint8_t code, std::uint8_t width, std::uint8_t height) {
  static constexpr TSeriesPointerStyle kStyles[9] = {psRectangle, psCircle, psTriangle, psDownTriangle, psCross,
                                                     psDiagCross, psStar,   psDiamond,  psSmallDot};
  TSeriesPointer& pointer = series.Pointer();
  if (width == 0 || height == 0) {
    pointer.SetVisible(false);
    return;
  }
  pointer.SetVisible(true);
  pointer.SetStyle(kStyles[(code >= 1 && code <= 9 ? code : 1) - 1]);
  pointer.SetVertSize(height);
  pointer.SetHorizSize(width);
}

// Every kind that draws steps.
template <typename Series>
void ApplyStairs(Series& series, bool value) {
  series.SetStairs(value);
}

// Every kind with a line pen.
template <typename Series>
TChartPen& LineWidthPen(Series& series) {
  return series.LinePen();
}

// ---- reading the list

template <typename Class>
inline constexpr bool kBuilt = !std::is_same_v<Class, NotBuilt>;

// The series as the kind's class. The slot of a kind only ever holds a
// series its maker made, so a mismatch is a fault in the component: it
// fails rather than styles the wrong object.
template <typename Class>
Class& As(TChartSeries& series) {
  return dynamic_cast<Class&>(series);
}

// Calls visit.template operator()<Class, Members>() with the entry of the
// kind (1..7, others bar) and answers what it answers.
template <typename Visit>
decltype(auto) VisitKind(std::uint8_t kind, Visit&& visit) {
  switch (NormalizeSeriesType(kind)) {
#define PV_VISIT_SERIES_KIND(Number, Name, Slot, Class, Members) \
  case Number: return visit.template operator()<Class, static_cast<TKindMembers>(Members)>();
    PV_SERIES_KINDS(PV_VISIT_SERIES_KIND)
#undef PV_VISIT_SERIES_KIND
    default: break;
  }
  throw Exception("Unknown series kind " + std::to_string(kind));
}

}  // namespace

std::unique_ptr<TChartSeries> MakeSeriesOfKind(std::uint8_t kind) {
  const std::uint8_t normal = NormalizeSeriesType(kind);
  return VisitKind(normal, [normal]<typename Class, TKindMembers>() -> std::unique_ptr<TChartSeries> {
    if constexpr (kBuilt<Class>) {
      static_assert(std::is_base_of_v<TChartSeries, Class>, "a series kind's class is a series");
      return std::make_unique<Class>();
    } else {
      throw Exception("Series kind " + std::to_string(normal) + " (" + FindSeriesKind(normal)->Name +
                      ") is not available yet");
    }
  });
}

TChartPen* BorderPenOfKind(std::uint8_t kind, TChartSeries& series) {
  return VisitKind(kind, [&]<typename Class, TKindMembers Members>() -> TChartPen* {
    if constexpr (kBuilt<Class> && (Members & kSetBorderStyle) != 0) return &BorderPen(As<Class>(series));
    else return nullptr;
  });
}

void SetBarStyleOfKind(std::uint8_t kind, TChartSeries& series, std::uint8_t shapeCode, std::uint8_t patternCode,
                       TColor colour) {
  VisitKind(kind, [&]<typename Class, TKindMembers Members>() {
    if constexpr (kBuilt<Class> && (Members & kSetBarStyle) != 0)
      ApplyBarStyle(As<Class>(series), shapeCode, patternCode, colour);
  });
}

void SetPointStyleOfKind(std::uint8_t kind, TChartSeries& series, std::uint8_t code, std::uint8_t width,
                         std::uint8_t height) {
  VisitKind(kind, [&]<typename Class, TKindMembers Members>() {
    if constexpr (kBuilt<Class> && (Members & kSetPointStyle) != 0)
      ApplyPointStyle(As<Class>(series), code, width, height);
  });
}

void SetStairsOfKind(std::uint8_t kind, TChartSeries& series, bool value) {
  VisitKind(kind, [&]<typename Class, TKindMembers Members>() {
    if constexpr (kBuilt<Class> && (Members & kViewStairs) != 0) ApplyStairs(As<Class>(series), value);
  });
}

void SetMultipleStyleOfKind(std::uint8_t kind, TChartSeries& series, std::uint8_t code) {
  VisitKind(kind, [&]<typename Class, TKindMembers Members>() {
    if constexpr (kBuilt<Class> && (Members & kSetMultipleStyle) != 0) ApplyMultipleStyle(As<Class>(series), code);
  });
}

TChartPen* LineWidthPenOfKind(std::uint8_t kind, TChartSeries& series) {
  return VisitKind(kind, [&]<typename Class, TKindMembers Members>() -> TChartPen* {
    if constexpr (kBuilt<Class> && (Members & kLineWidth) != 0) return &LineWidthPen(As<Class>(series));
    else return nullptr;
  });
}

}  // namespace plotvane
