// The render step and the delivering members through the early-bound
// interface: the bitmap's size, the text-out list's bounds, the filter
// settings, picture files (decoded by stb_image), page writes equal to the
// files, the VML member's lasting changes to the chart, and VML that an XML
// parser reads whatever characters a title holds.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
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

#include "engine/axis/axis.h"
#include "engine/chart/custom_chart.h"
#include "engine/series/series_data.h"
#include "platform/asp/recording_response.h"
#include "platform/base/streams.h"
#include "platform/com/bstr.h"
#include "platform/gdi/bitmap.h"
#include "server/output/render_chart.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::BStr;
using com::S_OK;
namespace asp = platform::asp;

class OutputMembers : public PlotvaneObjectTest {
 protected:
  void SetUp() override {
    PlotvaneObjectTest::SetUp();
    dir_ = (std::filesystem::temp_directory_path() / ("pv_output_members_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(object_->CreateObject(), S_OK);
    TChartSeries& s = Impl().PutSeriesInSlot(1, std::make_unique<TChartSeries>());
    Impl().RequireChart().AddSeries(&s);
    Impl().SetSeriesType(1);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(object_->AddValue(100 * (i + 1), BStr("v").Get(), BStr("CE2622").Get()), S_OK);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    PlotvaneObjectTest::TearDown();
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  bool BoolResult(com::HRESULT hr, com::Variant& v) {
    EXPECT_EQ(hr, S_OK) << ErrorDescription();
    EXPECT_EQ(v->vt, com::VT_BOOL);
    return v->boolVal != 0;
  }

  std::string dir_;
};

TEST_F(OutputMembers, RenderSizesTheBitmapToTheChartAndRunsTheFilters) {
  ASSERT_EQ(object_->put_Width(400), S_OK);
  // A red cell, so the picture has a colour for grey to take away.
  ASSERT_EQ(object_->SetTextOut(10, 10, BStr("WWWW").Get(), 12, BStr("Sans").Get(), 0, BStr("FFFFFF").Get(),
                                BStr("FF0000").Get()),
            S_OK);
  auto plain = RenderChart(Impl());
  ASSERT_EQ(plain->Width(), 400);
  ASSERT_EQ(plain->Height(), 240);
  ASSERT_EQ(object_->SetGray(-1), S_OK);
  auto grey = RenderChart(Impl());
  bool coloured = false;
  for (int y = 0; y < 240; y += 7)
    for (int x = 0; x < 400; x += 7) {
      const TColor c = grey->Pixel(x, y);
      EXPECT_TRUE((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF)) << x << "," << y;
      const TColor p = plain->Pixel(x, y);
      coloured = coloured || (p & 0xFF) != ((p >> 8) & 0xFF);
    }
  EXPECT_TRUE(coloured) << "the plain picture has colours for grey to take away";
}

TEST_F(OutputMembers, FilterSettingsAreLimitedAndNeedNoChart) {
  ASSERT_EQ(object_->Close(), S_OK);
  struct Case {
    com::HRESULT (IPlotvaneObject::*member)(com::LONG);
    com::LONG value;
    int (TPlotvaneObject::*read)() const;
    int expected;
  } const cases[] = {
      {&IPlotvaneObject::SetHue, 360, &TPlotvaneObject::Hue, 180},
      {&IPlotvaneObject::SetHue, -181, &TPlotvaneObject::Hue, -180},
      {&IPlotvaneObject::SetHue, 45, &TPlotvaneObject::Hue, 45},
      {&IPlotvaneObject::SetSaturation, -500, &TPlotvaneObject::Saturation, -100},
      {&IPlotvaneObject::SetSaturation, 101, &TPlotvaneObject::Saturation, 100},
      {&IPlotvaneObject::SetBrightness, 2147483647, &TPlotvaneObject::Brightness, 100},
      {&IPlotvaneObject::SetBrightness, -7, &TPlotvaneObject::Brightness, -7},
  };
  for (const Case& c : cases) {
    ASSERT_EQ((object_.Get()->*c.member)(c.value), S_OK);
    EXPECT_EQ((Impl().*c.read)(), c.expected) << c.value;
  }
}

TEST_F(OutputMembers, TextOutTakesEntriesInsideTheChartOnly) {
  const auto add = [&](com::LONG x, com::LONG y, const char* text, const char* bg) {
    return object_->SetTextOut(x, y, BStr(text).Get(), 12, BStr("Sans").Get(), 1, BStr("000000").Get(), BStr(bg).Get());
  };
  ASSERT_EQ(add(0, 0, "", ""), S_OK);
  ASSERT_EQ(add(320, 0, "x", ""), S_OK);
  ASSERT_EQ(add(0, 240, "x", ""), S_OK);
  ASSERT_EQ(add(-1, 0, "x", ""), S_OK);
  EXPECT_EQ(Impl().TextOut(), "");
  ASSERT_EQ(add(319, 239, "corner", ""), S_OK);
  EXPECT_EQ(Impl().TextOut(), "319|-OrrelTamsk-|239|-OrrelTamsk-|corner|-OrrelTamsk-|12|-OrrelTamsk-|Sans|-OrrelTamsk-|"
                              "1|-OrrelTamsk-|000000|-OrrelTamsk-|Transparence");
  // A text on a white cell changes the picture where it stands.
  const auto before = RenderChart(Impl());
  ASSERT_EQ(add(20, 20, "WWWW", "FFFFFF"), S_OK);
  const auto after = RenderChart(Impl());
  int changed = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 60; ++x) changed += before->Pixel(x, y) != after->Pixel(x, y);
  EXPECT_GT(changed, 20);
  EXPECT_EQ(after->Pixel(300, 200), before->Pixel(300, 200));
}

TEST_F(OutputMembers, FilesDecodeAndPageBodiesEqualTheFiles) {
  struct Case {
    const char* name;
    std::function<com::HRESULT(const std::string&, com::Variant&)> file;
    std::function<com::HRESULT()> page;
    const char* contentType;
  } const cases[] = {
      {"c.jpg", [&](const std::string& p, com::Variant& v) { return object_->get_SaveJpgToFile(BStr(p.c_str()).Get(), 90, v.Get()); },
       [&] { return object_->SaveJpgToPage(90); }, "image/jpeg"},
      {"c.png", [&](const std::string& p, com::Variant& v) { return object_->get_SavePngToFile(BStr(p.c_str()).Get(), v.Get()); },
       [&] { return object_->SavePngToPage(); }, "image/png"},
      {"c.gif", [&](const std::string& p, com::Variant& v) { return object_->get_SaveGifToFile(BStr(p.c_str()).Get(), v.Get()); },
       [&] { return object_->SaveGifToPage(); }, "image/gif"},
      {"c.bmp", [&](const std::string& p, com::Variant& v) { return object_->get_SaveBmpToFile(BStr(p.c_str()).Get(), v.Get()); },
       [&] { return object_->SaveBmpToPage(); }, "image/bmp"},
  };
  const auto context = asp::RecordingScriptingContext::Create();
  ASSERT_EQ(object_->OnStartPage(context.Get()), S_OK);
  // The page reset turned nothing on that the files would miss.
  for (const Case& c : cases) {
    com::Variant result;
    ASSERT_TRUE(BoolResult(c.file(Path(c.name), result), result)) << c.name;
    const auto page = asp::RecordingScriptingContext::Create();
    ASSERT_EQ(object_->OnStartPage(page.Get()), S_OK);
    ASSERT_EQ(c.page(), S_OK) << c.name;
    EXPECT_EQ(page->Recording()->ContentType(), c.contentType);
    EXPECT_EQ(page->Recording()->Body(), ReadWholeFile(Path(c.name))) << c.name;
  }
  // PNG and BMP hold the rendered picture.
  const auto rendered = RenderChart(Impl());
  for (const char* name : {"c.png", "c.bmp"}) {
    const std::vector<std::uint8_t> file = ReadWholeFile(Path(name));
    int w = 0, h = 0, n = 0;
    unsigned char* rgb = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 3);
    ASSERT_NE(rgb, nullptr) << name;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    int differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const TColor c = rendered->Pixel(x, y);
        const unsigned char* p = rgb + 3 * (y * w + x);
        differing += p[0] != (c & 0xFF) || p[1] != ((c >> 8) & 0xFF) || p[2] != ((c >> 16) & 0xFF);
      }
    stbi_image_free(rgb);
    EXPECT_EQ(differing, 0) << name;
  }
}

TEST_F(OutputMembers, FailuresAnswerFalseOrAreSwallowed) {
  com::Variant result;
  EXPECT_FALSE(BoolResult(object_->get_SaveBmpToFile(BStr(Path("missing/c.bmp").c_str()).Get(), result.Get()), result));
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
  // A page member without a page: nothing written, S_OK.
  EXPECT_EQ(object_->SavePngToPage(), S_OK);
  const auto context = asp::RecordingScriptingContext::Create();
  ASSERT_EQ(object_->OnStartPage(context.Get()), S_OK);
  ASSERT_EQ(object_->OnEndPage(), S_OK);
  EXPECT_EQ(object_->SaveJpgToPage(50), S_OK);
  EXPECT_EQ(context->Recording()->BinaryWriteCount(), 0);
  // Without a chart the file and VML members fail; a page member still
  // answers S_OK and writes nothing.
  ASSERT_EQ(object_->Close(), S_OK);
  com::Variant none;
  EXPECT_TRUE(com::FAILED(object_->get_SavePngToFile(BStr(Path("x.png").c_str()).Get(), none.Get())));
  EXPECT_TRUE(com::FAILED(object_->get_VML(none.Get())));
  const auto later = asp::RecordingScriptingContext::Create();
  ASSERT_EQ(object_->OnStartPage(later.Get()), S_OK);
  EXPECT_EQ(object_->SaveGifToPage(), S_OK);
  EXPECT_EQ(later->Recording()->BinaryWriteCount(), 0);
  EXPECT_EQ(later->Recording()->ContentType(), "text/html");
  EXPECT_FALSE(std::filesystem::exists(Path("x.png")));
}

// A zero byte inside the name would cut it short at the system and write
// the file before it: every save refuses such a name and writes nothing.
TEST_F(OutputMembers, SavesRefuseANameHoldingAZeroByte) {
  struct Case {
    const char* name;
    std::function<com::HRESULT(com::BSTR, com::VARIANT*)> save;
  };
  const Case cases[] = {
      {"c.jpg", [&](com::BSTR p, com::VARIANT* v) { return object_->get_SaveJpgToFile(p, 90, v); }},
      {"c.png", [&](com::BSTR p, com::VARIANT* v) { return object_->get_SavePngToFile(p, v); }},
      {"c.gif", [&](com::BSTR p, com::VARIANT* v) { return object_->get_SaveGifToFile(p, v); }},
      {"c.bmp", [&](com::BSTR p, com::VARIANT* v) { return object_->get_SaveBmpToFile(p, v); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = Path(c.name) + std::string(1, '\0') + "/elsewhere.png";
    com::Variant result;
    EXPECT_FALSE(BoolResult(c.save(BStr(name).Get(), result.Get()), result));
    EXPECT_FALSE(std::filesystem::exists(Path(c.name)));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(OutputMembers, VmlLeavesTheViewFlatAndEachCallAddsABlankToTheLeftLabels) {
  TChart& chart = Impl().RequireChart();
  chart.SetView3D(true);
  chart.SetView3DWalls(true);
  com::Variant first;
  ASSERT_EQ(object_->get_VML(first.Get()), S_OK) << ErrorDescription();
  ASSERT_EQ(first->vt, com::VT_BSTR);
  const std::string text = com::BstrToUtf8(first->bstrVal);
  EXPECT_FALSE(text.empty());
  EXPECT_FALSE(chart.View3D());
  EXPECT_FALSE(chart.View3DWalls());

  com::Variant second;
  ASSERT_EQ(object_->get_VML(second.Get()), S_OK);
  ASSERT_NE(chart.LeftAxis(), nullptr);
  const std::string format = chart.LeftAxis()->AxisValuesFormat();
  ASSERT_GE(format.size(), 2u);
  EXPECT_EQ(format.substr(format.size() - 2), "  ");
}

// A label format longer than the formatter takes is refused when set: the
// default comes in its place, and the saves and VML go on working. At the
// longest format the formatter takes, VML leaves its blank off.
TEST_F(OutputMembers, LabelFormatsTheLabelsCannotTakeAreRefusedWhenSet) {
  TChart& chart = Impl().RequireChart();
  ASSERT_EQ(object_->SetVAxisLabelFormat(BStr(std::string(5000, '0').c_str()).Get()), S_OK);
  ASSERT_EQ(object_->SetHAxisLabelFormat(BStr(std::string(5000, '#').c_str()).Get()), S_OK);
  EXPECT_EQ(chart.LeftAxis()->AxisValuesFormat(), "#,##0.###");
  EXPECT_EQ(chart.BottomAxis()->AxisValuesFormat(), "#,##0.###");
  com::Variant saved;
  EXPECT_TRUE(BoolResult(object_->get_SavePngToFile(BStr(Path("long.png").c_str()).Get(), saved.Get()), saved));
  com::Variant vml;
  ASSERT_EQ(object_->get_VML(vml.Get()), S_OK) << ErrorDescription();
  EXPECT_FALSE(com::BstrToUtf8(vml->bstrVal).empty());

  const std::string longest(4096, '#');
  ASSERT_EQ(object_->SetVAxisLabelFormat(BStr(longest.c_str()).Get()), S_OK);
  EXPECT_EQ(chart.LeftAxis()->AxisValuesFormat(), longest);
  for (int call = 0; call < 2; ++call) {
    com::Variant text;
    ASSERT_EQ(object_->get_VML(text.Get()), S_OK) << ErrorDescription();
    EXPECT_FALSE(com::BstrToUtf8(text->bstrVal).empty());
  }
  EXPECT_EQ(chart.LeftAxis()->AxisValuesFormat(), longest);
  com::Variant again;
  EXPECT_TRUE(BoolResult(object_->get_SavePngToFile(BStr(Path("longest.png").c_str()).Get(), again.Get()), again));
}

// The VML member shows every drawn text: a line series over 0 and 0.7 in a
// scientific format labels its origin 0 and its top 0.7, and one over 1e12
// and 1e12 + 0.5 labels nothing below its minimum.
TEST_F(OutputMembers, VmlShowsLabelsAtWholeIncrements) {
  TChart& chart = Impl().RequireChart();
  // The texts the VML draws: the contents of its text boxes.
  const auto texts = [&] {
    com::Variant vml;
    EXPECT_EQ(object_->get_VML(vml.Get()), S_OK) << ErrorDescription();
    const std::string page = com::BstrToUtf8(vml->bstrVal);
    std::vector<std::string> found;
    const std::string close = "</v:textbox>";
    for (std::size_t end = page.find(close); end != std::string::npos; end = page.find(close, end + 1)) {
      const std::size_t open = page.rfind('>', end);
      found.push_back(page.substr(open + 1, end - open - 1));
    }
    return found;
  };
  const auto has = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  chart.SeriesList()[0]->Clear();
  for (double v : {0.0, 0.7}) ASSERT_EQ(object_->AddValue(v, BStr("").Get(), BStr("CE2622").Get()), S_OK);
  ASSERT_EQ(object_->SetVAxisLabelFormat(BStr("0.000E+00").Get()), S_OK);
  // VML appends a blank to the left axis' format.
  std::vector<std::string> lines = texts();

  EXPECT_TRUE(has(lines, "0.000E+00 "));
  EXPECT_TRUE(has(lines, "7.000E-01 "));
  for (const std::string& line : lines) EXPECT_EQ(line.find("E-1"), std::string::npos) << line;

  chart.SeriesList()[0]->Clear();
  for (double v : {1e12, 1e12 + 0.5}) ASSERT_EQ(object_->AddValue(v, BStr("").Get(), BStr("CE2622").Get()), S_OK);
  ASSERT_EQ(object_->SetVAxisLabelFormat(BStr("#,##0.00").Get()), S_OK);
  lines = texts();
  EXPECT_TRUE(has(lines, "1,000,000,000,000.00 "));
  for (const std::string& line : lines) EXPECT_EQ(line.find("999,999,999,999"), std::string::npos) << line;
}

// Line breaks and tabs in a title and a text-out entry draw nothing: the
// picture is the one of the texts without them.
TEST_F(OutputMembers, ControlCharactersInTextsDrawNothing) {
  const auto draw = [&](const std::string& text) {
    EXPECT_EQ(object_->put_Title(BStr(text.c_str()).Get()), S_OK);
    Impl().SetTextOutList("");
    EXPECT_EQ(object_->SetTextOut(20, 60, BStr(text.c_str()).Get(), 12, BStr("Arial").Get(), 1, BStr("000000").Get(),
                                  BStr("").Get()),
              S_OK);
    return RenderChart(Impl());
  };
  const auto plain = draw("Sales2024Q1");
  const auto controls = draw("Sales\r\n2024\tQ1");
  ASSERT_EQ(plain->Width(), controls->Width());
  ASSERT_EQ(plain->Height(), controls->Height());
  int differing = 0;
  for (int y = 0; y < plain->Height(); ++y)
    for (int x = 0; x < plain->Width(); ++x) differing += plain->Pixel(x, y) != controls->Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

// A value name of a million characters in 350,000 lines: the VML holds
// only the lines the picture shows, so it is about as long as with a name
// of one line.
TEST_F(OutputMembers, VmlOfALabelOfManyLinesHoldsOnlyWhatThePictureShows) {
  const auto vml = [&](const std::string& name) {
    EXPECT_EQ(object_->Clear(), S_OK);
    EXPECT_EQ(object_->AddSeries(1, BStr("s").Get(), BStr("CE2622").Get()), S_OK);
    EXPECT_EQ(object_->AddValue(5, BStr(name).Get(), BStr("2449A2").Get()), S_OK);
    EXPECT_EQ(object_->AddValue(7, BStr("b").Get(), BStr("2C672D").Get()), S_OK);
    com::Variant v;
    EXPECT_EQ(object_->get_VML(v.Get()), S_OK) << ErrorDescription();
    return v->vt == com::VT_BSTR ? com::BstrToUtf8(v->bstrVal) : std::string();
  };
  std::string many;
  for (int i = 0; i < 350000; ++i) many += "a\r\n";
  const std::string one = vml("a\r\n");
  const std::string all = vml(many);
  ASSERT_FALSE(one.empty());
  EXPECT_LT(all.size(), one.size() + 16 * 1024) << one.size();
}

// Runs a shell command: its exit status, and what it printed (the last
// line feed taken off).
int RunCommand(const std::string& Command, std::string& Output) {
  Output.clear();
  FILE* pipe = ::popen(Command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) Output.append(buffer, n);
  const int status = ::pclose(pipe);
  if (!Output.empty() && Output.back() == '\n') Output.pop_back();
  return status;
}

// Every character XML 1.0 cannot hold, set through the Title member, is
// left out of the VML, and the rest of the title reads back from a parser.
TEST_F(OutputMembers, VmlOfATitleWithCharactersXmlCannotHoldParses) {
  std::string out;
  ASSERT_EQ(RunCommand("command -v xmllint", out), 0) << "xmllint is missing: scripts/install-deps.sh installs libxml2-utils";
  std::vector<char16_t> refused;
  for (char16_t c = 0; c < 0x20; ++c) {
    if (c != u'\t' && c != u'\n' && c != u'\r') refused.push_back(c);
  }
  refused.push_back(0xFFFE);
  refused.push_back(0xFFFF);
  std::u16string title = u"[";
  std::string expected = "[";
  for (char16_t c : refused) {
    title += c;
    title += u'.';
    expected += '.';
  }
  title += u"]";
  expected += "]";
  ASSERT_EQ(object_->put_Title(com::BStr(std::u16string_view(title)).Get()), S_OK) << ErrorDescription();
  // The characters reach the chart as they were given.
  ASSERT_EQ(Impl().RequireChart().Title().Text().Count(), 1);
  EXPECT_EQ(Impl().RequireChart().Title().Text()[0].size(), expected.size() + 29 + 2 * 3);

  com::Variant vml;
  ASSERT_EQ(object_->get_VML(vml.Get()), S_OK) << ErrorDescription();
  ASSERT_EQ(vml->vt, com::VT_BSTR);
  const std::string path = Path("title.xml");
  {
    // The member gives sibling elements; a root with the VML namespace
    // makes them one document.
    std::ofstream file(path, std::ios::binary);
    file << "<root xmlns:v=\"urn:schemas-microsoft-com:vml\">" << com::BstrToUtf8(vml->bstrVal) << "</root>";
  }
  const std::string file = "'" + path + "'";
  EXPECT_EQ(RunCommand("xmllint --noout " + file + " 2>&1", out), 0) << out;
  EXPECT_EQ(RunCommand("xmllint --xpath 'string(//*[local-name()=\"textbox\"][starts-with(., \"[\")])' " + file + " 2>&1", out), 0)
      << out;
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace plotvane::test
