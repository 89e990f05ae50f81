// Polar and radar series: the radius mapping, a radar's spokes, web, labels
// and gaps on the recording canvas, the grid drawn once per chart, the axes
// left as the user set them, the unit's registration, and a radar picture.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "canvas/canvas_unit.h"
#include "engine/DezPolar.h"
#include "engine/Series.h"
#include "engine/chart/chart_unit.h"
#include "engine/chart/series_registry.h"
#include "platform/gdi/bitmap.h"
#include "tests/engine/series/series_fixture.h"
#include "tests/support/picture_compare.h"

namespace plotvane::testing {
namespace {

// A number for a failure message, short.
std::string Short(double Value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", Value);
  return text;
}

class PolarTest : public SeriesTest {
 protected:
  static void SetUpTestSuite() {
    SeriesTest::SetUpTestSuite();
    DezCanvasInitialize();
  }
  static void TearDownTestSuite() {
    DezCanvasFinalize();
    SeriesTest::TearDownTestSuite();
  }
};

// A chart 400 x 300 drawn whole on the recording canvas.
class TPolarChart : public TTestChart {
 public:
  TPolarChart() {
    SetView3D(false);
    SetBounds(0, 0, 400, 300);
  }
  TRecordingCanvas& Recording() { return static_cast<TRecordingCanvas&>(Canvas()); }
  void DrawOnce() {
    Recording().Clear();
    Draw(target.Canvas(), TRect{0, 0, 400, 300});
  }
  TBitmap target{4, 4};
};

// ---- the radius mapping

struct MappingCase {
  const char* name;
  double min, max;
  bool inverted, logarithmic;
  double value;
  // Expected distance from the centre along angle 0 (right), in pixels of a
  // 100-pixel radius; -1: the centre itself.
  double expected;
};

TEST_F(PolarTest, RadiusValuesMapOntoTheDisc) {
  const MappingCase cases[] = {
      {"linear", 0, 10, false, false, 5, 50},
      {"linear at the end", 0, 10, false, false, 10, 100},
      {"inverted", 0, 10, true, false, 2, 80},
      {"equal ends", 5, 5, false, false, 5, -1},
      {"below the minimum", 2, 10, false, false, 1, -1},
      {"logarithmic", 1, 100, false, true, 10, 50},
      {"logarithmic zero value", 1, 100, false, true, 0, -1},
      {"logarithmic negative value", 1, 100, false, true, -5, -1},
      {"logarithmic zero minimum", 0, 100, false, true, 10, -1},
      // At the end of a range that ends at the largest double.
      {"largest double", 0, std::numeric_limits<double>::max(), false, false, std::numeric_limits<double>::max(), 100},
      {"largest double inverted", -std::numeric_limits<double>::max() / 2, std::numeric_limits<double>::max() / 2,
       true, false, -std::numeric_limits<double>::max() / 2, 100},
      // Far beyond the range: out along its spoke to the device's limit.
      {"far beyond", 0, 10, false, false, 1e15, 1e10},
  };
  for (const MappingCase& c : cases) {
    TPolarChart chart;
    auto* s = chart.CreateSeries<TPolarSeries>();
    s->Add(1);
    TChartAxis* axis = chart.LeftAxis();
    axis->SetLogarithmic(c.logarithmic);
    axis->SetInverted(c.inverted);
    axis->SetMinMax(c.min, c.max);
    chart.SetChartRect(TRect{100, 50, 300, 250});
    s->DoBeforeDrawValues();
    ASSERT_EQ(s->RadiusX(), 100) << c.name;
    const TPoint p = s->ValueToPolarPoint(0, c.value, 100, 100);
    EXPECT_EQ(p.Y, s->CentreY()) << c.name;
    if (c.expected < 0)
      EXPECT_EQ(p.X, s->CentreX()) << c.name;
    else if (c.expected > 1e9)
      EXPECT_EQ(p.X, EngineMaxDrawCoordinate()) << c.name;
    else
      EXPECT_EQ(p.X, s->CentreX() + c.expected) << c.name;
  }
}

// ---- values far beyond the radius range

// A radar point beyond its range runs out along its own spoke, however far
// (up to the largest double), and its lines are drawn under the chart's
// clip; no coordinate leaves the range the device takes. Flat and 3D, with
// the range set and taken from the values.
TEST_F(PolarTest, AFarRadarPointLiesOnItsSpokeAndItsLinesAreClipped) {
  const double far[] = {std::numeric_limits<double>::max(), 1e306, 1e50};
  struct Range {
    const char* name;
    bool set;
    double min, max;
  };
  const Range ranges[] = {{"own range", false, 0, 0}, {"0..10", true, 0, 10}, {"-75.4..-67.13", true, -75.4, -67.13},
                          {"-2.2..147.94", true, -2.2, 147.94}};
  for (bool in3D : {false, true}) {
    for (double value : far) {
      for (const Range& range : ranges) {
        const std::string where = std::string(in3D ? "3D " : "flat ") + Short(value) + " " + range.name;
        TPolarChart chart;
        chart.SetView3D(in3D);
        auto* radar = chart.CreateSeries<TRadarSeries>();
        for (double v : {range.min + 1, value, range.min + 2, range.min + 3, range.min + 1}) radar->Add(v);
        if (range.set) chart.LeftAxis()->SetMinMax(range.min, range.max);
        chart.DrawOnce();
        const int limit = EngineMaxDrawCoordinate();
        for (const char* name : {"MoveTo3D", "LineTo3D", "Line3D"})
          for (const TRecordedCall& c : chart.Recording().CallsNamed(name))
            for (std::size_t i = 0; i < c.Args.size(); ++i)
              ASSERT_LE(std::abs(c.Args[i]), limit) << where << ": " << c.ToString();
        if (!range.set) continue;  // the range reaches the value: nothing lies beyond
        const TPoint p{radar->XScreenPos(1), radar->YScreenPos(1)};
        // Spoke 1 of 5 points 72 degrees counter-clockwise from the top.
        const double dx = p.X - radar->CentreX(), dy = radar->CentreY() - p.Y;
        const double spokeX = std::cos((90 + 72) * std::numbers::pi / 180) * radar->RadiusX();
        const double spokeY = std::sin((90 + 72) * std::numbers::pi / 180) * radar->RadiusY();
        EXPECT_NEAR(std::atan2(dy, dx), std::atan2(spokeY, spokeX), 1e-6) << where;
        EXPECT_GT(std::hypot(dx, dy), 1e6) << where;
        bool drawnTo = false;
        for (const TRecordedCall& c : chart.Recording().CallsNamed("LineTo3D")) {
          if (c.Pen.Color != radar->SeriesColor() || c.Arg(0) != p.X || c.Arg(1) != p.Y) continue;
          drawnTo = true;
          EXPECT_GT(c.ClipDepth, 0) << where << ": the line to the far point is clipped";
        }
        EXPECT_TRUE(drawnTo) << where;
      }
    }
  }
}

// ---- radius rings on the rows of their labels

// The rings stand at the values the radius labels stand at (whole multiples
// of the increment), so each ring's top row is a label's tick row, the end
// of a range that ends on a step included; flat and 3D, on and off the step.
TEST_F(PolarTest, RadarRingsStandOnTheRowsOfTheirLabels) {
  struct RingCase {
    const char* name;
    double min, max, increment;
    std::size_t rings;
  };
  const RingCase cases[] = {
      {"0.3..0.9 by 0.3", 0.3, 0.9, 0.3, 3},  {"0..0.7 by 0.1", 0, 0.7, 0.1, 8},
      {"0.25..0.95 by 0.2", 0.25, 0.95, 0.2, 3}, {"0.1..1 by 0.3", 0.1, 1, 0.3, 3},
      {"0..100 by 20", 0, 100, 20, 6},        {"-3..-0.3 by 0.3", -3, -0.3, 0.3, 10},
  };
  constexpr TColor ringColour = 0x123456;
  for (bool in3D : {false, true}) {
    for (const RingCase& c : cases) {
      const std::string where = std::string(in3D ? "3D " : "flat ") + c.name;
      TPolarChart chart;
      chart.SetView3D(in3D);
      auto* radar = chart.CreateSeries<TRadarSeries>();
      for (int i = 0; i < 5; ++i) radar->Add(c.min);
      chart.LeftAxis()->SetMinMax(c.min, c.max);
      chart.LeftAxis()->SetIncrement(c.increment);
      chart.LeftAxis()->Grid().SetColor(ringColour);
      chart.RightAxis()->SetVisible(true);
      chart.DrawOnce();
      // Each ring is a web through its corners, the first on spoke 0 (the
      // top); the rows count in the drawing's own (unprojected) plane.
      std::set<int> ringRows;
      for (const TRecordedCall& r : chart.Recording().CallsNamed("Polyline3D"))
        if (r.Pen.Color == ringColour && !r.Points.empty() && r.Points[0].X == radar->CentreX())
          ringRows.insert(r.Points[0].Y);
      const std::vector<int>& ticks = chart.RightAxis()->TickPositions();
      const std::set<int> labelRows(ticks.begin(), ticks.end());
      EXPECT_EQ(ringRows.size(), c.rings) << where;
      EXPECT_EQ(ringRows, labelRows) << where;
    }
  }
}

// ---- a radar on the recording canvas

// Radar spokes: grid lines from the centre, in drawing order.
std::vector<TRecordedCall> Spokes(const TRecordingCanvas& canvas, const TCircledSeries& s) {
  std::vector<TRecordedCall> out;
  for (const TRecordedCall& c : canvas.CallsNamed("Line3D"))
    if (c.Arg(0) == s.CentreX() && c.Arg(1) == s.CentreY()) out.push_back(c);
  return out;
}

TEST_F(PolarTest, FivePointRadarDrawsFiveLabelledSpokesFromTheTop) {
  TPolarChart chart;
  auto* radar = chart.CreateSeries<TRadarSeries>();
  const char* labels[] = {"A", "B", "", "D", "E"};
  for (int i = 0; i < 5; ++i) radar->Add(2 + i, labels[i]);
  radar->SetCircleLabels(true);
  chart.LeftAxis()->SetMinMax(0, 10);
  chart.DrawOnce();

  EXPECT_EQ(radar->RotationAngle(), 90);
  EXPECT_EQ(radar->SpokeCount(), 5);
  EXPECT_DOUBLE_EQ(chart.BottomAxis()->Increment(), 72);
  const auto spokes = Spokes(chart.Recording(), *radar);
  ASSERT_EQ(spokes.size(), 5u);
  // Spoke 0 points straight up; the others follow counter-clockwise.
  EXPECT_EQ(spokes[0].Arg(2), radar->CentreX());
  EXPECT_EQ(spokes[0].Arg(3), radar->CentreY() - radar->RadiusY());
  EXPECT_LT(spokes[1].Arg(2), radar->CentreX());
  EXPECT_GT(spokes[4].Arg(2), radar->CentreX());

  std::vector<std::string> texts;
  for (const TRecordedCall& c : chart.Recording().CallsNamed("TextOut3D")) texts.push_back(c.Text);
  // The point labels, and the index for the point without one.
  for (const char* expected : {"A", "B", "2", "D", "E"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;

  // The polygon joins the five points and closes back to the first.
  int joins = 0;
  for (const TRecordedCall& c : chart.Recording().CallsNamed("LineTo3D"))
    if (c.Arg(2) == radar->StartZ() && c.Pen.Color == radar->SeriesColor()) ++joins;
  EXPECT_EQ(joins, 5);
}

TEST_F(PolarTest, ClockWiseLabelsMirrorAnglesAndLabels) {
  TPolarChart chart;
  auto* radar = chart.CreateSeries<TRadarSeries>();
  for (int i = 0; i < 4; ++i) radar->Add(5, std::string(1, static_cast<char>('P' + i)));
  radar->SetClockWiseLabels(true);
  chart.LeftAxis()->SetMinMax(0, 10);
  chart.DrawOnce();
  EXPECT_DOUBLE_EQ(radar->XValueAt(0), 270);
  EXPECT_DOUBLE_EQ(radar->XValueAt(3), 0);
  EXPECT_EQ(radar->FormatAngleLabel(0, 0), "S");
}

TEST_F(PolarTest, ANullPointBreaksThePolygon) {
  TPolarChart chart;
  auto* radar = chart.CreateSeries<TRadarSeries>();
  radar->Add(4);
  radar->Add(6);
  radar->AddNullPoint();
  radar->Add(8);
  radar->Add(5);
  radar->Pointer().SetVisible(true);
  chart.LeftAxis()->SetMinMax(0, 10);
  chart.DrawOnce();
  const TPoint gap{radar->XScreenPos(2), radar->YScreenPos(2)};
  int lines = 0;
  for (const TRecordedCall& c : chart.Recording().CallsNamed("LineTo3D")) {
    if (c.Arg(2) != radar->StartZ() || c.Pen.Color != radar->SeriesColor()) continue;
    ++lines;
    EXPECT_FALSE(c.Arg(0) == gap.X && c.Arg(1) == gap.Y) << "a segment to the null point";
  }
  // 0-1, then 3-4 and the closing 4-0: no segment to or from point 2.
  EXPECT_EQ(lines, 3);
  // The line starts again after the gap.
  EXPECT_EQ(chart.Recording().Count("MoveTo3D") >= 2, true);
}

TEST_F(PolarTest, OneGridForTwoRadarsAndAGridForAnEmptyFirstRadar) {
  for (bool firstEmpty : {false, true}) {
    TPolarChart chart;
    auto* first = chart.CreateSeries<TRadarSeries>();
    auto* second = chart.CreateSeries<TRadarSeries>();
    for (int i = 0; i < 6; ++i) {
      if (!firstEmpty) first->Add(1 + i);
      second->Add(6 - i);
    }
    chart.LeftAxis()->SetMinMax(0, 10);
    chart.DrawOnce();
    EXPECT_EQ(Spokes(chart.Recording(), *second).size(), 6u) << (firstEmpty ? "empty first" : "two radars");
  }
}

TEST_F(PolarTest, DrawingLeavesTheUsersAxisSettings) {
  TPolarChart chart;
  auto* polar = chart.CreateSeries<TPolarSeries>();
  polar->AddXY(0, 3);
  polar->AddXY(90, 6);
  polar->AddXY(200, 9);
  chart.LeftAxis()->SetInverted(false);
  chart.TopAxis()->SetInverted(true);
  chart.LeftAxis()->SetMinMax(0, 10);
  chart.TopAxis()->SetVisible(true);
  chart.RightAxis()->SetVisible(true);
  chart.DrawOnce();
  EXPECT_FALSE(chart.LeftAxis()->Inverted());
  EXPECT_TRUE(chart.TopAxis()->Inverted());
}

// What radars write on the chart's axes to draw (the bottom axis' spoke
// step, the right axis' direction and scale after the left one's) stays
// while one of them draws and comes back when the last one leaves, by any
// road; a setting someone else changed meanwhile stays as they set it.
TEST_F(PolarTest, AxisSettingsRadarsWriteComeBackWhenTheLastRadarLeaves) {
  enum class Road { Removed, Deactivated, Freed };
  const std::pair<Road, const char*> roads[] = {
      {Road::Removed, "removed"}, {Road::Deactivated, "deactivated"}, {Road::Freed, "freed"}};
  for (const auto& entry : roads) {
    const Road road = entry.first;
    const char* const name = entry.second;
    TPolarChart chart;
    TChartAxis& bottom = *chart.BottomAxis();
    TChartAxis& right = *chart.RightAxis();
    bottom.SetIncrement(3);
    chart.LeftAxis()->SetMinMax(1, 10);
    chart.LeftAxis()->SetInverted(true);
    chart.LeftAxis()->SetLogarithmic(true);
    right.SetVisible(true);
    std::unique_ptr<TRadarSeries> radars[2] = {std::make_unique<TRadarSeries>(), std::make_unique<TRadarSeries>()};
    for (auto& radar : radars) {
      for (int i = 0; i < 8; ++i) radar->Add(1 + i);
      chart.AddSeries(radar.get());
    }
    const auto leave = [&](std::unique_ptr<TRadarSeries>& radar) {
      switch (road) {
        case Road::Removed: chart.RemoveSeries(radar.get()); break;
        case Road::Deactivated: radar->SetActive(false); break;
        case Road::Freed: radar.reset(); break;
      }
    };
    chart.DrawOnce();
    EXPECT_EQ(bottom.Increment(), 45) << name;
    EXPECT_TRUE(right.Inverted()) << name;
    EXPECT_TRUE(right.Logarithmic()) << name;
    // The other radar still draws.
    leave(radars[0]);
    EXPECT_EQ(bottom.Increment(), 45) << name;
    EXPECT_TRUE(right.Inverted()) << name;
    EXPECT_TRUE(right.Logarithmic()) << name;
    chart.DrawOnce();
    leave(radars[1]);
    EXPECT_EQ(bottom.Increment(), 3) << name;
    EXPECT_FALSE(right.Inverted()) << name;
    EXPECT_FALSE(right.Logarithmic()) << name;
    // A step set after a radar wrote its own is kept when it leaves.
    if (road == Road::Deactivated) {
      radars[1]->SetActive(true);
      chart.DrawOnce();
      EXPECT_EQ(bottom.Increment(), 45);
      bottom.SetIncrement(5);
      chart.RemoveSeries(radars[1].get());
      EXPECT_EQ(bottom.Increment(), 5);
    }
  }
}

// The radius circles follow the left axis' label step of this drawing: a
// chart whose left axis drew its labels before (on another range, for a
// line series since removed) draws a radar as a fresh chart does.
TEST_F(PolarTest, ARadarAfterAnAxisChartDrawsAsOnAFreshChart) {
  const auto drawRadar = [](TPolarChart& chart) {
    auto* radar = chart.CreateSeries<TRadarSeries>();
    for (double v : {-10, 27, 14, 1, 38, 25, 9, 31}) radar->Add(v);
    chart.DrawOnce();
    std::vector<std::string> calls;
    for (const TRecordedCall& c : chart.Recording().Calls()) calls.push_back(c.ToString());
    return calls;
  };
  TPolarChart fresh;
  TPolarChart used;
  auto* line = used.CreateSeries<TLineSeries>();
  for (double v : {0, 1000}) line->Add(v);
  used.DrawOnce();
  ASSERT_GT(used.LeftAxis()->LabelStep(), 0);
  used.FreeAllSeries();
  EXPECT_EQ(drawRadar(used), drawRadar(fresh));
}

TEST_F(PolarTest, PolarAngleLabelsRunFromZeroTo350Degrees) {
  TPolarChart chart;
  auto* polar = chart.CreateSeries<TPolarSeries>();
  polar->AddXY(45, 5);
  polar->SetCircleLabels(true);
  chart.LeftAxis()->SetMinMax(0, 10);
  chart.DrawOnce();
  std::set<std::string> texts;
  for (const TRecordedCall& c : chart.Recording().CallsNamed("TextOut3D")) texts.insert(c.Text);
  EXPECT_TRUE(texts.count("0\xC2\xB0"));
  EXPECT_TRUE(texts.count("350\xC2\xB0"));
  EXPECT_FALSE(texts.count("360\xC2\xB0"));
  // A spoke step so small the grid would be a blot draws no spokes.
  chart.BottomAxis()->SetIncrement(0.01);
  chart.DrawOnce();
  EXPECT_TRUE(Spokes(chart.Recording(), *polar).empty());
}

TEST_F(PolarTest, TheUnitRegistersItsThreeTypes) {
  InitChartUnit();
  DezPolarInitialize();
  std::set<std::string> found;
  for (const TDezSeriesType& e : SeriesTypeRegistry()->Items())
    if (e.GalleryPage() == "Extended" && e.GalleryCount == 2) found.insert(e.Description());
  DezPolarFinalize();
  const int left = SeriesTypeRegistry()->Count();
  DoneChartUnit();
  EXPECT_EQ(left, 0);
  EXPECT_EQ(found, (std::set<std::string>{"Polar", "Radar", "Polar Bar"}));
}

// ---- a picture

TEST_F(PolarTest, RadarWithLabelsPointersAndFillMatchesItsReference) {
  TCustomAxisPanel chart;
  chart.SetBounds(0, 0, 200, 160);
  chart.SetView3D(false);
  auto* radar = chart.CreateSeries<TRadarSeries>();
  radar->SetSeriesColor(0x3050C0);
  radar->Brush().SetStyle(bsSolid);
  radar->SetTransparency(50);
  radar->SetCircleLabels(true);
  radar->CircleLabelsFont().SetSize(7);
  radar->Pointer().SetVisible(true);
  radar->Pointer().SetHorizSize(3);
  radar->Pointer().SetVertSize(3);
  const char* labels[] = {"Cars", "Phones", "Tables", "Lamps", "Bikes"};
  const double values[] = {7, 4, 9, 5, 6};
  for (int i = 0; i < 5; ++i) radar->Add(values[i], labels[i]);
  chart.LeftAxis()->SetMinMax(0, 10);
  const auto actual = chart.PaintToNewBitmap(clWhite, TRect{0, 0, 200, 160}, pf24bit);
  const std::filesystem::path reference =
      std::filesystem::path(PV_SOURCE_DIR) / "tests/engine/series/pictures/radar_chart.bmp";
  if (std::getenv("PV_UPDATE_PICTURES")) actual->SaveToFile(reference.string());
  TBitmap expected;
  expected.LoadFromFile(reference.string());
  EXPECT_TRUE(PicturesMatch("radar_chart", expected, *actual, 32, 40));
}

}  // namespace
}  // namespace plotvane::testing
