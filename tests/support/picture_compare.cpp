// Picture comparison with tolerance, and the diff picture of a failure.

#include "tests/support/picture_compare.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace plotvane::testing {

namespace {

// The result is the largest of the three colour differences; the pixel's fourth member is not
// compared. R 10, G 20, B 30 against R 12, G 15, B 30 gives 5.
int ChannelDifference(const TBitmapPixel& a, const TBitmapPixel& b) {
  return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
}

// An unset and an empty variable both fall back to the working directory.
std::string OutputDir() {
  const char* dir = std::getenv("PV_TEST_OUTPUT_DIR");
  return dir && *dir ? std::string(dir) : std::string(".");
}

}  // namespace

PictureDifference ComparePictures(const TBitmap& expected, const TBitmap& actual, int channelTolerance) {
  PictureDifference d;
  if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
    // The counts stay 0 on this path, so a caller must look at SameSize before trusting them.
    d.SameSize = false;
    return d;
  }
  for (int y = 0; y < expected.Height(); ++y) {
    const TBitmapPixel* e = expected.ScanLine(y);
    const TBitmapPixel* a = actual.ScanLine(y);
    for (int x = 0; x < expected.Width(); ++x) {
      const int diff = ChannelDifference(e[x], a[x]);
      // The maximum takes in differences within the tolerance too; only the count below is
      // filtered. With tolerance 2, a difference of 2 is not counted and 3 is.
      d.MaxChannelDifference = std::max(d.MaxChannelDifference, diff);
      if (diff > channelTolerance) ++d.DifferingPixels;
    }
  }
  return d;
}

::testing::AssertionResult PicturesMatch(const std::string& name, const TBitmap& expected, const TBitmap& actual,
                                         int channelTolerance, long long maxDifferingPixels) {
  const PictureDifference d = ComparePictures(expected, actual, channelTolerance);
  if (d.SameSize && d.DifferingPixels <= maxDifferingPixels) return ::testing::AssertionSuccess();
  std::ostringstream message;
  if (!d.SameSize) {
    message << name << ": sizes differ, expected " << expected.Width() << "x" << expected.Height() << ", actual "
            << actual.Width() << "x" << actual.Height();
    return ::testing::AssertionFailure() << message.str();
  }
  // The sizes are known to agree from here on, so the same x and y index all three pictures.
  TBitmap diff(expected.Width(), expected.Height());
  for (int y = 0; y < expected.Height(); ++y) {
    const TBitmapPixel* e = expected.ScanLine(y);
    const TBitmapPixel* a = actual.ScanLine(y);
    TBitmapPixel* o = diff.ScanLine(y);
    for (int x = 0; x < expected.Width(); ++x) {
      // The pixel's members are initialised in the order blue, green, red, so the 255 is red.
      // Fading maps 0 to 191 and 255 to 191 + 63 = 254, which still fits a byte.
      if (ChannelDifference(e[x], a[x]) > channelTolerance) {
        o[x] = TBitmapPixel{0, 0, 255, 0};
      } else {
        // A faded copy keeps the picture recognisable under the marks.
        o[x] = TBitmapPixel{static_cast<std::uint8_t>(191 + e[x].B / 4), static_cast<std::uint8_t>(191 + e[x].G / 4),
                            static_cast<std::uint8_t>(191 + e[x].R / 4), 0};
      }
    }
  }
  const std::string base = OutputDir() + "/" + name;
  // A failed save must not replace the comparison's own result with an exception. It only adds a
  // note to the message, and the pictures after the failed one are not tried.
  try {
    expected.SaveToFile(base + "_expected.bmp");
    actual.SaveToFile(base + "_actual.bmp");
    diff.SaveToFile(base + "_diff.bmp");
  } catch (const std::exception& e) {
    message << " (diff pictures not written: " << e.what() << ")";
  }
  return ::testing::AssertionFailure() << name << ": " << d.DifferingPixels << " pixels differ by more than "
                                       << channelTolerance << " (largest channel difference "
                                       << d.MaxChannelDifference << "); see " << base << "_diff.bmp" << message.str();
}

}  // namespace plotvane::testing
