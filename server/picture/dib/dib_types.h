#pragma once
// The pixel kinds, headers, palettes and resolution arithmetic of the
// device-independent bitmap graphic (see PvDiGrph.h).

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/exception.h"

namespace plotvane {

// Failures of the device-independent bitmap graphic.
PV_DECLARE_EXCEPTION(EDerureduError, Exception);

// The pixel kind of a picture.
enum TDibImageKind : int { ifMono, ifShades16, ifShades256, ifColor16, ifColor256, ifColor24 };

// "Black and white" ... "True color"; EDerureduError for another value.
std::string DibKindName(TDibImageKind kind);
// 1, 4, 8, 4, 8 or 24; EDerureduError "Internal error: Invalid image format"
// for another value.
int DibKindBits(TDibImageKind kind);
// 1, 4, 8 and 24 bits give ifMono, ifColor16, ifColor256 and ifColor24;
// another count fails with EDerureduError "Unsupported bit count".
TDibImageKind DibKindOfBitCount(int bits);
// True for the kinds with a colour table.
bool DibKindHasPalette(TDibImageKind kind);

// Bytes of one row, padded to 4: (width x bits + 31) div 32 x 4. Refuses
// (EDerureduError) a negative width or bit count, or a row beyond 2^31.
std::int64_t DibRowBytes(std::int64_t width, int bits);

// The 40-byte information header of a device-independent bitmap.
struct TDibInfoHeader {
  std::uint32_t Size = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // positive: rows bottom-up
  std::uint16_t Planes = 0;
  std::uint16_t BitCount = 0;
  std::uint32_t Compression = 0;
  std::uint32_t ImageSize = 0;
  std::int32_t XPixelsPerMeter = 0;
  std::int32_t YPixelsPerMeter = 0;
  std::uint32_t ColorsUsed = 0;
  std::uint32_t ColorsImportant = 0;
};

// One colour-table entry as the bitmap stores it.
struct TDibColor {
  std::uint8_t Blue = 0;
  std::uint8_t Green = 0;
  std::uint8_t Red = 0;
  std::uint8_t Reserved = 0;
  friend bool operator==(const TDibColor&, const TDibColor&) = default;
};

// The header and a 256-entry colour table.
struct TDibBitmapInfo {
  TDibInfoHeader Header;
  std::array<TDibColor, 256> Colors{};
};

struct TDibPaletteEntry {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::uint8_t Flags = 0;
  friend bool operator==(const TDibPaletteEntry&, const TDibPaletteEntry&) = default;
};

// A logical palette: version 0x300, the count of entries used, 256 entries.
struct TDibPalette {
  std::uint16_t Version = 0;
  std::uint16_t Count = 0;
  std::array<TDibPaletteEntry, 256> Entries{};
};

inline constexpr std::uint16_t DibPaletteVersion = 0x300;

// A colour with red in bits 16-23, green in 8-15 and blue in 0-7.
inline constexpr std::uint32_t MakeRgbValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) | blue;
}

// The default palette of a palette kind (black and white, 16 greys, 256
// greys, 16 colours, the 256-colour display palette); ifColor24 has none
// (EDerureduError). Built once, read-only afterwards.
const TDibPalette& DefaultPalette(TDibImageKind kind);
// Builds the default palettes (the unit's start-up); later calls do nothing.
void BuildDefaultPalettes();

// Resolution: pixels per metre = Round(dpi x 39.370078740157480317), and
// back; both round to nearest with halves to even and saturate.
inline constexpr double DibInchesPerMeter = 39.370078740157480317;
std::int32_t DpiToPixelsPerMeter(int dpi);
int PixelsPerMeterToDpi(std::int32_t pixelsPerMeter);

// Exhausted resources (no memory for a picture): EOutOfResources with the
// platform's text.
[[noreturn]] void RaiseOsResourceError();

}  // namespace plotvane
