// The JPEG picture: encoding checked with an independent decoder, decoding
// of our own and of hand-made files, hostile and truncated input, the
// registry of formats by extension and the metafile stand-in.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/picture.h"
#include "platform/picture/jpeg_image.h"
#include "platform/picture/metafile.h"
#include "platform/picture/picture_formats.h"
#include "tests/platform/picture/libjpeg_files.h"

namespace plotvane {
namespace {

// 48 x 32 in four flat quadrants of different colours (JPEG keeps flat
// areas well), so a swapped channel or a flipped row shows.
TBitmap Quadrants() {
  TBitmap b(48, 32);
  b.FillRect(TRect{0, 0, 24, 16}, 0x0000C0);   // red
  b.FillRect(TRect{24, 0, 48, 16}, 0x00C000);  // green
  b.FillRect(TRect{0, 16, 24, 32}, 0xC00000);  // blue
  b.FillRect(TRect{24, 16, 48, 32}, 0x20A0E0); // orange
  return b;
}

// Largest channel difference at the centre of each quadrant.
int QuadrantError(const TBitmap& expected, const TBitmap& actual) {
  int worst = 0;
  for (TPoint p : {TPoint{12, 8}, TPoint{36, 8}, TPoint{12, 24}, TPoint{36, 24}}) {
    const TColor a = expected.Pixel(p.X, p.Y), b = actual.Pixel(p.X, p.Y);
    for (int shift : {0, 8, 16}) {
      worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
  }
  return worst;
}

std::vector<std::uint8_t> EncodedQuadrants(bool progressive = false) {
  return EncodeJpeg(Quadrants(), 90, progressive);
}

TEST(JpegImage, EncodedFileReadsBackInAnIndependentDecoder) {
  for (bool progressive : {false, true}) {
    const std::vector<std::uint8_t> bytes = EncodedQuadrants(progressive);
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << "progressive " << progressive;
    ASSERT_EQ(w, 48);
    ASSERT_EQ(h, 32);
    TBitmap decoded(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = pixels + (y * w + x) * 3;
        decoded.SetPixel(x, y, static_cast<TColor>(p[0] | (p[1] << 8) | (p[2] << 16)));
      }
    stbi_image_free(pixels);
    EXPECT_LE(QuadrantError(Quadrants(), decoded), 12) << "progressive " << progressive;
  }
}

TEST(JpegImage, LoadsWhatItSavedAndKeepsTheFileBytes) {
  const std::vector<std::uint8_t> bytes = EncodedQuadrants();
  TJPEGImage image;
  image.LoadFromBytes(bytes.data(), bytes.size());
  EXPECT_EQ(image.Width(), 48);
  EXPECT_EQ(image.Height(), 32);
  EXPECT_LE(QuadrantError(Quadrants(), image.Bitmap()), 12);
  // Unchanged pictures are written back as read.
  EXPECT_EQ(image.SaveToBytes(), bytes);
  // New settings encode anew.
  image.SetCompressionQuality(20);
  EXPECT_NE(image.SaveToBytes(), bytes);
}

TEST(JpegImage, AssignFromBitmapEncodesWithTheSettings) {
  TJPEGImage image;
  image.SetGrayscale(true);
  image.Assign(Quadrants());
  const std::vector<std::uint8_t> bytes = image.SaveToBytes();
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n));
  EXPECT_EQ(n, 1);
  EXPECT_EQ(w, 48);
  EXPECT_THROW(image.SetWidth(10), EInvalidGraphicOperation);
}

// The shortest real files (one flat colour) are far from the refusal
// threshold of the reader.
TEST(JpegImage, FlatPicturesCompressWellAndStillRead) {
  TBitmap flat(1200, 900);
  flat.Fill(0x405060);
  for (bool progressive : {false, true}) {
    for (bool grey : {false, true}) {
      const std::vector<std::uint8_t> bytes = EncodeJpeg(flat, 10, progressive, grey);
      auto decoded = DecodeJpeg(bytes.data(), bytes.size());
      EXPECT_EQ(decoded->Width(), 1200) << progressive << grey;
      EXPECT_LE(1200.0 * 900 / static_cast<double>(bytes.size()), 512.0) << progressive << grey;
    }
  }
}

TEST(JpegImage, EmptyPictureCannotBeSaved) {
  TJPEGImage image;
  EXPECT_TRUE(image.Empty());
  EXPECT_THROW(image.SaveToBytes(), EInvalidGraphic);
}

// Hostile and damaged files fail with a JPEG error and leave the image as
// it was.
TEST(JpegImage, BadFilesFailCleanly) {
  const std::vector<std::uint8_t> good = EncodedQuadrants();
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  std::vector<std::uint8_t> garbage(300, 0x5A);
  std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 2);
  // The first frame header's height and width set to 65000 x 65000.
  std::vector<std::uint8_t> huge = good;
  for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
    if (huge[i] == 0xFF && (huge[i + 1] == 0xC0 || huge[i + 1] == 0xC2)) {
      huge[i + 5] = 0xFD;
      huge[i + 6] = 0xE8;
      huge[i + 7] = 0xFD;
      huge[i + 8] = 0xE8;
      break;
    }
  }
  // Within the size limits, but far more picture than a file this short
  // can hold: 4000 x 4000.
  std::vector<std::uint8_t> tooShort = good;
  for (std::size_t i = 0; i + 8 < tooShort.size(); ++i) {
    if (tooShort[i] == 0xFF && (tooShort[i + 1] == 0xC0 || tooShort[i + 1] == 0xC2)) {
      tooShort[i + 5] = 0x0F;
      tooShort[i + 6] = 0xA0;
      tooShort[i + 7] = 0x0F;
      tooShort[i + 8] = 0xA0;
      break;
    }
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {{"truncated", truncated}, {"garbage", garbage}, {"header only", headerOnly},
                        {"huge", huge},           {"too short", tooShort}, {"empty", {}}};
  for (const Case& c : cases) {
    TJPEGImage image;
    image.LoadFromBytes(good.data(), good.size());
    try {
      image.LoadFromBytes(c.bytes.data(), c.bytes.size());
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("JPEG error"), std::string::npos) << c.name << ": " << e.what();
    }
    EXPECT_EQ(image.Width(), 48) << c.name;
    EXPECT_EQ(image.SaveToBytes(), good) << c.name;
  }
}

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPictureFormats();
    dir_ = std::filesystem::temp_directory_path() /
           ("pv_picture_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  std::filesystem::path dir_;
};

TEST_F(PictureFiles, TheExtensionChoosesTheKind) {
  const std::vector<std::uint8_t> jpeg = EncodedQuadrants();
  const std::vector<std::uint8_t> bmp = Quadrants().SaveToBytes();
  for (const char* name : {"a.jpg", "b.JPEG", "c.Jpg"}) {
    TPicture picture;
    picture.LoadFromFile(Write(name, jpeg));
    EXPECT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr) << name;
  }
  TPicture picture;
  picture.LoadFromFile(Write("d.bmp", bmp));
  ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 48);
}

TEST_F(PictureFiles, AFileThatCannotBeReadLeavesThePictureAsItWas) {
  TPicture picture;
  picture.LoadFromFile(Write("good.jpg", EncodedQuadrants()));
  const TGraphic* before = picture.Graphic();
  // A bitmap under a JPEG name, an unknown extension, a missing file.
  EXPECT_THROW(picture.LoadFromFile(Write("wrong.jpg", Quadrants().SaveToBytes())), EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromFile(Write("x.xyz", {1, 2, 3})), EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromFile((dir_ / "missing.jpg").string()), Exception);
  EXPECT_EQ(picture.Graphic(), before);
}

// Where the entropy-coded data of each scan run: from the end of its
// start-of-scan header to the next marker.
std::vector<std::pair<std::size_t, std::size_t>> ScanData(const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::pair<std::size_t, std::size_t>> scans;
  for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
    if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xDA) continue;
    const std::size_t begin = i + 2 + (std::size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]);
    std::size_t end = begin;
    while (end + 1 < jpeg.size() && !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7))) ++end;
    scans.emplace_back(begin, end);
    i = end - 1;
  }
  return scans;
}

// A picture cut short inside its scan data is refused, and so are the same
// bytes closed with an end marker (FF D9), which libjpeg would otherwise
// finish with grey rows: with one message, read from memory or from a
// file, baseline or progressive. The whole file still reads, the same way
// from a file as from memory.
TEST_F(PictureFiles, AJpegCutShortIsRefusedWithOrWithoutAnEndMarker) {
  TBitmap picture(96, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 96; ++x) picture.SetPixel(x, y, static_cast<TColor>((x * 5) | (y * 4) << 8 | ((x ^ y) * 3) << 16));
  }
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const std::vector<std::uint8_t> good = EncodeJpeg(picture, 90, progressive);
    TJPEGImage fromMemory;
    fromMemory.LoadFromBytes(good.data(), good.size());
    TPicture fromFile;
    fromFile.LoadFromFile(Write("good.jpg", good));
    const auto* fileImage = dynamic_cast<const TJPEGImage*>(fromFile.Graphic());
    ASSERT_NE(fileImage, nullptr);
    for (int y = 0; y < 64; ++y) {
      ASSERT_EQ(std::memcmp(fileImage->Bitmap().ScanLine(y), fromMemory.Bitmap().ScanLine(y), 96 * 4), 0) << y;
    }
    EXPECT_EQ(fileImage->SaveToBytes(), good);

    const auto scans = ScanData(good);
    ASSERT_EQ(scans.size(), progressive ? 10u : 1u);
    std::vector<std::size_t> cuts;
    for (const auto& [begin, end] : scans) {
      if (end - begin < 16) continue;  // a tiny refinement scan
      for (const double at : {0.02, 0.3, 0.6, 0.98}) {
        std::size_t cut = begin + static_cast<std::size_t>(static_cast<double>(end - begin) * at);
        if (good[cut - 1] == 0xFF) ++cut;  // not between a 0xFF and its stuffed zero
        cuts.push_back(cut);
      }
      if (progressive && cuts.size() > 12) break;
    }
    std::string message;
    for (const std::size_t cut : cuts) {
      for (const bool closed : {false, true}) {
        SCOPED_TRACE("cut at " + std::to_string(cut) + (closed ? " then FF D9" : ""));
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        if (closed) bytes.insert(bytes.end(), {0xFF, 0xD9});
        TJPEGImage image;
        try {
          image.LoadFromBytes(bytes.data(), bytes.size());
          ADD_FAILURE() << "read from memory";
        } catch (const EInvalidGraphic& e) {
          if (message.empty()) message = e.what();
          EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_TRUE(image.Empty());
        TPicture file;
        try {
          file.LoadFromFile(Write("cut.jpg", bytes));
          ADD_FAILURE() << "read from a file";
        } catch (const EInvalidGraphic& e) {
          EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(file.Graphic(), nullptr);
      }
    }
    EXPECT_NE(message.find("Premature end of JPEG file"), std::string::npos) << message;
  }
}

// An arithmetic-coded picture cut short inside a scan and closed with an
// end marker is refused as the same cut of a Huffman-coded one is (the
// arithmetic decoder would take the marker for the end of its data and
// make the rest up from zeros), with the same message, and so is the cut
// without the marker: cut at 40% of the file, as a page's picture is, and
// at 40% and 70% of each scan that holds a fair share of the picture's
// data. Cut exactly between two scans of a progressive picture, it is the
// picture of the scans before and is read, as a Huffman one is. Whole
// files read to the very pixels of the Huffman-coded file, from memory and
// from a file: also pictures whose scans end in a long run that codes to
// zeros the encoder leaves out (one colour; detail over a flat or a
// block-periodic lower part).
TEST_F(PictureFiles, AnArithmeticCodedJpegCutShortIsRefusedWithOrWithoutAnEndMarker) {
  using test_pictures::EncodeWithLibjpeg;
  TBitmap picture(192, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 192; ++x) picture.SetPixel(x, y, static_cast<TColor>((x * 3) | (y * 2) << 8 | ((x ^ y) & 0xFF) << 16));
  }
  std::vector<TBitmap> others;
  for (const TColor color : {TColor{0x3080C0}, TColor{0xFFFFFF}, TColor{0x000000}, TColor{0xFF0000}, TColor{0x0000FF}}) {
    others.emplace_back(96, 64).Fill(color);
  }
  others.emplace_back(320, 240).Fill(0xFFFFFF);
  for (const int detailRows : {16, 40}) {
    for (const bool periodic : {false, true}) {
      TBitmap& other = others.emplace_back(192, 128);
      for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 192; ++x) {
          const TColor below = periodic ? static_cast<TColor>((x % 8) * 30 | ((y % 8) * 30) << 8 | 128 << 16) : 0xFFFFFF;
          other.SetPixel(x, y, y < detailRows ? picture.Pixel(x, y) : below);
        }
      }
    }
  }
  auto read = [this](const std::vector<std::uint8_t>& bytes, std::string& message) -> std::unique_ptr<TJPEGImage> {
    auto fromMemory = std::make_unique<TJPEGImage>();
    std::string memoryMessage, fileMessage;
    try {
      fromMemory->LoadFromBytes(bytes.data(), bytes.size());
    } catch (const EInvalidGraphic& e) {
      memoryMessage = e.what();
    }
    TPicture fromFile;
    try {
      fromFile.LoadFromFile(Write("arithmetic.jpg", bytes));
    } catch (const EInvalidGraphic& e) {
      fileMessage = e.what();
    }
    EXPECT_EQ(memoryMessage, fileMessage);
    message = memoryMessage;
    if (!message.empty()) return nullptr;
    const auto* fileImage = dynamic_cast<const TJPEGImage*>(fromFile.Graphic());
    EXPECT_NE(fileImage, nullptr);
    if (fileImage) {
      for (int y = 0; y < fromMemory->Height(); ++y) {
        EXPECT_EQ(std::memcmp(fileImage->Bitmap().ScanLine(y), fromMemory->Bitmap().ScanLine(y),
                              static_cast<std::size_t>(fromMemory->Width()) * 4), 0) << y;
      }
    }
    return fromMemory;
  };
  auto samePixels = [](const TJPEGImage& a, const TJPEGImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y) {
      if (std::memcmp(a.Bitmap().ScanLine(y), b.Bitmap().ScanLine(y), static_cast<std::size_t>(a.Width()) * 4) != 0) {
        return false;
      }
    }
    return true;
  };
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    std::string message;
    std::vector<const TBitmap*> wholes{&picture};
    for (const TBitmap& other : others) wholes.push_back(&other);
    for (const TBitmap* whole : wholes) {
      const std::vector<std::uint8_t> huffman = EncodeWithLibjpeg(*whole, {90, progressive, false});
      const std::vector<std::uint8_t> arithmetic = EncodeWithLibjpeg(*whole, {90, progressive, true});
      ASSERT_NE(arithmetic, huffman);
      const auto fromHuffman = read(huffman, message);
      ASSERT_TRUE(fromHuffman) << message;
      const auto fromArithmetic = read(arithmetic, message);
      ASSERT_TRUE(fromArithmetic) << message;
      EXPECT_TRUE(samePixels(*fromArithmetic, *fromHuffman));
    }

    const std::vector<std::uint8_t> good = EncodeWithLibjpeg(picture, {90, progressive, true});
    const auto scans = ScanData(good);
    ASSERT_EQ(scans.size(), progressive ? 10u : 1u);
    std::size_t data = 0;
    for (const auto& [begin, end] : scans) data += end - begin;
    std::vector<std::size_t> cuts{good.size() * 2 / 5};
    for (const auto& [begin, end] : scans) {
      // A cut in a scan of little data (a late refinement) may read: what
      // it makes up is no more than that scan's small share.
      if ((end - begin) * 5 < data) continue;
      for (const double at : {0.4, 0.7}) cuts.push_back(begin + static_cast<std::size_t>(static_cast<double>(end - begin) * at));
    }
    std::string cutMessage;
    for (std::size_t cut : cuts) {
      if (good[cut - 1] == 0xFF) ++cut;  // not between a 0xFF and its stuffed zero
      for (const bool closed : {false, true}) {
        SCOPED_TRACE("cut at " + std::to_string(cut) + (closed ? " then FF D9" : ""));
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        if (closed) bytes.insert(bytes.end(), {0xFF, 0xD9});
        EXPECT_EQ(read(bytes, message), nullptr);
        if (cutMessage.empty()) cutMessage = message;
        EXPECT_EQ(message, cutMessage);
      }
    }
    EXPECT_NE(cutMessage.find("Premature end of JPEG file"), std::string::npos) << cutMessage;
    // The message of the same cut of a Huffman-coded file.
    const std::vector<std::uint8_t> huffman = EncodeWithLibjpeg(picture, {90, progressive, false});
    const auto huffmanScan = ScanData(huffman).front();
    std::vector<std::uint8_t> huffmanCut(huffman.begin(),
                                         huffman.begin() + static_cast<std::ptrdiff_t>((huffmanScan.first + huffmanScan.second) / 2));
    huffmanCut.insert(huffmanCut.end(), {0xFF, 0xD9});
    EXPECT_EQ(read(huffmanCut, message), nullptr);
    EXPECT_EQ(message, cutMessage);

    if (progressive) {
      // Up to the end of each scan's data but the last, then the end
      // marker: read, and each a picture of its own.
      for (std::size_t i = 0; i + 1 < scans.size(); ++i) {
        SCOPED_TRACE("after scan " + std::to_string(i + 1));
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(scans[i].second));
        bytes.insert(bytes.end(), {0xFF, 0xD9});
        const auto partial = read(bytes, message);
        ASSERT_TRUE(partial) << message;
        EXPECT_EQ(partial->Width(), 192);
      }
    }
  }
}

TEST(Metafile, RecordsAtItsSizeAndCannotSaveADrawing) {
  TMetafile m;
  m.SetWidth(20);
  m.SetHeight(10);
  m.Canvas().Brush().SetColor(clRed);
  m.Canvas().FillRect(TRect{0, 0, 20, 10});
  EXPECT_EQ(m.Recorded().Pixel(5, 5), clRed);
  auto copy = m.Clone();
  EXPECT_EQ(copy->Width(), 20);
  EXPECT_THROW(m.SaveToBytes(), EInvalidGraphicOperation);
  const std::uint8_t bytes[4] = {};
  // Not a metafile: refused, and the drawing stays.
  EXPECT_THROW(m.LoadFromBytes(bytes, 4), EInvalidGraphic);
  EXPECT_EQ(m.Recorded().Pixel(5, 5), clRed);
}

}  // namespace
}  // namespace plotvane
