#include "platform/base/buffer_pool.h"

#include <array>
#include <cstdlib>
#include <mutex>

namespace plotvane {

namespace {

constexpr bool kKeep = PV_BUFFER_POOL_KEEPS != 0;

// Each buffer starts with a header holding its capacity, so that a buffer
// larger than asked is given back with its true size; 64 bytes keep the
// storage behind it on a 64-byte boundary, as the JPEG encoder's rows want.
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

unsigned char* NewBlock(std::size_t bytes) noexcept {
  if (bytes > static_cast<std::size_t>(-1) - kHeader) return nullptr;
  void* block = nullptr;
  if (posix_memalign(&block, kHeader, bytes + kHeader) != 0) return nullptr;
  *static_cast<std::size_t*>(block) = bytes;
  return static_cast<unsigned char*>(block);
}

// A kept buffer that fits, taken out of the pool; null when none does.
unsigned char* KeptBlock(std::size_t bytes) noexcept {
  if (!kKeep || bytes > PooledBufferLargest) return nullptr;
  Pool& pool = ThePool();
  const std::lock_guard<std::mutex> hold(pool.Lock);
  // The smallest kept buffer that fits without wasting more than half;
  // among equals the latest given back, whose pages are warmest.
  std::size_t best = pool.Count;
  for (std::size_t i = pool.Count; i-- > 0;) {
    const std::size_t c = pool.Buffers[i].Capacity;
    if (c >= bytes && c / 2 <= bytes && (best == pool.Count || c < pool.Buffers[best].Capacity)) best = i;
  }
  if (best == pool.Count) return nullptr;
  unsigned char* block = pool.Buffers[best].Block;
  pool.RemoveAt(best);
  return block;
}

unsigned char* Take(std::size_t bytes) noexcept {
  if (bytes == 0) bytes = 1;
  unsigned char* block = KeptBlock(bytes);
  if (!block) block = NewBlock(bytes);
  return block ? block + kHeader : nullptr;
}

void Give(void* buffer) noexcept {
  if (!buffer) return;
  unsigned char* block = static_cast<unsigned char*>(buffer) - kHeader;
  const std::size_t capacity = CapacityOf(block);
  if (!kKeep || capacity > PooledBufferLargest) {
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

}  // namespace

void* TakeBuffer(std::size_t bytes) {
  void* buffer = Take(bytes);
  if (!buffer) throw std::bad_alloc();
  return buffer;
}

void GiveBuffer(void* buffer) noexcept { Give(buffer); }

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

}  // namespace plotvane

extern "C" void* pv_take_buffer(size_t bytes) { return plotvane::Take(bytes); }

extern "C" void pv_give_buffer(void* buffer) { plotvane::Give(buffer); }
