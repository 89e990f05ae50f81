// Writes the GIF reader's fuzz seeds when PV_GIF_SEED_DIR names a folder
// (fuzz/corpus/gif_reader_fuzz); otherwise there is nothing to do.

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "giflib_support.h"
#include "server/PvGIF.h"

namespace plotvane::test {
namespace {

// The folder must already exist, since opening the stream creates only the file, replacing one of
// the same name. A failed assertion returns from this helper alone, so the test goes on to the
// next seed.
void WriteSeed(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << name;
}

TEST(GifFuzzSeeds, WrittenOnRequest) {
  const char* dir = std::getenv("PV_GIF_SEED_DIR");
  if (!dir) GTEST_SKIP() << "set PV_GIF_SEED_DIR to write the seeds";

  TBitmap bitmap(5, 3);
  bitmap.SetPixel(0, 0, clRed);
  bitmap.SetPixel(4, 2, clBlue);
  TGIFImage ours;
  ours.Assign(bitmap);
  WriteSeed(dir, "ours.gif", ours.SaveToBytes());

  GiflibFileLayout layout;
  layout.Width = 6;
  layout.Height = 9;
  layout.Gif89 = true;
  layout.GlobalMap = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
  layout.LoopCount = 3;
  GiflibFrameLayout a;
  a.Width = 6;
  a.Height = 9;
  // With nine rows no interlace pass is empty: rows 0 and 8, then 4, then 2 and 6, then the odd
  // ones.
  a.Interlace = true;
  // 54 is 6 x 9; each row comes out as 0 1 1 1 0 0, within the two-colour global map.
  for (int i = 0; i < 54; ++i) a.Pixels.push_back(static_cast<std::uint8_t>((i * 5 / 3) % 2));
  a.Control = GiflibControl{true, 1, 10, 1};
  a.Comment = "hi";
  layout.Frames.push_back(a);
  GiflibFrameLayout b;
  b.Left = 2;
  b.Top = 1;
  b.Width = 3;
  b.Height = 4;
  b.LocalMap = {Rgb(1, 2, 3), Rgb(40, 50, 60), Rgb(7, 8, 9), Rgb(200, 100, 0)};
  // 3 x 4 indices that use all four local colours.
  for (int i = 0; i < 12; ++i) b.Pixels.push_back(static_cast<std::uint8_t>(i % 4));
  layout.Frames.push_back(b);
  layout.TrailingComment = "end";
  const std::vector<std::uint8_t> frames = WriteWithGiflib(layout);
  WriteSeed(dir, "frames.gif", frames);
  // Keeps the first half, rounded down, so the data stops before the trailing comment.
  WriteSeed(dir, "cut.gif", std::vector<std::uint8_t>(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2)));
}

}  // namespace
}  // namespace plotvane::test
