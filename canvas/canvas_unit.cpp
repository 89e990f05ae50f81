#include "canvas/canvas_unit.h"

#include <atomic>
#include <mutex>

#include "canvas/default_font.h"

namespace plotvane {

namespace {

// The message table's texts for the default font size and name.
constexpr std::string_view kStandardFontSizeText = "8";
constexpr std::string_view kStandardFontNameText = "Arial";

// Start-up and shutdown may be called from any thread; the lock orders
// them, and the facts are atomics so readers never need it.
std::mutex& UnitMutex() {
  static std::mutex m;
  return m;
}
bool gInitialized = false;
std::atomic<bool> gPlatformFlag{false};
std::atomic<bool> gBlendAvailable{false};
std::atomic<bool> gDCBrushColor{false};

}  // namespace

void DezCanvasInitialize(std::string_view DefaultFontSizeText, std::string_view DefaultFontNameText) {
  std::lock_guard lock(UnitMutex());
  if (gInitialized) return;
  // Our drawing device has geometric pens with caps and joins and takes
  // large coordinates, so the flag holds; with it the constant-alpha blend
  // of the device is there, and so is colouring a fill without brush
  // objects.
  gPlatformFlag.store(true, std::memory_order_relaxed);
  gBlendAvailable.store(gPlatformFlag.load(std::memory_order_relaxed), std::memory_order_relaxed);
  InitDefaultFont(DefaultFontSizeText, DefaultFontNameText);
  gDCBrushColor.store(true, std::memory_order_relaxed);
  gInitialized = true;
}

void DezCanvasInitialize() { DezCanvasInitialize(kStandardFontSizeText, kStandardFontNameText); }

void DezCanvasFinalize() {
  std::lock_guard lock(UnitMutex());
  if (!gInitialized) return;
  gDCBrushColor.store(false, std::memory_order_relaxed);
  gBlendAvailable.store(false, std::memory_order_relaxed);
  ClearDefaultFont();
  gInitialized = false;
}

bool DezCanvasInitialized() {
  std::lock_guard lock(UnitMutex());
  return gInitialized;
}

bool CanvasPlatformFlag() { return gPlatformFlag.load(std::memory_order_relaxed); }
bool CanvasBlendFunctionAvailable() { return gBlendAvailable.load(std::memory_order_relaxed); }
bool CanvasHasDCBrushColor() { return gDCBrushColor.load(std::memory_order_relaxed); }

}  // namespace plotvane
