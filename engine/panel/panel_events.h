#pragma once
// Events a chart panel broadcasts to its listeners (mouse, 3D view change)
// and the listener list.

#include <vector>

#include "platform/base/object.h"
#include "platform/controls/controls.h"

namespace plotvane {

class TCustomDezPanel;

class TDezEvent : public TObject {
 public:
  // The panel that broadcast the event; set by the broadcast.
  TCustomDezPanel* Sender = nullptr;
};

enum TDezMouseEventKind : int { meDown, meUp, meMove };

class TDezMouseEvent : public TDezEvent {
 public:
  TDezMouseEventKind Event = meMove;
  TMouseButton Button = mbLeft;
  TShiftState Shift;
  int X = 0;
  int Y = 0;
};

class TDezView3DEvent : public TDezEvent {};

class IPanelListener {
 public:
  virtual void HandleEvent(TDezEvent& Event) = 0;

 protected:
  ~IPanelListener() = default;
};

// The listeners of one panel, in the order they were added. The list does
// not own them: a listener removes itself before it goes away.
class TDezEventListeners {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Null outside 0..Count-1.
  IPanelListener* Get(int Index) const;
  int IndexOf(const IPanelListener* Listener) const;
  // Adds a listener not yet in the list; returns its index.
  int Add(IPanelListener* Listener);
  void Remove(const IPanelListener* Listener);
  void Clear() { items_.clear(); }
  const std::vector<IPanelListener*>& Items() const { return items_; }

 private:
  std::vector<IPanelListener*> items_;
};

}  // namespace plotvane
