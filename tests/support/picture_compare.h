#pragma once
// Comparing pictures in tests with a tolerance: the largest difference of
// one colour channel and the count of pixels that differ beyond it. A
// failed comparison writes a diff picture so the fault can be seen.

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/bitmap.h"

namespace plotvane::testing {

struct PictureDifference {
  bool SameSize = true;
  int MaxChannelDifference = 0;  // over all pixels
  long long DifferingPixels = 0; // pixels with a channel difference above the tolerance
};

// Compares two pictures; a pixel differs when one of its channels differs
// by more than channelTolerance.
PictureDifference ComparePictures(const TBitmap& expected, const TBitmap& actual, int channelTolerance = 0);

// A GoogleTest predicate: passes when the sizes agree and no more than
// maxDifferingPixels pixels differ by more than channelTolerance. On
// failure it writes <name>_expected.bmp, <name>_actual.bmp and
// <name>_diff.bmp (differing pixels red on a faded copy of expected) into
// the directory named by PV_TEST_OUTPUT_DIR or the working directory, and
// says where in its message.
::testing::AssertionResult PicturesMatch(const std::string& name, const TBitmap& expected, const TBitmap& actual,
                                         int channelTolerance, long long maxDifferingPixels);

}  // namespace plotvane::testing
