// Reading background pictures: a PCX file of a chart's size, a windows
// metafile of a few thousand figures played at that size, and files of
// 1000 MiB that are no picture, or hold a small one, read from their first
// bytes only.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/base/exception.h"
#include "platform/gdi/bitmap.h"
#include "platform/picture/metafile.h"
#include "platform/picture/pcx_image.h"
#include "server/PvPngGr.h"
#include "tests/platform/picture/sample_pictures.h"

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

}  // namespace
}  // namespace plotvane
