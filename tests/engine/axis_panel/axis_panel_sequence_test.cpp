// The drawing sequence of the axis panel: the order of its stages, depth
// order in 3D, paging, and a drawing that raises part-way.

#include <algorithm>
#include <memory>
#include <vector>
#include <cctype>
#include <string>

#include "tests/engine/axis_panel/axis_panel_fixture.h"

namespace plotvane::testing {
namespace {

// Gives the first position of an entry, or -1 when it is not in the log. The test of hidden axes
// relies on the -1.
int IndexOf(const TLog& Log, const std::string& Entry) {
  const auto it = std::find(Log.begin(), Log.end(), Entry);
  return it == Log.end() ? -1 : static_cast<int>(it - Log.begin());
}

TEST_F(AxisPanelTest, StagesRunInTheirFixedOrder) {
  Fill(a, 2, 1);
  Fill(b, 2, 5);
  chart.AddSeries(&a);
  chart.AddSeries(&b);
  chart.SetView3D(false);
  // The list takes over the tool. Its log entries carry the number of the stage, and the expected
  // order 2, 3, 1, 4, 0 shows that these numbers do not follow the sequence.
  chart.Tools().Add(std::make_unique<TLogTool>(log));
  chart.DrawOnce();
  // The whole log is compared, so an extra, missing or repeated stage fails as well as a wrong
  // order. In 2D each series is drawn to its end before the next begins.
  EXPECT_EQ(log, (TLog{"background", "tool2", "chart", "titles", "walls", "tool3", "axes", "tool1", "series", "A0",
                       "A1", "B0", "B1", "tool4", "front", "tool0", "after"}));

  // On the canvas: the axes (lines and labels) come before any point, and
  // the points are clipped to the chart rectangle.
  const auto& calls = chart.Recorder->Calls();
  const auto firstPoint = std::find_if(calls.begin(), calls.end(), [](const TRecordedCall& c) {
    // The pen colour picks out the rectangle of a point from other rectangles on the canvas.
    return c.Name == "Rectangle" && c.Pen.Color == clRed;
  });
  ASSERT_NE(firstPoint, calls.end());
  const auto lastLabel = std::find_if(calls.rbegin(), calls.rend(), [](const TRecordedCall& c) {
    return c.Name == "TextOut3D" || c.Name == "RotatedTextOut3D" || c.Name == "TextOut";
  });
  ASSERT_NE(lastLabel, calls.rend());
  // Turns the reverse iterator into a forward index. Were the last label call 6 of 10, rend() -
  // lastLabel would be 7, and less one gives 6.
  EXPECT_LT(calls.rend() - lastLabel - 1, firstPoint - calls.begin());
  EXPECT_EQ(firstPoint->ClipDepth, 1);
  const TRecordedCall* clip = chart.Recorder->Last("ClipToBox");
  ASSERT_NE(clip, nullptr);
  const TRect r = chart.ChartRect();
  // The box reaches one pixel below the rectangle's bottom edge, and in depth from 0 to the total
  // depth.
  EXPECT_EQ(clip->Args, (std::vector<double>{double(r.Left), double(r.Top), double(r.Right), double(r.Bottom + 1), 0,
                                             double(chart.TotalDepth3D())}));
  // The clipping has to be undone before the drawing ends, or it would carry over to what is drawn
  // next.
  EXPECT_EQ(chart.Recorder->Last("EndDraw")->ClipDepth, 0);
}

TEST_F(AxisPanelTest, AxesInFrontAreDrawnAfterTheSeries) {
  Fill(a, 1);
  chart.AddSeries(&a);
  chart.SetAxisBehind(false);
  chart.DrawOnce();
  EXPECT_LT(IndexOf(log, "A0"), IndexOf(log, "axes"));
  chart.SetAxisVisible(false);
  // The log grows from one drawing to the next; without clearing it the axes of the first drawing
  // would still be found.
  log.clear();
  chart.DrawOnce();
  EXPECT_EQ(IndexOf(log, "axes"), -1);
}

TEST_F(AxisPanelTest, AfterDrawFindsTheCanvasAtItsDefaults) {
  Fill(a, 3);
  chart.AddSeries(&a);
  TColor pen = 0, brush = 0;
  // The colours are taken inside the handler, since that is the moment at which code called after
  // the drawing relies on the defaults.
  chart.OnAfterDraw = [&](TObject*) {
    pen = chart.Canvas().Pen().Color();
    brush = chart.Canvas().Brush().Color();
  };
  chart.DrawOnce();
  EXPECT_EQ(pen, clBlack);
  EXPECT_EQ(brush, clWhite);
}

TEST_F(AxisPanelTest, DepthOrderIn3D) {
  Fill(a, 2);
  Fill(b, 2);
  chart.AddSeries(&a);
  chart.AddSeries(&b);
  chart.SetView3D(true);
  chart.DrawOnce();
  // The first series lies deepest and is drawn first.
  EXPECT_EQ(a.AutoZOrder(), 1);
  // Slot 0 is the front one, so the order of the slots runs against the order of the list.
  EXPECT_EQ(b.AutoZOrder(), 0);
  EXPECT_EQ(chart.LastDepthSlot(), 1);
  // A larger Z lies further back. Drawing from the back lets the nearer series cover the farther
  // one.
  EXPECT_GT(a.StartZ(), b.StartZ());
  EXPECT_EQ(Points(), (TLog{"A0", "A1", "B0", "B1"}));
  EXPECT_GT(chart.TotalDepth3D(), 0);
  EXPECT_EQ(chart.TotalDepth3D(), 2 * chart.SeriesDepth());

  // With the depth axis inverted the first series is in front, drawn last.
  chart.DepthAxis()->SetInverted(true);
  // Inverting one depth axis inverts the other too, so both show the same order of slots.
  EXPECT_TRUE(chart.DepthTopAxis()->Inverted());
  log.clear();
  chart.DrawOnce();
  EXPECT_EQ(a.AutoZOrder(), 0);
  EXPECT_EQ(b.AutoZOrder(), 1);
  EXPECT_EQ(Points(), (TLog{"B0", "B1", "A0", "A1"}));
}

TEST_F(AxisPanelTest, SharedDepthSlotIsDrawnPointByPointIn3DOnly) {
  Fill(a, 3);
  Fill(b, 2);
  a.SetZOrder(0);
  b.SetZOrder(0);
  chart.AddSeries(&a);
  chart.AddSeries(&b);
  chart.SetView3D(true);
  chart.DrawOnce();
  // The points take turns by index. After B1 the shorter series has none left and A2 follows
  // alone.
  EXPECT_EQ(Points(), (TLog{"A0", "B0", "A1", "B1", "A2"}));
  // Without depth there is no slot to share: the series are drawn one after the other although
  // their ZOrder is still equal.
  chart.SetView3D(false);
  log.clear();
  chart.DrawOnce();
  EXPECT_EQ(Points(), (TLog{"A0", "A1", "A2", "B0", "B1"}));
}

TEST_F(AxisPanelTest, PagesLimitAndFollowTheirCount) {
  Fill(a, 7);
  chart.AddSeries(&a);
  // Until a limit is set, all the points share one page.
  EXPECT_EQ(chart.CountPages(), 1);
  chart.SetMaxPointsPerPage(3);
  EXPECT_EQ(chart.CountPages(), 3);
  int pageEvents = 0;
  chart.OnPageChange = [&](TObject*) { ++pageEvents; };
  // A page past the end becomes the last one, and 0 becomes the first. Both change the current
  // page, so each raises one event.
  chart.SetPage(5);
  EXPECT_EQ(chart.Page(), 3);
  chart.SetPage(0);
  EXPECT_EQ(chart.Page(), 1);
  chart.SetPage(1);  // unchanged: no event
  EXPECT_EQ(pageEvents, 2);
  chart.SetPage(3);
  // Seven points at four a page make two pages, so page 3 no longer exists and the current page
  // drops to 2.
  chart.SetMaxPointsPerPage(4);
  EXPECT_EQ(chart.Page(), 2);
  EXPECT_THROW(chart.SetMaxPointsPerPage(-1), ChartException);
  // The refused value leaves the earlier limit in place.
  EXPECT_EQ(chart.MaxPointsPerPage(), 4);
}

TEST_F(AxisPanelTest, PagingDrawsThePointsOfThePage) {
  Fill(a, 7);
  chart.AddSeries(&a);
  // The limit has to be set before the page: with a single page, page 2 would be brought back to
  // 1.
  chart.SetMaxPointsPerPage(3);
  chart.SetPage(2);
  chart.DrawOnce();
  // Page 2 begins at index (2 - 1) * 3 = 3. The points of other pages are not drawn at all, not
  // merely clipped.
  EXPECT_EQ(Points(), (TLog{"A3", "A4", "A5"}));
  EXPECT_EQ(chart.BottomAxis()->Minimum(), 3);
  EXPECT_EQ(chart.BottomAxis()->Maximum(), 5);
}

TEST_F(AxisPanelTest, ShorterLastPageKeepsTheSpacingUnlessScaled) {
  struct Case {
    int points;
    bool scale;
    double max;
  };
  // Page 3 starts at 6. Of 8 points it holds two, 6 and 7, and keeping the spacing for three gives
  // 6 + 1 * 3 / 2 = 7.5. Of 7 points it holds one, and the range is 3 wide, up to 9. Scaled, it
  // ends at the last point, 6 or 7.
  for (const Case& c : {Case{7, false, 9}, Case{8, false, 7.5}, Case{7, true, 6}, Case{8, true, 7}}) {
    TLogSeries s(log, "S");
    Fill(s, c.points);
    chart.AddSeries(&s);
    chart.SetMaxPointsPerPage(3);
    chart.SetScaleLastPage(c.scale);
    chart.SetPage(3);
    chart.DrawOnce();
    EXPECT_EQ(chart.BottomAxis()->Minimum(), 6) << c.points << c.scale;
    EXPECT_EQ(chart.BottomAxis()->Maximum(), c.max) << c.points << c.scale;
    // The series lives for one round only, so it has to leave the chart before it is destroyed.
    chart.RemoveSeries(&s);
  }
}

TEST_F(AxisPanelTest, AFailingDrawingLeavesThePanelUsable) {
  Fill(a, 3);
  Fill(b, 3, 2);
  chart.AddSeries(&a);
  chart.AddSeries(&b);
  // Raises at the second point of b: by then a is drawn whole and the drawing is inside the series
  // stage, with states on the canvas still to be undone.
  b.FailAt = 1;
  ASSERT_TRUE(chart.RepaintOnChange());
  EXPECT_THROW(chart.DrawOnce(), InjectedFailure);
  // This flag was true before the drawing and has to be so again after the exception, or later
  // changes would no longer ask for a repaint.
  EXPECT_TRUE(chart.RepaintOnChange());
  const TRecordedCall* end = chart.Recorder->Last();
  ASSERT_NE(end, nullptr);
  // The exception leaves DrawOnce only after the canvas is closed, with no clipping or rotation
  // state open and the pen back at its default.
  EXPECT_EQ(end->Name, "EndDraw");
  EXPECT_EQ(end->ClipDepth, 0);
  EXPECT_EQ(chart.Canvas().NoRotationDepth(), 0);
  EXPECT_EQ(chart.Canvas().Pen().Color(), clBlack);

  // The next drawing runs whole.
  b.FailAt = -1;
  log.clear();
  chart.Recorder->Clear();
  chart.DrawOnce();
  EXPECT_EQ(Points(), (TLog{"A0", "A1", "A2", "B0", "B1", "B2"}));
  EXPECT_EQ(log.back(), "after");
  EXPECT_EQ(chart.Recorder->Last()->Name, "EndDraw");

  // A label handler that raises in the middle of the axes.
  chart.OnGetAxisLabel = [](TChartAxis*, TChartSeries*, int, std::string&) { throw InjectedFailure(); };
  // This failure comes in an earlier stage than the one above, so the clean-up may not depend on
  // how far the drawing has come.
  EXPECT_THROW(chart.DrawOnce(), InjectedFailure);
  EXPECT_TRUE(chart.RepaintOnChange());
  EXPECT_EQ(chart.Recorder->Last()->Name, "EndDraw");
  // The handler has to go first, or the next drawing would raise again.
  chart.OnGetAxisLabel = {};
  log.clear();
  chart.DrawOnce();
  EXPECT_EQ(log.back(), "after");
}

TEST_F(AxisPanelTest, ChangesWhileDrawingDoNotAskForAnotherDrawing) {
  Fill(a, 2);
  chart.AddSeries(&a);
  chart.OnBeforeDrawSeries = [&](TObject*) { chart.SetClipPoints(false); };
  // Adding the series and setting the handler come first, so the flag tells only of changes made
  // during the drawing.
  chart.ClearDirty();
  chart.DrawOnce();
  // The change itself is kept; just the request for another drawing is left out.
  EXPECT_FALSE(chart.ClipPoints());
  EXPECT_FALSE(chart.Dirty());
}

}  // namespace
}  // namespace plotvane::testing

namespace plotvane::testing {
namespace {

// A recording canvas that claims to render a full 3D scene.
class TFull3DCanvas : public TFailingCanvas {
 public:
  // This answer alone sets the class apart from its base, so the differences in order and clipping
  // below follow from it.
  bool RendersFull3D() const override { return true; }
};

TEST_F(AxisPanelTest, AFull3DCanvasGetsBackgroundAndTitlesAfterTheProjection) {
  Fill(a, 1);
  chart.AddSeries(&a);
  chart.DrawOnce();
  EXPECT_LT(IndexOf(log, "background"), IndexOf(log, "walls"));
  const int plainTitles = IndexOf(log, "titles");

  auto canvas = std::make_unique<TFull3DCanvas>();
  // The plain pointer is taken before the move, which leaves canvas empty. The chart holds the
  // canvas from then on, and full is valid as long as it keeps it.
  TFull3DCanvas* full = canvas.get();
  chart.ReplaceCanvas(std::move(canvas));
  log.clear();
  chart.DrawOnce();
  EXPECT_EQ(log, (TLog{"chart", "background", "titles", "walls", "axes", "series", "A0", "front", "after"}));
  EXPECT_GT(plainTitles, 0);
  // No clipping on a full 3D canvas.
  EXPECT_EQ(full->Count("ClipToBox"), 0);
  const auto names = full->Names();
  const auto projection = std::find(names.begin(), names.end(), "CalcProjection");
  const auto fill = std::find(names.begin(), names.end(), "FillBackground");
  // On the canvas too the projection comes first, so the background is filled under the view of
  // this drawing.
  EXPECT_LT(projection, fill);
}

TEST_F(AxisPanelTest, FrontViewSeesNoPlaneFromBehind) {
  chart.DrawOnce();
  // Both ends of the depth are asked, the front at 0 and the back at the total depth.
  EXPECT_FALSE(chart.IsDepthFaceVisible(0));
  EXPECT_FALSE(chart.IsDepthFaceVisible(chart.TotalDepth3D()));
  EXPECT_FALSE(chart.ReversedView());
  chart.View3DOptions().SetOrthoAngle(135);
  // The new angle shows in ReversedView after another drawing.
  chart.DrawOnce();
  EXPECT_TRUE(chart.ReversedView());
}

TEST_F(AxisPanelTest, ToolsHearTheMouseLeave) {
  chart.Tools().Add(std::make_unique<TLogTool>(log));
  chart.MouseLeft();
  chart.Tools().Items(0)->SetActive(false);
  // The inactive tool stays in the list but hears nothing, so two calls leave one entry.
  chart.MouseLeft();
  EXPECT_EQ(log, (TLog{"tool5"}));
}

TEST_F(AxisPanelTest, AxesWriteThePointLabelsAndEventLabelsOfTheirSeries) {
  a.AddXY(0, 1, "North");
  a.AddXY(1, 2, "South");
  chart.AddSeries(&a);
  chart.SetView3D(false);
  chart.OnGetAxisLabel = [](TChartAxis*, TChartSeries* Series, int Index, std::string& Text) {
    // Series is checked because a label need not come from a point. The text is passed by
    // reference, so the handler changes the label in place: index 1 is "South", and "North" stays
    // as it is.
    if (Series && Index == 1) Text += "!";
  };
  chart.DrawOnce();
  std::vector<std::string> texts;
  for (const TRecordedCall& c : chart.Recorder->CallsNamed("TextOut3D")) texts.push_back(c.Text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "North"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "South!"), texts.end());

  chart.OnGetAxisLabel = {};
  // The fixed range contains 7.5, so that label can be missing below only because of Stop.
  chart.LeftAxis()->SetMinMax(0, 10);
  chart.OnGetNextAxisLabel = [](TChartAxis* Axis, int LabelIndex, double& Value, bool& Stop) {
    // Label 1 gives 2.5 and label 2 gives 5. Label 3 sets 7.5 and Stop together, and a value that
    // comes with Stop is not drawn.
    Value = 2.5 * LabelIndex;
    Stop = LabelIndex > 2;
    (void)Axis;
  };
  chart.Recorder->Clear();
  chart.DrawOnce();
  texts.clear();
  for (const TRecordedCall& c : chart.Recorder->CallsNamed("TextOut3D")) texts.push_back(c.Text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2.5"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "5"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "7.5"), texts.end());  // Stop set with it
}

}  // namespace
}  // namespace plotvane::testing
