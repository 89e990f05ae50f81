// The step between axis labels: a table of ranges, the worked examples of
// growing steps, and ranges that are not finite or too narrow for a double.

#include <cmath>
#include <limits>

#include "engine/panel/date_steps.h"
#include "tests/engine/axis/axis_fixture.h"

namespace plotvane::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSecond = 1.0 / 86400;

using AxisIncrement = AxisTest;

TEST(NiceStep, NextOfOneTwoFive) {
  const std::pair<double, double> cases[] = {{1, 2},    {2, 5},     {4.99, 5},  {5, 10},     {7, 10},
                                             {0.3, 0.5}, {10, 20},  {25, 50},   {100, 200},  {1e300, 2e300}};
  for (const auto& [x, next] : cases) EXPECT_DOUBLE_EQ(NiceStep(x), next) << x;
  EXPECT_EQ(NiceStep(kInf), 1);
  // Below the smallest double it still answers a positive step, and never
  // recurses.
  EXPECT_GT(NiceStep(4.9e-324), 0);
  EXPECT_GT(NiceStep(0), 0);
  EXPECT_GT(NiceStep(kNaN), 0);
}

struct IncrementCase {
  const char* Name;
  double Min, Max;
  int MaxLabels;
  double Expected;  // relative tolerance 1e-9
  bool Logarithmic = false;
  double Base = 10;
  bool DateTime = false;
};

TEST_F(AxisIncrement, TableOfRanges) {
  const IncrementCase cases[] = {
      {"0..10", 0, 10, 10, 1},
      {"0..1", 0, 1, 10, 0.1},
      {"-5..5", -5, 5, 10, 1},
      {"0..100, room for 7", 0, 100, 7, 20},
      {"0..0", 0, 0, 10, 1},
      {"1e-300 wide", 0, 1e-300, 10, 1e-12},
      {"1e-320 wide", 0, 1e-320, 10, 1e-12},
      {"1e300 wide", 0, 1e300, 10, 1e299},
      {"-1e308..1e308", -1e308, 1e308, 10, 2e307},
      {"NaN..5", kNaN, 5, 10, 1},
      {"0..NaN", 0, kNaN, 10, 1},
      {"-inf..inf", -kInf, kInf, 10, 1},
      {"0..inf", 0, kInf, 10, 1},
      {"log 1..1000 base 10", 1, 1000, 10, 100, true, 10},
      {"log 1..1000 base 10, room for 3", 1, 1000, 3, 1000, true, 10},
      {"log 1..1000 base 2", 1, 1000, 10, 128, true, 2},
      {"60 seconds", 0, 60 * kSecond, 7, 10 * kSecond, false, 10, true},
      {"30 days", 0, 30, 7, 7, false, 10, true},
      {"10 years", 0, 3652, 7, 730, false, 10, true},
      {"date-time 0..0", 5, 5, 7, DateTimeStepTable[0], false, 10, true},
      {"date-time -1e308..1e308", -1e308, 1e308, 7, -1, false, 10, true},
      {"date-time NaN", kNaN, 1, 7, 1, false, 10, true},
  };
  for (const IncrementCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto a = MakeAxis(true, 0, 1);
    if (c.Logarithmic) {
      a->SetLogarithmicBase(c.Base);
      a->SetLogarithmic(true);
    }
    a->SetDateTimeNow(c.DateTime);
    SetRange(*a, c.Min, c.Max);
    const double inc = a->IncrementForCount(c.MaxLabels);
    EXPECT_GT(inc, 0);
    EXPECT_TRUE(std::isfinite(inc));
    if (c.Expected > 0) {
      EXPECT_NEAR(inc, c.Expected, c.Expected * 1e-9);
    }
    // The published ends are never touched.
    EXPECT_EQ(a->Minimum(), 0);
    EXPECT_EQ(a->Maximum(), 1);
  }
}

TEST_F(AxisIncrement, NoRoomGivesTheSmallestStep) {
  auto a = MakeAxis(true, 0, 100);
  EXPECT_EQ(a->IncrementForCount(0), 1e-12);
  a->SetDateTimeNow(true);
  EXPECT_EQ(a->IncrementForCount(-3), DateTimeStepTable[0]);
  EXPECT_EQ(a->IncrementForLabelSize(0), a->IncrementForCount(1));
}

TEST_F(AxisIncrement, ManualIncrementIsALowerBound) {
  auto a = MakeAxis(true, 0, 1000);
  a->SetIncrement(1);
  EXPECT_DOUBLE_EQ(a->IncrementForCount(10), 100);  // 1, 2, 5, ..., 100
  a->SetIncrement(300);
  EXPECT_DOUBLE_EQ(a->IncrementForCount(10), 300);
  // On a range of 1e300 the ratio is not rounded until it fits an int.
  SetRange(*a, 0, 1e300);
  a->SetIncrement(1);
  EXPECT_NEAR(a->IncrementForCount(10), 1e299, 1e299 * 1e-9);
}

TEST_F(AxisIncrement, NoSeparationNeverEnlarges) {
  auto a = MakeAxis(true, 0, 100);
  a->SetLabelsSeparation(0);
  EXPECT_DOUBLE_EQ(a->IncrementForCount(7), 12.5);
  a->SetIncrement(1);
  EXPECT_EQ(a->IncrementForCount(7), 1);
}

TEST_F(AxisIncrement, SeriesWithFewPointsKeepWholeSteps) {
  auto a = MakeAxis(true, 0, 3);
  a->SetLabelsSeparation(0);
  EXPECT_DOUBLE_EQ(a->IncrementForCount(10), 3.0 / 11);
  hooks.FitLabels = true;
  EXPECT_EQ(a->IncrementForCount(10), 1);
}

TEST_F(AxisIncrement, FromTheLabelSize) {
  // 400 pixels, labels 50 wide with 10 % between them: room for 7.
  auto a = MakeAxis(true, 0, 100);
  EXPECT_EQ(a->IncrementForLabelSize(50), 20);
  // Measured: "100" is the widest of 100, 0 and 50.
  panel.Canvas().ApplyFont(a->LabelsFont());
  const int w = panel.Canvas().TextWidth("100");
  EXPECT_EQ(a->LabelSizeOf(true, 100), w);
  EXPECT_EQ(a->LabelIncrement(), a->IncrementForLabelSize(w));
  a->SetLabelsAlternate(true);
  EXPECT_EQ(a->LabelIncrement(), a->IncrementForLabelSize(w) * 0.5);
  // Along a vertical axis unrotated labels take their height.
  auto v = MakeAxis(false, 0, 100);
  EXPECT_EQ(v->LabelSizeOf(false, 100), panel.Canvas().FontHeight());
  v->SetLabelsAngle(90);
  EXPECT_EQ(v->LabelSizeOf(false, 100), w);
  v->SetLabelsMultiLine(true);
  v->SetAxisValuesFormat("0 0");  // "10 0": two lines
  v->SetLabelsAngle(0);
  EXPECT_EQ(v->LabelSizeOf(false, 100), 2 * panel.Canvas().FontHeight());
}

TEST_F(AxisIncrement, UnusualBasesEnd) {
  auto a = MakeAxis(true, 1, 1000);
  a->SetLogarithmicBase(0.5);  // steps would shrink: they double instead
  a->SetLogarithmic(true);
  a->SetIncrement(1);
  double inc = a->IncrementForCount(3);
  EXPECT_GT(inc, 999.0 / 4);
  // A base barely above 1 from a tiny step over a huge range.
  a->SetLogarithmicBase(1.0000001);
  a->SetIncrement(1e-12);
  SetRange(*a, 1, 1e300);
  inc = a->IncrementForCount(10);
  EXPECT_LE(std::nearbyint(1e300 / inc), 10);
  a->SetLogarithmicBase(1e300);
  a->SetIncrement(0);
  SetRange(*a, 1e-300, 1e300);
  EXPECT_GT(a->IncrementForCount(10), 0);
  a->SetLabelsAlternate(true);
  panel.Canvas().ApplyFont(a->LabelsFont());
  EXPECT_GT(a->LabelIncrement(), 0);
}

}  // namespace
}  // namespace plotvane::testing
