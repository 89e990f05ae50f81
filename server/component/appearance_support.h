#pragma once
// Small helpers the component's members share: the chart's standard axes
// and the check of an axis label format.

#include <string>

#include "engine/axis/axis.h"
#include "engine/chart/custom_chart.h"
#include "platform/base/exception.h"
#include "platform/base/float_format.h"
#include "server/U_Chart.h"

namespace plotvane {

// The axis, or a failure of the member when the chart has lost it (the
// standard axes live as long as the chart, so this is a guard only).
inline TChartAxis& RequireAxis(TChartAxis* axis, const char* member) {
  if (!axis) throw Exception(std::string(member) + ": the chart has no such axis");
  return *axis;
}

// Whether the value labels can be written with Format: the check is the
// label formatter's own, so a format it passes never fails a later drawing.
inline bool IsUsableLabelFormat(const std::string& Format) {
  try {
    CheckFormatPattern(Format);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace plotvane
