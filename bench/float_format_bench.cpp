// Number and date texts are made once per axis label and mark.
#include <benchmark/benchmark.h>

#include "platform/base/date_time.h"
#include "platform/base/float_format.h"

namespace {

// Times number and date formatting, one text per pass. The number benchmarks step through this
// shared table with a running index, so zero, whole, negative, tiny and large values all weigh in
// the average rather than one easy case. Each result goes to DoNotOptimize, which keeps the call
// from being dropped as unused.
constexpr double kValues[] = {0, 1, 12.5, 1234.5678, -98765.4321, 0.001234, 1e9, 33.333333};

void BM_FormatFloatValueFormat(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plotvane::FormatFloat("#,##0.###", kValues[i++ % std::size(kValues)]));
  }
}
BENCHMARK(BM_FormatFloatValueFormat);

void BM_FormatFloatPercent(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plotvane::FormatFloat("##0.## %", kValues[i++ % std::size(kValues)]));
  }
}
BENCHMARK(BM_FormatFloatPercent);

void BM_FormatFloatExponent(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plotvane::FormatFloat("0.00E+00", kValues[i++ % std::size(kValues)]));
  }
}
BENCHMARK(BM_FormatFloatExponent);

void BM_FloatToStr(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plotvane::FloatToStr(kValues[i++ % std::size(kValues)]));
  }
}
BENCHMARK(BM_FloatToStr);

void BM_FormatDateTimeShortDate(benchmark::State& state) {
  double v = 36955.25;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plotvane::FormatDateTime("yyyy-mm-dd", v));
    // Moves on one whole day per pass so the date changes; the .25 stays, and the format has no
    // time part to show it.
    v += 1.0;
  }
}
BENCHMARK(BM_FormatDateTimeShortDate);

}  // namespace
