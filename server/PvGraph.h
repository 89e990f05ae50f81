#pragma once
// Colour reduction to a 256-colour palette and the device-independent bitmap
// routines that carry pixels into and out of it.

#include "server/picture/palette/color_reduction.h"
#include "server/picture/dib/dib_image.h"
