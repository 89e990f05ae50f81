// TPngGraphic reading. The file comes from outside: the codec caps its
// dimensions and refuses files too short for their picture before anything
// is allocated; the picture is built whole beside the current one and only
// then replaces it.

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/png/png_codec.h"
#include "server/PvPngGr.h"

namespace plotvane {

namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr const char* kNotValid = "PNG file is not valid or corrupted";

// The picture kind of a file's bit depth and colour type.
TDibImageKind KindOf(int bitDepth, int colorType) {
  const bool known = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
  if (!known) throw EPNGError("Invalid bit depth");
  if (bitDepth <= 4) {
    if (colorType == PV_PNG_GRAY) return bitDepth == 1 ? ifMono : ifShades16;
    if (colorType == PV_PNG_PALETTE) return bitDepth == 1 ? ifMono : ifColor16;
    throw EPNGError("Invalid color type for bit depth");
  }
  switch (colorType) {
    case PV_PNG_GRAY:
    case PV_PNG_GRAY_ALPHA: return ifShades256;
    case PV_PNG_PALETTE: return ifColor256;
    case PV_PNG_RGB:
    case PV_PNG_RGB_ALPHA: return ifColor24;
    default: throw EPNGError("Invalid color type for bit depth");
  }
}

// The file's palette (after libpng's changes for gamma and background).
TDibPalette PngPaletteToLog(const pv_png_header& header) {
  TDibPalette palette;
  palette.Version = DibPaletteVersion;
  palette.Count = static_cast<std::uint16_t>(std::clamp(header.palette_count, 1, 256));
  for (std::size_t i = 0; i < palette.Count; ++i) {
    palette.Entries[i] = TDibPaletteEntry{header.palette[i].red, header.palette[i].green, header.palette[i].blue, 0};
  }
  return palette;
}

// The value of 2-bit pixel x of a row, most significant pair first.
inline int Get2BitPixel(const std::uint8_t* row, int x) { return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3; }

}  // namespace

// Receives the header and hands out row storage. The callbacks run inside
// libpng's C frames: an exception is kept and raised again once the codec
// has returned.
struct TPngGraphic::ReadContext {
  const TPngGraphic* Graphic;
  TStream* Stream;
  std::unique_ptr<Image> Picture;
  // 2-bit files are read whole into these rows first, then widened.
  std::vector<std::uint8_t> TwoBitRows;
  std::size_t TwoBitRowBytes = 0;
  int Passes = 1;
  int Height = 0;
  pv_png_header Header{};
  std::exception_ptr Error;

  static std::size_t Read(void* context, unsigned char* data, std::size_t size) noexcept {
    auto* c = static_cast<ReadContext*>(context);
    try {
      return c->Stream->Read(data, size);
    } catch (...) {
      c->Error = std::current_exception();
      return 0;
    }
  }

  static int Begin(void* context, const pv_png_header* header) noexcept {
    auto* c = static_cast<ReadContext*>(context);
    try {
      c->Begin(*header);
      return 0;
    } catch (...) {
      c->Error = std::current_exception();
      return 1;
    }
  }

  void Begin(const pv_png_header& header) {
    Header = header;
    const TDibImageKind kind = KindOf(header.bit_depth, header.color_type);
    // What libpng delivers must be exactly the picture's row layout.
    const int deliveredBits = header.output_bit_depth * header.output_channels;
    const int expectedBits = header.bit_depth == 2 ? 2 : DibKindBits(kind);
    if (deliveredBits != expectedBits) throw EPNGError("Unsupported PNG pixel layout");
    TDibPalette palette;
    const bool ownPalette = header.color_type == PV_PNG_PALETTE;
    if (ownPalette) palette = PngPaletteToLog(header);
    Picture = MakeImage(static_cast<int>(header.width), static_cast<int>(header.height), kind,
                        ownPalette ? &palette : nullptr, header.x_dpi, header.y_dpi);
    Height = static_cast<int>(header.height);
    Passes = std::max(header.passes, 1);
    if (header.bit_depth == 2) {
      TwoBitRowBytes = header.output_row_bytes;
      TwoBitRows.assign(TwoBitRowBytes * header.height, 0);
    } else if (header.output_row_bytes > Picture->RowBytes) {
      throw EPNGError("Unsupported PNG pixel layout");
    }
    Graphic->Progress(psRunning, 0);
  }

  static unsigned char* Row(void* context, int pass, int y) noexcept {
    auto* c = static_cast<ReadContext*>(context);
    if (!c->Picture || y < 0 || y >= c->Height) return nullptr;
    try {
      if (y == c->Height - 1) c->Graphic->Progress(psRunning, (pass + 1) * 100 / c->Passes);
    } catch (...) {
      c->Error = std::current_exception();
      return nullptr;
    }
    if (!c->TwoBitRows.empty()) return c->TwoBitRows.data() + static_cast<std::size_t>(y) * c->TwoBitRowBytes;
    return ScanLineOf(*c->Picture, y);
  }

  // 2-bit values become palette indices: 0, 5, 10, 15 in the 16 greys of a
  // grey file, the values themselves in a palette file.
  void Unpack2BitRows() {
    const int factor = Header.color_type == PV_PNG_GRAY ? 5 : 1;
    const int width = static_cast<int>(Header.width);
    for (int y = 0; y < Height; ++y) {
      const std::uint8_t* from = TwoBitRows.data() + static_cast<std::size_t>(y) * TwoBitRowBytes;
      std::uint8_t* to = ScanLineOf(*Picture, y);
      for (int x = 0; x < width; ++x) {
        const int value = Get2BitPixel(from, x) * factor;
        if (x % 2 == 0) {
          to[x / 2] = static_cast<std::uint8_t>(value << 4);
        } else {
          to[x / 2] = static_cast<std::uint8_t>(to[x / 2] | value);
        }
      }
    }
  }
};

void TPngGraphic::LoadImageFromStream(TStream& stream, int index) {
  (void)index;
  Progress(psStarting, 0);
  std::uint8_t head[8] = {};
  if (stream.Read(head, sizeof head) != sizeof head || std::memcmp(head, kSignature, sizeof head) != 0) {
    throw EPNGError(kNotValid);
  }

  pv_png_read_options options{};
  options.max_width = MaxDimension;
  options.max_height = MaxDimension;
  options.max_pixels = static_cast<unsigned long long>(readPixelLimit_);
  const std::int64_t left = stream.Size() - stream.Position();
  options.data_size = left > 0 ? static_cast<unsigned long long>(left) : 0;
  options.use_own_background = useOwnBackground_ ? 1 : 0;
  options.own_background = pv_png_color{static_cast<unsigned char>(backgroundRgb_ >> 16),
                                        static_cast<unsigned char>(backgroundRgb_ >> 8),
                                        static_cast<unsigned char>(backgroundRgb_)};

  ReadContext context;
  context.Graphic = this;
  context.Stream = &stream;
  pv_png_reader reader{&context, &ReadContext::Read, &ReadContext::Begin, &ReadContext::Row};
  char message[PV_PNG_MESSAGE_SIZE];
  if (pv_png_decode(&options, &reader, message) != 0) {
    if (context.Error) std::rethrow_exception(context.Error);
    throw EPNGError(message[0] ? message : kNotValid);
  }
  if (!context.Picture) throw EPNGError(kNotValid);
  if (!context.TwoBitRows.empty()) context.Unpack2BitRows();

  if (context.Header.gamma_set) gammaValue_ = context.Header.gamma;
  srgbIntent_ = context.Header.has_srgb ? context.Header.srgb_intent : -1;
  SetImage(std::move(context.Picture));
  Progress(psEnding, 100);
}

}  // namespace plotvane
