#pragma once
// TPCXImage: PCX pictures (ZSoft Paintbrush), read by our own decoder:
// 1, 2, 4 and 8 bits per pixel in one to four planes (monochrome, CGA, EGA,
// 256 colours with the palette at the end of the file, and 24-bit colour
// in three planes), run-length coded or plain.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/picture/decoded_picture.h"

namespace plotvane {

class TPCXImage : public TDecodedPicture {
 public:
  TPCXImage() : TDecodedPicture("PCX") {}
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TPCXImage>(*this); }
  // A file that begins with the PCX mark.
  std::uint64_t UsableFileBytes(const std::uint8_t* head, std::size_t size) const override;

 protected:
  std::unique_ptr<TBitmap> Decode(TPictureBytes& bytes, std::uint64_t& used) const override;
};

// Decodes PCX bytes. Throws EInvalidGraphic ("PCX image: ...") for a file
// that is malformed, truncated, or larger than TBitmap's limits or than
// maxPixels.
std::unique_ptr<TBitmap> DecodePcx(const std::uint8_t* data, std::size_t size,
                                   std::int64_t maxPixels = TBitmap::MaxPixels);
// The same as it reads the bytes: the header, the lines and the colours
// of a 256-colour picture (at the file's end, or else right after the
// lines); used is the end of what the picture took.
std::unique_ptr<TBitmap> DecodePcx(TPictureBytes& bytes, std::int64_t maxPixels, std::uint64_t& used);

}  // namespace plotvane
