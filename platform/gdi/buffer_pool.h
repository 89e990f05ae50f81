#pragma once
// Large working buffers (a picture's pixels, an encoder's file bytes) kept
// from one picture to the next instead of going back to the system: memory
// the allocator hands back to the system after every picture is faulted in
// again, page by page, by the next one, and page faults serialise the
// threads in the kernel. The host process's allocator settings stay
// untouched; the pool is ours.
//
// One pool for the process, guarded by a lock, so that reuse follows the
// pictures across objects and threads (a page makes one object per request).
// It is bounded: at most PooledBufferLimit bytes in at most
// PooledBufferCount buffers are kept; beyond that the buffers given back
// longest ago are freed. Buffers below PooledBufferMinimum bytes are plain
// allocations: the allocator keeps small blocks well by itself.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace plotvane::platform::gdi {

inline constexpr std::size_t PooledBufferMinimum = 64 * 1024;
inline constexpr std::size_t PooledBufferLimit = 128u * 1024 * 1024;
inline constexpr std::size_t PooledBufferCount = 64;

// At least bytes of storage, aligned for any pixel or scalar, content
// unspecified. A kept buffer of at least bytes and at most twice as many is
// reused. Throws std::bad_alloc.
void* TakeBuffer(std::size_t bytes);
// Gives back what TakeBuffer answered (bytes as asked then). Null is ignored.
void GiveBuffer(void* buffer, std::size_t bytes) noexcept;

// What the pool holds now: buffers and bytes kept, for tests and benchmarks.
struct BufferPoolState {
  std::size_t Buffers = 0;
  std::size_t Bytes = 0;
};
BufferPoolState PooledBuffers();
// Frees every kept buffer.
void ReleasePooledBuffers() noexcept;

// A standard allocator over the pool whose new elements are left as they
// are (no value-initialising pass): every element of such storage is
// written by whoever makes it, once. Small requests go to operator new.
template <class T>
struct TPooledAllocator {
  static_assert(std::is_trivially_destructible_v<T>);
  using value_type = T;
  template <class U>
  struct rebind {
    using other = TPooledAllocator<U>;
  };
  TPooledAllocator() = default;
  template <class U>
  TPooledAllocator(const TPooledAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= PooledBufferMinimum) return static_cast<T*>(TakeBuffer(bytes));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= PooledBufferMinimum) {
      GiveBuffer(p, bytes);
    } else {
      std::allocator<T>().deallocate(p, n);
    }
  }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const TPooledAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace plotvane::platform::gdi
