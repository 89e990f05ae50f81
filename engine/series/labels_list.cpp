/*
 * Edits a vector of label texts by position. Reads and changes outside the list do nothing, while
 * an insertion past the end lengthens it.
 */
#include "engine/series/labels_list.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace plotvane {

std::string TLabelsList::GetLabel(int Index) const {
  if (Index < 0 || Index >= Count()) return {};
  return items_[static_cast<std::size_t>(Index)];
}

void TLabelsList::SetLabel(int Index, const std::string& Text) {
  if (Index < 0 || Index >= Count()) return;
  items_[static_cast<std::size_t>(Index)] = Text;
}

void TLabelsList::InsertLabel(int Index, const std::string& Text) {
  const int index = std::max(Index, 0);
  if (Text.empty() && items_.empty()) return;
  // Padding makes begin() + index a valid position: inserting at 5 into two slots first grows the
  // list to 5, then to 6.
  if (index > Count()) items_.resize(static_cast<std::size_t>(index));
  items_.insert(items_.begin() + index, Text);
}

void TLabelsList::DeleteLabel(int Index) {
  if (Index < 0 || Index >= Count()) return;
  items_.erase(items_.begin() + Index);
}

void TLabelsList::DeleteLabels(int Start, int Quantity) {
  if (Start < 0 || Start >= Count() || Quantity <= 0) return;
  // The sum is taken in 64 bits because Start + Quantity can exceed int. With 5 slots, Start 2 and
  // a huge Quantity, end becomes 5 and slots 2 to 4 go.
  const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(Start) + Quantity, Count());
  items_.erase(items_.begin() + Start, items_.begin() + static_cast<std::ptrdiff_t>(end));
}

void TLabelsList::Exchange(int Index1, int Index2) {
  if (Index1 < 0 || Index2 < 0 || Index1 >= Count() || Index2 >= Count()) return;
  std::swap(items_[static_cast<std::size_t>(Index1)], items_[static_cast<std::size_t>(Index2)]);
}

void TLabelsList::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TLabelsList*>(&Source);
  // A source of another class is left to the base to handle.
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  if (other != this) items_ = other->items_;
}

}  // namespace plotvane
