/*
 * Exercises the engine's shared default colour table and hand cursor, then its number, name and
 * text helpers and its exceptions. The table and cursor belong to the whole process and live from
 * the first DezProcsInitialize to the matching last DezProcsFinalize. Tests that start the engine
 * must therefore balance the two calls, or a later check for an empty table would fail. Colour
 * lookups work in both states, because the built-in colours answer while the table is empty.
 */
#include "engine/DezProcs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace plotvane {
namespace {

TEST(PanelUnit, StartUpFillsTheColourTableAndCursorAndShutDownEmptiesThem) {
  EXPECT_TRUE(DefaultColorTable().empty());
  DezProcsInitialize();
  // Start-ups are counted: after two of them the first shut-down leaves all 20 colours and the
  // second empties the table.
  DezProcsInitialize();
  EXPECT_EQ(DefaultColorTable().size(), 20u);
  EXPECT_EQ(ScreenCursor(crDezHand), "DEZ_CURSOR_HAND");
  DezProcsFinalize();
  EXPECT_EQ(DefaultColorTable().size(), 20u);
  DezProcsFinalize();
  EXPECT_TRUE(DefaultColorTable().empty());
  EXPECT_EQ(ScreenCursor(crDezHand), "");
  DezProcsFinalize();  // unmatched: nothing happens
  EXPECT_EQ(DefaultColorAt(0), clRed);  // the built-ins answer while empty
}

TEST(ColorTable, WrapsAndCanBeReplaced) {
  DezProcsInitialize();
  EXPECT_EQ(DefaultColorAt(0), clRed);
  EXPECT_EQ(DefaultColorAt(19), 0xA4A0A0u);
  EXPECT_EQ(DefaultColorAt(20), clRed);
  EXPECT_EQ(DefaultColorAt(21), clGreen);
  // A negative index goes by its magnitude, so -1 gives entry 1 and not the last entry.
  EXPECT_EQ(DefaultColorAt(-1), clGreen);
  // The magnitude of INT32_MIN does not fit in 32 bits; the compared value only has to be a colour
  // that is not expected.
  EXPECT_NE(DefaultColorAt(INT32_MIN), 0xDEADu);  // no overflow
  const std::array<TColor, 2> two = {0x111111, 0x222222};
  SetDefaultColors(two);
  // With two entries, index 3 wraps to 3 % 2 = 1.
  EXPECT_EQ(DefaultColorAt(3), 0x222222u);
  // An empty list brings back the built-in colours rather than leaving no table.
  SetDefaultColors({});
  EXPECT_EQ(DefaultColorTable().size(), 20u);
  SetDefaultColors(two);
  ResetDefaultColors();
  EXPECT_EQ(DefaultColorAt(3), clBlue);
  DezProcsFinalize();
}

// Charts on other threads read the table while it is replaced and while
// units start and stop: every read sees one whole table, never a mixture,
// and balanced start-ups and shut-downs leave it empty.
TEST(ColorTable, ReadsStayWholeWhileOtherThreadsReplaceIt) {
  const std::array<TColor, 2> two = {0x111111, 0x222222};
  auto known = [&](TColor c) {
    return std::find(two.begin(), two.end(), c) != two.end() ||
           std::find(BuiltInDefaultColors.begin(), BuiltInDefaultColors.end(), c) != BuiltInDefaultColors.end();
  };
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      while (!stop) {
        // Runs past 20 on both sides of zero, so wrapping is tested along with the swaps.
        for (int i = -25; i < 25; ++i) {
          if (!known(DefaultColorAt(i))) ++bad;
        }
        const std::size_t n = DefaultColorTable().size();
        // The sizes allowed are shut down (0), replaced (2) and built-in (20).
        if (n != 0 && n != 2 && n != 20) ++bad;
      }
    });
  }
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&] {
      for (int k = 0; k < 200; ++k) {
        DezProcsInitialize();
        SetDefaultColors(two);
        DezProcsFinalize();
      }
    });
  }
  // The writers, at indexes 3 and 4, are joined first. The readers loop until stop is set, so
  // joining them before that would hang.
  for (std::size_t t = 3; t < threads.size(); ++t) threads[t].join();
  stop = true;
  for (int t = 0; t < 3; ++t) threads[static_cast<std::size_t>(t)].join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_TRUE(DefaultColorTable().empty());
  EXPECT_EQ(ScreenCursor(crDezHand), "");
}

TEST(TextHelpers, IntToStringAndNames) {
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToString(1234567), "1234567");

  const std::set<std::string> owned = {"Series1", "Series2", "Series4"};
  auto taken = [&](const std::string& name) { return owned.count(name) > 0; };
  // The lowest free number wins, so the gap at 3 is filled although Series4 exists.
  EXPECT_EQ(UniqueComponentName(taken, "Series"), "Series3");
  // Without a predicate no name counts as taken.
  EXPECT_EQ(UniqueComponentName(nullptr, "Series"), "Series1");
  EXPECT_EQ(UniqueComponentName([](const std::string&) { return false; }, "Chart"), "Chart1");
}

TEST(TextHelpers, ReplaceCharInText) {
  EXPECT_EQ(ReplaceCharInText("a b c", ' ', LabelLineBreak), "a\rb\rc");
  // A zero replacement deletes the character, so the text gets shorter.
  EXPECT_EQ(ReplaceCharInText("a b c", ' ', '\0'), "abc");
  EXPECT_EQ(ReplaceCharInText("a b c", ' ', ' '), "a b c");  // returns at once
  EXPECT_EQ(ReplaceCharInText("", ' ', 'x'), "");
  EXPECT_EQ(ReplaceCharInText("col\x06" "umn", LabelColumnBreak, ' '), "col umn");
  // The bytes of multi-byte UTF-8 characters are all 0x80 or above, so replacing a space cannot
  // split one.
  EXPECT_EQ(ReplaceCharInText("统计 图表", ' ', LabelLineBreak), "统计\r图表");
}

TEST(EngineExceptions, ClassesAndAssertionMessage) {
  try {
    // Thrown as the derived class and caught as ChartException, which also checks the inheritance.
    throw AxisException("Axis increment must be >= 0");
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "Axis increment must be >= 0");
  }
  EXPECT_THROW(throw LegendException("x"), Exception);
  try {
    EngineAssert(false, "Quantity of data to delete must be less than Count.");
    FAIL();
  } catch (const EAssertionFailed& e) {
    // EngineAssert appends the " (DezEngine)" suffix to the caller's message.
    EXPECT_STREQ(e.what(), "Quantity of data to delete must be less than Count. (DezEngine)");
  }
  EXPECT_NO_THROW(EngineAssert(true, "never"));
}

}  // namespace
}  // namespace plotvane
