// One object of the component called by name, as a page's script calls it
// (members looked up through GetIDsOfNames, then Invoke), and the charts
// the picture benchmarks draw through it: the large line chart (5 lines of
// 2,000 points, 1280 x 960 unless told otherwise) and the small bar chart
// (3 series of 12 bars at 320 x 240).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/line_chart_floor.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/variant.h"
#include "server/U_Chart.h"
#include "server/com/library_startup.h"
#include "server/com/plotvane_com_object.h"

namespace plotvane::bench {

namespace com = platform::com;
using S = com::Variant;

enum Format { kJpeg, kPng, kGif, kBmp };

struct TLibrary {
  TLibrary() { LibraryStartup(); }
  ~TLibrary() { LibraryShutdown(); }
};

class TLateBound {
 public:
  TLateBound() { TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, object_.PutVoid()); }
  ~TLateBound() {
    Call("Close", {});
    object_.Reset();
  }
  TLateBound(const TLateBound&) = delete;
  TLateBound& operator=(const TLateBound&) = delete;

  bool Call(const char* name, std::vector<S> args, S* result = nullptr) {
    return Invoke(name, com::DISPATCH_METHOD | com::DISPATCH_PROPERTYGET, std::move(args), false, result);
  }
  bool Put(const char* name, S value) {
    std::vector<S> args;
    args.push_back(std::move(value));
    return Invoke(name, com::DISPATCH_PROPERTYPUT, std::move(args), true, nullptr);
  }
  IPlotvaneObject* Object() { return object_.Get(); }
  TPlotvaneObject& Impl() { return static_cast<TPlotvaneComObject*>(object_.Get())->Object(); }

 private:
  bool Invoke(const char* name, com::WORD flags, std::vector<S> args, bool put, S* result) {
    com::DISPID& id = ids_[name];
    if (id == 0) {
      const com::BStr wide(name);
      com::LPOLESTR names[] = {wide.Get()};
      if (com::FAILED(object_->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id))) return false;
    }
    std::vector<com::VARIANT> rgvarg;  // last argument first
    for (auto it = args.rbegin(); it != args.rend(); ++it) rgvarg.push_back(*it->Get());
    com::DISPID named = com::DISPID_PROPERTYPUT;
    com::DISPPARAMS params{rgvarg.data(), put ? &named : nullptr, static_cast<com::UINT>(rgvarg.size()),
                           put ? 1u : 0u};
    return com::SUCCEEDED(
        object_->Invoke(id, com::IID_NULL, 0, flags, &params, result ? result->Get() : nullptr, nullptr, nullptr));
  }

  com::InterfacePtr<IPlotvaneObject> object_;
  std::map<std::string, com::DISPID> ids_;
};

inline double BarValue(int s, int i) { return 10 + (i * 37 + s * 11) % 90; }

// The members of one chart (chart 0 the small bar chart, 1 the large line
// chart); font, when given, is the name every text of the bar chart takes;
// width and height, when given, the line chart's size.
inline bool BuildChart(TLateBound& o, int chart, const std::string& font = {}, int width = kLineWidth,
                       int height = kLineHeight) {
  bool ok = o.Call("CreateObject", {});
  if (chart == 1) {
    ok &= o.Put("Width", S::I4(width));
    ok &= o.Put("Height", S::I4(height));
    ok &= o.Put("Title", S::String("Hourly readings"));
    for (int s = 0; s < kLineSeries; ++s) {
      ok &= o.Call("AddSeries", {S::I4(3), S::String("Sensor " + std::to_string(s + 1)), S::String(kLineColours[s])});
      const S colour = S::String(kLineColours[s]);
      for (int i = 0; i < kLinePoints; ++i)
        ok &= o.Call("AddValue", {S::R8(LineValue(s, i)), S::String(std::to_string(i)), colour});
    }
    return ok;
  }
  ok &= o.Put("Width", S::I4(320));
  ok &= o.Put("Height", S::I4(240));
  ok &= o.Put("Title", S::String("Quarterly output"));
  if (!font.empty()) {
    for (const char* member : {"SetTitleFont", "SetLegendFont", "SetHLabelFont", "SetVLabelFont"})
      ok &= o.Call(member, {S::I4(9), S::String(font), S::I4(0), S::String("004080")});
  }
  for (int s = 0; s < 3; ++s) {
    ok &= o.Call("AddSeries", {S::I4(1), S::String("Series " + std::to_string(s + 1)), S::String(kLineColours[s])});
    for (int i = 0; i < 12; ++i)
      ok &= o.Call("AddValue",
                   {S::R8(BarValue(s, i)), S::String("Q" + std::to_string(i + 1)), S::String(kLineColours[s])});
  }
  return ok;
}

inline const char* Extension(int format) {
  static const char* ext[] = {"jpg", "png", "gif", "bmp"};
  return ext[format];
}

inline bool SaveChart(TLateBound& o, int format, const std::string& path) {
  static const char* members[] = {"SaveJpgToFile", "SavePngToFile", "SaveGifToFile", "SaveBmpToFile"};
  S saved;
  const bool called = format == kJpeg ? o.Call(members[format], {S::String(path), S::I4(80)}, &saved)
                                      : o.Call(members[format], {S::String(path)}, &saved);
  return called && saved->vt == com::VT_BOOL && saved->boolVal != 0;
}

}  // namespace plotvane::bench
