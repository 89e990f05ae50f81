// Reading background pictures: a PCX file of a chart's size and a windows
// metafile of a few thousand figures played at that size.

#include <benchmark/benchmark.h>

#include "platform/picture/metafile.h"
#include "platform/picture/pcx_image.h"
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

}  // namespace
}  // namespace plotvane
