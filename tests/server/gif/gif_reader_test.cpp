// The GIF reader: files made by giflib decode to exactly giflib's pixels
// (interlaced, local tables, small tables, transparency, several frames);
// damaged data is kept up to the damage and marked; truncated and hostile
// headers fail with clear messages.

#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif_test_support.h"
#include "giflib_support.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/picture.h"
#include "server/com/library_startup.h"

namespace plotvane::test {
namespace {

std::vector<GifColorType> Ramp(int count, int seed) {
  std::vector<GifColorType> map;
  for (int i = 0; i < count; ++i) {
    map.push_back(Rgb(static_cast<std::uint8_t>(i * 37 + seed), static_cast<std::uint8_t>(255 - i * 11),
                      static_cast<std::uint8_t>(i * 5 + seed * 3)));
  }
  return map;
}

// Runs of colours and noise, so that both long strings and short ones occur.
std::vector<std::uint8_t> Pattern(int width, int height, int colors, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool noisy = (y / 5 + x / 9) % 3 == 0;
      pixels[static_cast<std::size_t>(y * width + x)] =
          static_cast<std::uint8_t>(noisy ? random() % colors : (x / 4 + y) % colors);
    }
  }
  return pixels;
}

TGIFImage Load(const std::vector<std::uint8_t>& bytes) {
  TGIFImage image;
  image.LoadFromBytes(bytes.data(), bytes.size());
  return image;
}

// Our frames against giflib's: size, place, and each pixel's colour.
void ExpectSameFrames(TGIFImage& image, const GiflibDecoded& reference) {
  ASSERT_TRUE(reference.Ok);
  ASSERT_EQ(image.FrameCount(), static_cast<int>(reference.Frames.size()));
  for (int i = 0; i < image.FrameCount(); ++i) {
    const TGIFFrame& frame = *image.Frames()[static_cast<std::size_t>(i)];
    const GiflibFrame& ref = reference.Frames[static_cast<std::size_t>(i)];
    EXPECT_EQ(frame.Left, ref.Left);
    EXPECT_EQ(frame.Top, ref.Top);
    EXPECT_EQ(frame.Interlaced, ref.Interlace);
    const TBitmap& bitmap = frame.FrameBitmap();
    ASSERT_EQ(bitmap.Width(), ref.Width);
    ASSERT_EQ(bitmap.Height(), ref.Height);
    for (int y = 0; y < ref.Height; ++y) {
      for (int x = 0; x < ref.Width; ++x) {
        ASSERT_EQ(bitmap.Pixel(x, y), ref.Colors[static_cast<std::size_t>(y * ref.Width + x)])
            << "frame " << i << " at " << x << "," << y;
      }
    }
    EXPECT_FALSE(frame.Corrupted) << i;
  }
}

TEST(GifReader, FilesMadeByGiflibDecodeToGiflibsPixels) {
  struct Case {
    const char* name;
    int colors;   // table entries
    bool interlace;
    bool local;
  };
  const Case cases[] = {
      {"8-bit global", 256, false, false}, {"interlaced", 256, true, false}, {"local 16", 16, false, true},
      {"2 colours", 2, false, false},      {"4 colours interlaced", 4, true, false}, {"32 colours local", 32, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [w, h] : {std::pair{37, 23}, std::pair{1, 1}, std::pair{3, 9}, std::pair{300, 200}}) {
      GiflibFileLayout layout;
      layout.Width = w;
      layout.Height = h;
      if (!c.local) layout.GlobalMap = Ramp(c.colors, 1);
      GiflibFrameLayout frame;
      frame.Width = w;
      frame.Height = h;
      frame.Interlace = c.interlace;
      if (c.local) frame.LocalMap = Ramp(c.colors, 9);
      frame.Pixels = Pattern(w, h, c.colors, static_cast<unsigned>(w * 7 + h));
      layout.Frames.push_back(frame);
      const std::vector<std::uint8_t> file = WriteWithGiflib(layout);
      const GiflibDecoded reference = DecodeWithGiflib(file);
      ASSERT_EQ(reference.Frames.at(0).Indices, frame.Pixels) << "giflib itself";
      TGIFImage image = Load(file);
      EXPECT_EQ(image.Width(), w);
      EXPECT_EQ(image.Height(), h);
      ExpectSameFrames(image, reference);
    }
  }
}

TEST(GifReader, SeveralFramesWithTransparencyDelaysAndLooping) {
  GiflibFileLayout layout;
  layout.Width = 40;
  layout.Height = 30;
  layout.Gif89 = true;
  layout.GlobalMap = Ramp(64, 2);
  layout.Background = 3;
  layout.LoopCount = 0xFFFF;
  for (int i = 0; i < 3; ++i) {
    GiflibFrameLayout frame;
    frame.Left = i * 5;
    frame.Top = i * 3;
    frame.Width = 20 + i;
    frame.Height = 10 + 2 * i;
    frame.Pixels = Pattern(frame.Width, frame.Height, 64, static_cast<unsigned>(i));
    frame.Control = GiflibControl{true, i, 7 * (i + 1), i == 1 ? -1 : 5 + i};
    if (i == 2) frame.LocalMap = Ramp(8, 4), frame.Pixels = Pattern(frame.Width, frame.Height, 8, 2);
    layout.Frames.push_back(frame);
  }
  layout.Frames[1].Comment = "frame comment";
  layout.TrailingComment = "file comment";
  const std::vector<std::uint8_t> file = WriteWithGiflib(layout);
  TGIFImage image = Load(file);
  ExpectSameFrames(image, DecodeWithGiflib(file));
  EXPECT_EQ(image.Version, 2);
  EXPECT_EQ(image.ScreenWidth, 40);
  EXPECT_EQ(image.ScreenHeight, 30);
  EXPECT_TRUE(image.Looping);
  EXPECT_EQ(image.RepeatCount, 30000);
  EXPECT_EQ(image.BackgroundColor, GifEntryColor({layout.GlobalMap[3].Red, layout.GlobalMap[3].Green, layout.GlobalMap[3].Blue}));
  const auto color = [](const GifColorType& c) { return GifEntryColor({c.Red, c.Green, c.Blue}); };
  EXPECT_EQ(image.Frames()[0]->TransparentColor, color(layout.GlobalMap[5]));
  EXPECT_EQ(image.Frames()[1]->TransparentColor, clNone);
  EXPECT_EQ(image.Frames()[2]->TransparentColor, color(layout.Frames[2].LocalMap[7]));
  EXPECT_EQ(image.Frames()[1]->Delay, 140);
  EXPECT_EQ(image.Frames()[2]->DisposalMethod, 2);
  EXPECT_TRUE(image.GetTransparent());
  // The comment ahead of frame 1 stays with it; the one after the last
  // image becomes the picture's.
  EXPECT_EQ(image.Frames()[1]->FrameComment().Text(), "frame comment\r\n");
  EXPECT_EQ(image.Data().Comment.Text(), "file comment\r\n");
}

// A file by hand: screen w x h, a 4-entry global table, one image with the
// given encoded data (code size byte, sub-blocks, terminator), and extra
// bytes before the image.
std::vector<std::uint8_t> HandMade(int w, int h, const std::vector<std::uint8_t>& data,
                                   const std::vector<std::uint8_t>& before = {}, int imageW = -1, int imageH = -1) {
  std::vector<std::uint8_t> f = {'G', 'I', 'F', '8', '9', 'a', static_cast<std::uint8_t>(w), 0, static_cast<std::uint8_t>(h), 0,
                                 0x81, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  f.insert(f.end(), before.begin(), before.end());
  const std::uint8_t iw = static_cast<std::uint8_t>(imageW < 0 ? w : imageW);
  const std::uint8_t ih = static_cast<std::uint8_t>(imageH < 0 ? h : imageH);
  const std::uint8_t descriptor[10] = {',', 0, 0, 0, 0, iw, 0, ih, 0, 0};
  f.insert(f.end(), descriptor, descriptor + 10);
  f.insert(f.end(), data.begin(), data.end());
  f.push_back(';');
  return f;
}

// Packs codes of minimum code size 2 into one sub-block, each at the width
// a reader has for it at that point.
std::vector<std::uint8_t> Codes3(const std::vector<int>& codes) {
  std::vector<std::uint8_t> bytes;
  int bit = 0;
  int width = 3, next = 6, previous = -1;
  for (const int code : codes) {
    for (int i = 0; i < width; ++i, ++bit) {
      if (bit % 8 == 0) bytes.push_back(0);
      bytes.back() |= static_cast<std::uint8_t>(((code >> i) & 1) << (bit % 8));
    }
    if (code == 4) {
      width = 3, next = 6, previous = -1;
    } else if (code != 5) {
      if (previous >= 0 && ++next == (1 << width)) ++width;
      previous = code;
    }
  }
  std::vector<std::uint8_t> data = {2, static_cast<std::uint8_t>(bytes.size())};
  data.insert(data.end(), bytes.begin(), bytes.end());
  data.push_back(0);
  return data;
}

std::vector<std::uint8_t> Indices(const TGIFFrame& frame) {
  TMemoryStream dib;
  DecodeFrameToDib(const_cast<TGIFFrame&>(frame), dib);
  const int w = frame.Item().Width, h = frame.Item().Height;
  const std::size_t rowBytes = ScanLineBytes(w, 4, 32);
  std::vector<std::uint8_t> out;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = dib.Memory() + 54 + 64 + static_cast<std::size_t>(h - 1 - y) * rowBytes;
    for (int x = 0; x < w; ++x) out.push_back(x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
  }
  return out;
}

TEST(GifReader, DamagedDataIsKeptUpToTheDamageAndMarked) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> expected;  // 3 x 2 indices
    bool corrupted;
  };
  const Case cases[] = {
      // Valid: clear, 1, 2, 6 (= 1 2), 3, end.
      {"valid", Codes3({4, 1, 2, 6, 3, 1, 5}), {1, 2, 1, 2, 3, 1}, false},
      // The first code is no clear code: the table starts as after one.
      {"no leading clear", Codes3({1, 2, 6, 3, 1, 5}), {1, 2, 1, 2, 3, 1}, false},
      // Code 7 when the next free code is 6: beyond the table.
      {"code beyond the table", Codes3({4, 1, 7, 2, 3, 1, 5}), {1, 0, 0, 0, 0, 0}, true},
      // A code that refers to itself before any string exists.
      {"free code first", Codes3({4, 6, 1, 5}), {0, 0, 0, 0, 0, 0}, true},
      // The end code before the last pixel.
      {"early end", Codes3({4, 1, 2, 5}), {1, 2, 0, 0, 0, 0}, true},
      // The data stop in the middle of the frame (no terminator).
      // Codes 4, 1, 2, 0, 0, then the data stop (no terminator).
      {"truncated", {2, 2, 0x8C, 0x00}, {1, 2, 0, 0, 0, 0}, true},
      // Code size byte 12: taken as 9; only the pixel after a clear.
      {"code size 12", {12, 4, 0x00, 0x06, 0x00, 0x00, 0}, {1, 0, 0, 0, 0, 0}, true},
      {"no data", {}, {0, 0, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> file = HandMade(3, 2, c.data);
    if (c.data.empty()) file.pop_back();  // the file ends after the descriptor
    TGIFImage image = Load(file);
    ASSERT_EQ(image.FrameCount(), 1);
    EXPECT_EQ(Indices(*image.Frames()[0]), c.expected);
    EXPECT_EQ(image.Frames()[0]->Corrupted, c.corrupted);
    EXPECT_EQ(image.Corrupted, c.corrupted);
  }
}

TEST(GifReader, ATruncatedGiflibFileKeepsTheRowsGiflibCouldRead) {
  GiflibFileLayout layout;
  layout.Width = 64;
  layout.Height = 48;
  layout.GlobalMap = Ramp(256, 5);
  GiflibFrameLayout frame;
  frame.Width = 64;
  frame.Height = 48;
  frame.Pixels = Pattern(64, 48, 256, 4);
  layout.Frames.push_back(frame);
  std::vector<std::uint8_t> file = WriteWithGiflib(layout);
  file.resize(file.size() * 2 / 3);
  const auto rows = GiflibRowsUntilFailure(file);
  ASSERT_GT(rows.size(), 5u);
  ASSERT_LT(rows.size(), 48u);
  TGIFImage image = Load(file);
  ASSERT_EQ(image.FrameCount(), 1);
  EXPECT_TRUE(image.Frames()[0]->Corrupted);
  TMemoryStream dib;
  DecodeFrameToDib(*image.Frames()[0], dib);
  const std::size_t rowBytes = ScanLineBytes(64, 8, 32);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const std::uint8_t* row = dib.Memory() + 1078 + (47 - y) * rowBytes;
    ASSERT_EQ(std::vector<std::uint8_t>(row, row + 64), rows[y]) << y;
  }
  // The last row is never reached: index 0.
  const std::uint8_t* last = dib.Memory() + 1078;
  EXPECT_EQ(std::vector<std::uint8_t>(last, last + 64), std::vector<std::uint8_t>(64, 0));
}

TEST(GifReader, TruncatedAndHostileHeaders) {
  const std::vector<std::uint8_t> good = HandMade(3, 2, Codes3({4, 1, 2, 6, 3, 1, 5}));
  auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> f(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at));
    f.insert(f.end(), bytes.begin(), bytes.end());
    return f;
  };
  const std::vector<std::uint8_t> screen = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0};
  auto afterScreen = [&](std::uint8_t packed, std::vector<std::uint8_t> rest) {
    std::vector<std::uint8_t> f = screen;
    f.push_back(packed);
    f.push_back(0);
    f.push_back(0);
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
  };
  const std::vector<std::uint8_t> hugeFrame = {',', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 1, 0x44, 0, ';'};
  const std::vector<std::uint8_t> image = {',', 0, 0, 0, 0, 3, 0, 2, 0, 0, 2, 1, 0x44, 0, ';'};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* message;
  };
  const Case cases[] = {
      {"too short for a signature", {'G', 'I'}, "Stream read error"},
      {"too short and no GIF", {'P', 'N'}, "Unknown GIF version"},
      {"signature only", {'G', 'I', 'F'}, "Stream read error"},
      {"version cut", {'G', 'I', 'F', '8', '9'}, "Stream read error"},
      {"version 90a", {'G', 'I', 'F', '9', '0', 'a', 3, 0, 2, 0, 0, 0, 0}, "Unknown GIF version"},
      {"not a GIF", {'P', 'N', 'G', '8', '9', 'a', 3, 0, 2, 0, 0, 0, 0}, "Unknown GIF version"},
      {"screen cut", with(9, {}), "Stream read error"},
      {"global table cut", with(20, {}), "Stream read error"},
      {"descriptor cut", with(30, {}), "Stream read error"},
      {"local table cut", afterScreen(0, {',', 0, 0, 0, 0, 3, 0, 2, 0, 0x87, 1, 2, 3}), "Stream read error"},
      {"unknown extension", afterScreen(0, {'!', 0x77, 0, ';'}), "Unrecognized extension block: 77"},
      {"stray byte where a block starts", afterScreen(0, {'X', ';'}), "Stream read error"},
      {"no colour table at all", afterScreen(0, image), "Wrong number of colors; must be a power of 2"},
      {"frame beyond the size limits", afterScreen(0x80, [&] {
         std::vector<std::uint8_t> f = {0, 0, 0, 255, 255, 255};
         f.insert(f.end(), hugeFrame.begin(), hugeFrame.end());
         return f;
       }()),
       "GIF image is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGIFImage gif;
    try {
      gif.LoadFromBytes(c.file.data(), c.file.size());
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphicOperation& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(gif.FrameCount(), 0);
  }
}

TEST(GifReader, LenientWhereTheFormatAllows) {
  // "89A" is version 2; an empty file is an empty picture.
  std::vector<std::uint8_t> file = HandMade(3, 2, Codes3({4, 1, 2, 6, 3, 1, 5}));
  file[5] = 'A';
  EXPECT_EQ(Load(file).Version, 2);
  TGIFImage empty;
  empty.LoadFromBytes(nullptr, 0);
  EXPECT_TRUE(empty.Empty());

  // A descriptor of width 0 takes the screen's.
  TGIFImage zero = Load(HandMade(3, 2, Codes3({4, 1, 2, 6, 3, 1, 5}), {}, 0, 2));
  EXPECT_EQ(zero.Frames()[0]->Item().Width, 3);
  EXPECT_EQ(Indices(*zero.Frames()[0]), (std::vector<std::uint8_t>{1, 2, 1, 2, 3, 1}));

  // Graphic control blocks: the larger delay wins and is held within 16
  // bits; a block of the wrong size is skipped whole, with its sub-blocks.
  const std::vector<std::uint8_t> controls = {
      '!', 0xF9, 4, 0x05, 7, 0, 2, 0,          // transparent index 2, delay 70 ms
      '!', 0xF9, 4, 0x00, 0xFF, 0xFF, 0, 0,    // delay 655350 ms, no transparency
      '!', 0xF9, 5, 0x01, 1, 0, 1, 0, 0,       // wrong size: skipped
      '!', 0xF9, 4, 0x01, 3, 0, 9, 2, 1, 2, 0, // index 9 is beyond the table; extra sub-block
  };
  TGIFImage timed = Load(HandMade(3, 2, Codes3({4, 1, 2, 6, 3, 1, 5}), controls));
  ASSERT_EQ(timed.FrameCount(), 1);
  EXPECT_EQ(timed.Frames()[0]->Delay, 65535);
  EXPECT_EQ(timed.Frames()[0]->TransparentColor, clNone);
  EXPECT_EQ(timed.Frames()[0]->Extensions().size(), 3u);
  EXPECT_EQ(Indices(*timed.Frames()[0]), (std::vector<std::uint8_t>{1, 2, 1, 2, 3, 1}));

  // Sub-blocks that claim more than the file holds end the reading calmly.
  TGIFImage cut = Load(HandMade(3, 2, {2, 200, 0x8C, 0x2A}));
  ASSERT_EQ(cut.FrameCount(), 1);
  EXPECT_TRUE(cut.Frames()[0]->Corrupted);
  std::vector<std::uint8_t> longComment = HandMade(3, 2, {});
  longComment.resize(25);  // header, screen and table
  longComment.insert(longComment.end(), {'!', 0xFE, 250, 'a', 'b'});
  TGIFImage commented = Load(longComment);
  EXPECT_EQ(commented.FrameCount(), 0);
  EXPECT_EQ(commented.Data().Comment.Text(), "ab\r\n");
}

TEST(GifReader, ReadsThroughStreamsAndThePictureLoader) {
  GiflibFileLayout layout;
  layout.Width = 9;
  layout.Height = 4;
  layout.GlobalMap = Ramp(16, 3);
  GiflibFrameLayout frame;
  frame.Width = 9;
  frame.Height = 4;
  frame.Pixels = Pattern(9, 4, 16, 1);
  layout.Frames.push_back(frame);
  const std::vector<std::uint8_t> file = WriteWithGiflib(layout);

  TMemoryStream stream;
  stream.WriteBuffer("xx", 2);
  stream.WriteBuffer(file.data(), file.size());
  stream.SetPosition(2);
  TGIFImage fromStream;
  fromStream.LoadFromStream(stream);
  ExpectSameFrames(fromStream, DecodeWithGiflib(file));

  // ReadData: a 32-bit size first; a size beyond the stream is a read error.
  TMemoryStream sized;
  TGIFImage written;
  TBitmap bitmap(3, 3);
  bitmap.SetPixel(1, 1, clRed);
  written.Assign(bitmap);
  written.WriteData(sized);
  sized.SetPosition(0);
  TGIFImage read;
  read.ReadData(sized);
  EXPECT_EQ(read.ImageBitmap().Pixel(1, 1), clRed);
  EXPECT_EQ(read.ImageBitmap().Pixel(0, 0), clWhite);
  std::int32_t lie = 1 << 30;
  TMemoryStream lying;
  lying.WriteBuffer(&lie, 4);
  lying.WriteBuffer(file.data(), file.size());
  lying.SetPosition(0);
  EXPECT_THROW(read.ReadData(lying), EInvalidGraphicOperation);

  // The library's start-up registers "gif" with the picture loader.
  LibraryStartup();
  const std::string path = ::testing::TempDir() + "/reader_test_picture_" + std::to_string(::getpid()) + ".gif";
  WriteFileAtomically(path, file.data(), file.size());
  TPicture picture;
  picture.LoadFromFile(path);
  EXPECT_NE(dynamic_cast<TGIFImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 9);
  EXPECT_EQ(picture.Height(), 4);
  std::unique_ptr<TGraphic> graphic = TPicture::CreateForExtension("GIF");
  ASSERT_NE(dynamic_cast<TGIFImage*>(graphic.get()), nullptr);
  graphic->LoadFromBytes(file.data(), file.size());
  EXPECT_EQ(graphic->Width(), 9);
  std::unique_ptr<TGraphic> copy = graphic->Clone();
  EXPECT_TRUE(static_cast<TGIFImage&>(*copy).Equals(*graphic));
  std::remove(path.c_str());
  LibraryShutdown();
  EXPECT_EQ(TPicture::CreateForExtension("gif"), nullptr);
}

TEST(GifReader, DrawingLeavesOutTheTransparentColour) {
  // 2 x 2: index 1 (transparent) on the left column, index 2 on the right.
  GiflibFileLayout layout;
  layout.Width = 2;
  layout.Height = 2;
  layout.Gif89 = true;
  layout.GlobalMap = {Rgb(0, 0, 0), Rgb(255, 0, 255), Rgb(0, 128, 0), Rgb(1, 1, 1)};
  GiflibFrameLayout frame;
  frame.Width = 2;
  frame.Height = 2;
  frame.Pixels = {1, 2, 1, 2};
  frame.Control = GiflibControl{true, 0, 0, 1};
  layout.Frames.push_back(frame);
  const std::vector<std::uint8_t> file = WriteWithGiflib(layout);
  TGIFImage image = Load(file);

  TBitmap target(8, 6);
  target.Fill(clYellow);
  image.Draw(target.Canvas(), TRect{2, 1, 6, 5});
  EXPECT_EQ(target.Pixel(2, 1), clYellow);  // transparent: left as it was
  EXPECT_EQ(target.Pixel(3, 4), clYellow);
  EXPECT_EQ(target.Pixel(4, 1), TColor{0x008000});
  EXPECT_EQ(target.Pixel(5, 4), TColor{0x008000});
  EXPECT_EQ(target.Pixel(1, 1), clYellow);  // outside the rectangle
  EXPECT_EQ(target.Pixel(6, 1), clYellow);

  // Without the Transparent flag the colour is drawn.
  image.SetTransparent(false);
  TBitmap opaque(2, 2);
  opaque.Fill(clYellow);
  image.Draw(opaque.Canvas(), TRect{0, 0, 2, 2});
  EXPECT_EQ(opaque.Pixel(0, 0), clFuchsia);
}

TEST(GifReader, WhatWeWriteWeReadBack) {
  TBitmap bitmap(23, 11);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 23; ++x) bitmap.SetPixel(x, y, static_cast<TColor>((x * 11) % 256 | ((y * 23) % 256) << 8));
  }
  TGIFImage written;
  written.SetTransparent(false);
  written.Assign(bitmap);
  const std::vector<std::uint8_t> file = written.SaveToBytes();
  TGIFImage read = Load(file);
  const TBitmap& back = read.ImageBitmap();
  ASSERT_EQ(back.Width(), 23);
  ASSERT_EQ(back.Height(), 11);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 23; ++x) ASSERT_EQ(back.Pixel(x, y), bitmap.Pixel(x, y)) << x << "," << y;
  }
  // Written again from what was read: the same bytes.
  EXPECT_EQ(read.SaveToBytes(), file);
}

}  // namespace
}  // namespace plotvane::test
