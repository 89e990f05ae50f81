#pragma once
// Reference counting shared by the objects behind interfaces: the count
// starts at one (the creator's reference), is atomic because references are
// released from any thread, and the object frees itself at zero.

#include <atomic>
#include <initializer_list>

#include "platform/com/unknown.h"

namespace plotvane::platform::com {

template <class... Interfaces>
class RefCounted : public Interfaces... {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }

 protected:
  RefCounted() = default;
  // Virtual so that Release frees the whole object; the interfaces' own
  // slots come first, so their layout is unchanged.
  virtual ~RefCounted() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// QueryInterface for an object seen through `self`: answers `self` (with a
// reference added) when riid is one of iids, E_NOINTERFACE otherwise.
template <class Interface>
HRESULT QueryInterfaceAmong(Interface* self, REFIID riid, void** ppv, std::initializer_list<IID> iids) {
  if (!ppv) return E_POINTER;
  for (const IID& iid : iids) {
    if (riid == iid) {
      *ppv = self;
      self->AddRef();
      return S_OK;
    }
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

}  // namespace plotvane::platform::com
