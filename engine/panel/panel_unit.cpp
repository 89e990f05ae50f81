/*
 * Counts start-ups and shut-downs under one mutex, so nested users share one set-up of colours and
 * cursor.
 */
#include "engine/panel/panel_unit.h"

#include <mutex>

#include "engine/panel/color_table.h"

namespace plotvane {
namespace {

std::mutex unitMutex;
int unitStarts = 0;

}  // namespace

void DezProcsInitialize() {
  std::lock_guard lock(unitMutex);
  if (unitStarts++ > 0) return;
  ResetDefaultColors();
  SetScreenCursor(crDezHand, DezHandCursorResource);
  // ExactDateFloor (1900-01-01) is a constant: nothing to compute here.
}

void DezProcsFinalize() {
  std::lock_guard lock(unitMutex);
  // An unmatched shut-down returns before the decrement, so the count never drops below zero.
  if (unitStarts == 0 || --unitStarts > 0) return;
  ClearDefaultColors();
  SetScreenCursor(crDezHand, "");
}

}  // namespace plotvane
