/*
 * Checks SortByIndex, which sees its data only through a compare and a swap that take positions,
 * for order, placement of ties, range and cost. A plain recursive quicksort provides the expected
 * result, and Data lends its arrays to the sort through the two callbacks. Its tags start as 0, 1,
 * 2 and so on and move with the values, which reveals where equal values ended up. Further tests
 * use hostile or random comparisons and bound the number of compares.
 */
#include "engine/panel/index_sort.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/random.h"

namespace plotvane {
namespace {

// A literal recursive transcription of the quicksort the engine describes,
// without guards: the reference for where ties end up.
void ReferenceSort(int first, int last, std::vector<double>& v, std::vector<int>& tag) {
  int i = first;
  int j = last;
  // The sum is formed in unsigned, so two large indices cannot overflow int. For 4 and 9 the pivot
  // position is 6.
  int m = static_cast<int>((static_cast<unsigned>(first) + static_cast<unsigned>(last)) / 2);
  if (j <= i) return;
  auto cmp = [&](int a, int b) { return v[static_cast<std::size_t>(a)] < v[static_cast<std::size_t>(b)] ? -1 : v[static_cast<std::size_t>(a)] > v[static_cast<std::size_t>(b)] ? 1 : 0; };
  // Traced for {3, 1, 2}: the pivot is 1 at position 1, j stops there, and the swap gives {1, 3,
  // 2} with i = 1 and j = 0. Only the right part, positions 1 to 2, is sorted again and gives {1,
  // 2, 3}.
  do {
    while (cmp(i, m) < 0) ++i;
    while (cmp(m, j) < 0) --j;
    // Values equal to the pivot stop both scans and are swapped as well, so ties change places in
    // a fixed way that the tags record.
    if (i < j) {
      std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
      std::swap(tag[static_cast<std::size_t>(i)], tag[static_cast<std::size_t>(j)]);
      // The pivot is known by position, not by value. When its element is swapped, m has to follow
      // it, or the next scans would compare against another element.
      if (m == i) m = j;
      else if (m == j) m = i;
    }
    if (i <= j) {
      ++i;
      --j;
    }
  } while (j > i);
  if (j > first) ReferenceSort(first, j, v, tag);
  if (i < last) ReferenceSort(i, last, v, tag);
}

struct Data {
  std::vector<double> values;
  std::vector<int> tags;  // a parallel array that must move along
  long compares = 0;

  // The tags take their size from the values member after the move, which relies on values being
  // declared before tags.
  explicit Data(std::vector<double> v) : values(std::move(v)), tags(values.size()) {
    std::iota(tags.begin(), tags.end(), 0);
  }
  // Both bounds are inclusive.
  void Sort(int first, int last) {
    SortByIndex(
        first, last,
        [this](int a, int b) {
          ++compares;
          const double x = values[static_cast<std::size_t>(a)];
          const double y = values[static_cast<std::size_t>(b)];
          return x < y ? -1 : x > y ? 1 : 0;
        },
        [this](int a, int b) {
          std::swap(values[static_cast<std::size_t>(a)], values[static_cast<std::size_t>(b)]);
          std::swap(tags[static_cast<std::size_t>(a)], tags[static_cast<std::size_t>(b)]);
        });
  }
};

// An unknown kind yields all zeros. "organ" rises and falls again: for n = 6 it gives 0, 1, 2, 3,
// 2, 1.
std::vector<double> Shape(const char* kind, int n, RandomGenerator& r) {
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    double x = 0;
    if (std::string_view(kind) == "random") x = r.Next(1000000);
    else if (std::string_view(kind) == "few") x = r.Next(4);
    else if (std::string_view(kind) == "sorted") x = i;
    else if (std::string_view(kind) == "reversed") x = n - i;
    else if (std::string_view(kind) == "equal") x = 7;
    else if (std::string_view(kind) == "organ") x = i < n / 2 ? i : n - i;
    else if (std::string_view(kind) == "sawtooth") x = i % 17;
    v[static_cast<std::size_t>(i)] = x;
  }
  return v;
}

TEST(IndexSort, MatchesTheReferenceExactlyIncludingTies) {
  // A fixed seed makes a failing case repeatable.
  RandomGenerator r(2024);
  for (const char* kind : {"random", "few", "sorted", "reversed", "equal", "organ", "sawtooth"}) {
    for (int n : {0, 1, 2, 3, 5, 16, 100, 1000, 5000}) {
      // A long organ pipe drives the middle pivot to the depth limit, where
      // the heap sort may order ties differently: only sortedness counts.
      const bool exact = std::string_view(kind) != "organ" || n <= 100;
      Data d(Shape(kind, n, r));
      std::vector<double> ref = d.values;
      std::vector<int> refTags = d.tags;
      if (n > 0 && exact) ReferenceSort(0, n - 1, ref, refTags);
      else std::sort(ref.begin(), ref.end());
      // For n = 0 the range is 0 to -1, which must be taken as empty.
      d.Sort(0, n - 1);
      ASSERT_EQ(d.values, ref) << kind << " " << n;
      if (exact) {
        ASSERT_EQ(d.tags, refTags) << kind << " " << n;
      }
      // The sorted tags must be exactly 0 to n - 1, which proves that no element was lost or
      // doubled, also where the tie order is not compared.
      std::vector<int> tags = d.tags;
      std::sort(tags.begin(), tags.end());
      for (int i = 0; i < n; ++i) ASSERT_EQ(tags[static_cast<std::size_t>(i)], i);
    }
  }
}

TEST(IndexSort, SortsOnlyTheGivenRange) {
  Data d({9, 8, 7, 6, 5, 4, 3});
  // Positions 2 to 5 hold 7, 6, 5, 4 and are sorted; the 8 before and the 3 after them stay.
  d.Sort(2, 5);
  EXPECT_EQ(d.values, (std::vector<double>{9, 8, 4, 5, 6, 7, 3}));
  d.Sort(3, 3);
  // A reversed range is a no-op, like the single element before it.
  d.Sort(5, 2);
  EXPECT_EQ(d.values, (std::vector<double>{9, 8, 4, 5, 6, 7, 3}));
}

// McIlroy's adversary: values are decided lazily, always so that the
// pivot turns out as bad as possible. It drives plain quicksort quadratic.
TEST(IndexSort, AdversarialInputStaysNearNLogN) {
  const int n = 20000;
  // Marks a value as undecided. It is larger than the decided ones, which count up from 0 to at
  // most n - 1.
  const int gas = n;
  std::vector<int> value(n, gas);  // by element
  std::vector<int> at(n);          // element at each position
  std::iota(at.begin(), at.end(), 0);
  int solid = 0;
  int candidate = 0;
  long compares = 0;
  auto cmp = [&](int pa, int pb) {
    ++compares;
    const int x = at[static_cast<std::size_t>(pa)];
    const int y = at[static_cast<std::size_t>(pb)];
    auto& vx = value[static_cast<std::size_t>(x)];
    auto& vy = value[static_cast<std::size_t>(y)];
    // Two undecided elements meet, so one must be fixed. The candidate, probably the current
    // pivot, gets the smallest value still free, which leaves nearly everything else above it.
    if (vx == gas && vy == gas) {
      if (x == candidate) vx = solid++;
      else vy = solid++;
    }
    // An undecided element that was just compared with a decided one is remembered as the likely
    // pivot.
    if (vx == gas) candidate = x;
    else if (vy == gas) candidate = y;
    return vx < vy ? -1 : vx > vy ? 1 : 0;
  };
  auto swp = [&](int pa, int pb) { std::swap(at[static_cast<std::size_t>(pa)], at[static_cast<std::size_t>(pb)]); };
  SortByIndex(0, n - 1, cmp, swp);
  for (int i = 1; i < n; ++i) {
    ASSERT_LE(value[static_cast<std::size_t>(at[static_cast<std::size_t>(i - 1)])], value[static_cast<std::size_t>(at[static_cast<std::size_t>(i)])]);
  }
  // log2(20000) is cut to 14, so the limit is 60 * 20000 * 14 = 16.8 million, against about 200
  // million for n * n / 2.
  EXPECT_LT(compares, 60L * n * static_cast<long>(std::log2(n))) << "quadratic behaviour";
}

TEST(IndexSort, InconsistentCompareStaysInRangeAndEnds) {
  RandomGenerator r(3);
  std::vector<int> data(500);
  for (int round = 0; round < 50; ++round) {
    SortByIndex(
        10, 409,
        [&](int a, int b) {
          EXPECT_TRUE(a >= 10 && a <= 409 && b >= 10 && b <= 409);
          // The answer ignores the positions and may contradict an earlier one, so scans cannot
          // rely on the pivot to stop them at the ends of the range.
          return r.Next(3) - 1;
        },
        [&](int a, int b) {
          EXPECT_TRUE(a >= 10 && a <= 409 && b >= 10 && b <= 409);
          std::swap(data[static_cast<std::size_t>(a)], data[static_cast<std::size_t>(b)]);
        });
  }
  // NaN keys compare as equal to everything: no crash, no hang.
  Data d({3, std::nan(""), 1, std::nan(""), 2});
  d.Sort(0, 4);
  // With NaN among the keys no order is defined, so only the survival of the data is checked.
  EXPECT_EQ(d.values.size(), 5u);
}

TEST(IndexSort, LargeSortedAndReversedInputsAreFast) {
  for (bool reversed : {false, true}) {
    std::vector<double> v(200000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = reversed ? static_cast<double>(v.size() - i) : static_cast<double>(i);
    Data d(std::move(v));
    d.Sort(0, static_cast<int>(d.values.size()) - 1);
    EXPECT_TRUE(std::is_sorted(d.values.begin(), d.values.end()));
    // The limit of 8 million is a little over twice n * log2(n), about 3.5 million here; quadratic
    // work would need billions.
    EXPECT_LT(d.compares, 40L * 200000);
  }
}

}  // namespace
}  // namespace plotvane
