#pragma once
// Sorting by position with callbacks: the data stays with the caller, who
// compares two positions and swaps two positions. Used for value lists
// (several parallel arrays move together) and pie slices.
//
// The sort is a quicksort whose pivot is the element that starts in the
// middle, followed through the swaps, so ties end up as this quicksort puts
// them. Two guards keep outside data harmless: partition scans never leave
// First..Last even with an inconsistent Compare, and once the recursion is
// deeper than 64 + 4 × log2 of the length (only data shaped against the
// middle pivot gets there, such as long rising-then-falling runs) the rest
// of that range is heap-sorted, so time stays O(n log n) and the stack
// shallow; equal elements of such a range may then end in another order.

#include <bit>
#include <cstdint>

namespace plotvane {

namespace index_sort_detail {

template <class Compare, class Swap>
void HeapSort(int first, int last, Compare& compare, Swap& swap) {
  const std::int64_t n = static_cast<std::int64_t>(last) - first + 1;
  auto at = [first](std::int64_t k) { return static_cast<int>(first + k); };
  auto siftDown = [&](std::int64_t root, std::int64_t end) {
    while (true) {
      std::int64_t child = 2 * root + 1;
      if (child >= end) return;
      if (child + 1 < end && compare(at(child), at(child + 1)) < 0) ++child;
      if (!(compare(at(root), at(child)) < 0)) return;
      swap(at(root), at(child));
      root = child;
    }
  };
  for (std::int64_t start = n / 2 - 1; start >= 0; --start) siftDown(start, n);
  for (std::int64_t end = n - 1; end > 0; --end) {
    swap(at(0), at(end));
    siftDown(0, end);
  }
}

template <class Compare, class Swap>
void QuickSort(int first, int last, Compare& compare, Swap& swap, int budget) {
  while (last > first) {
    if (budget-- <= 0) {
      HeapSort(first, last, compare, swap);
      return;
    }
    int i = first;
    int j = last;
    int m = static_cast<int>((static_cast<std::int64_t>(first) + last) / 2);
    do {
      while (i < last && compare(i, m) < 0) ++i;
      while (j > first && compare(m, j) < 0) --j;
      if (i < j) {
        swap(i, j);
        if (m == i) m = j;
        else if (m == j) m = i;
      }
      if (i <= j) {
        ++i;
        --j;
      }
    } while (j > i);
    if (j > first) QuickSort(first, j, compare, swap, budget);
    first = i;  // then i .. last, as a loop
  }
}

}  // namespace index_sort_detail

// Sorts positions first..last ascending: compare(a, b) < 0 when the element
// at a belongs before the one at b; swap(a, b) exchanges them. Nothing
// happens when last <= first.
template <class Compare, class Swap>
void SortByIndex(int first, int last, Compare&& compare, Swap&& swap) {
  if (last <= first) return;
  const auto length = static_cast<std::uint64_t>(static_cast<std::int64_t>(last) - first + 1);
  // Generous: ordinary data never reaches it, and even at the limit the
  // quicksort part costs only about budget × length comparisons.
  const int budget = 4 * static_cast<int>(std::bit_width(length)) + 64;
  index_sort_detail::QuickSort(first, last, compare, swap, budget);
}

}  // namespace plotvane
