// The chart's lifecycle members, the default look and its skins, and the
// appearance members, read back from the chart engine.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/axis/axis.h"
#include "engine/axis/axis_parts.h"
#include "engine/chart/custom_chart.h"
#include "engine/series/series_data.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "server/U_Chart.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::E_UNEXPECTED;
using com::HRESULT;
using com::LONG;
using com::S_OK;
using com::VARIANT_FALSE;
using com::VARIANT_TRUE;

// Together with NaN below, this feeds the rows that must leave an axis range or increment as it
// was.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// "RRGGBB" as the engine's 0x00BBGGRR, written out here independently of
// the component's parser.
constexpr TColor Rgb(unsigned rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

// Every test of this fixture starts with a chart already created. Calls go through object_, the
// interface, and are judged by their HRESULT, while Impl() reaches the object behind it so that
// the engine's own state can be compared.
class ChartMembers : public PlotvaneObjectTest {
 protected:
  void SetUp() override {
    // The base fixture supplies object_, so its set-up has to come before the CreateObject call.
    PlotvaneObjectTest::SetUp();
    ASSERT_EQ(object_->CreateObject(), S_OK);
  }
  // Looks the chart up afresh on each call, so it follows a second CreateObject. It must not be
  // used after Close, when the pointer is null; such tests ask Impl().Chart() instead.
  TChart& Chart() { return *Impl().Chart(); }
  TChartAxis& Left() { return *Chart().LeftAxis(); }
  // A plain series of a kind, kept by the object and added to the chart the
  // way AddSeries does it (independent of which series classes exist).
  void AddPlainSeries(std::uint8_t kind) {
    // The object takes ownership through the unique_ptr and hands back a reference, and the chart
    // then receives only a plain pointer. A series already in the slot is pushed out but survives
    // while the chart still lists it.
    TChartSeries& series = Impl().PutSeriesInSlot(kind, std::make_unique<TChartSeries>());
    Chart().AddSeries(&series);
    Impl().SetSeriesType(kind);
  }
  TChartAxis& Bottom() { return *Chart().BottomAxis(); }
};

// ---------------------------------------------------------------- lifecycle

TEST_F(ChartMembers, CreateObjectMakesA320By240ChartWithoutZoomInAHiddenHost) {
  // Fatal on purpose, because each Chart() call below dereferences this pointer.
  ASSERT_NE(Impl().Chart(), nullptr);
  EXPECT_EQ(Chart().Width(), 320);
  EXPECT_EQ(Chart().Height(), 240);
  EXPECT_FALSE(Chart().AllowZoom());
  EXPECT_FALSE(Chart().AnimatedZoom());
  ASSERT_NE(Impl().HostWindow(), nullptr);
  EXPECT_EQ(Chart().Parent(), Impl().HostWindow());
  EXPECT_FALSE(Impl().HostWindow()->Visible());
  EXPECT_EQ(Impl().SeriesColor(), "000080");
}

TEST_F(ChartMembers, CloseAnswersSuccessInEveryStateAndLeavesNothingBehind) {
  AddPlainSeries(1);
  // Gives the hue a value other than 0, so that the 0 read after Close shows a reset and not
  // merely an untouched default.
  ASSERT_EQ(object_->SetHue(20), S_OK);
  EXPECT_EQ(object_->Close(), S_OK);
  EXPECT_EQ(Impl().Chart(), nullptr);
  EXPECT_EQ(Impl().HostWindow(), nullptr);
  EXPECT_EQ(Impl().SeriesSlot(1), nullptr);
  EXPECT_EQ(Impl().KeptSeriesCount(), 0u);
  EXPECT_EQ(Impl().Hue(), 0);
  // Unlike Clear, which sets the series type back to 0, Close leaves it at the value
  // AddPlainSeries stored.
  EXPECT_EQ(Impl().SeriesType(), 1);  // kept
  // The chart is already gone here, so this covers closing twice in a row.
  EXPECT_EQ(object_->Close(), S_OK);

  // Members that need the chart fail after Close, with a message.
  LONG width = -1;
  EXPECT_EQ(object_->get_Width(&width), E_UNEXPECTED);
  EXPECT_EQ(ErrorDescription(), "There is no chart: call CreateObject first");
  EXPECT_EQ(object_->SetSkin(2), E_UNEXPECTED);
  EXPECT_EQ(object_->put_Title(nullptr), E_UNEXPECTED);
  EXPECT_EQ(object_->Clear(), E_UNEXPECTED);
  EXPECT_EQ(object_->SetHNum(0, 1), E_UNEXPECTED);  // swallows only its own steps' errors
  // CreateObject works again after Close.
  EXPECT_EQ(object_->CreateObject(), S_OK);
  // The default 320 shows that a complete new chart was built by the object that had been closed.
  EXPECT_EQ(object_->get_Width(&width), S_OK);
  EXPECT_EQ(width, 320);
}

// Uses the implementation class directly, with no interface in between. Its methods report a
// missing chart by throwing a C++ exception, whereas the tests that call through object_ see the
// same condition as E_UNEXPECTED.
TEST(ChartMembersBeforeCreate, CloseSucceedsOnANewObject) {
  TPlotvaneObject object;
  EXPECT_NO_THROW(object.Close());
  EXPECT_THROW(object.Width(), std::exception);
  EXPECT_THROW(object.SetHeight(500), std::exception);
}

TEST_F(ChartMembers, ASecondCreateObjectReleasesTheEarlierChartAndItsSeries) {
  // Two different kinds fill two slots, so releasing only the slot of the current series type
  // would not be enough to pass.
  AddPlainSeries(1);
  AddPlainSeries(2);
  const TChart* first = Impl().Chart();
  ASSERT_EQ(object_->CreateObject(), S_OK);
  EXPECT_NE(Impl().Chart(), nullptr);
  (void)first;
  // Visits each of the slots 1 to 7, not just the two filled above.
  for (std::uint8_t kind = 1; kind <= 7; ++kind) EXPECT_EQ(Impl().SeriesSlot(kind), nullptr);
  EXPECT_EQ(Impl().KeptSeriesCount(), 0u);
  EXPECT_EQ(Chart().SeriesCount(), 0);
}

TEST_F(ChartMembers, ClearEmptiesTheChartAndDropsSeriesThatNothingRefersTo) {
  // Both series have kind 1, so the second takes over the slot. The first is then held only
  // because the chart lists it, which is why two series are counted in the chart and two are kept.
  AddPlainSeries(1);
  AddPlainSeries(1);  // the first stays listed
  EXPECT_EQ(Chart().SeriesCount(), 2);
  EXPECT_EQ(Impl().KeptSeriesCount(), 2u);
  ASSERT_EQ(object_->Clear(), S_OK);
  EXPECT_EQ(Chart().SeriesCount(), 0);
  // Clear resets the current type even though the slot of that kind still holds its series.
  EXPECT_EQ(Impl().SeriesType(), 0);
  // The slot's series stays; the pushed-out one is referred to by nothing.
  EXPECT_NE(Impl().SeriesSlot(1), nullptr);
  EXPECT_EQ(Impl().KeptSeriesCount(), 1u);
  // A new series of the kind pushes the taken-out one away at once.
  AddPlainSeries(1);
  // The count stays at 1 because the series pushed out this time is no longer in the chart's list.
  // In the first half of the test the pushed-out series was still listed, and the same call raised
  // the count to 2.
  EXPECT_EQ(Impl().KeptSeriesCount(), 1u);
  EXPECT_EQ(Chart().SeriesCount(), 1);
}

TEST_F(ChartMembers, WidthAndHeightFollowTheirRulesBelowTheCapsAndRefuseBeyond) {
  // One call on one dimension, with the value that dimension must read back afterwards. Both
  // dimensions carry over from row to row on the same object, so the rows cannot be reordered or
  // removed independently.
  struct Case {
    bool width;
    LONG put;
    HRESULT result;
    int expected;
  };
  // A positive value below the default leaves the size alone: 200 keeps 320 at first and keeps 800
  // later. A negative value restores the default, so -5 turns 800 into 320. The largest side is
  // 16384. The area limit is inclusive: 16384 x 4096 is 67,108,864 pixels, exactly 64 x 1024 x
  // 1024, and passes, while a height of 4097 is refused. Once the width is down to 1000, a height
  // of 16384 fits as well.
  const Case cases[] = {
      {true, 0, S_OK, 320},       {true, 200, S_OK, 320},      {true, 800, S_OK, 800},
      {true, 200, S_OK, 800},     {true, -5, S_OK, 320},       {true, 16384, S_OK, 16384},
      {true, 16385, E_UNEXPECTED, 16384},                      {true, 0x7FFFFFFF, E_UNEXPECTED, 16384},
      {false, 0, S_OK, 240},      {false, 100, S_OK, 240},     {false, 241, S_OK, 241},
      // 16,384 x 4,097 is beyond 64 megapixels.
      {false, 4097, E_UNEXPECTED, 241},                        {false, 4096, S_OK, 4096},
      {true, 1000, S_OK, 1000},   {false, 16384, S_OK, 16384}, {false, -1, S_OK, 240},
  };
  for (const Case& c : cases) {
    const HRESULT hr = c.width ? object_->put_Width(c.put) : object_->put_Height(c.put);
    EXPECT_EQ(hr, c.result) << (c.width ? "Width " : "Height ") << c.put;
    if (hr != S_OK) {
      EXPECT_NE(ErrorDescription().find("too large"), std::string::npos);
    }
    // Starts at a value that no row expects, so a getter that answers S_OK without writing its
    // result is noticed. The read also follows refused calls, which must leave the earlier size in
    // place.
    LONG got = -1;
    ASSERT_EQ(c.width ? object_->get_Width(&got) : object_->get_Height(&got), S_OK);
    EXPECT_EQ(got, c.expected) << (c.width ? "Width " : "Height ") << c.put;
  }
}

// ---------------------------------------------------------------- default look and skins

struct PresetRow {
  // Colours as 0xRRGGBB, which Rgb() turns into the engine's byte order before comparing. The rows
  // of kPresets are filled by position, so the order of these fields must match them. Several
  // fields cover more than one part: titleFoot serves the title and the foot, axisLines also the
  // wall pens, and walls both the wall colour and its brush.
  unsigned gradientStart, gradientEnd, titleFoot, subTexts, axisLines, axisLabels, ticks, minorTicks, grids, walls,
      legendFrame;
};

// The skins as the component documents them, written out once here.
const PresetRow kPresets[8] = {
    {0xDEEBF7, 0x7BAAE7, 0x004080, 0x004080, 0x18518C, 0x10365C, 0x18518C, 0x2F85DB, 0x7BAAE7, 0xB9D2EA, 0x18518C},
    {0xFAEDDC, 0xEFC894, 0xAA6C1A, 0xAA6C1A, 0xAA6C1A, 0xAA6C1A, 0xAA6C1A, 0xD08520, 0xD08520, 0xEDC289, 0xAA6C1A},
    {0xFBE1E1, 0xF29F9F, 0xBF1313, 0xDF3131, 0xD31D1D, 0xBF1313, 0xD31D1D, 0xE75656, 0xE75656, 0xF2A2A2, 0xD31D1D},
    {0xE7FAE7, 0x88E688, 0x156815, 0x156815, 0x156815, 0x156815, 0x156815, 0x24B024, 0x24B024, 0x89E789, 0x156815},
    {0xF1D6F3, 0xD991DF, 0x7A2781, 0x7A2781, 0xA533AE, 0x7A2781, 0xA533AE, 0xC659CE, 0xC659CE, 0xE0A7E4, 0xA533AE},
    {0xFDFDEE, 0xEDED65, 0x84840F, 0x84840F, 0x84840F, 0x84840F, 0x84840F, 0xD8D818, 0xD8D818, 0xF2F28C, 0x84840F},
    {0xD9F7F9, 0x68DEE8, 0x127178, 0x127178, 0x127178, 0x127178, 0x127178, 0x20C4D0, 0x20C4D0, 0x84E4EC, 0x127178},
    {0xFFFFFF, 0xC5C5C5, 0x5B5B5B, 0x5B5B5B, 0x646464, 0x5B5B5B, 0x8F8F8F, 0xAFAFAF, 0x8F8F8F, 0xC5C5C5, 0x646464},
};

// The font name is not a parameter, as every font compared through here must be Arial. The where
// text goes into each message, since one helper serves many parts of eight skins.
void ExpectFont(const TFont& font, int size, TColor color, TFontStyles style, const std::string& where) {
  EXPECT_EQ(font.Size(), size) << where;
  EXPECT_EQ(font.Color(), color) << where;
  EXPECT_TRUE(font.Style() == style) << where;
  EXPECT_EQ(font.Name(), "Arial") << where;
}

void ExpectTitle(const TChartTitle& title, const char* text, int size, TColor color, TFontStyles style,
                 const std::string& where) {
  // Guards the index on the next line. A fatal failure inside a helper leaves only the helper, so
  // the caller goes on to compare the remaining parts.
  ASSERT_EQ(title.Text().Count(), 1) << where;
  EXPECT_EQ(title.Text()[0], text) << where;
  ExpectFont(title.Font(), size, color, style, where);
}

// Holds what the left and bottom axes have in common under every skin. Automatic scaling, an empty
// caption and a visible dotted grid are included because a skin has to put them back after they
// were changed.
void ExpectAxis(const TChartAxis& axis, const PresetRow& row, const std::string& where) {
  EXPECT_TRUE(axis.Visible()) << where;
  EXPECT_TRUE(axis.Automatic()) << where;
  EXPECT_EQ(axis.Title().Caption(), "") << where;
  EXPECT_EQ(axis.Axis().Color(), Rgb(row.axisLines)) << where;
  ExpectFont(axis.LabelsFont(), 9, Rgb(row.axisLabels), TFontStyles{}, where + " labels");
  EXPECT_EQ(axis.LabelStyle(), talAuto) << where;
  EXPECT_EQ(axis.MinorTicks().Color(), Rgb(row.minorTicks)) << where;
  EXPECT_EQ(axis.Ticks().Color(), Rgb(row.ticks)) << where;
  EXPECT_TRUE(axis.Grid().Visible()) << where;
  EXPECT_EQ(axis.Grid().Color(), Rgb(row.grids)) << where;
  EXPECT_EQ(axis.Grid().Style(), psDot) << where;
  EXPECT_EQ(axis.Grid().Mode(), pmCopy) << where;
  EXPECT_EQ(axis.Grid().Width(), 1) << where;
  EXPECT_FALSE(axis.GridCentered()) << where;
}

// A wall carries its colour twice, on itself and on its brush, and both have to follow the same
// preset column.
void ExpectWall(const TChartWall& wall, const PresetRow& row, const std::string& where) {
  EXPECT_EQ(wall.Color(), Rgb(row.walls)) << where;
  EXPECT_EQ(wall.Pen().Color(), Rgb(row.axisLines)) << where;
  EXPECT_EQ(wall.Brush().Style(), bsSolid) << where;
  EXPECT_EQ(wall.Brush().Color(), Rgb(row.walls)) << where;
}

// Compares a chart with the complete look of one preset. Values written here as constants are the
// same for every skin; only what is read from row differs between them. The checks are non-fatal,
// so one run lists all the differences.
void ExpectLook(TChart& chart, const PresetRow& row, const std::string& where) {
  EXPECT_FALSE(chart.View3D()) << where;
  EXPECT_FALSE(chart.View3DWalls()) << where;
  EXPECT_EQ(chart.Chart3DPercent(), 30) << where;
  EXPECT_TRUE(chart.Gradient().Visible()) << where;
  EXPECT_EQ(chart.Gradient().Direction(), gdBottomTop) << where;
  EXPECT_EQ(chart.Gradient().StartColor(), Rgb(row.gradientStart)) << where;
  EXPECT_EQ(chart.Gradient().EndColor(), Rgb(row.gradientEnd)) << where;
  // A clear pen means no frame is drawn. SetFrameStyle changes the width and colour but leaves
  // this style clear, as its row in the member table shows.
  EXPECT_EQ(chart.Frame()->Style(), psClear) << where;
  const TFontStyles bold{fsBold};
  ExpectTitle(chart.Title(), "Plotvane 统计图组件", 13, Rgb(row.titleFoot), bold, where + " title");
  ExpectTitle(chart.Foot(), "http://www.plotvane.example", 9, Rgb(row.titleFoot), {}, where + " foot");
  ExpectTitle(chart.SubTitle(), "作者:Orrel Tamsk", 10, Rgb(row.subTexts), bold, where + " subtitle");
  ExpectTitle(chart.SubFoot(), "欢迎您使用本组件", 9, Rgb(row.subTexts), {}, where + " sub-foot");
  EXPECT_TRUE(chart.AxisVisible()) << where;
  EXPECT_EQ(chart.BorderWidth(), 0) << where;
  EXPECT_EQ(chart.BevelWidth(), 1) << where;
  EXPECT_EQ(chart.BevelOuter(), bvNone) << where;
  EXPECT_EQ(chart.BevelInner(), bvNone) << where;
  // The top axis keeps a solid grid, in contrast to the dotted grids ExpectAxis requires of the
  // left and bottom axes.
  EXPECT_EQ(chart.TopAxis()->Grid().Style(), psSolid) << where;
  ExpectAxis(*chart.LeftAxis(), row, where + " left axis");
  // Asked for the left axis only and kept out of ExpectAxis, because a skin does not bring back a
  // bottom axis line that was hidden earlier.
  EXPECT_TRUE(chart.LeftAxis()->Axis().Visible()) << where;
  ExpectAxis(*chart.BottomAxis(), row, where + " bottom axis");
  ExpectWall(chart.LeftWall(), row, where + " left wall");
  ExpectWall(chart.BottomWall(), row, where + " bottom wall");
  const TChartLegend& legend = chart.Legend();
  EXPECT_TRUE(legend.Visible()) << where;
  EXPECT_EQ(legend.Color(), 0xFFFFFFu) << where;
  EXPECT_EQ(legend.Alignment(), laRight) << where;
  EXPECT_EQ(legend.LegendStyle(), lsAuto) << where;
  // Black text on a white legend is common to all skins; of the legend's colours only the frame
  // comes from the preset.
  EXPECT_EQ(legend.Font().Color(), 0u) << where;
  EXPECT_EQ(legend.Font().Name(), "Arial") << where;
  EXPECT_EQ(legend.Font().Size(), 8) << where;
  EXPECT_TRUE(legend.Font().Style() == TFontStyles{}) << where;
  EXPECT_EQ(legend.Frame().Color(), Rgb(row.legendFrame)) << where;
  EXPECT_EQ(legend.Brush().Color(), 0xFFFFFFu) << where;
  EXPECT_EQ(legend.Brush().Style(), bsSolid) << where;
  EXPECT_EQ(legend.ShadowColor(), 0xFFFFFFu) << where;
  EXPECT_EQ(legend.Shadow().HorizSize(), 0) << where;
  EXPECT_EQ(legend.Shadow().VertSize(), 0) << where;
}

// The look straight after CreateObject is that of skin 1, the first row of the presets.
TEST_F(ChartMembers, CreateObjectGivesTheDefaultLook) { ExpectLook(Chart(), kPresets[0], "CreateObject"); }

TEST_F(ChartMembers, EachSkinGivesTheLookInItsColours) {
  // Skin numbers as a page passes them; everything outside 1..8 is skin 1.
  const std::pair<LONG, int> skins[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7},
                                        {8, 8}, {0, 1}, {9, 1}, {-1, 1}, {0x7FFFFFFF, 1}};
  // All skins are applied to the same chart one after another, so each must also replace every
  // colour left by the one before. Numbers out of range come last and must lead back to skin 1
  // from whatever was set.
  for (const auto& [id, preset] : skins) {
    // Disturb a few settings first so that the skin has to put them back.
    ASSERT_EQ(object_->put_Title(com::BStr("mine").Get()), S_OK);
    // Width 0 hides the left grid, and the next call switches the bottom axis from automatic
    // scaling to a fixed range. ExpectAxis requires both to be undone.
    ASSERT_EQ(object_->SetVGridStyle(0, nullptr), S_OK);
    ASSERT_EQ(object_->SetHNum(0, 100), S_OK);
    ASSERT_EQ(object_->put_View3D(VARIANT_TRUE), S_OK);
    ASSERT_EQ(object_->SetSkin(id), S_OK);
    // Presets count from 1 and the array from 0: skin 9 maps to preset 1 and is compared with row
    // 0.
    ExpectLook(Chart(), kPresets[preset - 1], "skin " + std::to_string(id));
  }
}

TEST_F(ChartMembers, SkinsKeepAHiddenBottomAxisLineAndTheSizeAndSeries) {
  // Width 0 hides the line, and no colour is needed for that. Both axis lines are hidden here so
  // that the different treatment of the two by the skin can be seen.
  ASSERT_EQ(object_->SetHAxisStyle(0, nullptr), S_OK);
  ASSERT_EQ(object_->SetVAxisStyle(0, nullptr), S_OK);
  ASSERT_EQ(object_->put_Width(640), S_OK);
  AddPlainSeries(1);
  ASSERT_EQ(object_->SetSkin(4), S_OK);
  // The skin leaves the bottom line hidden but shows the left one again. The size and the series
  // are not part of a skin and stay too.
  EXPECT_FALSE(Bottom().Axis().Visible());
  EXPECT_TRUE(Left().Axis().Visible());
  EXPECT_EQ(Chart().Width(), 640);
  EXPECT_EQ(Chart().SeriesCount(), 1);
}

// ---------------------------------------------------------------- appearance members

struct MemberCase {
  // A row pairs a call made through the interface with a look at the engine's chart, so a member
  // that answers S_OK but writes to the wrong property still fails.
  const char* call;  // what the row does, for messages
  std::function<HRESULT(IPlotvaneObject&)> run;
  std::function<bool(TChart&)> check;
};

com::BSTR B(const char* text) {
  // The raw BSTR returned belongs to an entry of this list. Nothing removes entries, so a lambda
  // in the table can pass the pointer on without owning or freeing it.
  static thread_local std::vector<com::BStr> keep;
  keep.emplace_back(text);
  return keep.back().Get();
}

TEST_F(ChartMembers, EachMemberWritesItsEngineProperty) {
  using O = IPlotvaneObject;
  // The rows run in order on one chart and some build on earlier ones: increments of -1 and
  // infinity must leave the 5 set just before, and the sub-foot still has size 14 from the
  // preceding row. Oversized numbers are treated differently by each member. Font style 257 acts
  // as 1 (257 - 256) and size 300 becomes 44 (300 - 256), but grid width 999 stops at 255, and
  // angle 258 gives 0 degrees, not the 90 that angle 2 gives.
  const MemberCase cases[] = {
      {"Title", [](O& o) { return o.put_Title(B("Sales")); },
       [](TChart& c) { return c.Title().Text().Count() == 1 && c.Title().Text()[0] == "Sales"; }},
      {"Foot", [](O& o) { return o.put_Foot(B("f")); }, [](TChart& c) { return c.Foot().Text()[0] == "f"; }},
      {"SubTitle", [](O& o) { return o.put_SubTitle(B("s")); },
       [](TChart& c) { return c.SubTitle().Text()[0] == "s" && c.SubFoot().Text()[0] != "s"; }},
      {"SubFoot", [](O& o) { return o.put_SubFoot(B("sf")); }, [](TChart& c) { return c.SubFoot().Text()[0] == "sf"; }},
      {"HText", [](O& o) { return o.put_HText(B("x")); }, [](TChart& c) { return c.BottomAxis()->Title().Caption() == "x"; }},
      {"VText", [](O& o) { return o.put_VText(B("y")); }, [](TChart& c) { return c.LeftAxis()->Title().Caption() == "y"; }},
      {"TitleAlign 1", [](O& o) { return o.put_TitleAlign(1); }, [](TChart& c) { return c.Title().Alignment() == taLeftJustify; }},
      {"TitleAlign 3", [](O& o) { return o.put_TitleAlign(3); }, [](TChart& c) { return c.Title().Alignment() == taRightJustify; }},
      {"TitleAlign 9", [](O& o) { return o.put_TitleAlign(9); }, [](TChart& c) { return c.Title().Alignment() == taCenter; }},
      {"FootAlign 1", [](O& o) { return o.put_FootAlign(1); }, [](TChart& c) { return c.Foot().Alignment() == taLeftJustify; }},
      {"SubTitleAlign 3", [](O& o) { return o.put_SubTitleAlign(3); }, [](TChart& c) { return c.SubTitle().Alignment() == taRightJustify; }},
      {"SubFootAlign -1", [](O& o) { return o.put_SubFootAlign(-1); }, [](TChart& c) { return c.SubFoot().Alignment() == taCenter; }},
      {"SetTitleFont", [](O& o) { return o.SetTitleFont(20, B("Courier"), 2, B("FF0000")); },
       [](TChart& c) {
         // Colour texts are red, green, blue, while the engine's number holds red in its lowest
         // byte, so "FF0000" is compared with 0x0000FF. Other rows cover unusual texts: an empty
         // one gives 0, "GG" gives 0x800000, a leading # is accepted, and "ABC" is read in pairs
         // from the left as red AB and green 0C, hence 0xCAB.
         const TFont& f = c.Title().Font();
         return f.Size() == 20 && f.Name() == "Courier" && f.Style() == TFontStyles{fsItalic} && f.Color() == 0x0000FFu;
       }},
      {"SetFootFont 257 style", [](O& o) { return o.SetFootFont(11, B(""), 257, B("00FF00")); },
       [](TChart& c) { return c.Foot().Font().Size() == 11 && c.Foot().Font().Style() == TFontStyles{fsBold} && c.Foot().Font().Name() == "Arial"; }},
      // Crossed on purpose: the subtitle setter reaches the sub-foot.
      {"SetSubTitleFont", [](O& o) { return o.SetSubTitleFont(14, B("Arial"), 0, B("000000")); },
       [](TChart& c) { return c.SubFoot().Font().Size() == 14 && c.SubTitle().Font().Size() == 10; }},
      {"SetSubFootFont", [](O& o) { return o.SetSubFootFont(15, B("Arial"), 0, B("000000")); },
       [](TChart& c) { return c.SubTitle().Font().Size() == 15 && c.SubFoot().Font().Size() == 14; }},
      {"SetLegendFont", [](O& o) { return o.SetLegendFont(7, B("Arial"), 3, B("0000FF")); },
       [](TChart& c) { return c.Legend().Font().Size() == 7 && c.Legend().Font().Style() == TFontStyles{fsUnderline} && c.Legend().Font().Color() == 0xFF0000u; }},
      {"SetHLabelFont", [](O& o) { return o.SetHLabelFont(12, B("Arial"), 4, B("")); },
       [](TChart& c) { return c.BottomAxis()->LabelsFont().Size() == 12 && c.BottomAxis()->LabelsFont().Color() == 0u; }},
      {"SetVLabelFont", [](O& o) { return o.SetVLabelFont(300, B("Arial"), 0, B("GG")); },
       [](TChart& c) { return c.LeftAxis()->LabelsFont().Size() == 44 && c.LeftAxis()->LabelsFont().Color() == 0x800000u; }},
      {"SetHTextFont", [](O& o) { return o.SetHTextFont(16, B("Arial"), 1, B("123456")); },
       [](TChart& c) { return c.BottomAxis()->Title().Font().Size() == 16 && c.BottomAxis()->Title().Font().Color() == 0x563412u; }},
      {"SetVTextFont", [](O& o) { return o.SetVTextFont(17, B("Arial"), 1, B("123456")); },
       [](TChart& c) { return c.LeftAxis()->Title().Font().Size() == 17; }},
      {"ViewAxis false", [](O& o) { return o.put_ViewAxis(VARIANT_FALSE); }, [](TChart& c) { return !c.AxisVisible(); }},
      {"SetHAxisStyle 3", [](O& o) { return o.SetHAxisStyle(3, B("FF0000")); },
       [](TChart& c) { return c.BottomAxis()->Axis().Width() == 3 && c.BottomAxis()->Axis().Color() == 0xFFu && c.BottomAxis()->Axis().Visible(); }},
      {"SetVAxisStyle 0", [](O& o) { return o.SetVAxisStyle(0, B("FF0000")); }, [](TChart& c) { return !c.LeftAxis()->Axis().Visible(); }},
      {"SetHGridStyle 999", [](O& o) { return o.SetHGridStyle(999, B("00FF00")); },
       [](TChart& c) { return c.BottomAxis()->Grid().Width() == 255 && c.BottomAxis()->Grid().Color() == 0xFF00u; }},
      {"SetVGridStyle 0", [](O& o) { return o.SetVGridStyle(0, B("")); }, [](TChart& c) { return !c.LeftAxis()->Grid().Visible(); }},
      {"SetHLabelStyle 1 true", [](O& o) { return o.SetHLabelStyle(1, VARIANT_TRUE); },
       [](TChart& c) { return c.BottomAxis()->LabelStyle() == talText && !c.BottomAxis()->GridCentered(); }},
      {"SetHLabelStyle 2 false", [](O& o) { return o.SetHLabelStyle(2, VARIANT_FALSE); },
       [](TChart& c) { return c.BottomAxis()->LabelStyle() == talMark && c.BottomAxis()->GridCentered(); }},
      {"SetVLabelStyle 3", [](O& o) { return o.SetVLabelStyle(3, VARIANT_TRUE); }, [](TChart& c) { return c.LeftAxis()->LabelStyle() == talValue; }},
      {"SetVLabelStyle 4", [](O& o) { return o.SetVLabelStyle(4, VARIANT_TRUE); }, [](TChart& c) { return c.LeftAxis()->LabelStyle() == talNone; }},
      {"SetVLabelStyle 0", [](O& o) { return o.SetVLabelStyle(0, VARIANT_TRUE); }, [](TChart& c) { return c.LeftAxis()->LabelStyle() == talText; }},
      {"SetHAxisLabelFormat", [](O& o) { return o.SetHAxisLabelFormat(B("0.00")); }, [](TChart& c) { return c.BottomAxis()->AxisValuesFormat() == "0.00"; }},
      {"SetVAxisLabelFormat", [](O& o) { return o.SetVAxisLabelFormat(B("#%")); }, [](TChart& c) { return c.LeftAxis()->AxisValuesFormat() == "#%"; }},
      {"SetHAxisLabelAngle 2", [](O& o) { return o.SetHAxisLabelAngle(2); }, [](TChart& c) { return c.BottomAxis()->LabelsAngle() == 90; }},
      {"SetVAxisLabelAngle 3", [](O& o) { return o.SetVAxisLabelAngle(3); }, [](TChart& c) { return c.LeftAxis()->LabelsAngle() == 270; }},
      {"SetVAxisLabelAngle 258", [](O& o) { return o.SetVAxisLabelAngle(258); }, [](TChart& c) { return c.LeftAxis()->LabelsAngle() == 0; }},
      {"SetHAxisIncrement 5", [](O& o) { return o.SetHAxisIncrement(5); }, [](TChart& c) { return c.BottomAxis()->Increment() == 5; }},
      {"SetHAxisIncrement -1", [](O& o) { return o.SetHAxisIncrement(-1); }, [](TChart& c) { return c.BottomAxis()->Increment() == 5; }},
      {"SetHAxisIncrement inf", [](O& o) { return o.SetHAxisIncrement(kInf); }, [](TChart& c) { return c.BottomAxis()->Increment() == 5; }},
      {"SetVAxisIncrement NaN", [](O& o) { return o.SetVAxisIncrement(kNaN); }, [](TChart& c) { return c.LeftAxis()->Increment() == 0; }},
      {"SetHNum 10 10", [](O& o) { return o.SetHNum(10, 10); }, [](TChart& c) { return c.BottomAxis()->Automatic(); }},
      {"SetHNum 0 inf", [](O& o) { return o.SetHNum(0, kInf); }, [](TChart& c) { return c.BottomAxis()->Automatic(); }},
      {"SetHNum -inf 0", [](O& o) { return o.SetHNum(-kInf, 0); }, [](TChart& c) { return c.BottomAxis()->Automatic(); }},
      {"SetHNum NaN 1", [](O& o) { return o.SetHNum(kNaN, 1); }, [](TChart& c) { return c.BottomAxis()->Automatic(); }},
      {"SetHNum 0 100", [](O& o) { return o.SetHNum(0, 100); },
       [](TChart& c) {
         // Only a finite range whose ends differ turns automatic scaling off, and then for both
         // ends; the four rows before this one must leave it on. The SetVNum row that follows has
         // finite ends whose difference, 2e308, is too large for a double, and it must still be
         // accepted.
         const TChartAxis& a = *c.BottomAxis();
         return !a.Automatic() && !a.AutomaticMinimum() && !a.AutomaticMaximum() && a.Minimum() == 0 && a.Maximum() == 100;
       }},
      {"SetVNum -1e308 1e308", [](O& o) { return o.SetVNum(-1e308, 1e308); }, [](TChart& c) { return c.LeftAxis()->Maximum() == 1e308; }},
      {"SetHWallColor", [](O& o) { return o.SetHWallColor(B("#102030")); }, [](TChart& c) { return c.BottomWall().Color() == 0x302010u; }},
      {"SetVWallColor", [](O& o) { return o.SetVWallColor(B("102030")); }, [](TChart& c) { return c.LeftWall().Color() == 0x302010u; }},
      {"BgColor", [](O& o) { return o.put_BgColor(B("ABC")); }, [](TChart& c) { return c.Color() == 0xCABu; }},
      {"SetGradientColor 3", [](O& o) { return o.SetGradientColor(3, B("FF0000"), B("0000FF")); },
       [](TChart& c) {
         // Direction 3 is from the centre and 7 is top to bottom, while 8 gives the default bottom
         // to top. Further down, the shadow size is held within -16384 to 16384 with its sign
         // kept, even for the smallest LONG, which has no positive counterpart.
         const TDezGradient& g = c.Gradient();
         return g.Visible() && g.Direction() == gdFromCenter && g.StartColor() == 0xFFu && g.EndColor() == 0xFF0000u;
       }},
      {"SetGradientColor 7", [](O& o) { return o.SetGradientColor(7, B(""), B("")); }, [](TChart& c) { return c.Gradient().Direction() == gdTopBottom; }},
      {"SetGradientColor 8", [](O& o) { return o.SetGradientColor(8, B(""), B("")); }, [](TChart& c) { return c.Gradient().Direction() == gdBottomTop; }},
      {"SetFrameStyle 2", [](O& o) { return o.SetFrameStyle(2, B("00FF00")); },
       [](TChart& c) { return c.Frame()->Width() == 2 && c.Frame()->Color() == 0xFF00u && c.Frame()->Style() == psClear; }},
      {"View3D", [](O& o) { return o.put_View3D(VARIANT_TRUE); }, [](TChart& c) { return c.View3D() && c.View3DWalls(); }},
      {"Percent3D 100", [](O& o) { return o.put_Percent3D(100); }, [](TChart& c) { return c.Chart3DPercent() == 100; }},
      {"ViewLegend", [](O& o) { return o.put_ViewLegend(VARIANT_FALSE); }, [](TChart& c) { return !c.Legend().Visible(); }},
      {"SetLegendColor", [](O& o) { return o.SetLegendColor(B("00FFFF")); }, [](TChart& c) { return c.Legend().Color() == 0xFFFF00u; }},
      {"SetLegendShadow -4", [](O& o) { return o.SetLegendShadow(-4, B("FF0000")); },
       [](TChart& c) { return c.Legend().Shadow().HorizSize() == -4 && c.Legend().Shadow().VertSize() == -4 && c.Legend().ShadowColor() == 0xFFu; }},
      {"SetLegendShadow huge", [](O& o) { return o.SetLegendShadow(0x7FFFFFFF, B("")); },
       [](TChart& c) { return c.Legend().Shadow().HorizSize() == 16384; }},
      {"SetLegendShadow -huge", [](O& o) { return o.SetLegendShadow(-0x7FFFFFFF - 1, B("")); },
       [](TChart& c) { return c.Legend().Shadow().VertSize() == -16384; }},
      {"LegendAlign 1", [](O& o) { return o.put_LegendAlign(1); }, [](TChart& c) { return c.Legend().Alignment() == laBottom; }},
      {"LegendAlign 4", [](O& o) { return o.put_LegendAlign(4); }, [](TChart& c) { return c.Legend().Alignment() == laTop; }},
      {"LegendAlign 5", [](O& o) { return o.put_LegendAlign(5); }, [](TChart& c) { return c.Legend().Alignment() == laRight; }},
      {"LegendAlign -1", [](O& o) { return o.put_LegendAlign(2); }, [](TChart& c) { return c.Legend().Alignment() == laLeft; }},
      {"LegendStyle 3", [](O& o) { return o.put_LegendStyle(3); }, [](TChart& c) { return c.Legend().LegendStyle() == lsValues; }},
      {"LegendStyle 0", [](O& o) { return o.put_LegendStyle(0); }, [](TChart& c) { return c.Legend().LegendStyle() == lsAuto; }},
  };
  for (const MemberCase& c : cases) {
    // Run and check come in pairs, before a later row can overwrite the property. Both are
    // non-fatal, so a failing row does not hide the ones after it.
    EXPECT_EQ(c.run(*object_), S_OK) << c.call << ": " << ErrorDescription();
    EXPECT_TRUE(c.check(Chart())) << c.call;
  }
}

TEST_F(ChartMembers, RefusalsKeepTheOldValue) {
  // Zero lies just below the permitted 1 to 100. The refusal must leave the 30 that CreateObject
  // set, and the member table covers the upper end with 100.
  EXPECT_EQ(object_->put_Percent3D(0), E_UNEXPECTED);
  EXPECT_EQ(ErrorDescription(), "3D effect percent must be between 1 and 100");
  EXPECT_EQ(Chart().Chart3DPercent(), 30);
  // The smallest 32-bit number, written as a subtraction because its positive form does not fit an
  // int. It must be refused and not cut down to something within the range.
  EXPECT_EQ(object_->put_Percent3D(-2147483647 - 1), E_UNEXPECTED);
  EXPECT_EQ(Chart().Chart3DPercent(), 30);
  // A hidden pen stays hidden when a later width is above 0.
  ASSERT_EQ(object_->SetHAxisStyle(0, nullptr), S_OK);
  // The width and colour are still stored while the line is hidden, so a refusal to show it does
  // not mean that the call was ignored.
  ASSERT_EQ(object_->SetHAxisStyle(2, com::BStr("FF0000").Get()), S_OK);
  EXPECT_FALSE(Bottom().Axis().Visible());
  EXPECT_EQ(Bottom().Axis().Width(), 2);
}

TEST_F(ChartMembers, BackImageLoadsThroughThePictureLoaderAndSwallowsFailures) {
  // A missing file, an unknown extension and a damaged file all answer S_OK
  // and leave the picture as it was.
  // Names of this process's own, as other test runs may share the folder.
  const std::string folder = ::testing::TempDir();
  // The process number makes the names of the files written here differ between test runs going on
  // at the same time.
  const std::string tag = "_" + std::to_string(::getpid());
  const std::string damaged = folder + "/pv_back_damaged" + tag + ".png";
  FILE* f = std::fopen(damaged.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The name ends in .png but the content is plain text, so it is the reading of the picture that
  // fails and not the choice by extension.
  std::fputs("not a picture", f);
  std::fclose(f);
  for (const std::string& path : {folder + "/pv_missing.bmp", folder + "/pv_back.unknown", damaged, std::string()}) {
    EXPECT_EQ(object_->put_BackImage(com::BStr(path.c_str()).Get()), S_OK) << path;
    // No picture has been loaded yet, so either no picture object or an empty one counts as
    // unchanged.
    EXPECT_TRUE(Chart().BackImageIfAny() == nullptr || Chart().BackImageIfAny()->Empty()) << path;
  }
  // A real picture: a BMP written by the platform's own bitmap.
  const std::string good = folder + "/pv_back_good" + tag + ".bmp";
  {
    TPicture picture;
    // The two sides differ so that a mix-up of width and height would show in the sizes read back
    // below.
    picture.Bitmap().SetSize(3, 2);
    picture.SaveToFile(good);
  }
  EXPECT_EQ(object_->put_BackImage(com::BStr(good.c_str()).Get()), S_OK);
  // Needed because a failed load also answers S_OK; the result code alone would not show that the
  // picture arrived.
  ASSERT_NE(Chart().BackImageIfAny(), nullptr);
  EXPECT_EQ(Chart().BackImage().Width(), 3);
  EXPECT_EQ(Chart().BackImage().Height(), 2);
  // A later failure keeps it.
  EXPECT_EQ(object_->put_BackImage(com::BStr(damaged.c_str()).Get()), S_OK);
  // The width is still 3, so a failed load must not empty the present picture before it knows that
  // the new file can be read.
  EXPECT_EQ(Chart().BackImage().Width(), 3);
  std::remove(damaged.c_str());
  std::remove(good.c_str());
}

}  // namespace
}  // namespace plotvane::test
