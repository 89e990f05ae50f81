#pragma once
// A chart-like picture for the image benchmarks: a vertical gradient
// background, a framed plot area with grid lines, bars of three colours and
// a zigzag line, at any size.

#include <algorithm>
#include <cstdint>

#include "platform/gdi/bitmap.h"

namespace plotvane::bench {

inline TBitmap ChartPicture(int width, int height) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y) {
    const auto shade = static_cast<std::uint8_t>(255 - y * 64 / height);
    TBitmap::FillPixels(b.ScanLine(y), static_cast<std::size_t>(width), TBitmapPixel{255, shade, shade, 0});
  }
  const int left = width / 10, top = height / 10, right = width - width / 20, bottom = height - height / 8;
  b.FillRect(TRect{left, top, right, bottom}, 0xF0F0F0);
  for (int y = top; y < bottom; y += std::max(1, height / 12)) b.FillRect(TRect{left, y, right, y + 1}, 0xC0C0C0);
  const TColor colours[3] = {0x0000C0, 0x00A000, 0xC06000};
  const int bars = 36, slot = std::max(1, (right - left) / bars);
  for (int i = 0; i < bars; ++i) {
    const int h = (bottom - top) * (20 + (i * 37) % 70) / 100;
    b.FillRect(TRect{left + i * slot + 1, bottom - h, left + (i + 1) * slot - 1, bottom}, colours[i % 3]);
  }
  for (int x = left; x < right; ++x) {
    const int y = top + (bottom - top) / 4 + ((x / 7) % 2 ? (x % 7) : 7 - x % 7) * 3;
    b.SetPixel(x, y, 0x202020);
    b.SetPixel(x, y + 1, 0x808080);
  }
  b.FillRect(TRect{left, top, left + 1, bottom}, 0x000000);
  b.FillRect(TRect{left, bottom - 1, right, bottom}, 0x000000);
  return b;
}

}  // namespace plotvane::bench
