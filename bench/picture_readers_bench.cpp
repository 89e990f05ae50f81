// Reading background pictures: a PCX file of a chart's size, a windows
// metafile of a few thousand figures played at that size, and files of
// 1000 MiB that are no picture, or hold a small one, read from their first
// bytes only; and the peak memory that junk files cost.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/picture/icon.h"
#include "platform/picture/jpeg_image.h"
#include "platform/picture/metafile.h"
#include "platform/picture/pcx_image.h"
#include "platform/picture/tiff_image.h"
#include "server/PvPngGr.h"
#include "server/picture/gif/gif_image.h"
#include "tests/platform/picture/sample_pictures.h"
#include "tests/platform/picture/tiff_samples.h"

namespace plotvane {
namespace {

using namespace test_pictures;

void BM_DecodePcx24(benchmark::State& state) {
  const Bytes file = SamplePcx24(800, 600);
  for (auto _ : state) benchmark::DoNotOptimize(DecodePcx(file.data(), file.size()));
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_DecodePcx24);

void BM_PlayWindowsMetafile(benchmark::State& state) {
  std::vector<WmfRecord> records;
  WmfRecord brush{0x02FC, {}};
  Put16(brush.Params, 0);
  Put32(brush.Params, 0x3060C0);
  Put16(brush.Params, 0);
  records.push_back(brush);
  records.push_back(Wmf(0x012D, {0}));
  for (int i = 0; i < 3000; ++i) {
    const int x = (i * 37) % 780, y = (i * 53) % 580;
    if (i % 3 == 0) records.push_back(Wmf(0x041B, {y + 15, x + 20, y, x}));
    else if (i % 3 == 1) records.push_back(Wmf(0x0418, {y + 15, x + 20, y, x}));
    else records.push_back(Wmf(0x0325, {3, x, y, x + 15, y + 10, x + 5, y + 18}));
  }
  const Bytes file = MakeWmf(800, 600, 96, records);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeMetafile(file.data(), file.size()));
  state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_PlayWindowsMetafile)->Unit(benchmark::kMillisecond);

// A file of 1000 MiB that begins with head: the rest is a hole, so that
// making it costs no disk, while reading it whole would still cost the
// time and memory of 1000 MiB.
class LargeFile {
 public:
  explicit LargeFile(const Bytes& head) {
    path_ = "/tmp/pv-bench-large-" + std::to_string(::getpid());
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ok_ = fd >= 0 && ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
          ::ftruncate(fd, off_t{1000} << 20) == 0;
    if (fd >= 0) ::close(fd);
  }
  ~LargeFile() { std::remove(path_.c_str()); }
  bool Ok() const { return ok_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool ok_ = false;
};

// A background file that is no picture is refused from its first bytes.
void BM_RefuseLargeFileThatIsNoPicture(benchmark::State& state) {
  const std::string text = "<html><body>no picture here</body></html>";
  const LargeFile file(Bytes(text.begin(), text.end()));
  if (!file.Ok()) {
    state.SkipWithError("could not make the file");
    return;
  }
  for (auto _ : state) {
    TPngGraphic png;
    try {
      png.LoadFromFile(file.Path());
      state.SkipWithError("a file that is no picture was read");
      return;
    } catch (const Exception&) {
    }
  }
}
BENCHMARK(BM_RefuseLargeFileThatIsNoPicture)->Unit(benchmark::kMicrosecond);

// A small uncompressed BMP picture at the start of a large file is read
// with no more than its own bytes.
void BM_ReadSmallBitmapAtTheStartOfALargeFile(benchmark::State& state) {
  TBitmap picture(64, 48);
  picture.Fill(0x3060C0);
  const LargeFile file(picture.SaveToBytes());
  if (!file.Ok()) {
    state.SkipWithError("could not make the file");
    return;
  }
  for (auto _ : state) {
    TBitmap read;
    read.LoadFromFile(file.Path());
    benchmark::DoNotOptimize(read.Width());
  }
}
BENCHMARK(BM_ReadSmallBitmapAtTheStartOfALargeFile)->Unit(benchmark::kMicrosecond);

// Kilobytes on the line key of /proc/self/status, -1 when not there.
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

// The peak resident memory, in KiB above what the process held before,
// that load costs in a child process; -1 when it could not be measured.
long PeakGrowthKb(const std::function<void()>& load) {
  int report[2];
  if (::pipe(report) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::close(report[0]);
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {  // the peak starts from now
      std::fputs("5", refs);
      std::fclose(refs);
    }
    const long before = StatusKb("VmRSS:");
    try {
      load();
    } catch (...) {
    }
    const long growth = StatusKb("VmHWM:") - before;
    (void)!::write(report[1], &growth, sizeof growth);
    ::_exit(0);
  }
  ::close(report[1]);
  long growth = -1;
  if (::read(report[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) growth = -1;
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return growth;
}

// Junk background files: a 64-byte BMP claiming 32767 x 2048 pixels, a
// valid 66-byte run-length BMP of 8192 x 8192 (held once: 256 MiB), GIF
// and JPEG headers followed by 1000 MiB of zeros, and small valid pictures
// (PNG, run-length BMP, TIFF, PCX, icon, windows metafile) in files of
// 1000 MiB, the rest zeros. Counter peak_MiB: the peak resident memory
// one load costs, measured in a child; the time is that of one load.
void BM_JunkFilePeakMemory(benchmark::State& state) {
  auto bmp = [](std::int32_t width, std::int32_t height, int bpp, int compression, std::uint32_t colours,
                const Bytes& extra) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    auto put32 = [&b](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(10, 54 + colours * 4);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<std::uint8_t>(bpp);
    put32(30, static_cast<std::uint32_t>(compression));
    put32(46, colours);
    b.insert(b.end(), extra.begin(), extra.end());
    put32(2, static_cast<std::uint32_t>(b.size()));
    return b;
  };
  std::unique_ptr<LargeFile> large;
  std::string path = "/tmp/pv-bench-junk-" + std::to_string(::getpid());
  std::function<void()> load;
  switch (state.range(0)) {
    case 0:
    case 1: {
      const Bytes bytes = state.range(0) == 0 ? bmp(32767, 2048, 24, 0, 0, Bytes(10, 0x77))
                                              : bmp(8192, 8192, 8, 1, 1, {0x10, 0x20, 0x30, 0, 0xFF, 0, 0, 0, 0, 1, 0, 0});
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        if (f) std::fclose(f);
        state.SkipWithError("could not make the file");
        return;
      }
      std::fclose(f);
      state.SetLabel(state.range(0) == 0 ? "BMP claiming 32767 x 2048" : "run-length BMP 8192 x 8192");
      load = [path] {
        TBitmap bitmap;
        bitmap.LoadFromFile(path);
      };
      break;
    }
    case 2:
      large = std::make_unique<LargeFile>(Bytes{'G', 'I', 'F', '8', '9', 'a', 0x40, 0, 0x40, 0, 0, 0, 0});
      state.SetLabel("GIF header, then zeros");
      load = [p = large->Path()] {
        TGIFImage gif;
        gif.LoadFromFile(p);
      };
      break;
    case 3:
      large = std::make_unique<LargeFile>(Bytes{0xFF, 0xD8});
      state.SetLabel("JPEG header, then zeros");
      load = [p = large->Path()] {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(p);
      };
      break;
    default: {
      // A small valid picture of each kind, then zeros up to 1000 MiB.
      const int kind = static_cast<int>(state.range(0)) - 4;
      static const char* const kLabels[] = {"PNG",  "run-length BMP", "TIFF",
                                            "PCX",  "icon",           "windows metafile"};
      Bytes head;
      std::function<std::unique_ptr<TGraphic>()> make;
      switch (kind) {
        case 0: {
          TPngGraphic png;
          TBitmap picture(64, 48);
          for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) picture.SetPixel(x, y, SampleColor(x, y));
          png.Assign(picture);
          head = png.SaveToBytes();
          make = [] { return std::make_unique<TPngGraphic>(); };
          break;
        }
        case 1:
          head = SampleRleBmp(64, 48);
          make = [] { return std::make_unique<TBitmap>(); };
          break;
        case 2:
          head = WriteTiff(64, 48, Layout::Rgb, COMPRESSION_NONE);
          make = [] { return std::make_unique<TTIFFImage>(); };
          break;
        case 3:
          head = SamplePcx24(64, 48);
          make = [] { return std::make_unique<TPCXImage>(); };
          break;
        case 4:
          head = MakeIco({SampleIcon32(48, 48)});
          make = [] { return std::make_unique<TIcon>(); };
          break;
        default:
          head = MakeWmf(64, 48, 96, {Wmf(0x041B, {40, 50, 4, 6})});
          make = [] { return std::make_unique<TMetafile>(); };
          break;
      }
      large = std::make_unique<LargeFile>(head);
      state.SetLabel(std::string(kLabels[std::min(kind, 5)]) + " of " + std::to_string(head.size()) +
                     " bytes, then zeros");
      load = [p = large->Path(), make] {
        std::unique_ptr<TGraphic> graphic = make();
        graphic->LoadFromFile(p);
        if (graphic->Width() <= 0) std::abort();
      };
      break;
    }
  }
  if (large && !large->Ok()) {
    state.SkipWithError("could not make the file");
    return;
  }
  double peakKb = 0;
  for (auto _ : state) {
    const long growth = PeakGrowthKb(load);
    if (growth < 0) {
      state.SkipWithError("the peak memory could not be measured");
      break;
    }
    peakKb = std::max(peakKb, static_cast<double>(growth));
  }
  if (!large) std::remove(path.c_str());
  state.counters["peak_MiB"] = peakKb / 1024.0;
}
BENCHMARK(BM_JunkFilePeakMemory)->DenseRange(0, 9)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plotvane
