// The chart engine and the chart unit in the library's start-up sequence:
// their places in the order, and what loading and unloading the library
// leaves behind.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Chart.h"
#include "server/com/library_startup.h"

namespace plotvane::test {
namespace {

int Place(const std::vector<std::string>& names, const std::string& name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

TEST(EngineStartup, EngineAndChartUnitsRunInTheirPlaces) {
  std::vector<std::string> names;
  for (const auto& step : LibraryUnitSteps()) names.emplace_back(step.name);
  const int engine = Place(names, "chart engine");
  const int chart = Place(names, "chart unit");
  ASSERT_GE(engine, 0);
  ASSERT_GE(chart, 0);
  EXPECT_EQ(engine, Place(names, "canvas unit") + 1);
  EXPECT_EQ(engine + 1, Place(names, "VML export"));
  EXPECT_LT(engine, chart);
  EXPECT_LT(chart, Place(names, "JPEG picture"));
}

TEST(EngineStartup, LoadingCreatesAndUnloadingFreesTheEngineTables) {
  LibraryStartup();
  EXPECT_EQ(MaxDrawCoordinate(), 67108863);
  ASSERT_NE(SeriesTypeRegistry(), nullptr);
  ASSERT_NE(ToolTypeRegistry(), nullptr);
  ASSERT_NE(PaletteNames(), nullptr);
  EXPECT_EQ(PaletteNames()->Count(), 10);
  LibraryShutdown();
  EXPECT_EQ(SeriesTypeRegistry(), nullptr);
  EXPECT_EQ(ToolTypeRegistry(), nullptr);
  EXPECT_EQ(PaletteNames(), nullptr);
  EXPECT_EQ(MaxDrawCoordinate(), 32767);
}

}  // namespace
}  // namespace plotvane::test
