#include "platform/gdi/buffer_pool.h"

#include <array>
#include <cstdlib>
#include <mutex>

namespace plotvane::platform::gdi {

namespace {

// Under the address sanitizer nothing is kept: a buffer used after it was
// given back must be found, not served to the next picture.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeep = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif
#else
constexpr bool kKeep = true;
#endif

// Each buffer starts with a header holding its capacity, so that a buffer
// larger than asked is given back with its true size. 64 bytes keep the
// storage behind it aligned as malloc's own.
constexpr std::size_t kHeader = 64;

struct Kept {
  unsigned char* Block = nullptr;  // the header's address
  std::size_t Capacity = 0;
};

struct Pool {
  std::mutex Lock;
  std::array<Kept, PooledBufferCount> Buffers{};  // oldest first
  std::size_t Count = 0;
  std::size_t Bytes = 0;

  void RemoveAt(std::size_t i) {
    Bytes -= Buffers[i].Capacity;
    for (std::size_t j = i + 1; j < Count; ++j) Buffers[j - 1] = Buffers[j];
    --Count;
  }
};

// Never destroyed: buffers may be given back while the process ends.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

std::size_t CapacityOf(const unsigned char* block) { return *reinterpret_cast<const std::size_t*>(block); }

}  // namespace

void* TakeBuffer(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (kKeep && bytes <= PooledBufferLimit) {
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.Lock);
    // The smallest kept buffer that fits without wasting more than half;
    // among equals the latest given back, whose pages are warmest.
    std::size_t best = pool.Count;
    for (std::size_t i = pool.Count; i-- > 0;) {
      const std::size_t c = pool.Buffers[i].Capacity;
      if (c >= bytes && c / 2 <= bytes && (best == pool.Count || c < pool.Buffers[best].Capacity)) best = i;
    }
    if (best != pool.Count) {
      unsigned char* block = pool.Buffers[best].Block;
      pool.RemoveAt(best);
      return block + kHeader;
    }
  }
  if (bytes > static_cast<std::size_t>(-1) - kHeader) throw std::bad_alloc();
  auto* block = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = bytes;
  return block + kHeader;
}

void GiveBuffer(void* buffer, std::size_t) noexcept {
  if (!buffer) return;
  unsigned char* block = static_cast<unsigned char*>(buffer) - kHeader;
  const std::size_t capacity = CapacityOf(block);
  if (!kKeep || capacity > PooledBufferLimit) {
    std::free(block);
    return;
  }
  // The oldest buffers make room; they are freed after the lock is let go.
  std::array<unsigned char*, PooledBufferCount> freed{};
  std::size_t nFreed = 0;
  {
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.Lock);
    while (pool.Count > 0 && (pool.Count == PooledBufferCount || pool.Bytes + capacity > PooledBufferLimit)) {
      freed[nFreed++] = pool.Buffers[0].Block;
      pool.RemoveAt(0);
    }
    pool.Buffers[pool.Count++] = Kept{block, capacity};
    pool.Bytes += capacity;
  }
  for (std::size_t i = 0; i < nFreed; ++i) std::free(freed[i]);
}

BufferPoolState PooledBuffers() {
  Pool& pool = ThePool();
  const std::lock_guard<std::mutex> hold(pool.Lock);
  return BufferPoolState{pool.Count, pool.Bytes};
}

void ReleasePooledBuffers() noexcept {
  std::array<unsigned char*, PooledBufferCount> freed{};
  std::size_t nFreed = 0;
  {
    Pool& pool = ThePool();
    const std::lock_guard<std::mutex> hold(pool.Lock);
    while (pool.Count > 0) {
      freed[nFreed++] = pool.Buffers[0].Block;
      pool.RemoveAt(0);
    }
  }
  for (std::size_t i = 0; i < nFreed; ++i) std::free(freed[i]);
}

}  // namespace plotvane::platform::gdi
