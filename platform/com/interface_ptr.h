#pragma once
// Owning reference to a COM object: AddRef on copy, Release on destruction.

#include <cstddef>
#include <utility>

#include "platform/com/unknown.h"

namespace plotvane::platform::com {

template <class T>
class InterfacePtr {
 public:
  InterfacePtr() = default;
  InterfacePtr(std::nullptr_t) {}
  // Takes a new reference to p.
  explicit InterfacePtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  InterfacePtr(const InterfacePtr& other) : InterfacePtr(other.p_) {}
  InterfacePtr(InterfacePtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U>
  InterfacePtr(InterfacePtr<U> other) : p_(other.Detach()) {}
  ~InterfacePtr() { Reset(); }

  InterfacePtr& operator=(InterfacePtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  // Adopts a reference that the caller already owns.
  static InterfacePtr Attach(T* p) {
    InterfacePtr result;
    result.p_ = p;
    return result;
  }
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // For out-parameters: releases what is held and hands out the slot.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  // Asks for interface U by its kIID.
  template <class U>
  HRESULT As(InterfacePtr<U>* out) const {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(U::kIID, out->PutVoid());
  }

 private:
  T* p_ = nullptr;
};

}  // namespace plotvane::platform::com
