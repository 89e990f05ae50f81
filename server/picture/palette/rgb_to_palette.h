#pragma once
// TRgbToPaletteConverter: the nearest palette entry of a colour, with a
// cache of recent answers.

#include <array>
#include <cstdint>

#include "server/picture/dib/dib_types.h"

namespace plotvane {

class TRgbToPaletteConverter {
 public:
  static constexpr std::size_t CacheSize = 1020;

  // Reads palette (not owned), which must outlive the converter.
  explicit TRgbToPaletteConverter(const TDibPalette& palette);

  // The index of the entry nearest to rgb (red in bits 16-23, green 8-15,
  // blue 0-7) by squared distance; the first of equally near entries.
  int NearestPaletteIndex(std::uint32_t rgb);

  std::uint32_t Hits() const { return hits_; }
  std::uint32_t Misses() const { return misses_; }

 private:
  struct Slot {
    std::uint32_t Color = 0;
    std::int16_t Index = -1;  // -1: empty
  };

  const TDibPalette* palette_;
  std::array<Slot, CacheSize> cache_{};
  std::uint32_t hits_ = 0;
  std::uint32_t misses_ = 0;
};

}  // namespace plotvane
