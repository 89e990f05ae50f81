#pragma once
// TJPEGImage: the class library's JPEG picture over libjpeg. It holds the
// decoded picture as a bitmap and, when it was read from a file, the file's
// bytes, which it writes back unchanged until the picture is replaced.
//
// Reading is hardened against hostile files: the picture's size is capped
// (absolutely, and by the file's length) before anything is allocated,
// libjpeg's own memory is capped, progressive files may not have endless
// scans, and a file that ends early or is damaged
// fails with EInvalidGraphic ("JPEG error ...") and leaves the image as it
// was.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"

namespace plotvane {

class TJPEGImage : public TGraphic {
 public:
  // Limits of a picture read from a file.
  static constexpr int MaxDimension = TBitmap::MaxDimension;
  static constexpr std::int64_t MaxPixels = TBitmap::MaxPixels;
  static constexpr long MaxDecoderMemory = 512L << 20;
  static constexpr int MaxScans = 500;
  // A real picture has at most 512 pixels per byte of file (one bit per
  // 8 x 8 block of one component); twice that is allowed.
  static constexpr long MaxPixelsPerByte = 1024;
  static constexpr int DefaultCompressionQuality = 90;

  TJPEGImage();
  TJPEGImage(const TJPEGImage& other);
  ~TJPEGImage() override;

  int Width() const override { return bitmap_->Width(); }
  int Height() const override { return bitmap_->Height(); }
  // The size of a JPEG picture cannot be changed: EInvalidGraphicOperation.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Empty() const override { return bitmap_->Empty(); }

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  // From a TJPEGImage (picture, file bytes and settings) or a TBitmap (the
  // picture; encoded anew when saved).
  void Assign(const TPersistent& Source) override;

  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override;
  // A file that begins with the start-of-image marker; its segments and
  // scans run to the file's end.
  std::uint64_t UsableFileBytes(const std::uint8_t* head, std::size_t size) const override;
  // Decodes while reading; keeps the file's bytes up to the end marker.
  void LoadFromFileReader(TGraphicFileReader& file, std::uint64_t usable) override;
  // The bytes read, while the picture is unchanged; otherwise the picture
  // encoded with the settings below. An empty image cannot be saved.
  std::vector<std::uint8_t> SaveToBytes() const override;

  // Encoding settings. Quality is kept within 1..100.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int value);
  bool ProgressiveEncoding() const { return progressive_; }
  void SetProgressiveEncoding(bool value);
  bool Grayscale() const { return grayscale_; }
  void SetGrayscale(bool value);

  // The decoded picture.
  const TBitmap& Bitmap() const { return *bitmap_; }

 private:
  std::unique_ptr<TBitmap> bitmap_;  // never null
  std::vector<std::uint8_t> data_;  // the file read, until the picture changes
  int quality_ = DefaultCompressionQuality;
  bool progressive_ = false;
  bool grayscale_ = false;
};

// Encodes a bitmap as JPEG in memory. Quality 1..100 (clamped) with
// baseline-compatible tables; Progressive uses libjpeg's simple progression.
// Throws EInvalidGraphic for an empty bitmap or a failure of libjpeg.
std::vector<std::uint8_t> EncodeJpeg(const TBitmap& bitmap, int quality, bool progressive, bool grayscale = false);

// Decodes JPEG bytes into a new bitmap within the limits of TJPEGImage.
// Throws EInvalidGraphic with libjpeg's message on any failure.
std::unique_ptr<TBitmap> DecodeJpeg(const std::uint8_t* data, std::size_t size);

}  // namespace plotvane
