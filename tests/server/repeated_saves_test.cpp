// Pictures through the early-bound interface as a page makes them: saving
// the same chart again gives the same bytes in every format, and a chart
// that Clear emptied draws its next series as a fresh object would,
// whatever kind was there before.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/asp/recording_response.h"
#include "platform/com/bstr.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::BStr;
using com::S_OK;
namespace asp = platform::asp;

constexpr int kKinds = 7;

// Eight values with a negative one and a largest one whose mark needs room
// on the value axis.
constexpr double kValues[8] = {-10, 27, 14, 1, 38, 25, 9, 31};
constexpr const char* kLabels[8] = {"north", "east", "south", "west", "up", "down", "in", "out"};
constexpr const char* kColours[8] = {"CE2622", "2C672D", "2449A2", "E7BC10", "8000FF", "06507B", "FF3333", "4D891F"};

struct Format {
  const char* name;
  std::function<com::HRESULT(IPlotvaneObject&)> save;
};

const Format kFormats[] = {
    {"JPEG", [](IPlotvaneObject& o) { return o.SaveJpgToPage(80); }},
    {"PNG", [](IPlotvaneObject& o) { return o.SavePngToPage(); }},
    {"GIF", [](IPlotvaneObject& o) { return o.SaveGifToPage(); }},
    {"BMP", [](IPlotvaneObject& o) { return o.SaveBmpToPage(); }},
};

class RepeatedSaves : public PlotvaneObjectTest {
 protected:
  // Another object of the class, with its chart and a page that records
  // what the page members write.
  com::InterfacePtr<IPlotvaneObject> NewObject(bool view3D) {
    com::InterfacePtr<IPlotvaneObject> o;
    EXPECT_EQ(TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, o.PutVoid()), S_OK);
    StartPage(*o, view3D);
    return o;
  }

  void StartPage(IPlotvaneObject& o, bool view3D) {
    page_ = asp::RecordingScriptingContext::Create();
    ASSERT_EQ(o.OnStartPage(page_.Get()), S_OK);
    ASSERT_EQ(o.CreateObject(), S_OK);
    ASSERT_EQ(o.put_View3D(view3D ? com::VARIANT_TRUE : com::VARIANT_FALSE), S_OK);
  }

  // A series of the kind with the eight values, marks shown; without
  // labels the axes along the points show numbers.
  static void AddKind(IPlotvaneObject& o, int kind, bool labelled) {
    ASSERT_EQ(o.AddSeries(kind, BStr("kind " + std::to_string(kind)).Get(), BStr("CE2622").Get()), S_OK);
    ASSERT_EQ(o.put_ViewMarks(com::VARIANT_TRUE), S_OK);
    for (int i = 0; i < 8; ++i)
      ASSERT_EQ(o.AddValue(kValues[i], BStr(labelled ? kLabels[i] : "").Get(), BStr(kColours[i]).Get()), S_OK);
  }

  // The bytes of one save in the format.
  std::vector<std::uint8_t> Save(IPlotvaneObject& o, const Format& format) {
    const std::vector<std::uint8_t>& body = page_->Recording()->Body();
    const std::size_t before = body.size();
    EXPECT_EQ(format.save(o), S_OK);
    return std::vector<std::uint8_t>(body.begin() + static_cast<std::ptrdiff_t>(before), body.end());
  }

  com::InterfacePtr<asp::RecordingScriptingContext> page_;
};

// Every kind alone and beside a horizontal bar series, flat and in 3D: the
// first save of a chart is the same as every later one.
TEST_F(RepeatedSaves, EverySaveOfTheSameChartGivesTheSameBytes) {
  for (const bool view3D : {false, true}) {
    for (const bool besideHorizontalBars : {false, true}) {
      for (int kind = 1; kind <= kKinds; ++kind) {
        const std::string what = "kind " + std::to_string(kind) + (besideHorizontalBars ? " beside kind 2" : "") +
                                 (view3D ? ", 3D" : ", flat");
        for (const Format& format : kFormats) {
          const auto o = NewObject(view3D);
          if (besideHorizontalBars) AddKind(*o, 2, true);
          AddKind(*o, kind, true);
          const std::vector<std::uint8_t> first = Save(*o, format);
          ASSERT_FALSE(first.empty()) << what << " " << format.name;
          for (int again = 1; again <= 2; ++again)
            EXPECT_TRUE(Save(*o, format) == first) << what << ": " << format.name << " save " << again + 1;
        }
      }
    }
  }
}

// Kind A, a save, Clear, then kind B with the same values draws what kind
// B draws on a fresh object, for every pair, flat and in 3D.
TEST_F(RepeatedSaves, AfterClearTheNextKindDrawsAsOnAFreshObject) {
  const Format& bmp = kFormats[3];
  for (const bool view3D : {false, true}) {
    std::vector<std::vector<std::uint8_t>> fresh(kKinds + 1);
    for (int kind = 1; kind <= kKinds; ++kind) {
      const auto o = NewObject(view3D);
      AddKind(*o, kind, false);
      fresh[static_cast<std::size_t>(kind)] = Save(*o, bmp);
    }
    for (int before = 1; before <= kKinds; ++before) {
      for (int after = 1; after <= kKinds; ++after) {
        const auto o = NewObject(view3D);
        AddKind(*o, before, false);
        Save(*o, bmp);
        ASSERT_EQ(o->Clear(), S_OK);
        AddKind(*o, after, false);
        EXPECT_TRUE(Save(*o, bmp) == fresh[static_cast<std::size_t>(after)])
            << "kind " << after << " after kind " << before << (view3D ? ", 3D" : ", flat");
      }
    }
  }
}

}  // namespace
}  // namespace plotvane::test
