// Axis labels on the recording canvas (8-point labels: 6 pixels per
// character, 13 pixels per line): which values get labels and in which
// order, their texts and formats, placement by angle and line count, point
// labels, labels moved into the picture and kept clear of each other,
// depth titles, event labels, and bounded runs for bad ranges.

#include <cmath>
#include <string>
#include <vector>

#include "engine/panel/text_helpers.h"
#include "platform/base/float_format.h"
#include "tests/engine/axis/axis_fixture.h"

namespace plotvane::testing {
namespace {

class AxisLabels : public AxisTest {
 protected:
  // A bottom axis (horizontal, 100..500) drawn once; returns its label texts.
  std::vector<std::string> DrawBottom(TChartAxis& Axis) {
    Prepare(Axis);
    TRect r = panel.ChartRect();
    Axis.ReserveRoom(r, false);
    canvas->Clear();
    Axis.DrawAxis(true);
    return Texts();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& c : canvas->Calls()) {
      if (c.Name == "TextOut3D" || c.Name == "RotatedTextOut3D") texts.push_back(c.Text);
    }
    return texts;
  }
  using Strings = std::vector<std::string>;
};

TEST_F(AxisLabels, LinearLabelsFromTheTopOfTheRangeDown) {
  auto a = MakeAxis(true, 0, 100);
  a->SetIncrement(20);
  EXPECT_EQ(DrawBottom(*a), (Strings{"100", "80", "60", "40", "20", "0"}));
  EXPECT_EQ(a->TickPositions(), (std::vector<int>{500, 420, 340, 260, 180, 100}));
  a->SetMinMax(3, 97);
  EXPECT_EQ(DrawBottom(*a), (Strings{"80", "60", "40", "20"}));
  a->SetRoundFirstLabel(false);
  EXPECT_EQ(DrawBottom(*a), (Strings{"97", "77", "57", "37", "17"}));
  a->SetRoundFirstLabel(true);
  a->SetMinMax(-97, -3);
  EXPECT_EQ(DrawBottom(*a), (Strings{"-20", "-40", "-60", "-80"}));
}

TEST_F(AxisLabels, ZeroIsLabelledDespiteRounding) {
  auto a = MakeAxis(true, 0, 1);
  a->SetIncrement(0.1);
  const Strings texts = DrawBottom(*a);
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts.front(), "1");
  EXPECT_EQ(texts.back(), "0");
}

// Each label is a whole number of increments: the origin reads 0 in every
// format, a range that ends on a step has its end label, and no label falls
// outside the range, at any magnitude.
TEST_F(AxisLabels, LabelValuesAreWholeIncrements) {
  struct Case {
    double Min, Max, Increment;
    const char* Format;
    std::size_t Count;
    const char* First;
    const char* Last;
    const char* Origin;  // the text at zero when the range holds it
  };
  const Case cases[] = {
      {0, 0.7, 0.1, "0.000E+00", 8, "7.000E-01", "0.000E+00", "0.000E+00"},
      {0, 0.0007, 0.0001, "0.000E+00", 8, "7.000E-04", "0.000E+00", "0.000E+00"},
      {0, 0.3, 0.1, "0.000E+00", 4, "3.000E-01", "0.000E+00", "0.000E+00"},
      {0, 0.9, 0.1, "0.000E+00", 10, "9.000E-01", "0.000E+00", "0.000E+00"},
      {0, 1.1, 0.1, "0.000E+00", 12, "1.100E+00", "0.000E+00", "0.000E+00"},
      {-0.7, 0.7, 0.1, "0.000E+00", 15, "7.000E-01", "-7.000E-01", "0.000E+00"},
      {0, 7e-6, 1e-6, "0.000E+00", 8, "7.000E-06", "0.000E+00", "0.000E+00"},
      {0, 5e-10, 1e-10, "0.0E+00", 6, "5.0E-10", "0.0E+00", "0.0E+00"},
      {0.3, 0.9, 0.1, "0.0", 7, "0.9", "0.3", nullptr},
      {0, 1e30, 1e29, "#,##0.###", 11, "1E30", "0", "0"},
      {0, 1e25, 1e24, "#,##0.###", 11, "1E25", "0", "0"},
      {-1e25, 0, 1e24, "#,##0.###", 11, "0", "-1E25", "0"},
      {0, 100, 20, "#,##0.###", 6, "100", "0", "0"},
      {-1000, 1000, 250, "#,##0.###", 9, "1,000", "-1,000", "0"},
      {-97, -3, 20, "#,##0.###", 4, "-20", "-80", nullptr},
      {-0.95, -0.05, 0.1, "0.0", 9, "-0.1", "-0.9", nullptr},
      {1e12, 1e12 + 0.5, 0.1, "#,##0.0", 6, "1,000,000,000,000.5", "1,000,000,000,000.0", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Format) + " over " + FloatToStr(c.Min) + ".." + FloatToStr(c.Max));
    auto a = MakeAxis(true, c.Min, c.Max);
    a->SetIncrement(c.Increment);
    a->SetLabelsSeparation(0);
    a->SetAxisValuesFormat(c.Format);
    const Strings texts = DrawBottom(*a);
    ASSERT_EQ(texts.size(), c.Count);
    EXPECT_EQ(texts.front(), c.First);
    EXPECT_EQ(texts.back(), c.Last);
    if (c.Origin) {
      const std::size_t origin = static_cast<std::size_t>(std::llround(c.Max / c.Increment));
      EXPECT_EQ(texts[origin], c.Origin);
    }
    for (int pos : a->TickPositions()) {
      EXPECT_GE(pos, 100);
      EXPECT_LE(pos, 500);
    }
  }
}

// Values 1e12 and 1e12 + 0.5 with the increment the axis picks: every label
// lies within the range, none below its minimum.
TEST_F(AxisLabels, NoLabelBeyondTheEndsOfAHighNarrowRange) {
  for (bool horizontal : {true, false}) {
    auto a = MakeAxis(horizontal, 1e12, 1e12 + 0.5);
    a->SetAxisValuesFormat("0.00");
    const Strings texts = DrawBottom(*a);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "1000000000000.00");
    for (const std::string& text : texts) {
      EXPECT_EQ(text.substr(0, 13), "1000000000000") << text;
    }
    for (int pos : a->TickPositions()) {
      EXPECT_GE(pos, a->StartPixel());
      EXPECT_LE(pos, a->EndPixel());
    }
  }
}

TEST_F(AxisLabels, LabelsOnAxisAndTicks) {
  auto a = MakeAxis(true, 0, 100);
  a->SetIncrement(20);
  a->SetLabelsOnAxis(false);
  EXPECT_EQ(DrawBottom(*a), (Strings{"80", "60", "40", "20"}));
  // No label texts: with ticks on labels only, no ticks either.
  a->SetLabels(false);
  EXPECT_TRUE(DrawBottom(*a).empty());
  EXPECT_EQ(a->TickCount(), 0);
  a->SetTickOnLabelsOnly(false);
  DrawBottom(*a);
  EXPECT_EQ(a->TickCount(), 4);
}

TEST_F(AxisLabels, TooManyIncrementsGiveNoValueLabels) {
  auto a = MakeAxis(true, 0, 100000);
  a->SetLabelsSeparation(0);
  a->SetIncrement(1);
  EXPECT_TRUE(DrawBottom(*a).empty());
  // Ranges that are not finite or overflow: no labels, and no hang.
  for (const auto& [lo, hi] : {std::pair{-1e308, 1e308}, std::pair{0.0, std::nan("")}}) {
    auto b = MakeAxis(true, 0, 1);
    b->SetMinMax(lo, hi);
    EXPECT_TRUE(DrawBottom(*b).empty());
  }
  // A step below the precision of the values: one label.
  auto c = MakeAxis(true, 1e20, 1e20 + 1e5);
  c->SetIncrement(1000);
  c->SetLabelsSeparation(0);
  EXPECT_EQ(DrawBottom(*c).size(), 1u);
}

TEST_F(AxisLabels, ZeroRangeHasOneLabel) {
  auto a = MakeAxis(true, 0, 0);
  SetRange(*a, 5, 5);
  TRect r = panel.ChartRect();
  a->ReserveRoom(r, false);
  a->DrawLabels();
  EXPECT_EQ(Texts(), (Strings{"5"}));
}

TEST_F(AxisLabels, ValueFormats) {
  struct Case {
    const char* Format;
    double Value;
    const char* Text;
  };
  const Case cases[] = {{"0.###", 2.5, "2.5"},
                        {"0.###", 1.23456, "1.235"},
                        {"#,##0.00", 1234.5, "1,234.50"},
                        {"##0.## %", 12.345, "12.35 %"},
                        {"#,##0.###", -1234567.8, "-1,234,567.8"}};
  auto a = MakeAxis(true, 0, 1);
  for (const Case& c : cases) {
    a->SetAxisValuesFormat(c.Format);
    EXPECT_EQ(a->FormatLabelValue(c.Value), c.Text) << c.Format;
  }
}

TEST_F(AxisLabels, DateTimeTexts) {
  auto a = MakeAxis(true, 0, 1);
  a->SetDateTimeNow(true);
  SetRange(*a, 36526, 36556);  // January 2000, a range of days: dates
  EXPECT_EQ(a->FormatLabelValue(36526), "2000-01-01");
  SetRange(*a, 36526, 36526.5);  // half a day: times
  EXPECT_EQ(a->FormatLabelValue(36526.25), "06:00");
  EXPECT_EQ(a->FormatLabelValue(-1), "");
  a->SetDateTimeFormat("dd mmm yyyy");
  EXPECT_EQ(a->FormatLabelValue(36526), "01 Jan 2000");
  a->SetLabelsMultiLine(true);
  EXPECT_EQ(a->FormatLabelValue(36526), "01\rJan\r2000");
  // Plain numbers have no spaces to break.
  a->SetDateTimeNow(false);
  EXPECT_EQ(a->FormatLabelValue(1234.5), "1,234.5");
}

TEST_F(AxisLabels, DateTimeLabelsStepByCalendarMonths) {
  hooks.DateTime = true;
  auto a = MakeAxis(true, 36526, 36526 + 365);  // 2000
  a->SetIncrement(30);                          // one month
  a->SetDateTimeFormat("yyyy-mm-dd");
  const Strings texts = DrawBottom(*a);
  ASSERT_GE(texts.size(), 2u);
  for (const std::string& t : texts) EXPECT_EQ(t.substr(8), "01") << t;  // first days of months
  EXPECT_EQ(texts.front(), "2000-12-01");
}

TEST_F(AxisLabels, GetAxisLabelChangesTexts) {
  hooks.GetLabel = [](std::string& Text) { Text = "<" + Text + ">"; };
  auto a = MakeAxis(true, 0, 100);
  a->SetIncrement(50);
  EXPECT_EQ(DrawBottom(*a), (Strings{"<100>", "<50>", "<0>"}));
}

TEST_F(AxisLabels, LogarithmicLabels) {
  auto a = MakeAxis(true, 1, 1000);
  a->SetLogarithmic(true);
  EXPECT_EQ(DrawBottom(*a), (Strings{"1", "10", "100", "1,000"}));
  a->SetMinMax(3, 8);
  const Strings texts = DrawBottom(*a);
  ASSERT_EQ(texts.size(), 51u);
  EXPECT_EQ(texts.front(), "3");
  EXPECT_EQ(texts[1], "3.1");
  EXPECT_EQ(texts.back(), "8");
  a->SetMinMax(4, 8);
  EXPECT_TRUE(DrawBottom(*a).empty());
  // A base of 2 over 1..1000.
  a->SetMinMax(1, 1000);
  a->SetLogarithmicBase(2);
  EXPECT_EQ(DrawBottom(*a).size(), 10u);  // 1, 2, 4, ..., 512
}

TEST_F(AxisLabels, LogarithmicRunsAreBounded) {
  const double started = ThreadCpuSeconds();
  auto a = MakeAxis(true, 5, 1e11);
  a->SetLogarithmicBase(1e12);  // no power in range; steps of 1e-12 from 1
  a->SetLogarithmic(true);
  EXPECT_TRUE(DrawBottom(*a).empty());
  a->SetLogarithmicBase(1.0000001);  // 1e10 powers across the range
  a->SetMinMax(1, 1e300);
  EXPECT_TRUE(DrawBottom(*a).empty());
  a->MinorGrid().SetVisible(true);
  a->SetMinorTickCount(1000000000);
  a->SetLogarithmicBase(10);
  a->SetMinMax(1, 1e6);
  EXPECT_EQ(DrawBottom(*a).size(), 7u);
  // A run that were not bounded would take hours; these take well under a
  // second of processor time even under the sanitizers.
  EXPECT_LT(ThreadCpuSeconds() - started, 20.0) << "seconds of processor time";
}

TEST_F(AxisLabels, EventLabels) {
  auto a = MakeAxis(true, 0, 100);
  a->SetIncrement(50);
  hooks.NextLabel = [](TChartAxis&, int, double&, bool&) {};  // leaves Stop set: ordinary labels
  EXPECT_EQ(DrawBottom(*a), (Strings{"100", "50", "0"}));
  hooks.NextLabel = [](TChartAxis&, int Index, double& Value, bool& Stop) {
    Stop = false;
    Value = Index * 30.0;
  };
  EXPECT_EQ(DrawBottom(*a), (Strings{"0", "30", "60", "90"}));  // 120 ends the run
  int calls = 0;
  hooks.NextLabel = [&calls](TChartAxis&, int, double& Value, bool& Stop) {
    ++calls;
    Stop = false;
    Value = 1;
  };
  DrawBottom(*a);
  EXPECT_EQ(calls, 2001);
}

TEST_F(AxisLabels, MultiLineLabelUnderItsTick) {
  hooks.GetLabel = [](std::string& Text) { Text = "10\r20"; };
  auto a = MakeAxis(true, 0, 100);
  a->SetIncrement(100);
  DrawBottom(*a);
  const auto texts = canvas->CallsNamed("TextOut3D");
  ASSERT_EQ(texts.size(), 4u);  // two labels of two lines
  EXPECT_EQ(texts[0].Text, "10");
  EXPECT_EQ(texts[0].Arg(0), 500);
  EXPECT_EQ(texts[0].Arg(1), a->LabelsPos());
  EXPECT_EQ(texts[0].TextAlign, 6);
  EXPECT_EQ(texts[1].Text, "20");
  EXPECT_EQ(texts[1].Arg(1), a->LabelsPos() + 13);
}

TEST_F(AxisLabels, PlacementByAngle) {
  struct Case {
    bool Horizontal;
    bool OtherSide;
    int Angle;
    int Align;
    int Dx, Dy;  // anchor offset of a one-line label from (pos, labels) or (labels, pos)
  };
  const Case cases[] = {
      {true, false, 0, 6, 0, 0},     {true, true, 0, 14, 0, 0},    {false, false, 0, 2, 0, -6},
      {false, true, 0, 0, 0, -6},    {true, false, 90, 2, -6, 0},  {false, false, 90, 14, 0, 0},
      {true, false, 180, 14, 0, 0},  {true, false, 270, 0, 6, 0},  {false, false, 270, 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "h=" << c.Horizontal << " o=" << c.OtherSide << " angle=" << c.Angle);
    auto a = MakeAxis(c.Horizontal, 0, 100);
    a->SetOtherSide(c.OtherSide);
    a->SetLabelsAngle(c.Angle);
    a->SetPositions(1000, 0, 0);
    panel.Canvas().ApplyFont(a->LabelsFont());
    canvas->Clear();
    a->PlaceLabel(300, "7", nullptr);
    const TRecordedCall* t = c.Angle == 0 ? canvas->Last("TextOut3D") : canvas->Last("RotatedTextOut3D");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TextAlign, c.Align);
    const int x = c.Horizontal ? 300 : 1000;
    const int y = c.Horizontal ? 1000 : 300;
    EXPECT_EQ(t->Arg(0), x + c.Dx);
    EXPECT_EQ(t->Arg(1), y + c.Dy);
    if (c.Angle != 0) {
      EXPECT_EQ(t->ArgD(3), c.Angle);
    }
    EXPECT_EQ(panel.Canvas().GetTextAlign(), 0);  // put back
  }
}

TEST_F(AxisLabels, DrawLabelEventAndBox) {
  auto a = MakeAxis(true, 0, 100);
  a->SetIncrement(100);
  a->Items().LabelFormat().SetTransparent(false);
  int seen = 0;
  a->OnDrawLabel = [&seen](TChartAxis*, int& X, int&, int&, std::string& Text, bool& Draw) {
    ++seen;
    if (Text == "0") Draw = false;
    X += 1;
  };
  DrawBottom(*a);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(Texts(), (Strings{"100"}));
  EXPECT_EQ(canvas->Last("TextOut3D")->Arg(0), 501);
  EXPECT_EQ(canvas->Count("Rectangle") + canvas->Count("FillRect") + canvas->Count("Polygon") > 0, true);
  EXPECT_EQ(a->TickCount(), 2);  // the suppressed text keeps its tick
}

TEST_F(AxisLabels, ExponentRaised) {
  auto a = MakeAxis(true, 0, 100);
  a->SetLabelsExponent(true);
  panel.Canvas().ApplyFont(a->LabelsFont());
  canvas->Clear();
  a->DrawExponentText(50, 60, "1.5E+07", 0);
  const auto texts = canvas->CallsNamed("TextOut3D");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "1.5");
  EXPECT_EQ(texts[1].Text, "+07");
  EXPECT_EQ(texts[1].Arg(0), 50 + 18 + 1);
  EXPECT_LT(texts[1].Arg(1), 60);
  EXPECT_LT(texts[1].Font.Size, texts[0].Font.Size);
}

TEST_F(AxisLabels, PointLabelsKeepClearOfEachOther) {
  // 30 pixels wide, 20 pixels apart: every second one.
  for (int i = 0; i < 6; ++i) hooks.Points.push_back({i * 5.0, "AAAAA"});
  auto a = MakeAxis(true, 0, 100);
  a->SetLabelStyle(talText);
  EXPECT_EQ(DrawBottom(*a).size(), 3u);
  EXPECT_EQ(a->TickPositions(), (std::vector<int>{100, 140, 180}));
  a->SetLabelsSeparation(0);
  EXPECT_EQ(DrawBottom(*a).size(), 6u);
}

// Labels centred on their ticks that would cross the picture's side move
// inside it, and the step that keeps labels apart sees them where they
// move to. Labels are walked in order (point labels by index, left to
// right here; value labels from the top of the range down) and a label is
// drawn only when it keeps clear of the one drawn before it in its row, so
// a moved label that comes first keeps its place and one that comes later
// gives way. The picture is 400 pixels wide, the bottom axis runs from 20
// to 380 over 0..100, and texts are 6 pixels a character.
TEST_F(AxisLabels, MovedLabelsKeepClearOfTheirNeighbours) {
  const std::string wide(10, 'A');  // 60 pixels: at 0 it would start at -10
  struct Case {
    const char* Name;
    std::vector<std::pair<double, std::string>> Points;  // none: value labels
    int Separation;
    bool Alternate;
    std::vector<std::pair<std::string, int>> Drawn;  // text and anchor
  };
  const Case cases[] = {
      // Clear of "A..." at its tick (62 - 7 >= 20 + 30), not where it moved
      // to (centre 30).
      {"left side, first", {{0, wide}, {11.67, "BB"}, {20, "CC"}}, 10, false, {{wide, 30}, {"CC", 92}}},
      // Without separation the moved label still keeps clear; from the
      // right the moved last label is the one that gives way.
      {"left side, no separation", {{0, wide}, {10, "BB"}, {20, "CC"}}, 0, false, {{wide, 30}, {"CC", 92}}},
      {"right side, last", {{80, "CC"}, {90, "BB"}, {100, wide}}, 0, false, {{"CC", 308}, {"BB", 344}}},
      // Alternate rows: "BB" stands in the other row and stays; "CC" in
      // the moved label's row gives way, and "DD" takes its row.
      {"alternate rows", {{0, wide}, {5, "BB"}, {10, "CC"}, {20, "DD"}}, 0, true, {{wide, 30}, {"BB", 38}, {"DD", 92}}},
      // Value labels from the top down: the moved top label is drawn first
      // and "50" beside it gives way; the bottom one moves in clear of it.
      {"value labels", {}, 10, false, {{std::string(30, 'W'), 310}, {std::string(30, 'W'), 90}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    hooks.Points = c.Points;
    hooks.GetLabel = nullptr;
    if (c.Points.empty()) {
      hooks.GetLabel = [](std::string& Text) {
        if (Text != "50") Text = std::string(30, 'W');
      };
    }
    auto a = MakeAxis(true, 0, 100);
    a->SetLabelStyle(c.Points.empty() ? talValue : talText);
    a->SetIncrement(50);
    a->SetLabelsSeparation(c.Separation);
    a->SetLabelsAlternate(c.Alternate);
    panel.Contents = [&](const TRect&) {
      SetChart(TRect{20, 50, 380, 200});
      Prepare(*a);
      TRect r = panel.ChartRect();
      a->ReserveRoom(r, false);
      canvas->Clear();
      a->DrawAxis(true);
    };
    Draw();
    std::vector<std::pair<std::string, int>> drawn;
    for (const auto& call : canvas->CallsNamed("TextOut3D")) drawn.emplace_back(call.Text, call.Arg(0));
    EXPECT_EQ(drawn, c.Drawn);
  }
}

TEST_F(AxisLabels, DepthTitles) {
  panel.SetTotalDepth3D(90);
  TChartDepthAxis d(panel, &hooks);
  hooks.SeriesTitles = {"first", "second", "third"};
  hooks.ActiveSeries = true;
  d.SetMinMax(-0.5, 2.5);
  Prepare(d);
  EXPECT_EQ(d.EffectiveLabelStyle(), talText);
  canvas->Clear();
  d.DrawAxis(true);
  EXPECT_EQ(Texts(), (Strings{"first", "second", "third"}));
  EXPECT_EQ(d.TickPositions(), (std::vector<int>{75, 45, 15}));
  // A depth range of billions of slots draws nothing and returns at once.
  d.SetMinMax(-1e12, 1e12);
  Prepare(d);
  canvas->Clear();
  d.DrawAxis(true);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(AxisLabels, WidestLabels) {
  auto a = MakeAxis(false, 0, 1000);
  panel.Canvas().ApplyFont(a->LabelsFont());
  EXPECT_EQ(a->WidestValueLabel(), 5 * 6 + 6);  // "1,000" and a space
  hooks.GetLabel = [](std::string& Text) { Text += "xxxxxxxx"; };
  EXPECT_EQ(a->WidestValueLabel(), 5 * 6 + 6);  // the event is held off
  EXPECT_FALSE(hooks.LabelHeld);
  a->Items().AddItem(1, "abc");
  a->Items().AddItem(2, "abcdefg");
  EXPECT_EQ(a->WidestLabel(), 7 * 6);
}

}  // namespace
}  // namespace plotvane::testing
