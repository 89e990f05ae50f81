/*
 * Produces small TIFF files in memory by letting libtiff write a temporary file, reading it back
 * and deleting it. The layout decides the tags, the sample packing and whether pixels go out in
 * strips or tiles, while the compression is passed straight to libtiff. Pixel values come from
 * SampleColor or from a four-colour index, so a test can work out each expected pixel without
 * storing a reference picture.
 */
#pragma once
// TIFF files written by libtiff for the reader tests and the fuzzer's seed
// files.

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/picture/sample_pictures.h"

namespace plotvane::test_pictures {

enum class Layout { Rgb, Gray, Palette, RgbTiled };

// Writes a TIFF of SampleColor (grey: its red channel; palette: four
// colours by (x + y) % 4) with libtiff and returns the file's bytes.
inline Bytes WriteTiff(int w, int h, Layout layout, std::uint16_t compression) {
  // The process id keeps parallel test processes apart, but calls within one process share the
  // name and must not overlap.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pv_tiff_test_" + std::to_string(::getpid()) + ".tif")).string();
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (tif == nullptr) return {};
  const int samples = layout == Layout::Rgb || layout == Layout::RgbTiled ? 3 : 1;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout == Layout::Palette ? 2 : 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, 150.0f);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, 150.0f);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  std::uint16_t red[4] = {0xFFFF, 0, 0, 0x8080}, green[4] = {0, 0xFFFF, 0, 0x4040}, blue[4] = {0, 0, 0xFFFF, 0x2020};
  if (layout == Layout::Palette) {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(tif, TIFFTAG_COLORMAP, red, green, blue);
  } else {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
  }
  auto sample = [&](int x, int y, int s) -> std::uint8_t {
    const TColor c = SampleColor(x, y);
    return static_cast<std::uint8_t>(c >> (8 * s));
  };
  if (layout == Layout::RgbTiled) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
    std::vector<std::uint8_t> tile(16 * 16 * 3);
    for (int ty = 0; ty < h; ty += 16)
      for (int tx = 0; tx < w; tx += 16) {
        // The tile buffer is reused, so clearing it keeps the previous tile's pixels out of the
        // padding beyond the right and bottom edges.
        std::fill(tile.begin(), tile.end(), 0);
        for (int y = ty; y < std::min(h, ty + 16); ++y)
          for (int x = tx; x < std::min(w, tx + 16); ++x)
            for (int s = 0; s < 3; ++s) tile[((y - ty) * 16 + (x - tx)) * 3 + s] = sample(x, y, s);
        TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0);
      }
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * samples);
    for (int y = 0; y < h; ++y) {
      // Palette pixels are ORed into the row, so bits left from the row before would corrupt them.
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < w; ++x) {
        if (layout == Layout::Palette) {
          // Four 2-bit indexes fill a byte, leftmost pixel in the highest bits: x = 5, y = 0 has
          // index 1, shifted by 4, which adds 0x10 to row[1].
          row[x / 4] |= static_cast<std::uint8_t>(((x + y) % 4) << (6 - 2 * (x % 4)));
        } else {
          for (int s = 0; s < samples; ++s) row[x * samples + s] = sample(x, y, s);
        }
      }
      TIFFWriteScanline(tif, row.data(), y, 0);
    }
  }
  // Closing writes out the pending data and the directory, so it must come before the file is read
  // back.
  TIFFClose(tif);
  std::ifstream in(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

}  // namespace plotvane::test_pictures
