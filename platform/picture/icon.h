#pragma once
// TIcon: the class library's icon, read from .ico files. An icon file may
// hold several images; the largest (then the deepest) one is kept. Its
// pixels carry their own transparency (the AND mask, or the alpha channel
// of 32-bit images), so drawing shows what lies under the icon's clear
// parts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture.h"

namespace plotvane {

// One icon image: colours and per-pixel opacity (0 clear .. 255 opaque),
// rows top first.
struct DecodedIcon {
  std::unique_ptr<TBitmap> Colors;
  std::vector<std::uint8_t> Alpha;
};

class TIcon : public TGraphic {
 public:
  TIcon();
  TIcon(const TIcon& other);
  ~TIcon() override;

  int Width() const override { return image_.Colors->Width(); }
  int Height() const override { return image_.Colors->Height(); }
  // EInvalidGraphicOperation: an icon's size comes from its file.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Empty() const override { return image_.Colors->Empty(); }

  // Scales to rect (nearest pixel) and blends by the icon's opacity.
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  void Assign(const TPersistent& Source) override;

  // A failure throws EInvalidGraphic and leaves the icon as it was.
  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override;
  // An icon file's directory gives where each image lies.
  std::uint64_t UsableFileBytes(const std::uint8_t* head, std::size_t size) const override;
  // The bytes read; an empty icon cannot be saved.
  std::vector<std::uint8_t> SaveToBytes() const override;

  const TBitmap& Colors() const { return *image_.Colors; }
  // Opacity of pixel (x, y), 0..255; unchecked.
  std::uint8_t Opacity(int x, int y) const {
    return image_.Alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)];
  }

 private:
  DecodedIcon image_;  // Colors never null
  std::vector<std::uint8_t> data_;
};

// Decodes .ico bytes: device-independent bitmap images of 1, 4, 8, 24 or
// 32 bits, and images stored as PNG through the PNG format registered with
// the picture loader (passed over while none is registered). Throws EInvalidGraphic
// ("Icon image: ...") for anything malformed or truncated, or larger than
// TBitmap's limits or than maxPixels.
DecodedIcon DecodeIcon(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels = TBitmap::MaxPixels);

// How many bytes of a file that begins with head DecodeIcon can use: 0 when
// it is no icon file; else the end of the farthest image its directory
// names.
std::uint64_t IconUsableBytes(const std::uint8_t* head, std::size_t size);

}  // namespace plotvane
