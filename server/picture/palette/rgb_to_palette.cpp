/*
 * Finds the palette entry nearest to a colour by scanning the palette, and keeps recent answers in
 * a direct-mapped cache so that repeated colours can skip the scan.
 */
#include "server/picture/palette/rgb_to_palette.h"

#include <algorithm>
#include <limits>

namespace plotvane {

TRgbToPaletteConverter::TRgbToPaletteConverter(const TDibPalette& palette) : palette_(&palette) {}

int TRgbToPaletteConverter::NearestPaletteIndex(std::uint32_t rgb) {
  // Colours that differ by a multiple of 1020 share a slot, the newer answer replacing the older:
  // 5 and 1025 do.
  Slot& slot = cache_[rgb % CacheSize];
  if (slot.Index >= 0 && slot.Color == rgb) {
    ++hits_;
    return slot.Index;
  }
  ++misses_;
  const int red = static_cast<int>((rgb >> 16) & 0xFF), green = static_cast<int>((rgb >> 8) & 0xFF),
            blue = static_cast<int>(rgb & 0xFF);
  // Count is capped at the array's size; with no entries the answer is 0.
  const int count = std::min<int>(palette_->Count, static_cast<int>(palette_->Entries.size()));
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < count; ++i) {
    const TDibPaletteEntry& e = palette_->Entries[static_cast<std::size_t>(i)];
    const int dr = e.Red - red, dg = e.Green - green, db = e.Blue - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  slot.Color = rgb;
  slot.Index = static_cast<std::int16_t>(best);
  return best;
}

}  // namespace plotvane
