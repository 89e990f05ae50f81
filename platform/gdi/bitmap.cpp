// TBitmap: storage, checked pixel access, block copies and the BMP form.

#include "platform/gdi/bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/base/exception.h"
#include "platform/gdi/bmp_format.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/device_types.h"

namespace plotvane {

namespace {

// Blue is stored first, red third and the fourth byte is zero: colour 0x030201 becomes {3, 2, 1,
// 0}. Pixel packs them back the same way.
TBitmapPixel PixelOf(TColor color) {
  const TColor c = platform::gdi::ColorToRGB(color);
  return TBitmapPixel{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                      static_cast<std::uint8_t>(c), 0};
}

// The product is taken in 64 bits, so two large sides cannot overflow int and slip under the
// limit.
void CheckSize(int width, int height) {
  if (width > TBitmap::MaxDimension || height > TBitmap::MaxDimension ||
      static_cast<std::int64_t>(width) * height > TBitmap::MaxPixels) {
    throw EOutOfResources("Not enough storage is available to process this command");
  }
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

// The canvas is left out: it is tied to one bitmap, so the copy makes its own on the first call of
// Canvas.
TBitmap::TBitmap(const TBitmap& other)
    : TGraphic(), width_(other.width_), height_(other.height_), dpiX_(other.dpiX_), dpiY_(other.dpiY_),
      pixels_(other.pixels_) {
  SetTransparent(other.Transparent());
}

TBitmap::TBitmap(const TBitmap& source, const TRect& block) {
  // Right is clamped to no less than l, so a reversed block comes out empty and returns before
  // pixels are allocated. With a source 10 wide, Left -3 and Right 4 give columns 0 to 3.
  const int l = std::clamp(block.Left, 0, source.width_), r = std::clamp(block.Right, l, source.width_);
  const int t = std::clamp(block.Top, 0, source.height_), b = std::clamp(block.Bottom, t, source.height_);
  if (l >= r || t >= b) return;
  width_ = r - l;
  height_ = b - t;
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
  for (int y = t; y < b; ++y) {
    std::memcpy(ScanLine(y - t), source.ScanLine(y) + l, sizeof(TBitmapPixel) * static_cast<std::size_t>(width_));
  }
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) {
    ReleaseCanvasHandle();
    width_ = other.width_;
    height_ = other.height_;
    dpiX_ = other.dpiX_;
    dpiY_ = other.dpiY_;
    pixels_ = other.pixels_;
    Changed();
  }
  return *this;
}

TBitmap::~TBitmap() = default;

// Callers run this before they replace pixels_, so the canvas does not keep a handle made for the
// old storage.
void TBitmap::ReleaseCanvasHandle() {
  if (canvas_) canvas_->ReleaseHandle();
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_) return;
  // Throws before anything is changed, so a refused size leaves the picture as it was.
  CheckSize(width, height);
  ReleaseCanvasHandle();
  decltype(pixels_) next(static_cast<std::size_t>(width) * height);
  // The part both sizes share. Going from 4 x 3 to 6 x 2 gives cw 4 and ch 2: each new row takes 4
  // old pixels and gets 2 white ones.
  const int cw = std::min(width, width_), ch = std::min(height, height_);
  // The kept top-left block, then white everywhere else, each pixel once.
  const TBitmapPixel white{255, 255, 255, 0};
  if (cw <= 0 || ch <= 0) {
    if (!next.empty()) FillPixels(next.data(), next.size(), white);
  } else {
    for (int y = 0; y < height; ++y) {
      TBitmapPixel* row = next.data() + static_cast<std::size_t>(y) * width;
      const int kept = y < ch ? cw : 0;
      if (kept > 0) std::memcpy(row, ScanLine(y), sizeof(TBitmapPixel) * kept);
      if (width > kept) FillPixels(row + kept, static_cast<std::size_t>(width - kept), white);
    }
  }
  pixels_ = std::move(next);
  width_ = width;
  height_ = height;
  Changed();
}

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return platform::gdi::ClrInvalid;
  const TBitmapPixel& p = ScanLine(y)[x];
  return static_cast<TColor>(p.R) | (static_cast<TColor>(p.G) << 8) | (static_cast<TColor>(p.B) << 16);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ScanLine(y)[x] = PixelOf(color);
}

// count must be at least 1, as the first pixel is written unconditionally. For 10 pixels the
// copies are 1, 2, 4 and 2 long; n never exceeds done, so source and target do not overlap and
// memcpy is allowed.
void TBitmap::FillPixels(TBitmapPixel* row, std::size_t count, TBitmapPixel px) {
  // Copy the filled prefix onto the rest, doubling each time: whole-word
  // copies whatever the compiler makes of a four-byte struct.
  row[0] = px;
  std::size_t done = 1;
  while (done < count) {
    const std::size_t n = std::min(done, count - done);
    std::memcpy(row + done, row, n * sizeof(TBitmapPixel));
    done += n;
  }
}

void TBitmap::Fill(TColor color) { FillPixels(pixels_.data(), pixels_.size(), PixelOf(color)); }

void TBitmap::FillRect(const TRect& rect, TColor color) {
  const int l = std::max(0, rect.Left), r = std::min(width_, rect.Right);
  const int t = std::max(0, rect.Top), b = std::min(height_, rect.Bottom);
  if (l >= r || t >= b) return;
  const TBitmapPixel p = PixelOf(color);
  const std::size_t n = static_cast<std::size_t>(r - l);
  // One row is built and then copied to the others. The clipping above guarantees at least one
  // pixel, which FillPixels needs.
  FillPixels(ScanLine(t) + l, n, p);
  for (int y = t + 1; y < b; ++y) std::memcpy(ScanLine(y) + l, ScanLine(t) + l, n * sizeof(TBitmapPixel));
}

void TBitmap::CopyBlock(TBitmap& dest, int destX, int destY, const TBitmap& source, const TRect& srcRect) {
  // Wide integers keep the differences and shifted origins from overflowing when a rectangle has
  // extreme coordinates.
  long long sx = srcRect.Left, sy = srcRect.Top;
  long long w = static_cast<long long>(srcRect.Right) - srcRect.Left;
  long long h = static_cast<long long>(srcRect.Bottom) - srcRect.Top;
  long long dx = destX, dy = destY;
  // Clip to the source, then to the destination, moving both origins.
  auto clip = [&](long long& a, long long& b, long long& len, long long limitA, long long limitB) {
    // An origin before 0 shifts the other one by the same amount, so pixels stay paired. Source x
    // -2, destination x 5 and width 10, with source 6 and destination 20 wide, become 0, 7 and 6.
    if (a < 0) { b -= a; len += a; a = 0; }
    if (b < 0) { a -= b; len += b; b = 0; }
    len = std::min({len, limitA - a, limitB - b});
  };
  clip(sx, dx, w, source.width_, dest.width_);
  clip(sy, dy, h, source.height_, dest.height_);
  if (w <= 0 || h <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(TBitmapPixel);
  // When a block moves down within one bitmap the last row goes first, or rows would be
  // overwritten before they are read. memmove covers overlap inside a row.
  const bool upward = &dest == &source && dy > sy;
  for (long long i = 0; i < h; ++i) {
    const long long row = upward ? h - 1 - i : i;
    std::memmove(dest.ScanLine(static_cast<int>(dy + row)) + dx,
                 source.ScanLine(static_cast<int>(sy + row)) + sx, bytes);
  }
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
  return *canvas_;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty()) return;
  canvas.Handle().StretchBlt(rect, *this, TRect{0, 0, width_, height_});
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }

void TBitmap::Assign(const TPersistent& Source) {
  // Tested before TGraphic, since a bitmap is one too and would otherwise be redrawn instead of
  // copied.
  if (auto* b = dynamic_cast<const TBitmap*>(&Source)) {
    *this = *b;
    return;
  }
  if (auto* g = dynamic_cast<const TGraphic*>(&Source)) {
    // Other graphics are drawn at their own size onto a white bitmap; *this changes only once
    // drawing has finished.
    TBitmap copy(g->Width(), g->Height());
    if (!copy.Empty()) g->Draw(copy.Canvas(), TRect{0, 0, copy.Width(), copy.Height()});
    *this = copy;
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::LoadFromBytes(const std::uint8_t* data, std::size_t size) {
  // Decoding finishes before TakeDecoded runs, so an exception from it leaves the current picture
  // in place.
  TakeDecoded(platform::gdi::DecodeBmp(data, size));
}

// Bytes after the picture, or between its colours and its rows, cost
// nothing.
void TBitmap::LoadFromFileReader(TGraphicFileReader& file, std::uint64_t) {
  TPictureBytes bytes(file);
  TakeDecoded(platform::gdi::DecodeBmp(bytes));
}

void TBitmap::TakeDecoded(platform::gdi::DecodedBmp&& decoded) {
  ReleaseCanvasHandle();
  width_ = decoded.Width;
  height_ = decoded.Height;
  dpiX_ = decoded.DpiX;
  dpiY_ = decoded.DpiY;
  // Taken over, not copied: a large picture is in memory once.
  pixels_ = std::move(decoded.Pixels);
  Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToBytes() const { return platform::gdi::EncodeBmp(*this); }

std::uint64_t TBitmap::UsableFileBytes(const std::uint8_t* head, std::size_t size) const {
  return platform::gdi::BmpUsableBytes(head, size);
}

}  // namespace plotvane
