#pragma once
// Root classes of the object model: every event names its sender as a
// TObject; persistent parts copy each other through Assign.

#include <functional>

#include "platform/base/exception.h"

namespace plotvane {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
 public:
  // Copies Source's published state into this object. The base refuses,
  // as the class library does for classes that cannot assign each other.
  virtual void Assign(const TPersistent& Source) {
    (void)Source;
    throw EConvertError("Cannot assign");
  }
};

}  // namespace plotvane
