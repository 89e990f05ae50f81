#pragma once
// TPngGraphic: the PNG picture over libpng and zlib. It writes the chart as
// PNG (Adam7 interlaced, gAMA, pHYs, zlib level 5 by default) and reads PNG
// files from outside, such as chart background images: sizes are capped
// before anything is allocated, every failure is an EPNGError with a clear
// message, and a failed read leaves the picture as it was.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/exception.h"
#include "server/PvDiGrph.h"

namespace plotvane {

// Every failure of the PNG picture.
PV_DECLARE_EXCEPTION(EPNGError, Exception);

// The PNG colour type of a picture kind: 0 (grey) for ifMono, ifShades16
// and ifShades256, 3 (palette) for ifColor16 and ifColor256, 2 (RGB) for
// ifColor24; EDerureduError "Internal error: Invalid image format" else.
int PngColorType(TDibImageKind kind);
// min(DibKindBits, 8).
int PngBitDepth(TDibImageKind kind);

class TPngGraphic : public TDibGraphic {
 public:
  static constexpr double DefaultGamma = 0.5;

  TPngGraphic();

  std::string ClassName() const override { return "TPngGraphic"; }
  std::unique_ptr<TDibGraphic> NewGraphic() const override;

  // Writes the picture as a PNG file. EPNGError on failure; the bytes
  // written before it stay in the stream.
  void SaveToStream(TStream& stream) const override;
  // True when the next 8 bytes are the PNG signature; the position stays.
  bool IsFormatSignature(TStream& stream) const override;
  // Reads one PNG file (the index is not used).
  void LoadImageFromStream(TStream& stream, int index) override;
  // A file that begins with the PNG signature; its chunks run to the file's
  // end.
  std::uint64_t UsableFileBytes(const std::uint8_t* head, std::size_t size) const override;

  // Written as gAMA; set from the file when reading.
  double GammaValue() const { return gammaValue_; }
  void SetGammaValue(double value) { gammaValue_ = value; }
  // Colours as $RRGGBB (MakeRgbValue).
  std::uint32_t BackgroundRgb() const { return backgroundRgb_; }
  void SetBackgroundRgb(std::uint32_t value) { backgroundRgb_ = value & 0xFFFFFF; }
  std::uint32_t TransparentRgb() const { return transparentRgb_; }
  void SetTransparentRgb(std::uint32_t value) { transparentRgb_ = value & 0xFFFFFF; }
  // Reading: put transparent pixels on BackgroundRgb even when the file
  // names its own background.
  bool UseOwnBackground() const { return useOwnBackground_; }
  void SetUseOwnBackground(bool value) { useOwnBackground_ = value; }
  // 0: zlib level 1, 1: level 5, 2: level 9, else libpng's default level.
  std::uint8_t CompressionSetting() const { return compressionSetting_; }
  void SetCompressionSetting(std::uint8_t value) { compressionSetting_ = value; }
  bool WriteInterlaced() const { return writeInterlaced_; }
  void SetWriteInterlaced(bool value) { writeInterlaced_ = value; }
  bool WriteBackground() const { return writeBackground_; }
  void SetWriteBackground(bool value) { writeBackground_ = value; }
  bool WriteTransparency() const { return writeTransparency_; }
  void SetWriteTransparency(bool value) { writeTransparency_ = value; }
  // The rendering intent of the last file read with an sRGB chunk, or -1.
  int SrgbIntent() const { return srgbIntent_; }

  // Reading refuses pictures of more pixels than this (at most, and by
  // default, MaxPixels); a caller that wants small pictures only sets less.
  std::int64_t ReadPixelLimit() const { return readPixelLimit_; }
  void SetReadPixelLimit(std::int64_t value);

 protected:
  void CopySettingsFrom(const TDibGraphic& source) override;

 private:
  struct WriteContext;
  struct ReadContext;

  double gammaValue_ = DefaultGamma;
  std::uint32_t backgroundRgb_ = 0;
  std::uint32_t transparentRgb_ = 0;
  bool useOwnBackground_ = false;
  std::uint8_t compressionSetting_ = 1;
  bool writeInterlaced_ = true;
  bool writeBackground_ = false;
  bool writeTransparency_ = false;
  int srgbIntent_ = -1;
  std::int64_t readPixelLimit_ = MaxPixels;
};

// Registers "PNG" ("Portable Network Graphic") with the picture loader.
void RegisterPngFormat();

// The unit's start-up (RegisterPngFormat) and finalisation (the format
// withdrawn).
void PvPngGrInitialize();
void PvPngGrFinalize();

}  // namespace plotvane
