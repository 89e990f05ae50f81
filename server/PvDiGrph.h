#pragma once
// The device-independent bitmap graphic: TDibGraphic with its pixel kinds,
// palettes and palette converter, and the registry of the file formats its
// classes read and write.

#include <string>
#include <vector>

#include "platform/gdi/picture.h"
#include "server/picture/dib/dib_graphic.h"
#include "server/picture/dib/dib_types.h"
#include "server/picture/palette/rgb_to_palette.h"

namespace plotvane {

// Registers the extension (any case) with the picture loader and keeps it
// in this unit's list, so that finalisation withdraws it.
void RegisterDibFormat(const std::string& extension, const std::string& description, TGraphicFactory factory);
void UnregisterDibFormat(const std::string& extension);
// The registered extensions, upper case.
std::vector<std::string> RegisteredDibExtensions();

// The unit's start-up (the default palettes) and finalisation (every
// registered format withdrawn from the picture loader).
void PvDiGrphInitialize();
void PvDiGrphFinalize();

}  // namespace plotvane
