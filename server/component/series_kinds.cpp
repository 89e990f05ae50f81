#include "server/component/series_kinds.h"

#include <string>

#include "engine/series/bar/bar_series.h"
#include "engine/series/series_data.h"
#include "platform/base/exception.h"
#include "server/component/argument_conversions.h"

namespace plotvane {

namespace {

// ---- bar and horizontal bar (kinds 1 and 2) ----

TCustomBarSeries& AsBar(TChartSeries& series) { return dynamic_cast<TCustomBarSeries&>(series); }

TChartPen* BarBorderPen(TChartSeries& series) { return &AsBar(series).BarPen(); }

void BarShapeAndPattern(TChartSeries& series, std::uint8_t shapeCode, std::uint8_t patternCode, TColor colour) {
  static constexpr TBrushStyle kPatterns[7] = {bsSolid,     bsHorizontal, bsVertical, bsFDiagonal,
                                               bsBDiagonal, bsCross,      bsDiagCross};
  TCustomBarSeries& bar = AsBar(series);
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

void BarStacking(TChartSeries& series, std::uint8_t code) {
  static constexpr TMultiBar kStacking[4] = {mbNone, mbSide, mbStacked, mbStacked100};
  AsBar(series).SetMultiBar(kStacking[(code >= 1 && code <= 4 ? code : 1) - 1]);
}

template <typename Series>
std::unique_ptr<TChartSeries> MakeOf() {
  return std::make_unique<Series>();
}

// One entry per kind, in kind order. A series class joins by filling its
// maker and the operations its class offers.
const TSeriesKindOps kKinds[7] = {
    {.Name = "bar",
     .Make = MakeOf<TBarSeries>,
     .BorderPen = BarBorderPen,
     .BarStyle = BarShapeAndPattern,
     .MultipleStyle = BarStacking},
    {.Name = "horizontal bar",
     .Make = MakeOf<THorizBarSeries>,
     .BorderPen = BarBorderPen,
     .BarStyle = BarShapeAndPattern,
     .MultipleStyle = BarStacking},
    {.Name = "line"},
    {.Name = "pie"},
    {.Name = "point"},
    {.Name = "area"},
    {.Name = "radar"},
};

}  // namespace

const TSeriesKindOps& SeriesKindOps(std::uint8_t kind) { return kKinds[NormalizeSeriesType(kind) - 1]; }

std::unique_ptr<TChartSeries> MakeSeriesOfKind(std::uint8_t kind) {
  const std::uint8_t normal = NormalizeSeriesType(kind);
  const TSeriesKindOps& ops = kKinds[normal - 1];
  if (!ops.Make)
    throw Exception("Series kind " + std::to_string(normal) + " (" + ops.Name + ") is not available yet");
  return ops.Make();
}

}  // namespace plotvane
