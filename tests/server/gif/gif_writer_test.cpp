// The GIF writer: the file layout byte by byte, the code stream, and every
// picture decoded by giflib to the pixels it was made from.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif_test_support.h"
#include "giflib_support.h"

namespace plotvane::test {
namespace {

// Goes through a stream, where other tests call SaveToBytes. The bitmap is reduced to a palette on
// the way, so a test that compares pixels afterwards must use at most 256 colours.
std::vector<std::uint8_t> SaveBitmapAsGif(const TBitmap& bitmap) {
  // The component's road: an empty image, not transparent, the bitmap, saved.
  TGIFImage image;
  image.ClearImage();
  image.SetTransparent(false);
  image.Assign(bitmap);
  TMemoryStream stream;
  image.SaveToStream(stream);
  return stream.Bytes();
}

// Offset of the image data (code size byte) in a file with a 256-entry
// global table, no extensions and no local table.
constexpr std::size_t kDataOffset = 13 + 768 + 10;

// Compares colours and not indices, so the order of the palette does not matter here. The sizes
// are asserted first because the offset y * width + x is only right when both widths agree. A
// failed ASSERT leaves this helper but not the calling test, which runs on.
void ExpectGiflibPixels(const std::vector<std::uint8_t>& file, const TBitmap& bitmap) {
  const GiflibDecoded decoded = DecodeWithGiflib(file);
  ASSERT_TRUE(decoded.Ok);
  ASSERT_EQ(decoded.Frames.size(), 1u);
  const GiflibFrame& frame = decoded.Frames[0];
  ASSERT_EQ(frame.Width, bitmap.Width());
  ASSERT_EQ(frame.Height, bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      ASSERT_EQ(frame.Colors[static_cast<std::size_t>(y * bitmap.Width() + x)], bitmap.Pixel(x, y)) << x << "," << y;
    }
  }
}

TEST(GifWriter, TwoColourChartIsAn87aFileWithA256EntryGlobalTable) {
  // 5 x 3, asymmetric: white with a red pixel top left and a red bottom row.
  TBitmap bitmap(5, 3);
  bitmap.Fill(clWhite);
  bitmap.SetPixel(0, 0, clRed);
  for (int x = 0; x < 5; ++x) bitmap.SetPixel(x, 2, clRed);
  const std::vector<std::uint8_t> file = SaveBitmapAsGif(bitmap);

  // Sizes are stored low byte first, so 5, 0 is 5. 0xF7 is 0x80 (a global table follows) plus 0x70
  // (8 bits of colour resolution) plus 7 (a table of 2^(7+1) = 256 entries).
  const std::uint8_t head[13] = {'G', 'I', 'F', '8', '7', 'a', 5, 0, 3, 0, 0xF7, 0, 0};
  // The checks below read at fixed offsets, so a shorter file has to stop the test here.
  ASSERT_GT(file.size(), kDataOffset + 3);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 13), std::vector<std::uint8_t>(head, head + 13));
  // Palette: white (9 pixels) before red (6), then 254 greys.
  const std::uint8_t firstEntries[6] = {255, 255, 255, 255, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 13, file.begin() + 19),
            std::vector<std::uint8_t>(firstEntries, firstEntries + 6));
  for (std::size_t i = 19; i < 13 + 768; ++i) ASSERT_EQ(file[i], 128) << i;
  // Left and top are 0, the size is 5 x 3, and the last byte 0 means no local table and no
  // interlacing.
  const std::uint8_t descriptor[10] = {',', 0, 0, 0, 0, 5, 0, 3, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 13 + 768, file.begin() + kDataOffset),
            std::vector<std::uint8_t>(descriptor, descriptor + 10));
  EXPECT_EQ(file[kDataOffset], 8);  // minimum code size
  EXPECT_EQ(file.back(), ';');

  // The length leaves out the closing ';'. TraceCodes sets Terminated only if the 0 sub-block is
  // the very last byte it is given, so passing the ';' too would make the check fail.
  const CodeTrace trace = TraceCodes(file.data() + kDataOffset, file.size() - kDataOffset - 1);
  EXPECT_TRUE(trace.Terminated);
  ASSERT_FALSE(trace.Codes.empty());
  // With a minimum code size of 8 the clear code is 1 << 8 = 256, the end code is 257, and reading
  // starts at 8 + 1 = 9 bits.
  EXPECT_EQ(trace.Codes.front().Value, 256);
  EXPECT_EQ(trace.Codes.front().Width, 9);
  EXPECT_EQ(trace.Codes.back().Value, 257);
  EXPECT_EQ(trace.Pixels, 15);
  ExpectGiflibPixels(file, bitmap);
}

TEST(GifWriter, SubBlocksAreFullUntilTheLastAndCodesGrowTo12BitsAndReset) {
  // Noise of 256 colours: thousands of codes, several table resets.
  TBitmap bitmap(200, 150);
  std::mt19937 random(7);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      const auto v = static_cast<std::uint8_t>(random() % 16);
      // Red has 16 levels from the noise and green 16 from the column, so there are at most 16 *
      // 16 = 256 colours and the palette can hold each one exactly. For v = 3 and x = 18 the pixel
      // is red 48, green 32.
      bitmap.SetPixel(x, y, TColor{v} * 16 | (TColor{static_cast<std::uint8_t>(x % 16)} * 16 << 8));
    }
  }
  const std::vector<std::uint8_t> file = SaveBitmapAsGif(bitmap);
  // Sub-block lengths: 255 each but the last, then 0 and ';'.
  std::size_t pos = kDataOffset + 1;
  std::vector<int> lengths;
  // Hops from one length byte to the next. It ends on the 0 block, so pos + 2 is the file size
  // when just that 0 and the ';' are left.
  while (file[pos] != 0) {
    lengths.push_back(file[pos]);
    pos += file[pos] + 1u;
  }
  EXPECT_EQ(pos + 2, file.size());
  ASSERT_GT(lengths.size(), 2u);
  for (std::size_t i = 0; i + 1 < lengths.size(); ++i) ASSERT_EQ(lengths[i], 255);

  const CodeTrace trace = TraceCodes(file.data() + kDataOffset, file.size() - kDataOffset - 1);
  EXPECT_EQ(trace.Pixels, 200 * 150);
  // The code size: 10 bits right after code 512 is assigned, and so on;
  // the clear after a full table is read at 12 bits.
  int widest = 0;
  int clearsAt12 = 0;
  for (std::size_t i = 0; i < trace.Codes.size(); ++i) {
    widest = std::max(widest, trace.Codes[i].Width);
    // The opening clear is read at 9 bits and so is not counted; a clear at 12 bits can only come
    // after the table has grown.
    if (trace.Codes[i].Value == 256 && trace.Codes[i].Width == 12) ++clearsAt12;
  }
  EXPECT_EQ(widest, 12);
  EXPECT_GT(clearsAt12, 0);
  ExpectGiflibPixels(file, bitmap);
  // Our reader through the same resets.
  TGIFImage read;
  read.LoadFromBytes(file.data(), file.size());
  const TBitmap& back = read.ImageBitmap();
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) ASSERT_EQ(back.Pixel(x, y), bitmap.Pixel(x, y)) << x << "," << y;
  }
}

// Works on the frame's encoded data alone, without a file around it. The data therefore start with
// the code size byte and end with the 0 sub-block, and the full size goes to TraceCodes with no
// ';' to take off.
TEST(GifWriter, CodeSizeStepsFollowTheAssignedCodes) {
  // One row of 8-bit noise; the reader's widths follow its own table, so a
  // writer that grows early or late would leave the reader out of step.
  std::vector<std::uint8_t> indices(3000);
  std::mt19937 random(3);
  for (auto& v : indices) v = static_cast<std::uint8_t>(random());
  std::vector<TRGBQuad> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = TRGBQuad{static_cast<std::uint8_t>(i), 0, 0, 0};
  TGIFImage image;
  TGIFFrame frame(&image);
  EncodeFrameDib(frame, MakePaletteDib(3000, 1, 8, indices, palette));
  const TMemoryStream& data = *frame.Item().ImageData;
  const CodeTrace trace = TraceCodes(data.Memory(), static_cast<std::size_t>(data.Size()));
  EXPECT_EQ(trace.Pixels, 3000);
  // Codes below 512 until the width grows; a 10-bit code is read only after
  // the reader's table reached 512.
  int next = 258;
  // Checks that no code is far ahead of the table. The count goes up for the first code after a
  // clear too, though that code adds no entry for the reader, so from the second code on the limit
  // is one above the reader's next free code.
  for (const auto& code : trace.Codes) {
    if (code.Value == 256) {
      next = 258;
      continue;
    }
    ASSERT_LT(code.Value, 1 << code.Width);
    ASSERT_LE(code.Value, next);
    ++next;
  }
}

TEST(GifWriter, ATableResetOnTheLastPixelDoesNotWriteThatPixelTwice) {
  // Find where the first reset falls in a long row of noise, then end the
  // picture right on that pixel.
  std::vector<std::uint8_t> indices(20000);
  std::mt19937 random(11);
  for (auto& v : indices) v = static_cast<std::uint8_t>(random());
  std::vector<TRGBQuad> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = TRGBQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7, 0};
  // Encodes the first width indices of the same noise as a one-row picture, so a shorter picture
  // gives the same codes up to where it ends. The frame is built by hand to keep the indices as
  // they are, which means FrameIndex and Version have to be set here too. The 8-bit palette gives
  // 256 global entries, as kDataOffset needs.
  auto encode = [&](int width) {
    TGIFImage image;
    auto& frames = image.Frames();
    frames.push_back(std::make_unique<TGIFFrame>(&image));
    std::vector<std::uint8_t> row(indices.begin(), indices.begin() + width);
    EncodeFrameDib(*frames[0], MakePaletteDib(width, 1, 8, row, palette));
    image.FrameIndex = 0;
    image.Version = 1;
    return image.SaveToBytes();
  };
  const std::vector<std::uint8_t> whole = encode(20000);
  const CodeTrace trace = TraceCodes(whole.data() + kDataOffset, whole.size() - kDataOffset - 1);
  long long pixelsBeforeReset = 0;
  {
    // Pixels up to the second clear code (the first is the opening one).
    int clears = 0;
    std::vector<int> length(4096, 1);
    int next = 258, previous = -1;
    for (const auto& code : trace.Codes) {
      if (code.Value == 256) {
        if (++clears == 2) break;
        next = 258;
        previous = -1;
        continue;
      }
      // A code equal to next is not in the table yet: it stands for the previous string plus one
      // pixel. Example after a clear: codes 10, 20, 258 add 1, 1 and 2 pixels, since reading 20
      // made 258 the string 10, 20.
      const int len = code.Value < 256 ? 1 : (code.Value == next ? length[previous] + 1 : length[code.Value]);
      pixelsBeforeReset += len;
      if (previous >= 0) length[next++] = length[previous] + 1;
      previous = code.Value;
    }
    // Without a second clear the sum would cover the whole row and the cut below would not end on
    // a reset.
    ASSERT_EQ(clears, 2);
  }
  const int width = static_cast<int>(pixelsBeforeReset);
  const std::vector<std::uint8_t> file = encode(width);
  const CodeTrace cut = TraceCodes(file.data() + kDataOffset, file.size() - kDataOffset - 1);
  ASSERT_GE(cut.Codes.size(), 2u);
  // The picture ends exactly where the table is reset, so the clear is followed directly by the
  // end code. A pixel written again after the clear would put a code between them and make Pixels
  // width + 1.
  EXPECT_EQ(cut.Codes[cut.Codes.size() - 2].Value, 256);
  EXPECT_EQ(cut.Codes.back().Value, 257);
  EXPECT_EQ(cut.Pixels, width);
  const GiflibDecoded decoded = DecodeWithGiflib(file);
  ASSERT_TRUE(decoded.Ok);
  EXPECT_EQ(decoded.Frames[0].Indices, std::vector<std::uint8_t>(indices.begin(), indices.begin() + width));
}

TEST(GifWriter, PalettePicturesAreEncodedWithoutReduction) {
  struct Case {
    int bits;
    int minimumCodeSize;
    std::uint8_t screenPacked;
  };
  // One-bit pictures still use a minimum code size of 2, the smallest GIF allows. The low three
  // bits of the packed byte give the table size: 0 for 2 entries, 3 for 16, 7 for 256.
  for (const Case c : {Case{1, 2, 0x80}, Case{4, 4, 0x80 + 0x30 + 3}, Case{8, 8, 0xF7}}) {
    // 13 pixels do not fill whole bytes at 1 or 4 bits, so each row ends inside a byte and is
    // followed by padding the encoder must skip.
    const int width = 13, height = 6;
    std::vector<std::uint8_t> indices;
    for (int i = 0; i < width * height; ++i) indices.push_back(static_cast<std::uint8_t>((i * 7 + i / width) % (1 << c.bits)));
    std::vector<TRGBQuad> palette;
    for (int i = 0; i < (1 << c.bits); ++i) {
      palette.push_back(TRGBQuad{static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 0});
    }
    TGIFImage image;
    image.Frames().push_back(std::make_unique<TGIFFrame>(&image));
    EncodeFrameDib(*image.Frames()[0], MakePaletteDib(width, height, c.bits, indices, palette));
    image.FrameIndex = 0;
    image.Version = 1;
    const std::vector<std::uint8_t> file = image.SaveToBytes();
    EXPECT_EQ(file[10], c.screenPacked) << c.bits;
    // The table's length depends on the depth, so kDataOffset fits only the 8-bit case: the data
    // start at 29, 71 and 791 for 1, 4 and 8 bits.
    const std::size_t dataAt = 13 + 3 * (std::size_t{1} << c.bits) + 10;
    EXPECT_EQ(file[dataAt], c.minimumCodeSize) << c.bits;
    const CodeTrace trace = TraceCodes(file.data() + dataAt, file.size() - dataAt - 1);
    ASSERT_FALSE(trace.Codes.empty());
    EXPECT_EQ(trace.Codes.front().Value, 1 << c.minimumCodeSize);
    EXPECT_EQ(trace.Codes.front().Width, c.minimumCodeSize + 1);
    const GiflibDecoded decoded = DecodeWithGiflib(file);
    ASSERT_TRUE(decoded.Ok) << c.bits;
    // Compares indices, not colours: the palette must keep its order, not just its look.
    EXPECT_EQ(decoded.Frames[0].Indices, indices) << c.bits;
  }
}

TEST(GifWriter, TwoSavesGiveIdenticalBytes) {
  TBitmap bitmap(31, 17);
  for (int y = 0; y < 17; ++y) {
    // (x ^ y) % 4 follows from x % 8 and y % 8, so there are just 64 colours and the picture
    // survives the palette without loss.
    for (int x = 0; x < 31; ++x) bitmap.SetPixel(x, y, static_cast<TColor>(x % 8 * 32 | (y % 8 * 32) << 8 | ((x ^ y) % 4 * 64) << 16));
  }
  TGIFImage image;
  image.SetTransparent(false);
  image.Assign(bitmap);
  const std::vector<std::uint8_t> first = image.SaveToBytes();
  const std::vector<std::uint8_t> second = image.SaveToBytes();
  EXPECT_EQ(first, second);
  ExpectGiflibPixels(first, bitmap);
  // A bitmap handed over gives the same file as one copied.
  TGIFImage handedOver;
  // This image keeps the default Transparent flag, unlike the one above, and the bytes must still
  // match.
  handedOver.AssignBitmap(std::make_unique<TBitmap>(bitmap));
  EXPECT_EQ(handedOver.SaveToBytes(), first);
}

TEST(GifWriter, CommentsAndFrameTimingMakeAn89aFile) {
  TBitmap bitmap(4, 4);
  bitmap.Fill(clBlue);
  {
    TGIFImage image;
    image.Assign(bitmap);
    image.Data().Comment.Add("made by us");
    const std::vector<std::uint8_t> file = image.SaveToBytes();
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    // The length 15 is given because the text holds a 0 byte, where a plain C string would end. It
    // is 3 bytes of introducer, label and length (10), the 10 characters, the 0 block and the ';'.
    // The comment thus comes after the image data.
    const std::string tail("\x21\xFE\x0A" "made by us" "\x00\x3B", 15);
    ASSERT_GT(file.size(), tail.size());
    EXPECT_EQ(std::string(file.end() - static_cast<std::ptrdiff_t>(tail.size()), file.end()), tail);
  }
  // Delay is in milliseconds, the file's field in hundredths of a second, rounded down: 250 gives
  // 25 and 5 gives 0. Even with a field of 0 the control block is written.
  for (const auto& [delay, field] : {std::pair{250, 25}, std::pair{5, 0}}) {
    TGIFImage image;
    image.Assign(bitmap);
    image.Frames()[0]->Delay = static_cast<std::uint16_t>(delay);
    const std::vector<std::uint8_t> file = image.SaveToBytes();
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    const std::size_t at = 13 + 768;
    // Introducer, label, block size 4, flags, the delay low byte first, transparent index,
    // terminator. Both delays fit the low byte, so the high one is 0.
    const std::uint8_t control[8] = {0x21, 0xF9, 4, 0, static_cast<std::uint8_t>(field), 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + at, file.begin() + at + 8),
              std::vector<std::uint8_t>(control, control + 8))
        << delay;
    EXPECT_EQ(file[at + 8], ',');
    const GiflibDecoded decoded = DecodeWithGiflib(file);
    ASSERT_TRUE(decoded.Ok);
    EXPECT_EQ(decoded.Frames[0].Control.Delay, field);
  }
}

TEST(GifWriter, RefusesWhatItCannotWrite) {
  // Turns the outcome into text, so a body that does not throw shows up as "no error" in the
  // comparison. Exceptions of other types are not caught here.
  auto message = [](auto&& body) {
    try {
      body();
    } catch (const EInvalidGraphicOperation& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] {
              TGIFImage image;
              image.SaveToBytes();
            }),
            "No GIF Data to write");
  // A frame without a picture counts as no data, just like having no frame.
  EXPECT_EQ(message([] {
              TGIFImage image;
              image.Frames().push_back(std::make_unique<TGIFFrame>(&image));
              image.SaveToBytes();
            }),
            "No GIF Data to write");
  EXPECT_EQ(message([] {
              TGIFImage image;
              TGIFFrame frame(&image);
              const std::vector<std::uint8_t> bytes = TBitmap(2, 2).SaveToBytes();  // 24 bits per pixel
              TMemoryStream bmp;
              bmp.WriteBuffer(bytes.data(), bytes.size());
              EncodeFrameDib(frame, bmp);
            }),
            "GIF image encoding error");
  // 65536 is one more than the 16-bit size fields can hold; here the encoder itself refuses,
  // before any save.
  EXPECT_EQ(message([] {
              TGIFImage image;
              TGIFFrame frame(&image);
              EncodeFrameDib(frame, MakePaletteDib(65536, 1, 1, std::vector<std::uint8_t>(65536, 1), {{0, 0, 0, 0}, {255, 255, 255, 0}}));
            }),
            "GIF image is too large to write: width and height are at most 65535");
  // Each value fits 16 bits alone, but the frame's right edge, 65500 + 100 = 65600, does not.
  EXPECT_EQ(message([] {
              TGIFImage image;
              TBitmap bitmap(100, 1);
              image.Assign(bitmap);
              image.Frames()[0]->Left = 65500;
              image.SaveToBytes();
            }),
            "GIF image is too large to write: width and height are at most 65535");
  EXPECT_EQ(message([] {
              TGIFImage image;
              image.SetWidth(3);
            }),
            "Cannot change the Size of a GIF image");
  // The count is changed between two saves, so the second one meets a frame that is already
  // encoded and must still check the table.
  EXPECT_EQ(message([] {
              TGIFImage image;
              TBitmap bitmap(2, 2);
              image.Assign(bitmap);
              image.SaveToBytes();
              image.Data().ColorMap.Count = 3;  // not a power of 2
              image.SaveToBytes();
            }),
            "Wrong number of colors; must be a power of 2");
}

TEST(GifWriter, TheLargestChartWidthIsWritten) {
  TBitmap bitmap(TBitmap::MaxDimension, 2);
  bitmap.Fill(clYellow);
  // The single black pixel sits in the last column of the last row, so the pixel comparison would
  // show a picture cut short or shifted at its far end.
  bitmap.SetPixel(TBitmap::MaxDimension - 1, 1, clBlack);
  const std::vector<std::uint8_t> file = SaveBitmapAsGif(bitmap);
  EXPECT_EQ(file[6] | file[7] << 8, TBitmap::MaxDimension);
  ExpectGiflibPixels(file, bitmap);
}

}  // namespace
}  // namespace plotvane::test
