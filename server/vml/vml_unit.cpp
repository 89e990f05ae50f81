#include "server/DezVMLCanvas.h"

namespace plotvane {

void DezVMLCanvasInitialize() { RegisterDezExportFormat(&TVMLExportFormat::CreateFormat); }

void DezVMLCanvasFinalize() { UnRegisterDezExportFormat(&TVMLExportFormat::CreateFormat); }

}  // namespace plotvane
