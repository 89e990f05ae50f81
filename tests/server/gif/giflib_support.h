#pragma once
// Making and decoding GIF files in memory with giflib, for comparison with
// our writer and reader.

#include <cstdint>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "platform/base/types.h"

namespace plotvane::test {

struct GiflibControl {
  bool Present = false;
  int Disposal = 0;
  int Delay = 0;           // hundredths of a second
  int Transparent = -1;    // index, or -1 for none
};

struct GiflibFrameLayout {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Interlace = false;
  std::vector<GifColorType> LocalMap;  // empty: the global table
  std::vector<std::uint8_t> Pixels;    // row-major, top row first
  GiflibControl Control;
  std::string Comment;                 // a comment block ahead of the image
};

struct GiflibFileLayout {
  int Width = 0;
  int Height = 0;
  std::vector<GifColorType> GlobalMap;  // empty: none
  int Background = 0;
  bool Gif89 = false;
  int LoopCount = -1;                   // NETSCAPE2.0 block when >= 0
  std::vector<GiflibFrameLayout> Frames;
  std::string TrailingComment;
};

// The file giflib writes for layout.
std::vector<std::uint8_t> WriteWithGiflib(const GiflibFileLayout& layout);

struct GiflibFrame {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Interlace = false;
  std::vector<std::uint8_t> Indices;  // top row first, de-interlaced
  std::vector<TColor> Colors;         // each pixel through its colour table
  GiflibControl Control;
};

struct GiflibDecoded {
  bool Ok = false;
  int Width = 0;
  int Height = 0;
  std::vector<GiflibFrame> Frames;
};

// giflib's whole decode (DGifSlurp).
GiflibDecoded DecodeWithGiflib(const std::vector<std::uint8_t>& bytes);

// The first image row by row until giflib fails: the rows it gave (in
// stored order, which is picture order for a non-interlaced image).
std::vector<std::vector<std::uint8_t>> GiflibRowsUntilFailure(const std::vector<std::uint8_t>& bytes);

GifColorType Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace plotvane::test
