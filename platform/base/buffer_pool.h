#pragma once
/*
 * Large working buffers (a picture's pixels, the coverage of its thin
 * lines, its encoder's work memory and file bytes) kept from one picture to
 * the next instead of going back to the system: memory the allocator hands
 * back to the system after every picture is faulted in again, page by page,
 * by the next one, and page faults serialise the threads in the kernel. The
 * host process's allocator settings stay untouched; the pool is ours.
 *
 * One pool for the process, guarded by a lock, so that what is kept follows
 * the pictures being drawn, not the threads that exist: a picture takes its
 * buffers and gives them back when it ends, and an idle thread holds none.
 * It is bounded: at most PooledBufferLimit bytes in at most
 * PooledBufferCount buffers are kept, beyond that the buffers given back
 * longest ago are freed; a buffer above PooledBufferLargest (far larger than
 * the usual pictures) is freed when given back. Buffers below
 * PooledBufferMinimum bytes are plain allocations: the allocator keeps
 * small blocks well by itself.
 *
 * Under the address sanitizer nothing is kept (PV_BUFFER_POOL_KEEPS is 0),
 * so that a buffer used after it was given back, or beyond its end, is
 * found instead of being served to the next picture; code that carves
 * pieces out of a pooled buffer gives each piece its own allocation there.
 *
 * Usable from C (the JPEG encoder's memory manager) and C++.
 */

#include <stddef.h>

#if defined(__SANITIZE_ADDRESS__)
#define PV_BUFFER_POOL_KEEPS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PV_BUFFER_POOL_KEEPS 0
#endif
#endif
#ifndef PV_BUFFER_POOL_KEEPS
#define PV_BUFFER_POOL_KEEPS 1
#endif

/* A buffer above this many bytes is freed when given back. */
#define PV_BUFFER_POOL_LARGEST ((size_t)16 * 1024 * 1024)

#ifdef __cplusplus
extern "C" {
#endif

/* At least bytes of storage, aligned to 64 bytes, content unspecified;
 * null when there is no memory for it. */
void* pv_take_buffer(size_t bytes);
/* Gives back what pv_take_buffer answered. Null is ignored. */
void pv_give_buffer(void* buffer);

#ifdef __cplusplus
}

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace plotvane {

inline constexpr std::size_t PooledBufferMinimum = 64 * 1024;
inline constexpr std::size_t PooledBufferLimit = 128u * 1024 * 1024;
inline constexpr std::size_t PooledBufferLargest = PV_BUFFER_POOL_LARGEST;
inline constexpr std::size_t PooledBufferCount = 256;

// At least bytes of storage, aligned to 64 bytes, content unspecified. A
// kept buffer of at least bytes and at most twice as many is reused.
// Throws std::bad_alloc.
void* TakeBuffer(std::size_t bytes);
// Gives back what TakeBuffer answered. Null is ignored.
void GiveBuffer(void* buffer) noexcept;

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
  static_assert(alignof(T) <= 64);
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
    if (n * sizeof(T) >= PooledBufferMinimum) {
      GiveBuffer(p);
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

}  // namespace plotvane

#endif
