// The series and value members through the early-bound interface, read
// back from the engine: the series kinds' table, values, null points and
// random colours, the marks setters, and the kind-specific setters on
// kinds they do not name.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "engine/series/bar/bar_series.h"
#include "engine/series/line/line_series.h"
#include "engine/series/pie/pie_series.h"
#include "engine/chart/custom_chart.h"
#include "engine/series/labels_list.h"
#include "engine/series/series_data.h"
#include "engine/series/series_marks.h"
#include "platform/com/bstr.h"
#include "server/component/argument_conversions.h"
#include "server/component/series_kinds.h"
#include "engine/DezPolar.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::BStr;
using com::S_OK;

// Gives each test an object that already has a chart but no series. Tests either go through
// AddSeries, for a real kind's class, or through PlainSeries, for a bare series, then call the
// interface on object_ and read the result from the engine through Impl().
class SeriesMembers : public PlotvaneObjectTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because object_ is used straight after it. If the ASSERT below
    // fails, the test body is not run.
    PlotvaneObjectTest::SetUp();
    ASSERT_EQ(object_->CreateObject(), S_OK);
  }
  // A series of the engine's base class in the slot of kind 1, listed by
  // the chart and current: what AddSeries does once a kind's class is
  // built, without the class.
  TChartSeries& PlainSeries(std::uint8_t kind = 1) {
    // Ownership moves to the object with the unique_ptr; the chart gets only a plain pointer to
    // the same series. The slot must be filled first, since it yields the reference used below.
    TChartSeries& s = Impl().PutSeriesInSlot(kind, std::make_unique<TChartSeries>());
    Impl().RequireChart().AddSeries(&s);
    // Setters and AddValue find their series through the current kind, so without this they would
    // look in the slot of whichever kind was current before.
    Impl().SetSeriesType(kind);
    return s;
  }
};

TEST_F(SeriesMembers, AddSeriesMakesTheKindsClassOrNamesTheKindItLacks) {
  // The slot is the expected one and may differ from the kind passed: 0, 8 and -3 lie outside 1 to
  // 7 and all end up as a bar in slot 1.
  struct Case {
    std::int32_t kind;
    std::uint8_t slot;
    std::function<bool(const TChartSeries*)> isClass;  // null: not built yet
    const char* message;
  } const cases[] = {
      {1, 1, [](const TChartSeries* s) { return dynamic_cast<const TBarSeries*>(s) != nullptr; }, nullptr},
      {0, 1, [](const TChartSeries* s) { return dynamic_cast<const TBarSeries*>(s) != nullptr; }, nullptr},
      {8, 1, [](const TChartSeries* s) { return dynamic_cast<const TBarSeries*>(s) != nullptr; }, nullptr},
      {-3, 1, [](const TChartSeries* s) { return dynamic_cast<const TBarSeries*>(s) != nullptr; }, nullptr},
      {2, 2, [](const TChartSeries* s) { return dynamic_cast<const THorizBarSeries*>(s) != nullptr; }, nullptr},
      {3, 3, [](const TChartSeries* s) { return dynamic_cast<const TLineSeries*>(s) != nullptr; }, nullptr},
      {4, 4, [](const TChartSeries* s) { return dynamic_cast<const TPieSeries*>(s) != nullptr; }, nullptr},
      {5, 5, [](const TChartSeries* s) { return dynamic_cast<const TPointSeries*>(s) != nullptr; }, nullptr},
      {6, 6, [](const TChartSeries* s) { return dynamic_cast<const TAreaSeries*>(s) != nullptr; }, nullptr},
      {7, 7, [](const TChartSeries* s) { return dynamic_cast<const TRadarSeries*>(s) != nullptr; }, nullptr},
  };
  TChart& chart = Impl().RequireChart();
  for (const Case& c : cases) {
    // One chart serves every case, so the count is taken afresh each round. It must grow by one
    // even when slot 1 is refilled, because the chart keeps the earlier series.
    const int before = chart.SeriesCount();
    const std::uint8_t kindBefore = Impl().SeriesType();
    const com::HRESULT hr = object_->AddSeries(c.kind, BStr("sales").Get(), BStr("CE2622").Get());
    if (!c.isClass) {
      EXPECT_TRUE(com::FAILED(hr)) << c.kind;
      EXPECT_EQ(ErrorDescription(), c.message);
      EXPECT_EQ(chart.SeriesCount(), before);
      EXPECT_EQ(Impl().SeriesType(), kindBefore);
      EXPECT_EQ(Impl().SeriesSlot(c.slot), nullptr);
      continue;
    }
    ASSERT_EQ(hr, S_OK) << c.kind << ": " << ErrorDescription();
    TChartSeries* s = Impl().SeriesSlot(c.slot);
    ASSERT_TRUE(c.isClass(s)) << c.kind;
    EXPECT_EQ(Impl().SeriesType(), c.slot);
    EXPECT_EQ(chart.SeriesCount(), before + 1);
    EXPECT_EQ(chart.Series(chart.SeriesCount() - 1), s);  // drawn after the ones before it
    EXPECT_EQ(s->Title(), "sales");
    // The string is RRGGBB but TColor holds blue in the high byte, so CE 26 22 becomes 0x2226CE.
    // The other colour checks in these tests swap the bytes in the same way.
    EXPECT_EQ(s->SeriesColor(), TColor(0x2226CE));
    EXPECT_EQ(s->Marks().Shadow().HorizSize(), 0);
    EXPECT_EQ(s->Marks().Shadow().VertSize(), 0);
    // The object keeps the colour as its string, unconverted; SetSeriesColorEach later reuses that
    // string for values.
    EXPECT_EQ(Impl().SeriesColor(), "CE2622");
  }
  // Two bar series are both drawn; values go to the latest.
  TChartSeries* latest = Impl().SeriesSlot(1);
  ASSERT_EQ(object_->AddSeries(1, BStr("b").Get(), BStr("").Get()), S_OK);
  ASSERT_NE(Impl().SeriesSlot(1), latest);
  ASSERT_EQ(object_->AddValue(5, BStr("x").Get(), BStr("0000FF").Get()), S_OK);
  EXPECT_EQ(latest->Count(), 0);
  EXPECT_EQ(Impl().SeriesSlot(1)->Count(), 1);
}

// Which kind-specific members act on which kinds, as the series kinds'
// list says; a number that is no kind has none.
TEST(SeriesKinds, EachKindSpecificMemberActsOnItsKindsOnly) {
  // A plain TEST is enough, as the kinds' table is read without an object or a chart.
  struct Case {
    TKindMembers member;
    const char* name;
    std::set<int> kinds;
  } const cases[] = {
      {kSetBorderStyle, "SetBorderStyle", {1, 2, 3, 4, 5, 6, 7}},
      {kSetBarStyle, "SetBarStyle", {1, 2}},
      {kSetPointStyle, "SetPointStyle", {3, 5, 6, 7}},
      {kViewStairs, "ViewStairs", {3, 6}},
      {kSetMultipleStyle, "SetMultipleStyle", {1, 2, 6}},
      {kLineWidth, "LineWidth", {3}},
  };
  // The inner loop runs from 0 to 9, past both ends of the valid range, so 0, 8 and 9 must come
  // out false for every member. For kViewStairs only 3 and 6 are true.
  for (const Case& c : cases)
    for (int kind = 0; kind <= 9; ++kind)
      EXPECT_EQ(SeriesKindHas(static_cast<std::uint8_t>(kind), c.member), c.kinds.count(kind) == 1)
          << c.name << " on kind " << kind;
  EXPECT_STREQ(FindSeriesKind(2)->Name, "horizontal bar");
  // The lookup does not fall back: 0 and 8 give null here, whereas AddSeries turns the same
  // numbers into kind 1.
  EXPECT_EQ(FindSeriesKind(0), nullptr);
  EXPECT_EQ(FindSeriesKind(8), nullptr);
}

TEST_F(SeriesMembers, SeriesColourEachGivesSeriesAndItsValuesOneRandomColour) {
  // -1 is VARIANT_TRUE, the COM form of true; the other switches in these tests are set in the
  // same way.
  ASSERT_EQ(object_->SetSeriesColorEach(-1), S_OK);
  ASSERT_EQ(object_->AddSeries(1, BStr("a").Get(), BStr("FF0000").Get()), S_OK);
  // The FF0000 passed to AddSeries is not used. The drawn colour is read back as text and checked
  // to be six upper-case hex digits before it is parsed.
  const std::string drawn = Impl().SeriesColor();
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  TChartSeries& s = *Impl().SeriesSlot(1);
  EXPECT_EQ(s.SeriesColor(), ParseColor(drawn));
  for (int i = 0; i < 3; ++i) ASSERT_EQ(object_->AddValue(i, BStr("v").Get(), BStr("00FF00").Get()), S_OK);
  // The values asked for 00FF00, yet each one takes the colour drawn for the series.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.ValueColor(i), ParseColor(drawn)) << i;
}

TEST_F(SeriesMembers, BarSettersAsTheEngineReadsThemBack) {
  ASSERT_EQ(object_->AddSeries(1, BStr("a").Get(), BStr("FF0000").Get()), S_OK);
  // A reference dynamic_cast throws if the slot holds another class, so a wrong kind fails here
  // rather than in the checks.
  auto& bar = dynamic_cast<TBarSeries&>(*Impl().SeriesSlot(1));
  // The cases share one bar and run in order, so some rely on the state left by the one before.
  // Multiple 5 comes after 4, so mbNone shows a real reset from mbStacked100, and shape 7 likewise
  // has to replace the arrow left by shape 6.
  struct Case {
    const char* what;
    std::function<com::HRESULT()> call;
    std::function<bool()> holds;
  } const cases[] = {
      {"shape 1", [&] { return object_->SetBarStyle(1, 1, BStr("2C672D").Get()); },
       [&] { return bar.BarStyle() == bsRectangle && bar.BarBrush().Style() == bsSolid && bar.BarBrush().Color() == TColor(0x2D672C); }},
      {"shape 2", [&] { return object_->SetBarStyle(2, 2, BStr("").Get()); },
       [&] { return bar.BarStyle() == bsRectGradient && bar.BarBrush().Style() == bsHorizontal; }},
      {"shape 3", [&] { return object_->SetBarStyle(3, 3, BStr("").Get()); },
       [&] { return bar.BarStyle() == bsPyramid && bar.BarBrush().Style() == bsVertical; }},
      {"shape 4", [&] { return object_->SetBarStyle(4, 4, BStr("").Get()); },
       [&] { return bar.BarStyle() == bsInvPyramid && bar.BarBrush().Style() == bsFDiagonal; }},
      {"shape 5", [&] { return object_->SetBarStyle(5, 5, BStr("").Get()); },
       [&] { return bar.BarStyle() == bsEllipse && bar.BarBrush().Style() == bsBDiagonal; }},
      {"shape 6", [&] { return object_->SetBarStyle(6, 6, BStr("").Get()); },
       [&] { return bar.BarStyle() == bsArrow && bar.BarBrush().Style() == bsCross; }},
      {"shape 7", [&] { return object_->SetBarStyle(7, 7, BStr("").Get()); },
       [&] { return bar.BarStyle() == bsRectangle && bar.BarBrush().Style() == bsDiagCross; }},
      {"shape 99, pattern 0", [&] { return object_->SetBarStyle(99, 0, BStr("").Get()); },
       [&] { return bar.BarStyle() == bsRectangle && bar.BarBrush().Style() == bsSolid; }},
      {"multiple 1", [&] { return object_->SetMultipleStyle(1); }, [&] { return bar.MultiBar() == mbNone; }},
      {"multiple 2", [&] { return object_->SetMultipleStyle(2); }, [&] { return bar.MultiBar() == mbSide; }},
      {"multiple 3", [&] { return object_->SetMultipleStyle(3); }, [&] { return bar.MultiBar() == mbStacked; }},
      {"multiple 4", [&] { return object_->SetMultipleStyle(4); }, [&] { return bar.MultiBar() == mbStacked100; }},
      {"multiple 5", [&] { return object_->SetMultipleStyle(5); }, [&] { return bar.MultiBar() == mbNone; }},
      {"border 2 dash", [&] { return object_->SetBorderStyle(2, 2, BStr("E7BC10").Get()); },
       [&] {
         // A width above 0 leaves the pen visible here, but once a width of 0 has hidden it, the
         // later width 2 changes only the width. The last case then passes 7 as line width, and
         // the pen must still be 2 wide.
         return bar.BarPen().Visible() && bar.BarPen().Width() == 2 && bar.BarPen().Style() == psDash &&
                bar.BarPen().Color() == TColor(0x10BCE7);
       }},
      {"border 0 hides", [&] { return object_->SetBorderStyle(0, 5, BStr("").Get()); },
       [&] { return !bar.BarPen().Visible() && bar.BarPen().Width() == 0 && bar.BarPen().Style() == psDashDotDot; }},
      {"border 2 stays hidden", [&] { return object_->SetBorderStyle(2, 9, BStr("").Get()); },
       [&] { return !bar.BarPen().Visible() && bar.BarPen().Width() == 2 && bar.BarPen().Style() == psSolid; }},
      {"line width on a bar", [&] { return object_->put_LineWidth(7); },
       [&] { return !bar.BarPen().Visible() && bar.BarPen().Width() == 2; }},
  };
  for (const Case& c : cases) {
    // A failed call ends the test, since later cases build on it; a wrong read-back is only
    // reported and the loop goes on.
    ASSERT_EQ(c.call(), S_OK) << c.what << ": " << ErrorDescription();
    EXPECT_TRUE(c.holds()) << c.what;
  }
}

TEST_F(SeriesMembers, ValuesGoToTheCurrentSeriesWithLabelAndColour) {
  TChartSeries& s = PlainSeries();
  ASSERT_EQ(object_->AddValue(452, BStr("printer").Get(), BStr("8000FF").Get()), S_OK);
  // The unreadable colour does not fail the call; the value is still added and takes a default
  // colour.
  ASSERT_EQ(object_->AddValue(-1.5, BStr("").Get(), BStr("bad!").Get()), S_OK);
  ASSERT_EQ(object_->AddNullValue(BStr("gap").Get()), S_OK);
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s.YValues().Value(0), 452);
  // Points are numbered along x from 0 in the order they are added; the caller passes no x.
  EXPECT_EQ(s.XValues().Value(0), 0);
  EXPECT_EQ(s.Labels().GetLabel(0), "printer");
  // 80 00 FF turns into 0xFF0080, red and blue trading places.
  EXPECT_EQ(s.ValueColor(0), TColor(0xFF0080));
  EXPECT_EQ(s.YValues().Value(1), -1.5);
  EXPECT_EQ(s.XValues().Value(1), 1);
  EXPECT_EQ(s.ValueColor(1), TColor(0x800000));  // navy for a colour that does not convert
  EXPECT_TRUE(s.IsNullPoint(2));
  // A null point holds 0 as its y, so only IsNullPoint tells it from a real zero.
  EXPECT_EQ(s.YValues().Value(2), 0);
  EXPECT_EQ(s.Labels().GetLabel(2), "gap");
}

TEST_F(SeriesMembers, AValueThatIsNotFiniteAddsANullPoint) {
  TChartSeries& s = PlainSeries();
  const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  // Each call reports success: bad numbers become gaps instead of errors, and the label is kept.
  for (const double v : values) EXPECT_EQ(object_->AddValue(v, BStr("x").Get(), BStr("FF0000").Get()), S_OK);
  ASSERT_EQ(s.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(s.IsNullPoint(i)) << i;
    EXPECT_EQ(s.YValues().Value(i), 0) << i;
    EXPECT_EQ(s.Labels().GetLabel(i), "x");
  }
  // An infinity stored as a value would show up as the maximum, and a NaN would upset the
  // comparisons behind it. With 0 stored, the axis range stays finite.
  EXPECT_EQ(s.YValues().MaxValue(), 0);
}

TEST_F(SeriesMembers, RandomColoursComeFromTheObjectsGenerator) {
  TChartSeries& s = PlainSeries();
  // Series colour each: every value takes the colour string of the latest
  // AddSeries (none here: the reset's "000080").
  ASSERT_EQ(object_->SetSeriesColorEach(-1), S_OK);
  ASSERT_EQ(object_->AddValue(1, BStr("a").Get(), BStr("FF0000").Get()), S_OK);
  // 0x800000 is "000080" in TColor order. The FF0000 passed with the value would have given
  // 0x0000FF.
  EXPECT_EQ(s.ValueColor(0), TColor(0x800000));
  // Value colour each wins: a fresh random colour per value, drawn without
  // reseeding, so a run of values is not one repeated colour.
  ASSERT_EQ(object_->SetValueColorEach(-1), S_OK);
  std::set<TColor> colours;
  for (int i = 0; i < 20; ++i) ASSERT_EQ(object_->AddValue(i, BStr("v").Get(), BStr("FF0000").Get()), S_OK);
  // Starts at 1 because point 0 was added under the earlier setting and has the fixed colour.
  for (int i = 1; i <= 20; ++i) colours.insert(s.ValueColor(i));
  // The bound leaves room for a few chance repeats among 20 draws; a generator restarted for each
  // value would tend to give far fewer colours.
  EXPECT_GT(colours.size(), 15u);
  // Two objects do not share one sequence.
  com::InterfacePtr<IPlotvaneObject> other;
  ASSERT_EQ(TPlotvaneComObject::Create(nullptr, IID_IPlotvaneObject, other.PutVoid()), S_OK);
  // The cast is valid because Create has just made this object as a TPlotvaneComObject; the
  // interface alone does not offer the generator.
  auto& otherImpl = static_cast<TPlotvaneComObject*>(other.Get())->Object();
  // Two colours are joined on each side, making twelve digits, so that one chance match does not
  // fail the test.
  EXPECT_NE(RandomHexColor(otherImpl.Random()) + RandomHexColor(otherImpl.Random()),
            RandomHexColor(Impl().Random()) + RandomHexColor(Impl().Random()));
}

TEST_F(SeriesMembers, MarksSettersAsTheEngineReadsThemBack) {
  TChartSeries& s = PlainSeries();
  // A reference to the series' own marks, so each check sees what the setter just before it did.
  TSeriesMarks& m = s.Marks();
  struct Case {
    const char* what;
    std::function<com::HRESULT()> call;
    std::function<bool()> holds;
  } const cases[] = {
      {"style 1 value", [&] { return object_->SetMarksStyle(1, 0); }, [&] { return m.Style() == smsValue && !m.Transparent(); }},
      {"style 2 percent", [&] { return object_->SetMarksStyle(2, 0); }, [&] { return m.Style() == smsPercent; }},
      {"style 3 label", [&] { return object_->SetMarksStyle(3, 0); }, [&] { return m.Style() == smsLabel; }},
      {"style 4", [&] { return object_->SetMarksStyle(4, 0); }, [&] { return m.Style() == smsLabelPercent; }},
      {"style 5", [&] { return object_->SetMarksStyle(5, 0); }, [&] { return m.Style() == smsPercentTotal; }},
      {"style 6", [&] { return object_->SetMarksStyle(6, -1); }, [&] { return m.Style() == smsLabelValue && m.Transparent(); }},
      {"style 7 default", [&] { return object_->SetMarksStyle(7, 0); }, [&] { return m.Style() == smsValue; }},
      {"style -1 default", [&] { return object_->SetMarksStyle(-1, 0); }, [&] { return m.Style() == smsValue; }},
      {"view marks on", [&] { return object_->put_ViewMarks(-1); }, [&] { return m.Visible(); }},
      {"view marks off", [&] { return object_->put_ViewMarks(0); }, [&] { return !m.Visible(); }},
      {"clipped on", [&] { return object_->put_ViewClipped(-1); }, [&] { return m.Clip(); }},
      {"clipped off", [&] { return object_->put_ViewClipped(0); }, [&] { return !m.Clip(); }},
      {"border 3", [&] { return object_->SetMarksBorderStyle(3, BStr("8493D0").Get()); },
       [&] { return m.Frame().Width() == 3 && m.Frame().Color() == TColor(0xD09384) && m.Frame().Visible(); }},
      {"border 0 hides", [&] { return object_->SetMarksBorderStyle(0, BStr("000000").Get()); },
       [&] { return !m.Frame().Visible() && m.Frame().Width() == 0; }},
      {"border 2 stays hidden", [&] { return object_->SetMarksBorderStyle(2, BStr("000000").Get()); },
       [&] { return !m.Frame().Visible() && m.Frame().Width() == 2; }},
      {"border 300 clamps", [&] { return object_->SetMarksBorderStyle(300, BStr("").Get()); },
       [&] { return m.Frame().Width() == 255 && m.Frame().Color() == TColor(0); }},
      {"line 5 x 30", [&] { return object_->SetMarksLineStyle(5, 30, BStr("#FF0000").Get()); },
       [&] { return m.Arrow().Width() == 5 && m.ArrowLength() == 30 && m.Arrow().Color() == TColor(0x0000FF); }},
      {"line 0 x 0", [&] { return object_->SetMarksLineStyle(0, 0, BStr("").Get()); },
       [&] { return m.Arrow().Width() == 1 && m.ArrowLength() == 20; }},
      {"line 201 x 201", [&] { return object_->SetMarksLineStyle(201, 201, BStr("").Get()); },
       [&] { return m.Arrow().Width() == 1 && m.ArrowLength() == 20; }},
      {"line 200 x 200", [&] { return object_->SetMarksLineStyle(200, 200, BStr("").Get()); },
       [&] { return m.Arrow().Width() == 200 && m.ArrowLength() == 200; }},
      {"font", [&] { return object_->SetMarksFont(10, BStr("Serif").Get(), 1, BStr("000066").Get(), BStr("E3E3E3").Get()); },
       [&] {
         // The third argument, 1, gives bold. The last two colours are text and background in that
         // order: 000066 reads back as 0x660000, while E3E3E3 is the same either way round.
         return m.Font().Size() == 10 && m.Font().Name() == "Serif" && m.Font().Color() == TColor(0x660000) &&
                m.Font().Style().Contains(fsBold) && m.BackColor() == TColor(0xE3E3E3);
       }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.call(), S_OK) << c.what << ": " << ErrorDescription();
    EXPECT_TRUE(c.holds()) << c.what;
  }
}

TEST_F(SeriesMembers, KindSpecificSettersLeaveOtherKindsAlone) {
  // The slot holds a bare TChartSeries, with none of the bar, line or point properties that the
  // kind-specific setters would change.
  TChartSeries& s = PlainSeries(1);
  // Bar kind: stairs, point style and the line width name other kinds.
  EXPECT_EQ(object_->put_ViewStairs(-1), S_OK);
  // A member that does not apply to the current kind still returns S_OK, so a page may call it on
  // any kind without an error.
  EXPECT_EQ(object_->SetPointStyle(3, 8, 8), S_OK);
  EXPECT_EQ(object_->put_LineWidth(5), S_OK);
  EXPECT_EQ(s.Count(), 0);
  // A current kind of 0 is normalised to 1 by the first setter, but the
  // line width looks at the stored kind as it stands.
  Impl().SetSeriesType(0);
  EXPECT_EQ(object_->put_LineWidth(5), S_OK);
  // This has to be checked before put_ViewMarks, which stores 1 in place of 0 and would hide the
  // difference.
  EXPECT_EQ(Impl().SeriesType(), 0);
  EXPECT_EQ(object_->put_ViewMarks(-1), S_OK);
  EXPECT_EQ(Impl().SeriesType(), 1);
}

TEST_F(SeriesMembers, RadarBorderAndPointStyleActOnItsPointer) {
  ASSERT_EQ(object_->AddSeries(7, BStr("web").Get(), BStr("2C672D").Get()), S_OK);
  // A radar has two pens: its own for the line, and its pointer's for the outline of the point
  // marks. The border setter must reach only the second.
  auto& radar = dynamic_cast<TRadarSeries&>(*Impl().SeriesSlot(7));
  ASSERT_EQ(object_->SetBorderStyle(3, 2, BStr("0000FF").Get()), S_OK);
  EXPECT_EQ(radar.Pointer().Pen().Width(), 3);
  EXPECT_EQ(radar.Pointer().Pen().Style(), psDash);
  EXPECT_EQ(radar.Pointer().Pen().Color(), TColor(0xFF0000));
  EXPECT_TRUE(radar.Pen().Style() == psSolid && radar.Pen().Width() == 1);  // the line keeps its pen
  // The arguments are shape, width and height; the unequal 5 and 6 would reveal a swap.
  ASSERT_EQ(object_->SetPointStyle(2, 5, 6), S_OK);
  EXPECT_TRUE(radar.Pointer().Visible());
  EXPECT_EQ(radar.Pointer().Style(), psCircle);
  EXPECT_EQ(radar.Pointer().HorizSize(), 5);
  EXPECT_EQ(radar.Pointer().VertSize(), 6);
  // A size of 0 hides the pointer even though the other size, 6, is usable.
  ASSERT_EQ(object_->SetPointStyle(2, 0, 6), S_OK);
  EXPECT_FALSE(radar.Pointer().Visible());
  // The line width belongs to lines alone.
  ASSERT_EQ(object_->put_LineWidth(9), S_OK);
  // Still the 1 seen before the call: the kinds' table gives the line width to kind 3 only, and
  // this is kind 7.
  EXPECT_EQ(radar.Pen().Width(), 1);
}

TEST_F(SeriesMembers, MembersOnTheCurrentSeriesFailWithoutOne) {
  // The fixture made a chart but no series, so the error must point the page's author to
  // AddSeries.
  EXPECT_TRUE(com::FAILED(object_->AddValue(1, BStr("a").Get(), BStr("").Get())));
  EXPECT_NE(ErrorDescription().find("AddSeries"), std::string::npos);
  EXPECT_TRUE(com::FAILED(object_->AddNullValue(BStr("a").Get())));
  EXPECT_TRUE(com::FAILED(object_->put_ViewMarks(-1)));
  EXPECT_TRUE(com::FAILED(object_->SetBorderStyle(1, 1, BStr("").Get())));
  // The failed calls leave the current kind at 1.
  EXPECT_EQ(Impl().SeriesType(), 1);
  // After Close the chart is gone: the chart is asked for first.
  ASSERT_EQ(object_->Close(), S_OK);
  EXPECT_TRUE(com::FAILED(object_->AddValue(1, BStr("a").Get(), BStr("").Get())));
  // Now both chart and series are missing, and the message names CreateObject, which shows that
  // the chart is checked before the series.
  EXPECT_NE(ErrorDescription().find("CreateObject"), std::string::npos);
  // The switches need no chart.
  EXPECT_EQ(object_->SetSeriesColorEach(-1), S_OK);
  // The switch is a flag on the object itself, so it can be set and read after Close.
  EXPECT_TRUE(Impl().SeriesColorEach());
}

}  // namespace
}  // namespace plotvane::test
