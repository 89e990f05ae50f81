// The process's pool of large buffers: what is given back is served again,
// the pool never keeps more than its bounds, however many threads give
// back at once, and the C entry shares the same pool.

#include "platform/base/buffer_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace plotvane {
namespace {

constexpr bool kPoolKeeps = PV_BUFFER_POOL_KEEPS != 0;
constexpr std::size_t kMiB = 1024 * 1024;

void ExpectWithinBounds() {
  const BufferPoolState state = PooledBuffers();
  EXPECT_LE(state.Buffers, PooledBufferCount);
  EXPECT_LE(state.Bytes, PooledBufferLimit);
}

TEST(BufferPool, ServesWhatWasGivenBackWhenItFits) {
  if (!kPoolKeeps) GTEST_SKIP() << "the address sanitizer build keeps nothing";
  ReleasePooledBuffers();
  void* a = TakeBuffer(kMiB);
  std::memset(a, 1, kMiB);
  GiveBuffer(a);
  EXPECT_EQ(PooledBuffers().Buffers, 1u);
  EXPECT_EQ(PooledBuffers().Bytes, kMiB);
  // Fits: at least as large, at most twice as large as asked.
  void* b = TakeBuffer(kMiB - 1000);
  EXPECT_EQ(b, a);
  GiveBuffer(b);
  void* c = TakeBuffer(kMiB / 2 - 1);  // the kept one would waste more than half
  EXPECT_NE(c, a);
  void* d = TakeBuffer(kMiB + 1);  // larger than any kept
  EXPECT_NE(d, a);
  // The C entry takes from and gives back to the same pool.
  void* e = pv_take_buffer(kMiB);
  EXPECT_EQ(e, a);
  pv_give_buffer(e);
  GiveBuffer(c);
  GiveBuffer(d);
  EXPECT_EQ(PooledBuffers().Buffers, 3u);
  ReleasePooledBuffers();
  EXPECT_EQ(PooledBuffers().Buffers, 0u);
  EXPECT_EQ(PooledBuffers().Bytes, 0u);
}

TEST(BufferPool, BuffersAreAlignedForTheEncodersRows) {
  std::vector<void*> taken;
  for (std::size_t bytes : {std::size_t{1}, std::size_t{100}, PooledBufferMinimum, 3 * kMiB + 17}) {
    taken.push_back(TakeBuffer(bytes));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(taken.back()) % 64, 0u) << bytes;
    std::memset(taken.back(), 0x5A, bytes);
  }
  for (void* p : taken) GiveBuffer(p);
  ReleasePooledBuffers();
}

TEST(BufferPool, NeverKeepsMoreThanItsBounds) {
  ReleasePooledBuffers();
  // More buffers than it keeps, then more bytes than it keeps.
  std::vector<void*> many;
  for (std::size_t i = 0; i < PooledBufferCount + 10; ++i) many.push_back(TakeBuffer(PooledBufferMinimum + i));
  for (void* p : many) GiveBuffer(p);
  ExpectWithinBounds();
  if (kPoolKeeps) {
    EXPECT_EQ(PooledBuffers().Buffers, PooledBufferCount);
  }
  std::vector<void*> large;
  const std::size_t big = PooledBufferLargest - 1;
  for (std::size_t i = 0; i < PooledBufferLimit / big + 3; ++i) large.push_back(TakeBuffer(big));
  for (void* p : large) GiveBuffer(p);
  ExpectWithinBounds();
  if (kPoolKeeps) {
    EXPECT_GT(PooledBuffers().Bytes, PooledBufferLimit - big);
  }
  // A buffer far larger than the usual pictures is freed when given back.
  ReleasePooledBuffers();
  void* huge = TakeBuffer(PooledBufferLargest + 1);
  GiveBuffer(huge);
  EXPECT_EQ(PooledBuffers().Buffers, 0u);
  EXPECT_EQ(PooledBuffers().Bytes, 0u);
  ReleasePooledBuffers();
}

// Threads taking and giving back buffers of many sizes at once: each keeps
// its own bytes while it holds them, and the pool stays within its bounds
// whenever it is asked.
TEST(BufferPool, ManyThreadsKeepTheirOwnBytesAndTheBounds) {
  ReleasePooledBuffers();
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  std::vector<int> overBound(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &failures, &overBound] {
      for (int i = 0; i < 300; ++i) {
        const std::size_t bytes = PooledBufferMinimum * static_cast<std::size_t>(1 + (i * 7 + t) % 97);
        auto* p = static_cast<std::uint8_t*>(TakeBuffer(bytes));
        const auto mark = static_cast<std::uint8_t>(t * 31 + i);
        std::memset(p, mark, bytes);
        std::this_thread::yield();
        if (p[0] != mark || p[bytes / 2] != mark || p[bytes - 1] != mark) ++failures[t];
        GiveBuffer(p);
        const BufferPoolState state = PooledBuffers();
        if (state.Buffers > PooledBufferCount || state.Bytes > PooledBufferLimit) ++overBound[t];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < 8; ++t) {
    EXPECT_EQ(failures[t], 0) << "thread " << t;
    EXPECT_EQ(overBound[t], 0) << "thread " << t;
  }
  ExpectWithinBounds();
  ReleasePooledBuffers();
}

}  // namespace
}  // namespace plotvane
