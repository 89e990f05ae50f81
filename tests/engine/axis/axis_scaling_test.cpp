// Axis settings, ranges, the value-to-pixel mapping and its inverse.

#include <cmath>
#include <limits>
#include <stdexcept>

#include "tests/engine/axis/axis_fixture.h"

namespace plotvane::testing {
namespace {

// Tests two axis classes, TChartAxis and TChartDepthAxis, from three suites that are all names for
// one fixture. Axes are built on the fixture's panel and mostly on its hooks object, through which
// a test sets the series' ends and the date-time state. The settings tests call setters and read
// the getters back. The mapping tests set a range, have positions or range recalculated, then
// compare ValueToPixel and PixelToValue with pixels worked out by hand. The last suite covers an
// axis without hooks, custom items, the grid pen and the title.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The largest pixel magnitude ValueToPixel may return, 2^26 - 1 = 67108863. StartPixel and
// EndPixel have another limit: they saturate at the ends of int.
constexpr int kMax = 0x3FFFFFF;

using AxisSettings = AxisTest;
using AxisMapping = AxisTest;

TEST_F(AxisSettings, Defaults) {
  TChartAxis a(panel, &hooks);
  EXPECT_TRUE(a.Automatic());
  EXPECT_TRUE(a.AutomaticMinimum());
  EXPECT_TRUE(a.AutomaticMaximum());
  EXPECT_EQ(a.Minimum(), 0);
  EXPECT_EQ(a.Maximum(), 0);
  EXPECT_EQ(a.Increment(), 0);
  EXPECT_EQ(a.LogarithmicBase(), 10);
  EXPECT_FALSE(a.Logarithmic());
  EXPECT_FALSE(a.Inverted());
  EXPECT_FALSE(a.Horizontal());
  EXPECT_FALSE(a.OtherSide());
  EXPECT_TRUE(a.Visible());
  EXPECT_EQ(a.StartPosition(), 0);
  EXPECT_EQ(a.EndPosition(), 100);
  EXPECT_EQ(a.PositionUnits(), muPercent);
  EXPECT_TRUE(a.ExactDateTime());
  EXPECT_TRUE(a.RoundFirstLabel());
  EXPECT_EQ(a.AxisValuesFormat(), "#,##0.###");
  EXPECT_EQ(a.DateTimeFormat(), "");
  EXPECT_TRUE(a.Labels());
  EXPECT_EQ(a.LabelsAlign(), alDefault);
  EXPECT_TRUE(a.LabelsOnAxis());
  EXPECT_EQ(a.LabelsSeparation(), 10);
  EXPECT_EQ(a.LabelStyle(), talAuto);
  EXPECT_TRUE(a.TickOnLabelsOnly());
  EXPECT_EQ(a.TickLength(), 4);
  EXPECT_EQ(a.TickInnerLength(), 0);
  EXPECT_EQ(a.MinorTickLength(), 2);
  EXPECT_EQ(a.MinorTickCount(), 3);
  EXPECT_EQ(a.Axis().Width(), 2);
  EXPECT_EQ(a.Grid().Color(), clGray);
  EXPECT_EQ(a.Grid().Style(), psDot);
  EXPECT_FALSE(a.GridCentered());
  EXPECT_FALSE(a.MinorGrid().Visible());
  EXPECT_EQ(a.Ticks().Color(), clGray);
  EXPECT_TRUE(a.Title().Visible());
  EXPECT_EQ(a.Title().Angle(), 0);
  EXPECT_TRUE(a.Items().LabelFormat().Transparent());
  EXPECT_EQ(hooks.AxisIndex(a), 0);  // appended itself
  // Built while the first axis is still alive, so both share the panel and hooks; unlike the plain
  // axis it starts hidden.
  TChartDepthAxis d(panel, &hooks);
  EXPECT_FALSE(d.Visible());
  EXPECT_TRUE(d.IsDepth());
}

// The inner braces end the axis's life before the check, so its destructor must already have taken
// it out of the list.
TEST_F(AxisSettings, DestroyedAxisLeavesTheList) {
  { TChartAxis a(panel, &hooks); }
  EXPECT_TRUE(hooks.Axes.empty());
}

TEST_F(AxisSettings, RefusalsKeepTheOldValue) {
  TChartAxis a(panel, &hooks);
  a.SetMinMax(2, 8);
  a.SetIncrement(3);
  a.SetLabelsSeparation(20);
  a.SetLogarithmicBase(2);
  // Runs a setter that must throw AxisException with exactly this text. A setter that returns is
  // recorded as a failure without ending the test, so the check of the old value after it still
  // runs.
  const auto refused = [](auto&& Set, const char* Message) {
    try {
      Set();
      ADD_FAILURE() << "no exception for " << Message;
    } catch (const AxisException& e) {
      EXPECT_STREQ(e.what(), Message);
    }
  };
  // The range is 2..8, so a minimum of 9 would pass the maximum; the setter must throw before it
  // stores anything.
  refused([&] { a.SetMinimum(9); }, "Axis Minimum Value must be <= Maximum");
  EXPECT_EQ(a.Minimum(), 2);
  refused([&] { a.SetMaximum(1); }, "Axis Maximum Value must be >= Minimum");
  EXPECT_EQ(a.Maximum(), 8);
  refused([&] { a.SetIncrement(-1); }, "Axis increment must be >= 0");
  EXPECT_EQ(a.Increment(), 3);
  refused([&] { a.SetLabelsSeparation(-1); }, "Labels Separation % must be greater than 0");
  EXPECT_EQ(a.LabelsSeparation(), 20);
  // NaN is in the list because every ordered comparison with it is false: a test such as base <= 0
  // would let it through.
  for (double base : {1.0, 0.0, -3.0, kNaN}) {
    refused([&] { a.SetLogarithmicBase(base); }, "Axis Logarithmic Base should be <> 1 and > 0");
  }
  EXPECT_EQ(a.LogarithmicBase(), 2);
  hooks.DateTime = true;
  refused([&] { a.SetLogarithmic(true); }, "DateTime Axis cannot be Logarithmic");
  EXPECT_FALSE(a.Logarithmic());
  // Date-time has to be off again, or the next refusal would come from that check and not from the
  // negative minimum.
  hooks.DateTime = false;
  a.SetMinMax(-1, 8);
  refused([&] { a.SetLogarithmic(true); }, "Logarithmic Axis Min and Max values should be >= 0");
  EXPECT_FALSE(a.Logarithmic());
  // Automatic ends come from the series before the check.
  a.SetAutomatic(true);
  hooks.SeriesMinimum = -5;
  hooks.SeriesMaximum = 5;
  refused([&] { a.SetLogarithmic(true); }, "Logarithmic Axis Min and Max values should be >= 0");
  // The limit includes 0: with the series at 0..5 the same call that failed for -5..5 goes
  // through.
  hooks.SeriesMinimum = 0;
  a.SetLogarithmic(true);
  EXPECT_TRUE(a.Logarithmic());
  // A chart being loaded from a stream sets its ends unchecked.
  panel.BeginLoading();
  // 50 lies above both maxima used so far, 8 and 5, so outside loading the setter would refuse it.
  a.SetMinimum(50);  // no check while loading
  panel.EndLoading();
  EXPECT_EQ(a.Minimum(), 50);
}

TEST_F(AxisSettings, SetMinMaxOrdersAndWidens) {
  TChartAxis a(panel, &hooks);
  // Ends given in the wrong order are swapped, and a range set by hand turns all three automatic
  // flags off.
  a.SetMinMax(5, 1);
  EXPECT_EQ(a.Minimum(), 1);
  EXPECT_EQ(a.Maximum(), 5);
  EXPECT_FALSE(a.Automatic());
  EXPECT_FALSE(a.AutomaticMinimum());
  EXPECT_FALSE(a.AutomaticMaximum());
  // Equal ends would leave a range of no width to divide by, so the maximum is raised by 1e-10.
  a.SetMinMax(3, 3);
  EXPECT_EQ(a.Maximum(), 3 + 1e-10);
  // Huge and non-finite ends stay as they were set.
  a.SetMinMax(1e308, -1e308);
  EXPECT_EQ(a.Minimum(), -1e308);
  EXPECT_EQ(a.Maximum(), 1e308);
  // NaN is neither above nor equal to 4, so the ends are not swapped or widened and NaN stays the
  // minimum.
  a.SetMinMax(kNaN, 4);
  EXPECT_TRUE(std::isnan(a.Minimum()));
  EXPECT_EQ(a.Maximum(), 4);
}

TEST_F(AxisSettings, AutomaticFlags) {
  TChartAxis a(panel, &hooks);
  // Automatic() holds while both single flags are on, so clearing one is enough to turn it off.
  a.SetAutomaticMinimum(false);
  EXPECT_FALSE(a.Automatic());
  a.SetAutomaticMaximum(false);
  a.SetAutomaticMinimum(true);
  EXPECT_FALSE(a.Automatic());  // the other flag is still off
  a.SetAutomaticMaximum(true);
  EXPECT_TRUE(a.Automatic());
  a.SetAutomatic(false);
  EXPECT_FALSE(a.AutomaticMinimum());
  EXPECT_FALSE(a.AutomaticMaximum());
  panel.BeginLoading();
  // Outside loading, SetAutomatic passes its value on to both flags. While loading it must not, as
  // the flags may have been set on their own.
  a.SetAutomatic(true);  // loading: the two flags stay
  panel.EndLoading();
  EXPECT_FALSE(a.AutomaticMinimum());
}

TEST_F(AxisSettings, AutomaticRangeFromTheSeries) {
  TChartAxis a(panel, &hooks);
  hooks.SeriesMinimum = -3;
  hooks.SeriesMaximum = 7;
  a.ApplyAutoRange();
  EXPECT_EQ(a.Minimum(), -3);
  EXPECT_EQ(a.Maximum(), 7);
  // The width follows from the ends: 7 - (-3) = 10.
  EXPECT_EQ(a.CurRange(), 10);
  a.SetAutomaticMaximum(false);
  a.SetMaximum(20);
  // The maximum is now fixed at 20, so the series' new maximum of 9 must not replace it when the
  // range is applied again.
  hooks.SeriesMaximum = 9;
  a.ApplyAutoRange();
  EXPECT_EQ(a.Maximum(), 20);
  EXPECT_EQ(a.CurMaximum(), 20);
}

TEST_F(AxisSettings, SmallSetters) {
  TChartAxis a(panel, &hooks);
  // A position of 0 is replaced by 0.01, and that value does not count as one worth storing.
  a.SetZPosition(0);
  EXPECT_EQ(a.ZPosition(), 0.01);
  EXPECT_FALSE(a.IsZPositionStored());
  a.SetZPosition(40);
  EXPECT_TRUE(a.IsZPositionStored());
  // Whole turns are dropped and the sign is kept: 450 - 360 = 90, while -90 stays as it is and
  // does not become 270.
  a.SetLabelsAngle(450);
  EXPECT_EQ(a.LabelsAngle(), 90);
  a.SetLabelsAngle(-90);
  EXPECT_EQ(a.LabelsAngle(), -90);
  // The title's angle follows the same rule: -450 + 360 = -90.
  a.Title().SetAngle(-450);
  EXPECT_EQ(a.Title().Angle(), -90);
  EXPECT_TRUE(a.Title().IsAngleStored());
  a.SetLabels(false);
  EXPECT_FALSE(a.Items().LabelFormat().Visible());
  a.SetGridCentered(true);
  EXPECT_TRUE(a.Grid().Centered());
  EXPECT_FALSE(a.IsLogarithmicBaseStored());
  EXPECT_FALSE(a.IsHorizontalStored());
  EXPECT_FALSE(a.IsMinimumStored());
  a.SetMinMax(1, 2);
  EXPECT_TRUE(a.IsMinimumStored());
}

TEST_F(AxisSettings, ChangesRepaintOnlyWhenTheyDiffer) {
  TChartAxis a(panel, &hooks);
  // Clears whatever construction has marked, so that the flag tells of the setters below alone.
  panel.ClearDirty();
  a.SetIncrement(0);
  a.Title().SetCaption("");
  EXPECT_FALSE(panel.Dirty());
  a.Title().SetCaption("Volts");
  EXPECT_TRUE(panel.Dirty());
  panel.ClearDirty();
  a.Grid().SetColor(clRed);
  EXPECT_TRUE(panel.Dirty());
}

// Inverting either depth axis inverts the other, in both directions; the left axis must leave the
// right one as it was.
TEST_F(AxisSettings, DepthAxesInvertTogether) {
  TChartAxis left(panel, &hooks), top(panel, &hooks), right(panel, &hooks), bottom(panel, &hooks);
  TChartDepthAxis depth(panel, &hooks), depthTop(panel, &hooks);
  depth.SetInverted(true);
  EXPECT_TRUE(depthTop.Inverted());
  depthTop.SetInverted(false);
  EXPECT_FALSE(depth.Inverted());
  left.SetInverted(true);
  EXPECT_FALSE(right.Inverted());
}

TEST_F(AxisSettings, AssignCopiesAllButZPosition) {
  TChartAxis a(panel, &hooks), b(panel, &hooks);
  b.SetMinMax(-4, 9);
  b.SetIncrement(2);
  b.SetLogarithmicBase(2);
  b.SetInverted(true);
  b.SetHorizontal(true);
  b.SetZPosition(30);
  b.SetLabelsAngle(90);
  b.SetAxisValuesFormat("0.0");
  b.Title().SetCaption("T");
  b.Grid().SetCentered(true);
  b.Axis().SetWidth(5);
  b.Items().AddItem(3, "three");
  b.SetIsDepth(true);
  // The setters on b have marked the shared panel. Clearing it here shows that Assign itself asks
  // for no repaint.
  panel.ClearDirty();
  a.Assign(b);
  EXPECT_FALSE(panel.Dirty());
  EXPECT_EQ(a.Minimum(), -4);
  EXPECT_EQ(a.Maximum(), 9);
  EXPECT_FALSE(a.Automatic());
  EXPECT_EQ(a.Increment(), 2);
  EXPECT_EQ(a.LogarithmicBase(), 2);
  EXPECT_TRUE(a.Inverted());
  EXPECT_TRUE(a.Horizontal());
  // The position 30 set on b is not taken over; a keeps its own 0.
  EXPECT_EQ(a.ZPosition(), 0);
  EXPECT_EQ(a.LabelsAngle(), 90);
  EXPECT_EQ(a.AxisValuesFormat(), "0.0");
  EXPECT_EQ(a.Title().Caption(), "T");
  EXPECT_TRUE(a.GridCentered());
  EXPECT_EQ(a.Axis().Width(), 5);
  // ASSERT ends the test when the item is missing, as ItemAt(0) on an empty list would throw.
  ASSERT_EQ(a.Items().Count(), 1);
  EXPECT_EQ(a.Items().ItemAt(0).Text(), "three");
  EXPECT_TRUE(a.IsDepth());
  // A grid pen is not an axis, so Assign has nothing to copy from it and throws a conversion
  // error.
  EXPECT_THROW(a.Assign(a.Grid()), EConvertError);
}

TEST_F(AxisSettings, ShiftRange) {
  TChartAxis a(panel, &hooks);
  a.SetMinMax(0, 10);
  // The series end exactly at the axis maximum of 10, so a limited shift upwards must do nothing.
  // With data up to 12 the same shift moves 0..10 to 5..15.
  hooks.SeriesMaximum = 10;
  a.ShiftRange(5, true);  // no data beyond the maximum
  EXPECT_EQ(a.Maximum(), 10);
  hooks.SeriesMaximum = 12;
  a.ShiftRange(5, true);
  EXPECT_EQ(a.Minimum(), 5);
  EXPECT_EQ(a.Maximum(), 15);
  // Both ends move by the same amount, so the minimum goes from 5 to 5 - 20 = -15.
  a.ShiftRange(-20, false);
  EXPECT_EQ(a.Minimum(), -15);
}

TEST_F(AxisMapping, ExtentFromTheChartRectangle) {
  auto h = MakeAxis(true, 0, 100);
  EXPECT_EQ(h->StartPixel(), 100);
  EXPECT_EQ(h->EndPixel(), 500);
  EXPECT_EQ(h->AxisPixels(), 400);
  EXPECT_EQ(h->CenterPixel(), 300);
  // 400 pixels over a range of 100 give 4 pixels per unit.
  EXPECT_EQ(h->PixelsPerUnit(), 4);
  auto v = MakeAxis(false, 0, 100);
  v->SetStartPosition(10);
  v->SetEndPosition(60);
  // Start and end positions are percentages of the 200 pixels from 50 to 250: 10% gives 50 + 20 =
  // 70 and 60% gives 50 + 120 = 170. The pixels are read after this recalculation.
  v->RecalcPositions();
  EXPECT_EQ(v->StartPixel(), 70);
  EXPECT_EQ(v->EndPixel(), 170);
  // Positions far beyond the chart saturate instead of overflowing.
  v->SetEndPosition(1e300);
  v->RecalcPositions();
  EXPECT_EQ(v->EndPixel(), std::numeric_limits<int>::max());
}

// One row of the linear table. The test also maps Pixel back and expects Value, so a row must fall
// on a whole pixel, as 12.5 does: 100 + 12.5 * 4 = 150.
struct MappingCase {
  bool Horizontal;
  bool Inverted;
  double Value;
  int Pixel;
};

TEST_F(AxisMapping, LinearValueToPixelAndBack) {
  // Horizontal 100..500, vertical 50..250, both over 0..100.
  const MappingCase cases[] = {
      {true, false, 0, 100},    {true, false, 50, 300},  {true, false, 100, 500},  {true, false, 12.5, 150},
      {true, true, 0, 500},     {true, true, 25, 400},   {true, true, 100, 100},   {false, false, 0, 250},
      {false, false, 100, 50},  {false, false, 25, 200}, {false, true, 0, 50},     {false, true, 25, 100},
      {false, true, 100, 250},  {true, false, -50, -100}, {false, false, 200, -150},
  };
  // Vertical pixels grow downwards, so 25 lies at 250 - 25 * 2 = 200, or at 50 + 50 = 100 when
  // inverted. Values outside the range are extended and not clipped: -50 gives 100 - 200 = -100.
  for (const MappingCase& c : cases) {
    auto a = MakeAxis(c.Horizontal, 0, 100);
    a->SetInverted(c.Inverted);
    SCOPED_TRACE(::testing::Message() << "h=" << c.Horizontal << " inv=" << c.Inverted << " v=" << c.Value);
    EXPECT_EQ(a->ValueToPixel(c.Value), c.Pixel);
    EXPECT_DOUBLE_EQ(a->PixelToValue(c.Pixel), c.Value);
  }
}

TEST_F(AxisMapping, LinearRoundsHalvesToEven) {
  auto a = MakeAxis(true, 0, 800);  // half a pixel per unit
  // Two values are needed to tell the rounding: halves away from zero would give 101 here, and
  // cutting off the fraction would give 101 for the next.
  EXPECT_EQ(a->ValueToPixel(1), 100);  // 100.5
  EXPECT_EQ(a->ValueToPixel(3), 102);  // 101.5
}

TEST_F(AxisMapping, ZeroRangeMapsToTheCentre) {
  auto a = MakeAxis(true, 0, 0);
  // SetMinMax would part equal ends by 1e-10, so the range of no width is set through SetRange.
  SetRange(*a, 0, 0);
  EXPECT_TRUE(a->RangeIsZero());
  EXPECT_EQ(a->ValueToPixel(-5), 300);
  EXPECT_EQ(a->ValueToPixel(5), 300);
  EXPECT_EQ(a->PixelsPerUnit(), 0);
}

TEST_F(AxisMapping, EveryKindSaturatesAtTheLargestCoordinate) {
  auto lin = MakeAxis(true, 0, 100);
  EXPECT_EQ(lin->ValueToPixel(1e12), kMax);
  EXPECT_EQ(lin->ValueToPixel(-1e12), -kMax);
  EXPECT_EQ(lin->ValueToPixel(kInf), kMax);
  lin->SetInverted(true);
  // Inverting turns the direction round, so the same huge value must now saturate at the negative
  // limit.
  EXPECT_EQ(lin->ValueToPixel(1e12), -kMax);
  auto vert = MakeAxis(false, 0, 100);
  EXPECT_EQ(vert->ValueToPixel(1e12), -kMax);
  EXPECT_EQ(vert->ValueToPixel(-1e300), kMax);

  // A narrow logarithmic range: a decade spans billions of pixels.
  auto log = MakeAxis(true, 1, 1.0000001);
  log->SetLogarithmic(true);
  // The logarithms of the ends must be brought up to date after switching to logarithmic, before
  // any value is mapped.
  log->RecalcRange();
  EXPECT_EQ(log->ValueToPixel(1e300), kMax);
  // The middle of the narrow range must still land in the middle, 300, although the scale is so
  // steep that far values saturate.
  EXPECT_EQ(log->ValueToPixel(1.00000005), 300);
  EXPECT_EQ(log->ValueToPixel(1e-300), -kMax);
  EXPECT_EQ(log->ValueToPixel(kInf), kMax);
  auto logY = MakeAxis(false, 1, 1.0000001);
  logY->SetLogarithmic(true);
  logY->RecalcRange();
  EXPECT_EQ(logY->ValueToPixel(1e300), -kMax);

  // The depth axis runs over this depth: 100 pixels for 0..10 make 10 per unit, so 5 gives 50 and,
  // once inverted, 2 gives 100 - 20 = 80.
  panel.SetTotalDepth3D(100);
  TChartDepthAxis depth(panel, &hooks);
  depth.SetMinMax(0, 10);
  Prepare(depth);
  EXPECT_EQ(depth.ValueToPixel(5), 50);
  EXPECT_EQ(depth.ValueToPixel(1e300), kMax);
  EXPECT_EQ(depth.ValueToPixel(-1e300), -kMax);
  depth.SetInverted(true);
  EXPECT_EQ(depth.ValueToPixel(2), 80);
  EXPECT_EQ(depth.ValueToPixel(1e300), -kMax);
}

TEST_F(AxisMapping, LogarithmicValueToPixelAndBack) {
  // 1..1000 over 400 pixels: each decade 133.33 pixels.
  auto h = MakeAxis(true, 1, 1000);
  h->SetLogarithmic(true);
  Prepare(*h);
  EXPECT_EQ(h->ValueToPixel(1), 100);
  // One decade above the minimum: 100 + 133.33 rounds to 233. Inverted, it is 500 - 133.33, which
  // rounds to 367.
  EXPECT_EQ(h->ValueToPixel(10), 233);
  EXPECT_EQ(h->ValueToPixel(1000), 500);
  EXPECT_EQ(h->ValueToPixel(0), 100);   // not above 0: the minimum end
  EXPECT_EQ(h->ValueToPixel(-4), 100);
  // Pixel 233 is a third of a pixel short of the full decade and maps back to about 9.94, hence
  // the wide tolerance. The end pixels must return the ends exactly.
  EXPECT_NEAR(h->PixelToValue(233), 10, 0.1);
  EXPECT_EQ(h->PixelToValue(100), 1);
  EXPECT_EQ(h->PixelToValue(500), 1000);
  h->SetInverted(true);
  EXPECT_EQ(h->ValueToPixel(10), 367);
  EXPECT_EQ(h->ValueToPixel(0), 500);
  EXPECT_EQ(h->PixelToValue(100), 1000);

  auto v = MakeAxis(false, 1, 100);  // 50..250, a decade per 100 pixels
  v->SetLogarithmic(true);
  Prepare(*v);
  EXPECT_EQ(v->ValueToPixel(10), 150);
  EXPECT_EQ(v->ValueToPixel(100), 50);
  EXPECT_EQ(v->ValueToPixel(0), 250);
  EXPECT_NEAR(v->PixelToValue(150), 10, 1e-9);
  EXPECT_EQ(v->PixelToValue(50), 100);
  v->SetInverted(true);
  EXPECT_EQ(v->ValueToPixel(100), 250);
  EXPECT_EQ(v->ValueToPixel(0), 50);
  // A range reaching 0 still draws: its logarithm counts as 0.
  SetRange(*v, 0, 100);
  // With the logarithm of 0 counted as 0, the range 0..100 draws like 1..100, so 10 lies halfway
  // between 50 and 250.
  EXPECT_EQ(v->LogMinimum(), 0);
  EXPECT_EQ(v->ValueToPixel(10), 150);
}

TEST_F(AxisMapping, RangesThatAreNotFiniteStillMap) {
  // The width overflows: positions come from each end separately.
  auto wide = MakeAxis(true, -1e308, 1e308);
  EXPECT_EQ(wide->Minimum(), -1e308);
  EXPECT_EQ(wide->Maximum(), 1e308);
  EXPECT_EQ(wide->ValueToPixel(-1e308), 100);
  EXPECT_EQ(wide->ValueToPixel(0), 300);
  EXPECT_EQ(wide->ValueToPixel(1e308), 500);
  EXPECT_EQ(wide->ValueToPixel(5e307), 400);
  EXPECT_DOUBLE_EQ(wide->PixelToValue(300), 0);
  EXPECT_DOUBLE_EQ(wide->PixelToValue(500), 1e308);
  // Margins of 0 must leave the ends alone, even though the width used for widening overflows.
  wide->WidenForMargins(TRect{0, 0, 0, 0});
  EXPECT_DOUBLE_EQ(wide->CurMinimum(), -1e308);
  EXPECT_DOUBLE_EQ(wide->CurMaximum(), 1e308);
  auto depthWide = std::make_unique<TChartDepthAxis>(panel, &hooks);
  panel.SetTotalDepth3D(100);
  depthWide->SetMinMax(-1e308, 1e308);
  Prepare(*depthWide);
  EXPECT_EQ(depthWide->ValueToPixel(0), 50);

  for (const auto& [lo, hi] : {std::pair{kNaN, 5.0}, std::pair{0.0, kNaN}, std::pair{-kInf, kInf},
                               std::pair{0.0, kInf}, std::pair{-kInf, 0.0}}) {
    auto a = MakeAxis(true, 0, 1);
    // MakeAxis starts from a plain range and the odd ends are put in afterwards. No exact pixel is
    // expected for them, just one within the limit.
    SetRange(*a, lo, hi);
    for (double v : {0.0, 1.0, -1e300, kNaN}) {
      const int p = a->ValueToPixel(v);
      EXPECT_LE(std::abs(p), kMax);
    }
    // There is no result to check here; the call has to get through these ranges without throwing.
    a->WidenForMargins(TRect{5, 0, 5, 0});
  }
  auto a = MakeAxis(true, 0, 100);
  EXPECT_EQ(a->ValueToPixel(kNaN), 300);  // a value that is no number: the centre
}

TEST_F(AxisMapping, WidenForMarginsWidensTheDrawingRangeOnly) {
  auto a = MakeAxis(true, 0, 100);
  // The margins leave 400 - 80 = 320 pixels for 100 units, or 0.3125 per pixel, so each end moves
  // out by 40 * 0.3125 = 12.5.
  a->WidenForMargins(TRect{40, 0, 40, 0});
  EXPECT_DOUBLE_EQ(a->CurMinimum(), -12.5);
  EXPECT_DOUBLE_EQ(a->CurMaximum(), 112.5);
  EXPECT_EQ(a->StartPixel(), 100);
  EXPECT_EQ(a->EndPixel(), 500);
  EXPECT_EQ(a->Minimum(), 0);
  EXPECT_EQ(a->Maximum(), 100);
  // The drawing range is now 125 wide at 3.2 pixels per unit, so 0 lies 12.5 * 3.2 = 40 pixels in
  // from the start.
  EXPECT_EQ(a->ValueToPixel(0), 140);
  auto v = MakeAxis(false, 0, 100);
  v->SetInverted(true);
  // 160 pixels remain for 100 units, so 20 pixels stand for 12.5. Equal margins give the same ends
  // whichever way the axis runs.
  v->WidenForMargins(TRect{0, 20, 0, 20});  // 50..250 narrowed to 70..230
  EXPECT_DOUBLE_EQ(v->CurMinimum(), -12.5);
  EXPECT_DOUBLE_EQ(v->CurMaximum(), 112.5);
}

}  // namespace
}  // namespace plotvane::testing

namespace plotvane::testing {
namespace {

using AxisParts = AxisTest;

TEST_F(AxisParts, WithoutAPanelOfItsOwnAnAxisHasNoSeries) {
  // No hooks are passed, so there is no source for series ends: the range stays 0..0 and any value
  // maps to the centre.
  TChartAxis a(panel);  // neutral answers
  a.ApplyAutoRange();
  a.RecalcPositions();
  EXPECT_EQ(a.Minimum(), 0);
  EXPECT_EQ(a.Maximum(), 0);
  EXPECT_EQ(a.ValueToPixel(42), a.CenterPixel());
  EXPECT_EQ(a.EffectiveLabelStyle(), talNone);
  EXPECT_FALSE(a.IsDateTimeAxis());
}

TEST_F(AxisParts, CustomItems) {
  TChartAxis a(panel, &hooks), b(panel, &hooks);
  // The reference is used again after a second item is added, so adding must not move the items
  // already in the list.
  TAxisItem& one = a.Items().AddItem(1);
  EXPECT_TRUE(one.Transparent());
  EXPECT_FALSE(one.IsTransparentStored());
  a.Items().AddItem(2, "two");
  a.Items().LabelFormat().SetColor(clRed);
  panel.ClearDirty();
  one.SetText("one");
  EXPECT_TRUE(panel.Dirty());
  one.Font().SetSize(20);
  // This item must be gone after CopyItems, which replaces the list: the count is 2 and not 3.
  b.Items().AddItem(9);
  b.Items().CopyItems(a.Items());
  ASSERT_EQ(b.Items().Count(), 2);
  EXPECT_EQ(b.Items().ItemAt(0).Text(), "one");
  EXPECT_EQ(b.Items().ItemAt(1).Value(), 2);
  EXPECT_NE(b.Items().ItemAt(0).Font().Size(), 20);  // only text and value
  EXPECT_EQ(b.Items().LabelFormat().Color(), clRed);
  panel.ClearDirty();
  a.Items().Clear();
  EXPECT_EQ(a.Items().Count(), 0);
  EXPECT_TRUE(panel.Dirty());
  EXPECT_THROW(a.Items().ItemAt(0), std::out_of_range);
}

TEST_F(AxisParts, GridPenAndTitle) {
  TChartAxis a(panel, &hooks), b(panel, &hooks);
  // InitZPosition also sets the default that IsZPositionStored compares with, so 100 is not stored
  // but 50 is.
  a.Grid().InitZPosition(100);
  EXPECT_FALSE(a.Grid().IsZPositionStored());
  a.Grid().SetZPosition(50);
  EXPECT_TRUE(a.Grid().IsZPositionStored());
  b.SetGrid(a.Grid());
  EXPECT_EQ(b.Grid().ZPosition(), 50);
  a.Title().InitAngle(90);
  EXPECT_FALSE(a.Title().IsAngleStored());
  // 450 is reduced to 90 before the comparison, which equals the default set by InitAngle, so the
  // angle still need not be stored.
  a.Title().SetAngle(450);
  EXPECT_FALSE(a.Title().IsAngleStored());
  a.Title().SetCaption("T");
  b.SetTitle(a.Title());
  EXPECT_EQ(b.Title().Angle(), 90);
  EXPECT_EQ(b.Title().Caption(), "T");
}

}  // namespace
}  // namespace plotvane::testing
