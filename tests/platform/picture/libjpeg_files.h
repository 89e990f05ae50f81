#pragma once
// JPEG files written by libjpeg itself, as a plain program drives it: for
// the tests and benchmarks that compare our encoder with the library, and
// for files our encoder does not write (arithmetic coding).

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/bitmap.h"

namespace plotvane::test_pictures {

struct LibjpegSettings {
  int Quality = 90;
  bool Progressive = false;  // libjpeg's simple progression
  bool Arithmetic = false;   // arithmetic coding instead of Huffman coding
};

inline std::vector<std::uint8_t> EncodeWithLibjpeg(const TBitmap& picture, const LibjpegSettings& settings) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.Width());
  cinfo.image_height = static_cast<JDIMENSION>(picture.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, settings.Quality, TRUE);
  if (settings.Progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = settings.Arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(picture.Width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const TBitmapPixel* pixels = picture.ScanLine(static_cast<int>(cinfo.next_scanline));
    for (int x = 0; x < picture.Width(); ++x) {
      row[3 * x] = pixels[x].R;
      row[3 * x + 1] = pixels[x].G;
      row[3 * x + 2] = pixels[x].B;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

}  // namespace plotvane::test_pictures
