// Pies through the early-bound interface: AddSeries of kind 4 makes a pie
// that draws, SetBorderStyle styles its slice outline, and the chart's 3D
// view and the object survive two pies with Close, and Clear with Close.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/chart/custom_chart.h"
#include "engine/series/pie/pie_series.h"
#include "platform/com/bstr.h"
#include "platform/gdi/bitmap.h"
#include "server/output/render_chart.h"
#include "tests/server/server_test_support.h"

namespace plotvane::test {
namespace {

using com::BStr;
using com::S_OK;

class PieMembers : public PlotvaneObjectTest {
 protected:
  void SetUp() override {
    PlotvaneObjectTest::SetUp();
    ASSERT_EQ(object_->CreateObject(), S_OK);
  }
  TPieSeries& AddPie(const char* name, std::initializer_list<double> values) {
    EXPECT_EQ(object_->AddSeries(4, BStr(name).Get(), BStr("").Get()), S_OK) << ErrorDescription();
    const char* colours[] = {"D04030", "30A040", "3050C0", "E0C020"};
    int i = 0;
    for (double v : values) EXPECT_EQ(object_->AddValue(v, BStr("v").Get(), BStr(colours[i++ % 4]).Get()), S_OK);
    return dynamic_cast<TPieSeries&>(*Impl().SeriesSlot(4));
  }
};

TEST_F(PieMembers, KindFourDrawsAPieAndSetBorderStyleStylesItsPen) {
  TPieSeries& pie = AddPie("shares", {30, 20, 50});
  EXPECT_EQ(pie.Count(), 3);
  ASSERT_EQ(object_->SetBorderStyle(3, 2, BStr("102030").Get()), S_OK);
  EXPECT_EQ(pie.PiePen().Width(), 3);
  EXPECT_EQ(pie.PiePen().Style(), psDash);
  EXPECT_EQ(pie.PiePen().Color(), TColor(0x302010));
  ASSERT_EQ(object_->SetBorderStyle(0, 1, BStr("").Get()), S_OK);
  EXPECT_FALSE(pie.PiePen().Visible());
  // The slices are there: the middle of the picture holds several colours.
  const auto bitmap = RenderChart(Impl());
  if (std::getenv("PV_DUMP")) bitmap->SaveToFile(std::getenv("PV_DUMP"));
  std::set<TColor> colours;
  const int cx = bitmap->Width() / 2, cy = bitmap->Height() / 2;
  for (int y = cy - 30; y <= cy + 30; y += 3)
    for (int x = cx - 30; x <= cx + 30; x += 3) colours.insert(bitmap->Pixel(x, y));
  EXPECT_GE(colours.size(), 3u);
}

TEST_F(PieMembers, TwoPiesThenClose) {
  TChart& chart = Impl().RequireChart();
  const int rotation = chart.View3DOptions().Rotation();
  AddPie("a", {1, 2});
  AddPie("b", {3, 4});
  EXPECT_EQ(chart.View3DOptions().Rotation(), 360);
  RenderChart(Impl());
  EXPECT_EQ(object_->Close(), S_OK);
  // A new chart after Close starts from the default look.
  ASSERT_EQ(object_->CreateObject(), S_OK);
  EXPECT_EQ(Impl().RequireChart().View3DOptions().Rotation(), rotation);
}

TEST_F(PieMembers, ClearGivesTheViewBackThenClose) {
  TChart& chart = Impl().RequireChart();
  const int rotation = chart.View3DOptions().Rotation();
  const int elevation = chart.View3DOptions().Elevation();
  AddPie("a", {1, 2});
  AddPie("b", {3, 4});
  ASSERT_EQ(object_->Clear(), S_OK);
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_EQ(chart.View3DOptions().Rotation(), rotation);
  EXPECT_EQ(chart.View3DOptions().Elevation(), elevation);
  RenderChart(Impl());
  EXPECT_EQ(object_->Close(), S_OK);
}

}  // namespace
}  // namespace plotvane::test
