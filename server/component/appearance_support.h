#pragma once
// A small helper the appearance members share: the chart's standard axes.

#include <string>

#include "engine/axis/axis.h"
#include "engine/chart/custom_chart.h"
#include "platform/base/exception.h"
#include "server/U_Chart.h"

namespace plotvane {

// The axis, or a failure of the member when the chart has lost it (the
// standard axes live as long as the chart, so this is a guard only).
inline TChartAxis& RequireAxis(TChartAxis* axis, const char* member) {
  if (!axis) throw Exception(std::string(member) + ": the chart has no such axis");
  return *axis;
}

}  // namespace plotvane
