#pragma once
// TDibGraphic: one picture held as a device-independent bitmap: pixel rows
// bottom-up, each padded to 4 bytes, with an information header, a colour
// table and palette for the palette kinds, and a resolution. It is the base
// of the PNG picture. There is no device here: the picture lives in memory,
// and drawing converts it for the canvas; clipboard and animation timer are
// not part of this platform (frames can still be loaded and shown).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/streams.h"
#include "platform/base/types.h"
#include "platform/base/buffer_pool.h"
#include "platform/gdi/picture.h"
#include "server/picture/dib/dib_types.h"
#include "server/picture/palette/rgb_to_palette.h"

namespace plotvane {

class TBitmap;
class TCanvas;

// Which pixel gives the transparent colour when the graphic is drawn
// transparently: a corner (counted from the top) or the fixed colour.
enum TTransparentPixel : int { tpUpperLeft, tpUpperRight, tpLowerLeft, tpLowerRight, tpFixedColor };

enum TProgressStage : int { psStarting, psRunning, psEnding };
using TProgressEvent = std::function<void(TObject* Sender, TProgressStage Stage, int PercentDone)>;

class TDibGraphic : public TGraphic {
 public:
  // Limits of one picture: those of the bitmaps.
  static constexpr int MaxDimension = 32767;
  static constexpr std::int64_t MaxPixels = std::int64_t{1} << 26;
  static constexpr int DefaultFrameDelay = 200;

  TDibGraphic();
  ~TDibGraphic() override;
  TDibGraphic(const TDibGraphic&) = delete;
  TDibGraphic& operator=(const TDibGraphic&) = delete;

  // The class's name in messages, and a new empty graphic of the same class.
  virtual std::string ClassName() const { return "TDibGraphic"; }
  virtual std::unique_ptr<TDibGraphic> NewGraphic() const;

  // --- TGraphic
  int Width() const override;
  int Height() const override;
  // The size changes only through NewImage: EDerureduError.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Empty() const override { return image_ == nullptr; }
  // Stretches the picture into rect (transparently when Transparent() is
  // set, leaving out the pixels of DibTransparentColor), then OnAfterDraw.
  void Draw(TCanvas& canvas, const TRect& rect) const override;
  std::unique_ptr<TGraphic> Clone() const override;
  // Through LoadFromStream and SaveToStream; a file is read as it is
  // decoded.
  void LoadFromBytes(const std::uint8_t* data, std::size_t size) override;
  void LoadFromFileReader(TGraphicFileReader& file, std::uint64_t usable) override;
  std::vector<std::uint8_t> SaveToBytes() const override;

  // From another TDibGraphic (an empty one empties this graphic; this
  // graphic itself changes nothing), from a TBitmap (its pixels as a
  // 24-bit picture with its resolution) or from any other TGraphic (drawn
  // on black at its own size).
  void Assign(const TPersistent& Source) override;
  // Into another TDibGraphic or a TBitmap (24 bits, this graphic drawn on
  // it); anything else fails with "Cannot assign a TDibGraphic to a ...".
  virtual void AssignTo(TPersistent& Dest) const;

  // A new picture of the kind, all pixels zero. Palette kinds take the
  // given palette or the kind's default one; a resolution of 0 is the
  // display's. Sizes from 1 to MaxDimension, MaxPixels in all; a failure
  // leaves the graphic empty.
  virtual void NewImage(int width, int height, TDibImageKind kind, const TDibPalette* palette, int xDpi, int yDpi);
  void FreeDibImage();
  // The bitmap's pixels as a 24-bit picture with its resolution.
  void LoadFromBitmapHandle(const TBitmap& bitmap);

  // --- streams: one image, or with MultiLoad every image as a frame.
  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream) const;
  virtual bool IsFormatSignature(TStream& stream) const;
  virtual int ImageCountInStream(TStream& stream) const;
  virtual void LoadImageFromStream(TStream& stream, int index);
  virtual void SaveImagesToStream(TStream& stream) const;

  // --- the picture
  TDibImageKind ImageKind() const;
  // Header and colour table (all zero when empty).
  const TDibBitmapInfo& BitmapInfo() const;
  // The palette (all zero for ifColor24 and when empty).
  const TDibPalette& Palette() const;
  int RowBytes() const;
  // Row `row` counted from the top (0 = top); null when empty. Unchecked
  // beyond that: 0 <= row < Height().
  std::uint8_t* ScanLineAddress(int row);
  const std::uint8_t* ScanLineAddress(int row) const;

  // Resolution in dots per inch, kept as rounded pixels per metre.
  int GetXDpi() const;
  int GetYDpi() const;
  void SetXDpi(int dpi);
  void SetYDpi(int dpi);

  // Pixels. Colours are $RRGGBB (red in bits 16-23). Positions outside
  // the picture fail with EDerureduError.
  std::uint32_t GetPixelColor(int x, int y) const;
  void SetPixelColor(int x, int y, std::uint32_t rgb);
  // Palette kinds only ("The image does not have a palette").
  int GetPixelIndex(int x, int y) const;
  void SetPixelIndex(int x, int y, int index);
  void FillDib(std::uint32_t rgb);
  // The converter of a palette picture, else null.
  TRgbToPaletteConverter* Converter();

  // --- transparency
  TTransparentPixel TransparentPixel() const { return transparentPixel_; }
  void SetTransparentPixel(TTransparentPixel value) { transparentPixel_ = value; }
  TColor FixedTransparentColor() const { return fixedTransparentColor_; }
  void SetFixedTransparentColor(TColor value) { fixedTransparentColor_ = value; }
  // The colour left out by transparent drawing, as a platform colour
  // (0x00BBGGRR).
  TColor DibTransparentColor() const;

  // --- frames of multi-image files
  bool MultiLoad() const { return multiLoad_; }
  void SetMultiLoad(bool value) { multiLoad_ = value; }
  int ImageToLoad() const { return imageToLoad_; }
  void SetImageToLoad(int value) { imageToLoad_ = value; }
  int FrameDelay() const { return frameDelay_; }
  void SetFrameDelay(int value) { frameDelay_ = value; }
  int FrameCount() const { return static_cast<int>(frames_.size()); }
  int CurrentFrame() const { return currentFrame_; }
  // Shows frame n (1-based): "Frame %d does not exist" outside 1..count.
  void ShowFrame(int n);
  // The next frame, the first after the last (the animation's tick).
  void AnimationTick();
  bool Animated() const { return animated_; }
  // Animates only when there are frames.
  void SetAnimated(bool value);

  TNotifyEvent OnAfterDraw;
  TProgressEvent OnProgress;

 protected:
  // The picture data; null when empty.
  struct Image {
    TDibImageKind Kind = ifColor24;
    TDibBitmapInfo Info;
    std::size_t RowBytes = 0;
    // Bottom-up; pooled storage, so that a picture's rows are reused by the
    // next picture of the process.
    std::vector<std::uint8_t, TPooledAllocator<std::uint8_t>> Pixels;
    TDibPalette Palette;
    std::unique_ptr<TRgbToPaletteConverter> Converter;
  };

  // A new picture as NewImage makes it, without touching this graphic.
  // Its pixels are zero unless the caller says it writes every row whole
  // (padding included) itself.
  static std::unique_ptr<Image> MakeImage(int width, int height, TDibImageKind kind, const TDibPalette* palette,
                                          int xDpi, int yDpi, bool callerFillsRows = false);
  // Replaces the picture (readers build a whole picture first).
  void SetImage(std::unique_ptr<Image> image);
  static std::uint8_t* ScanLineOf(Image& image, int row);
  // The rows of a bitmap of the same size into a 24-bit image, each row
  // whole: its padding is set to zero.
  static void CopyBitmapRows(const TBitmap& bitmap, Image& image);

  void Progress(TProgressStage stage, int percent) const;
  // Copies the settings that Clone keeps (not the picture).
  virtual void CopySettingsFrom(const TDibGraphic& source);

 private:
  void CheckPosition(int x, int y) const;

  std::unique_ptr<Image> image_;
  std::vector<std::unique_ptr<TDibGraphic>> frames_;
  bool multiLoad_ = false;
  bool animated_ = false;
  int frameDelay_ = DefaultFrameDelay;
  int currentFrame_ = -1;
  int imageToLoad_ = 1;
  TTransparentPixel transparentPixel_ = tpLowerLeft;
  TColor fixedTransparentColor_ = clWhite;
};

}  // namespace plotvane
