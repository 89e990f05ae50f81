#pragma once
// The polar unit: polar, radar and polar bar series on the circled base,
// and the unit's start-up (entering the three series types in the
// registry) and shut-down.

#include "engine/Series.h"
#include "engine/series/polar/polar_series.h"

namespace plotvane {

// Enters "Polar", "Radar" and "Polar Bar" in the series-type registry on
// the gallery page "Extended".
void DezPolarInitialize();
// Takes the three types out of the registry again.
void DezPolarFinalize();

}  // namespace plotvane
