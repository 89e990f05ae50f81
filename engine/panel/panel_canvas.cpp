/*
 * Creates the default canvas of a panel, owned by the caller.
 */
#include <memory>

#include "canvas/raster_canvas.h"
#include "engine/panel/dez_panel.h"

namespace plotvane {

std::unique_ptr<TCanvas3D> CreateDefaultPanelCanvas() { return std::make_unique<TDezCanvas3D>(); }

}  // namespace plotvane
