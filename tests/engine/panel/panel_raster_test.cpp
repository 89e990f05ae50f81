// The panel drawn for real through the raster canvas: pixel probes of the
// gradient, the bevels, the back image, a translucent shape and a title.

#include <cstdlib>

#include "engine/chart/chart_titles.h"
#include "engine/panel/custom_shape.h"
#include "platform/gdi/canvas.h"
#include "tests/engine/panel/panel_fixture.h"

namespace plotvane::testing {
namespace {

// Takes the largest gap over the three low bytes, so a tolerance of 3 bounds each channel on its
// own and any top byte is ignored: 0x7F7F7F against 0x80807C gives 3.
int ChannelDistance(TColor a, TColor b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

// TTestPanel's DrawContents paints nothing of its own, so this callback has to paint the
// background before a test can probe it. A test that sets Contents again must call PaintBackground
// itself.
class RasterPanelTest : public ::testing::Test {
 protected:
  RasterPanelTest() {
    panel.SetBounds(0, 0, 320, 240);
    panel.Contents = [this](const TRect& Bounds) { panel.PaintBackground(Bounds); };
  }
  std::unique_ptr<TBitmap> Paint() { return panel.PaintToNewBitmap(clWhite, TRect{0, 0, 320, 240}, pf24bit); }
  TTestPanel panel;
};

TEST_F(RasterPanelTest, VerticalGradientRunsFromTopToBottom) {
  panel.SetBevelOuter(bvNone);
  // With this direction the start colour belongs to the top row: the probes expect 0xF7EBDE at y 0
  // and 0xE7AA7B at y 239.
  panel.Gradient().SetDirection(gdBottomTop);
  panel.Gradient().SetStartColor(0xF7EBDE);
  panel.Gradient().SetEndColor(0xE7AA7B);
  panel.Gradient().SetVisible(true);
  auto b = Paint();
  EXPECT_LE(ChannelDistance(b->Pixel(160, 0), 0xF7EBDE), 3);
  EXPECT_LE(ChannelDistance(b->Pixel(160, 239), 0xE7AA7B), 3);
  // Rows get darker downwards, and each row is one colour.
  TColor previous = b->Pixel(10, 0);
  for (int y = 20; y < 240; y += 20) {
    const TColor c = b->Pixel(10, y);
    // Only the low byte is compared; it falls from 0xDE to 0x7B over the height. Equal neighbours
    // are allowed.
    EXPECT_LE(c & 0xFF, previous & 0xFF) << y;
    EXPECT_EQ(c, b->Pixel(300, y)) << y;
    previous = c;
  }
}

// Keeps the default one-pixel raised bevel. The green differs from both bevel colours, so the
// probe at (1, 1) shows that the bevel ends after one pixel.
TEST_F(RasterPanelTest, RaisedBevelIsLightTopLeftDarkBottomRight) {
  panel.SetColor(0x00C000);
  auto b = Paint();
  EXPECT_EQ(b->Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(b->Pixel(160, 0), 0xFFFFFFu);
  EXPECT_EQ(b->Pixel(0, 120), 0xFFFFFFu);
  EXPECT_EQ(b->Pixel(319, 120), 0x808080u);
  EXPECT_EQ(b->Pixel(160, 239), 0x808080u);
  EXPECT_EQ(b->Pixel(160, 120), 0x00C000u);
  EXPECT_EQ(b->Pixel(1, 1), 0x00C000u);
}

TEST_F(RasterPanelTest, CentredBackImageLandsInTheMiddle) {
  panel.SetBevelOuter(bvNone);
  panel.SetColor(clWhite);
  auto image = std::make_unique<TBitmap>(20, 10);
  image->Fill(clRed);
  panel.BackImage().SetGraphic(std::move(image));
  panel.BackImage().SetMode(pbmCenter);
  auto b = Paint();
  // The image starts at (320 - 20) / 2 = 150 and (240 - 10) / 2 = 115, so it covers x 150 to 169
  // and y 115 to 124. The white probes lie one pixel beyond its left, right and bottom edges.
  EXPECT_EQ(b->Pixel(150, 115), clRed);
  EXPECT_EQ(b->Pixel(169, 124), clRed);
  EXPECT_EQ(b->Pixel(149, 115), clWhite);
  EXPECT_EQ(b->Pixel(170, 124), clWhite);
  EXPECT_EQ(b->Pixel(150, 125), clWhite);
}

TEST_F(RasterPanelTest, CombinedTilesGiveTheSamePixelsAsSmallOnes) {
  panel.SetBevelOuter(bvNone);
  // The sides differ and two pixels are marked, so swapped axes or a shifted tile would show up in
  // the pattern.
  auto image = std::make_unique<TBitmap>(2, 3);
  image->Fill(clBlue);
  image->SetPixel(1, 0, clRed);
  image->SetPixel(0, 2, clLime);
  panel.BackImage().SetGraphic(std::move(image));
  panel.BackImage().SetMode(pbmTile);
  auto b = Paint();  // 160 x 80 tiles: drawn through combined tiles
  // Counted rather than checked pixel by pixel, so a broken pattern gives one failure and not up
  // to 76,800.
  int wrong = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      TColor expected = clBlue;
      if (x % 2 == 1 && y % 3 == 0) expected = clRed;
      if (x % 2 == 0 && y % 3 == 2) expected = clLime;
      if (b->Pixel(x, y) != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(RasterPanelTest, TranslucentShapeMixesWithTheBackground) {
  panel.SetBevelOuter(bvNone);
  panel.SetColor(clBlack);
  TDezShape shape(&panel);
  shape.SetColor(clWhite);
  shape.SetTransparency(50);
  shape.Shadow().SetSize(0);
  shape.ShapeRect = TRect{50, 50, 150, 120};
  // The callback holds a reference to the local shape, so the panel must not be painted after this
  // test body ends.
  panel.Contents = [&](const TRect& Bounds) {
    panel.PaintBackground(Bounds);
    shape.PaintShape();
  };
  auto b = Paint();
  const TColor inside = b->Pixel(100, 85);
  // Half white over black is 127.5 per channel; the tolerance covers rounding either way. The
  // probe is the centre of the shape's rectangle.
  EXPECT_LE(ChannelDistance(inside, 0x7F7F7F), 3) << std::hex << inside;
  EXPECT_EQ(b->Pixel(20, 20), clBlack);
}

TEST_F(RasterPanelTest, TitleTextIsDrawnInsideItsBox) {
  panel.SetBevelOuter(bvNone);
  panel.SetColor(clWhite);
  TChartTitle title(&panel);
  title.Text().Add("Plotvane");
  title.Font().SetSize(13);
  title.Font().SetColor(clBlack);
  panel.Contents = [&](const TRect& Bounds) {
    panel.PaintBackground(Bounds);
    title.DrawTitle();
  };
  auto b = Paint();
  // Read after painting, since nothing in the test places the title beforehand.
  const TRect r = title.ShapeRect;
  int inked = 0, outside = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      // More than halfway from white counts as ink, so faint smoothed edges of the letters are
      // left out.
      const bool dark = ChannelDistance(b->Pixel(x, y), clWhite) > 128;
      const bool in = x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
      if (dark && in) ++inked;
      if (dark && !in) ++outside;
    }
  }
  EXPECT_GT(inked, 50);
  EXPECT_EQ(outside, 0);
  // The title took its room: the chart rectangle starts below it, past the
  // gap and the (visible, one pixel) frame pen.
  EXPECT_EQ(panel.ChartRect().Top, r.Bottom + TChartTitle::TitleGap + 1);
}

TEST_F(RasterPanelTest, AssignToPictureGivesTheChartBitmap) {
  panel.SetColor(0x336699);
  TPicture picture;
  panel.AssignTo(picture);
  ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 320);
  EXPECT_EQ(picture.Height(), 240);
  // The centre is clear of the default bevel, so it shows the plain panel colour.
  EXPECT_EQ(picture.Bitmap().Pixel(160, 120), 0x336699u);
  TBitmap bitmap;
  panel.AssignTo(bitmap);
  EXPECT_EQ(bitmap.Width(), 320);
  TPen pen;
  // A pen cannot hold a picture, so the assignment has to throw instead of leaving the pen
  // silently unchanged.
  EXPECT_THROW(panel.AssignTo(pen), EConvertError);
}

TEST_F(RasterPanelTest, DrawingOnTheControlsOwnCanvas) {
  panel.SetColor(0x112233);
  panel.Invalidate();
  panel.Update();  // paints: nothing buffered yet, so it draws anew
  // An ASSERT, because the next line dereferences the surface.
  ASSERT_NE(panel.Surface(), nullptr);
  EXPECT_EQ(panel.Surface()->Pixel(160, 120), 0x112233u);
  EXPECT_FALSE(panel.Dirty());
}

}  // namespace
}  // namespace plotvane::testing
