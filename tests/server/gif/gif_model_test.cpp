// The GIF picture model: defaults, assignment between images, frames and
// bitmaps, graphic control extensions kept in step, and the small helpers.

#include <vector>

#include <gtest/gtest.h>

#include "server/PvGIF.h"

namespace plotvane::test {
namespace {

TBitmap Picture(int w, int h, TColor color) {
  TBitmap bitmap(w, h);
  bitmap.Fill(color);
  bitmap.SetPixel(0, 0, clBlack);
  return bitmap;
}

TEST(GifModel, ANewImageAndOneMadeFromBitmaps) {
  TGIFImage image;
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.FrameIndex, -1);
  EXPECT_TRUE(image.Transparent());
  EXPECT_EQ(image.RepeatCount, 1);
  EXPECT_EQ(image.BackgroundColor, clNone);
  EXPECT_EQ(image.Version, 0);

  image.Assign(Picture(7, 5, clRed));
  EXPECT_FALSE(image.Empty());
  EXPECT_EQ(image.FrameCount(), 1);
  EXPECT_EQ(image.Version, 1);
  EXPECT_EQ(image.Width(), 7);
  EXPECT_EQ(image.ScreenWidth, 7);
  EXPECT_EQ(image.ScreenHeight, 5);
  EXPECT_EQ(image.AppendFrame(Picture(9, 2, clBlue)), 1);
  EXPECT_EQ(image.Version, 2);
  EXPECT_EQ(image.ScreenWidth, 9);
  EXPECT_FALSE(image.GetTransparent());
  image.Frames()[1]->TransparentColor = clBlue;
  EXPECT_TRUE(image.GetTransparent());

  image.ClearImage();
  EXPECT_EQ(image.FrameCount(), 0);
  // Without frames the image bitmap is an empty frame made on the spot.
  EXPECT_TRUE(image.ImageBitmap().Empty());
  EXPECT_EQ(image.FrameCount(), 1);
  EXPECT_EQ(image.FrameIndex, 0);
}

TEST(GifModel, AssignmentSharesEncodedDataAndCopiesFrames) {
  TGIFImage source;
  source.Assign(Picture(4, 3, clLime));
  source.AppendFrame(Picture(2, 2, clAqua));
  source.SaveToBytes();  // encodes both frames
  source.Frames()[0]->FrameComment().Add("first");

  TGIFImage copy;
  copy.Assign(source);
  EXPECT_TRUE(copy.Equals(source));
  ASSERT_EQ(copy.FrameCount(), 2);
  EXPECT_EQ(copy.Frames()[0]->ItemPtr(), source.Frames()[0]->ItemPtr());
  EXPECT_EQ(copy.Frames()[0]->FrameComment().Text(), "first\r\n");
  EXPECT_EQ(copy.SaveToBytes(), source.SaveToBytes());

  // One frame of another image: that image's global table comes along and
  // the frame's own table is written as a local one.
  TGIFImage single;
  single.Assign(*source.Frames()[1]);
  ASSERT_EQ(single.FrameCount(), 1);
  EXPECT_FALSE(single.Equals(source));
  EXPECT_EQ(single.Data().ColorMap, source.Data().ColorMap);
  EXPECT_TRUE(single.Frames()[0]->LocalColorTable);
  EXPECT_EQ(single.Version, 1);
  const std::vector<std::uint8_t> file = single.SaveToBytes();
  EXPECT_EQ(file[13 + 768 + 9], 0x87);  // image descriptor: a local table of 256

  // A frame assigned from its own image keeps its flag.
  TGIFImage self;
  self.Assign(*single.Frames()[0]);
  self.Assign(*self.Frames()[0]);
  EXPECT_EQ(self.FrameCount(), 1);

  // A bitmap takes the current frame, the one appended last.
  TBitmap out;
  source.AssignTo(out);
  EXPECT_EQ(out.Width(), 2);
  EXPECT_EQ(out.Pixel(1, 1), clAqua);
  EXPECT_EQ(out.Pixel(0, 0), clBlack);
}

TEST(GifModel, GraphicControlFollowsTheFrame) {
  TGIFImage image;
  image.Assign(Picture(3, 3, clYellow));
  TGIFFrame& frame = *image.Frames()[0];
  frame.FrameComment();  // an empty comment: dropped when saved
  frame.TransparentColor = clYellow;
  frame.DisposalMethod = 2;
  frame.Delay = 1234;
  const std::vector<std::uint8_t> file = image.SaveToBytes();
  ASSERT_EQ(frame.Extensions().size(), 1u);
  const TExtension& control = *frame.Extensions()[0];
  EXPECT_EQ(control.ExtensionType, etGraphicControl);
  EXPECT_EQ(control.Packed(), 0x08 | 0x01);
  EXPECT_EQ(control.Delay(), 123);
  EXPECT_EQ(GifEntryColor(frame.Item().ColorTable.Colors[control.TransparentIndex()]), clYellow);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");

  // A colour the table lacks clears the flag.
  frame.TransparentColor = clNavy;
  UpdateFrameExtensions(frame);
  EXPECT_EQ(control.Packed() & 1, 0);
}

TEST(GifModel, Helpers) {
  EXPECT_EQ(BitsForColorCount(2), 1);
  EXPECT_EQ(BitsForColorCount(256), 8);
  EXPECT_THROW(BitsForColorCount(3), EInvalidGraphicOperation);
  EXPECT_THROW(BitsForColorCount(512), EInvalidGraphicOperation);
  EXPECT_EQ(FrameDibBits(1), 1);
  EXPECT_EQ(FrameDibBits(3), 4);
  EXPECT_EQ(FrameDibBits(5), 8);
  EXPECT_THROW(FrameDibBits(0), EInvalidGraphicOperation);

  TGifColorTable table;
  table.Count = 3;
  table.Colors[2] = TGifRGB{1, 2, 3};
  EXPECT_EQ(FindGifColorIndex(table, 0x030201), 2);
  EXPECT_EQ(FindGifColorIndex(table, clNone), -1);
  EXPECT_EQ(FindGifColorIndex(table, clWhite), -1);

  for (const auto& [height, rows] : std::vector<std::pair<int, std::vector<int>>>{
           {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}, {1, {0}}, {2, {0, 1}}, {3, {0, 2, 1}}, {5, {0, 4, 2, 1, 3}}}) {
    std::vector<int> seen;
    int row = 0, pass = 0;
    while (row < height) {
      seen.push_back(row);
      NextInterlacedRow(row, height, pass);
    }
    EXPECT_EQ(seen, rows) << height;
  }
}

}  // namespace
}  // namespace plotvane::test
