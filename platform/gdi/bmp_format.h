#pragma once
// The BMP file form of a bitmap: encoding to 24 bits per pixel and a
// bounded, checked decoder for the common variants.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/picture_bytes.h"

namespace plotvane::platform::gdi {

// Pixels top row first, as TBitmap keeps them (in its own storage, so that
// a bitmap takes them over without a copy).
struct DecodedBmp {
  int Width = 0;
  int Height = 0;
  int DpiX = 96;
  int DpiY = 96;
  TBitmapPixels Pixels;
};

// Throws EInvalidGraphic for anything malformed, truncated or larger than
// TBitmap's limits, or than maxPixels when that is lower (a caller that
// wants small pictures only refuses big ones before allocating).
DecodedBmp DecodeBmp(const std::uint8_t* data, std::size_t size, std::int64_t maxPixels = TBitmap::MaxPixels);
// The same from bytes in memory or a file read as it is decoded: only the
// headers, the colours and the pixel data are read, the rows from where the
// file header puts them.
DecodedBmp DecodeBmp(TPictureBytes& bytes, std::int64_t maxPixels = TBitmap::MaxPixels);

// How many bytes of a file that begins with head DecodeBmp can use: 0 when
// it is no BMP file; else the end of the headers, colours and pixel data
// that the head declares (run-length data: all of the file).
std::uint64_t BmpUsableBytes(const std::uint8_t* head, std::size_t size);

// A 24-bit file of the bitmap. EncodeBmpInto writes the same bytes into a
// buffer of exactly BmpFileSize bytes that the caller owns, so that a
// picture bound elsewhere (a page's byte array) is written in place.
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap);
std::uint64_t BmpFileSize(const TBitmap& bitmap);
void EncodeBmpInto(const TBitmap& bitmap, std::span<std::uint8_t> out);

}  // namespace plotvane::platform::gdi
