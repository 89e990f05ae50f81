#pragma once
// TDecodedPicture: base of the picture classes that are only read (TIFF,
// PCX). It holds the decoded picture as a bitmap and the bytes it was read
// from (of a file, those the picture uses), which it writes back
// unchanged; its size cannot be changed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/gdi/picture_bytes.h"

namespace plotvane {

class TDecodedPicture : public TGraphic {
 public:
  int Width() const override { return bitmap_->Width(); }
  int Height() const override { return bitmap_->Height(); }
  // EInvalidGraphicOperation: the size comes from the file.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Empty() const override { return bitmap_->Empty(); }

  void Draw(TCanvas& canvas, const TRect& rect) const override;
  // From a picture of the same class.
  void Assign(const TPersistent& Source) override;

  // Decodes first; a failure throws EInvalidGraphic and leaves the picture
  // as it was.
  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override;
  // Decodes while reading, and keeps the file's first bytes up to the end
  // of what the picture used.
  void LoadFromFileReader(TGraphicFileReader& file, std::uint64_t usable) override;
  // The bytes read; an empty picture cannot be saved.
  std::vector<std::uint8_t> SaveToBytes() const override;

  const TBitmap& Bitmap() const { return *bitmap_; }

 protected:
  // kind names the format in messages ("TIFF", "PCX").
  explicit TDecodedPicture(const char* kind);
  TDecodedPicture(const TDecodedPicture& other);
  // used: the end of the bytes the picture took.
  virtual std::unique_ptr<TBitmap> Decode(TPictureBytes& bytes, std::uint64_t& used) const = 0;

 private:
  const char* kind_;
  std::unique_ptr<TBitmap> bitmap_;  // never null
  std::vector<std::uint8_t> data_;
};

}  // namespace plotvane
