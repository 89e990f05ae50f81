// The stored "Data" property of a series: the flags, a round trip of
// positions, values, colours, labels and extra lists, and refusals of data
// cut short or claiming more points than it holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/streams.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// Adds a third list behind the two a series starts with, so Extra() finds it at index 2. It makes
// the round trip cover values that AddXY has no parameter for.
class TThreeListSeries : public TChartSeries {
 public:
  TThreeListSeries() { AddValueList(std::make_unique<TChartValueList>(this, "Pie")); }
  TChartValueList& Extra() const { return ValueLists()[2]; }
};

std::vector<std::uint8_t> Stored(const TChartSeries& s) {
  TMemoryStream stream;
  s.SaveValuesToStream(stream);
  return stream.Bytes();
}

void Load(TChartSeries& s, const std::vector<std::uint8_t>& bytes) {
  TMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), bytes.size());
  // Writing leaves the position behind the last byte, so it has to go back to the start before the
  // read.
  stream.SetPosition(0);
  s.ReadValuesFromStream(stream);
}

using SeriesStreamTest = SeriesTest;

TEST_F(SeriesStreamTest, Flags) {
  struct Case {
    const char* what;
    std::vector<double> xs;
    std::vector<TColor> colours;
    std::vector<std::string> labels;
    std::uint8_t flags;
  };
  // Bit 1 stands for stored positions, 2 for own colours and 4 for labels. The row {0, 2, 2}
  // starts at 0 and ends at Count - 1, so checking only the two ends would miss its gap.
  const Case cases[] = {
      {"running positions", {0, 1, 2, 3}, {}, {}, 0},
      {"last not Count - 1", {0, 1, 2, 5}, {}, {}, 1},
      {"first not 0", {1, 2, 3}, {}, {}, 1},
      {"a gap inside", {0, 2, 2}, {}, {}, 1},
      {"own colour", {0, 1}, {clDefault, 0x00FF00}, {}, 2},
      {"series colour is no own colour", {0, 1}, {0x0000FF, clDefault}, {}, 0},
      {"a label", {0, 1}, {}, {"", "b"}, 4},
      {"empty labels", {0, 1}, {}, {"", ""}, 0},
  };
  for (const Case& c : cases) {
    TChartSeries s;
    // The colour must match the 0x0000FF row, where a point given the series colour explicitly
    // still leaves bit 2 clear.
    s.SetSeriesColor(0x0000FF);
    for (std::size_t i = 0; i < c.xs.size(); ++i)
      s.AddXY(c.xs[i], 1, i < c.labels.size() ? c.labels[i] : "", i < c.colours.size() ? c.colours[i] : clDefault);
    EXPECT_EQ(Stored(s)[0], c.flags) << c.what;
  }
}

TEST_F(SeriesStreamTest, OnlyTheFirstPointsDecideTheFlags) {
  TChartSeries s;
  // The only own colour sits at index 15000, behind the leading points that HasColors looks at, so
  // the answer is no. HasLabels stops earlier still, before index 150.
  for (int i = 0; i < 20000; ++i) s.Add(i, "", i == 15000 ? TColor{0x00FF00} : clDefault);
  EXPECT_FALSE(HasColors(s));
  s.Labels().InsertLabel(150, "late");
  EXPECT_FALSE(HasLabels(s));
  TChartSeries empty;
  EXPECT_FALSE(HasXValues(empty));
  EXPECT_FALSE(HasColors(empty));
  EXPECT_FALSE(HasLabels(empty));
  // Without points only the header remains: one flag byte and four count bytes.
  EXPECT_EQ(Stored(empty), (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));
}

TEST_F(SeriesStreamTest, RoundTrip) {
  TThreeListSeries a;
  const double xs[] = {-1, 2.5, 2.5, 7};
  for (int i = 0; i < 4; ++i) {
    // The extra list's value waits in TempValue, so it has to be set before AddXY adds the point.
    a.Extra().TempValue = 100 + i;
    a.AddXY(xs[i], 10 * i - 5, i == 1 ? "second" : "", i == 2 ? TColor{0x123456} : clDefault);
  }
  const auto bytes = Stored(a);
  // flags, count, then per point 8 + 8 + 4 + 1 (+ label) + 8 bytes.
  EXPECT_EQ(bytes.size(), 5u + 4 * 29 + 6);
  // Uneven positions, one own colour and one label set all three bits: 1 + 2 + 4 = 7.
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[1], 4);

  TThreeListSeries b;
  // The point already there must vanish: a Count of 4 afterwards shows that loading replaces the
  // points and does not append to them.
  b.Add(99);
  Load(b, bytes);
  ASSERT_EQ(b.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.XValueAt(i), a.XValueAt(i));
    EXPECT_EQ(b.YValueAt(i), a.YValueAt(i));
    EXPECT_EQ(b.Extra().Value(i), a.Extra().Value(i));
    EXPECT_EQ(b.Labels().GetLabel(i), a.Labels().GetLabel(i));
    EXPECT_EQ(b.ValueColor(i), a.ValueColor(i));
  }
  EXPECT_TRUE(b.ManualData());
  EXPECT_FALSE(b.IsDataStored() && b.DontSaveData());
  EXPECT_TRUE(b.IsDataStored());
  b.SetDontSaveData(true);
  EXPECT_FALSE(b.IsDataStored());
  // ForceSaveData wins over DontSaveData, which is still set here.
  b.SetForceSaveData(true);
  EXPECT_TRUE(b.IsDataStored());
}

TEST_F(SeriesStreamTest, PositionsNotStoredAreTheIndexAndHorizontalSeriesSwap) {
  TChartSeries a;
  a.Add(5);
  a.Add(7);
  const auto bytes = Stored(a);
  EXPECT_EQ(bytes[0], 0);
  class THorizontal : public TChartSeries {
   public:
    THorizontal() { SetHorizontal(); }
  } h;
  // With flags 0 the stream holds no positions, so the index stands in for them. In a horizontal
  // series the stored 5 and 7 become X and the index becomes Y, giving point 1 the pair (7, 1).
  Load(h, bytes);
  EXPECT_EQ(h.XValueAt(1), 7);
  EXPECT_EQ(h.YValueAt(1), 1);
}

TEST_F(SeriesStreamTest, LabelsAreCutToTheirLengthByte) {
  TChartSeries a;
  a.Add(1, std::string(300, 'x'));
  TChartSeries b;
  Load(b, Stored(a));
  // The length byte can hold 300 % 256 = 44, and that many characters come back.
  EXPECT_EQ(b.Labels().GetLabel(0), std::string(300 % 256, 'x'));
}

TEST_F(SeriesStreamTest, BadDataIsRefusedAndChangesNothing) {
  TChartSeries a;
  // Position, colour and label set every flag, so the cuts below can fall into each kind of field.
  a.AddXY(3, 1, "lbl", 0x00FF00);
  a.AddXY(4, 2);
  const auto good = Stored(a);
  std::vector<std::vector<std::uint8_t>> bad;
  bad.push_back({});                                             // no flags
  bad.push_back({7, 2, 0});                                      // count cut short
  bad.push_back({0, 0xFF, 0xFF, 0xFF, 0xFF});                    // negative count
  bad.push_back({0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0});  // far more points than bytes
  // The first cut, at 5, keeps a whole header that promises two points and delivers none. Later
  // cuts end inside the points.
  for (std::size_t cut = 5; cut < good.size(); cut += 3) bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
  auto longLabel = good;
  // The offset skips the header, both 8-byte values and the 4-byte colour of the first point,
  // landing on its label's length byte.
  longLabel[5 + 8 + 8 + 4] = 200;  // the first label claims 200 bytes
  bad.push_back(longLabel);
  for (const auto& bytes : bad) {
    TChartSeries b;
    // A load that cleared or filled the series before noticing the bad data would lose this point,
    // so the data has to be checked first.
    b.Add(42, "kept");
    EXPECT_THROW(Load(b, bytes), EReadError) << bytes.size();
    ASSERT_EQ(b.Count(), 1);
    EXPECT_EQ(b.YValueAt(0), 42);
    EXPECT_EQ(b.Labels().GetLabel(0), "kept");
  }
}

}  // namespace
}  // namespace plotvane::testing
