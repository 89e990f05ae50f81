// The chart unit's registries: created by the start-up, freed and cleared
// to none by the shut-down, entries added once and removed by class, new
// series names, and many charts on many threads reading them at once.

#include "engine/Chart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "canvas/DezConst.h"
#include "engine/panel/panel_unit.h"
#include "tests/engine/series/series_fixture.h"

namespace plotvane::testing {
namespace {

// The registries tell entries apart by class, so the tests need classes of their own, though
// empty. The inherited constructors let a class reference create them with an owner.
class TSeriesA : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
};
class TSeriesB : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
};
class TFunctionA : public TDezFunction {
 public:
  using TDezFunction::TDezFunction;
};
class TFunctionB : public TDezFunction {
 public:
  using TDezFunction::TDezFunction;
};

// Entries keep a pointer to the text and not a copy, so these strings have to outlive every entry
// made with them.
const std::string DescriptionA = "Series A";
const std::string GalleryStandard = "Standard";

TEST(ChartUnit, StartUpCreatesAndShutDownFreesTheRegistries) {
  EXPECT_EQ(SeriesTypeRegistry(), nullptr);
  EXPECT_EQ(ToolTypeRegistry(), nullptr);
  EXPECT_EQ(PaletteNames(), nullptr);
  // Registering needs the start-up: without it there is no registry to enter the type in, and the
  // call raises.
  EXPECT_THROW(RegisterSeries(SeriesClassOf<TSeriesA>(), &DescriptionA, &GalleryStandard, 1), EAssertionFailed);

  InitChartUnit();
  InitChartUnit();  // nested: the first one counts
  ASSERT_NE(SeriesTypeRegistry(), nullptr);
  ASSERT_NE(ToolTypeRegistry(), nullptr);
  ASSERT_NE(PaletteNames(), nullptr);
  EXPECT_EQ(SeriesTypeRegistry()->Count(), 0);
  EXPECT_EQ(ToolTypeRegistry()->Count(), 0);
  EXPECT_EQ(PaletteNames()->Lines(), (std::vector<std::string>{"DezUveva", "Excel", "Victorian", "Pastels", "Solid",
                                                               "Classic", "Web", "Modern", "Rainbow", "Win. XP"}));
  // Entered between the two shut-downs to show that the first of them keeps the contents as well
  // as the registry.
  RegisterSeries(SeriesClassOf<TSeriesA>(), &DescriptionA, &GalleryStandard, 1);
  DoneChartUnit();
  EXPECT_EQ(SeriesTypeRegistry()->Count(), 1);  // still started once
  DoneChartUnit();
  EXPECT_EQ(SeriesTypeRegistry(), nullptr);
  EXPECT_EQ(ToolTypeRegistry(), nullptr);
  EXPECT_EQ(PaletteNames(), nullptr);
  // The extra call may not be counted, or the start-up after it would not bring the registries
  // back.
  DoneChartUnit();  // one too many: nothing

  InitChartUnit();  // a new start-up begins empty
  EXPECT_EQ(SeriesTypeRegistry()->Count(), 0);
  DoneChartUnit();
}

class SeriesTypesTest : public SeriesTest {
 protected:
  // Each test starts with empty registries and pairs its start-up with one shut-down, which leaves
  // nothing behind for other tests.
  void SetUp() override { InitChartUnit(); }
  void TearDown() override { DoneChartUnit(); }
};

TEST_F(SeriesTypesTest, EntriesAreAddedOnceAndRemovedByClass) {
  std::string description = "First";
  RegisterSeries(SeriesClassOf<TSeriesA>(), &description, &GalleryStandard, 2);
  RegisterSeries(SeriesClassOf<TSeriesA>(), &description, &GalleryStandard, 2);
  // The same series class with a function is an entry of its own. Of these five calls the two
  // exact repeats add nothing, which leaves three entries.
  RegisterSeriesType(SeriesClassOf<TSeriesA>(), FunctionClassOf<TFunctionA>(), &description, &GalleryStandard, 1);
  RegisterSeriesType(SeriesClassOf<TSeriesA>(), FunctionClassOf<TFunctionA>(), &description, &GalleryStandard, 1);
  RegisterSeriesType(SeriesClassOf<TSeriesB>(), FunctionClassOf<TFunctionB>(), nullptr, nullptr, 0);
  TDezSeriesTypes& types = *SeriesTypeRegistry();
  ASSERT_EQ(types.Count(), 3);
  const TDezSeriesType first = types.ItemAt(0);
  EXPECT_EQ(first.SeriesKind, SeriesClassOf<TSeriesA>());
  EXPECT_EQ(first.FunctionKind, nullptr);
  EXPECT_EQ(first.GalleryCount, 2);
  EXPECT_EQ(first.GalleryPage(), "Standard");
  // The description is not copied, so changing the variable renames the entry. A null pointer, as
  // in the third entry, reads as an empty text.
  description = "Renamed";  // the entry reads the variable
  EXPECT_EQ(types.ItemAt(0).Description(), "Renamed");
  EXPECT_EQ(types.ItemAt(2).Description(), "");
  EXPECT_THROW(types.ItemAt(3), EListError);

  // The class reference makes series of its class.
  const auto made = first.SeriesKind->Create(nullptr);
  EXPECT_NE(dynamic_cast<TSeriesA*>(made.get()), nullptr);

  // With false the class is looked up among the functions, so the plain entry of TSeriesA stays
  // and that of TSeriesB moves up to index 1.
  UnregisterSeriesTypes(false, typeid(TFunctionA));
  ASSERT_EQ(types.Count(), 2);
  EXPECT_EQ(types.ItemAt(1).SeriesKind, SeriesClassOf<TSeriesB>());
  UnregisterSeriesClasses({SeriesClassOf<TSeriesA>(), SeriesClassOf<TSeriesB>()});
  EXPECT_EQ(types.Count(), 0);
}

TEST_F(SeriesTypesTest, NewSeriesGetTheirNames) {
  // Without an owner there are no names to avoid, so numbering begins at 1.
  EXPECT_EQ(NewSeriesName(nullptr), "Series1");
  TComponent owner;
  EXPECT_EQ(NewSeriesName(&owner), "Series1");
  TChartSeries one(&owner), three(&owner);
  one.SetName("Series1");
  three.SetName("series3");  // names compare without case
  // The lowest free number is taken, not the one after the highest: 1 and 3 are in use, so 2 is
  // next. Once 2 is taken as well, the next is 4.
  EXPECT_EQ(NewSeriesName(&owner), "Series2");
  TChartSeries two(&owner);
  two.SetName(NewSeriesName(&owner));
  EXPECT_EQ(two.Name(), "Series2");
  EXPECT_EQ(NewSeriesName(&owner), "Series4");
}

// Charts on several threads name series, take palettes and read the
// registries while the start-up thread enters and removes a late type:
// nothing any thread reads may change under it.
TEST_F(SeriesTypesTest, ChartsOnManyThreadsReadTheRegistries) {
  RegisterSeries(SeriesClassOf<TSeriesA>(), &DescriptionA, &GalleryStandard, 2);
  constexpr int Threads = 6;
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    // The thread number is captured by value, because the loop goes on changing t while the
    // threads run. Failures are counted in an atomic and checked on the main thread.
    threads.emplace_back([t, &failures] {
      for (int round = 0; round < 200; ++round) {
        // Each round has its own owner, so the second name is \"Series2\" whatever the other
        // threads are naming.
        TComponent owner;
        TTestChart chart;
        TChartSeries a(&owner), b(&owner);
        a.SetName(NewSeriesName(&owner));
        b.SetName(NewSeriesName(&owner));
        a.SetParentChart(&chart);
        b.SetParentChart(&chart);
        // Gives 1 to 9, shifted by thread and round, so the threads use different palettes at the
        // same time.
        const int number = 1 + (t + round) % 9;
        TColorPalettes::ApplyPalette(chart, number);
        const auto palette = BuiltInPalette(number);
        if (chart.PaletteColor(1) != palette[1] || b.Name() != "Series2") ++failures;
        if (PaletteNames()->Strings(number).empty()) ++failures;
        // TSeriesA was entered first and is never removed here, so entry 0 is the same whether or
        // not the late type is present.
        const auto types = SeriesTypeRegistry()->Items();
        if (types.empty() || types[0].Description() != "Series A") ++failures;
        a.SetParentChart(nullptr);
        b.SetParentChart(nullptr);
      }
    });
  }
  // The stop flag is read only between rounds, so the late type is always removed again before the
  // thread ends. That is why the count at the end is 1.
  std::thread writer([&stop] {
    while (!stop.load()) {
      RegisterSeries(SeriesClassOf<TSeriesB>(), nullptr, nullptr, 1);
      UnregisterSeriesTypes(true, typeid(TSeriesB));
    }
  });
  // The readers are joined before the stop, which keeps the registry changing for as long as any
  // of them reads.
  for (auto& th : threads) th.join();
  stop = true;
  writer.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(SeriesTypeRegistry()->Count(), 1);
}

}  // namespace
}  // namespace plotvane::testing
