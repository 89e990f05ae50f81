// The look a new chart gets, and the skins that give it again in one of
// eight colour schemes.

#include "engine/chart.h"
#include "server/U_Chart.h"

namespace plotvane {

void TPlotvaneObject::ApplyLook(int preset) { (void)preset; }

}  // namespace plotvane
