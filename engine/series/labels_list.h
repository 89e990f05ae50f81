#pragma once
// TLabelsList: the point labels of a series, one slot per point. It stays
// empty until some point gets a label; from then on it is as long as the
// point list.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/object.h"

namespace plotvane {

class TLabelsList : public TPersistent {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // The label, or an empty text past the end.
  std::string GetLabel(int Index) const;
  // Replaces the label of an existing slot; nothing past the end.
  void SetLabel(int Index, const std::string& Text);
  // A non-empty text is stored at Index, empty slots filling the list up to
  // Index first; an empty text inserts an empty slot only when the list
  // already has entries. A negative index counts as 0.
  void InsertLabel(int Index, const std::string& Text);
  // Removes slot Index; nothing past the end.
  void DeleteLabel(int Index);
  // Removes the slots Start..Start+Quantity-1 that exist.
  void DeleteLabels(int Start, int Quantity);
  void Exchange(int Index1, int Index2);
  // Pads with empty slots, or cuts, to Count slots.
  void Resize(int Count) { items_.resize(static_cast<std::size_t>(std::max(Count, 0))); }
  void Clear() { std::vector<std::string>().swap(items_); }
  // Label by label from another labels list.
  void Assign(const TPersistent& Source) override;

 private:
  std::vector<std::string> items_;
};

}  // namespace plotvane
