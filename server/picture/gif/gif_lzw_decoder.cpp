// LZW decoder of GIF frames. Every read is bounded by the data, every code
// is checked against the table, and the decoder's state is set before use,
// so that any byte sequence decodes to a defined picture or a clear error.

#include <algorithm>
#include <array>
#include <memory>

#include "server/picture/gif/gif_lzw.h"
#include "server/picture/gif/gif_model.h"

namespace plotvane {

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kNoCode = -1;

// The code reader: bits of the data sub-blocks, least significant first.
struct ReadCodeState {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Position;
  std::uint32_t Bits = 0;   // bits held, least significant first
  int BitsHeld = 0;
  int BlockLeft = 0;        // bytes left in the current sub-block
  bool Ended = false;       // terminator or end of data met

  // The next code of codeSize bits, or kNoCode when the data end first.
  int GetCode(int codeSize) {
    while (BitsHeld < codeSize) {
      if (BlockLeft == 0) {
        if (Ended || Position >= Size) return Ended = true, kNoCode;
        BlockLeft = Data[Position++];
        if (BlockLeft == 0) return Ended = true, kNoCode;
      }
      if (Position >= Size) return Ended = true, kNoCode;
      Bits |= std::uint32_t{Data[Position++]} << BitsHeld;
      BitsHeld += 8;
      --BlockLeft;
    }
    const int code = static_cast<int>(Bits & ((1u << codeSize) - 1));
    Bits >>= codeSize;
    BitsHeld -= codeSize;
    return code;
  }
};

// Writes pixels in picture order, row by row or by interlace passes;
// ignores pixels once every row is written.
class PixelOutput {
 public:
  PixelOutput(std::uint8_t* indices, int width, int height, bool interlaced, int mask)
      : indices_(indices), width_(width), height_(height), interlaced_(interlaced), mask_(mask) {
    line_ = RowStart();
  }

  bool Done() const { return row_ >= height_; }

  void Put(int value) {
    if (row_ >= height_) return;
    line_[x_] = static_cast<std::uint8_t>(value & mask_);
    if (++x_ == width_) {
      x_ = 0;
      if (interlaced_) {
        NextInterlacedRow(row_, height_, pass_);
      } else {
        ++row_;
      }
      line_ = RowStart();
    }
  }

 private:
  std::uint8_t* RowStart() const {
    return row_ < height_ ? indices_ + static_cast<std::size_t>(row_) * static_cast<std::size_t>(width_) : nullptr;
  }

  std::uint8_t* indices_;
  std::uint8_t* line_;
  int width_;
  int height_;
  bool interlaced_;
  int mask_;
  int x_ = 0;
  int row_ = 0;
  int pass_ = 0;
};

struct DecoderTables {
  std::array<std::uint16_t, kMaxCodes> Prefix;
  std::array<std::uint8_t, kMaxCodes> Suffix;
  std::array<std::uint8_t, kMaxCodes + 1> Stack;
};

}  // namespace

bool ExpandLzw(const std::uint8_t* data, std::size_t size, int width, int height, bool interlaced, int frameBits,
               bool acceptDamaged, std::uint8_t* indices) {
  if (width <= 0 || height <= 0) return false;
  bool damaged = false;
  auto damage = [&](const char* message) {
    if (!acceptDamaged) RaiseGifError(message);
    damaged = true;
  };

  if (size == 0) {
    damage(kGifCorrupt);
    return true;
  }
  int minimumSize = data[0];
  bool badCodeSize = false;
  if (minimumSize < 2 || minimumSize > 9) {
    damage(kGifCodeSizeRange);
    badCodeSize = true;
    minimumSize = std::clamp(minimumSize, 2, 9);
  }

  const int clearCode = 1 << minimumSize;
  const int endCode = clearCode + 1;
  const int firstFree = clearCode + 2;
  int codeSize = minimumSize + 1;
  int limit = 1 << codeSize;
  int freeCode = firstFree;
  bool full = false;
  int old = kNoCode;
  int first = 0;
  bool afterClear = false;

  auto tables = std::make_unique<DecoderTables>();
  ReadCodeState reader{data, size, 1};
  PixelOutput out(indices, width, height, interlaced, (1 << std::clamp(frameBits, 1, 8)) - 1);

  while (!out.Done()) {
    const int code = reader.GetCode(codeSize);
    if (code == kNoCode) {
      damage(kGifCorrupt);  // the data end before the last pixel
      break;
    }
    if (code == clearCode) {
      codeSize = minimumSize + 1;
      limit = 1 << codeSize;
      freeCode = firstFree;
      full = false;
      old = kNoCode;
      afterClear = true;
      continue;
    }
    if (code == endCode) {
      damage(kGifCorrupt);  // the frame ends before its last pixel
      break;
    }
    // With a code size out of range only the pixel right after a clear
    // code is taken; the codes' meaning is unknown beyond it.
    if (badCodeSize && !(afterClear && old == kNoCode)) break;
    afterClear = false;

    if (old == kNoCode) {
      // The first code of a table must be a pixel.
      if (code >= clearCode) {
        damage(kGifCorrupt);
        break;
      }
      first = code;
      out.Put(code);
      old = code;
      continue;
    }
    if (code > freeCode || (code == freeCode && full)) {
      damage(kGifCorrupt);
      break;
    }
    int depth = 0;
    int current = code;
    if (code == freeCode) {
      // The string of the previous code and its own first pixel.
      tables->Stack[depth++] = static_cast<std::uint8_t>(first);
      current = old;
    }
    // Entries always point to a lower code, so the walk ends within the
    // table's size.
    while (current >= firstFree) {
      tables->Stack[depth++] = tables->Suffix[current];
      current = tables->Prefix[current];
    }
    first = current;
    tables->Stack[depth++] = static_cast<std::uint8_t>(first);
    while (depth > 0) out.Put(tables->Stack[--depth]);
    if (!full) {
      tables->Prefix[freeCode] = static_cast<std::uint16_t>(old);
      tables->Suffix[freeCode] = static_cast<std::uint8_t>(first);
      ++freeCode;
      if (freeCode >= limit) {
        if (codeSize >= 12) {
          full = true;
        } else {
          ++codeSize;
          limit *= 2;
        }
      }
    }
    old = code;
  }
  return damaged;
}

}  // namespace plotvane
