// TCanvas: attribute objects selected at drawing time, device pens carried
// by TPen, text in the class library's manner, pictures.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/base/exception.h"
#include "platform/gdi/picture.h"
#include "tests/platform/gdi/device_fixture.h"

namespace plotvane {
namespace {

using platform::gdi::DeviceTest;

using CanvasTest = DeviceTest;

TEST_F(CanvasTest, PenBrushAndFontAreReadAtEachCall) {
  TCanvas& c = Canvas();
  c.Pen().SetColor(clBlue);
  c.Brush().SetColor(clLime);
  c.Rectangle(2, 2, 10, 10);
  EXPECT_EQ(At(2, 2), clBlue);
  EXPECT_EQ(At(5, 5), clLime);
  // Without an outline the fill reaches the top left corner, but the rectangle also ends one pixel
  // earlier at the right and bottom: columns 12 to 18, so (19, 9) stays white.
  c.Pen().SetStyle(psClear);
  c.Brush().SetColor(clRed);
  c.Rectangle(12, 2, 20, 10);
  EXPECT_EQ(At(12, 2), clRed);
  EXPECT_EQ(At(19, 9), clWhite);
  // The pen is still blue here; in this mode the result depends on the pixel underneath, not on
  // the pen's colour.
  c.Pen().SetMode(pmNot);
  c.Pen().SetStyle(psSolid);
  c.MoveTo(0, 20);
  c.LineTo(5, 20);
  EXPECT_EQ(At(2, 20), clBlack) << "pmNot inverts white";
}

TEST_F(CanvasTest, DeviceStateSetThroughTheHandleStaysUntilTheObjectChanges) {
  TCanvas& c = Canvas();
  platform::gdi::ExtPen wide;
  wide.Geometric = true;
  wide.Width = 3;
  wide.EndCap = platform::gdi::PenEndCap::Flat;
  wide.Color = clRed;
  // The width of 3 lives in the device pen alone. Centred on row 10, the line covers rows 9 to 11.
  c.Pen().SetHandle(wide);
  c.MoveTo(5, 10);
  c.LineTo(30, 10);
  EXPECT_EQ(At(10, 9), clRed);
  EXPECT_EQ(At(10, 11), clRed);
  // The later line is one pixel wide again, which row 21 shows, because the TPen's own width was
  // never changed.
  c.Pen().SetColor(clBlue);  // drops the device pen
  EXPECT_FALSE(c.Pen().Handle());
  c.MoveTo(5, 20);
  c.LineTo(30, 20);
  EXPECT_EQ(At(10, 20), clBlue);
  EXPECT_EQ(At(10, 21), clWhite);
}

TEST_F(CanvasTest, WidePensOfTheClassLibraryAreRoundAndSolid) {
  TCanvas& c = Canvas();
  c.Pen().SetWidth(3);
  c.Pen().SetStyle(psDash);
  c.MoveTo(5, 10);
  c.LineTo(35, 10);
  // No gap may appear, although the style asks for dashes: a pen wider than one pixel is drawn
  // solid.
  for (int x = 5; x < 35; ++x) EXPECT_EQ(At(x, 10), clBlack) << x;
  EXPECT_TRUE(Inked(4, 10)) << "round end";
}

TEST_F(CanvasTest, TextOutUsesTheBrushForTheBackgroundAndMovesThePen) {
  TCanvas& c = Canvas();
  c.Font().SetColor(clBlack);
  c.Brush().SetColor(clYellow);
  c.TextOut(2, 2, "Ab");
  // The corner of the text box is yellow, so the whole cell is filled and not just the area around
  // the strokes.
  EXPECT_EQ(At(2, 2), clYellow);
  EXPECT_EQ(c.PenPos().X, 2 + c.TextWidth("Ab"));
  c.Brush().SetStyle(bsClear);
  c.TextOut(2, 18, "Ab");
  EXPECT_EQ(At(2, 18), clWhite);
  EXPECT_EQ(c.TextHeight("W"), c.TextExtent("Ab").cy);
  // Size in points at 96 pixels per inch.
  c.Font().SetSize(12);
  // 12 points are 12 * 96 / 72 = 16 pixels. The negative sign means the height of the characters
  // without internal leading, which is why the next check subtracts it from the full height.
  EXPECT_EQ(c.Font().Height(), -16);
  EXPECT_EQ(c.Handle().GetTextMetrics().Height - c.Handle().GetTextMetrics().InternalLeading, 16);
}

TEST_F(CanvasTest, FontOrientationRotatesText) {
  TCanvas& c = Canvas();
  c.Brush().SetStyle(bsClear);
  c.Font().SetSize(14);
  // The angle is in tenths of a degree, so 900 turns the text a quarter circle and it runs upwards
  // from (20, 29).
  c.Font().SetOrientation(900);
  c.TextOut(20, 29, "Tall");
  // The bounds start inside out. If nothing were drawn, top would stay 99 and fail its check,
  // while the width check alone would pass.
  int top = 99, left = 99, right = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (At(x, y) != clWhite) {
        top = std::min(top, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_LT(top, 10);
  EXPECT_LT(right - left, 25);
}

TEST_F(CanvasTest, TextRectClipsToItsRectangle) {
  TCanvas& c = Canvas();
  // With a clear brush only the glyphs can mark pixels, so the loop below tests the clipping of
  // the text itself.
  c.Brush().SetStyle(bsClear);
  c.Font().SetSize(20);
  c.TextRect(TRect{0, 0, 10, 30}, 2, 0, "WWWW");
  for (int y = 0; y < 30; ++y)
    for (int x = 10; x < 40; ++x) ASSERT_EQ(At(x, y), clWhite) << x << "," << y;
}

TEST_F(CanvasTest, DrawStretchDrawAndCopyRect) {
  TBitmap pic(2, 1);
  pic.SetPixel(0, 0, clRed);
  pic.SetPixel(1, 0, clBlue);
  TCanvas& c = Canvas();
  c.Draw(3, 4, pic);
  EXPECT_EQ(At(3, 4), clRed);
  EXPECT_EQ(At(4, 4), clBlue);
  // Each of the two source pixels spreads over ten columns. The probes at 11 and 28 keep away from
  // the seam at column 20.
  c.StretchDraw(TRect{10, 10, 30, 20}, pic);
  EXPECT_EQ(At(11, 15), clRed);
  EXPECT_EQ(At(28, 15), clBlue);
  TBitmap other(40, 30);
  other.Canvas().CopyRect(TRect{0, 0, 40, 30}, c, TRect{0, 0, 40, 30});
  EXPECT_EQ(other.Pixel(4, 4), clBlue);
  EXPECT_EQ(c.Pixel(3, 4), clRed);
  c.SetPixel(0, 0, clGreen);
  EXPECT_EQ(At(0, 0), clGreen);
}

TEST_F(CanvasTest, FloodFill) {
  TCanvas& c = Canvas();
  c.Brush().SetStyle(bsClear);
  c.Rectangle(5, 5, 20, 20);
  // Setting a colour must also end the clear style set above, since both fills are expected to
  // come out red.
  c.Brush().SetColor(clRed);
  // The border fill spreads until it meets black, whatever colours lie between. The surface fill
  // further down does the reverse: it spreads only over white and so stops at the outline.
  c.FloodFill(10, 10, clBlack, TCanvas::fsBorder);
  EXPECT_EQ(At(10, 10), clRed);
  EXPECT_EQ(At(18, 18), clRed);
  EXPECT_EQ(At(5, 5), clBlack);
  EXPECT_EQ(At(2, 2), clWhite);
  c.FloodFill(2, 2, clWhite, TCanvas::fsSurface);
  EXPECT_EQ(At(2, 2), clRed);
  EXPECT_EQ(At(5, 5), clBlack);
}

TEST_F(CanvasTest, ResizingTheBitmapKeepsTheCanvasUsable) {
  TCanvas& c = Canvas();
  c.Brush().SetColor(clRed);
  c.FillRect(TRect{0, 0, 5, 5});
  // The canvas reference was taken before the resize. It must draw into the new pixels and widen
  // its clip, as (79, 59) lies outside the old 40 x 30 area.
  bitmap.SetSize(80, 60);
  c.FillRect(TRect{70, 50, 80, 60});
  EXPECT_EQ(At(79, 59), clRed);
  EXPECT_EQ(c.ClipRect(), (TRect{0, 0, 80, 60}));
}

TEST(Picture, HoldsAssignsAndConverts) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(picture.ToBitmap(), nullptr);
  // Asking an empty picture for its bitmap creates one, unlike ToBitmap above, which returns null.
  TBitmap& b = picture.Bitmap();
  b.SetSize(3, 2);
  b.SetPixel(2, 1, clRed);
  // Resizing and setting a pixel each report a change through the picture; creating the bitmap may
  // add another, hence no exact count.
  EXPECT_GE(changes, 2);
  EXPECT_EQ(picture.Width(), 3);
  TPicture copy;
  copy.Assign(picture);
  EXPECT_NE(copy.Graphic(), picture.Graphic());
  EXPECT_EQ(copy.ToBitmap()->Pixel(2, 1), clRed);
  copy.Assign(b);
  EXPECT_EQ(copy.Height(), 2);
  // The cast gives the null a type, which selects the overload taking a graphic pointer.
  copy.SetGraphic(static_cast<const TGraphic*>(nullptr));
  EXPECT_TRUE(copy.Empty());
}

TEST(Picture, FilesGoThroughTheFormatRegistry) {
  const auto dir = std::filesystem::temp_directory_path();
  // The upper-case extension shows that the format lookup ignores case.
  const std::string bmp = (dir / ("pv_picture_test_" + std::to_string(::getpid()) + ".BMP")).string();
  TPicture picture;
  picture.Bitmap().SetSize(4, 4);
  picture.Bitmap().SetPixel(1, 1, clNavy);
  picture.SaveToFile(bmp);
  TPicture loaded;
  loaded.LoadFromFile(bmp);
  std::filesystem::remove(bmp);
  EXPECT_EQ(loaded.Bitmap().Pixel(1, 1), clNavy);
  // An unknown extension is reported as a bad graphic rather than a file that cannot be opened, so
  // the format is looked up first.
  EXPECT_THROW(loaded.LoadFromFile((dir / "pv_picture_test.xyz").string()), EInvalidGraphic);
  EXPECT_THROW(loaded.LoadFromFile((dir / "pv_no_such_file.bmp").string()), EFOpenError);
  EXPECT_EQ(loaded.Width(), 4) << "a failed load keeps the picture";

  // The leading dot and the capital are dropped on registering, so "dib" finds it. The registry is
  // shared by all pictures, so the entry is removed again afterwards.
  TPicture::RegisterFileFormat(".Dib", "Device-independent bitmaps", [] { return std::make_unique<TBitmap>(); });
  EXPECT_NE(TPicture::CreateForExtension("dib"), nullptr);
  TPicture::UnregisterFileFormat("dib");
  EXPECT_EQ(TPicture::CreateForExtension("dib"), nullptr);
}

}  // namespace
}  // namespace plotvane
