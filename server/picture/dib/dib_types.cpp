// Pixel kinds, row sizes, default palettes and resolution arithmetic of the
// device-independent bitmap graphic.

#include "server/picture/dib/dib_types.h"

#include <limits>

#include "platform/base/rounding.h"

namespace plotvane {

namespace {

constexpr const char* kInvalidFormat = "Internal error: Invalid image format";

struct DefaultPaletteSet {
  TDibPalette Mono;
  TDibPalette Shades16;
  TDibPalette Shades256;
  TDibPalette Color16;
  TDibPalette Color256;
};

void Put(TDibPalette& palette, int index, int red, int green, int blue) {
  palette.Entries[static_cast<std::size_t>(index)] =
      TDibPaletteEntry{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue), 0};
}

// The 16 colours (red, green, blue) that start both colour palettes.
constexpr int kSixteenColors[16][3] = {
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},   {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// The display palette holds six-bit levels; a level v shows as v x 4 plus
// its top two bits (63 gives 255).
constexpr int Level(int v) { return (v << 2) | (v >> 4); }

// The hue runs of the 256-colour palette: for each of three brightness
// steps three saturation steps, as six-bit levels low, three in between and
// high.
constexpr int kHueRuns[9][5] = {
    {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

constexpr int kGreyLevels[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

DefaultPaletteSet MakeDefaultPalettes() {
  DefaultPaletteSet set;
  for (TDibPalette* p : {&set.Mono, &set.Shades16, &set.Shades256, &set.Color16, &set.Color256}) {
    p->Version = DibPaletteVersion;
  }
  set.Mono.Count = 2;
  Put(set.Mono, 0, 0, 0, 0);
  Put(set.Mono, 1, 255, 255, 255);
  set.Shades16.Count = 16;
  for (int i = 0; i < 16; ++i) Put(set.Shades16, i, 17 * i, 17 * i, 17 * i);
  set.Shades256.Count = 256;
  for (int i = 0; i < 256; ++i) Put(set.Shades256, i, i, i, i);
  set.Color16.Count = 16;
  set.Color256.Count = 256;
  for (int i = 0; i < 16; ++i) {
    Put(set.Color16, i, kSixteenColors[i][0], kSixteenColors[i][1], kSixteenColors[i][2]);
    Put(set.Color256, i, kSixteenColors[i][0], kSixteenColors[i][1], kSixteenColors[i][2]);
  }
  int n = 16;
  for (int level : kGreyLevels) {
    const int v = Level(level);
    Put(set.Color256, n++, v, v, v);
  }
  // Each run goes round the colour circle from blue: red rises to magenta,
  // blue falls to red, green rises to yellow, red falls to green, blue
  // rises to cyan, green falls back toward blue.
  for (const auto& run : kHueRuns) {
    int s[5];
    for (int i = 0; i < 5; ++i) s[i] = Level(run[i]);
    const int lo = s[0], hi = s[4];
    for (int i = 0; i < 4; ++i) Put(set.Color256, n++, s[i], lo, hi);
    for (int i = 4; i > 0; --i) Put(set.Color256, n++, hi, lo, s[i]);
    for (int i = 0; i < 4; ++i) Put(set.Color256, n++, hi, s[i], lo);
    for (int i = 4; i > 0; --i) Put(set.Color256, n++, s[i], hi, lo);
    for (int i = 0; i < 4; ++i) Put(set.Color256, n++, lo, hi, s[i]);
    for (int i = 4; i > 0; --i) Put(set.Color256, n++, lo, s[i], hi);
  }
  // The last 8 entries stay black.
  return set;
}

const DefaultPaletteSet& Palettes() {
  static const DefaultPaletteSet set = MakeDefaultPalettes();
  return set;
}

}  // namespace

std::string DibKindName(TDibImageKind kind) {
  switch (kind) {
    case ifMono: return "Black and white";
    case ifShades16: return "16 shades of gray";
    case ifShades256: return "256 shades of gray";
    case ifColor16: return "16 color";
    case ifColor256: return "256 color";
    case ifColor24: return "True color";
  }
  throw EDerureduError(kInvalidFormat);
}

int DibKindBits(TDibImageKind kind) {
  switch (kind) {
    case ifMono: return 1;
    case ifShades16: return 4;
    case ifShades256: return 8;
    case ifColor16: return 4;
    case ifColor256: return 8;
    case ifColor24: return 24;
  }
  throw EDerureduError(kInvalidFormat);
}

TDibImageKind DibKindOfBitCount(int bits) {
  switch (bits) {
    case 1: return ifMono;
    case 4: return ifColor16;
    case 8: return ifColor256;
    case 24: return ifColor24;
    default: throw EDerureduError("Unsupported bit count");
  }
}

bool DibKindHasPalette(TDibImageKind kind) { return DibKindBits(kind) <= 8; }

std::int64_t DibRowBytes(std::int64_t width, int bits) {
  // Widths here are at most a few tens of thousands; anything that would
  // make a row beyond 2^31 bytes is refused before the multiplication can
  // overflow.
  if (width < 0 || bits < 0 || bits > 64 || width > (std::int64_t{1} << 31) / 8) {
    throw EDerureduError("Invalid image size");
  }
  return (width * bits + 31) / 32 * 4;
}

const TDibPalette& DefaultPalette(TDibImageKind kind) {
  const DefaultPaletteSet& set = Palettes();
  switch (kind) {
    case ifMono: return set.Mono;
    case ifShades16: return set.Shades16;
    case ifShades256: return set.Shades256;
    case ifColor16: return set.Color16;
    case ifColor256: return set.Color256;
    case ifColor24: break;
  }
  throw EDerureduError(kInvalidFormat);
}

void BuildDefaultPalettes() { (void)Palettes(); }

std::int32_t DpiToPixelsPerMeter(int dpi) { return Round(static_cast<double>(dpi) * DibInchesPerMeter); }

int PixelsPerMeterToDpi(std::int32_t pixelsPerMeter) {
  return Round(static_cast<double>(pixelsPerMeter) / DibInchesPerMeter);
}

void RaiseOsResourceError() {
  // The platform's text for running out of memory, as the bitmaps give it.
  throw EOutOfResources("Not enough storage is available to process this command");
}

}  // namespace plotvane
