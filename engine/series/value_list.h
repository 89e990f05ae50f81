#pragma once
// TChartValueList: one column of a series' point data (the X values, the Y
// values, a pie value ...), in point order, with its minimum, maximum, sum
// and sum of absolute values cached until the next change. All lists of one
// series hold the same number of values: point N is the N-th value of each.
//
// Capacity is reported in whole steps of ValueListGrowth values, as stored
// charts and callers expect; the storage underneath grows geometrically, so
// appending a million values copies the array only a few dozen times.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/object.h"

namespace plotvane {

class TChartSeries;

enum TChartListOrder : int { loNone, loAscending, loDescending };

// Values the reported capacity grows by.
inline constexpr int ValueListGrowth = 1000;

class TChartValueList : public TPersistent {
 public:
  // Not yet listed by the owner: the owner adopts it with AddValueList.
  TChartValueList(TChartSeries* Owner, const std::string& Name);
  ~TChartValueList() override;
  TChartValueList(const TChartValueList&) = delete;
  TChartValueList& operator=(const TChartValueList&) = delete;

  // ---- virtual operations ----
  // Stages Value in TempValue and inserts it where Order puts it (after
  // equal values); returns its index.
  virtual int InsertOrdered(double Value);
  // Count 0, storage freed.
  virtual void ClearValues();
  // Moves the values from Index up by one and stores Value at Index.
  // Index must lie in 0..Count.
  virtual void InsertValueAt(int Index, double Value);
  // Removes the value at Index (0..Count-1).
  virtual void DeleteValueAt(int Index);
  // The first value moves to the end; does not touch the statistics flag.
  virtual void RotateLeft();

  // Removes Quantity values from Start. A range that does not lie inside
  // 0..Count-1 (an end that overflows included) raises the assertion
  // failure "Quantity of data to delete must be less than Count." and
  // changes nothing.
  void DeleteRange(int Start, int Quantity);

  // ---- values ----
  // No range check: callers keep Index inside 0..Count-1.
  double Value(int Index) const { return values_[static_cast<std::size_t>(Index)]; }
  void SetValue(int Index, double Value) {
    values_[static_cast<std::size_t>(Index)] = Value;
    modified_ = true;
  }
  double First() const { return Value(0); }
  double Last() const { return Value(Count() - 1); }
  const double* Data() const { return values_.data(); }

  // Checks the count against the storage (an assertion failure when it
  // exceeds it).
  int Count() const;
  // A negative count raises "ValueList Count must be greater than zero.";
  // one beyond Capacity raises the count-beyond-array failure. New values
  // are 0.
  void SetCount(int Value);
  // The capacity in whole steps of ValueListGrowth; 0 after ClearValues.
  int Capacity() const { return capacity_; }

  // The first index in First..Last (the whole list by default) whose value
  // equals Value exactly, else -1. The range is cut to the list.
  int Locate(double Value) const { return Locate(Value, 0, Count() - 1); }
  int Locate(double Value, int FirstIndex, int LastIndex) const;

  // ---- statistics, recomputed at the first read after a change ----
  double MaxValue() const;
  double MinValue() const;
  double Total() const;
  double TotalAbs() const;
  // Replaces the sum of absolute values until the next change (a pie keeps
  // its other slice out of it).
  void SetTotalAbs(double Value) const {
    if (modified_) Recalc();
    totalAbs_ = Value;
  }
  double Range() const;
  void Recalc() const;
  bool Modified() const { return modified_; }

  // ---- order ----
  // Swaps two values, then tells the owner's linked series. An index
  // outside 0..Count-1 raises the list index error and nothing changes.
  void Exchange(int Index1, int Index2);
  // Raises EListError "List index out of bounds (<index>)" for an index
  // outside 0..Count-1.
  void CheckIndex(int Index) const;
  // Every value becomes its own index; then tells the owner's linked series.
  void FillSequence();
  // -1, 0 or 1 comparing the values at Index1 and Index2; reversed for
  // loDescending.
  int CompareValues(int Index1, int Index2) const;
  // Nothing for loNone; else sorts the whole series by this list (every
  // list, colour and label moves with its point). Without an owner only
  // this list moves.
  void Sort();

  // ---- properties ----
  TChartSeries* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& Value) { name_ = Value; }
  TChartListOrder Order() const { return order_; }
  void SetOrder(TChartListOrder Value) { order_ = Value; }
  const std::string& ValueSource() const { return valueSource_; }
  // A different text is stored and the owner checks its data source.
  void SetValueSource(const std::string& Value);
  bool DateTime() const { return dateTime_; }
  // Compare, store and repaint the owner's chart.
  void SetDateTime(bool Value);
  bool DefaultDateTime() const { return defaultDateTime_; }
  // Sets DateTime and its default together, so the value is not stored.
  void SetDefaultDateTime(bool Value);
  bool IsDateTimeStored() const { return dateTime_ != defaultDateTime_; }

  // The value staged for the next insertion.
  double TempValue = 0;

  // Copies Order, DateTime and ValueSource from another value list, not the
  // values; any other source is ignored.
  void Assign(const TPersistent& Source) override;

  // The obsolete stored property "Multiplier": 1 is ignored; any other value
  // shows an error message through the owner and loading goes on.
  void ReadMultiplier(double Value);

 private:
  void Grow();

  TChartSeries* owner_;
  std::vector<double> values_;  // size() is Count
  int capacity_ = 0;
  mutable double maxValue_ = 0;
  mutable double minValue_ = 0;
  mutable double total_ = 0;
  mutable double totalAbs_ = 0;
  mutable bool modified_ = true;
  std::string name_;
  TChartListOrder order_ = loNone;
  std::string valueSource_;
  bool dateTime_ = false;
  bool defaultDateTime_ = false;
};

// The value lists of a series in creation order; owns them.
class TChartValueLists {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // No range check beyond the vector's own.
  TChartValueList& operator[](int Index) const { return *items_[static_cast<std::size_t>(Index)]; }
  TChartValueList& Add(std::unique_ptr<TChartValueList> List);
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TChartValueList>> items_;
};

}  // namespace plotvane
