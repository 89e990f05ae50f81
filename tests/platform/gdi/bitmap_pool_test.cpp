// Bitmaps take their pixels from the process's pool of large buffers.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/base/buffer_pool.h"
#include "platform/gdi/bitmap.h"

namespace plotvane {
namespace {

// Bitmaps of one size made and dropped on many threads at once: every
// bitmap holds its own pixels while it lives, and the pool keeps at most a
// few of them afterwards.
TEST(BitmapPool, BitmapsOnManyThreadsKeepTheirOwnPixels) {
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
  if (PV_BUFFER_POOL_KEEPS) {
    EXPECT_GE(PooledBuffers().Buffers, 1u);
    EXPECT_LE(PooledBuffers().Buffers, 8u);
  } else {
    EXPECT_EQ(PooledBuffers().Buffers, 0u);
  }
  ReleasePooledBuffers();
}

}  // namespace
}  // namespace plotvane
