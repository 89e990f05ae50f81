// Built-in palettes applied to a chart by number: the colours in order, the
// numbers that restore the default colour table, and the free colours the
// series with the default colour take from the new palette.

#include "engine/chart/palettes.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Chart.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// A colour is free when no other series of the chart shows it.
class TFreeColorChart : public TTestChart {
 public:
  bool IsFreeSeriesColor(TColor Colour, bool CheckBackground, const TChartSeries* Series) const override {
    (void)CheckBackground;
    for (int i = 0; i < SeriesCount(); ++i)
      if (this->Series(i) != Series && this->Series(i)->SeriesColor() == Colour) return false;
    return true;
  }
};

using PalettesTest = SeriesTest;

TEST_F(PalettesTest, PalettesApplyByNumberColourByColour) {
  struct Case {
    int number;
    std::vector<TColor> colours;
  };
  const Case cases[] = {
      {2, {0xA1A55D, 0x3153C4, 0x0996E7, 0x4AE8F6, 0xA7A2B1, 0x84A7C9, 0x51798C, 0xB7CDD8, 0x536508, 0x7BD8F7, 0x846401}},
      {4, {0xFF0000, 0x0000FF, 0x00FF00, 0x00CCFF, 0x404040, 0x00FFFF, 0xC000FF, 0xFFFFFF}},
      {6, {0x00A5FF, 0xCE0000, 0x00CE00, 0x40FFFF, 0xFFFF40, 0xFF40FF, 0x0040FF, 0xA58080, 0x408080}},
      {9, {0xFE9B82, 0x24D1FC, 0x0DBC7C, 0x2F85FD, 0xFCFEFD, 0x214EE2, 0xD63829, 0x0094B7, 0x00865A, 0x0046D2,
           0xFAE5D3, 0xD8D8D8, 0x7B715F}},
  };
  for (const Case& c : cases) {
    TTestChart chart;
    TChartSeries s;
    s.SetColorEachPoint(true);
    s.SetParentChart(&chart);
    const int before = chart.InvalidateCount();
    TColorPalettes::ApplyPalette(chart, c.number);
    EXPECT_GT(chart.InvalidateCount(), before);
    EXPECT_EQ(chart.ColorPaletteIndex(), c.number);
    EXPECT_EQ(chart.PaletteColors(), c.colours) << "palette " << c.number;
    const int n = static_cast<int>(c.colours.size());
    for (int i = 0; i < 2 * n; ++i) {
      EXPECT_EQ(chart.PaletteColor(i), c.colours[static_cast<std::size_t>(i % n)]) << c.number << " colour " << i;
      s.Add(i);
      EXPECT_EQ(s.PointColor(i), c.colours[static_cast<std::size_t>(i % n)]);
    }
    s.SetParentChart(nullptr);
  }
}

TEST_F(PalettesTest, TableLengthsAndRepeatsStandAsGiven) {
  const std::size_t lengths[] = {0, 22, 11, 14, 8, 12, 9, 14, 25, 13};
  for (int n = 0; n < PaletteCount; ++n) EXPECT_EQ(BuiltInPalette(n).size(), lengths[n]) << n;
  EXPECT_EQ(BuiltInPalette(1)[3], BuiltInPalette(1)[17]);  // Excel repeats 0xFFFFCC
  EXPECT_EQ(BuiltInPalette(8).back(), 0xFF00CCu);
  EXPECT_TRUE(BuiltInPalette(-1).empty());
  EXPECT_TRUE(BuiltInPalette(10).empty());
}

TEST_F(PalettesTest, NumbersWithoutATableRestoreTheDefaultColours) {
  for (int number : {0, 12, -3}) {
    TTestChart chart;
    TColorPalettes::ApplyPalette(chart, 5);
    TColorPalettes::ApplyPalette(chart, number);
    EXPECT_TRUE(chart.PaletteColors().empty());
    EXPECT_EQ(chart.ColorPaletteIndex(), number);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(chart.PaletteColor(i), DefaultColorAt(i));
  }
}

TEST_F(PalettesTest, DefaultColouredSeriesTakeFreePaletteColours) {
  TFreeColorChart chart;
  TChartSeries a, b, c, own;
  own.SetSeriesColor(0x123456);
  for (TChartSeries* s : {&a, &own, &b, &c}) s->SetParentChart(&chart);
  TColorPalettes::ApplyPalette(chart, 4);
  EXPECT_EQ(a.SeriesColor(), 0xFF0000u);
  EXPECT_EQ(b.SeriesColor(), 0x0000FFu);
  EXPECT_EQ(c.SeriesColor(), 0x00FF00u);
  EXPECT_EQ(own.SeriesColor(), 0x123456u);  // a colour of its own stays
  EXPECT_EQ(a.SeriesColorValue(), clDefault);

  // Every entry taken: the last one.
  std::vector<std::unique_ptr<TChartSeries>> more;
  for (int i = 0; i < 8; ++i) {
    more.push_back(std::make_unique<TChartSeries>());
    more.back()->SetParentChart(&chart);
  }
  EXPECT_EQ(more.back()->SeriesColor(), 0xFFFFFFu);

  TColorPalettes::SetChartPalette(chart, {});
  EXPECT_TRUE(chart.PaletteColors().empty());
  // Red, the table's first colour, is b's still: a takes green.
  EXPECT_EQ(a.SeriesColor(), DefaultColorAt(1));
  for (auto& s : more) s->SetParentChart(nullptr);
  for (TChartSeries* s : {&a, &own, &b, &c}) s->SetParentChart(nullptr);
}

}  // namespace
}  // namespace plotvane::testing
