#pragma once
// Transparency by blending: TDezBlend captures the background under a
// rectangle before something is drawn there and blends it back over the
// new drawing afterwards, so that the drawing appears translucent.

#include <memory>

#include "platform/base/object.h"
#include "platform/base/types.h"

namespace plotvane {

class TBitmap;
class TDezCanvas;

class TDezBlend : public TObject {
 public:
  // Remembers Canvas and Transparency (the percent this blend ends with)
  // and captures the background under Rect at once.
  TDezBlend(TDezCanvas& Canvas, const TRect& Rect, int Transparency = 0);
  ~TDezBlend() override;

  // Captures the background: Rect normalised, clipped to the canvas's
  // bounds, at least one pixel wide and high.
  void CaptureRect(const TRect& Rect);
  // Mixes Transparency percent of the captured background over what the
  // canvas holds now.
  void BlendBack(int Transparency);

  // The transparency this blend was begun with: blends nest (a translucent
  // shape over its translucent shadow), and each ends with its own.
  int Transparency() const { return transparency_; }

  const TRect& Area() const { return area_; }
  bool HasArea() const { return hasArea_; }
  const TBitmap* Captured() const { return captured_.get(); }

 private:
  TDezCanvas* target_;
  int transparency_ = 0;
  TRect area_{};
  bool hasArea_ = false;
  std::unique_ptr<TBitmap> captured_;
};

// Blends Source over Dest at Position: Percent of the result is Dest's
// own picture, the rest Source. Takes the constant-alpha path of the device
// (alpha 255 - round(2.55 * Percent)) when the canvas unit found one at
// start-up (CanvasBlendFunctionAvailable), else BlendBitmapsPerPixel.
void BlendBitmaps(const TBitmap& Source, TBitmap& Dest, TPoint Position, double Percent);
// The per-pixel path for devices without a constant-alpha blend: with
// M = 100 - round(Percent), each channel becomes dest + (source - dest) * M
// div 100, after a pure white destination pixel has its red set to 254.
void BlendBitmapsPerPixel(const TBitmap& Source, TBitmap& Dest, TPoint Position, double Percent);

// Swap helpers of the canvas unit.
void ExchangeDouble(double& A, double& B);
void ExchangeInteger(int& A, int& B);

}  // namespace plotvane
