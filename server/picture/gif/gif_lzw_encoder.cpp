// LZW encoder of GIF frames.

#include <array>
#include <cstring>
#include <vector>

#include "server/picture/gif/gif_lzw.h"
#include "server/picture/gif/gif_model.h"

namespace plotvane {

namespace {

// There are over four times as many slots as codes, and the slots are emptied before the codes run
// out, so a probe always meets an empty slot and ends.
constexpr int kHashSlots = 17777;
constexpr int kMaxCodes = 4096;
constexpr int kLastCodeBeforeReset = 4094;

inline std::int32_t LzwStartHash(int pixel) { return (pixel + 3) * 301; }

struct LzwEntry {
  std::uint16_t Prefix;
  std::uint16_t Code;
  std::uint8_t Suffix;
};

// Packs codes least significant bit first and writes them in 255-byte
// sub-blocks.
class CodePacker {
 public:
  CodePacker(TStream& output, int codeSize) : output_(output), codeSize_(codeSize) { buffer_.fill(0); }

  void SetCodeSize(int size) { codeSize_ = size; }

  // On entry bitPosition_ is below 2040, so the byte index is at most 254 and the three writes
  // stay inside buffer_. Three bytes are enough, as a 12-bit code shifted by 7 takes 19 bits. The
  // bits are ORed in, so everything past the position must already be zero.
  void PutCode(int code) {
    const int at = bitPosition_ >> 3;
    const std::uint32_t shifted = static_cast<std::uint32_t>(code) << (bitPosition_ & 7);
    buffer_[at] |= static_cast<std::uint8_t>(shifted);
    buffer_[at + 1] |= static_cast<std::uint8_t>(shifted >> 8);
    buffer_[at + 2] |= static_cast<std::uint8_t>(shifted >> 16);
    bitPosition_ += codeSize_;
    if (bitPosition_ >= 2040) {
      std::uint8_t block[256];
      block[0] = 255;
      std::memcpy(block + 1, buffer_.data(), 255);
      output_.WriteBuffer(block, sizeof block);
      // The last code can run up to 11 bits past the full block, into bytes 255 and 256. They move
      // to the front, and the rest is zeroed for the next ORs.
      buffer_[0] = buffer_[255];
      buffer_[1] = buffer_[256];
      std::memset(buffer_.data() + 2, 0, 255);
      bitPosition_ -= 2040;
    }
  }

  void FlushCodes() {
    // PutCode leaves fewer than 2040 bits, so the count fits the length byte. With no bits left
    // the block is skipped, because a length of 0 is itself the terminator.
    const int k = (bitPosition_ + 7) / 8;
    std::uint8_t block[257];
    std::size_t n = 0;
    if (k > 0) {
      block[n++] = static_cast<std::uint8_t>(k);
      std::memcpy(block + n, buffer_.data(), static_cast<std::size_t>(k));
      n += static_cast<std::size_t>(k);
    }
    block[n++] = 0;
    output_.WriteBuffer(block, n);
  }

 private:
  TStream& output_;
  int codeSize_;
  int bitPosition_ = 0;
  std::array<std::uint8_t, 260> buffer_;
};

}  // namespace

// Extends the current string while the table knows it; otherwise writes its code, stores the
// longer string and restarts from the last pixel. Strings run on across rows. Four 8-bit pixels of
// value 7 give 256 (clear), 7, 258 (the pair 7 7), 7, 257 (end).
void CompressLzw(TStream& output, int width, int height, int bitsPerPixel, bool interlaced,
                 const std::uint8_t* pixels, std::size_t rowBytes) {
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) RaiseGifError(kGifEncodingError);
  // One-bit pictures start with 3-bit codes, since the minimum code size may not be below 2: clear
  // is 4, end is 5 and the first string gets 6.
  const int initialSize = bitsPerPixel == 1 ? 3 : bitsPerPixel + 1;
  const int clearCode = 1 << (initialSize - 1);
  const int endCode = clearCode + 1;
  int codeSize = initialSize;
  int limit = 1 << initialSize;
  int last = endCode;

  // Slot values are codes (always above the end code), 0 for an empty slot.
  std::vector<std::uint16_t> slots(kHashSlots, 0);
  std::vector<LzwEntry> entries(kMaxCodes);

  const auto minimumCodeSize = static_cast<std::uint8_t>(initialSize - 1);
  output.WriteBuffer(&minimumCodeSize, 1);
  CodePacker packer(output, codeSize);
  packer.PutCode(clearCode);

  std::uint16_t n = 0;  // length of the current string
  int w = 0;            // code of the current string
  std::int32_t h = 0;
  int row = 0;
  int pass = 0;
  while (row < height) {
    const std::uint8_t* line = pixels + static_cast<std::size_t>(height - 1 - row) * rowBytes;
    for (int x = 0; x < width; ++x) {
      int p;
      if (bitsPerPixel == 8) {
        p = line[x];
      } else if (bitsPerPixel == 4) {
        p = (x & 1) ? (line[x >> 1] & 0x0F) : (line[x >> 1] >> 4);
      } else {
        p = (line[x >> 3] >> (7 - (x & 7))) & 1;
      }
      ++n;
      if (n == 1) {
        w = p;
        h = LzwStartHash(p);
        continue;
      }
      // The hash covers the whole string, and probing moves only i, so equal strings start at the
      // same slot. For 7 7 it is (7 + 2 + 4) * 3010 % 17777 = 3576.
      h = ((p + n + 4) * h) % kHashSlots;
      int i = h;
      for (;;) {
        const std::uint16_t code = slots[i];
        if (code == 0) break;
        const LzwEntry& e = entries[code];
        if (e.Prefix == w && e.Suffix == p) break;
        i = i + 1 == kHashSlots ? 0 : i + 1;
      }
      if (slots[i] != 0) {
        w = entries[slots[i]].Code;
        continue;
      }
      packer.PutCode(w);
      ++last;
      entries[last] = LzwEntry{static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(last),
                               static_cast<std::uint8_t>(p)};
      slots[i] = static_cast<std::uint16_t>(last);
      w = p;
      h = LzwStartHash(p);
      n = 1;
      // The width grows as soon as string 512 is added, for the next code. The decoder stores each
      // string one code later, so its free code reaches 512 at the same point.
      if (last >= limit) {
        limit *= 2;
        packer.SetCodeSize(++codeSize);
      } else if (last >= kLastCodeBeforeReset) {
        // The table is full: this pixel goes out on its own, then a clear.
        packer.PutCode(w);
        // The clear code must still go out at the old width, because the decoder narrows its codes
        // only after reading it.
        packer.PutCode(clearCode);
        n = 0;
        last = endCode;
        codeSize = initialSize;
        limit = 1 << initialSize;
        packer.SetCodeSize(codeSize);
        // Codes from before the clear no longer exist for the decoder. The entries can stay, as
        // they are reached only through slots.
        std::fill(slots.begin(), slots.end(), std::uint16_t{0});
      }
    }
    if (interlaced) {
      NextInterlacedRow(row, height, pass);
    } else {
      ++row;
    }
  }
  // After a reset on the last pixel that pixel is already out.
  if (n > 0) packer.PutCode(w);
  packer.PutCode(endCode);
  packer.FlushCodes();
}

}  // namespace plotvane
