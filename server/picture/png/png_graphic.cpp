// TPngGraphic: settings, signature, registration. Writing is in
// png_write.cpp, reading in png_read.cpp.

#include <algorithm>
#include <cstring>

#include "server/PvPngGr.h"

namespace plotvane {

// Gives the PNG colour type: 0 for grey, 3 for palette, 2 for RGB. Mono and grey kinds both count
// as grey, a type that needs no palette.
int PngColorType(TDibImageKind kind) {
  switch (kind) {
    case ifMono:
    case ifShades16:
    case ifShades256: return 0;
    case ifColor16:
    case ifColor256: return 3;
    case ifColor24: return 2;
  }
  // Reached only by a value outside the listed kinds.
  throw EDerureduError("Internal error: Invalid image format");
}

// PNG depth is per sample, so 24-bit colour counts as three samples of 8.
int PngBitDepth(TDibImageKind kind) { return std::min(DibKindBits(kind), 8); }

TPngGraphic::TPngGraphic() = default;

std::unique_ptr<TDibGraphic> TPngGraphic::NewGraphic() const { return std::make_unique<TPngGraphic>(); }

// Zero and negative limits become 1.
void TPngGraphic::SetReadPixelLimit(std::int64_t value) { readPixelLimit_ = std::clamp<std::int64_t>(value, 1, MaxPixels); }

void TPngGraphic::CopySettingsFrom(const TDibGraphic& source) {
  TDibGraphic::CopySettingsFrom(source);
  // From another kind of graphic only the base settings are taken.
  if (auto* png = dynamic_cast<const TPngGraphic*>(&source)) {
    gammaValue_ = png->gammaValue_;
    backgroundRgb_ = png->backgroundRgb_;
    transparentRgb_ = png->transparentRgb_;
    useOwnBackground_ = png->useOwnBackground_;
    compressionSetting_ = png->compressionSetting_;
    writeInterlaced_ = png->writeInterlaced_;
    writeBackground_ = png->writeBackground_;
    writeTransparency_ = png->writeTransparency_;
    srgbIntent_ = png->srgbIntent_;
    readPixelLimit_ = png->readPixelLimit_;
  }
}

bool TPngGraphic::IsFormatSignature(TStream& stream) const {
  static constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  std::uint8_t head[8] = {};
  const std::size_t n = stream.Read(head, sizeof head);
  // Steps back by the bytes actually read, so the caller's position is kept even when the stream
  // ends early; a short read then fails the test of n.
  stream.Seek(-static_cast<std::int64_t>(n), soCurrent);
  return n == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0;
}

std::uint64_t TPngGraphic::UsableFileBytes(const std::uint8_t* head, std::size_t size) const {
  TMemoryStream stream;
  // Wraps the first bytes in a stream to reuse the signature test; with fewer than 8 bytes the
  // answer is 0.
  stream.WriteBuffer(head, std::min<std::size_t>(size, 8));
  stream.SetPosition(0);
  return IsFormatSignature(stream) ? MaxFileBytes : 0;
}

void RegisterPngFormat() {
  RegisterDibFormat("PNG", "Portable Network Graphic", [] { return std::make_unique<TPngGraphic>(); });
}

void PvPngGrInitialize() { RegisterPngFormat(); }

void PvPngGrFinalize() { UnregisterDibFormat("PNG"); }

}  // namespace plotvane
