// The picture road as a page pays for it: the built server library,
// registered in a private registry and created by its ProgID in process;
// per chart CreateObject, about 45 members called by name through
// GetIDsOfNames and Invoke (a bar chart of 3 series x 12 values with
// title, axis titles and legend), the picture saved to a file or written
// into a recording page response, and Close.
//
// Beside it, the floor: raw cairo drawing the same elements into a bitmap
// kept from chart to chart, the same encoder with the same settings, and
// the file written the same way (whole or nothing, synced) or the same
// response write. Road / floor is the cost of everything in between.
//
// Counters per chart: minor page faults (getrusage of the thread, after 100
// charts of warm-up). Wall and CPU time per chart are the benchmark's own
// columns; with 8 threads, items_per_second is the charts of all threads.
//
// Arguments: format (0 JPEG, 1 PNG, 2 GIF, 3 BMP); road (0 file on disk,
// 1 file in tmpfs, 2 page); size (0 320 x 240, 1 1280 x 960).

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/asp/recording_response.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/interface_ptr.h"
#include "platform/com/variant.h"
#include "platform/gdi/bitmap.h"
#include "server/output/picture_output.h"
#include "server/output/whole_file.h"

extern char** environ;

namespace plotvane {
namespace {

namespace com = platform::com;
namespace asp = platform::asp;
using com::FAILED;
using com::SUCCEEDED;

enum Format { kJpeg, kPng, kGif, kBmp };
enum Road { kDisk, kTmpfs, kPage };

struct TClientChart {
  int width, height;
};
constexpr TClientChart kSizes[] = {{320, 240}, {1280, 960}};
constexpr int kSeries = 3, kPoints = 12;
constexpr const char* kColours[] = {"CE2622", "2A7F3A", "2449A2"};
constexpr int kWarmUp = 100;

double Value(int s, int i) { return 10 + (i * 37 + s * 11) % 90; }

// The library registered once for the whole program, in a registry of our
// own, and two folders for the files: one on the disk, one in tmpfs.
struct TClientSetup {
  std::string registryDir, diskDir, tmpfsDir;
  bool ok = false;
  TClientSetup() {
    char reg[] = "/tmp/pv-client-bench-XXXXXX";
    if (!mkdtemp(reg)) return;
    registryDir = reg;
    setenv("PLOTVANE_REGISTRY", (registryDir + "/registry").c_str(), 1);
    diskDir = registryDir + "/files";
    std::filesystem::create_directory(diskDir);
    char shm[] = "/dev/shm/pv-client-bench-XXXXXX";
    tmpfsDir = mkdtemp(shm) ? shm : diskDir;
    const char* argv[] = {PV_REGSVR, "-s", PV_PLOTVANE_LIBRARY, nullptr};
    pid_t pid = -1;
    int status = 0;
    ok = posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) == 0 &&
         waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ~TClientSetup() {
    std::error_code ec;
    std::filesystem::remove_all(registryDir, ec);
    if (tmpfsDir != diskDir) std::filesystem::remove_all(tmpfsDir, ec);
  }
  const std::string& Dir(int road) const { return road == kTmpfs ? tmpfsDir : diskDir; }
};

TClientSetup& Setup() {
  static TClientSetup setup;
  return setup;
}

// One late-bound call: the member's identifier asked by name, then Invoke
// with the arguments in reverse order, as a script engine makes them.
class TLateBound {
 public:
  explicit TLateBound(com::IDispatch* object) : object_(object) {}

  bool Call(const char* name, std::initializer_list<com::Variant> args, com::Variant* result = nullptr) {
    return Invoke(name, args, com::DISPATCH_METHOD | (result ? com::DISPATCH_PROPERTYGET : 0), result);
  }
  bool Put(const char* name, const com::Variant& value) {
    return Invoke(name, {value}, com::DISPATCH_PROPERTYPUT, nullptr);
  }

 private:
  bool Invoke(const char* name, std::initializer_list<com::Variant> args, com::WORD flags, com::Variant* result) {
    const com::BStr wide(name);
    com::LPOLESTR names[] = {wide.Get()};
    com::DISPID id = 0;
    if (FAILED(object_->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id))) return false;
    std::vector<com::VARIANT> reversed(args.size());
    std::size_t i = args.size();
    for (const com::Variant& a : args) reversed[--i] = *a.Get();  // borrowed: the list keeps them
    com::DISPID putId = com::DISPID_PROPERTYPUT;
    com::DISPPARAMS params{reversed.data(), flags == com::DISPATCH_PROPERTYPUT ? &putId : nullptr,
                           static_cast<com::UINT>(reversed.size()), flags == com::DISPATCH_PROPERTYPUT ? 1u : 0u};
    return SUCCEEDED(object_->Invoke(id, com::IID_NULL, 0, flags, &params, result ? result->Get() : nullptr,
                                     nullptr, nullptr));
  }
  com::IDispatch* object_;
};

using S = com::Variant;

// The members of one chart, from CreateObject to the last value: 45 calls.
bool ConfigureChart(TLateBound& o, const TClientChart& c) {
  bool ok = o.Call("CreateObject", {});
  ok &= o.Put("Width", S::I4(c.width));
  ok &= o.Put("Height", S::I4(c.height));
  ok &= o.Put("Title", S::String("Quarterly output"));
  ok &= o.Put("HText", S::String("Quarter"));
  ok &= o.Put("VText", S::String("Units"));
  ok &= o.Call("SetGradientColor", {S::I4(1), S::String("D7DCF0"), S::String("8493D0")});
  ok &= o.Put("ViewLegend", S::Bool(true));
  ok &= o.Put("LegendAlign", S::I4(1));
  for (int s = 0; s < kSeries; ++s) {
    ok &= o.Call("AddSeries", {S::I4(1), S::String("Series " + std::to_string(s + 1)), S::String(kColours[s])});
    for (int i = 0; i < kPoints; ++i)
      ok &= o.Call("AddValue", {S::R8(Value(s, i)), S::String("Q" + std::to_string(i + 1)), S::String(kColours[s])});
  }
  return ok;
}

const char* SaveToFileMember(int format) {
  static const char* names[] = {"SaveJpgToFile", "SavePngToFile", "SaveGifToFile", "SaveBmpToFile"};
  return names[format];
}
const char* SaveToPageMember(int format) {
  static const char* names[] = {"SaveJpgToPage", "SavePngToPage", "SaveGifToPage", "SaveBmpToPage"};
  return names[format];
}

std::string FilePath(int road, int format, int thread) {
  static const char* ext[] = {"jpg", "png", "gif", "bmp"};
  return Setup().Dir(road) + "/chart-" + std::to_string(thread) + "." + ext[format];
}

// One chart through the library; the page's body when written to a page.
bool ClientChart(TLateBound& o, const TClientChart& c, int format, int road, const std::string& path,
                 std::size_t* bytes) {
  bool ok = ConfigureChart(o, c);
  if (road == kPage) {
    const auto page = asp::RecordingScriptingContext::Create();
    ok &= o.Call("OnStartPage", {S::Unknown(page.Get())});
    ok &= format == kJpeg ? o.Call(SaveToPageMember(format), {S::I4(80)}) : o.Call(SaveToPageMember(format), {});
    ok &= o.Call("OnEndPage", {});
    *bytes = page->Recording()->Body().size();
  } else {
    S saved;
    ok &= format == kJpeg ? o.Call(SaveToFileMember(format), {S::String(path), S::I4(80)}, &saved)
                          : o.Call(SaveToFileMember(format), {S::String(path)}, &saved);
    ok &= saved->vt == com::VT_BOOL && saved->boolVal != 0;
    *bytes = std::filesystem::file_size(path);
  }
  ok &= o.Call("Close", {});
  return ok;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Runs chart() kWarmUp times, then the timed loop; faults per chart and
// the picture's size as counters.
template <class Chart>
void Measure(benchmark::State& state, Chart&& chart) {
  std::size_t bytes = 0;
  for (int i = 0; i < kWarmUp; ++i) {
    if (!chart(&bytes)) {
      state.SkipWithError("a chart failed");
      return;
    }
  }
  const long faults = MinorFaults();
  for (auto _ : state) {
    if (!chart(&bytes)) {
      state.SkipWithError("a chart failed");
      break;
    }
  }
  state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - faults) /
                                                    static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())),
                                                benchmark::Counter::kAvgThreads);
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgThreads);
  state.SetItemsProcessed(state.iterations());
}

std::atomic<int> nextThread{0};

// The component: one object per thread made by its ProgID (object = 0), or
// a new object per chart from the class factory, as a page makes one per
// request (object = 1, argument 3).
void BM_ClientRoad(benchmark::State& state) {
  if (!Setup().ok) {
    state.SkipWithError("the library could not be registered");
    return;
  }
  const int format = static_cast<int>(state.range(0)), road = static_cast<int>(state.range(1));
  const TClientChart& c = kSizes[state.range(2)];
  const bool objectPerChart = state.range(3) != 0;
  const std::string path = FilePath(road, format, nextThread++);
  com::CLSID clsid{};
  com::InterfacePtr<com::IClassFactory> factory;
  {
    const com::BStr progId("Plotvane.PlotvaneObject");
    if (FAILED(com::CLSIDFromProgID(progId.Get(), &clsid)) ||
        FAILED(com::CoGetClassObject(clsid, com::CLSCTX_INPROC_SERVER, nullptr, com::IID_IClassFactory,
                                     factory.PutVoid()))) {
      state.SkipWithError("no class factory");
      return;
    }
  }
  com::InterfacePtr<com::IDispatch> kept;
  if (!objectPerChart && FAILED(com::CreateObjectByProgId("Plotvane.PlotvaneObject", com::IID_IDispatch,
                                                          kept.PutVoid()))) {
    state.SkipWithError("the object could not be made");
    return;
  }
  Measure(state, [&](std::size_t* bytes) {
    if (!objectPerChart) {
      TLateBound o(kept.Get());
      return ClientChart(o, c, format, road, path, bytes);
    }
    com::InterfacePtr<com::IDispatch> object;
    if (FAILED(factory->CreateInstance(nullptr, com::IID_IDispatch, object.PutVoid()))) return false;
    TLateBound o(object.Get());
    return ClientChart(o, c, format, road, path, bytes);
  });
}

// ------------------------------------------------------------------ the floor

// Raw cairo drawing the same elements on the bitmap's own pixels: the
// gradient, the frame, the grid, every bar with its outline, the title,
// the axis titles, the axis labels and the legend.
void DrawFloorChart(cairo_t* cr, const TClientChart& c) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height);
  cairo_pattern_add_color_stop_rgb(g, 0, 0xD7 / 255.0, 0xDC / 255.0, 0xF0 / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0x84 / 255.0, 0x93 / 255.0, 0xD0 / 255.0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  const double left = 40, top = 30, right = c.width - 90.0, bottom = c.height - 40.0;
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.65, 0.64, 0.72);
  for (int i = 0; i <= 10; ++i) {
    const double y = bottom - (bottom - top) * i / 10 + 0.5;
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, right, y);
  }
  cairo_stroke(cr);
  const double slot = (right - left) / kPoints, bar = slot / (kSeries + 1);
  for (int s = 0; s < kSeries; ++s) {
    for (int i = 0; i < kPoints; ++i) {
      const double x = left + i * slot + s * bar, h = (bottom - top) * Value(s, i) / 100;
      cairo_rectangle(cr, x, bottom - h, bar, h);
      cairo_set_source_rgb(cr, 0.2 * s, 0.5, 0.8 - 0.2 * s);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
    }
  }
  cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  // Title, two axis titles, 12 + 11 axis labels, 3 legend texts with their
  // colour boxes.
  cairo_move_to(cr, c.width / 2.0 - 40, 16);
  cairo_show_text(cr, "Quarterly output");
  cairo_move_to(cr, (left + right) / 2, c.height - 6);
  cairo_show_text(cr, "Quarter");
  cairo_move_to(cr, 4, (top + bottom) / 2);
  cairo_show_text(cr, "Units");
  for (int i = 0; i < kPoints; ++i) {
    cairo_move_to(cr, left + i * slot + 2, bottom + 14);
    cairo_show_text(cr, ("Q" + std::to_string(i + 1)).c_str());
  }
  for (int i = 0; i <= 10; ++i) {
    cairo_move_to(cr, 14, bottom - (bottom - top) * i / 10 + 4);
    cairo_show_text(cr, std::to_string(i * 10).c_str());
  }
  for (int s = 0; s < kSeries; ++s) {
    const double y = top + 10 + s * 16;
    cairo_rectangle(cr, right + 10, y - 8, 10, 8);
    cairo_set_source_rgb(cr, 0.2 * s, 0.5, 0.8 - 0.2 * s);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, right + 24, y);
    cairo_show_text(cr, ("Series " + std::to_string(s + 1)).c_str());
  }
}

std::vector<std::uint8_t> Encode(const TBitmap& bitmap, int format) {
  switch (format) {
    case kJpeg: return BitmapToJpeg(bitmap, 80);
    case kPng: return BitmapToPng(bitmap);
    case kGif: return BitmapToGif(bitmap);
    default: return BitmapToBmp(bitmap);
  }
}

// The component's own picture of the chart, read back from its BMP file:
// the floor encodes the very pixels the road encodes, since what PNG and
// GIF cost depends on the picture.
bool ComponentPicture(const TClientChart& c, int thread, TBitmap* picture) {
  com::InterfacePtr<com::IDispatch> object;
  if (FAILED(com::CreateObjectByProgId("Plotvane.PlotvaneObject", com::IID_IDispatch, object.PutVoid())))
    return false;
  TLateBound o(object.Get());
  const std::string path = FilePath(kTmpfs, kBmp, 2000 + thread);
  std::size_t bytes = 0;
  if (!ClientChart(o, c, kBmp, kTmpfs, path, &bytes)) return false;
  std::vector<std::uint8_t> file(bytes);
  FILE* f = std::fopen(path.c_str(), "rb");
  const bool read = f && std::fread(file.data(), 1, file.size(), f) == file.size();
  if (f) std::fclose(f);
  std::remove(path.c_str());
  if (!read) return false;
  try {
    picture->LoadFromBytes(file.data(), file.size());
  } catch (...) {
    return false;
  }
  return true;
}

// The floor: cairo drawing the same elements on a bitmap kept by the
// thread, the same encoder on the component's picture, the same
// whole-or-nothing file write or the same response write.
void BM_ClientFloor(benchmark::State& state) {
  if (!Setup().ok) {
    state.SkipWithError("the library could not be registered");
    return;
  }
  const int format = static_cast<int>(state.range(0)), road = static_cast<int>(state.range(1));
  const TClientChart& c = kSizes[state.range(2)];
  const int thread = nextThread++;
  const std::string path = FilePath(road, format, 1000 + thread);
  TBitmap picture;
  if (!ComponentPicture(c, thread, &picture)) {
    state.SkipWithError("no picture from the component");
    return;
  }
  TBitmap canvas(c.width, c.height);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(canvas.Bits(), CAIRO_FORMAT_RGB24, c.width,
                                                                 c.height, static_cast<int>(canvas.Stride()));
  static const char* kTypes[] = {"image/jpeg", "image/png", "image/gif", "image/bmp"};
  Measure(state, [&](std::size_t* bytes) {
    cairo_t* cr = cairo_create(surface);
    DrawFloorChart(cr, c);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    try {
      const std::vector<std::uint8_t> out = Encode(picture, format);
      *bytes = out.size();
      if (road == kPage) {
        const auto page = asp::RecordingScriptingContext::Create();
        WritePictureToResponse(page.Get(), kTypes[format], out);
      } else {
        WriteWholeFile(path, out);
      }
    } catch (...) {
      return false;
    }
    return true;
  });
  cairo_surface_destroy(surface);
}

// What the whole-or-nothing write costs, and its sync: the component's
// write (temporary file, data synced, renamed) beside the same steps
// without the sync, for a JPEG-sized (20 KB) and a BMP-sized (230 KB)
// picture, on the disk (0) and in tmpfs (1).
void BM_WholeFileWrite(benchmark::State& state) {
  if (!Setup().ok) {
    state.SkipWithError("the library could not be registered");
    return;
  }
  const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(1)), 0x5A);
  const std::string path = Setup().Dir(state.range(0) == 0 ? kDisk : kTmpfs) + "/write.bin";
  const bool synced = state.range(2) != 0;
  for (auto _ : state) {
    if (synced) {
      WriteWholeFile(path, bytes);
      continue;
    }
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0 ||
        std::rename(temp.c_str(), path.c_str()) != 0) {
      state.SkipWithError("the plain write failed");
      break;
    }
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_WholeFileWrite)
    ->ArgNames({"tmpfs", "bytes", "synced"})
    ->ArgsProduct({{0, 1}, {20000, 230000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Formats x roads at 320 x 240 with one object per thread; a new object per
// chart on the tmpfs file road; and the 1280 x 960 chart on the tmpfs file
// road and the page road.
void RoadCases(benchmark::internal::Benchmark* b, bool client) {
  for (int road : {kDisk, kTmpfs, kPage})
    for (int format : {kJpeg, kPng, kGif, kBmp}) b->Args({format, road, 0, 0});
  if (client)
    for (int format : {kJpeg, kPng, kGif, kBmp}) b->Args({format, kTmpfs, 0, 1});
  for (int road : {kTmpfs, kPage})
    for (int format : {kJpeg, kPng, kGif, kBmp}) b->Args({format, road, 1, 0});
  b->ArgNames({"format", "road", "size", "objectPerChart"});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
  b->Threads(1)->Threads(8);
}

BENCHMARK(BM_ClientRoad)->Apply([](benchmark::internal::Benchmark* b) { RoadCases(b, true); });
BENCHMARK(BM_ClientFloor)->Apply([](benchmark::internal::Benchmark* b) { RoadCases(b, false); });

}  // namespace
}  // namespace plotvane
