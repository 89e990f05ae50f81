// The JPEG encoder's work memory is kept by the thread from one picture to
// the next: pictures encoded after larger and smaller ones, and after a
// failed encode, are byte for byte what a thread that never encoded before
// makes, read back in an independent decoder, and the thread keeps one
// block of about what its largest picture needed.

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

  // One thread, all of them in turn, a failed encode in the middle.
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
    }
  }).join();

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

TEST(JpegWorkMemory, TheThreadKeepsOneBlockForItsLargestPicture) {
  std::size_t afterSmall = 0, afterLarge = 0, afterSmallAgain = 0;
  std::thread([&] {
    Encode({320, 240, true, false}, 1);
    afterSmall = pv_jpeg_work_kept_bytes();
    Encode({1600, 1200, true, false}, 2);
    afterLarge = pv_jpeg_work_kept_bytes();
    Encode({320, 240, true, false}, 3);
    afterSmallAgain = pv_jpeg_work_kept_bytes();
  }).join();
  EXPECT_GT(afterSmall, 0u);
  // 1600 x 1200 progressive: the coefficients alone are about 5.8 MB.
  EXPECT_GT(afterLarge, std::size_t{5} << 20);
  EXPECT_LT(afterLarge, std::size_t{16} << 20);
  EXPECT_EQ(afterSmallAgain, afterLarge);
}

TEST(JpegWorkMemory, PicturesLargerThanTheKeptLimitAreNotKept) {
  std::size_t kept = 1;
  std::thread([&] {
    // 4800 x 4800 progressive needs about 69 MB for its coefficients alone.
    const TBitmap flat(4800, 4800);
    EXPECT_FALSE(EncodeJpeg(flat, 50, true, false).empty());
    kept = pv_jpeg_work_kept_bytes();
  }).join();
  EXPECT_EQ(kept, 0u);
}

}  // namespace
}  // namespace plotvane
