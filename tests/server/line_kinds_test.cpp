// The line, point and area kinds through the interface: every
// kind-specific member against every kind whose class is built, read back
// from the engine. A member that misses its kind does nothing and says
// nothing, so each pair is checked.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "engine/chart/custom_chart.h"
#include "engine/series/bar/bar_series.h"
#include "engine/series/line/line_series.h"
#include "platform/com/bstr.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::BStr;
using com::S_OK;

// Colour is written in hex without padding, so 0x00FF00 reads cff00; the stream goes back to
// decimal before the visible flag.
std::string PenText(const TChartPen& p) {
  std::ostringstream s;
  s << "w" << p.Width() << " s" << p.Style() << " c" << std::hex << p.Color() << std::dec << " v" << p.Visible();
  return s.str();
}

// Everything a kind-specific member could touch, as text.
std::string Snapshot(const TChartSeries& s) {
  std::ostringstream out;
  // The two casts are tried independently, so a series adds the parts its class has. A setting
  // left out here can't show up in the no-change comparison, so a new kind-specific member needs
  // its setting added.
  if (const auto* bar = dynamic_cast<const TCustomBarSeries*>(&s))
    out << "bar style " << bar->BarStyle() << " brush " << bar->BarBrush().Style() << " " << std::hex
        << bar->BarBrush().Color() << std::dec << " multi " << bar->MultiBar() << " pen " << PenText(bar->BarPen());
  if (const auto* c = dynamic_cast<const TCustomSeries*>(&s)) {
    const TSeriesPointer& p = c->Pointer();
    out << "pointer v" << p.Visible() << " s" << p.Style() << " " << p.HorizSize() << "x" << p.VertSize() << " pen "
        << PenText(p.Pen()) << " stairs " << c->Stairs() << " stacked " << c->Stacked() << " line "
        << PenText(c->LinePen()) << " area " << PenText(c->AreaLinesPen());
  }
  return out.str();
}

class LineKinds : public PlotvaneObjectTest {
 protected:
  void SetUp() override {
    PlotvaneObjectTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so the tests can count on a chart.
    ASSERT_EQ(object_->CreateObject(), S_OK);
  }
  // Adds a series of the numbered kind and returns what that kind's slot holds right after. The
  // add is checked with EXPECT because gtest's ASSERT needs a function that returns void.
  TChartSeries& AddKind(int kind) {
    EXPECT_EQ(object_->AddSeries(kind, BStr("s").Get(), BStr("CE2622").Get()), S_OK) << ErrorDescription();
    return *Impl().SeriesSlot(static_cast<std::uint8_t>(kind));
  }
};

TEST_F(LineKinds, AddSeriesMakesLinePointAndAreaSeries) {
  EXPECT_NE(dynamic_cast<TLineSeries*>(&AddKind(3)), nullptr);
  EXPECT_NE(dynamic_cast<TPointSeries*>(&AddKind(5)), nullptr);
  EXPECT_NE(dynamic_cast<TAreaSeries*>(&AddKind(6)), nullptr);
  // Values go to the current series, the area.
  ASSERT_EQ(object_->AddValue(5, BStr("x").Get(), BStr("0000FF").Get()), S_OK);
  ASSERT_EQ(object_->AddNullValue(BStr("gap").Get()), S_OK);
  TChartSeries& area = *Impl().SeriesSlot(6);
  // The null value counts as a point, at index 1.
  ASSERT_EQ(area.Count(), 2);
  // Text colours are RRGGBB and TColor keeps red in the low byte, so blue 0000FF becomes 0xFF0000.
  EXPECT_EQ(area.ValueColor(0), TColor(0xFF0000));
  EXPECT_TRUE(area.IsNullPoint(1));
  EXPECT_EQ(Impl().SeriesSlot(3)->Count(), 0);
}

// Nine calls meet five kinds, 45 pairs in all. Where the kind is in a member's set its check runs;
// elsewhere the snapshot from before the call has to equal the one after.
TEST_F(LineKinds, EveryKindSpecificMemberAgainstEveryKind) {
  using Check = std::function<void(TChartSeries&)>;
  struct Member {
    const char* name;
    std::function<com::HRESULT(IPlotvaneObject&)> call;
    std::set<int> kinds;  // where it acts
    Check check;          // what it did there
  };
  // A reference cast throws std::bad_cast for a series of the wrong class, which fails the test
  // rather than reading a wrong object.
  const auto custom = [](TChartSeries& s) -> TCustomSeries& { return dynamic_cast<TCustomSeries&>(s); };
  const auto bar = [](TChartSeries& s) -> TCustomBarSeries& { return dynamic_cast<TCustomBarSeries&>(s); };
  // SetBorderStyle's pen by kind.
  const auto borderPen = [&](TChartSeries& s, int kind) -> TChartPen& {
    switch (kind) {
      case 3: return custom(s).LinePen();
      case 5: return custom(s).Pointer().Pen();
      case 6: return custom(s).AreaLinesPen();
      default: return bar(s).BarPen();
    }
  };
  // Captured by reference in the checks, some of which need it to choose between area, bar or pen;
  // the loop sets it before each check.
  int kind = 0;  // the kind of the case running
  const Member members[] = {
      {"SetPointStyle(3, 8, 6)", [](IPlotvaneObject& o) { return o.SetPointStyle(3, 8, 6); }, {3, 5, 6},
       [&](TChartSeries& s) {
         const TSeriesPointer& p = custom(s).Pointer();
         EXPECT_TRUE(p.Visible());
         EXPECT_EQ(p.Style(), psTriangle);
         EXPECT_EQ(p.HorizSize(), 8);
         EXPECT_EQ(p.VertSize(), 6);
       }},
      {"SetPointStyle(9, 0, 6)", [](IPlotvaneObject& o) { return o.SetPointStyle(9, 0, 6); }, {3, 5, 6},
       [&](TChartSeries& s) {
         const TSeriesPointer& p = custom(s).Pointer();
         EXPECT_FALSE(p.Visible());
         EXPECT_EQ(p.Style(), psRectangle);  // nothing else changes
       }},
      {"ViewStairs(True)", [](IPlotvaneObject& o) { return o.put_ViewStairs(-1); }, {3, 6},
       [&](TChartSeries& s) { EXPECT_TRUE(custom(s).Stairs()); }},
      {"SetMultipleStyle(3)", [](IPlotvaneObject& o) { return o.SetMultipleStyle(3); }, {1, 2, 6},
       [&](TChartSeries& s) {
         if (kind == 6) EXPECT_EQ(dynamic_cast<TAreaSeries&>(s).MultiArea(), maStacked);
         else EXPECT_EQ(bar(s).MultiBar(), mbStacked);
       }},
      {"SetMultipleStyle(4)", [](IPlotvaneObject& o) { return o.SetMultipleStyle(4); }, {1, 2, 6},
       [&](TChartSeries& s) {
         if (kind == 6) EXPECT_EQ(dynamic_cast<TAreaSeries&>(s).Stacked(), cssStack100);
         else EXPECT_EQ(bar(s).MultiBar(), mbStacked100);
       }},
      // Code 2 is side by side for bars; areas have no such mode and are
      // not stacked.
      {"SetMultipleStyle(2)", [](IPlotvaneObject& o) { return o.SetMultipleStyle(2); }, {1, 2, 6},
       [&](TChartSeries& s) {
         if (kind == 6) EXPECT_EQ(dynamic_cast<TAreaSeries&>(s).MultiArea(), maNone);
         else EXPECT_EQ(bar(s).MultiBar(), mbSide);
       }},
      {"SetBorderStyle(2, 2, 00FF00)", [](IPlotvaneObject& o) { return o.SetBorderStyle(2, 2, BStr("00FF00").Get()); },
       {1, 2, 3, 5, 6},
       [&](TChartSeries& s) {
         const TChartPen& pen = borderPen(s, kind);
         EXPECT_EQ(pen.Width(), 2);
         EXPECT_EQ(pen.Style(), psDash);
         // Green has the same value in both byte orders, so only the next case shows that red and
         // blue change places.
         EXPECT_EQ(pen.Color(), TColor(0x00FF00));
       }},
      {"SetBorderStyle(0, 3, 0000FF)", [](IPlotvaneObject& o) { return o.SetBorderStyle(0, 3, BStr("0000FF").Get()); },
       {1, 2, 3, 5, 6},
       [&](TChartSeries& s) {
         const TChartPen& pen = borderPen(s, kind);
         // Width 0 hides the pen, yet style and colour are still stored.
         EXPECT_FALSE(pen.Visible());
         EXPECT_EQ(pen.Width(), 0);
         EXPECT_EQ(pen.Style(), psDot);
         EXPECT_EQ(pen.Color(), TColor(0xFF0000));
       }},
      {"LineWidth(5)", [](IPlotvaneObject& o) { return o.put_LineWidth(5); }, {3},
       [&](TChartSeries& s) {
         const TChartPen& pen = custom(s).LinePen();
         EXPECT_TRUE(pen.Visible());
         EXPECT_EQ(pen.Width(), 5);
         EXPECT_EQ(pen.Style(), psSolid);
       }},
  };
  for (const Member& m : members) {
    for (int k : {1, 2, 3, 5, 6}) {
      SCOPED_TRACE(std::string(m.name) + " on kind " + std::to_string(k));
      kind = k;
      // Each pair gets a series of its own: the second SetPointStyle case expects the rectangle,
      // which the triangle set by the first would spoil.
      TChartSeries& s = AddKind(k);
      // A hidden line pen shows again with LineWidth.
      if (k == 3) custom(s).LinePen().SetVisible(false);
      // Taken after the line pen is hidden, otherwise that change would count against the calls
      // that have to leave a line alone.
      const std::string before = Snapshot(s);
      ASSERT_EQ(m.call(*object_), S_OK) << ErrorDescription();
      // The call must not move the current series to another kind.
      EXPECT_EQ(Impl().SeriesType(), k);
      const std::string after = Snapshot(s);
      if (m.kinds.count(k)) {
        m.check(s);
      } else {
        EXPECT_EQ(after, before);
      }
    }
  }
}

TEST_F(LineKinds, StackingReachesTheWholeFamilyOnly) {
  TChartSeries& a = AddKind(6);
  TChartSeries& b = AddKind(6);
  TChartSeries& line = AddKind(3);
  // Makes an area the current series again after the line, so the call applies to areas while a
  // line sits among them.
  AddKind(6);
  ASSERT_EQ(object_->SetMultipleStyle(3), S_OK);
  // Neither a nor b is the current series, so their change shows that stacking goes beyond the
  // series added last.
  EXPECT_EQ(dynamic_cast<TAreaSeries&>(a).MultiArea(), maStacked);
  EXPECT_EQ(dynamic_cast<TAreaSeries&>(b).MultiArea(), maStacked);
  EXPECT_EQ(dynamic_cast<TLineSeries&>(line).Stacked(), cssNone);
}

}  // namespace
}  // namespace plotvane::test
