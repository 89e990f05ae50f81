#pragma once
// TBitmap: the component's picture, 24 bits of blue-green-red per pixel.
// Rows are stored top row first, each pixel four bytes (blue, green, red,
// one unused byte) so that drawing runs straight on the rows; the BMP file
// form holds the usual 3-byte pixels, bottom-up.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/types.h"
#include "platform/base/buffer_pool.h"
#include "platform/gdi/picture.h"

namespace plotvane {

class TCanvas;
namespace platform::gdi {
struct DecodedBmp;
}

enum TPixelFormat : int { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// One pixel as stored in a row. A plain aggregate (TBitmapPixel{} is
// black), so that rows are made without a pass that sets every pixel.
struct TBitmapPixel {
  std::uint8_t B;
  std::uint8_t G;
  std::uint8_t R;
  std::uint8_t Unused;
};
static_assert(sizeof(TBitmapPixel) == 4);
static_assert(std::is_trivial_v<TBitmapPixel>);

// The storage of a bitmap's pixels.
using TBitmapPixels = std::vector<TBitmapPixel, TPooledAllocator<TBitmapPixel>>;

class TBitmap : public TGraphic {
 public:
  // Limits of one bitmap: each side and the whole area.
  static constexpr int MaxDimension = 32767;
  static constexpr std::int64_t MaxPixels = std::int64_t{1} << 26;

  TBitmap();
  // width x height, all white. Throws EOutOfResources beyond the limits.
  TBitmap(int width, int height);
  TBitmap(const TBitmap& other);
  // The block of source (clipped to it) as a bitmap of its own: one copy
  // of the pixels, nothing filled first.
  TBitmap(const TBitmap& source, const TRect& block);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Resizing keeps the top-left content and whitens the new area. Negative
  // sizes count as 0; beyond the limits throws EOutOfResources.
  void SetWidth(int value) override { SetSize(value, height_); }
  void SetHeight(int value) override { SetSize(width_, value); }
  void SetSize(int width, int height);
  bool Empty() const override { return width_ == 0 || height_ == 0; }

  // Always 24 bits per pixel; the setter accepts any format and keeps 24 bits.
  TPixelFormat PixelFormat() const { return pf24bit; }
  void SetPixelFormat(TPixelFormat) {}

  // Row y (0 = top), Width() pixels. Unchecked: 0 <= y < Height().
  TBitmapPixel* ScanLine(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const TBitmapPixel* ScanLine(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  // Bytes from one row to the next.
  std::ptrdiff_t Stride() const { return static_cast<std::ptrdiff_t>(width_) * 4; }
  std::uint8_t* Bits() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
  const std::uint8_t* Bits() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

  // Checked pixel access; outside the bitmap Pixel answers ClrInvalid
  // (0xFFFFFFFF) and SetPixel does nothing. Colours are 0x00BBGGRR; system
  // colours are resolved.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  void Fill(TColor color);
  // Sets count pixels from row on to px (fast, for fills and filters).
  static void FillPixels(TBitmapPixel* row, std::size_t count, TBitmapPixel px);
  void FillRect(const TRect& rect, TColor color);

  // Copies the block srcRect of source to (destX, destY) of dest, clipped to
  // both bitmaps. source may be dest (overlapping blocks are handled).
  static void CopyBlock(TBitmap& dest, int destX, int destY, const TBitmap& source, const TRect& srcRect);

  // The canvas drawing on this bitmap, created on first use.
  TCanvas& Canvas();
  bool HasCanvas() const { return canvas_ != nullptr; }

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  // Copies another TBitmap, or draws any other graphic at its own size.
  void Assign(const TPersistent& Source) override;

  // BMP file form: writes 24 bits per pixel, bottom-up, 96 dpi. Reads
  // uncompressed 1/4/8/16/24/32-bit and RLE4/RLE8 bitmaps (bottom-up or
  // top-down); anything malformed or beyond the limits throws
  // EInvalidGraphic and leaves the bitmap unchanged.
  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override;
  std::vector<std::uint8_t> SaveToBytes() const override;
  std::uint64_t UsableFileBytes(const std::uint8_t* head, std::size_t size) const override;
  // Reads the file as it decodes: headers, colours and the rows where the
  // file header puts them, nothing else.
  void LoadFromFileReader(TGraphicFileReader& file, std::uint64_t usable) override;

  // Resolution kept from a read file (dots per inch), 96 by default.
  int DpiX() const { return dpiX_; }
  int DpiY() const { return dpiY_; }
  void SetDpi(int x, int y) { dpiX_ = x; dpiY_ = y; }

 private:
  void ReleaseCanvasHandle();
  // Takes over a decoded file's picture.
  void TakeDecoded(platform::gdi::DecodedBmp&& decoded);

  int width_ = 0;
  int height_ = 0;
  int dpiX_ = 96;
  int dpiY_ = 96;
  // Pooled storage whose new pixels are left as they are: every pixel is
  // written by whoever makes the bitmap (a fill or a copy), once, and a
  // picture's pixels are reused by the next picture of the process.
  TBitmapPixels pixels_;
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace plotvane
