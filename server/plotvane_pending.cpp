// The members whose work arrives with the chart engine, the renderer and
// the image encoders. Each answers E_NOTIMPL (with error information naming
// it) until its definition moves to the file of its area.

#include "server/U_Chart.h"

namespace plotvane {

// clang-format off
// clang-format on

}  // namespace plotvane
