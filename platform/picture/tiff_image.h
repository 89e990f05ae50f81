#pragma once
// TTIFFImage: TIFF pictures read through libtiff (the first image of the
// file, in any layout and compression libtiff can turn into colour).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/picture/decoded_picture.h"

namespace plotvane {

class TTIFFImage : public TDecodedPicture {
 public:
  // Most memory libtiff may take for one block (a strip, a tile, a table).
  static constexpr std::int64_t MaxDecoderAllocation = std::int64_t{256} << 20;

  TTIFFImage() : TDecodedPicture("TIFF") {}
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TTIFFImage>(*this); }
  // Either byte order, classic or big TIFF; its directories may lie
  // anywhere in the file.
  std::uint64_t UsableFileBytes(const std::uint8_t* head, std::size_t size) const override;

 protected:
  std::unique_ptr<TBitmap> Decode(TPictureBytes& bytes, std::uint64_t& used) const override;
};

// Decodes TIFF bytes. libtiff's errors and warnings never reach the
// console or end the process: a failure throws EInvalidGraphic with
// libtiff's message ("TIFF image: ..."). Pictures larger than TBitmap's
// limits or than maxPixels are refused before anything is allocated.
std::unique_ptr<TBitmap> DecodeTiff(const std::uint8_t* data, std::size_t size,
                                    std::int64_t maxPixels = TBitmap::MaxPixels);
// The same over bytes in memory or a file, of which only what libtiff asks
// for is read.
std::unique_ptr<TBitmap> DecodeTiff(TPictureBytes& bytes, std::int64_t maxPixels = TBitmap::MaxPixels);

}  // namespace plotvane
