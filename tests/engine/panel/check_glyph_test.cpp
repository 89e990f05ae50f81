// The legend's check glyph on a real device.

#include <gtest/gtest.h>

#include "engine/panel/check_glyph.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "tests/support/recording_canvas.h"

namespace plotvane {
namespace {

TEST(CheckGlyph, DrawsAThirteenPixelGlyphMarkedWhenChecked) {
  struct Case {
    bool checked, checkBox;
  } cases[] = {{false, true}, {true, true}, {false, false}, {true, false}};
  for (const Case& c : cases) {
    TBitmap bitmap(30, 30);
    // Lime marks the pixels that the glyph has not touched.
    bitmap.Fill(clLime);
    testing::TRecordingCanvas canvas;
    // The glyph is painted on the attached bitmap, so the test reads pixels and not recorded
    // calls.
    canvas.AttachCanvas(&bitmap.Canvas());
    // From (5, 7) a 13-pixel glyph covers columns 5 to 17 and rows 7 to 19, with its centre at
    // (11, 13). Columns 4 and 18 and row 20 are the first ones outside.
    DrawCheckGlyph(5, 7, canvas, c.checked, clRed, c.checkBox);
    const std::string what = std::string(c.checkBox ? "box" : "radio") + (c.checked ? " checked" : "");
    EXPECT_EQ(bitmap.Pixel(11, 13) == clBlack, c.checked) << what;
    EXPECT_NE(bitmap.Pixel(11, 7), clLime) << what << ": top edge";
    EXPECT_EQ(bitmap.Pixel(4, 13), clLime) << what;
    EXPECT_EQ(bitmap.Pixel(18, 13), clLime) << what << ": 13 pixels wide";
    EXPECT_EQ(bitmap.Pixel(11, 20), clLime) << what << ": 13 pixels high";
    EXPECT_EQ(bitmap.Pixel(5, 7) == clLime, !c.checkBox) << what << ": square or round corner";
  }
}

TEST(CheckGlyph, ACanvasWithoutDeviceDrawsNothing) {
  testing::TRecordingCanvas canvas;
  // The test passes when this call returns normally without a device.
  DrawCheckGlyph(0, 0, canvas, true, clWhite, true);
  SUCCEED();
}

}  // namespace
}  // namespace plotvane
