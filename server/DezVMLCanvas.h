#pragma once
// The VML unit: the VML canvas (TVMLCanvas), the VML page format
// (TVMLExportFormat) with the cut that leaves the chart's elements alone,
// and the unit's start-up and shutdown, which enter the format in the list
// of export formats and take it out again, and install and remove the
// lookup that finds a picture format for an image in an HTML text.

#include "server/DezExport.h"
#include "server/vml/vml_canvas.h"
#include "server/vml/vml_export.h"
#include "server/vml/vml_text.h"

namespace plotvane {

void DezVMLCanvasInitialize();
void DezVMLCanvasFinalize();

}  // namespace plotvane
