// The BackImage member: GIF and PNG files load and are drawn behind the
// chart; a file that does not load (missing, of an unknown kind, damaged)
// is swallowed and leaves the picture that was there.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/chart/custom_chart.h"
#include "platform/com/bstr.h"
#include "platform/gdi/bitmap.h"
#include "platform/picture/jpeg_image.h"
#include "server/output/render_chart.h"
#include "tests/platform/picture/sample_pictures.h"
#include "tests/platform/picture/tiff_samples.h"
#include "tests/server/png_test_files.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::BStr;
using com::S_OK;

// A 1 x 1 GIF of one red pixel: a two-colour table and the codes clear,
// 0, end at three bits each.
const std::vector<std::uint8_t> kRedGif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                           0xFF, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0,
                                           1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};

// A 2 x 3 PNG, green throughout, written without our PNG code.
std::vector<std::uint8_t> GreenPng() {
  PngPicture picture;
  picture.Width = 2;
  picture.Height = 3;
  for (int i = 0; i < 6; ++i) picture.Samples.insert(picture.Samples.end(), {0, 255, 0});
  return BuildPng(picture);
}

class BackImageMember : public PlotvaneObjectTest {
 protected:
  void SetUp() override {
    PlotvaneObjectTest::SetUp();
    ASSERT_EQ(object_->CreateObject(), S_OK);
    ASSERT_EQ(object_->put_ViewAxis(0), S_OK);
    folder_ = std::filesystem::temp_directory_path() / ("pv_back_image_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    PlotvaneObjectTest::TearDown();
  }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  com::HRESULT Load(const std::string& path) { return object_->put_BackImage(BStr(path.c_str()).Get()); }
  const TGraphic* Graphic() { return Impl().RequireChart().BackImage().Graphic(); }

  // The middle of the picture, where nothing but the background shows
  // once the axes are off.
  TColor Middle() {
    const auto bitmap = RenderChart(Impl());
    return bitmap->Pixel(bitmap->Width() / 2, bitmap->Height() / 2);
  }

  std::filesystem::path folder_;
};

TEST_F(BackImageMember, GifAndPngFilesLoadAndAreDrawnBehindTheChart) {
  const TColor plain = Middle();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int width, height;
    TColor colour;
  };
  const Case cases[] = {{"back.gif", kRedGif, 1, 1, 0x0000FF}, {"back.png", GreenPng(), 2, 3, 0x00FF00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Load(Write(c.name, c.bytes)), S_OK);
    ASSERT_NE(Graphic(), nullptr);
    EXPECT_EQ(Graphic()->Width(), c.width);
    EXPECT_EQ(Graphic()->Height(), c.height);
    EXPECT_NE(plain, c.colour);
    EXPECT_EQ(Middle(), c.colour);
  }
}

TEST_F(BackImageMember, AFileThatDoesNotLoadLeavesTheOldPicture) {
  ASSERT_EQ(Load(Write("good.png", GreenPng())), S_OK);
  ASSERT_NE(Graphic(), nullptr);
  const TGraphic* before = Graphic();
  std::vector<std::uint8_t> truncatedPng = GreenPng();
  truncatedPng.resize(truncatedPng.size() / 2);
  std::vector<std::uint8_t> damagedGif = kRedGif;
  damagedGif[3] = '7';  // a version that is neither 87a nor 89a
  const std::string paths[] = {
      (folder_ / "missing.png").string(),
      Write("picture.xyz", GreenPng()),
      Write("no_extension", GreenPng()),
      Write("truncated.png", truncatedPng),
      Write("damaged.gif", damagedGif),
      Write("text.gif", {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'}),
      Write("empty.png", {}),
      folder_.string(),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Load(path), S_OK);
    EXPECT_EQ(Graphic(), before);
    ASSERT_NE(Graphic(), nullptr);
    EXPECT_EQ(Graphic()->Width(), 2);
    EXPECT_EQ(Graphic()->Height(), 3);
  }
  EXPECT_EQ(Middle(), TColor{0x00FF00});
}

// A name holding a zero byte would reach the system cut short and load the
// file named before it: it is refused like any file that does not load.
TEST_F(BackImageMember, ANameHoldingAZeroByteIsRefusedAndTheOldPictureStays) {
  ASSERT_EQ(Load(Write("red.gif", kRedGif)), S_OK);
  const TGraphic* before = Graphic();
  ASSERT_NE(before, nullptr);
  const std::string name = Write("green.png", GreenPng()) + std::string(1, '\0') + "/elsewhere/x.png";
  EXPECT_EQ(object_->put_BackImage(BStr(name).Get()), S_OK);
  EXPECT_EQ(Graphic(), before);
  EXPECT_EQ(Graphic()->Width(), 1);
  EXPECT_EQ(Middle(), TColor{0x0000FF});
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Kilobytes on the line key of /proc/self/status ("VmSize:", "VmHWM:"), -1
// when it is not there.
long StatusKb(const char* key) {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, key, std::strlen(key)) == 0) kb = std::strtol(line + std::strlen(key), nullptr, 10);
  }
  std::fclose(status);
  return kb;
}

// Little-endian fields of a hand-made BMP.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// A BMP file header and information header, then extra bytes.
std::vector<std::uint8_t> BmpHead(std::int32_t width, std::int32_t height, int bpp, int compression,
                                  std::uint32_t colours, const std::vector<std::uint8_t>& extra) {
  std::vector<std::uint8_t> b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, 54 + colours * 4);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<std::uint32_t>(bpp));
  Put32(b, 30, static_cast<std::uint32_t>(compression));
  Put32(b, 46, colours);
  b.insert(b.end(), extra.begin(), extra.end());
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

// What loading a background file in a child under an address-space limit
// of 300 MB above what the process had came to: the width of the
// background after the load (-2 for none), what check said of the loaded
// graphic, whether the limit could be set, and the peak growth of resident
// memory in MB. The limit is not set under AddressSanitizer, whose shadow
// memory it would cut.
struct ChildLoad {
  long Width = -1;
  long Check = -1;
  bool Limited = false;
  long GrowthMb = -1;
};

template <class Load, class Check>
ChildLoad LoadInLimitedChild(Load load, Check check) {
  ChildLoad out;
  int report[2];
  if (::pipe(report) != 0) return out;
  const pid_t child = ::fork();
  if (child < 0) return out;
  if (child == 0) {
    ::close(report[0]);
    long result[4] = {-1, -1, 0, -1};
    const long size = StatusKb("VmSize:");
    rlimit limit{};
    if (!kAddressSanitizer && size > 0) {
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(size) * 1024 + (rlim_t{300} << 20);
      result[2] = ::setrlimit(RLIMIT_AS, &limit) == 0 ? 1 : 0;
    }
    // The peak so far is set back to what is resident now.
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", refs);
      std::fclose(refs);
    }
    const long before = StatusKb("VmRSS:");
    const TGraphic* graphic = load();
    result[0] = graphic ? graphic->Width() : -2;
    result[3] = (StatusKb("VmHWM:") - before) / 1024;
    result[1] = check(graphic);
    (void)!::write(report[1], result, sizeof result);
    ::_exit(0);
  }
  ::close(report[1]);
  long result[4] = {-1, -1, 0, -1};
  const ssize_t got = ::read(report[0], result, sizeof result);
  ::close(report[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    ADD_FAILURE() << "the child did not end normally";
    return out;
  }
  if (got != static_cast<ssize_t>(sizeof result)) return out;
  out.Width = result[0];
  out.Check = result[1];
  out.Limited = result[2] == 1;
  out.GrowthMb = result[3];
  return out;
}

// Junk background files cost memory for what they hold, not for what their
// headers claim: each is loaded in a child under an address-space limit of
// 300 MB above what the process had (not under AddressSanitizer, whose
// shadow memory a limit would cut), and its peak resident memory is
// measured. A file refused or read as nothing costs little; the one valid
// huge picture (a run-length BMP of 8192 x 8192 in 66 bytes) is held once.
TEST_F(BackImageMember, JunkFilesCostWhatTheyHoldNotWhatTheyClaim) {
  // Junk well beyond the limit: a reader that held it would be refused
  // memory instead of refusing the file.
  constexpr std::uint64_t kJunk = std::uint64_t{400} << 20;
  const std::vector<std::uint8_t> baseline = EncodeJpeg(TBitmap(96, 64), 90, false);
  std::size_t scanStart = 0;  // just after the start-of-scan header
  for (std::size_t i = 2; i + 3 < baseline.size(); ++i) {
    if (baseline[i] == 0xFF && baseline[i + 1] == 0xDA) {
      scanStart = i + 2 + (std::size_t{baseline[i + 2]} << 8 | baseline[i + 3]);
      break;
    }
  }
  ASSERT_GT(scanStart, 0u);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> head;
    std::uint64_t size;  // the file is the head, then zeros up to this size
    int width;           // of the background after the load; 1: the old one stays
    long maxGrowthMb;
  };
  const Case cases[] = {
      {"claims.bmp", BmpHead(32767, 2048, 24, 0, 0, std::vector<std::uint8_t>(10, 0x77)), 64, 1, 32},
      {"runs.bmp", BmpHead(8192, 8192, 8, 1, 1, {0x10, 0x20, 0x30, 0, 0xFF, 0, 0, 0, 0, 1, 0, 0}), 66, 8192, 300},
      {"zeros.gif", {'G', 'I', 'F', '8', '9', 'a', 0x40, 0, 0x40, 0, 0, 0, 0}, kJunk, 0, 32},
      {"zeros.jpg", {0xFF, 0xD8}, kJunk, 1, 32},
      {"scan-then-zeros.jpg", std::vector<std::uint8_t>(baseline.begin(), baseline.begin() + static_cast<std::ptrdiff_t>(scanStart)),
       kJunk, 1, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.head);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.size)), 0);
    ASSERT_EQ(Load(Write("red.gif", kRedGif)), S_OK);
    const ChildLoad loaded = LoadInLimitedChild(
        [&] {
          Load(path);
          return Graphic();
        },
        [](const TGraphic*) { return 0L; });
    EXPECT_EQ(loaded.Width, c.width);
    if (!kAddressSanitizer) {
      EXPECT_TRUE(loaded.Limited) << "no address-space limit could be set";
      EXPECT_LE(loaded.GrowthMb, c.maxGrowthMb) << "peak growth in MB";
    }
    std::filesystem::remove(path);
  }
  if (kAddressSanitizer) {
    GTEST_SKIP() << "under AddressSanitizer (whose shadow memory an address-space limit would cut, and which "
                    "changes what is resident) only the outcomes were checked, not memory";
  }
}

// The graphic drawn at its own size onto black (icons blend, metafiles
// draw only their figures).
TBitmap Drawn(const TGraphic& graphic) {
  TBitmap bitmap(graphic.Width(), graphic.Height());
  bitmap.Fill(clBlack);
  graphic.Draw(bitmap.Canvas(), TRect{0, 0, graphic.Width(), graphic.Height()});
  return bitmap;
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<std::size_t>(a.Width()) * sizeof(TBitmapPixel)) != 0) {
      return false;
    }
  }
  return true;
}

// A small valid picture of every kind followed by 400 MiB of zeros (more
// than the limit: a reader that read the file whole would be refused
// memory and the old background would stay) loads in a child under an
// address-space limit of 300 MB, costing no more than a few MB, and draws
// exactly as the picture alone does. So does a bitmap whose rows lie
// 350 MiB into its file, where its header puts them.
TEST_F(BackImageMember, APictureFollowedByZerosCostsWhatThePictureDoes) {
  using namespace test_pictures;
  constexpr std::uint64_t kPadded = std::uint64_t{400} << 20;
  PngPicture png;
  png.Width = 12;
  png.Height = 7;
  for (std::uint32_t y = 0; y < png.Height; ++y) {
    for (std::uint32_t x = 0; x < png.Width; ++x) {
      const TColor c = SampleColor(static_cast<int>(x), static_cast<int>(y));
      png.Samples.insert(png.Samples.end(), {static_cast<std::uint16_t>(c & 0xFF), static_cast<std::uint16_t>((c >> 8) & 0xFF),
                                             static_cast<std::uint16_t>((c >> 16) & 0xFF)});
    }
  }
  // The rows of a 24-bit bitmap far into its file: header, then a gap.
  constexpr std::uint32_t kGap = 350u << 20;
  TBitmap small(10, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) small.SetPixel(x, y, SampleColor(x, y));
  std::vector<std::uint8_t> farHeader = small.SaveToBytes();
  const std::vector<std::uint8_t> rows(farHeader.begin() + 54, farHeader.end());
  farHeader.resize(54);
  Put32(farHeader, 10, kGap);
  Put32(farHeader, 2, static_cast<std::uint32_t>(kGap + rows.size()));
  const std::vector<WmfRecord> figures = {Wmf(0x02FC, {0, 0x00C0, 0x0030, 0}), Wmf(0x012D, {0}),
                                          Wmf(0x041B, {30, 40, 5, 8}), Wmf(0x0418, {44, 60, 20, 30})};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"padded.png", BuildPng(png)},
      {"padded.bmp", small.SaveToBytes()},
      {"runs.bmp", SampleRleBmp(24, 10)},
      {"padded.tif", WriteTiff(20, 9, Layout::Rgb, COMPRESSION_LZW)},
      {"padded.pcx", SamplePcx24(14, 9)},
      {"colours.pcx", SamplePcx256(14, 9)},
      {"padded.ico", MakeIco({SampleIcon32(16, 16), SampleIcon8(32, 32)})},
      {"padded.wmf", MakeWmf(64, 48, 96, figures)},
      {"padded.emf", MakeEmf(64, 48, {Emf(43, {5, 5, 50, 40}), Emf(42, {10, 8, 60, 44})})},
  };
  // The large file loads in the child within the limit, at little cost,
  // and draws as expected.
  auto expectLoadsAs = [this](const std::string& path, const TBitmap& expected) {
    ASSERT_EQ(Load(Write("red.gif", kRedGif)), S_OK);
    const ChildLoad loaded = LoadInLimitedChild(
        [&] {
          Load(path);
          return Graphic();
        },
        [&](const TGraphic* graphic) { return graphic && SamePixels(Drawn(*graphic), expected) ? 1L : 0L; });
    EXPECT_EQ(loaded.Width, expected.Width());
    EXPECT_EQ(loaded.Check, 1) << "the picture in the large file draws otherwise";
    if (!kAddressSanitizer) {
      EXPECT_TRUE(loaded.Limited) << "no address-space limit could be set";
      EXPECT_LE(loaded.GrowthMb, 16) << "peak growth in MB";
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.bytes.size(), 0u);
    ASSERT_EQ(Load(Write(std::string("alone-") + c.name, c.bytes)), S_OK);
    ASSERT_NE(Graphic(), nullptr);
    ASSERT_NE(Graphic()->Width(), 1) << "the picture alone did not load";
    const TBitmap expected = Drawn(*Graphic());
    const std::string path = Write(c.name, c.bytes);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kPadded)), 0);
    expectLoadsAs(path, expected);
    std::filesystem::remove(path);
  }
  {
    SCOPED_TRACE("rows far into the file");
    const std::string path = Write("far.bmp", {});
    {
      // Written sparsely: the header, then the rows at their place.
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(farHeader.data()), 54);
      out.seekp(kGap);
      out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
    }
    expectLoadsAs(path, Drawn(small));
    std::filesystem::remove(path);
  }
  if (kAddressSanitizer) {
    GTEST_SKIP() << "under AddressSanitizer (whose shadow memory an address-space limit would cut, and which "
                    "changes what is resident) only the outcomes were checked, not memory";
  }
}

// The widest picture the readers accept: drawn in every mode, stretched
// into the panel in the default one (left half red, right half blue, so a
// picture drawn shifted or not at all shows).
TEST_F(BackImageMember, APictureAsWideAsTheReadersAcceptIsDrawn) {
  PngPicture picture;
  picture.Width = 32767;
  picture.Height = 50;
  picture.Samples.reserve(std::size_t{picture.Width} * picture.Height * 3);
  for (std::uint32_t y = 0; y < picture.Height; ++y) {
    for (std::uint32_t x = 0; x < picture.Width; ++x) {
      if (x < picture.Width / 2) picture.Samples.insert(picture.Samples.end(), {255, 0, 0});
      else picture.Samples.insert(picture.Samples.end(), {0, 0, 255});
    }
  }
  ASSERT_EQ(Load(Write("wide.png", BuildPng(picture))), S_OK);
  ASSERT_NE(Graphic(), nullptr);
  ASSERT_EQ(Graphic()->Width(), 32767);
  TChart& chart = Impl().RequireChart();
  {
    const auto bitmap = RenderChart(Impl());
    const int w = bitmap->Width(), h = bitmap->Height();
    EXPECT_EQ(bitmap->Pixel(w / 4, h / 2), TColor{0x0000FF});
    EXPECT_EQ(bitmap->Pixel(w * 3 / 4, h / 2), TColor{0xFF0000});
  }
  // At its own size: centred, the middle of the panel shows the middle of
  // the picture (red left of it, blue right); tiled, the panel shows the
  // picture's left end, all red, row after row.
  chart.SetBackImageMode(pbmCenter);
  {
    const auto bitmap = RenderChart(Impl());
    const int w = bitmap->Width(), h = bitmap->Height();
    EXPECT_EQ(bitmap->Pixel(w / 2 - 10, h / 2), TColor{0x0000FF});
    EXPECT_EQ(bitmap->Pixel(w / 2 + 10, h / 2), TColor{0xFF0000});
  }
  chart.SetBackImageMode(pbmTile);
  {
    const auto bitmap = RenderChart(Impl());
    EXPECT_EQ(bitmap->Pixel(10, 30), TColor{0x0000FF});
    EXPECT_EQ(bitmap->Pixel(bitmap->Width() - 10, bitmap->Height() / 2), TColor{0x0000FF});
  }
}

// Bytes this process has read so far (-1 where the system does not say).
std::int64_t BytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// A large file whose first bytes show it is no picture of the kind its
// name says is refused from those bytes: the rest is never read, and the
// earlier background stays. Its rest is a hole, so making it costs nothing.
TEST_F(BackImageMember, ALargeFileThatIsNoPictureIsRefusedFromItsFirstBytes) {
  ASSERT_EQ(Load(Write("good.png", GreenPng())), S_OK);
  const TGraphic* before = Graphic();
  ASSERT_NE(before, nullptr);
  const std::string text = "<html><body>no picture here</body></html>\n";
  for (const char* extension : {"png", "gif", "bmp", "jpg", "tif", "pcx", "ico", "wmf", "emf"}) {
    SCOPED_TRACE(extension);
    const std::string path = Write(std::string("large.") + extension, std::vector<std::uint8_t>(text.begin(), text.end()));
    std::filesystem::resize_file(path, std::uintmax_t{1000} << 20);
    const std::int64_t start = BytesReadByProcess();
    EXPECT_EQ(Load(path), S_OK);
    const std::int64_t read = BytesReadByProcess() - start;
    EXPECT_EQ(Graphic(), before);
    if (start >= 0) {
      EXPECT_LT(read, std::int64_t{1} << 20);
    }
    std::filesystem::remove(path);
  }
  EXPECT_EQ(Middle(), TColor{0x00FF00});
}

// A picture at the start of a large file is read with its own bytes only.
TEST_F(BackImageMember, APictureAtTheStartOfALargeFileIsReadWithoutTheRest) {
  TBitmap picture(40, 30);
  picture.Fill(0x0000FF);
  const std::string path = Write("large.bmp", picture.SaveToBytes());
  std::filesystem::resize_file(path, std::uintmax_t{1000} << 20);
  const std::int64_t start = BytesReadByProcess();
  ASSERT_EQ(Load(path), S_OK);
  const std::int64_t read = BytesReadByProcess() - start;
  ASSERT_NE(Graphic(), nullptr);
  EXPECT_EQ(Graphic()->Width(), 40);
  if (start >= 0) {
    EXPECT_LT(read, std::int64_t{1} << 20);
  }
  EXPECT_EQ(Middle(), TColor{0x0000FF});
}

TEST_F(BackImageMember, NeedsTheChart) {
  ASSERT_EQ(object_->Close(), S_OK);
  EXPECT_NE(Load(Write("back.gif", kRedGif)), S_OK);
}

}  // namespace
}  // namespace plotvane::test
