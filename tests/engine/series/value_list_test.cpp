// Value lists on their own: ordered insertion, the lazily cached
// statistics, range deletion and its refusals, growth, search and sort.

#include "engine/series/value_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/panel/exceptions.h"
#include "platform/base/random.h"

namespace plotvane {
namespace {

// Copies Count() values only, since the array behind Data() can be longer than the list.
std::vector<double> Values(const TChartValueList& list) {
  return std::vector<double>(list.Data(), list.Data() + list.Count());
}

// Appends each value at the end and ignores the list's order, so a list meant to be ordered needs
// values that are already sorted.
void Fill(TChartValueList& list, const std::vector<double>& values) {
  list.ClearValues();
  for (double v : values) list.InsertValueAt(list.Count(), v);
}

// Runs f, expects the assertion failure with message, and returns.
template <class F>
void ExpectAssertion(F&& f, const std::string& message) {
  // Only EAssertionFailed is caught here. Any other exception leaves the helper and makes the
  // calling test fail. The expected text is given without the suffix, which is added in the
  // comparison.
  try {
    f();
    ADD_FAILURE() << "no assertion failure, expected: " << message;
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(std::string(e.what()), message + " (DezEngine)");
  }
}

TEST(ValueList, InsertOrderedPlacesAfterEqualValues) {
  struct Case {
    TChartListOrder order;
    std::vector<double> start;
    double value;
    int index;
  };
  // A tie goes behind its equals: 2 into {1, 2, 2, 3} lands at index 3, after both twos.
  // Descending lists follow the same rule, so 3 into {5, 3, 3, 1} also gives 3. With loNone the
  // value is simply appended, even where 4 would fit between 5 and 3.
  const Case cases[] = {
      {loAscending, {1, 2, 2, 3}, 2, 3},  {loAscending, {1, 2, 2, 3}, 0, 0},
      {loAscending, {1, 2, 2, 3}, 3, 4},  {loAscending, {1, 2, 2, 3}, 5, 4},
      {loAscending, {}, 7, 0},            {loDescending, {5, 3, 3, 1}, 3, 3},
      {loDescending, {5, 3, 3, 1}, 4, 1}, {loDescending, {5, 3, 3, 1}, 1, 4},
      {loDescending, {5, 3, 3, 1}, 0, 4}, {loDescending, {5, 3, 3, 1}, 9, 0},
      {loNone, {5, 3, 3, 1}, 4, 4},
  };
  for (const Case& c : cases) {
    TChartValueList list(nullptr, "X");
    list.SetOrder(c.order);
    Fill(list, c.start);
    EXPECT_EQ(list.InsertOrdered(c.value), c.index) << c.value;
    // The inserted value also stays behind in TempValue.
    EXPECT_EQ(list.TempValue, c.value);
    EXPECT_EQ(list.Count(), static_cast<int>(c.start.size()) + 1);
    EXPECT_EQ(list.Value(c.index), c.value);
  }
}

TEST(ValueList, StatisticsFollowEveryChangeAndAreComputedOnceAfterIt) {
  TChartValueList list(nullptr, "Y");
  // A new list counts as modified because nothing has been computed yet. The first statistic read
  // clears the mark, and an empty list gives 0 for all of them.
  EXPECT_TRUE(list.Modified());
  EXPECT_EQ(list.MinValue(), 0);
  EXPECT_EQ(list.MaxValue(), 0);
  EXPECT_EQ(list.Total(), 0);
  EXPECT_EQ(list.TotalAbs(), 0);
  EXPECT_FALSE(list.Modified());

  struct Step {
    const char* what;
    std::function<void(TChartValueList&)> change;
    double min, max, total, totalAbs;
  };
  // The steps share one list, so their order matters. After "insert 10 first" it holds 10, -2, 5,
  // -7, with total 6 and absolute total 24. Deleting the 10 leaves -2, 5, -7, so the maximum has
  // to fall back to 5, which a maximum that only ever grows would miss.
  const Step steps[] = {
      {"insert -2", [](TChartValueList& l) { l.InsertValueAt(0, -2); }, -2, -2, -2, 2},
      {"append 5", [](TChartValueList& l) { l.InsertValueAt(1, 5); }, -2, 5, 3, 7},
      {"append -7", [](TChartValueList& l) { l.InsertValueAt(2, -7); }, -7, 5, -4, 14},
      {"insert 10 first", [](TChartValueList& l) { l.InsertValueAt(0, 10); }, -7, 10, 6, 24},
      {"delete the 10", [](TChartValueList& l) { l.DeleteValueAt(0); }, -7, 5, -4, 14},
      {"set -2 to 20", [](TChartValueList& l) { l.SetValue(0, 20); }, -7, 20, 18, 32},
      {"delete range 1..2", [](TChartValueList& l) { l.DeleteRange(1, 2); }, 20, 20, 20, 20},
      {"clear", [](TChartValueList& l) { l.ClearValues(); }, 0, 0, 0, 0},
  };
  for (const Step& s : steps) {
    s.change(list);
    EXPECT_TRUE(list.Modified()) << s.what;
    // This first read after a change computes the statistics and clears Modified. The reads below
    // then find them ready, so MinValue has to come first for the next check to mean anything.
    EXPECT_EQ(list.MinValue(), s.min) << s.what;
    EXPECT_FALSE(list.Modified()) << s.what;
    EXPECT_EQ(list.MaxValue(), s.max) << s.what;
    EXPECT_EQ(list.Total(), s.total) << s.what;
    EXPECT_EQ(list.TotalAbs(), s.totalAbs) << s.what;
    EXPECT_EQ(list.Range(), s.max - s.min) << s.what;
  }
}

TEST(ValueList, DeleteRange) {
  TChartValueList list(nullptr, "Y");
  Fill(list, {0, 1, 2, 3, 4});
  // The second argument is a quantity, not a last index: 2, 3 removes the indices 2 to 4, up to
  // the end of the list.
  list.DeleteRange(2, 3);
  EXPECT_EQ(Values(list), (std::vector<double>{0, 1}));
  Fill(list, {0, 1, 2, 3, 4});
  // Here values remain behind the gap, and 3 and 4 move down to the indices 1 and 2.
  list.DeleteRange(1, 2);
  EXPECT_EQ(Values(list), (std::vector<double>{0, 3, 4}));
}

TEST(ValueList, BadRangesAreRefusedAndChangeNothing) {
  struct Case {
    int start, quantity;
  };
  // With five values, start 3 and quantity 3 would end at 6. The INT_MAX rows catch a check that
  // adds start and quantity as int, where the sum overflows and may look small enough.
  const Case cases[] = {
      {3, 3}, {5, 1}, {-1, 2}, {0, 6}, {INT_MAX, 2}, {2, INT_MAX}, {INT_MAX, INT_MAX}, {1, -1}, {INT_MIN, 3},
  };
  for (const Case& c : cases) {
    TChartValueList list(nullptr, "Y");
    Fill(list, {0, 1, 2, 3, 4});
    (void)list.Total();
    ExpectAssertion([&] { list.DeleteRange(c.start, c.quantity); },
                    "Quantity of data to delete must be less than Count.");
    EXPECT_EQ(Values(list), (std::vector<double>{0, 1, 2, 3, 4})) << c.start << " " << c.quantity;
    // Total() cleared the mark before the call, so it would be set again here if the refused
    // deletion had touched the list.
    EXPECT_FALSE(list.Modified());
  }
}

TEST(ValueList, CapacityGrowsInSteps) {
  TChartValueList list(nullptr, "Y");
  EXPECT_EQ(list.Capacity(), 0);
  for (int i = 0; i < 1000; ++i) list.InsertValueAt(i, i);
  // Room is made in steps of 1000, so 1000 values fill the first step exactly and the next
  // insertion takes a second one.
  EXPECT_EQ(list.Capacity(), 1000);
  // Inserting at the front has to grow the array and move all 1000 values up by one: the old first
  // value 0 is then at index 1 and 999 is still last.
  list.InsertValueAt(0, -1);
  EXPECT_EQ(list.Capacity(), 2000);
  EXPECT_EQ(list.Count(), 1001);
  EXPECT_EQ(list.First(), -1);
  EXPECT_EQ(list.Value(1), 0);
  EXPECT_EQ(list.Last(), 999);
  // The quantity may equal Count when the deletion starts at 0.
  list.DeleteRange(0, 1001);
  EXPECT_EQ(list.Capacity(), 2000);  // deleting never shrinks
  // Unlike a deletion, clearing gives the array back as well.
  list.ClearValues();
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(ValueList, CountAccessorRefusals) {
  TChartValueList list(nullptr, "Y");
  Fill(list, {1, 2, 3});
  ExpectAssertion([&] { list.SetCount(-1); }, "ValueList Count must be greater than zero.");
  // The upper limit is the array's length, not the present count of 3. The three values already
  // reserved a whole step of 1000, so 1001 is the first count refused.
  ExpectAssertion([&] { list.SetCount(1001); }, "ValueList Count (1001) greater than array length (1000).");
  EXPECT_EQ(Values(list), (std::vector<double>{1, 2, 3}));
  // Lowering the count drops values from the end and leaves the first ones in place.
  list.SetCount(1);
  EXPECT_EQ(Values(list), (std::vector<double>{1}));
}

TEST(ValueList, Locate) {
  TChartValueList list(nullptr, "Y");
  Fill(list, {4, 7, 7, 1});
  // The first match wins, and -1 means that the value was not found.
  EXPECT_EQ(list.Locate(7), 1);
  EXPECT_EQ(list.Locate(5), -1);
  // The search starts at index 2 and so passes over the 7 at index 1. In the next line the only 4
  // lies before the start and is not found.
  EXPECT_EQ(list.Locate(7, 2, 3), 2);
  EXPECT_EQ(list.Locate(4, 1, 3), -1);
  EXPECT_EQ(list.Locate(1, -5, 100), 3);  // the range is cut to the list
}

TEST(ValueList, AssignCopiesSettingsNotValues) {
  TChartValueList a(nullptr, "A");
  TChartValueList b(nullptr, "B");
  Fill(a, {1, 2});
  Fill(b, {9});
  b.SetOrder(loDescending);
  b.SetDateTime(true);
  b.SetValueSource("Sales");
  // Order, date flag and value source come over from b, while a keeps its own name and its two
  // values.
  a.Assign(b);
  EXPECT_EQ(a.Order(), loDescending);
  EXPECT_TRUE(a.DateTime());
  EXPECT_EQ(a.ValueSource(), "Sales");
  EXPECT_EQ(a.Name(), "A");
  EXPECT_EQ(Values(a), (std::vector<double>{1, 2}));
}

TEST(ValueList, DefaultDateTimeIsNotStored) {
  TChartValueList list(nullptr, "X");
  list.SetDateTime(true);
  EXPECT_TRUE(list.IsDateTimeStored());
  // The date flag needs storing only while it differs from its default. Raising the default to
  // true ends that and leaves DateTime() as it was.
  list.SetDefaultDateTime(true);
  EXPECT_TRUE(list.DateTime());
  EXPECT_FALSE(list.IsDateTimeStored());
}

TEST(ValueList, SequenceRotationAndComparison) {
  TChartValueList list(nullptr, "X");
  Fill(list, {5, 3, 8});
  EXPECT_EQ(list.CompareValues(0, 1), 1);
  EXPECT_EQ(list.CompareValues(1, 2), -1);
  EXPECT_EQ(list.CompareValues(0, 0), 0);
  list.SetOrder(loDescending);
  // The sign follows the list's order: 5 against 3 gives 1 when ascending and -1 when descending,
  // so a positive result means that the pair is out of order.
  EXPECT_EQ(list.CompareValues(0, 1), -1);
  (void)list.Total();
  // The first value moves to the end. Minimum, maximum and totals don't depend on the order of the
  // values, so the cached statistics stay valid and Modified stays false.
  list.RotateLeft();
  EXPECT_EQ(Values(list), (std::vector<double>{3, 8, 5}));
  EXPECT_FALSE(list.Modified());
  // Each value is replaced by its index, which does change the statistics.
  list.FillSequence();
  EXPECT_EQ(Values(list), (std::vector<double>{0, 1, 2}));
  EXPECT_TRUE(list.Modified());
}

TEST(ValueList, SortStaysInRangeForAnyData) {
  // The fixed seed gives the same data on each run, so a failure can be repeated.
  RandomGenerator random(7);
  for (TChartListOrder order : {loAscending, loDescending}) {
    for (int shape = 0; shape < 4; ++shape) {
      TChartValueList list(nullptr, "X");
      list.SetOrder(order);
      const int n = 5000;
      for (int i = 0; i < n; ++i) {
        double v = 0;
        switch (shape) {
          case 0: v = random.Next(50); break;                           // many ties
          case 1: v = i < n / 2 ? i : n - i; break;                // rising then falling
          // Every second value is NaN, for which each comparison is false. A sort that relies on
          // some value to stop its scan could run past the ends of the array.
          case 2: v = i % 2 ? std::numeric_limits<double>::quiet_NaN() : random.Next(100); break;
          default: v = 1; break;                                   // all equal
        }
        list.InsertValueAt(i, v);
      }
      list.Sort();
      ASSERT_EQ(list.Count(), n);
      if (shape == 2) continue;  // NaN has no order; staying in range is enough
      // CompareValues takes the order into account, so the same check serves ascending and
      // descending lists. Equal neighbours give 0 and pass.
      for (int i = 1; i < n; ++i) ASSERT_LE(list.CompareValues(i - 1, i), 0) << shape << " at " << i;
    }
  }
  TChartValueList none(nullptr, "Y");
  Fill(none, {3, 1, 2});
  // No order was set on this list, and Sort then leaves the values where they are.
  none.Sort();
  EXPECT_EQ(Values(none), (std::vector<double>{3, 1, 2}));
}

}  // namespace
}  // namespace plotvane
