// Memory the process keeps between pictures, as a web server's pool of
// worker threads makes them: the allocator's bytes in use (mallinfo2, arenas
// and mapped blocks) and the resident size, in MiB, over what the process
// held after its first chart.
//
// Idle threads (argument: how many): each thread draws the large line chart
// (1280 x 960, 5 lines of 2,000 points) through the late-bound interface as
// JPEG, PNG and GIF page output, then waits; measured while all wait. At
// most one thread per processor draws at a time.
//
// One huge chart (argument: how many threads): each draws the line chart at
// 5000 x 3600 in every format, then the 1280 x 960 chart in every format
// again; measured while they wait, over what the process held after one
// 1280 x 960 chart in every format.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "bench/late_bound_chart.h"
#include "platform/asp/recording_response.h"
#include "platform/base/buffer_pool.h"

namespace plotvane {
namespace {

using bench::kBmp;
using bench::kGif;
using bench::kJpeg;
using bench::kLineHeight;
using bench::kLineWidth;
using bench::kPng;
using bench::S;
using bench::TLateBound;
using bench::TLibrary;
namespace asp = platform::asp;

constexpr double kMiB = 1024.0 * 1024.0;

double InUseMiB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / kMiB;
}

double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMiB;
}

// One chart of the given size into a page, in each of the formats.
bool DrawToPages(std::initializer_list<int> formats, int width = kLineWidth, int height = kLineHeight) {
  TLateBound o;
  bool ok = true;
  for (int format : formats) {
    ok &= BuildChart(o, 1, {}, width, height);
    const auto page = asp::RecordingScriptingContext::Create();
    o.Object()->OnStartPage(page.Get());
    switch (format) {
      case kJpeg: ok &= o.Call("SaveJpgToPage", {S::I4(80)}); break;
      case kPng: ok &= o.Call("SavePngToPage", {}); break;
      case kGif: ok &= o.Call("SaveGifToPage", {}); break;
      default: ok &= o.Call("SaveBmpToPage", {}); break;
    }
    ok &= !page->Recording()->Body().empty();
    o.Object()->OnEndPage();
  }
  return ok;
}

// Threads that each run work once, then wait until the measurement is
// taken; at most `together` of them work at a time.
class TIdleThreads {
 public:
  template <class Work>
  TIdleThreads(int count, int together, Work work) : gate_(together) {
    for (int i = 0; i < count; ++i)
      threads_.emplace_back([this, work] {
        gate_.acquire();
        const bool ok = work();
        gate_.release();
        std::unique_lock hold(lock_);
        failed_ |= !ok;
        ++done_;
        changed_.notify_all();
        changed_.wait(hold, [this] { return release_; });
      });
    std::unique_lock hold(lock_);
    changed_.wait(hold, [this] { return done_ == threads_.size(); });
  }
  ~TIdleThreads() {
    {
      const std::lock_guard hold(lock_);
      release_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  bool Failed() const { return failed_; }

 private:
  std::counting_semaphore<1024> gate_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
  std::size_t done_ = 0;
  bool failed_ = false, release_ = false;
};

int Processors() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void Report(benchmark::State& state, double inUse, double resident) {
  state.counters["in_use_MiB"] = InUseMiB() - inUse;
  state.counters["rss_MiB"] = ResidentMiB() - resident;
  state.counters["pool_MiB"] = static_cast<double>(PooledBuffers().Bytes) / kMiB;
}

void BM_IdleThreadsMemory(benchmark::State& state) {
  TLibrary library;
  for (auto _ : state) {
    ReleasePooledBuffers();
    if (!DrawToPages({kJpeg, kPng, kGif})) state.SkipWithError("the first chart failed");
    const double inUse = InUseMiB(), resident = ResidentMiB();
    TIdleThreads threads(static_cast<int>(state.range(0)), Processors(),
                         [] { return DrawToPages({kJpeg, kPng, kGif}); });
    if (threads.Failed()) state.SkipWithError("a chart failed");
    Report(state, inUse, resident);
  }
}
BENCHMARK(BM_IdleThreadsMemory)->ArgName("threads")->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_HugeChartMemory(benchmark::State& state) {
  TLibrary library;
  for (auto _ : state) {
    ReleasePooledBuffers();
    if (!DrawToPages({kJpeg, kPng, kGif, kBmp})) state.SkipWithError("the first chart failed");
    const double inUse = InUseMiB(), resident = ResidentMiB();
    TIdleThreads threads(static_cast<int>(state.range(0)), 2, [] {
      return DrawToPages({kJpeg, kPng, kGif, kBmp}, 5000, 3600) && DrawToPages({kJpeg, kPng, kGif, kBmp});
    });
    if (threads.Failed()) state.SkipWithError("a chart failed");
    Report(state, inUse, resident);
  }
}
BENCHMARK(BM_HugeChartMemory)->ArgName("threads")->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace plotvane
