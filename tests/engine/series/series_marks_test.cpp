// Series marks: which points get a mark, the box and text of each mark, the
// connector and symbol, custom and stored positions, overlapping marks
// pushed apart, and the hit test.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/series/series_marks.h"
#include "platform/base/random.h"
#include "platform/base/streams.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// The bottom and left axes run 0..10 over the chart rectangle
// 100..200 x 50..150 (10 pixels per unit, value 0 of the left axis at the
// bottom).
class TMarksChart : public TTestChart {
 public:
  TMarksChart() {
    SetChartRect(TRect{100, 50, 200, 150});
    SetView3D(false);
    RecalcChartRect();
    for (TChartAxis* axis : {BottomAxis(), LeftAxis()}) {
      axis->SetMinMax(0, 10);
      axis->ApplyAutoRange();
      axis->RecalcPositions();
    }
  }
};

class SeriesMarksTest : public SeriesTest {
 protected:
  SeriesMarksTest() {
    series.SetParentChart(&chart);
    marks().SetVisible(true);
    marks().Font().SetSize(8);  // 6 pixels a character, 13 a line on the recording canvas
    canvas().Clear();
  }
  TSeriesMarks& marks() { return series.Marks(); }
  TRecordingCanvas& canvas() { return static_cast<TRecordingCanvas&>(chart.Canvas()); }
  void Fill(std::initializer_list<double> values) {
    for (double v : values) series.Add(v);
  }
  void Draw() {
    canvas().Clear();
    series.CalcVisibleRange();
    series.DrawAllMarks();
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const TRecordedCall& c : canvas().CallsNamed("TextOut")) texts.push_back(c.Text);
    return texts;
  }
  // The mark frames (the shadow's rectangles have no pen).
  std::vector<TRecordedCall> Frames() {
    std::vector<TRecordedCall> frames;
    for (const TRecordedCall& c : canvas().CallsNamed("Rectangle"))
      if (c.Pen.Visible()) frames.push_back(c);
    return frames;
  }
  // The indices that have a stored position.
  std::vector<int> Stored() {
    std::vector<int> stored;
    for (int i = 0; i < marks().Positions().Count(); ++i)
      if (marks().Positions().Get(i)) stored.push_back(i);
    return stored;
  }

  TMarksChart chart;
  TChartSeries series;
};

TEST_F(SeriesMarksTest, DefaultsOfTheMarks) {
  TSeriesMarks& m = marks();
  EXPECT_EQ(m.Style(), smsLabel);
  EXPECT_EQ(m.DrawEvery(), 1);
  EXPECT_EQ(m.Color(), clInfoBk);
  EXPECT_EQ(m.Shadow().Color(), clGray);
  EXPECT_EQ(m.Shadow().GetSize(), 1);
  EXPECT_FALSE(m.Shadow().IsColorStored());
  EXPECT_FALSE(TChartSeries().Marks().Visible());
  EXPECT_EQ(m.CalloutIfAny(), nullptr);
  EXPECT_EQ(m.Callout().Length(), 8);  // made on first use
  EXPECT_FALSE(m.Callout().Visible());
  EXPECT_EQ(m.Arrow().Color(), clWhite);
  EXPECT_EQ(m.Callout().ArrowHeadSize(), 8);
  EXPECT_EQ(m.Callout().Brush().Color(), clBlack);
  EXPECT_EQ(m.Gradient().Direction(), gdRightLeft);
  EXPECT_EQ(m.Gradient().StartColor(), clSilver);
  EXPECT_EQ(m.Gradient().EndColor(), clWhite);
}

TEST_F(SeriesMarksTest, AMarkSitsAboveItsPointWithTextPenAndRoom) {
  Fill({2, 5});
  marks().SetStyle(smsValue);
  Draw();
  // Point 1 is at (110, 100). "5" is 6 wide, plus a "W" (6) and the 1-pixel
  // pen on both sides: 14 x 15; the box's bottom row is the point's row.
  const TSeriesMarkPosition* p = marks().Positions().Get(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width, 14);
  EXPECT_EQ(p->Height, 15);
  EXPECT_EQ(p->ArrowTo, (TPoint{110, 100}));
  EXPECT_EQ(p->ArrowFrom, (TPoint{110, 100}));
  EXPECT_EQ(p->LeftTop, (TPoint{103, 86}));
  // The frame and the text, centred, one pen width below the top.
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].Args, (std::vector<double>{103, 86, 117, 101}));
  EXPECT_EQ(frames[1].Brush.Color, clInfoBk);
  const TRecordedCall* text = canvas().Last("TextOut");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text, "5");
  EXPECT_EQ(text->Arg(0), (105 + 117) / 2);
  EXPECT_EQ(text->Arg(1), 87);
  EXPECT_EQ(text->TextAlign, ta_Center | ta_Top);
}

TEST_F(SeriesMarksTest, TextStyles) {
  series.Add(1, "A");
  series.Add(2, "");
  series.Add(3, "C");
  struct Case {
    TSeriesMarksStyle style;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {smsValue, {"1", "2", "3"}},
      {smsLabel, {"A", "2", "C"}},
      {smsPercent, {"16.67 %", "33.33 %", "50 %"}},
      {smsLabelPercent, {"A 16.67 %", "2 33.33 %", "C 50 %"}},
      {smsLabelValue, {"A 1", "2 2", "C 3"}},
      {smsPercentTotal, {"16.67 % of 6", "33.33 % of 6", "50 % of 6"}},
      {smsXValue, {"0", "1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    marks().SetStyle(c.style);
    Draw();
    EXPECT_EQ(Texts(), c.texts);
  }
  // Multi-line: the parts go on lines of their own.
  marks().SetMultiLine(true);
  marks().SetStyle(smsLabelValue);
  Draw();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "1", "2", "2", "C", "3"}));
}

TEST_F(SeriesMarksTest, WhichPointsGetAMark) {
  Fill({1, 2, 3, 4, 5});
  series.AddNullPoint();  // index 5
  series.Add(7);
  marks().SetStyle(smsValue);
  struct Case {
    int drawEvery;
    std::vector<int> marked;
  };
  // 0 and below count as 1: every point but the null one.
  const Case cases[] = {{1, {0, 1, 2, 3, 4, 6}}, {2, {0, 2, 4, 6}}, {3, {0, 3, 6}}, {0, {0, 1, 2, 3, 4, 6}},
                        {-2, {0, 1, 2, 3, 4, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawEvery);
    marks().Positions().Clear();
    marks().SetDrawEvery(c.drawEvery);
    EXPECT_EQ(marks().DrawEvery(), c.drawEvery);  // stored as given
    Draw();
    EXPECT_EQ(Stored(), c.marked);
  }
  // An empty text gives no mark and no stored position; so does a hidden
  // per-point look.
  marks().SetDrawEvery(1);
  marks().Positions().Clear();
  series.OnGetMarkText = [](TChartSeries*, int Index, std::string& Text) {
    if (Index == 1) Text.clear();
  };
  marks().Items().Item(2).SetVisible(false);
  Draw();
  EXPECT_EQ(Stored(), (std::vector<int>{0, 3, 4, 6}));
}

TEST_F(SeriesMarksTest, MultiLineMarkSizeAndLines) {
  series.Add(5, std::string("North") + LabelLineBreak + "120");
  Draw();
  const TSeriesMarkPosition* p = marks().Positions().Get(0);
  ASSERT_NE(p, nullptr);
  // Two lines of 13, the wider line "North" (30) plus "W" (6), and the pen.
  EXPECT_EQ(p->Height, 2 * 13 + 2);
  EXPECT_EQ(p->Width, 30 + 6 + 2);
  const auto lines = canvas().CallsNamed("TextOut");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Text, "North");
  EXPECT_EQ(lines[1].Text, "120");
  EXPECT_EQ(lines[1].Arg(1) - lines[0].Arg(1), 13);
  EXPECT_EQ(lines[0].Arg(1), p->LeftTop.Y + 1);
  EXPECT_EQ(marks().MarkTextWidth(0), 30);
  EXPECT_EQ(series.MaxMarkWidth(), 30);
}

TEST_F(SeriesMarksTest, LinesAfterABreakKeepAt255Characters) {
  const std::string tail(300, 'x');
  const auto lines = TSeriesMarks::TextLines("a" + std::string(1, LabelLineBreak) + tail + LabelLineBreak + "gone");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], std::string(255, 'x'));
  // Counted in characters, not bytes.
  const auto wide = TSeriesMarks::TextLines("a\r" + std::string(600, '\0').replace(0, 600, 300, 'y') + "\xC3\xA9");
  EXPECT_EQ(wide[1].size(), 255u);
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(TSeriesMarks::TextLines("a\r" + accents)[1].size(), 510u);
}

TEST_F(SeriesMarksTest, RotatedTextAdvancesSideways) {
  series.Add(5, std::string("AB") + LabelLineBreak + "CD");
  marks().SetAngle(90);
  Draw();
  const TSeriesMarkPosition* p = marks().Positions().Get(0);
  ASSERT_NE(p, nullptr);
  const auto lines = canvas().CallsNamed("RotatedTextOut");
  ASSERT_EQ(lines.size(), 2u);
  const TRect r = p->Bounds();
  const int cx = (r.Left + 2 + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  for (int n = 0; n < 2; ++n) {
    const int d = n * 13 + cy - r.Bottom;
    EXPECT_EQ(lines[n].Arg(0), cx + d + 1) << n;  // one pixel to the right at exactly 90
    EXPECT_EQ(lines[n].Arg(1), cy) << n;
    EXPECT_EQ(lines[n].ArgD(2), 90.0);
  }
  EXPECT_EQ(lines[1].Arg(0) - lines[0].Arg(0), 13);
}

TEST_F(SeriesMarksTest, CustomPositionWinsOnEveryDrawing) {
  Fill({2, 5});
  Draw();
  TSeriesMarkPosition& p = *marks().Positions().Get(1);
  p.Custom = true;
  p.LeftTop = TPoint{10, 20};
  p.ArrowTo = TPoint{30, 40};
  p.Width = 50;
  p.Height = 25;
  for (double value : {5.0, 9.0}) {
    series.YValues().SetValue(1, value);
    Draw();
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].Args, (std::vector<double>{10, 20, 60, 45}));
  }
  EXPECT_TRUE(marks().Positions().HasCustomPositions());

  // A custom position is stored with the points and read back.
  TMemoryStream stream;
  series.SaveValuesToStream(stream);
  stream.SetPosition(0);
  TChartSeries copy;
  copy.ReadValuesFromStream(stream);
  const TSeriesMarkPosition* back = copy.Marks().Positions().Get(1);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->Custom);
  EXPECT_EQ(back->LeftTop, (TPoint{10, 20}));
  EXPECT_EQ(back->Width, 50);
}

TEST_F(SeriesMarksTest, DeletedPointsForgetTheirMarks) {
  Fill({1, 2, 3, 4});
  Draw();
  marks().Items().Item(2).SetColor(clRed);
  series.DeletePoint(1);
  EXPECT_EQ(marks().Positions().Count(), 3);
  ASSERT_NE(marks().Items().Get(1), nullptr);  // point 2 moved down to 1
  EXPECT_EQ(marks().Items().Get(1)->Color(), clRed);
  series.DeletePoints(0, 2);
  EXPECT_EQ(marks().Positions().Count(), 1);
  series.Clear();
  EXPECT_EQ(marks().Positions().Count(), 0);
  EXPECT_EQ(marks().Items().Count(), 0);
}

TEST_F(SeriesMarksTest, PerPointLookAndText) {
  Fill({1, 2});
  TMarksItem& item = marks().Items().Item(1);
  EXPECT_EQ(item.Color(), clInfoBk);
  EXPECT_EQ(item.Shadow().Color(), clGray);
  item.SetColor(clYellow);
  item.Text().Add("own");
  item.Text().Add("text");
  EXPECT_EQ(series.GetMarkText(1), std::string("own\r\ntext"));
  EXPECT_EQ(&marks().MarkItem(0), &marks());
  EXPECT_EQ(&marks().MarkItem(1), &item);
  Draw();
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].Brush.Color, clInfoBk);
  EXPECT_EQ(frames[1].Brush.Color, clYellow);
}

// ---- pushing overlapping marks apart ----

class AntiOverlapTest : public SeriesTest {
 protected:
  // A stored mark of point Index with its box at X, Y, 20 x 10.
  void Store(int Index, int X, int Y) {
    TSeriesMarkPosition& p = marks.Positions().Ensure(Index);
    p.LeftTop = TPoint{X, Y};
    p.ArrowTo = TPoint{X + 10, Y + 10};
    p.Width = 20;
    p.Height = 10;
  }
  TSeriesMarkPosition At(int X, int Y) {
    TSeriesMarkPosition p;
    p.LeftTop = TPoint{X, Y};
    p.ArrowTo = TPoint{X + 10, Y + 10};
    p.Width = 20;
    p.Height = 10;
    return p;
  }
  TChartSeries series;
  TSeriesMarks& marks = series.Marks();
};

TEST_F(AntiOverlapTest, ShiftsAddUpAgainstTheUnshiftedBox) {
  // Boxes with the 1-pixel pen and 1-pixel shadow are 22 x 12.
  struct Case {
    const char* name;
    std::vector<TPoint> stored;
    TPoint current;
    int wantTop;
  };
  const Case cases[] = {
      {"apart", {{0, 0}}, {30, 0}, 0},
      {"equal tops: below the other", {{0, 0}}, {0, 0}, 12},
      {"higher top: above the other", {{0, 0}}, {5, -4}, -12},
      {"lower top: below the other", {{0, 0}}, {5, 6}, 12},
      // Both measured against the box at 0: down by 12, then by 12 again.
      {"two at one place", {{0, 0}, {0, 0}}, {0, 0}, 24},
      // Only the first overlaps the unshifted box; the shifted box would
      // meet the second, which does not count.
      {"no chain", {{0, 0}, {0, 13}}, {0, 0}, 12},
      {"touching edges do not overlap", {{0, 12}}, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool indexed : {false, true}) {
      marks.Positions().Clear();
      for (std::size_t i = 0; i < c.stored.size(); ++i) Store(static_cast<int>(i), c.stored[i].X, c.stored[i].Y);
      TSeriesMarkPosition p = At(c.current.X, c.current.Y);
      const int current = static_cast<int>(c.stored.size());
      if (indexed) {
        TSeriesMarks::TOverlapPass pass(marks);
        marks.AntiOverlap(0, current, p);
      } else {
        marks.AntiOverlap(0, current, p);
      }
      EXPECT_EQ(p.LeftTop.Y, c.wantTop) << indexed;
      EXPECT_EQ(p.ArrowTo.Y - p.LeftTop.Y, 10) << indexed;  // the arrow end moves along
      EXPECT_EQ(p.LeftTop.X, c.current.X);
    }
  }
}

TEST_F(AntiOverlapTest, OnlyTheGivenRangeCounts) {
  Store(0, 0, 0);
  Store(2, 0, 0);
  TSeriesMarkPosition p = At(0, 0);
  marks.AntiOverlap(1, 3, p);  // slot 1 empty, slot 2 counts
  EXPECT_EQ(p.LeftTop.Y, 12);
  p = At(0, 0);
  marks.AntiOverlap(1, 2, p);
  EXPECT_EQ(p.LeftTop.Y, 0);
}

TEST_F(AntiOverlapTest, IndexedPassGivesTheWalkingResult) {
  // Many marks, some wide, some far away, stored while the pass runs: the
  // pass must give exactly what walking every earlier mark gives.
  RandomGenerator random;
  random.SetSeed(7);
  for (bool rim : {false, true}) {
    // Scattered boxes, or boxes crowding two columns as round a pie's rim
    // (some tall, some far down after being pushed).
    std::vector<TSeriesMarkPosition> boxes;
    for (int i = 0; i < 400; ++i) {
      TSeriesMarkPosition p;
      if (rim) {
        p.LeftTop = TPoint{(i % 2 == 0 ? 600 : 100) + random.Next(20), random.Next(3000) - 1000};
        p.Width = 30 + random.Next(20);
        p.Height = i % 40 == 0 ? 900 : 10 + random.Next(8);
      } else {
        p.LeftTop = TPoint{random.Next(2000) - 500, random.Next(300)};
        p.Width = i % 50 == 0 ? 6000 : 5 + random.Next(60);
        p.Height = 5 + random.Next(20);
      }
      p.ArrowTo = TPoint{p.LeftTop.X, p.LeftTop.Y + p.Height};
      boxes.push_back(p);
    }
    std::vector<int> walked, indexed;
    for (bool useIndex : {false, true}) {
      marks.Positions().Clear();
      std::vector<int>& out = useIndex ? indexed : walked;
      std::optional<TSeriesMarks::TOverlapPass> pass;
      if (useIndex) pass.emplace(marks);
      for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        TSeriesMarkPosition p = boxes[static_cast<std::size_t>(i)];
        marks.AntiOverlap(i / 3, i, p);
        out.push_back(p.LeftTop.Y);
        marks.ApplyPosition(i, p);
      }
    }
    EXPECT_EQ(walked, indexed) << (rim ? "rim" : "scattered");
  }
}

// ---- connector, symbol, hit test ----

TEST_F(SeriesMarksTest, ConnectorKinds) {
  Fill({5});
  marks().SetStyle(smsValue);
  marks().Arrow().SetColor(clRed);
  struct Case {
    TArrowHeadStyle head;
    bool visible;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {ahNone, false, {"DrawLine"}},
      {ahLine, false, {"DrawArrowEx"}},
      {ahSolid, false, {"DrawArrowEx"}},
      // Without a head, a visible callout also marks the point.
      {ahNone, true, {"DrawLine", "Rectangle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    marks().Callout().SetArrowHead(c.head);
    marks().Callout().SetVisible(c.visible);
    marks().SetArrowLength(10);
    series.CalcVisibleRange();
    canvas().Clear();
    // The series class moves the mark up by the callout's length.
    TSeriesMarkPosition p;
    p.ArrowTo = p.ArrowFrom = TPoint{100, 100};
    p.LeftTop = TPoint{93, 86};
    p.Width = 14;
    p.Height = 15;
    marks().ApplyArrowLength(p);
    EXPECT_EQ(p.LeftTop.Y, 76);
    EXPECT_EQ(p.ArrowTo.Y, 90);
    series.DrawPointMark(0, "5", &p);
    std::vector<std::string> connector;
    for (const TRecordedCall& call : canvas().Calls()) {
      if (call.Name == "TextOut") break;
      if (call.Name == "DrawLine" || call.Name == "DrawArrowEx" || call.Name == "Rectangle") connector.push_back(call.Name);
    }
    connector.resize(std::min(connector.size(), c.calls.size()));
    EXPECT_EQ(connector, c.calls);
    const TRecordedCall first = canvas().CallsNamed(c.calls[0]).front();
    if (c.head == ahNone) {
      EXPECT_EQ(first.Args, (std::vector<double>{100, 100, 100, 90}));
      EXPECT_EQ(first.Pen.Color, clRed);
    } else {
      // From the box to the point, the head at the point.
      EXPECT_EQ(first.Points, (std::vector<TPoint>{{100, 90}, {100, 100}}));
      EXPECT_EQ(first.Arg(0), c.head == ahSolid ? 1 : 0);
      EXPECT_EQ(first.Arg(1), 8);
    }
    if (c.visible) {
      // The pointer box around the point, size 4.
      EXPECT_EQ(canvas().CallsNamed("Rectangle").front().Args, (std::vector<double>{96, 96, 105, 105}));
    }
  }
}

TEST_F(SeriesMarksTest, SymbolInThePointColour) {
  series.Add(5, "", clLime);
  marks().SetStyle(smsValue);
  marks().Symbol().SetVisible(true);
  Draw();
  const TSeriesMarkPosition* p = marks().Positions().Get(0);
  ASSERT_NE(p, nullptr);
  // Room for the box: font height - 4 more.
  EXPECT_EQ(p->Width, 14 + 13 - 4);
  const auto frames = canvas().CallsNamed("Rectangle");
  ASSERT_FALSE(frames.empty());
  const TRecordedCall& box = frames.back();
  EXPECT_EQ(box.Brush.Color, clLime);
  EXPECT_EQ(box.Args, (std::vector<double>{double(p->LeftTop.X + 4), double(p->LeftTop.Y + 3),
                                           double(p->LeftTop.X + 12), double(p->LeftTop.Y + 11)}));
  // The text moves right past the box.
  const TRecordedCall* text = canvas().Last("TextOut");
  const TRect r = p->Bounds();
  EXPECT_EQ(text->Arg(0), (r.Left + 2 + 9 + 4 + r.Right) / 2);
}

TEST_F(SeriesMarksTest, ClickedFindsTheLastBoxUnderThePixel) {
  Fill({5, 5, 5});  // boxes at x 93..107, 103..117, 113..127 (overlapping)
  marks().SetStyle(smsValue);
  Draw();
  EXPECT_EQ(marks().Clicked(105, 90), 1);
  EXPECT_EQ(marks().Clicked(95, 90), 0);
  EXPECT_EQ(marks().Clicked(95, 200), -1);
  marks().SetDrawEvery(2);
  EXPECT_EQ(marks().Clicked(105, 90), 0);
  for (int every : {0, -1}) {
    marks().SetDrawEvery(every);
    EXPECT_EQ(marks().Clicked(105, 90), 1);
  }
}

// A stacked-to-100 series: a point's end is its share of the stack's total
// on the value axis; a total of 0 leaves the share 0.
class TPercentStackSeries : public TChartSeries {
 public:
  double total = 0;
  int YScreenPos(int ValueIndex) const override {
    return CalcYPos(total != 0 ? YValues().Value(ValueIndex) * 100 / total : 0);
  }
};

TEST_F(SeriesMarksTest, EmptyPercentStackMarksSitAtValueZero) {
  TPercentStackSeries stack;
  stack.SetParentChart(&chart);
  stack.Marks().SetVisible(true);
  stack.Add(0);
  stack.Add(0);
  stack.CalcVisibleRange();
  stack.DrawAllMarks();
  for (int i = 0; i < 2; ++i) {
    const TSeriesMarkPosition* p = stack.Marks().Positions().Get(i);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ArrowTo.Y, 150);  // the pixel of value 0, not pixel 0
    EXPECT_EQ(p->LeftTop.Y + p->Height - 1, 150);
  }
}

TEST_F(SeriesMarksTest, AssignCopiesSettingsAndItems) {
  marks().SetStyle(smsPercent);
  marks().SetDrawEvery(3);
  marks().SetAngle(45);
  marks().SetClip(true);
  marks().SetArrowLength(12);
  marks().Items().Item(2).SetColor(clRed);
  TChartSeries other;
  other.SetMarks(marks());
  TSeriesMarks& m = other.Marks();
  EXPECT_EQ(m.Style(), smsPercent);
  EXPECT_EQ(m.DrawEvery(), 3);
  EXPECT_EQ(m.Angle(), 45);
  EXPECT_TRUE(m.Clip());
  EXPECT_EQ(m.ArrowLength(), 12);
  EXPECT_EQ(m.Items().Get(0), nullptr);
  ASSERT_NE(m.Items().Get(2), nullptr);
  EXPECT_EQ(m.Items().Get(2)->Color(), clRed);
  EXPECT_TRUE(m.Visible());
}

TEST_F(SeriesMarksTest, GalleryLook) {
  series.PrepareForGallery(true);
  EXPECT_FALSE(marks().Visible());
  EXPECT_EQ(marks().Font().Size(), 7);
  EXPECT_EQ(marks().ArrowLength(), 4);
  EXPECT_EQ(marks().DrawEvery(), 2);
}

TEST_F(SeriesMarksTest, MarksIn3DSitAtTheSeriesDepth) {
  chart.SetView3D(true);
  canvas().BeginDraw(nullptr, &chart.View3DOptions(), clWhite, true, TRect{0, 0, 300, 200});
  canvas().CalcProjection(40, TRect{0, 0, 300, 200}, TRect{100, 50, 200, 150});
  Fill({5});
  marks().SetStyle(smsValue);
  marks().SetZPosition(20);
  Draw();
  const TSeriesMarkPosition* stored = marks().Positions().Get(0);
  ASSERT_NE(stored, nullptr);
  // The stored box stays in chart space; the drawn box is moved with the
  // point's projection at the marks' depth.
  EXPECT_EQ(stored->LeftTop, (TPoint{93, 86}));
  const TPoint to = canvas().ProjectPoint(100, 100, 20);
  const auto frames = canvas().CallsNamed("Rectangle");
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back().Arg(0), to.X - 7);
  EXPECT_EQ(frames.back().Arg(1), to.Y - 14);
  EXPECT_EQ(marks().MarkBounds(0, *stored).Left, to.X - 7);
}

}  // namespace
}  // namespace plotvane::testing

namespace plotvane::testing {
namespace {

TEST_F(SeriesMarksTest, ItemsAreStoredAndReadBack) {
  TMarksItem& item = marks().Items().Item(2);
  item.SetColor(clYellow);
  item.SetTransparency(30);
  item.Font().SetName("Courier");
  item.Font().SetStyle({fsBold});
  item.Gradient().SetVisible(true);
  item.Gradient().SetStartColor(clRed);
  item.Text().Add("one");
  item.Text().Add("two");
  EXPECT_TRUE(marks().IsItemsStored());
  TMemoryStream stream;
  marks().WriteItems(stream);

  TChartSeries copy;
  stream.SetPosition(0);
  copy.Marks().ReadItems(stream);
  const TMarksItems& items = copy.Marks().Items();
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items.Get(0), nullptr);
  EXPECT_EQ(items.Get(1), nullptr);
  const TMarksItem* back = items.Get(2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Color(), clYellow);
  EXPECT_EQ(back->Transparency(), 30);
  EXPECT_EQ(back->Font().Name(), "Courier");
  EXPECT_TRUE(back->Font().Style().Contains(fsBold));
  ASSERT_NE(back->GradientIfAny(), nullptr);
  EXPECT_EQ(back->GradientIfAny()->StartColor(), clRed);
  ASSERT_NE(back->TextIfAny(), nullptr);
  EXPECT_EQ(back->TextIfAny()->Text(), "one\r\ntwo\r\n");

  // Every cut of the bytes is refused and leaves the items as they were.
  const std::vector<std::uint8_t> bytes = stream.Bytes();
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    TMemoryStream part;
    if (cut > 0) part.WriteBuffer(bytes.data(), cut);
    part.SetPosition(0);
    EXPECT_THROW(copy.Marks().ReadItems(part), EReadError) << cut;
    EXPECT_EQ(copy.Marks().Items().Count(), 3);
    EXPECT_EQ(copy.Marks().Items().Get(2)->Color(), clYellow);
  }
  // A count far beyond the data is refused before anything is made.
  TMemoryStream huge;
  const std::uint8_t count[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 0};
  huge.WriteBuffer(count, sizeof count);
  huge.SetPosition(0);
  EXPECT_THROW(copy.Marks().ReadItems(huge), EReadError);
}

}  // namespace
}  // namespace plotvane::testing
