// Values far outside the axes through the interface: every kind, flat and
// 3D, with and without set ranges, saved as a picture and as VML (the
// sanitizer build runs these too). And labels at the picture's sides: a
// label centred on its tick that would cross the left or right side is
// moved inside, in VML and in the raster.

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
  double min, max;
  const char* format;
  const char* first;  // the leftmost label, whole
  const char* last;   // the rightmost label, whole
  std::regex whole;   // what every label of the axis reads
};

// Horizontal bars whose bottom labels at both ends are wider than the room
// beside them: each is moved inside the picture and reads whole, in VML
// (every text box inside the picture, nothing cut off) and in the raster
// (the label's ink starts inside the picture, nothing on its first column).
TEST_F(FarValues, LabelsThatWouldCrossThePicturesSidesMoveInside) {
  const EdgeCase cases[] = {
      {"scientific", -1e300, 1e300, "0.000E+00", "-1.000E+300", "1.000E+300",
       std::regex(R"(-?\d\.\d{3}E[+-]\d{2,3})")},
      {"thousands", -1e9, 1e9, "#,##0", "-1,000,000,000", "1,000,000,000", std::regex(R"(-?\d{1,3}(,\d{3})*)")},
  };
  for (const EdgeCase& c : cases) {
    for (bool in3D : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (in3D ? " 3D" : " flat"));
      Fresh(2, in3D, "2040C0");  // no red but the labels'
      for (double v : {c.min * 0.5, c.max * 0.25, c.max * 0.75}) Add(v);
      ASSERT_EQ(object_->SetHNum(c.min, c.max), S_OK);
      ASSERT_EQ(object_->SetHAxisLabelFormat(BStr(c.format).Get()), S_OK);
      ASSERT_EQ(object_->SetHLabelFont(8, BStr("Arial").Get(), 0, BStr("FF0000").Get()), S_OK);
      // The bottom labels are the red text boxes.
      std::vector<VmlText> labels;
      for (const VmlText& t : TextBoxes(Vml()))
        if (t.colour == "red") labels.push_back(t);
      ASSERT_GE(labels.size(), 3u);
      const auto leftmost = std::min_element(labels.begin(), labels.end(),
                                             [](const VmlText& a, const VmlText& b) { return a.left < b.left; });
      const auto rightmost = std::max_element(labels.begin(), labels.end(),
                                              [](const VmlText& a, const VmlText& b) { return a.left < b.left; });
      EXPECT_EQ(leftmost->text, c.first);
      EXPECT_EQ(leftmost->left, 1) << "moved to the left side, no further";
      EXPECT_EQ(rightmost->text, c.last);
      // Every label is inside the picture and whole.
      for (const VmlText& t : labels) {
        EXPECT_GE(t.left, 1) << t.text;
        EXPECT_TRUE(std::regex_match(t.text, c.whole)) << t.text;
      }

      // The raster: red label ink near the left side, none on the first
      // and last columns of the picture.
      const Picture p = SavePicture();
      ASSERT_EQ(p.width, 320);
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
      EXPECT_LE(firstInk, 6) << "the first label sits at the left side";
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

}  // namespace
}  // namespace plotvane::test
