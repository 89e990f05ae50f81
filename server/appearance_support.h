#pragma once
// Small helpers the appearance members and the default look share: the
// chart's standard axes, and the chart settings that arrive with the full
// axis panel (3D depth, the axes switch and the walls switch). Until the
// chart offers a setting, a member that needs it answers "not implemented
// yet" and the look leaves it out.

#include <cstdint>

#include "engine/axis.h"
#include "engine/chart.h"
#include "engine/chart_walls.h"
#include "server/U_Chart.h"

namespace plotvane {

// The axis, or a "not implemented yet" failure of the member while the
// chart has no standard axes.
inline TChartAxis& RequireAxis(TChartAxis* axis, const char* member) {
  if (!axis) NotYetImplemented(member);
  return *axis;
}

template <class Chart = TChart>
bool ChartHasAxisSettings() {
  return requires(Chart& c) {
    c.SetChart3DPercent(1);
    c.SetAxisVisible(true);
  };
}

template <class Chart = TChart>
void SetChartPercent3D(Chart& chart, std::int32_t value) {
  if constexpr (requires { chart.SetChart3DPercent(value); })
    chart.SetChart3DPercent(value);
  else
    NotYetImplemented("Percent3D");
}

template <class Chart = TChart>
void SetChartAxisVisible(Chart& chart, bool value) {
  if constexpr (requires { chart.SetAxisVisible(value); })
    chart.SetAxisVisible(value);
  else
    NotYetImplemented("ViewAxis");
}

// The walls switch; a chart without it has no walls to switch.
template <class Chart = TChart>
void SetChartView3DWalls(Chart& chart, bool value) {
  if constexpr (requires { chart.SetView3DWalls(value); })
    chart.SetView3DWalls(value);
  else if (auto* host = dynamic_cast<IChartWallsHost*>(static_cast<TCustomDezPanel*>(&chart)))
    host->SetView3DWalls(value);
}

}  // namespace plotvane
