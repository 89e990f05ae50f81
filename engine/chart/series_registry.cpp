/*
 * Keeps two process-wide lists, of series types and of tool types, behind atomic pointers that are
 * null outside the chart unit's lifetime. The free functions fetch a pointer and pass the work to
 * the list object, whose shared mutex lets readers run side by side and writers run alone. Series
 * entries are handed out as copies, so a caller's entry outlives a later removal. The mutex guards
 * a list's contents, not its lifetime: no call may still be running in a list when FreeRegistries
 * frees it.
 */
#include "engine/chart/series_registry.h"

#include <atomic>
#include <mutex>

#include "engine/panel/exceptions.h"

namespace plotvane {
namespace {

// Published by the chart unit's start-up, withdrawn by its shut-down; the
// library's start-up sequence runs both one at a time.
std::atomic<TDezSeriesTypes*> seriesTypes{nullptr};
std::atomic<TDezToolTypes*> toolTypes{nullptr};

// Two class references name one class (or are both none).
template <class Info>
bool SameKind(const Info* a, const Info* b) {
  // Null comes first, as a plain series type has no function class: two nulls match, null and a
  // class do not. Comparing types rather than addresses makes separate info objects for one class
  // count as equal.
  if (!a || !b) return a == b;
  return a->Type == b->Type;
}

}  // namespace

// ---------------------------------------------------------------- TDezSeriesTypes

int TDezSeriesTypes::Count() const {
  std::shared_lock lock(mutex_);
  return static_cast<int>(items_.size());
}

TDezSeriesType TDezSeriesTypes::ItemAt(int N) const {
  std::shared_lock lock(mutex_);
  if (N < 0 || N >= static_cast<int>(items_.size()))
    throw EListError("List index out of bounds (" + std::to_string(N) + ")");
  // The copy is made before the lock is released; its text references still point at the
  // registering unit's strings.
  return *items_[static_cast<std::size_t>(N)];
}

// One lock covers the whole copy, so the result is a consistent snapshot. A loop over Count and
// ItemAt could see entries vanish between its calls.
std::vector<TDezSeriesType> TDezSeriesTypes::Items() const {
  std::shared_lock lock(mutex_);
  std::vector<TDezSeriesType> copy;
  copy.reserve(items_.size());
  for (const auto& item : items_) copy.push_back(*item);
  return copy;
}

bool TDezSeriesTypes::AddUnique(const TDezSeriesType& Entry) {
  std::unique_lock lock(mutex_);
  // Search and insertion share one exclusive lock, so two threads cannot both enter the same pair.
  // Texts and gallery count are not compared: the first registration stays.
  for (const auto& item : items_)
    if (SameKind(item->SeriesKind, Entry.SeriesKind) && SameKind(item->FunctionKind, Entry.FunctionKind)) return false;
  items_.push_back(std::make_unique<TDezSeriesType>(Entry));
  return true;
}

int TDezSeriesTypes::RemoveByClass(bool BySeries, const std::type_info& Kind) {
  std::unique_lock lock(mutex_);
  return static_cast<int>(std::erase_if(items_, [&](const std::unique_ptr<TDezSeriesType>& item) {
    // Null class references never match, so removal by function class leaves plain series types
    // listed.
    if (BySeries) return item->SeriesKind && item->SeriesKind->Type == Kind;
    return item->FunctionKind && item->FunctionKind->Type == Kind;
  }));
}

void TDezSeriesTypes::Clear() {
  std::unique_lock lock(mutex_);
  items_.clear();
}

// ---------------------------------------------------------------- TDezToolTypes

int TDezToolTypes::Count() const {
  std::shared_lock lock(mutex_);
  return static_cast<int>(items_.size());
}

void TDezToolTypes::Add(const std::type_info& ToolClass) {
  std::unique_lock lock(mutex_);
  // Keeps just the address, which stays valid because type_info objects live until the program
  // ends.
  items_.push_back(&ToolClass);
}

void TDezToolTypes::Clear() {
  std::unique_lock lock(mutex_);
  items_.clear();
}

// ---------------------------------------------------------------- registries

TDezSeriesTypes* SeriesTypeRegistry() { return seriesTypes.load(std::memory_order_acquire); }
TDezToolTypes* ToolTypeRegistry() { return toolTypes.load(std::memory_order_acquire); }

void RegisterSeriesType(TChartSeriesClass SeriesClass, TDezFunctionClass FunctionClass,
                        const std::string* DescriptionRef, const std::string* GalleryPageRef, int GalleryCount) {
  TDezSeriesTypes* registry = SeriesTypeRegistry();
  EngineAssert(registry != nullptr, "Series types are registered after the chart unit starts");
  // Stored charts are never read in this system, so the classes need no
  // entry in a registry of streamable classes.
  registry->AddUnique(TDezSeriesType{SeriesClass, FunctionClass, DescriptionRef, GalleryPageRef, GalleryCount});
}

void RegisterSeries(TChartSeriesClass SeriesClass, const std::string* DescriptionRef,
                    const std::string* GalleryPageRef, int GalleryCount) {
  RegisterSeriesType(SeriesClass, nullptr, DescriptionRef, GalleryPageRef, GalleryCount);
}

void UnregisterSeriesTypes(bool BySeries, const std::type_info& Kind) {
  if (TDezSeriesTypes* registry = SeriesTypeRegistry()) registry->RemoveByClass(BySeries, Kind);
}

void UnregisterSeriesClasses(std::initializer_list<TChartSeriesClass> Classes) {
  for (TChartSeriesClass c : Classes)
    if (c) UnregisterSeriesTypes(true, c->Type);
}

namespace detail {

// The owners of the registries; touched only by the chart unit's start-up
// and shut-down, which its unit lock runs one at a time.
std::unique_ptr<TDezSeriesTypes>& SeriesTypesOwner() {
  static std::unique_ptr<TDezSeriesTypes> owner;
  return owner;
}
std::unique_ptr<TDezToolTypes>& ToolTypesOwner() {
  static std::unique_ptr<TDezToolTypes> owner;
  return owner;
}

void CreateRegistries() {
  SeriesTypesOwner() = std::make_unique<TDezSeriesTypes>();
  ToolTypesOwner() = std::make_unique<TDezToolTypes>();
  // Both lists exist before either pointer is published.
  seriesTypes.store(SeriesTypesOwner().get(), std::memory_order_release);
  toolTypes.store(ToolTypesOwner().get(), std::memory_order_release);
}

void FreeRegistries() {
  // Both pointers go first, so new callers find null rather than a freed list.
  seriesTypes.store(nullptr, std::memory_order_release);
  toolTypes.store(nullptr, std::memory_order_release);
  SeriesTypesOwner().reset();
  ToolTypesOwner().reset();
}

}  // namespace detail
}  // namespace plotvane
