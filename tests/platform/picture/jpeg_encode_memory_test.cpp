// The JPEG encoder's work memory comes from the process's buffer pool:
// pictures encoded after larger and smaller ones, after a huge one and
// after a failed encode, and on many threads at once, are byte for byte
// what a thread that never encoded before makes, read back in an
// independent decoder; a thread's next picture asks the pool for one block
// of about what its largest picture needed, a huge picture's memory is not
// kept, and under the address sanitizer an overflow past a piece of the
// work memory is reported.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/base/buffer_pool.h"
#include "platform/gdi/bitmap.h"
#include "platform/picture/jpeg_codec.h"
#include "platform/picture/jpeg_image.h"
#include "platform/picture/jpeg_work_memory.h"

namespace plotvane {
namespace {

// A picture with detail everywhere (so every coefficient array matters).
TBitmap Pattern(int width, int height, int seed) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.SetPixel(x, y, static_cast<TColor>(((x * 7 + seed) & 0xFF) | (((y * 5 + x) & 0xFF) << 8) |
                                           (((x ^ y) + seed * 3) & 0xFF) << 16));
  return b;
}

struct Case {
  int width, height;
  bool progressive, grayscale;
};

const Case kCases[] = {
    {1280, 960, true, false}, {320, 240, true, false}, {17, 9, true, false},  {1600, 1200, true, false},
    {640, 480, false, false}, {321, 243, true, true},  {1280, 960, true, false},
};

std::vector<std::uint8_t> Encode(const Case& c, int seed) {
  return EncodeJpeg(Pattern(c.width, c.height, seed), 85, c.progressive, c.grayscale);
}

TEST(JpegWorkMemory, PicturesAreThoseOfAFreshThreadWhateverCameBefore) {
  std::vector<std::vector<std::uint8_t>> fresh(std::size(kCases));
  for (std::size_t i = 0; i < std::size(kCases); ++i)
    std::thread([&, i] { fresh[i] = Encode(kCases[i], static_cast<int>(i)); }).join();

  // One thread, all of them in turn, a failed encode and a huge picture
  // in the middle.
  std::vector<std::vector<std::uint8_t>> kept(std::size(kCases));
  std::thread([&] {
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
      kept[i] = Encode(kCases[i], static_cast<int>(i));
      if (i == 2) {
        pv_jpeg_source missingRows{nullptr, [](void*, int) -> const unsigned char* { return nullptr; }};
        pv_jpeg_encode_options options{};
        options.quality = 80;
        options.progressive = 1;
        unsigned char* out = nullptr;
        unsigned long size = 0;
        char message[PV_JPEG_MESSAGE_SIZE];
        EXPECT_NE(pv_jpeg_encode(800, 600, &options, &missingRows, &out, &size, message), 0);
        EXPECT_EQ(out, nullptr);
      }
      if (i == 4) {
        EXPECT_FALSE(EncodeJpeg(TBitmap(3000, 3000), 50, true, false).empty());
      }
    }
  }).join();
  for (std::size_t i = 0; i < std::size(kCases); ++i) EXPECT_EQ(kept[i], fresh[i]) << "case " << i;

  // Eight threads at once, each all of them in its own order.
  std::vector<std::vector<std::vector<std::uint8_t>>> shared(8, std::vector<std::vector<std::uint8_t>>(std::size(kCases)));
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < shared.size(); ++t)
    threads.emplace_back([&, t] {
      for (std::size_t k = 0; k < std::size(kCases); ++k) {
        const std::size_t i = (k + t) % std::size(kCases);
        shared[t][i] = Encode(kCases[i], static_cast<int>(i));
      }
    });
  for (std::thread& t : threads) t.join();
  for (std::size_t t = 0; t < shared.size(); ++t)
    for (std::size_t i = 0; i < std::size(kCases); ++i) EXPECT_EQ(shared[t][i], fresh[i]) << "thread " << t << " case " << i;

  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(kept[i], fresh[i]) << "case " << i;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels =
        stbi_load_from_memory(kept[i].data(), static_cast<int>(kept[i].size()), &w, &h, &n, 0);
    ASSERT_NE(pixels, nullptr) << "case " << i;
    stbi_image_free(pixels);
    EXPECT_EQ(w, kCases[i].width);
    EXPECT_EQ(h, kCases[i].height);
    EXPECT_EQ(n, kCases[i].grayscale ? 1 : 3);
  }
}

TEST(JpegWorkMemory, TheThreadsNextPictureAsksForOneBlockOfItsLargest) {
  if (!PV_BUFFER_POOL_KEEPS) GTEST_SKIP() << "the address sanitizer build keeps nothing";
  std::size_t afterSmall = 0, afterLarge = 0, afterSmallAgain = 0;
  ReleasePooledBuffers();
  std::thread([&] {
    Encode({320, 240, true, false}, 1);
    afterSmall = pv_jpeg_work_block_bytes();
    Encode({1600, 1200, true, false}, 2);
    afterLarge = pv_jpeg_work_block_bytes();
    Encode({320, 240, true, false}, 3);
    afterSmallAgain = pv_jpeg_work_block_bytes();
  }).join();
  EXPECT_GT(afterSmall, 0u);
  // 1600 x 1200 progressive: the coefficients alone are about 5.8 MB.
  EXPECT_GT(afterLarge, std::size_t{5} << 20);
  EXPECT_LT(afterLarge, std::size_t{16} << 20);
  EXPECT_EQ(afterSmallAgain, afterLarge);
  // The block went back to the pool with the picture: the thread held none.
  EXPECT_GE(PooledBuffers().Bytes, afterLarge);
  EXPECT_LE(PooledBuffers().Bytes, PooledBufferLimit);
  ReleasePooledBuffers();
}

TEST(JpegWorkMemory, AHugePicturesMemoryIsNotKept) {
  ReleasePooledBuffers();
  std::size_t block = 1;
  std::thread([&] {
    // 4800 x 4800 progressive needs about 69 MB for its coefficients alone.
    const TBitmap flat(4800, 4800);
    EXPECT_FALSE(EncodeJpeg(flat, 50, true, false).empty());
    block = pv_jpeg_work_block_bytes();
  }).join();
  EXPECT_EQ(block, 0u);
  EXPECT_EQ(PooledBuffers().Bytes, 0u);
}

// A write just past a piece the encoder's manager handed out (past its
// padding too): in the carved block it would land in the next piece
// unseen; the sanitizer build gives every piece its own allocation.
TEST(JpegWorkMemory, AnOverflowPastAPieceIsReportedUnderTheAddressSanitizer) {
  if (PV_BUFFER_POOL_KEEPS) GTEST_SKIP() << "only the address sanitizer build sees the pieces' bounds";
  for (const bool large : {false, true}) {
    EXPECT_DEATH(
        {
          jpeg_compress_struct cinfo{};
          jpeg_error_mgr err{};
          cinfo.err = jpeg_std_error(&err);
          jpeg_create_compress(&cinfo);
          std::vector<void*> storage(pv_jpeg_work_manager_size() / sizeof(void*) + 1);
          pv_jpeg_work_install(storage.data(), &cinfo);
          auto* const piece = static_cast<volatile unsigned char*>(
              large ? cinfo.mem->alloc_large(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, 300000)
                    : cinfo.mem->alloc_small(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, 100));
          (void)cinfo.mem->alloc_small(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, 100);
          piece[large ? 300032 : 128] = 1;
          jpeg_destroy_compress(&cinfo);
        },
        "heap-buffer-overflow")
        << (large ? "large piece" : "small piece");
  }
}

}  // namespace
}  // namespace plotvane
