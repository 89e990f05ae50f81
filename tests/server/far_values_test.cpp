// Values far outside the axes through the interface: every kind, flat and
// 3D, with and without set ranges, saved as a picture and as VML (the
// sanitizer build runs these too). And labels at the picture's sides: a
// label centred on its tick that would cross the left or right side is
// moved inside, clear of its neighbours or not drawn, in VML and in the
// raster; labels that reach no side stay on their ticks.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/com/bstr.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/com/variant.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

// A number for a failure message, short.
std::string Short(double Value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", Value);
  return text;
}

using com::BStr;
using com::S_OK;
using com::Variant;

// A decoded picture, rows top down, three bytes a pixel.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

Picture Decode(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Picture p;
  int n = 0;
  if (file.empty()) return p;
  unsigned char* data = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &p.width, &p.height, &n, 3);
  if (!data) return Picture{};
  p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  return p;
}

// A text box of the VML: its left and top (as written, one pixel in), its
// colour and its text.
struct VmlText {
  long long left, top;
  std::string colour, text;
};

std::vector<VmlText> TextBoxes(const std::string& vml) {
  std::vector<VmlText> out;
  static const std::regex box(
      R"(<v:textbox style="position:absolute; left:(-?\d+); top:(-?\d+); color:([^;]*);[^>]*>([^<]*)</v:textbox>)");
  for (auto it = std::sregex_iterator(vml.begin(), vml.end(), box); it != std::sregex_iterator(); ++it)
    out.push_back({std::stoll((*it)[1]), std::stoll((*it)[2]), (*it)[3], (*it)[4]});
  return out;
}

class FarValues : public PlotvaneObjectTest {
 protected:
  void SetUp() override {
    PlotvaneObjectTest::SetUp();
    path_ = (std::filesystem::temp_directory_path() / ("pv_far_" + std::to_string(::getpid()) + ".png")).string();
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    PlotvaneObjectTest::TearDown();
  }
  // A fresh chart with one series of the kind.
  void Fresh(int kind, bool in3D, const char* colour = "CE2622") {
    object_->Close();
    ASSERT_EQ(object_->CreateObject(), S_OK);
    ASSERT_EQ(object_->put_View3D(in3D ? com::VARIANT_TRUE : com::VARIANT_FALSE), S_OK);
    ASSERT_EQ(object_->AddSeries(kind, BStr("s").Get(), BStr(colour).Get()), S_OK) << ErrorDescription();
  }
  void Add(double value) { ASSERT_EQ(object_->AddValue(value, BStr("").Get(), BStr("").Get()), S_OK); }
  // Saves a PNG and decodes it with an independent decoder.
  Picture SavePicture() {
    Variant saved;
    EXPECT_EQ(object_->get_SavePngToFile(BStr(path_.c_str()).Get(), saved.Get()), S_OK);
    EXPECT_EQ(saved->vt, com::VT_BOOL);
    EXPECT_NE(saved->boolVal, 0);
    return Decode(path_);
  }
  std::string Vml() {
    Variant vml;
    EXPECT_EQ(object_->get_VML(vml.Get()), S_OK);
    return vml->vt == com::VT_BSTR ? com::BstrToUtf8(vml->bstrVal) : std::string();
  }
  std::string path_;
};

struct RangeCase {
  const char* name;
  std::function<void(IPlotvaneObject&)> set;
};

class FarValuesByKind : public FarValues, public ::testing::WithParamInterface<int> {};

// The kinds' value-to-pixel steps and the axes with values far off (the
// largest double, its negative, 1e306, 1e50) beside ordinary ones: no
// overflow anywhere (the sanitizer build stops at one), and the picture and
// the VML come out whole.
TEST_P(FarValuesByKind, FarValuesDrawAsPictureAndVml) {
  const int kind = GetParam();
  const double far[] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1e306, 1e50};
  const RangeCase ranges[] = {
      {"own ranges", [](IPlotvaneObject&) {}},
      {"SetVNum(-2.2, 147.94)", [](IPlotvaneObject& o) { o.SetVNum(-2.2, 147.94); }},
      {"SetVNum(-75.4, -67.13)", [](IPlotvaneObject& o) { o.SetVNum(-75.4, -67.13); }},
      {"SetHNum(-1e300, 1e300) and SetVNum(0, 1)",
       [](IPlotvaneObject& o) {
         o.SetHNum(-1e300, 1e300);
         o.SetVNum(0, 1);
       }},
  };
  for (bool in3D : {false, true}) {
    for (double value : far) {
      for (const RangeCase& range : ranges) {
        SCOPED_TRACE(std::string(in3D ? "3D " : "flat ") + Short(value) + ", " + range.name);
        Fresh(kind, in3D);
        for (double v : {0.3, value, 12.5, -3.0, value * 0.5, 7.0}) Add(v);
        range.set(*object_);
        ASSERT_EQ(object_->SetHLabelFont(8, BStr("Arial").Get(), 0, BStr("FF0000").Get()), S_OK);
        const Picture picture = SavePicture();
        EXPECT_EQ(picture.width, 320);
        EXPECT_EQ(picture.height, 240);
        const std::string vml = Vml();
        EXPECT_NE(vml.find("v:"), std::string::npos);
        // The bottom labels (red) start inside the picture.
        for (const VmlText& t : TextBoxes(vml)) {
          if (t.colour != "red") continue;
          EXPECT_GE(t.left, 1) << t.text;
          EXPECT_LE(t.left, 320) << t.text;
        }
      }
    }
  }
}

std::string KindName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"", "Bar", "HorizBar", "Line", "Pie", "Point", "Area", "Radar"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FarValuesByKind, ::testing::Range(1, 8), KindName);

// ---- labels at the picture's sides

struct EdgeCase {
  const char* name;
  int width, height;  // 0: the component's own size
  std::vector<double> values;
  double min, max;
  double increment;  // 0: the automatic one
  const char* format;
  int fontSize;
  const char* first;  // the leftmost label, whole
  bool firstMoved;    // ... moved in to the picture's left side
  const char* last;   // the rightmost label, whole
  std::regex whole;   // what every label of the axis reads
};

// Horizontal bars whose bottom labels at both ends are wider than the room
// beside them. Each label is drawn whole, inside the picture and clear of
// its neighbours, or not at all: in VML every text box lies inside the
// picture, reads whole and ends at least a pixel before the next one
// begins; in the raster the labels' ink never reaches the picture's first
// or last column. Labels are walked from the top of the range down, and a
// label is drawn only when it keeps clear of the one drawn before it: so
// at the left side a moved end label that would cover its neighbour is the
// one left out ("2.000000000E+12" and, on the wider picture, "-1.000E+300").
TEST_F(FarValues, LabelsThatWouldCrossThePicturesSidesMoveInside) {
  const std::regex scientific(R"(-?\d\.\d{3}E[+-]\d{2,3})");
  const EdgeCase cases[] = {
      {"scientific", 0, 0, {-5e299, 2.5e299, 7.5e299}, -1e300, 1e300, 0, "0.000E+00", 8, "-1.000E+300", true,
       "1.000E+300", scientific},
      {"thousands", 0, 0, {-5e8, 2.5e8, 7.5e8}, -1e9, 1e9, 0, "#,##0", 8, "-1,000,000,000", true,
       "1,000,000,000", std::regex(R"(-?\d{1,3}(,\d{3})*)")},
      {"scientific, 400 x 300", 400, 300, {-5e299, 2.5e299, 7.5e299}, -1e300, 1e300, 0, "0.000E+00", 9,
       "-5.000E+299", false, "1.000E+300", scientific},
      {"nine decimals by 2e11", 400, 300, {2.2e12, 2.35e12, 2.5e12, 2.65e12, 2.8e12}, 2e12, 3e12, 2e11,
       "0.000000000E+00", 9, "2.500000000E+12", false, "3.000000000E+12", std::regex(R"(\d\.\d{9}E\+12)")},
  };
  for (const EdgeCase& c : cases) {
    for (bool in3D : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (in3D ? " 3D" : " flat"));
      Fresh(2, in3D, "2040C0");  // no red but the labels'
      if (c.width > 0) {
        ASSERT_EQ(object_->put_Width(c.width), S_OK);
        ASSERT_EQ(object_->put_Height(c.height), S_OK);
      }
      ASSERT_EQ(object_->put_ViewMarks(com::VARIANT_FALSE), S_OK);
      for (double v : c.values) Add(v);
      ASSERT_EQ(object_->SetHNum(c.min, c.max), S_OK);
      if (c.increment > 0) {
        ASSERT_EQ(object_->SetHAxisIncrement(c.increment), S_OK);
      }
      ASSERT_EQ(object_->SetHAxisLabelFormat(BStr(c.format).Get()), S_OK);
      ASSERT_EQ(object_->SetHLabelFont(c.fontSize, BStr("Arial").Get(), 0, BStr("FF0000").Get()), S_OK);
      com::LONG pictureWidth = 0;
      ASSERT_EQ(object_->get_Width(&pictureWidth), S_OK);
      // The bottom labels are the red text boxes, here from left to right
      // with their widths as the canvas measures them.
      std::vector<VmlText> labels;
      for (const VmlText& t : TextBoxes(Vml()))
        if (t.colour == "red") labels.push_back(t);
      ASSERT_GE(labels.size(), 2u);
      std::sort(labels.begin(), labels.end(), [](const VmlText& a, const VmlText& b) { return a.left < b.left; });
      TBitmap measure(4, 4);
      measure.Canvas().Font().SetName("Arial");
      measure.Canvas().Font().SetSize(c.fontSize);
      const auto width = [&](const VmlText& t) { return measure.Canvas().TextWidth(t.text); };
      EXPECT_EQ(labels.front().text, c.first);
      if (c.firstMoved) {
        EXPECT_EQ(labels.front().left, 1) << "moved to the left side, no further";
      }
      EXPECT_EQ(labels.back().text, c.last);
      // Every label is inside the picture (a box's left is written one
      // pixel in), whole, and clear of the next one.
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const VmlText& t = labels[i];
        EXPECT_GE(t.left, 1) << t.text;
        EXPECT_LE(t.left - 1 + width(t), pictureWidth) << t.text;
        EXPECT_TRUE(std::regex_match(t.text, c.whole)) << t.text;
        if (i + 1 < labels.size()) {
          EXPECT_LT(t.left + width(t), labels[i + 1].left) << t.text << " reaches " << labels[i + 1].text;
        }
      }

      // The raster: no red label ink on the first and last columns of the
      // picture; the first label's ink starts at the left side when it
      // was moved there.
      const Picture p = SavePicture();
      ASSERT_EQ(p.width, pictureWidth);
      const auto red = [&](int x, int y) {
        const unsigned char* px = p.At(x, y);
        return px[0] > 200 && px[1] < 80 && px[2] < 80;
      };
      int firstInk = p.width;
      for (int y = 0; y < p.height; ++y) {
        EXPECT_FALSE(red(0, y)) << "row " << y;
        EXPECT_FALSE(red(p.width - 1, y)) << "row " << y;
        for (int x = 0; x < p.width; ++x)
          if (red(x, y)) firstInk = std::min(firstInk, x);
      }
      if (c.firstMoved) {
        EXPECT_LE(firstInk, 6) << "the first label sits at the left side";
      }
    }
  }
}

// Only labels that would cross a side move: the middle label "0.000E+00"
// stands at the same place on a range whose end labels are moved in (ends
// at 1e300) as on a narrower one.
TEST_F(FarValues, LabelsWithinThePictureStayOnTheirTicks) {
  Fresh(2, false);
  for (double v : {-5.0, 5.0}) Add(v);
  ASSERT_EQ(object_->SetHNum(-1e300, 1e300), S_OK);
  ASSERT_EQ(object_->SetHAxisLabelFormat(BStr("0.000E+00").Get()), S_OK);
  const std::vector<VmlText> moved = TextBoxes(Vml());
  Fresh(2, false);
  for (double v : {-5.0, 5.0}) Add(v);
  ASSERT_EQ(object_->SetHNum(-1, 1), S_OK);
  ASSERT_EQ(object_->SetHAxisLabelFormat(BStr("0.000E+00").Get()), S_OK);
  const std::vector<VmlText> plain = TextBoxes(Vml());
  const auto find = [](const std::vector<VmlText>& boxes, const std::string& text) {
    for (const VmlText& t : boxes)
      if (t.text == text) return t.left;
    return -1LL;
  };
  // "0.000E+00" stands at the same place on both ranges.
  ASSERT_GT(find(plain, "0.000E+00"), 0);
  EXPECT_EQ(find(moved, "0.000E+00"), find(plain, "0.000E+00"));
}

// Everyday formats whose labels reach no side: every label is drawn, each
// centred on its tick, the ticks an equal step apart (a pixel either way
// for rounding), flat and 3D.
TEST_F(FarValues, EverydayLabelsStandOnTheirTicks) {
  struct Case {
    const char* format;
    double max, increment;
    std::vector<std::string> texts;  // from left to right
  };
  const Case cases[] = {
      {"#,##0.###", 100, 20, {"0", "20", "40", "60", "80", "100"}},
      {"0.00", 1, 0.25, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
      {"0%", 100, 20, {"0%", "20%", "40%", "60%", "80%", "100%"}},
      {"#,##0", 5000, 1000, {"0", "1,000", "2,000", "3,000", "4,000", "5,000"}},
  };
  TBitmap measure(4, 4);
  measure.Canvas().Font().SetName("Arial");
  measure.Canvas().Font().SetSize(8);
  for (const Case& c : cases) {
    for (bool in3D : {false, true}) {
      SCOPED_TRACE(std::string(c.format) + (in3D ? " 3D" : " flat"));
      Fresh(2, in3D, "2040C0");
      for (double v : {c.max * 0.2, c.max * 0.9}) Add(v);
      ASSERT_EQ(object_->SetHNum(0, c.max), S_OK);
      ASSERT_EQ(object_->SetHAxisIncrement(c.increment), S_OK);
      ASSERT_EQ(object_->SetHAxisLabelFormat(BStr(c.format).Get()), S_OK);
      ASSERT_EQ(object_->SetHLabelFont(8, BStr("Arial").Get(), 0, BStr("FF0000").Get()), S_OK);
      std::vector<VmlText> labels;
      for (const VmlText& t : TextBoxes(Vml()))
        if (t.colour == "red") labels.push_back(t);
      std::sort(labels.begin(), labels.end(), [](const VmlText& a, const VmlText& b) { return a.left < b.left; });
      std::vector<std::string> texts;
      std::vector<long long> ticks;  // twice each box's centre
      for (const VmlText& t : labels) {
        texts.push_back(t.text);
        ticks.push_back(2 * (t.left - 1) + measure.Canvas().TextWidth(t.text));
      }
      ASSERT_EQ(texts, c.texts);
      const double step = static_cast<double>(ticks.back() - ticks.front()) / (ticks.size() - 1);
      for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], ticks.front() + step * i, 3.0) << texts[i];
    }
  }
}

}  // namespace
}  // namespace plotvane::test
