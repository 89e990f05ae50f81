/*
 * Turns a PngPicture into the bytes of a PNG and splits a PNG's bytes back into chunks. BuildPng
 * has RawImageData pick the rows and columns, PackRow pack them, and zlib compress the result, and
 * it frames each part with PutChunk. ReadChunks undoes the framing only and recomputes the CRCs,
 * leaving chunk data uninterpreted. The functions keep no state between calls. The depth, colour
 * type and sample count of a picture are taken as they are, so the caller must make them agree.
 */
#pragma once
// PNG files made by hand for the tests (zlib for the data, nothing of
// libpng), and a reader of a file's chunks, so that what the component
// writes and what it reads are both checked against the file format itself.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace plotvane::test {

// Most significant byte first, as PNG stores its numbers: 400 becomes 0, 0, 1, 0x90.
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int. Four bytes must be readable at p.
inline std::uint32_t GetU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The length counts the data alone, while the CRC covers type and data, so start is taken after
// the length has been written.
inline void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const std::uint32_t crc = static_cast<std::uint32_t>(
      crc32(0, out.data() + start, static_cast<uInt>(out.size() - start)));
  PutU32(out, crc);
}

inline constexpr std::uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Grey (0) and palette (3) pictures both fall to the default of one sample per pixel.
inline int ChannelsOf(int colorType) {
  switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

// A picture to write: pixel samples row by row (one value per channel,
// each 0 .. 2^bitDepth - 1), unpacked.
struct PngPicture {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int BitDepth = 8;
  int ColorType = 2;
  bool Interlaced = false;
  std::vector<std::uint16_t> Samples;  // Width x Height x channels
  std::vector<std::array<std::uint8_t, 3>> Palette;
  std::vector<std::uint8_t> Transparency;  // tRNS bytes as stored
  std::vector<std::uint8_t> Background;    // bKGD bytes as stored
  // Optional rather than 0 for none, so a stored gamma of 0 can be written too.
  std::optional<std::uint32_t> Gamma;      // gAMA x 100000
  // One value serves both axes; BuildPng writes it twice, with the unit byte for metres.
  std::optional<std::uint32_t> PixelsPerMetre;
  bool Srgb = false;

  // Example: width 4, colour type 2, x 1, y 2, channel 1 gives (2 * 4 + 1) * 3 + 1 = 28. The
  // coordinates are not checked against the picture.
  std::uint16_t Sample(std::uint32_t x, std::uint32_t y, int channel) const {
    return Samples[(static_cast<std::size_t>(y) * Width + x) * ChannelsOf(ColorType) + channel];
  }
};

// One row of pixels xs (given as columns of the full picture) in the
// file's packing, with filter byte 0 in front.
inline void PackRow(const PngPicture& layout, std::uint32_t y, const std::vector<std::uint32_t>& xs,
                    std::vector<std::uint8_t>& out) {
  out.push_back(0);
  const int channels = ChannelsOf(layout.ColorType);
  // Depths below 8 have a single channel, and the leftmost pixel takes the highest bits. At depth
  // 2 the samples 1, 2, 3, 0 are shifted by 6, 4, 2 and 0 and give 0x6C.
  if (layout.BitDepth < 8) {
    int bits = 0;
    std::uint8_t byte = 0;
    for (std::uint32_t x : xs) {
      byte = static_cast<std::uint8_t>(byte | (layout.Sample(x, y, 0) << (8 - layout.BitDepth - bits)));
      bits += layout.BitDepth;
      // Depths 1, 2 and 4 divide 8, so bits meets 8 exactly and no pixel straddles two bytes.
      if (bits == 8) {
        out.push_back(byte);
        byte = 0;
        bits = 0;
      }
    }
    // Rows start on a byte boundary: five pixels at depth 1 leave three zero bits at the end of
    // their byte.
    if (bits > 0) out.push_back(byte);
    return;
  }
  for (std::uint32_t x : xs) {
    for (int c = 0; c < channels; ++c) {
      const std::uint16_t v = layout.Sample(x, y, c);
      if (layout.BitDepth == 16) out.push_back(static_cast<std::uint8_t>(v >> 8));
      out.push_back(static_cast<std::uint8_t>(v));
    }
  }
}

// The filtered image data (filter 0 throughout), by Adam7 passes when
// interlaced.
inline std::vector<std::uint8_t> RawImageData(const PngPicture& layout) {
  std::vector<std::uint8_t> raw;
  if (!layout.Interlaced) {
    std::vector<std::uint32_t> xs(layout.Width);
    for (std::uint32_t x = 0; x < layout.Width; ++x) xs[x] = x;
    for (std::uint32_t y = 0; y < layout.Height; ++y) PackRow(layout, y, xs, raw);
    return raw;
  }
  // Both tables hold column, then row, for each pass.
  static constexpr int kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
  static constexpr int kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
  for (int pass = 0; pass < 7; ++pass) {
    std::vector<std::uint32_t> xs;
    for (std::uint32_t x = kStart[pass][0]; x < layout.Width; x += kStep[pass][0]) xs.push_back(x);
    // A pass without columns must add nothing, not even filter bytes. At width 4 the second pass,
    // starting at column 4, is such a pass.
    if (xs.empty()) continue;
    for (std::uint32_t y = kStart[pass][1]; y < layout.Height; y += kStep[pass][1]) PackRow(layout, y, xs, raw);
  }
  return raw;
}

inline std::vector<std::uint8_t> BuildPng(const PngPicture& layout) {
  std::vector<std::uint8_t> out(kPngSignature, kPngSignature + 8);
  std::vector<std::uint8_t> ihdr;
  PutU32(ihdr, layout.Width);
  PutU32(ihdr, layout.Height);
  ihdr.push_back(static_cast<std::uint8_t>(layout.BitDepth));
  ihdr.push_back(static_cast<std::uint8_t>(layout.ColorType));
  ihdr.push_back(0);
  ihdr.push_back(0);
  ihdr.push_back(layout.Interlaced ? 1 : 0);
  PutChunk(out, "IHDR", ihdr);
  // The order of the chunks matters: sRGB and gAMA belong before PLTE, tRNS and bKGD after it, and
  // all of them before IDAT.
  if (layout.Srgb) PutChunk(out, "sRGB", {0});
  if (layout.Gamma) {
    std::vector<std::uint8_t> g;
    PutU32(g, *layout.Gamma);
    PutChunk(out, "gAMA", g);
  }
  if (!layout.Palette.empty()) {
    std::vector<std::uint8_t> p;
    for (const auto& e : layout.Palette) p.insert(p.end(), e.begin(), e.end());
    PutChunk(out, "PLTE", p);
  }
  if (!layout.Transparency.empty()) PutChunk(out, "tRNS", layout.Transparency);
  if (!layout.Background.empty()) PutChunk(out, "bKGD", layout.Background);
  if (layout.PixelsPerMetre) {
    std::vector<std::uint8_t> p;
    PutU32(p, *layout.PixelsPerMetre);
    PutU32(p, *layout.PixelsPerMetre);
    p.push_back(1);
    PutChunk(out, "pHYs", p);
  }
  const std::vector<std::uint8_t> raw = RawImageData(layout);
  // compressBound gives the worst case, so the buffer is large enough; compress2 then puts the
  // real length into size, and the resize cuts off the unused tail.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(size);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

// A file's chunks in order.
struct PngChunk {
  std::string Type;
  std::vector<std::uint8_t> Data;
  // A chunk with a wrong CRC is still returned, with false here, so that a test can name it.
  bool CrcOk = false;
};

// Without the signature the result is empty. A chunk that is cut short ends the reading, and those
// before it are returned.
inline std::vector<PngChunk> ReadChunks(const std::vector<std::uint8_t>& file) {
  std::vector<PngChunk> chunks;
  if (file.size() < 8 || std::memcmp(file.data(), kPngSignature, 8) != 0) return chunks;
  std::size_t at = 8;
  // An empty chunk takes 12 bytes: length, type and CRC, four each.
  while (at + 12 <= file.size()) {
    const std::uint32_t length = GetU32(file.data() + at);
    // The loop condition keeps this subtraction from going below zero, and comparing this way
    // avoids a sum that a huge length could overflow.
    if (length > file.size() - at - 12) break;
    PngChunk chunk;
    chunk.Type.assign(reinterpret_cast<const char*>(file.data() + at + 4), 4);
    chunk.Data.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                      file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, file.data() + at + 4, length + 4));
    chunk.CrcOk = crc == GetU32(file.data() + at + 8 + length);
    chunks.push_back(std::move(chunk));
    at += 12 + length;
  }
  return chunks;
}

}  // namespace plotvane::test
