/*
 * Keeps a panel's listeners as unowned pointers in the order they were added; Add lets in neither
 * null nor duplicates.
 */
#include "engine/panel/panel_events.h"

#include <algorithm>

namespace plotvane {

IPanelListener* TDezEventListeners::Get(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(Index)];
}

int TDezEventListeners::IndexOf(const IPanelListener* Listener) const {
  auto it = std::find(items_.begin(), items_.end(), Listener);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TDezEventListeners::Add(IPanelListener* Listener) {
  if (!Listener) return -1;
  const int existing = IndexOf(Listener);
  if (existing >= 0) return existing;
  items_.push_back(Listener);
  return Count() - 1;
}

void TDezEventListeners::Remove(const IPanelListener* Listener) {
  auto it = std::find(items_.begin(), items_.end(), Listener);
  // Later listeners move down one index, so a loop by index that removes its current listener
  // would skip the next.
  if (it != items_.end()) items_.erase(it);
}

}  // namespace plotvane
