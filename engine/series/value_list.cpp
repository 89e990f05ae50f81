/*
 * Keeps one list of numbers of a series, such as its positions or values, together with its order
 * and cached statistics. Changes to the values set modified_, and the next read of a minimum,
 * maximum, total or range recomputes all of them in one pass. The order is kept by inserting at
 * the right place or restored by Sort, which swaps whole points through the owning series when
 * there is one. A separate capacity count must stay at or above the number of values, so insertion
 * grows it first. A list may have no owner; it then works alone and tells nobody.
 */
#include "engine/series/value_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/panel/exceptions.h"
#include "engine/panel/index_sort.h"
#include "engine/series/series_data.h"
#include "platform/base/exception.h"
#include "platform/base/scope_exit.h"

namespace plotvane {

namespace {

constexpr const char* DeleteRangeMessage = "Quantity of data to delete must be less than Count.";

}  // namespace

TChartValueList::TChartValueList(TChartSeries* Owner, const std::string& Name) : owner_(Owner), name_(Name) {
  ClearValues();
}

TChartValueList::~TChartValueList() = default;

int TChartValueList::Count() const {
  const int count = static_cast<int>(values_.size());
  if (count > capacity_)
    EngineAssertionFailed("ValueList Count (" + std::to_string(count) + ") greater than array length (" +
                          std::to_string(capacity_) + ").");
  return count;
}

// Sets the size within the present capacity and does not grow it. Added entries are 0, and a
// smaller count cuts off the end.
void TChartValueList::SetCount(int Value) {
  if (Value < 0) EngineAssertionFailed("ValueList Count must be greater than zero.");
  if (Value > capacity_)
    EngineAssertionFailed("ValueList Count (" + std::to_string(Value) + ") greater than array length (" +
                          std::to_string(capacity_) + ").");
  values_.resize(static_cast<std::size_t>(Value), 0.0);
  modified_ = true;
}

void TChartValueList::Grow() {
  // The reported capacity takes one more step; the storage below at least
  // doubles whenever it must move, so appending stays linear overall.
  const std::int64_t next = static_cast<std::int64_t>(capacity_) + ValueListGrowth;
  capacity_ = static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max()));
  const std::size_t step = static_cast<std::size_t>(capacity_);
  // If the storage holds 1000 and the step asks for 1200, 2000 is reserved.
  if (values_.capacity() < step) values_.reserve(std::max(step, 2 * values_.capacity()));
}

void TChartValueList::ClearValues() {
  // Swapping with an empty vector gives the memory back, which clear() is not bound to do. The
  // capacity falls to 0 with it, so the next insertion grows again.
  std::vector<double>().swap(values_);
  capacity_ = 0;
  modified_ = true;
}

// Expects the list to be in its order already. A value that belongs at the end costs one
// comparison; otherwise the search walks back from the end. Inserting 3 into ascending 1, 3, 3, 5
// passes the 5 and stops at index 3, so equal values keep their order of arrival. Without an order
// the value is appended.
int TChartValueList::InsertOrdered(double Value) {
  TempValue = Value;
  const int count = Count();
  int index = count;
  if (count > 0) {
    if (order_ == loAscending && Value < Last()) {
      int i = count - 1;
      while (i >= 0 && values_[static_cast<std::size_t>(i)] > Value) --i;
      index = i + 1;
    } else if (order_ == loDescending && Value > Last()) {
      int i = count - 1;
      while (i >= 0 && values_[static_cast<std::size_t>(i)] < Value) --i;
      index = i + 1;
    }
  }
  InsertValueAt(index, Value);
  return index;
}

void TChartValueList::InsertValueAt(int Index, double Value) {
  const int count = Count();
  EngineAssert(Index >= 0 && Index <= count, "ValueList insertion index out of range.");
  // Growing comes before the insertion, since Count reports an error as soon as there are more
  // values than capacity.
  if (count >= capacity_) Grow();
  if (Index == count)
    values_.push_back(Value);
  else
    values_.insert(values_.begin() + Index, Value);
  modified_ = true;
}

void TChartValueList::DeleteValueAt(int Index) {
  EngineAssert(Index >= 0 && Index < Count(), "ValueList deletion index out of range.");
  values_.erase(values_.begin() + Index);
  modified_ = true;
}

void TChartValueList::DeleteRange(int Start, int Quantity) {
  // In 64 bits: Start + Quantity - 1 must not wrap past the check.
  const std::int64_t last = static_cast<std::int64_t>(Start) + Quantity - 1;
  // With 5 values, Start 3 and Quantity 2 end at index 4 and pass, while Quantity 3 ends at 5 and
  // is refused. Deleting all values from 0 is allowed.
  if (Start < 0 || Quantity < 0 || last >= Count()) EngineAssertionFailed(DeleteRangeMessage);
  if (Quantity == 0) return;
  values_.erase(values_.begin() + Start, values_.begin() + Start + Quantity);
  modified_ = true;
}

void TChartValueList::RotateLeft() {
  // The cached statistics do not depend on the order, rounding of the sums aside, so modified_ is
  // left alone.
  if (values_.size() > 1) std::rotate(values_.begin(), values_.begin() + 1, values_.end());
}

// Bounds outside the list are clipped, and an empty range gives -1. The match is exact, with no
// tolerance, and NaN is never found.
int TChartValueList::Locate(double Value, int FirstIndex, int LastIndex) const {
  const int first = std::max(FirstIndex, 0);
  const int last = std::min(LastIndex, Count() - 1);
  for (int i = first; i <= last; ++i)
    if (values_[static_cast<std::size_t>(i)] == Value) return i;
  return -1;
}

// Const because it changes just the cached statistics. For 3, -5, 2 it gives minimum -5, maximum
// 3, total 0 and absolute total 10; an empty list gives 0 for all four.
void TChartValueList::Recalc() const {
  if (values_.empty()) {
    minValue_ = maxValue_ = total_ = totalAbs_ = 0;
  } else {
    double mn = values_[0];
    double mx = mn;
    double total = mn;
    double totalAbs = std::fabs(mn);
    for (std::size_t i = 1; i < values_.size(); ++i) {
      const double v = values_[i];
      if (v < mn)
        mn = v;
      else if (v > mx)
        mx = v;
      total += v;
      totalAbs += std::fabs(v);
    }
    minValue_ = mn;
    maxValue_ = mx;
    total_ = total;
    totalAbs_ = totalAbs;
  }
  modified_ = false;
}

double TChartValueList::MaxValue() const {
  if (modified_) Recalc();
  return maxValue_;
}

double TChartValueList::MinValue() const {
  if (modified_) Recalc();
  return minValue_;
}

double TChartValueList::Total() const {
  if (modified_) Recalc();
  return total_;
}

double TChartValueList::TotalAbs() const {
  if (modified_) Recalc();
  return totalAbs_;
}

double TChartValueList::Range() const {
  if (modified_) Recalc();
  return maxValue_ - minValue_;
}

void TChartValueList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TChartValueList::Exchange(int Index1, int Index2) {
  // Both indexes are checked before the swap, so a bad one leaves the list as it was.
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(values_[static_cast<std::size_t>(Index1)], values_[static_cast<std::size_t>(Index2)]);
  modified_ = true;
  if (owner_) owner_->NotifyLinkedSeries(lscModified, Index1);
}

void TChartValueList::FillSequence() {
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = static_cast<double>(i);
  modified_ = true;
  // One notice for the whole refill, not one for each value.
  if (owner_) owner_->NotifyLinkedSeries(lscModified, 0);
}

// Negative when the first value belongs earlier in the list's order: for 2 and 7 that is -1
// ascending and 1 descending. The indexes are not checked here.
int TChartValueList::CompareValues(int Index1, int Index2) const {
  const double a = values_[static_cast<std::size_t>(Index1)];
  const double b = values_[static_cast<std::size_t>(Index2)];
  const int result = a < b ? -1 : (a > b ? 1 : 0);
  return order_ == loDescending ? -result : result;
}

void TChartValueList::Sort() {
  if (order_ == loNone) return;
  auto compare = [this](int a, int b) { return CompareValues(a, b); };
  if (owner_) {
    // The series fed by the owner reload once, after the whole sort.
    TChartSeries* owner = owner_;
    owner->HoldModifiedNotices();
    TScopeExit release([owner] { owner->ReleaseModifiedNotices(false); });
    // Swapping through the owner moves the whole point; exchanging values in this list alone would
    // part them from the point's other data.
    SortByIndex(0, Count() - 1, compare, [owner](int a, int b) { owner->SwapPoints(a, b); });
    // The guard ends the hold if the sort throws. After a full sort it is dismissed first, so that
    // the hold does not end twice.
    release.Dismiss();
    owner->ReleaseModifiedNotices();
  } else {
    SortByIndex(0, Count() - 1, compare, [this](int a, int b) { Exchange(a, b); });
  }
}

void TChartValueList::SetValueSource(const std::string& Value) {
  // Setting the same name again returns early, so the owner does not check its data source for
  // nothing.
  if (valueSource_ == Value) return;
  valueSource_ = Value;
  if (owner_) owner_->CheckDataSource();
}

void TChartValueList::SetDateTime(bool Value) {
  // The owner gets the field itself to change, so a list in a series goes through the series' own
  // handling of a changed option.
  if (owner_)
    owner_->ChangeBooleanValue(dateTime_, Value);
  else
    dateTime_ = Value;
}

void TChartValueList::SetDefaultDateTime(bool Value) {
  SetDateTime(Value);
  defaultDateTime_ = Value;
}

// Copies the settings and not the values or the name. The fields are set directly, so the owner is
// not told; a source of another type is ignored.
void TChartValueList::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TChartValueList*>(&Source);
  if (!other) return;
  order_ = other->order_;
  dateTime_ = other->dateTime_;
  valueSource_ = other->valueSource_;
}

// The multiplier is not stored. A value of 1 would change nothing and passes silently; another
// value is reported through the owner, if there is one.
void TChartValueList::ReadMultiplier(double Value) {
  if (Value == 1) return;
  if (owner_)
    owner_->ShowErrorMessage(std::string("Error: Multiplier property is obsolete.") + '\r' +
                             "Modify DezDefs (enable Multiplier) and recompile.");
}

TChartValueList& TChartValueLists::Add(std::unique_ptr<TChartValueList> List) {
  items_.push_back(std::move(List));
  // The list is held by pointer, so this reference stays good when more lists are added.
  return *items_.back();
}

}  // namespace plotvane
