#pragma once
// The LZW code stream of GIF frames: the encoder writes the exact codes of
// the format (a fixed string table, codes packed into 255-byte
// sub-blocks); the decoder reads any stream, bounded and checked.

#include <cstddef>
#include <cstdint>

#include "platform/base/streams.h"

namespace plotvane {

// Writes the LZW minimum code size byte, the data sub-blocks and the 0
// terminator for the pixels of a bottom-up DIB of 1, 4 or 8 bits per pixel
// (rowBytes bytes per row), rows taken top first, interlaced or in turn.
void CompressLzw(TStream& output, int width, int height, int bitsPerPixel, bool interlaced,
                 const std::uint8_t* pixels, std::size_t rowBytes);

// Decodes a frame's encoded data (the minimum code size byte, the data
// sub-blocks, the terminator) into one palette index per pixel, top row
// first, width x height bytes that the caller has zeroed. Each index is
// masked to frameBits bits. Damaged data (a code size outside 2..9, a code
// beyond the table, data ending before the last pixel) fails with
// EInvalidGraphicOperation unless acceptDamaged; then decoding stops at the
// damage, the pixels not reached stay 0, and the result is true.
bool ExpandLzw(const std::uint8_t* data, std::size_t size, int width, int height, bool interlaced, int frameBits,
               bool acceptDamaged, std::uint8_t* indices);

}  // namespace plotvane
