// TPngGraphic writing: every value given to libpng is fixed here; the
// codec in platform/png turns libpng's errors into a returned message.

#include <algorithm>
#include <array>
#include <exception>

#include "platform/base/rounding.h"
#include "platform/png/png_codec.h"
#include "server/PvPngGr.h"

namespace plotvane {

namespace {

constexpr const char* kGrayTransparency =
    "Gray scale transparent PNG images are not supported.\rUse the ifColor16 or ifColor256 image format instead.";

unsigned long PixelsPerMetre(int dpi) {
  // round(dpi / 0.0254); a negative resolution writes 0.
  const std::int64_t v = Round64(static_cast<double>(dpi) / 0.0254);
  return v <= 0 ? 0UL : static_cast<unsigned long>(std::min<std::int64_t>(v, 0x7FFFFFFF));
}

// The palette's entries as PLTE holds them; answers their count.
int LogPaletteToPng(const TDibPalette& palette, std::array<pv_png_color, 256>& plte) {
  const std::size_t count = std::min<std::size_t>(palette.Count, plte.size());
  for (std::size_t i = 0; i < count; ++i) {
    plte[i] = pv_png_color{palette.Entries[i].Red, palette.Entries[i].Green, palette.Entries[i].Blue};
  }
  return static_cast<int>(count);
}

pv_png_color ColorOf(std::uint32_t rgb) {
  return pv_png_color{static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                      static_cast<unsigned char>(rgb)};
}

}  // namespace

// Hands the rows to the codec and the bytes to the stream, reporting
// progress once per row. The callbacks run inside libpng's C frames, so an
// exception is kept and raised again once the codec has returned.
struct TPngGraphic::WriteContext {
  const TPngGraphic* Graphic;
  TStream* Stream;
  int Passes;
  std::exception_ptr Error;

  static int Write(void* context, const unsigned char* data, std::size_t size) noexcept {
    auto* c = static_cast<WriteContext*>(context);
    try {
      c->Stream->WriteBuffer(data, size);
      return 0;
    } catch (...) {
      c->Error = std::current_exception();
      return 1;
    }
  }

  static const unsigned char* Row(void* context, int pass, int y) noexcept {
    auto* c = static_cast<WriteContext*>(context);
    const int height = c->Graphic->Height();
    if (y < 0 || y >= height) return nullptr;
    try {
      const long long done = static_cast<long long>(pass) * height + y + 1;
      c->Graphic->Progress(psRunning, static_cast<int>(done * 100 / (static_cast<long long>(c->Passes) * height)));
    } catch (...) {
      c->Error = std::current_exception();
      return nullptr;
    }
    return c->Graphic->ScanLineAddress(y);
  }
};

void TPngGraphic::SaveToStream(TStream& stream) const {
  Progress(psStarting, 0);
  const TDibImageKind kind = ImageKind();
  const int colorType = PngColorType(kind);
  const bool grey = colorType == PV_PNG_GRAY;
  if (writeTransparency_ && grey && !Empty()) throw EPNGError(kGrayTransparency);

  pv_png_write_options options{};
  options.width = static_cast<unsigned>(std::max(Width(), 0));
  options.height = static_cast<unsigned>(std::max(Height(), 0));
  options.bit_depth = PngBitDepth(kind);
  options.color_type = colorType;
  options.interlaced = writeInterlaced_ ? 1 : 0;
  options.bgr = kind == ifColor24 ? 1 : 0;

  const TDibPalette& palette = Palette();
  std::array<pv_png_color, 256> plte{};
  if (colorType == PV_PNG_PALETTE) {
    options.palette = plte.data();
    options.palette_count = LogPaletteToPng(palette, plte);
  }
  options.x_pixels_per_metre = PixelsPerMetre(GetXDpi());
  options.y_pixels_per_metre = PixelsPerMetre(GetYDpi());
  options.gamma = gammaValue_;

  // The nearest entries for bKGD and tRNS come from a converter of its own:
  // writing leaves the picture's cache alone.
  TRgbToPaletteConverter converter(palette);
  if (writeBackground_) {
    if (kind == ifColor24) {
      options.background_kind = PV_PNG_BACKGROUND_RGB;
      options.background_rgb = ColorOf(backgroundRgb_);
    } else if (grey) {
      options.background_kind = PV_PNG_BACKGROUND_GRAY;
      options.background_gray = static_cast<unsigned>(converter.NearestPaletteIndex(backgroundRgb_));
    } else {
      options.background_kind = PV_PNG_BACKGROUND_INDEX;
      options.background_index = static_cast<unsigned>(converter.NearestPaletteIndex(backgroundRgb_));
    }
  }
  std::array<unsigned char, 256> alpha{};
  if (writeTransparency_) {
    if (kind == ifColor24) {
      options.transparency_kind = PV_PNG_TRANSPARENCY_RGB;
      options.transparency_rgb = ColorOf(transparentRgb_);
    } else if (!grey) {
      // 16 or 256 entries, as far as the palette goes (libpng drops a table
      // longer than the palette).
      const int entries = std::min<int>(kind == ifColor16 ? 16 : 256, palette.Count);
      std::fill(alpha.begin(), alpha.end(), static_cast<unsigned char>(255));
      const int clear = converter.NearestPaletteIndex(transparentRgb_);
      if (clear < entries) alpha[static_cast<std::size_t>(clear)] = 0;
      options.transparency_kind = PV_PNG_TRANSPARENCY_ALPHA_TABLE;
      options.transparency_alpha = alpha.data();
      options.transparency_count = entries;
    }
  }
  switch (compressionSetting_) {
    case 0: options.compression_level = 1; break;
    case 1: options.compression_level = 5; break;
    case 2: options.compression_level = 9; break;
    default: options.compression_level = -1; break;
  }

  WriteContext context{this, &stream, writeInterlaced_ ? 7 : 1, nullptr};
  pv_png_writer writer{&context, &WriteContext::Write, &WriteContext::Row};
  char message[PV_PNG_MESSAGE_SIZE];
  if (pv_png_encode(&options, &writer, message) != 0) {
    if (context.Error) std::rethrow_exception(context.Error);
    throw EPNGError(message[0] ? message : "PNG error");
  }
  Progress(psEnding, 100);
}

}  // namespace plotvane
