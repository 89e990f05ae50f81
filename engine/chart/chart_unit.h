#pragma once
// Start-up and shut-down of the chart unit. The first of possibly nested
// start-ups creates the series-type registry, the tool-type registry and
// the ten palette names ("DezUveva", "Excel", "Victorian", "Pastels",
// "Solid", "Classic", "Web", "Modern", "Rainbow", "Win. XP"); the shut-down
// that undoes the last start-up frees the three and leaves them null.
// The library's start-up sequence runs it after the image units and before
// the polar unit, which enters its series types.

namespace plotvane {

void InitChartUnit();
void DoneChartUnit();

}  // namespace plotvane
