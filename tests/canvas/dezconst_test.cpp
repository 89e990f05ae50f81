/*
 * Checks the message table: its texts before start-up, after it, and after the last matching
 * shut-down. DezConstInitialize and DezConstFinalize are counted and act on one process-wide
 * table, so each test must pair its calls or the next test's SetUp fails. DezMsg reads an entry by
 * its number, and some entries are patterns that Format or FormatFloat then fills in.
 */
#include "canvas/DezConst.h"

#include <gtest/gtest.h>

#include "platform/base/float_format.h"
#include "platform/base/strings.h"

namespace plotvane {
namespace {

// Every test starts and ends with the table in the state the library leaves
// it in (not started), whatever another test did.
class DezConstTest : public ::testing::Test {
 protected:
  // Probes a text that start-up fills; the file extension would not do, since it is already
  // present in a fresh process.
  void SetUp() override { ASSERT_EQ(DezMsg(DezMessage::DefValueFormat), "") << "table left started"; }
};

// CTest runs each test in a fresh process, as a loaded library starts.
TEST_F(DezConstTest, EmptyBeforeStartUpExceptTheExtension) {
  // Holds only in a process where no shut-down has run, because the last shut-down clears the
  // extension too.
  EXPECT_EQ(DezMsg(DezMessage::ChartFileExtension), "dez");
  for (int i = 0; i < DezMessageCount; ++i) {
    if (static_cast<DezMessage>(i) != DezMessage::ChartFileExtension) {
      EXPECT_EQ(DezMsg(static_cast<DezMessage>(i)), "") << i;
    }
  }
}

TEST_F(DezConstTest, StartUpFillsEveryEntry) {
  DezConstInitialize();
  for (int i = 0; i < DezMessageCount; ++i) EXPECT_NE(DezMsg(static_cast<DezMessage>(i)), "") << i;
  EXPECT_EQ(DezMsg(DezMessage::AxisIncrementNegative), "Axis increment must be >= 0");
  EXPECT_EQ(DezMsg(DezMessage::PercentOfMultiLine), "%s\rof %s");
  EXPECT_EQ(DezMsg(DezMessage::DefaultFontSize), "8");
  EXPECT_EQ(DezMsg(DezMessage::DefaultFontName), "Arial");
  EXPECT_EQ(DezMsg(DezMessage::GalleryStack100), "Stack 100%");
  EXPECT_EQ(DezMsg(DezMessage::GalleryOutline), "Outline");
  EXPECT_EQ(DezMsg(DezMessage::InvalidChartFile), "Invalid Chart in *.dez file");
  EXPECT_EQ(DezMsg(DezMessage::WrongFileFormat), "Wrong *.dez file format");
  EXPECT_EQ(DezMsg(DezMessage::EmptyFile), "Empty *.dez file");
  EXPECT_EQ(DezMsg(DezMessage::ChartFileFilter), "Chart files (*.dez)|*.dez");
  // Numbers outside the table, below it or equal to Count, give an empty text instead of reading
  // past its ends.
  EXPECT_EQ(DezMsg(static_cast<DezMessage>(-1)), "");
  EXPECT_EQ(DezMsg(DezMessage::Count), "");
  DezConstFinalize();
}

TEST_F(DezConstTest, CountedStartUpsAndTheLastShutDownClearsEverything) {
  DezConstInitialize();
  DezConstInitialize();
  DezConstFinalize();
  // Two start-ups and one shut-down leave a count of one, so the texts must still be there.
  EXPECT_EQ(DezMsg(DezMessage::SeriesTitle), "Series");
  DezConstFinalize();
  for (int i = 0; i < DezMessageCount; ++i) EXPECT_EQ(DezMsg(static_cast<DezMessage>(i)), "") << i;
  // If the count went below zero here, the next start-up would only bring it back to zero and the
  // table would stay empty.
  DezConstFinalize();  // an unmatched shut-down changes nothing
  DezConstInitialize();
  EXPECT_EQ(DezMsg(DezMessage::ChartFileExtension), "dez");
  EXPECT_EQ(DezMsg(DezMessage::EmptyFile), "Empty *.dez file");
  DezConstFinalize();
  // Leave the extension as a fresh library has it.
  EXPECT_EQ(DezMsg(DezMessage::ChartFileExtension), "");
}

TEST_F(DezConstTest, DefaultFormatsMakeThePercentMark) {
  DezConstInitialize();
  const std::string percent = FormatFloat(DezMsg(DezMessage::DefPercentFormat), 25);
  const std::string total = FormatFloat(DezMsg(DezMessage::DefValueFormat), 400);
  // The formats give 25 % and 400, which the pattern then joins; the multi-line variant differs
  // only in a carriage return before the word of.
  EXPECT_EQ(Format(DezMsg(DezMessage::PercentOf), {percent, total}), "25 % of 400");
  EXPECT_EQ(Format(DezMsg(DezMessage::PercentOfMultiLine), {percent, total}), "25 %\rof 400");
  EXPECT_EQ(Format(DezMsg(DezMessage::Chart3DPercent), {1, 100}), "3D effect percent must be between 1 and 100");
  // Just the index and the upper bound are arguments; the 0 in the range belongs to the text
  // itself.
  EXPECT_EQ(Format(DezMsg(DezMessage::SeriesDeleteOutOfBounds), {7, 4}), "Series Delete: ValueIndex 7 out of bounds (0 to 4).");
  DezConstFinalize();
}

}  // namespace
}  // namespace plotvane
