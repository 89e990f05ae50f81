// TDibGraphic drawing: the picture is unpacked into a 24-bit bitmap and
// stretched onto the canvas, or laid over it leaving out the transparent
// colour.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/color_text.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "server/picture/dib/dib_graphic.h"

namespace plotvane {

namespace {

// The picture as the canvas' bitmaps hold it.
TBitmap Unpack(const TDibGraphic& graphic) {
  const int width = graphic.Width(), height = graphic.Height();
  TBitmap out(width, height);
  const TDibBitmapInfo& info = graphic.BitmapInfo();
  const int bits = info.Header.BitCount;
  // The colour table, whole: indices beyond the colours used show black.
  TBitmapPixel table[256];
  for (std::size_t i = 0; i < 256; ++i) {
    const TDibColor& c = i < info.Header.ColorsUsed ? info.Colors[i] : TDibColor{};
    table[i] = TBitmapPixel{c.Blue, c.Green, c.Red, 0};
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = graphic.ScanLineAddress(y);
    TBitmapPixel* to = out.ScanLine(y);
    switch (bits) {
      case 1:
        for (int x = 0; x < width; ++x) to[x] = table[(row[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int x = 0; x < width; ++x) to[x] = table[(x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4];
        break;
      case 8:
        for (int x = 0; x < width; ++x) to[x] = table[row[x]];
        break;
      default:
        for (int x = 0; x < width; ++x, row += 3) to[x] = TBitmapPixel{row[0], row[1], row[2], 0};
        break;
    }
  }
  return out;
}

// Source column (or row) of each destination column of a stretch, nearest
// pixel; a negative destination extent mirrors the picture.
std::vector<int> SourceSteps(long long first, long long count, long long origin, long long extent, int sourceSize) {
  std::vector<int> steps(static_cast<std::size_t>(count));
  const long long span = extent < 0 ? -extent : extent;
  for (long long i = 0; i < count; ++i) {
    long long offset = first + i - (extent < 0 ? origin + extent : origin);
    long long s = offset * sourceSize / span;
    if (extent < 0) s = sourceSize - 1 - s;
    steps[static_cast<std::size_t>(i)] = static_cast<int>(std::clamp<long long>(s, 0, sourceSize - 1));
  }
  return steps;
}

// Lays picture over rect of the canvas, leaving out the pixels of the
// transparent colour. The covered block is read, overlaid and written back
// through the device, so the canvas' clip holds.
void TransparentStretch(TCanvas& canvas, const TRect& rect, const TBitmap& picture, TColor transparent) {
  TBitmap& target = canvas.Bitmap();
  const long long extentX = static_cast<long long>(rect.Right) - rect.Left;
  const long long extentY = static_cast<long long>(rect.Bottom) - rect.Top;
  if (extentX == 0 || extentY == 0) return;
  const long long left = std::max<long long>(std::min<long long>(rect.Left, rect.Right), 0);
  const long long right = std::min<long long>(std::max<long long>(rect.Left, rect.Right), target.Width());
  const long long top = std::max<long long>(std::min<long long>(rect.Top, rect.Bottom), 0);
  const long long bottom = std::min<long long>(std::max<long long>(rect.Top, rect.Bottom), target.Height());
  if (left >= right || top >= bottom) return;
  const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);

  const std::vector<int> columns = SourceSteps(left, w, rect.Left, extentX, picture.Width());
  const std::vector<int> rows = SourceSteps(top, h, rect.Top, extentY, picture.Height());
  const TColor key = ColorToRGB(transparent);
  const std::uint8_t keyR = key & 0xFF, keyG = (key >> 8) & 0xFF, keyB = (key >> 16) & 0xFF;

  TBitmap block(w, h);
  TBitmap::CopyBlock(block, 0, 0, target, TRect{static_cast<int>(left), static_cast<int>(top),
                                                static_cast<int>(right), static_cast<int>(bottom)});
  for (int y = 0; y < h; ++y) {
    const TBitmapPixel* from = picture.ScanLine(rows[static_cast<std::size_t>(y)]);
    TBitmapPixel* to = block.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const TBitmapPixel p = from[columns[static_cast<std::size_t>(x)]];
      if (p.R != keyR || p.G != keyG || p.B != keyB) to[x] = TBitmapPixel{p.B, p.G, p.R, 0};
    }
  }
  canvas.Handle().BitBlt(static_cast<int>(left), static_cast<int>(top), w, h, block, 0, 0);
}

}  // namespace

TColor TDibGraphic::DibTransparentColor() const {
  std::uint32_t rgb = 0;
  switch (transparentPixel_) {
    case tpUpperLeft: rgb = GetPixelColor(0, 0); break;
    case tpUpperRight: rgb = GetPixelColor(Width() - 1, 0); break;
    case tpLowerLeft: rgb = GetPixelColor(0, Height() - 1); break;
    case tpLowerRight: rgb = GetPixelColor(Width() - 1, Height() - 1); break;
    case tpFixedColor: return fixedTransparentColor_;
    default: throw EDerureduError("Invalid TransparentPixel");
  }
  // $RRGGBB to the platform's 0x00BBGGRR.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

void TDibGraphic::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty()) return;
  const TBitmap picture = Unpack(*this);
  if (Transparent()) {
    TransparentStretch(canvas, rect, picture, DibTransparentColor());
  } else {
    canvas.Handle().StretchBlt(rect, picture, TRect{0, 0, picture.Width(), picture.Height()});
  }
  if (OnAfterDraw) OnAfterDraw(const_cast<TDibGraphic*>(this));
}

}  // namespace plotvane
