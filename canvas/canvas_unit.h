#pragma once
// Start-up and shutdown of the canvas unit, and the platform facts it
// settles at start-up. The library's start-up sequence calls
// DezCanvasInitialize after the message table is filled and before the
// chart engine starts; its shutdown calls DezCanvasFinalize in reverse
// order. Both run their work once however often they are called. The facts
// below are written only there and read everywhere else.

#include <string_view>

namespace plotvane {

// Start-up: settles the platform facts, sets the canvas unit's default
// font from the message table's texts for the default font size and name,
// and installs the HTML-subset text drawer of FormattedTextOut.
void DezCanvasInitialize(std::string_view DefaultFontSizeText, std::string_view DefaultFontNameText);
// The same with the message table's standard texts ("8", "Arial").
void DezCanvasInitialize();
// Shutdown: drops the optional device functions and the HTML text drawer
// and clears the default font name.
void DezCanvasFinalize();
// True between a start-up and the following shutdown.
bool DezCanvasInitialized();

// The platform flag: the drawing layer offers geometric pens with end and
// join styles and takes drawing coordinates up to 0x3FFFFFF. The chart
// engine takes its largest drawing coordinate from it. Set at start-up.
bool CanvasPlatformFlag();
// The device offers a constant-alpha blend of one bitmap onto another
// (used by blending). Set at start-up, cleared at shutdown.
bool CanvasBlendFunctionAvailable();
// The device lets a fill change colour without creating brush objects
// (used by gradients and pictures laid into 3D). Set at start-up, cleared
// at shutdown.
bool CanvasHasDCBrushColor();

// The engine's largest drawing coordinate for a platform flag.
constexpr int LargestDrawingCoordinate(bool PlatformFlag) { return PlatformFlag ? 0x3FFFFFF : 0x7FFF; }

}  // namespace plotvane
