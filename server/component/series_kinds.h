#pragma once
// The seven series kinds a page can add, declared once below. Everything
// the component does by kind reads this list: NormalizeSeriesType, the
// series AddSeries makes, the object's slot fields (FBarSeries ...
// FRadarSeries), the order Close lets go of them, and which kind-specific
// members act on a series of the kind.
//
// An entry is X(Number, Name, Slot, Class, Members):
//   Number   the kind as AddSeries takes it; entries run 1, 2, 3 ... in order.
//   Name     plain English, for messages.
//   Slot     the TPlotvaneObject field holding the most recent series of the kind.
//   Class    the series class AddSeries makes, or NotBuilt while there is
//            none: AddSeries of the kind then fails naming it, and the
//            kind-specific members do nothing.
//   Members  the kind-specific members that act on a series of the kind
//            (the k... flags below); on every other kind they do nothing.
//
// Giving a kind its class: put the class in the entry's Class column,
// include its header in series_kinds.cpp and write there, for each flag of
// the entry, the styling function that takes the class (the bar kinds show
// the form; the build fails while one is missing). Nothing else changes.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "platform/base/types.h"

namespace plotvane {

class TChartPen;
class TChartSeries;

// The Class of a kind whose series class is not built yet.
struct NotBuilt;

// The kind-specific members, as flags, named after the members.
using TKindMembers = std::uint8_t;
inline constexpr TKindMembers kSetBorderStyle = 1 << 0;
inline constexpr TKindMembers kSetBarStyle = 1 << 1;
inline constexpr TKindMembers kSetPointStyle = 1 << 2;
inline constexpr TKindMembers kViewStairs = 1 << 3;
inline constexpr TKindMembers kSetMultipleStyle = 1 << 4;
inline constexpr TKindMembers kLineWidth = 1 << 5;

}  // namespace plotvane

// clang-format off
#define PV_SERIES_KINDS(X) \
  X(1, "bar",            FBarSeries,      TBarSeries,      kSetBorderStyle | kSetBarStyle | kSetMultipleStyle) \
  X(2, "horizontal bar", FHorizBarSeries, THorizBarSeries, kSetBorderStyle | kSetBarStyle | kSetMultipleStyle) \
  X(3, "line",           FLineSeries,     TLineSeries,     kSetBorderStyle | kSetPointStyle | kViewStairs | kLineWidth) \
  X(4, "pie",            FPieSeries,      TPieSeries,      kSetBorderStyle) \
  X(5, "point",          FPointSeries,    TPointSeries,    kSetBorderStyle | kSetPointStyle) \
  X(6, "area",           FAreaSeries,     TAreaSeries,     kSetBorderStyle | kSetPointStyle | kViewStairs | kSetMultipleStyle) \
  X(7, "radar",          FRadarSeries,    TRadarSeries,        kSetBorderStyle | kSetPointStyle)
// clang-format on

namespace plotvane {

struct TSeriesKindEntry {
  std::uint8_t Number;
  const char* Name;
  TKindMembers Members;
};

// The list's numbers, names and members, in kind order.
inline constexpr TSeriesKindEntry kSeriesKinds[] = {
#define PV_SERIES_KIND_ENTRY(Number, Name, Slot, Class, Members) {Number, Name, Members},
    PV_SERIES_KINDS(PV_SERIES_KIND_ENTRY)
#undef PV_SERIES_KIND_ENTRY
};

inline constexpr std::uint8_t kSeriesKindCount = static_cast<std::uint8_t>(std::size(kSeriesKinds));

// The kind a page gets when it names none of the list: the first, bar.
inline constexpr std::uint8_t kDefaultSeriesKind = 1;

// Close lets go of the slots in this order (bar, line, pie, point, area,
// horizontal bar, radar), the component's established release order, not
// kind order.
inline constexpr std::uint8_t kSeriesReleaseOrder[] = {1, 3, 4, 5, 6, 2, 7};

// The entry of kind 1..kSeriesKindCount; null for any other number.
constexpr const TSeriesKindEntry* FindSeriesKind(std::uint8_t kind) {
  return kind >= 1 && kind <= kSeriesKindCount ? &kSeriesKinds[kind - 1] : nullptr;
}

// Whether the member acts on a series of the kind (false for a number that
// is no kind).
constexpr bool SeriesKindHas(std::uint8_t kind, TKindMembers member) {
  const TSeriesKindEntry* entry = FindSeriesKind(kind);
  return entry && (entry->Members & member) != 0;
}

namespace detail {

constexpr bool SameKindName(const char* a, const char* b) {
  for (; *a && *a == *b; ++a) ++b;
  return *a == *b;
}

constexpr bool KindsAreNumberedInOrder() {
  for (std::size_t i = 0; i < std::size(kSeriesKinds); ++i)
    if (kSeriesKinds[i].Number != i + 1) return false;
  return true;
}

constexpr bool KindsAreNamedOnce() {
  for (std::size_t i = 0; i < std::size(kSeriesKinds); ++i) {
    if (!*kSeriesKinds[i].Name) return false;
    for (std::size_t j = i + 1; j < std::size(kSeriesKinds); ++j)
      if (SameKindName(kSeriesKinds[i].Name, kSeriesKinds[j].Name)) return false;
  }
  return true;
}

constexpr bool ReleaseOrderNamesEveryKindOnce() {
  if (std::size(kSeriesReleaseOrder) != kSeriesKindCount) return false;
  for (std::uint8_t kind = 1; kind <= kSeriesKindCount; ++kind) {
    int seen = 0;
    for (std::uint8_t released : kSeriesReleaseOrder) seen += released == kind ? 1 : 0;
    if (seen != 1) return false;
  }
  return true;
}

}  // namespace detail

static_assert(kSeriesKindCount == 7, "a page can add seven series kinds");
static_assert(detail::KindsAreNumberedInOrder(), "series kinds must be numbered 1, 2, 3 ... in list order");
static_assert(detail::KindsAreNamedOnce(), "every series kind needs a name of its own");
static_assert(detail::ReleaseOrderNamesEveryKindOnce(), "Close must release every slot exactly once");
static_assert(SeriesKindHas(kDefaultSeriesKind, kSetBarStyle), "the default kind is the bar");

// A new series of the kind (1..7, others bar), with no owner; Exception
// "Series kind N (name) is not available yet" while the kind has no class.
std::unique_ptr<TChartSeries> MakeSeriesOfKind(std::uint8_t kind);

// The kind-specific styling of a series of the kind (1..7, others bar).
// Each does nothing on a kind whose entry does not name its member, or
// whose class is not built yet; a series not of the kind's class fails.
//
// SetBorderStyle's pen (BarPen, LinePen, PiePen, Pointer.Pen or
// AreaLinesPen by kind); null where the member does nothing.
TChartPen* BorderPenOfKind(std::uint8_t kind, TChartSeries& series);
// Bar shape by code (2 gradient rectangle, 3 pyramid, 4 inverted pyramid,
// 5 ellipse, 6 arrow, others rectangle), brush pattern by code (1 solid ..
// 7 diagonal cross; others solid) and brush colour.
void SetBarStyleOfKind(std::uint8_t kind, TChartSeries& series, std::uint8_t shapeCode, std::uint8_t patternCode,
                       TColor colour);
// Pointer: hidden when width or height is 0; otherwise shown with the style
// of the code (1 rectangle .. 9 small dot; others rectangle) and the sizes.
void SetPointStyleOfKind(std::uint8_t kind, TChartSeries& series, std::uint8_t code, std::uint8_t width,
                         std::uint8_t height);
void SetStairsOfKind(std::uint8_t kind, TChartSeries& series, bool value);
// Stacking by code 1..4 (others 1).
void SetMultipleStyleOfKind(std::uint8_t kind, TChartSeries& series, std::uint8_t code);
// The line pen LineWidth shows and widens; null where the member does nothing.
TChartPen* LineWidthPenOfKind(std::uint8_t kind, TChartSeries& series);

}  // namespace plotvane
