#pragma once
// The image demo's sample chart, sales of five office devices as bars: the
// one list of member calls that the demo window, the command-line client
// and the tests all make, so that they cannot drift apart.

#include "server/plotvane_interface.h"

namespace plotvane::demo {

// The maker's web site as the charts' sub-foot writes it.
inline constexpr const char* kMakerHost = "www.plotvane.example";

// Makes the sample chart's calls on a fresh object, from CreateObject to the
// colour filters, stopping with Failed at the first member that fails. The
// picture is saved by the caller.
void BuildSampleChart(IPlotvaneObject* o);

}  // namespace plotvane::demo
