#pragma once
// The process-wide registries of the chart unit: series types (series
// classes with their description and gallery information, entered by the
// series units at their start-up) and tool types (nothing enters one).
//
// Both are created by the chart unit's start-up and freed by its shut-down.
// They are written only by the units' start-up and shut-down steps and
// read by charts on any thread in between; every access is guarded, so a
// late registration never races a reader either.

#include <initializer_list>
#include <memory>
#include <shared_mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace plotvane {

class TChartSeries;
class TComponent;
class TDezFunction;

// A series class: its type and how to make one.
struct TSeriesClassInfo {
  const std::type_info& Type;
  std::unique_ptr<TChartSeries> (*Create)(TComponent* Owner);
};
using TChartSeriesClass = const TSeriesClassInfo*;

// A function class, likewise.
struct TFunctionClassInfo {
  const std::type_info& Type;
  std::unique_ptr<TDezFunction> (*Create)(TComponent* Owner);
};
using TDezFunctionClass = const TFunctionClassInfo*;

// The one class reference of T.
template <class T>
TChartSeriesClass SeriesClassOf() {
  static const TSeriesClassInfo info{typeid(T), [](TComponent* Owner) -> std::unique_ptr<TChartSeries> {
                                       return std::make_unique<T>(Owner);
                                     }};
  return &info;
}
template <class T>
TDezFunctionClass FunctionClassOf() {
  static const TFunctionClassInfo info{typeid(T), [](TComponent* Owner) -> std::unique_ptr<TDezFunction> {
                                         return std::make_unique<T>(Owner);
                                       }};
  return &info;
}

// One registry entry. The description and gallery page are read through
// references to the registering unit's text variables, so that the texts
// may change after registration (only while the library starts up: the
// entries are shared by every thread).
struct TDezSeriesType {
  TChartSeriesClass SeriesKind = nullptr;
  TDezFunctionClass FunctionKind = nullptr;  // null for a plain series type
  const std::string* DescriptionRef = nullptr;
  const std::string* GalleryPageRef = nullptr;
  int GalleryCount = 0;

  std::string Description() const { return DescriptionRef ? *DescriptionRef : std::string(); }
  std::string GalleryPage() const { return GalleryPageRef ? *GalleryPageRef : std::string(); }
};

// The list of series types; it owns its entries.
class TDezSeriesTypes {
 public:
  TDezSeriesTypes() = default;
  TDezSeriesTypes(const TDezSeriesTypes&) = delete;
  TDezSeriesTypes& operator=(const TDezSeriesTypes&) = delete;

  int Count() const;
  // A copy of entry N; an index out of range raises EListError.
  TDezSeriesType ItemAt(int N) const;
  // A copy of every entry, in order.
  std::vector<TDezSeriesType> Items() const;
  // Appends Entry unless an entry with the same series and function class
  // is listed; True when it was appended.
  bool AddUnique(const TDezSeriesType& Entry);
  // Removes every entry whose series class (BySeries) or function class is
  // Kind; returns how many went.
  int RemoveByClass(bool BySeries, const std::type_info& Kind);
  // Frees every entry, then empties the list.
  void Clear();

 private:
  mutable std::shared_mutex mutex_;
  std::vector<std::unique_ptr<TDezSeriesType>> items_;
};

// The tool-type registry: created and freed with the others; nothing in
// the system defines a tool, so nothing enters it.
class TDezToolTypes {
 public:
  TDezToolTypes() = default;
  TDezToolTypes(const TDezToolTypes&) = delete;
  TDezToolTypes& operator=(const TDezToolTypes&) = delete;

  int Count() const;
  void Add(const std::type_info& ToolClass);
  void Clear();

 private:
  mutable std::shared_mutex mutex_;
  std::vector<const std::type_info*> items_;
};

// The registries; null before the chart unit starts and after it shuts
// down.
TDezSeriesTypes* SeriesTypeRegistry();
TDezToolTypes* ToolTypeRegistry();

// Enters a series type (with a function class for a calculated series
// type) unless one with the same series and function class is listed.
// Raises an assertion failure before the chart unit's start-up.
void RegisterSeriesType(TChartSeriesClass SeriesClass, TDezFunctionClass FunctionClass,
                        const std::string* DescriptionRef, const std::string* GalleryPageRef, int GalleryCount);
// RegisterSeriesType with no function class.
void RegisterSeries(TChartSeriesClass SeriesClass, const std::string* DescriptionRef,
                    const std::string* GalleryPageRef, int GalleryCount);
// Removes and frees every entry whose series class (BySeries) or function
// class is Kind. Nothing without a registry.
void UnregisterSeriesTypes(bool BySeries, const std::type_info& Kind);
// UnregisterSeriesTypes(True, C) for each class, in order.
void UnregisterSeriesClasses(std::initializer_list<TChartSeriesClass> Classes);

namespace detail {
// The chart unit's start-up and shut-down create and free the registries.
void CreateRegistries();
void FreeRegistries();
}  // namespace detail

}  // namespace plotvane
