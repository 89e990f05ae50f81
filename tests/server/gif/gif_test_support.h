#pragma once
// Helpers shared by the GIF tests: pictures, BMP images of palette
// pictures, and a reader of the LZW code stream that records what it sees.

#include <cstdint>
#include <cstring>
#include <vector>

#include "server/PvGIF.h"
#include "server/PvGraph.h"

namespace plotvane::test {

// A bottom-up BMP image of bits 1, 4 or 8 from indices given top row first.
inline TMemoryStream MakePaletteDib(int width, int height, int bits, const std::vector<std::uint8_t>& indices,
                                    const std::vector<TRGBQuad>& palette) {
  const std::size_t rowBytes = ScanLineBytes(width, bits, 32);
  const std::size_t colors = std::size_t{1} << bits;
  const std::size_t offset = 14 + 40 + 4 * colors;
  std::vector<std::uint8_t> block(offset + rowBytes * static_cast<std::size_t>(height), 0);
  WriteDibFileHeader(block.data(), static_cast<std::uint32_t>(block.size()), static_cast<std::uint32_t>(offset));
  TBitmapInfoHeader header;
  header.biSize = 40;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<std::uint16_t>(bits);
  header.biSizeImage = static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height));
  std::memcpy(block.data() + 14, &header, 40);
  for (std::size_t i = 0; i < palette.size() && i < colors; ++i) std::memcpy(block.data() + 54 + 4 * i, &palette[i], 4);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = block.data() + offset + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t v = indices[static_cast<std::size_t>(y * width + x)];
      if (bits == 8) row[x] = v;
      if (bits == 4) row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4);
      if (bits == 1) row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
    }
  }
  TMemoryStream stream;
  stream.WriteBuffer(block.data(), block.size());
  return stream;
}

// The codes of an LZW stream (the code size byte, sub-blocks, terminator)
// read by the format's rules, with the width each was read at and the
// pixels each stands for.
struct CodeTrace {
  struct Code {
    int Value;
    int Width;
  };
  int MinimumSize = 0;
  std::vector<Code> Codes;
  long long Pixels = 0;
  bool Terminated = false;  // a 0 sub-block ends the data
};

inline CodeTrace TraceCodes(const std::uint8_t* data, std::size_t size) {
  CodeTrace trace;
  trace.MinimumSize = data[0];
  std::vector<std::uint8_t> bytes;
  std::size_t pos = 1;
  while (pos < size) {
    const std::size_t n = data[pos++];
    if (n == 0) {
      trace.Terminated = pos == size;
      break;
    }
    bytes.insert(bytes.end(), data + pos, data + pos + n);
    pos += n;
  }
  const int clear = 1 << trace.MinimumSize;
  int width = trace.MinimumSize + 1;
  int next = clear + 2;
  int previous = -1;
  std::vector<int> length(4096, 1);
  std::size_t bit = 0;
  while (bit + static_cast<std::size_t>(width) <= bytes.size() * 8) {
    int code = 0;
    for (int i = 0; i < width; ++i, ++bit) code |= ((bytes[bit / 8] >> (bit % 8)) & 1) << i;
    trace.Codes.push_back({code, width});
    if (code == clear) {
      width = trace.MinimumSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == clear + 1) break;
    const int codeLength = code < clear ? 1 : (code == next ? length[previous] + 1 : length[code]);
    trace.Pixels += codeLength;
    if (previous >= 0 && next < 4096) {
      length[next] = (previous < clear ? 1 : length[previous]) + 1;
      ++next;
      if (next == (1 << width) && width < 12) ++width;
    }
    previous = code;
  }
  return trace;
}

}  // namespace plotvane::test
