// Writes the fuzzers' seed files (small valid pictures of each format) when
// PV_WRITE_FUZZ_SEEDS names the fuzz/corpus folder; otherwise only checks
// that every seed reads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/bmp_format.h"
#include "platform/picture/icon.h"
#include "platform/picture/jpeg_image.h"
#include "platform/picture/metafile.h"
#include "platform/picture/pcx_image.h"
#include "platform/picture/tiff_image.h"
#include "tests/platform/picture/libjpeg_files.h"
#include "tests/platform/picture/sample_pictures.h"
#include "tests/platform/picture/tiff_samples.h"

namespace plotvane {
namespace {

using namespace test_pictures;

// Builds one small in-memory picture per row and proves that the matching decoder accepts it.
// Seeds() assembles the rows from the sample helpers and from metafile records put together by
// hand, and the test walks them in order. The target string does double duty: it picks the decoder
// and names the subfolder, while name becomes the file name inside it, so two rows of one target
// need different names.
struct Seed {
  const char* target;
  const char* name;
  Bytes bytes;
};

std::vector<Seed> Seeds() {
  // Only the depth changes from the 8-bit sample; several.ico then pairs this image with a 32-bit
  // one in a single file.
  IconImage four = SampleIcon8(7, 5);
  four.Bits = 4;
  Bytes dib = SampleDib(3, 2);
  WmfRecord stretch{0x0F43, {}};
  Put32(stretch.Params, 0x00CC0020);
  Put16(stretch.Params, 0);
  // Heights come before widths and y before x: a source 2 high and 3 wide, matching SampleDib(3,
  // 2), is stretched to 4 high and 6 wide at (1, 1). The bitmap itself must follow these
  // parameters.
  for (int v : {2, 3, 0, 0, 4, 6, 1, 1}) PutS16(stretch.Params, v);
  stretch.Params.insert(stretch.Params.end(), dib.begin(), dib.end());
  WmfRecord text{0x0521, {}};
  Put16(text.Params, 2);
  // Two characters fill one 16-bit word exactly, so the coordinates after them stay aligned
  // without a padding byte.
  Put8(text.Params, 'O');
  Put8(text.Params, 'k');
  PutS16(text.Params, 2);
  PutS16(text.Params, 2);
  EmfRecord emfText{84, {}};
  // The 76 is the string's offset from the start of the record: these 17 values take 68 bytes and
  // the record header 8. Adding or dropping a value here means changing it too.
  for (int v : {0, 0, 0, 0, 1, 0, 0, 3, 4, 2, 76, 6, 0, 0, 20, 10, 0}) PutS32(emfText.Body, v);
  Put16(emfText.Body, 'O');
  Put16(emfText.Body, 'k');
  TBitmap small(11, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 11; ++x) small.SetPixel(x, y, SampleColor(x, y));
  WmfRecord region{0x06FF, {}};
  // One band of rows 2 to 6 with two spans, 2 to 5 and 8 to 12. The 4 counts the span edges and is
  // repeated after them.
  for (int v : {0, 6, 0, 0, 0, 1, 0, 0, 0, 12, 8, 4, 2, 6, 2, 5, 8, 12, 4}) PutS16(region.Params, v);
  // Record order matters in the metafiles. WMF objects are numbered as they are created, so in
  // region.wmf the region is 0 and the brush 1, and {0, 1} fills the one with the other. EMF
  // records carry their handles themselves, 1 and 2 in shapes.emf.
  return {
      {"jpeg_reader_fuzz", "arithmetic.jpg", EncodeWithLibjpeg(small, {80, false, true})},
      {"jpeg_reader_fuzz", "arithmetic_progressive.jpg", EncodeWithLibjpeg(small, {80, true, true})},
      {"bmp_reader_fuzz", "runs8.bmp", SampleRleBmp(12, 5)},
      {"tiff_reader_fuzz", "rgb.tif", WriteTiff(9, 6, Layout::Rgb, COMPRESSION_NONE)},
      {"tiff_reader_fuzz", "rgb_lzw.tif", WriteTiff(9, 6, Layout::Rgb, COMPRESSION_LZW)},
      {"tiff_reader_fuzz", "gray_deflate.tif", WriteTiff(9, 6, Layout::Gray, COMPRESSION_ADOBE_DEFLATE)},
      {"tiff_reader_fuzz", "palette.tif", WriteTiff(9, 6, Layout::Palette, COMPRESSION_PACKBITS)},
      {"tiff_reader_fuzz", "tiled.tif", WriteTiff(20, 18, Layout::RgbTiled, COMPRESSION_LZW)},
      {"pcx_reader_fuzz", "rgb.pcx", SamplePcx24(7, 5)},
      {"pcx_reader_fuzz", "palette256.pcx", SamplePcx256(9, 4)},
      {"pcx_reader_fuzz", "plain256.pcx", SamplePcx256(5, 3, false)},
      {"pcx_reader_fuzz", "ega.pcx", SamplePcx16(11, 3)},
      {"icon_reader_fuzz", "alpha.ico", MakeIco({SampleIcon32(6, 5)})},
      {"icon_reader_fuzz", "mask8.ico", MakeIco({SampleIcon8(9, 7)})},
      {"icon_reader_fuzz", "several.ico", MakeIco({four, SampleIcon32(4, 4)})},
      {"metafile_reader_fuzz", "shapes.wmf",
       MakeWmf(30, 20, 96, {Wmf(0x02FC, {0, 0x00FF, 0, 0}), Wmf(0x012D, {0}), Wmf(0x041B, {15, 20, 3, 2}),
                            Wmf(0x0418, {18, 28, 2, 22}), Wmf(0x0324, {3, 5, 10, 15, 12, 8, 13}),
                            Wmf(0x001E, {}), Wmf(0x0416, {10, 10, 0, 0}), Wmf(0x0127, {-1}),
                            Wmf(0x0214, {1, 1}), Wmf(0x0213, {19, 29})})},
      {"metafile_reader_fuzz", "bitmap_text.wmf", MakeWmf(12, 8, 96, {stretch, text})},
      {"metafile_reader_fuzz", "region.wmf",
       MakeWmf(16, 10, 96, {region, Wmf(0x02FC, {0, 0x00FF, 0, 0}), Wmf(0x0228, {0, 1}), Wmf(0x012C, {0}),
                            Wmf(0x012D, {1}), Wmf(0x041B, {9, 15, 0, 0})})},
      {"metafile_reader_fuzz", "shapes.emf",
       MakeEmf(24, 24, {Emf(38, {1, 0, 2, 0, 0x0000FF}), Emf(39, {2, 0, 0xFF0000, 0}), Emf(37, {1}), Emf(37, {2}),
                        Emf(43, {2, 3, 20, 15}), Emf(42, {4, 4, 20, 20}), Emf(27, {1, 1}), Emf(54, {20, 22}),
                        Emf(17, {8}), Emf(9, {240, 240}), Emf(11, {24, 24}), Emf(44, {10, 10, 200, 200, 30, 30}),
                        Emf(59, {}), Emf(43, {1, 1, 10, 10}), Emf(60, {}), Emf(62, {0, 0, 0, 0})})},
      {"metafile_reader_fuzz", "text.emf", MakeEmf(24, 24, {emfText})},
  };
}

TEST(FuzzSeeds, EverySeedReadsAndIsWrittenWhenAsked) {
  const char* folder = std::getenv("PV_WRITE_FUZZ_SEEDS");
  for (const Seed& seed : Seeds()) {
    const std::string target = seed.target;
    // Ends the whole test, so later seeds are neither read nor written.
    ASSERT_FALSE(seed.bytes.empty()) << seed.name;
    if (target == "jpeg_reader_fuzz") {
      EXPECT_NO_THROW(DecodeJpeg(seed.bytes.data(), seed.bytes.size())) << seed.name;
    } else if (target == "bmp_reader_fuzz") {
      EXPECT_NO_THROW(platform::gdi::DecodeBmp(seed.bytes.data(), seed.bytes.size())) << seed.name;
    } else if (target == "tiff_reader_fuzz") {
      EXPECT_NO_THROW(DecodeTiff(seed.bytes.data(), seed.bytes.size())) << seed.name;
    } else if (target == "pcx_reader_fuzz") {
      EXPECT_NO_THROW(DecodePcx(seed.bytes.data(), seed.bytes.size())) << seed.name;
    } else if (target == "icon_reader_fuzz") {
      EXPECT_NO_THROW(DecodeIcon(seed.bytes.data(), seed.bytes.size())) << seed.name;
    } else {
      // Takes every target not matched above, so a new format needs its own branch or its seeds go
      // to the metafile decoder.
      EXPECT_NO_THROW(DecodeMetafile(seed.bytes.data(), seed.bytes.size())) << seed.name;
    }
    // An empty value counts as unset. The decoder checks do not stop the loop, so a seed that
    // throws is still written.
    if (folder && *folder) {
      const std::filesystem::path dir = std::filesystem::path(folder) / target;
      std::filesystem::create_directories(dir);
      std::ofstream((dir / seed.name).string(), std::ios::binary)
          .write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    }
  }
}

}  // namespace
}  // namespace plotvane
