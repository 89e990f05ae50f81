/*
 * Keeps a start count under a mutex and publishes the drawing limit through an atomic, so
 * MaxDrawCoordinate reads it without taking the lock.
 */
#include "engine/series/engine_unit.h"

#include <atomic>
#include <mutex>

#include "canvas/canvas_unit.h"

namespace plotvane {
namespace {

std::mutex unitMutex;
int unitStarts = 0;
constexpr int SmallDrawCoordinate = LargestDrawingCoordinate(false);
std::atomic<int> maxDrawCoordinate{SmallDrawCoordinate};

}  // namespace

void DezEngineInitialize() {
  std::lock_guard lock(unitMutex);
  if (unitStarts++ > 0) return;
  maxDrawCoordinate.store(LargestDrawingCoordinate(CanvasPlatformFlag()), std::memory_order_release);
}

void DezEngineFinalize() {
  std::lock_guard lock(unitMutex);
  // A surplus shut-down leaves the count at 0; after two starts, the first shut-down takes 2 to 1
  // and returns.
  if (unitStarts == 0 || --unitStarts > 0) return;
  maxDrawCoordinate.store(SmallDrawCoordinate, std::memory_order_release);
}

int MaxDrawCoordinate() { return maxDrawCoordinate.load(std::memory_order_acquire); }

}  // namespace plotvane
