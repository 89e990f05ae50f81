#include "canvas/canvas_unit.h"

#include <atomic>
#include <mutex>

#include "canvas/DezConst.h"
#include "canvas/DezHtml.h"
#include "canvas/canvas_contract.h"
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
  // Texts in the HTML subset are drawn with their tags from here on.
  SetHtmlTextDrawer(&DrawHtmlText);
  gInitialized = true;
}

void DezCanvasInitialize() {
  // The message table starts first; a canvas used on its own (tests, tools)
  // finds it empty and takes the standard texts.
  const std::string& size = DezMsg(DezMessage::DefaultFontSize);
  const std::string& name = DezMsg(DezMessage::DefaultFontName);
  DezCanvasInitialize(size.empty() ? std::string_view(kStandardFontSizeText) : std::string_view(size),
                      name.empty() ? std::string_view(kStandardFontNameText) : std::string_view(name));
}

void DezCanvasFinalize() {
  std::lock_guard lock(UnitMutex());
  if (!gInitialized) return;
  SetHtmlTextDrawer(nullptr);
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
