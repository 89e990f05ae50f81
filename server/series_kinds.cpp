#include "server/series_kinds.h"

#include <string>

#include "engine/series_data.h"
#include "platform/base/exception.h"
#include "server/argument_conversions.h"

namespace plotvane {

namespace {

// One entry per kind, in kind order. A series class joins by filling its
// maker and the operations its class offers.
const TSeriesKindOps kKinds[7] = {
    {.Name = "bar"},   {.Name = "horizontal bar"}, {.Name = "line"},  {.Name = "pie"},
    {.Name = "point"}, {.Name = "area"},           {.Name = "radar"},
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
