// The process's pool of large buffers: what is given back is served again,
// the pool stays within its bounds, and threads share it safely.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/buffer_pool.h"

namespace plotvane::platform::gdi {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolKeeps = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolKeeps = false;
#else
constexpr bool kPoolKeeps = true;
#endif
#else
constexpr bool kPoolKeeps = true;
#endif

constexpr std::size_t kMiB = 1024 * 1024;

TEST(BufferPool, ServesWhatWasGivenBackWhenItFits) {
  if (!kPoolKeeps) GTEST_SKIP() << "the address sanitizer build keeps nothing";
  ReleasePooledBuffers();
  void* a = TakeBuffer(kMiB);
  std::memset(a, 1, kMiB);
  GiveBuffer(a, kMiB);
  EXPECT_EQ(PooledBuffers().Buffers, 1u);
  // Fits: at least as large, at most twice as large as asked.
  void* b = TakeBuffer(kMiB - 1000);
  EXPECT_EQ(b, a);
  GiveBuffer(b, kMiB - 1000);
  void* c = TakeBuffer(kMiB / 2 - 1);  // the kept one would waste more than half
  EXPECT_NE(c, a);
  void* d = TakeBuffer(kMiB + 1);  // larger than any kept
  EXPECT_NE(d, a);
  GiveBuffer(c, kMiB / 2 - 1);
  GiveBuffer(d, kMiB + 1);
  ReleasePooledBuffers();
  EXPECT_EQ(PooledBuffers().Buffers, 0u);
  EXPECT_EQ(PooledBuffers().Bytes, 0u);
}

TEST(BufferPool, StaysWithinItsBounds) {
  ReleasePooledBuffers();
  // More buffers than it keeps, then more bytes than it keeps.
  std::vector<void*> many;
  for (std::size_t i = 0; i < PooledBufferCount + 10; ++i) many.push_back(TakeBuffer(PooledBufferMinimum + i));
  for (std::size_t i = 0; i < many.size(); ++i) GiveBuffer(many[i], PooledBufferMinimum + i);
  EXPECT_LE(PooledBuffers().Buffers, PooledBufferCount);
  std::vector<void*> large;
  const std::size_t big = PooledBufferLimit / 3;
  for (int i = 0; i < 5; ++i) large.push_back(TakeBuffer(big));
  for (void* p : large) GiveBuffer(p, big);
  EXPECT_LE(PooledBuffers().Bytes, PooledBufferLimit);
  // A buffer beyond the whole limit is never kept.
  void* huge = TakeBuffer(PooledBufferLimit + 1);
  GiveBuffer(huge, PooledBufferLimit + 1);
  EXPECT_LE(PooledBuffers().Bytes, PooledBufferLimit);
  ReleasePooledBuffers();
}

// Bitmaps of one size made and dropped on many threads at once: every
// bitmap holds its own pixels while it lives, and the pool keeps at most a
// few of them afterwards.
TEST(BufferPool, BitmapsOnManyThreadsKeepTheirOwnPixels) {
  ReleasePooledBuffers();
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 200; ++i) {
        TBitmap bitmap(200, 150);  // 120,000 bytes: pooled
        const TColor colour = static_cast<TColor>((t * 37 + i) & 0xFFFFFF);
        bitmap.Fill(colour);
        std::this_thread::yield();
        if (bitmap.Pixel(0, 0) != colour || bitmap.Pixel(199, 149) != colour) ++failures[t];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
  if (kPoolKeeps) {
    EXPECT_GE(PooledBuffers().Buffers, 1u);
    EXPECT_LE(PooledBuffers().Buffers, 8u);
  }
  ReleasePooledBuffers();
}

}  // namespace
}  // namespace plotvane::platform::gdi
