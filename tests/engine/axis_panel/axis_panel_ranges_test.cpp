// The axes of the axis panel: their list and defaults, which of them show,
// the ranges they take from the series, the room they take, and the
// panel's settings.

#include <cmath>
#include <string>

#include "tests/engine/axis_panel/axis_panel_fixture.h"

namespace plotvane::testing {
namespace {

// Positions 0 to 5 are checked by pointer, so a change to the order in which the standard axes are
// listed fails here even if each axis keeps its own settings.
TEST_F(AxisPanelTest, SixStandardAxesInTheirOrder) {
  ASSERT_EQ(chart.Axes().Count(), 6);
  const TChartAxis* order[] = {chart.BottomAxis(), chart.TopAxis(),   chart.LeftAxis(),
                               chart.RightAxis(),  chart.DepthAxis(), chart.DepthTopAxis()};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(chart.Axes().Items(i), order[i]) << i;
  EXPECT_TRUE(chart.BottomAxis()->Horizontal());
  EXPECT_TRUE(chart.TopAxis()->Horizontal() && chart.TopAxis()->OtherSide());
  EXPECT_EQ(chart.TopAxis()->ZPosition(), 100);
  EXPECT_EQ(chart.LeftAxis()->Title().Angle(), 90);
  EXPECT_EQ(chart.RightAxis()->Title().Angle(), 270);
  EXPECT_TRUE(chart.RightAxis()->OtherSide());
  EXPECT_TRUE(chart.DepthAxis()->IsDepth() && chart.DepthAxis()->OtherSide() && !chart.DepthAxis()->Visible());
  EXPECT_TRUE(chart.DepthTopAxis()->IsDepth() && !chart.DepthTopAxis()->Visible());
  // StandardAxis must hand out the very objects of the named accessors, so a setting made through
  // one is seen through the other.
  EXPECT_EQ(chart.StandardAxis(saLeft), chart.LeftAxis());
  EXPECT_EQ(chart.StandardAxis(saDepthTop), chart.DepthTopAxis());
  EXPECT_EQ(chart.CustomAxes().Count(), 0);
  EXPECT_EQ(chart.Chart3DPercent(), 15);
  EXPECT_TRUE(chart.AxisBehind() && chart.AxisVisible() && chart.ClipPoints() && chart.View3DWalls());
  EXPECT_EQ(chart.Page(), 1);
  EXPECT_TRUE(chart.ScaleLastPage());
}

TEST_F(AxisPanelTest, CustomAxesJoinAndLeave) {
  TChartAxis& custom = chart.CustomAxes().Add();
  EXPECT_EQ(chart.Axes().Count(), 7);
  // The six standard axes hold 0 to 5, so the first custom axis gets index 6 and their own
  // positions do not move.
  EXPECT_EQ(chart.AxisIndex(custom), 6);
  EXPECT_TRUE(custom.IsHorizontalStored());
  Fill(a, 2);
  chart.AddSeries(&a);
  a.SetCustomVertAxis(&custom);
  EXPECT_EQ(a.VertAxisObject(), &custom);
  // The series still points at the axis when it is deleted. It has to let go and fall back to the
  // left axis, or VertAxisObject would name an axis that has left the list. The reference custom
  // is not used after this line.
  chart.CustomAxes().Delete(0);
  EXPECT_EQ(chart.Axes().Count(), 6);
  EXPECT_EQ(a.VertAxis(), aLeftAxis);
  EXPECT_EQ(a.VertAxisObject(), chart.LeftAxis());
}

// An axis no series uses is hidden only while there are active series; with none at all the four
// side axes stay. Their range is then 0 to 0, so the drawing has to get through a range of no
// width.
TEST_F(AxisPanelTest, WithoutSeriesTheFourSideAxesShowAnEmptyRange) {
  chart.SetView3D(false);
  chart.DrawOnce();
  for (TChartAxis* axis : {chart.BottomAxis(), chart.TopAxis(), chart.LeftAxis(), chart.RightAxis()}) {
    EXPECT_TRUE(chart.IsAxisVisible(*axis));
    EXPECT_EQ(axis->Minimum(), 0);
    EXPECT_EQ(axis->Maximum(), 0);
  }
  EXPECT_FALSE(chart.IsAxisVisible(*chart.DepthAxis()));
  EXPECT_FALSE(chart.IsAxisVisible(*chart.DepthTopAxis()));
  // A chart without points still has one page, which keeps page 1 valid.
  EXPECT_EQ(chart.CountPages(), 1);
  EXPECT_EQ(chart.MaxActiveSeriesPoints(), 0);
}

TEST_F(AxisPanelTest, AutomaticRangesSpanTheSeries) {
  // The arguments are the number of points, the first Y and its step: -3, -1, 1, 3, 5. X counts up
  // from 0.
  Fill(a, 5, -3, 2);  // X 0..4, Y -3..5
  Fill(b, 3, 10);     // X 0..2, Y 10..12
  // On the left axis these values would stretch its range to 12; on the right one the two ranges
  // stay apart.
  b.SetVertAxis(aRightAxis);
  chart.AddSeries(&a);
  chart.AddSeries(&b);
  chart.SetView3D(false);
  chart.DrawOnce();
  EXPECT_EQ(chart.BottomAxis()->Minimum(), 0);
  EXPECT_EQ(chart.BottomAxis()->Maximum(), 4);
  EXPECT_EQ(chart.LeftAxis()->Minimum(), -3);
  EXPECT_EQ(chart.LeftAxis()->Maximum(), 5);
  EXPECT_EQ(chart.RightAxis()->Minimum(), 10);
  EXPECT_EQ(chart.RightAxis()->Maximum(), 12);
  // Nobody uses the top axis, and there are active series: hidden.
  EXPECT_FALSE(chart.IsAxisVisible(*chart.TopAxis()));
  EXPECT_TRUE(chart.IsAxisVisible(*chart.RightAxis()));
  // The rectangle is read after the drawing, which lays out the axes. Pixels grow downwards, so
  // the largest value lies at Top and the smallest at Bottom.
  const TRect r = chart.ChartRect();
  EXPECT_EQ(chart.BottomAxis()->ValueToPixel(0), r.Left);
  EXPECT_EQ(chart.BottomAxis()->ValueToPixel(4), r.Right);
  EXPECT_EQ(chart.LeftAxis()->ValueToPixel(5), r.Top);
  EXPECT_EQ(chart.LeftAxis()->ValueToPixel(-3), r.Bottom);

  // Every series on the axis inactive: the range still comes from them.
  a.SetActive(false);
  chart.DrawOnce();
  EXPECT_EQ(chart.LeftAxis()->Minimum(), -3);
  EXPECT_EQ(chart.LeftAxis()->Maximum(), 5);
}

TEST_F(AxisPanelTest, ManualInvertedAndLogarithmicRanges) {
  Fill(a, 4, 1, 333);  // Y 1, 334, 667, 1000
  chart.AddSeries(&a);
  chart.SetView3D(false);
  // SetMinMax ends the automatic range: the points reach 1000, yet the axis has to stop at 100.
  chart.LeftAxis()->SetMinMax(-100, 100);
  chart.BottomAxis()->SetInverted(true);
  chart.DrawOnce();
  EXPECT_EQ(chart.LeftAxis()->Minimum(), -100);
  EXPECT_EQ(chart.LeftAxis()->Maximum(), 100);
  const TRect r = chart.ChartRect();
  EXPECT_EQ(chart.BottomAxis()->ValueToPixel(0), r.Right);
  EXPECT_EQ(chart.BottomAxis()->ValueToPixel(3), r.Left);
  // Zero lies halfway between -100 and 100, so it falls on the middle of the height. Inverting the
  // bottom axis leaves this axis as it was.
  EXPECT_EQ(chart.LeftAxis()->ValueToPixel(0), (r.Top + r.Bottom) / 2);

  // The automatic range has to come back before the logarithmic scale is drawn: the manual minimum
  // of -100 has no logarithm, while the smallest point is 1.
  chart.LeftAxis()->SetAutomatic(true);
  chart.LeftAxis()->SetLogarithmic(true);
  chart.DrawOnce();
  // The rectangle is taken anew because the left labels have changed, and with them the room they
  // may need.
  const TRect l = chart.ChartRect();
  EXPECT_EQ(chart.LeftAxis()->Minimum(), 1);
  EXPECT_EQ(chart.LeftAxis()->Maximum(), 1000);
  EXPECT_EQ(chart.LeftAxis()->ValueToPixel(1), l.Bottom);
  EXPECT_EQ(chart.LeftAxis()->ValueToPixel(1000), l.Top);
  // From 1 to 1000 there are three decades, so 10 lies one third of the height above the bottom.
  // One pixel is allowed for rounding.
  EXPECT_NEAR(chart.LeftAxis()->ValueToPixel(10), l.Bottom - (l.Bottom - l.Top) / 3.0, 1);
}

TEST_F(AxisPanelTest, TheFirstActiveSeriesDecidesWhetherAxesShow) {
  Fill(a, 2);
  Fill(b, 2);
  a.HasAxesValue = false;  // like a pie
  chart.AddSeries(&a);
  chart.AddSeries(&b);
  // The series without axis values comes first in the list, so it hides the axes even though b
  // would use them. CalcIsAxisVisible answers without a drawing.
  EXPECT_FALSE(chart.CalcIsAxisVisible(*chart.LeftAxis()));
  EXPECT_FALSE(chart.CalcIsAxisVisible(*chart.BottomAxis()));
  // Removing the series and adding it again puts it behind b, which makes b the first active
  // series.
  chart.RemoveSeries(&a);
  chart.AddSeries(&a);  // now after the series that uses the axes
  EXPECT_TRUE(chart.CalcIsAxisVisible(*chart.LeftAxis()));
  EXPECT_FALSE(chart.CalcIsAxisVisible(*chart.RightAxis()));
  // The panel's switch outranks the series: the left axis was visible a moment ago and is hidden
  // now.
  chart.SetAxisVisible(false);
  EXPECT_FALSE(chart.CalcIsAxisVisible(*chart.LeftAxis()));
}

TEST_F(AxisPanelTest, HorizontalSeriesPageAlongTheVerticalAxis) {
  a.MakeHorizontal();
  // X holds the values 0, 2, 4, 6, 8. They differ from the positions, so swapped axes would show
  // in the ranges below.
  for (int i = 0; i < 5; ++i) a.AddXY(i * 2, i);  // Y 0..4 are the positions
  chart.AddSeries(&a);
  chart.SetMaxPointsPerPage(2);
  // Five points at two a page make pages of 2, 2 and 1: the count is rounded up.
  EXPECT_EQ(chart.CountPages(), 3);
  chart.SetPage(2);
  chart.DrawOnce();
  // Page 2 holds the points with index 2 and 3, so the position axis runs from 2 to 3. The value
  // axis is not paged: it reaches 8, the largest value of all the points, and not 6, the largest
  // on this page.
  EXPECT_EQ(chart.LeftAxis()->Minimum(), 2);
  EXPECT_EQ(chart.LeftAxis()->Maximum(), 3);
  EXPECT_EQ(chart.BottomAxis()->Maximum(), 8);
}

TEST_F(AxisPanelTest, OnlyTheFourSideAxesAndDepthTakeRoom) {
  Fill(a, 3);
  chart.AddSeries(&a);
  chart.SetView3D(false);
  chart.DrawOnce();
  // This copy is the layout before any change, which both later layouts are measured against.
  const TRect plain = chart.ChartRect();

  TChartAxis& custom = chart.CustomAxes().Add();
  // The long caption would push the rectangle in if custom axes took room. Only Right and Top are
  // compared, because the series leaves the left axis here and the room on that side can change.
  custom.Title().SetCaption("A custom axis with a long title");
  a.SetCustomVertAxis(&custom);
  chart.DrawOnce();
  EXPECT_TRUE(chart.IsAxisVisible(custom));
  EXPECT_EQ(chart.ChartRect().Right, plain.Right);
  EXPECT_EQ(chart.ChartRect().Top, plain.Top);

  // An axis whose labels would take the whole rectangle leaves it alone.
  a.SetCustomVertAxis(nullptr);
  chart.BottomAxis()->SetLabelsSize(100000);
  chart.DrawOnce();
  // Greater than before means lower on the chart: the bottom axis now takes not even its usual
  // label height, and so the rectangle keeps a positive height.
  EXPECT_GT(chart.ChartRect().Bottom, plain.Bottom);
  EXPECT_GT(chart.ChartHeight(), 0);
}

TEST_F(AxisPanelTest, OffsetsLeaveFreePixelsWhereTheMinimumIsDrawn) {
  Fill(a, 11);
  chart.AddSeries(&a);
  chart.SetView3D(false);
  chart.BottomAxis()->SetMinMax(0, 10);
  // The offset is in pixels, not in axis values, and applies to the end of the minimum alone: 10
  // still falls on the right edge.
  chart.BottomAxis()->SetMinimumOffset(10);
  chart.DrawOnce();
  const TRect r = chart.ChartRect();
  EXPECT_EQ(chart.BottomAxis()->ValueToPixel(0), r.Left + 10);
  EXPECT_EQ(chart.BottomAxis()->ValueToPixel(10), r.Right);
  // The offset belongs to the minimum and not to a side. Inverted, the axis draws 0 at the right,
  // so the free pixels move there.
  chart.BottomAxis()->SetInverted(true);
  chart.DrawOnce();
  EXPECT_EQ(chart.BottomAxis()->ValueToPixel(0), chart.ChartRect().Right - 10);
}

TEST_F(AxisPanelTest, SettingsRefuseBadValues) {
  // Both ends of the permitted range are accepted.
  for (int v : {1, 100}) {
    chart.SetChart3DPercent(v);
    EXPECT_EQ(chart.Chart3DPercent(), v);
  }
  // One step outside either end is refused. The exception is caught by hand so that its text can
  // be compared; ADD_FAILURE is reached only when the setter returns normally.
  for (int v : {0, 101}) {
    try {
      chart.SetChart3DPercent(v);
      ADD_FAILURE() << v;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "3D effect percent must be between 1 and 100");
    }
  }
  // A refused value changes nothing: 100, the last good one, is still set.
  EXPECT_EQ(chart.Chart3DPercent(), 100);
  try {
    chart.SetMaxPointsPerPage(-1);
    ADD_FAILURE();
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "MaxPointsPerPage must be >= 0");
  }
}

TEST_F(AxisPanelTest, SourceChainsThatLeadBackAreRefused) {
  // fed is fed from mid, mid from top and from side, side from far. The
  // sources are declared first so that they outlive the series they feed.
  TChartSeries far, side, top, mid, fed;
  // Each series lists the series it takes its data from, so the chain far, side, mid, fed and the
  // shorter one top, mid, fed both end in fed.
  mid.DataSources().Add(&top);
  mid.DataSources().Add(&side);
  fed.DataSources().Add(&mid);
  side.DataSources().Add(&far);
  // Asks whether Source may feed Dest, turning the exception into a result. Another kind of
  // exception passes through and fails the test. Nothing is linked by asking, so the cases do not
  // affect one another.
  const auto refuses = [&](const TChartSeries* Dest, const TChartSeries* Source) {
    try {
      chart.CheckSourceLoop(Dest, Source);
    } catch (const ChartException& e) {
      EXPECT_STREQ(e.what(), "Circular Series dependences are not allowed");
      return true;
    }
    return false;
  };
  EXPECT_TRUE(refuses(&top, &mid));   // mid is fed from top
  EXPECT_TRUE(refuses(&top, &fed));   // through mid
  // The walk has to follow each source of a series and not just the first: far is reached from fed
  // only by way of mid and then side.
  EXPECT_TRUE(refuses(&far, &fed));   // through mid's second source
  EXPECT_FALSE(refuses(&fed, &mid));  // nothing leads from mid to fed
  EXPECT_FALSE(refuses(&top, nullptr));
  EXPECT_FALSE(refuses(&mid, &top));  // top has no source
  EXPECT_TRUE(refuses(&mid, &mid));   // a series never feeds itself

  // A loop already made among the sources ends the walk.
  top.DataSources().Add(&mid);
  // top and mid now feed each other. A walk that did not notice series it had already seen would
  // circle between them for ever; fed is not among them, so the answer is no loop.
  EXPECT_FALSE(refuses(&fed, &top));
  EXPECT_TRUE(refuses(&side, &top));  // through mid's second source
  EXPECT_TRUE(refuses(&mid, &top));
  // Locals are destroyed in reverse order, mid before top. Without this line top would still list
  // mid as a source after mid is gone.
  top.DataSources().Clear();
}

TEST_F(AxisPanelTest, DataSourcesTheChartAccepts) {
  // A series that takes no source series, and a source component that is
  // not available to this chart.
  class TPickySeries : public TChartSeries {
   public:
    // The refusal belongs to the series that would receive the data, so it has to hold for a
    // source that other series accept.
    bool AcceptsSourceSeries(const TChartSeries&) const override { return false; }
  };
  class TUnavailableSource : public TDezSeriesSource {
   public:
    // Here the refusal comes from the source. The plain TDezSeriesSource below is accepted, which
    // shows that this answer alone makes the difference.
    bool Available(const TCustomAxisPanel*) const override { return false; }
  };
  TPickySeries picky;
  TDezSeriesSource component;
  TUnavailableSource unavailable;
  TComponent plain;
  EXPECT_TRUE(chart.AcceptsDataSource(&a, &b));
  EXPECT_FALSE(chart.AcceptsDataSource(&a, &a));  // not itself
  EXPECT_FALSE(chart.AcceptsDataSource(&picky, &b));
  EXPECT_TRUE(chart.AcceptsDataSource(&a, &component));
  EXPECT_FALSE(chart.AcceptsDataSource(&a, &unavailable));
  // A component that is neither a series nor a series source is refused, although it is a valid
  // object.
  EXPECT_FALSE(chart.AcceptsDataSource(&a, &plain));
  // A null source is not accepted as a data source, whereas CheckSourceLoop lets null pass.
  EXPECT_FALSE(chart.AcceptsDataSource(&a, nullptr));
}

TEST_F(AxisPanelTest, SeriesMadeByTheChartAreFreedWithIt) {
  bool freed = false;
  {
    // The log is declared before the chart and so outlives it and the series that writes to it.
    TLog ownLog;
    TSequenceChart own(ownLog);
    TLogSeries* s = own.CreateSeries<TLogSeries>(ownLog, "C");
    // The handler is the witness of the release: the series clears its values on its way out. The
    // flag lives outside the block, since s must not be touched once the chart is gone.
    s->OnClearValues = [&freed](TChartSeries*) { freed = true; };
    EXPECT_TRUE(own.OwnsSeries(s));
    EXPECT_EQ(own.SeriesCount(), 1);
    EXPECT_EQ(s->ParentChart(), &own);
  }
  EXPECT_TRUE(freed);

  // FreeAllSeries detaches every listed series and frees the chart's own.
  Fill(a, 1);
  chart.AddSeries(&a);
  // The returned pointer is not kept, because the chart owns what it creates. The fixture's series
  // a is only listed, so it is still there to be asked for its parent afterwards.
  chart.CreateSeries<TLogSeries>(log, "D");
  chart.FreeAllSeries();
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_EQ(a.ParentChart(), nullptr);
}

TEST_F(AxisPanelTest, AssignCopiesSettingsAndAxes) {
  TLog otherLog;
  TSequenceChart other(otherLog);
  other.SetChart3DPercent(40);
  other.SetAxisBehind(false);
  other.LeftAxis()->SetMinMax(2, 8);
  other.CustomAxes().Add().SetHorizontal(true);
  other.SetPaletteColors({0x112233, 0x445566});
  chart.Assign(other);
  EXPECT_EQ(chart.Chart3DPercent(), 40);
  EXPECT_FALSE(chart.AxisBehind());
  EXPECT_EQ(chart.LeftAxis()->Maximum(), 8);
  // Checked with ASSERT because the next line reads item 0.
  ASSERT_EQ(chart.CustomAxes().Count(), 1);
  EXPECT_TRUE(chart.CustomAxes().Items(0)->Horizontal());
  // The copied custom axis also joins the list of all axes: six standard ones and this one.
  EXPECT_EQ(chart.Axes().Count(), 7);
  // Palette colours repeat: with two colours index 3 wraps to 3 mod 2 = 1, the second one.
  EXPECT_EQ(chart.PaletteColor(3), 0x445566u);
}

TEST_F(AxisPanelTest, AxisQuestionsAboutSeries) {
  a.Add(1, "North");
  a.Add(2);
  Fill(b, 3);
  b.SetTitle("Second");
  chart.AddSeries(&a);
  chart.AddSeries(&b);
  // One point with a text is enough for text labels. The top axis has no series and gets none, and
  // the vertical axis shows values whatever the texts are.
  EXPECT_EQ(chart.AutoLabelStyle(*chart.BottomAxis()), talText);
  EXPECT_EQ(chart.AutoLabelStyle(*chart.TopAxis()), talNone);
  EXPECT_EQ(chart.AutoLabelStyle(*chart.LeftAxis()), talValue);
  // The limit lies at the two points of the first series; the three points of b do not raise it.
  EXPECT_TRUE(chart.PointsFitLabels(*chart.BottomAxis(), 2));
  EXPECT_FALSE(chart.PointsFitLabels(*chart.BottomAxis(), 1));
  EXPECT_EQ(chart.LegendSeriesTitle(1, true), "Second");
  // With b out of the legend only one title is left, so index 1 lies past the end and gives an
  // empty text instead of an error.
  b.SetShowInLegend(false);
  EXPECT_EQ(chart.LegendSeriesTitle(1, true), "");
  // The first series goes by the order of the list, the largest by the number of points, 3 against
  // 2.
  EXPECT_EQ(chart.FirstSeriesOfAxis(*chart.BottomAxis()), &a);
  EXPECT_EQ(chart.LargestSeriesOfAxis(*chart.BottomAxis()), &b);
  // Only a is switched to date-time values, and b on the same axis does not undo it.
  a.XValues().SetDateTime(true);
  EXPECT_TRUE(chart.IsDateTimeAxis(*chart.BottomAxis()));
  int lines = 0;
  EXPECT_GT(chart.MaxSeriesLabelWidth(), 0);
  // An empty text has no width and counts as no line, not as one empty line.
  EXPECT_EQ(chart.MultiLineTextWidth("", lines), 0);
  EXPECT_EQ(lines, 0);
}

}  // namespace
}  // namespace plotvane::testing

namespace plotvane::testing {
namespace {

TEST_F(AxisPanelTest, DepthOfASlotFollowsPercentAndView) {
  struct Case {
    bool orthogonal;
    int orthoAngle;
    int depth, rise;
  };
  // A 200-pixel chart at 15 %: 3 pixels, twice that in perspective; a steep
  // oblique view divides the depth by its tangent and rises by it.
  for (const Case& c : {Case{true, 45, 3, 3}, Case{false, 45, 6, 6}, Case{true, 60, 2, 3}}) {
    // The angle of 60 degrees has a tangent of about 1.73: 3 / 1.73 rounds to a depth of 2, and 2
    // * 1.73 rounds to a rise of 3. At 45 degrees the tangent is 1 and depth and rise are equal.
    chart.SetView3D(true);
    chart.View3DOptions().SetOrthogonal(c.orthogonal);
    chart.View3DOptions().SetOrthoAngle(c.orthoAngle);
    chart.SetChartRect(TRect{0, 0, 200, 100});
    chart.RecalcChartRect();
    // No drawing assigns the slots here, so the last one is set by hand before CalcSize3D. Slots 0
    // to 2 are three, hence the factor in the totals.
    chart.SetLastDepthSlot(2);
    chart.CalcSize3D();
    EXPECT_EQ(chart.SeriesDepth(), c.depth) << c.orthogonal << c.orthoAngle;
    EXPECT_EQ(chart.SeriesRise(), c.rise) << c.orthogonal << c.orthoAngle;
    EXPECT_EQ(chart.TotalDepth3D(), 3 * c.depth);
    EXPECT_EQ(chart.TotalHeight3D(), 3 * c.rise);
  }
  // Without 3D the depth is zero although the last slot is still 2.
  chart.SetView3D(false);
  chart.CalcSize3D();
  EXPECT_EQ(chart.TotalDepth3D(), 0);
  EXPECT_EQ(chart.SeriesDepth(), 0);
}

TEST_F(AxisPanelTest, DepthAxisRangeCoversTheSlots) {
  Fill(a, 2);
  Fill(b, 2);
  chart.AddSeries(&a);
  chart.AddSeries(&b);
  chart.SetView3D(true);
  chart.DrawOnce();
  // Two series take slots 0 and 1. The range adds half a slot at either end, so each slot lies
  // whole within the axis.
  EXPECT_EQ(chart.DepthAxis()->Minimum(), -0.5);
  EXPECT_EQ(chart.DepthAxis()->Maximum(), 1.5);
  // With value labels the range runs from the first slot to the last without the half slots.
  chart.DepthAxis()->SetLabelStyle(talValue);
  chart.DrawOnce();
  EXPECT_EQ(chart.DepthAxis()->Minimum(), 0);
  EXPECT_EQ(chart.DepthAxis()->Maximum(), 1);
}

}  // namespace
}  // namespace plotvane::testing
