/*
 * Turns a true-colour picture into 8-bit indices and a palette, either through a fixed grey ramp
 * or through a histogram. The histogram path counts masked colours, restarting with looser masks
 * until they fit the table, then picks the palette and maps the pixels. One TColorCounts carries
 * the state between these steps: the masks used for counting must still be in place when pixels
 * are mapped, and the palette choice uses up the counts. ReduceBitmapColors writes its results
 * straight into a BMP image in memory, while ReduceByHistogram works on buffers of the caller.
 */
#include "server/picture/palette/color_reduction.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/base/exception.h"

namespace plotvane {

namespace {

// Identifies a masked colour for the run cache; never a real colour.
constexpr std::uint32_t kNoColor = 0xFFFFFFFF;

inline std::uint32_t ColorKey(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return blue | (std::uint32_t{green} << 8) | (std::uint32_t{red} << 16);
}

inline int NextSlot(int slot) { return slot + 1 == kColorCountSlots ? 0 : slot + 1; }

// The slot holding the masked colour, or the empty slot where it belongs.
inline int FindSlot(const TColorCounts& counts, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Linear probing from the hash. Colours with the same channels in another order collide: (1, 2,
  // 3) and (3, 2, 1) both hash to 60, so the second one stored moves on to 61 if that is free.
  int slot = ColorHash(red, green, blue);
  // The table holds at most 2049 entries in 5191 slots, so an empty slot
  // always ends the probe.
  while (counts.Slots[slot] != kEmptySlot) {
    const TColorCountEntry& e = counts.Entries[counts.Slots[slot]];
    if (e.Red == red && e.Green == green && e.Blue == blue) break;
    slot = NextSlot(slot);
  }
  return slot;
}

// One loosening step: green when red < green, else red when red > blue,
// else blue; each shift drops the bit that leaves the byte.
void LoosenMasks(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  // From 255, 255, 255 the steps take a bit from blue, then red, then green, and the cycle
  // repeats: blue 254, red 254, green 254, blue 252.
  if (red < green) {
    green = static_cast<std::uint8_t>(green << 1);
  } else if (red > blue) {
    red = static_cast<std::uint8_t>(red << 1);
  } else {
    blue = static_cast<std::uint8_t>(blue << 1);
  }
}

void ReduceRows(const TTrueColorRows& rows, TRGBQuad* palette, std::uint8_t redMask, std::uint8_t greenMask,
                std::uint8_t blueMask, int colorsWanted, std::uint8_t* pixels8, std::size_t rowBytes8) {
  std::unique_ptr<TColorCounts> counts = CreateColorCounts(redMask, greenMask, blueMask);
  while (!CountColors(*counts, rows)) {
    // Ends: with every mask 0 the picture has one colour.
    LoosenMasks(redMask, greenMask, blueMask);
    // The failed count left slots filled for the old masks, so the table is emptied before each
    // retry.
    ResetColorCounts(*counts, redMask, greenMask, blueMask);
  }
  ChoosePalette(*counts, palette, colorsWanted);
  MapPixelsToPalette(*counts, rows, pixels8, rowBytes8);
}

void ReduceRowsToGray(const TTrueColorRows& rows, TRGBQuad* palette, std::uint8_t* pixels8, std::size_t rowBytes8) {
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    palette[i] = TRGBQuad{v, v, v, 0};
  }
  for (int y = 0; y < rows.Height; ++y) {
    const std::uint8_t* p = rows.Bits + y * rows.RowStride;
    std::uint8_t* out = pixels8 + static_cast<std::size_t>(y) * rowBytes8;
    for (int x = 0; x < rows.Width; ++x, p += rows.PixelStep) {
      // The weights sum to 256 and the 128 rounds, so white gives 255 and pure red 77. The result
      // is also the palette index, as entry i is grey i.
      out[x] = static_cast<std::uint8_t>((p[2] * 77 + p[1] * 150 + p[0] * 29 + 128) >> 8);
    }
  }
}

}  // namespace

int ColorHash(int red, int green, int blue) {
  // The product peaks at 510 x 510 x 510 = 132,651,000, which fits 32 bits; white lands in slot
  // 186.
  return static_cast<int>(static_cast<std::int32_t>((red + green) * (green + blue) * (blue + red)) % kColorCountSlots);
}

std::unique_ptr<TColorCounts> CreateColorCounts(std::uint8_t redMask, std::uint8_t greenMask, std::uint8_t blueMask) {
  auto counts = std::make_unique<TColorCounts>();
  // A zero slot would point to entry 0, so the slots must be set to kEmptySlot before the first
  // count.
  ResetColorCounts(*counts, redMask, greenMask, blueMask);
  return counts;
}

void ResetColorCounts(TColorCounts& counts, std::uint8_t redMask, std::uint8_t greenMask, std::uint8_t blueMask) {
  counts.EntryCount = 0;
  counts.RedMask = redMask;
  counts.GreenMask = greenMask;
  counts.BlueMask = blueMask;
  // Old entries stay in the array but can't be reached, and CountColors rewrites all their fields
  // when it stores a colour.
  counts.Slots.fill(kEmptySlot);
}

bool CountColors(TColorCounts& counts, const TTrueColorRows& rows) {
  const std::uint8_t rm = counts.RedMask, gm = counts.GreenMask, bm = counts.BlueMask;
  int stored = 0;
  std::uint32_t lastKey = kNoColor;
  int lastEntry = 0;
  for (int y = 0; y < rows.Height; ++y) {
    const std::uint8_t* p = rows.Bits + y * rows.RowStride;
    for (int x = 0; x < rows.Width; ++x, p += rows.PixelStep) {
      const std::uint8_t b = p[0] & bm, g = p[1] & gm, r = p[2] & rm;
      const std::uint32_t key = ColorKey(r, g, b);
      if (key == lastKey) {  // runs are common in charts
        ++counts.Entries[lastEntry].Count;
        continue;
      }
      const int slot = FindSlot(counts, r, g, b);
      if (counts.Slots[slot] == kEmptySlot) {
        if (stored == kColorCountEntries) return false;
        TColorCountEntry& e = counts.Entries[stored];
        e.Blue = b;
        e.Green = g;
        e.Red = r;
        e.Count = 1;
        e.PaletteIndex = 0;
        counts.Slots[slot] = static_cast<std::uint16_t>(stored);
        lastEntry = stored++;
      } else {
        lastEntry = counts.Slots[slot];
        ++counts.Entries[lastEntry].Count;
      }
      lastKey = key;
    }
  }
  counts.EntryCount = stored;
  return true;
}

// Picks the highest remaining count for each palette entry in turn; on a tie the colour met first
// wins. Counts of 5, 9 and 9 get indices 2, 0 and 1. A chosen colour's count is set to 0, so a
// second choice from the same table needs a new count first.
void ChoosePalette(TColorCounts& counts, TRGBQuad* palette, int colorsWanted) {
  const int wanted = std::clamp(colorsWanted, 0, 256);
  int i = 0;
  for (; i < wanted && i < counts.EntryCount; ++i) {
    int best = -1;
    std::int32_t bestCount = 0;
    for (int e = 0; e < counts.EntryCount; ++e) {
      if (counts.Entries[e].Count > bestCount) {
        bestCount = counts.Entries[e].Count;
        best = e;
      }
    }
    if (best < 0) break;  // every colour chosen
    TColorCountEntry& winner = counts.Entries[best];
    winner.PaletteIndex = static_cast<std::uint8_t>(i);
    winner.Count = 0;
    palette[i] = TRGBQuad{winner.Blue, winner.Green, winner.Red, 0};
  }
  // The palette must have room for 256 entries even when colorsWanted is smaller.
  for (int j = i; j < 256; ++j) palette[j] = TRGBQuad{128, 128, 128, 0};
  for (int e = 0; e < counts.EntryCount; ++e) {
    TColorCountEntry& entry = counts.Entries[e];
    if (entry.Count == 0) continue;
    // Just above the largest possible distance, 3 x 255 x 255 = 195,075, so the first candidate is
    // always taken.
    int bound = 0x30000;
    int nearest = 0;
    // Colours are left over only when all wanted entries were filled, so this search never meets
    // the grey filler.
    for (int j = 0; j < wanted; ++j) {
      const int dr = int{entry.Red} - palette[j].rgbRed;
      const int dg = int{entry.Green} - palette[j].rgbGreen;
      const int db = int{entry.Blue} - palette[j].rgbBlue;
      const int d = dr * dr + dg * dg + db * db;
      if (d < bound) {
        bound = d;
        nearest = j;
      }
    }
    entry.PaletteIndex = static_cast<std::uint8_t>(nearest);
  }
}

void MapPixelsToPalette(const TColorCounts& counts, const TTrueColorRows& rows, std::uint8_t* pixels8,
                        std::size_t rowBytes8) {
  const std::uint8_t rm = counts.RedMask, gm = counts.GreenMask, bm = counts.BlueMask;
  std::uint32_t lastKey = kNoColor;
  std::uint8_t lastIndex = 0;
  for (int y = 0; y < rows.Height; ++y) {
    const std::uint8_t* p = rows.Bits + y * rows.RowStride;
    std::uint8_t* out = pixels8 + static_cast<std::size_t>(y) * rowBytes8;
    for (int x = 0; x < rows.Width; ++x, p += rows.PixelStep) {
      // The pixel is read before its index is stored, and with 24-bit rows the output falls behind
      // the input, so both buffers may start at the same address: at width 5, row 1 is read from
      // byte 16 and written from byte 8.
      const std::uint8_t b = p[0] & bm, g = p[1] & gm, r = p[2] & rm;
      const std::uint32_t key = ColorKey(r, g, b);
      if (key != lastKey) {
        const int slot = FindSlot(counts, r, g, b);
        // Every masked colour of the picture was counted.
        lastIndex = counts.Slots[slot] == kEmptySlot ? 0 : counts.Entries[counts.Slots[slot]].PaletteIndex;
        lastKey = key;
      }
      out[x] = lastIndex;
    }
  }
}

void ReduceByHistogram(const TBitmapInfoHeader& header, TRGBQuad* palette, const std::uint8_t* pixels24,
                       std::uint8_t redMask, std::uint8_t greenMask, std::uint8_t blueMask, int colorsWanted,
                       std::uint8_t* pixels8) {
  TTrueColorRows rows;
  rows.Bits = pixels24;
  rows.Width = header.biWidth;
  // A negative height marks a top-down DIB; rows are taken in memory order, so the output keeps
  // the input's order.
  rows.Height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  rows.PixelStep = 3;
  rows.RowStride = static_cast<std::ptrdiff_t>(ScanLineBytes(rows.Width, 24, 32));
  ReduceRows(rows, palette, redMask, greenMask, blueMask, colorsWanted, pixels8, ScanLineBytes(rows.Width, 8, 32));
}

std::unique_ptr<TMemoryStream> ReduceBitmapColors(const TBitmap& bitmap, TPixelFormat format,
                                                  TColorReduction method) {
  if (bitmap.Empty()) RaiseInvalidBitmap();
  std::unique_ptr<TMemoryStream> stream = std::make_unique<TMemoryStream>();
  if (BitmapPixelFormat(bitmap) == format) {
    const std::vector<std::uint8_t> own = bitmap.SaveToBytes();
    stream->WriteBuffer(own.data(), own.size());
    stream->SetPosition(0);
    return stream;
  }
  // Our bitmaps are 24-bit, so every other format asked for gets the
  // 8-bit picture the writer needs.
  TBitmapInfoHeader header;
  FillDibHeader(bitmap, header, pf8bit);
  const TDibSizes sizes = DibSizes(bitmap, pf8bit);
  const std::size_t offset = kDibFileHeaderSize + sizes.InfoSize;
  const std::size_t total = offset + sizes.ImageSize;
  if (total > std::numeric_limits<std::uint32_t>::max()) RaiseInvalidBitmap();
  stream->SetSize(static_cast<std::int64_t>(total));  // zero-filled, padding included
  // The pointers are taken once the stream has its final size; nothing resizes it later.
  std::uint8_t* block = stream->Memory();
  WriteDibFileHeader(block, static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(offset));
  std::memcpy(block + kDibFileHeaderSize, &header, sizeof header);
  auto* palette = reinterpret_cast<TRGBQuad*>(block + kDibFileHeaderSize + kDibInfoHeaderSize);

  // The bitmap's rows are read in place, bottom row first.
  TTrueColorRows rows;
  rows.Width = bitmap.Width();
  rows.Height = bitmap.Height();
  rows.PixelStep = 4;
  // BMP rows go bottom first, so the scan starts at the last row and steps back: with 3 rows and a
  // stride of 40, the offsets are 80, 40, 0.
  rows.Bits = bitmap.Bits() + static_cast<std::ptrdiff_t>(rows.Height - 1) * bitmap.Stride();
  rows.RowStride = -bitmap.Stride();
  const std::size_t rowBytes8 = ScanLineBytes(rows.Width, 8, 32);
  if (method == rmGrayscale) {
    ReduceRowsToGray(rows, palette, block + offset, rowBytes8);
  } else {
    ReduceRows(rows, palette, 255, 255, 255, 256, block + offset, rowBytes8);
  }
  stream->SetPosition(0);
  return stream;
}

}  // namespace plotvane
