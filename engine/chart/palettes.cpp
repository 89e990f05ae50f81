/*
 * Puts one of a fixed set of colour tables into a chart and publishes the list of palette names.
 * The palette number ties the two together, as it indexes both the span table and the name list.
 * ApplyPalette looks the colours up, hands the chart a copy, lets its series pick from them and
 * then repaints. CreatePaletteNames fills and publishes the name list and FreePaletteNames
 * withdraws it; readers in between take an atomic pointer and no lock.
 */
#include "engine/chart/palettes.h"

#include <atomic>
#include <memory>
#include <vector>

#include "engine/axis_panel/axis_panel.h"

namespace plotvane {
namespace {

// Colours as TColor values 0xBBGGRR; some palettes repeat a colour, and are
// used as they stand.
constexpr TColor ExcelPalette[] = {0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC, 0x660066, 0x8080FF, 0xCC6600, 0xFFCCCC,
                                   0x800000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x800080, 0x000080, 0x808000, 0xFF0000,
                                   0xFFCC00, 0xFFFFCC, 0xCCFFCC, 0x00FFFF, 0xFFCC99, 0xCC99FF};
constexpr TColor VictorianPalette[] = {0xA1A55D, 0x3153C4, 0x0996E7, 0x4AE8F6, 0xA7A2B1, 0x84A7C9,
                                       0x51798C, 0xB7CDD8, 0x536508, 0x7BD8F7, 0x846401};
constexpr TColor PastelsPalette[] = {0xFFFFCC, 0xCCFFFF, 0xFFCCCC, 0xCCCC00, 0xCCCCCC, 0x999900, 0x999999,
                                     0xCCCCFF, 0x66CCFF, 0xFFCCCC, 0x9999FF, 0x99FFFF, 0xFFCC99, 0xCCFFCC};
constexpr TColor SolidPalette[] = {0xFF0000, 0x0000FF, 0x00FF00, 0x00CCFF, 0x404040, 0x00FFFF, 0xC000FF, 0xFFFFFF};
constexpr TColor ClassicPalette[] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF,
                                     0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080};
constexpr TColor WebPalette[] = {0x00A5FF, 0xCE0000, 0x00CE00, 0x40FFFF, 0xFFFF40,
                                 0xFF40FF, 0x0040FF, 0xA58080, 0x408080};
constexpr TColor ModernPalette[] = {0x6699FF, 0x6666FF, 0xFFCC99, 0x669966, 0x99CCCC, 0xCC6699, 0x6666CC,
                                    0x99CCFF, 0xFF6699, 0xCCCCCC, 0xCCFF66, 0xFF9966, 0x996699, 0xFFCCCC};
constexpr TColor RainbowPalette[] = {0x000099, 0x0000C3, 0x0000EE, 0x001AFF, 0x0046FF, 0x0073FF, 0x009FFF,
                                     0x00CBFF, 0x00F7FF, 0x08F4E3, 0x11E7C3, 0x1BDAA3, 0x25CD83, 0x2EC063,
                                     0x38B342, 0x42A622, 0x4B9A02, 0x6A870C, 0x8A751A, 0xAA6328, 0xCB5036,
                                     0xEB3E44, 0xFF2A61, 0xFF1596, 0xFF00CC};
constexpr TColor WinXPPalette[] = {0xFE9B82, 0x24D1FC, 0x0DBC7C, 0x2F85FD, 0xFCFEFD, 0x214EE2, 0xD63829,
                                   0x0094B7, 0x00865A, 0x0046D2, 0xFAE5D3, 0xD8D8D8, 0x7B715F};

// The order must match PaletteNameTexts: entry 4 is SolidPalette and name 4 is "Solid". The spans
// view arrays with static storage, so what BuiltInPalette returns never dangles.
constexpr std::array<std::span<const TColor>, PaletteCount> Palettes = {
    std::span<const TColor>{}, ExcelPalette, VictorianPalette, PastelsPalette, SolidPalette,
    ClassicPalette, WebPalette, ModernPalette, RainbowPalette, WinXPPalette};

constexpr const char* PaletteNameTexts[PaletteCount] = {"DezUveva", "Excel",  "Victorian", "Pastels", "Solid",
                                                        "Classic",  "Web",    "Modern",    "Rainbow", "Win. XP"};

std::atomic<const TColorPalettes*> paletteNames{nullptr};

// Touched only by the chart unit's start-up and shut-down.
std::unique_ptr<TColorPalettes>& PaletteNamesOwner() {
  static std::unique_ptr<TColorPalettes> owner;
  return owner;
}

}  // namespace

std::span<const TColor> BuiltInPalette(int Number) {
  // Checked before the cast, which would turn a negative number into a huge index. With
  // PaletteCount 10, number 9 reads the last table and 10 gives an empty span.
  if (Number < 1 || Number >= PaletteCount) return {};
  return Palettes[static_cast<std::size_t>(Number)];
}

void TColorPalettes::ApplyPalette(TCustomAxisPanel& Chart, int Number) {
  SetChartPalette(Chart, BuiltInPalette(Number));
  Chart.SetColorPaletteIndex(Number);
  Chart.Invalidate();
}

void TColorPalettes::SetChartPalette(TCustomAxisPanel& Chart, std::span<const TColor> Colors) {
  // The chart gets a vector of its own because a span owns nothing. It must be in place before
  // AssignFreeColors, which takes colours from it.
  Chart.SetPaletteColors(std::vector<TColor>(Colors.begin(), Colors.end()));
  Chart.AssignFreeColors();
}

const TColorPalettes* PaletteNames() { return paletteNames.load(std::memory_order_acquire); }

namespace detail {

void CreatePaletteNames() {
  auto names = std::make_unique<TColorPalettes>();
  for (const char* name : PaletteNameTexts) names->Add(name);
  PaletteNamesOwner() = std::move(names);
  // The release store pairs with the acquire load in PaletteNames: a thread that sees the pointer
  // also sees the filled list.
  paletteNames.store(PaletteNamesOwner().get(), std::memory_order_release);
}

void FreePaletteNames() {
  // Withdrawn before the list is freed, so later callers get null; a pointer fetched earlier must
  // no longer be in use.
  paletteNames.store(nullptr, std::memory_order_release);
  PaletteNamesOwner().reset();
}

}  // namespace detail
}  // namespace plotvane
