#pragma once
// Start-up and shut-down of the engine unit. The library's start-up
// sequence runs DezEngineInitialize after the message table, the panel unit
// and the canvas unit (whose start-up settles the platform flag), and
// DezEngineFinalize in reverse order. Counted like the other units: the
// first start-up does the work, the shut-down that matches it undoes it.
//
// Stored charts are never streamed in this system, so the engine keeps no
// registry of streamable classes.

namespace plotvane {

void DezEngineInitialize();
void DezEngineFinalize();

// The largest pixel coordinate the axes pass on to drawing: 67108863
// (0x3FFFFFF) when the canvas' platform flag is set, else 32767 (0x7FFF).
// Settled by the engine's start-up and read-only afterwards; 32767 before
// it.
int MaxDrawCoordinate();

}  // namespace plotvane
